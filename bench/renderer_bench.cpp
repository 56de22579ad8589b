// Speed of the software renderer on the game's usual work, each as a ratio to one full-screen copy:
// a layer of 40 x 40 keyed tiles, a frame of 300 mixed sprites, 40 text lines, and the whole frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoftwareRenderer.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf";

// A small deterministic generator for the test pictures.
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

struct Scene {
  GraphicHandle offscreen = -1;
  GraphicHandle screen = -1;  // a second full-screen target, the copy's destination
  GraphicHandle tiles = -1;    // 400 x 400 sheet of 40 x 40 tiles, some pixels the key colour
  GraphicHandle sprites = -1;  // 320 x 320 sheet of 40 x 40 figures
  FontHandle font = -1;

  Scene() {
    platform::ReleaseAllGraphics();
    platform::ReleaseAllFonts();
    SetColorKey(0, 255, 0);
    offscreen = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
    screen = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
    uint32_t seed = 12345;
    std::vector<uint32_t> tilePixels(400 * 400);
    for (uint32_t& p : tilePixels) p = (Next(seed) % 10 == 0) ? 0xFF00FF00u : (0xFF000000u | (Next(seed) & 0xFFFFFF));
    tiles = platform::Renderer().AddPicture(400, 400, tilePixels, false);
    // Like the game's sprite sheets: round figures on the key colour, with a half-transparent rim.
    std::vector<uint32_t> spritePixels(320 * 320);
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int dx = x % 40 - 20, dy = y % 40 - 20;
        const int d2 = dx * dx + dy * dy;
        const uint32_t colour = Next(seed) & 0xFFFFFF;
        spritePixels[y * 320 + x] = d2 < 289 ? 0xFF000000u | colour : d2 < 361 ? 0x80000000u | colour : 0xFF00FF00u;
      }
    }
    sprites = platform::Renderer().AddPicture(320, 320, spritePixels, false);
    std::ifstream in(kFontPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
    uint32_t count = 0;
    if (!data.empty() && AddFontMemResourceEx(data.data(), static_cast<uint32_t>(data.size()), nullptr, &count)) {
      font = CreateFontToHandle("IPAexMincho", 24, -1, kFontTypeAntialiasedEdge, -1, -1, 0, -1);
    }
  }

  // A real copy: onto the back buffer, the frame's plain copy is only owed until something needs it.
  void CopyToScreen() const {
    SelectDrawTarget(screen);
    StretchGraphic(0, 0, kScreenWidth, kScreenHeight, offscreen, 0);
  }

  void TileLayer() const {
    SelectDrawTarget(offscreen);
    SetBlendMode(kBlendAlpha, 255);
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 21; ++column) {
        const int tile = (row * 21 + column) % 100;
        BlitGraphicRect(column * 40 - 13, row * 40 - 7, (tile % 10) * 40, (tile / 10) * 40, 40, 40, tiles, 1, 0, 0);
      }
    }
    SetBlendMode(kBlendNone, 0);
  }

  void Sprites() const {
    SelectDrawTarget(offscreen);
    for (int i = 0; i < 300; ++i) {
      const int x = (i * 97) % 760, y = (i * 53) % 560;
      const int cell = i % 64;
      const int sx = (cell % 8) * 40, sy = (cell / 8) * 40;
      switch (i % 3) {
        case 0:
          SetBlendMode(kBlendAlpha, 160);
          BlitGraphicRect(x, y, sx, sy, 40, 40, sprites, 1, i & 1, 0);
          break;
        case 1:
          SetBlendMode(kBlendAdd, 200);
          BlitGraphicRect(x, y, sx, sy, 32, 32, sprites, 1, 0, 0);
          break;
        default:
          SetBlendMode(kBlendNone, 0);
          BlitGraphicRectRotated(x + 20, y + 20, sx, sy, 40, 40, 1.0, i * 0.1, sprites, 1, 0, 0);
          break;
      }
    }
    SetBlendMode(kBlendNone, 0);
  }

  void Text() const {
    SelectDrawTarget(offscreen);
    for (int line = 0; line < 40; ++line) {
      RenderText(10, line * 15, "Bury the aliens before they climb out!", 0xF7F7F7, font, 0, 0);
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

template <typename F>
double MicrosPerCall(F&& f, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

// One full-screen copy, the unit of every ratio (best of a few rounds).
double CopyMicros() {
  static const double micros = [] {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) best = std::min(best, MicrosPerCall([] { TheScene().CopyToScreen(); }, 50));
    return best;
  }();
  return micros;
}

template <typename F>
void Run(benchmark::State& state, F&& work) {
  const double unit = CopyMicros();
  int64_t calls = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
    ++calls;
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  const double perCall = calls > 0 ? spent.count() / static_cast<double>(calls) : 0.0;
  state.counters["us"] = perCall;
  state.counters["x_copy"] = perCall / unit;
}

void FullScreenCopy(benchmark::State& state) { Run(state, [] { TheScene().CopyToScreen(); }); }
void KeyedTileLayer(benchmark::State& state) { Run(state, [] { TheScene().TileLayer(); }); }
void MixedSprites(benchmark::State& state) { Run(state, [] { TheScene().Sprites(); }); }
void TextLines(benchmark::State& state) {
  if (TheScene().font <= 0) {
    state.SkipWithError("font file missing");
    return;
  }
  Run(state, [] { TheScene().Text(); });
}
// Tiles plus sprites: the frame that must stay under a millisecond. Argument 0 keeps to the rows built for
// every x86-64 processor (8 pixels in two SSE2 registers), as on a processor without AVX2.
void TilesAndSprites(benchmark::State& state) {
  platform::SoftwareRenderer::AllowWideRows(state.range(0) != 0);
  Run(state, [] {
    TheScene().TileLayer();
    TheScene().Sprites();
  });
  platform::SoftwareRenderer::AllowWideRows(true);
}

BENCHMARK(FullScreenCopy);
BENCHMARK(KeyedTileLayer);
BENCHMARK(MixedSprites);
BENCHMARK(TextLines);
BENCHMARK(TilesAndSprites)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("one full-screen copy: %.1f us (the unit of x_copy)\n", CopyMicros());
  return 0;
}
