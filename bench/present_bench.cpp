// What scaled full screen costs through SDL's accelerated renderer (an OpenGL texture, on Mesa's software
// OpenGL where there is no GPU) and through a software blit into the window's own surface, the way the
// real back end presents: process CPU time per frame, all threads counted (the CPU column; times 6 it is
// the share of one core at 60 frames per second, in percent). Needs an X display with a screen large
// enough for the window: scripts/bench.sh starts an Xvfb server of its own for it; by hand, e.g.
//   Xvfb :71 -screen 0 1920x1200x24 & DISPLAY=:71 build/bench/bench/present_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

std::vector<uint32_t>& Picture() {
  static std::vector<uint32_t> pixels = [] {
    std::vector<uint32_t> p(kWidth * kHeight);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return p;
  }();
  return pixels;
}

SDL_Rect Fitted(int w, int h) {
  const double scale = std::min(w / double(kWidth), h / double(kHeight));
  SDL_Rect r{0, 0, static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale)};
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

bool Whole(const SDL_Rect& r) { return r.w % kWidth == 0 && r.w / kWidth == r.h / kHeight; }

// X11 only, started once: SDL reads the framebuffer hint at the first window surface and keeps it.
bool VideoReady() {
  static const bool ready = [] {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  return ready;
}

// Arguments: window width and height; 1 for the accelerated renderer, 0 for the window surface.
void ScaledPresent(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool accelerated = state.range(2) != 0;
  if (!VideoReady()) {
    state.SkipWithError("no X display: run under Xvfb");
    return;
  }

  SDL_Window* window = SDL_CreateWindow("present", 0, 0, w, h, 0);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(Picture().data(), kWidth, kHeight, 32, kWidth * 4,
                                                           SDL_PIXELFORMAT_RGB888);
  const SDL_Rect dest = Fitted(w, h);
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (accelerated) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    }
    if (texture == nullptr) state.SkipWithError("no accelerated renderer");
    SDL_SetTextureScaleMode(texture, Whole(dest) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  int frame = 0;
  for (auto _ : state) {
    SDL_PumpEvents();
    Picture()[(frame++ * 7919) % Picture().size()] ^= 0xFFFFFF;  // a changing picture
    if (accelerated) {
      SDL_UpdateTexture(texture, nullptr, Picture().data(), kWidth * 4);
      SDL_RenderClear(renderer);
      SDL_Rect to = dest;
      SDL_RenderCopy(renderer, texture, nullptr, &to);
      SDL_RenderPresent(renderer);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
      SDL_Rect to = dest;
      if (Whole(dest) || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_BlitScaled(source, nullptr, surface, &to);
      } else {
        SDL_SoftStretchLinear(source, nullptr, surface, &to);
      }
      SDL_UpdateWindowSurfaceRects(window, &dest, 1);
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(source);
  SDL_DestroyWindow(window);
}

BENCHMARK(ScaledPresent)
    ->ArgNames({"w", "h", "gl"})
    ->Args({1024, 768, 1})->Args({1024, 768, 0})
    ->Args({1600, 1200, 1})->Args({1600, 1200, 0})
    ->Args({1920, 1080, 1})->Args({1920, 1080, 0})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
