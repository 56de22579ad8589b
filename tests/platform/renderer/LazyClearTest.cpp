// Clearing a target is owed until a draw or a read needs it: a frame whose first draws write every pixel
// whatever lay underneath (an opaque picture over the whole target, opaque tiles laid row by row) is not
// cleared at all, any other frame is, and every frame looks exactly as if the clear had been made at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoftwareRenderer.h"

namespace renderer_test {
namespace {

constexpr int kW = kScreenWidth, kH = kScreenHeight, kAll = kW * kH;
constexpr uint32_t kKey = 0x00FF00;

// A picture of w x h opaque pixels of a pattern; `hole` puts a key-coloured pixel and a half-transparent
// one near its middle.
GraphicHandle Pattern(int w, int h, bool hole = false) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(0xFF000000u | static_cast<uint32_t>((x * 7 + y * 13) * 2654435761u >> 8));
  }
  for (uint32_t& p : pixels) {
    if ((p & 0xFFFFFFu) == kKey) p ^= 1;
  }
  if (hole) {
    pixels[static_cast<size_t>(h / 2) * w + w / 2] = kKey | 0xFF000000u;
    pixels[static_cast<size_t>(h / 2) * w + w / 2 + 1] = 0x80FFFFFFu;
  }
  return MakePicture(w, h, pixels);
}

struct Pictures {
  GraphicHandle screen, holed, small, tile;
};

struct Case {
  const char* what;
  void (*draw)(const Pictures& p, GraphicHandle target);
  int cleared;  // pixels the clear writes
};

// Opaque 60-pixel tiles over the whole target, drawn with transparency, a row of tiles at a time from the
// left, starting 4 pixels off the left edge.
void Tiles(const Pictures& p) {
  for (int y = 0; y < kH; y += 60) {
    for (int x = -4; x < kW; x += 60) BlitGraphic(x, y, p.tile, 1);
  }
}

const Case kCases[] = {
    {"an opaque picture over the whole target", [](const Pictures& p, GraphicHandle) { BlitGraphic(0, 0, p.screen, 0); }, 0},
    {"the same drawn with transparency", [](const Pictures& p, GraphicHandle) { BlitGraphic(0, 0, p.screen, 1); }, 0},
    {"a filled rectangle over the whole target",
     [](const Pictures&, GraphicHandle) { PaintFilledRectangle(0, 0, kW, kH, MakeColor(1, 2, 3)); }, 0},
    {"opaque tiles row by row, then sprites", [](const Pictures& p, GraphicHandle) {
       Tiles(p);
       BlitGraphic(100, 100, p.holed, 1);
     }, 0},
    {"a picture with a keyed and a half-clear pixel", [](const Pictures& p, GraphicHandle) { BlitGraphic(0, 0, p.holed, 1); }, kAll},
    {"an opaque picture at half strength", [](const Pictures& p, GraphicHandle) {
       SetBlendMode(kBlendAlpha, 128);
       BlitGraphic(0, 0, p.screen, 0);
       SetBlendMode(kBlendNone, 0);
     }, kAll},
    {"an opaque picture added", [](const Pictures& p, GraphicHandle) {
       SetBlendMode(kBlendAdd, 255);
       BlitGraphic(0, 0, p.screen, 0);
       SetBlendMode(kBlendNone, 0);
     }, kAll},
    {"a smaller opaque picture", [](const Pictures& p, GraphicHandle) { BlitGraphic(200, 150, p.small, 0); }, kAll - 400 * 300},
    {"a smaller one, then one over everything", [](const Pictures& p, GraphicHandle) {
       BlitGraphic(200, 150, p.small, 0);
       BlitGraphic(0, 0, p.screen, 0);
     }, 300 * 200},
    {"an opaque picture over the clipped part only", [](const Pictures& p, GraphicHandle) {
       SetClipRect(0, 0, kW, kH / 2);
       BlitGraphic(0, 0, p.screen, 0);
       SetClipRect(0, 0, kW, kH);
     }, kAll / 2},
    {"the target read before anything is drawn", [](const Pictures& p, GraphicHandle target) {
       EXPECT_EQ(platform::ReadPixel(target, 5, 5), 0u);
       BlitGraphic(0, 0, p.screen, 0);
     }, kAll},
    {"nothing drawn", [](const Pictures&, GraphicHandle) {}, kAll},
};

// The draws on a target painted black by hand: the picture an eager clear gives.
std::vector<uint32_t> EagerlyCleared(const Case& c, const Pictures& pictures) {
  const GraphicHandle target = CreateRenderTarget(kW, kH, 0);
  SelectDrawTarget(target);
  BlitGraphic(0, 0, pictures.small, 0);  // something a missing clear would show
  PaintFilledRectangle(0, 0, kW, kH, 0);
  c.draw(pictures, target);
  int w = 0, h = 0;
  const uint32_t* pixels = platform::GraphicPixels(target, &w, &h);
  std::vector<uint32_t> rgb(pixels, pixels + static_cast<size_t>(w) * h);
  for (uint32_t& p : rgb) p &= 0xFFFFFFu;
  ReleaseGraphic(target);
  return rgb;
}

class LazyClearTest : public RendererTest {};

TEST_F(LazyClearTest, FramesLookAsIfClearedAtOnceAndOnlyUncoveredPixelsAreCleared) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetColorKey(0, 255, 0);
    const Pictures pictures{Pattern(kW, kH), Pattern(kW, kH, true), Pattern(400, 300), Pattern(60, 60)};
    const std::vector<uint32_t> expected = EagerlyCleared(c, pictures);

    // As the frame loop runs: clear the off-screen picture, draw, copy it to the back buffer, present.
    // Two frames of other pictures first, so that the stores swapped in on the clear hold old pixels.
    const GraphicHandle offscreen = CreateRenderTarget(kW, kH, 0);
    const GraphicHandle olds[] = {pictures.small, pictures.holed};
    uint64_t before = 0;
    for (int frame = 0; frame < 3; ++frame) {
      SelectDrawTarget(offscreen);
      if (frame == 2) before = platform::Renderer().ClearedPixels();
      ClearDrawTarget(nullptr);
      if (frame < 2) {
        StretchGraphic(0, 0, kW, kH, olds[frame], 0);
      } else {
        c.draw(pictures, offscreen);
      }
      SelectDrawTarget(kBackBuffer);
      StretchGraphic(0, 0, kW, kH, offscreen, 0);
      platform::PresentedPixels();
    }
    const uint32_t* shown = platform::PresentedPixels();
    EXPECT_EQ(platform::Renderer().ClearedPixels() - before, static_cast<uint64_t>(c.cleared));
    int differing = 0, first = -1;
    for (int i = 0; i < kAll; ++i) {
      if ((shown[i] & 0xFFFFFFu) != expected[static_cast<size_t>(i)]) {
        if (first < 0) first = i;
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "first at (" << first % kW << ", " << first / kW << ")";
    platform::ReleaseAllGraphics();
  }
}

}  // namespace
}  // namespace renderer_test
