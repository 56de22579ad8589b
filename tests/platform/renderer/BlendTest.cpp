// Blend modes, brightness and the colour key on known colours, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoftwareRenderer.h"

namespace renderer_test {
namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

using BlendTest = RendererTest;

struct BlendCase {
  int mode;
  int param;
  uint32_t source;  // 0xAARRGGBB
  int transparent;
  uint32_t destination;
  uint32_t expected;
};

// Expected values follow the integer formulas of SoftwareRenderer.h (rounding with +127 before / 255).
TEST_F(BlendTest, ModesOnKnownColours) {
  const uint32_t s = 0xFF000000u | Rgb(200, 100, 50), half = 0x80000000u | Rgb(200, 100, 50);
  const uint32_t d = Rgb(250, 120, 60);
  const BlendCase cases[] = {
      {kBlendNone, 0, s, 1, d, Rgb(200, 100, 50)},
      {kBlendNone, 77, s, 0, d, Rgb(200, 100, 50)},       // param means nothing in mode 0
      {kBlendNone, 0, half, 1, d, Rgb(225, 110, 55)},     // per-pixel alpha still honoured
      {kBlendNone, 0, half, 0, d, Rgb(200, 100, 50)},     // ...but not without transparency
      {kBlendAlpha, 0, s, 1, d, d},
      {kBlendAlpha, 128, s, 1, d, Rgb(225, 110, 55)},
      {kBlendAlpha, 255, s, 1, d, Rgb(200, 100, 50)},
      {kBlendAlpha, 128, half, 1, d, Rgb(237, 115, 57)},  // strength = param x pixel alpha
      {kBlendAlpha, 128, half, 0, d, Rgb(225, 110, 55)},
      {kBlendAlpha, 300, s, 1, d, Rgb(200, 100, 50)},     // param clamped to 255
      {kBlendAlpha, -5, s, 1, d, d},                      // ...and to 0
      {kBlendAdd, 0, s, 1, d, d},
      {kBlendAdd, 128, s, 1, d, Rgb(255, 170, 85)},
      {kBlendAdd, 255, s, 1, d, Rgb(255, 220, 110)},
      {kBlendAdd, 255, half, 1, d, Rgb(255, 170, 85)},
      {kBlendSubtract, 0, s, 1, d, d},
      {kBlendSubtract, 128, s, 1, d, Rgb(150, 70, 35)},
      {kBlendSubtract, 255, s, 1, d, Rgb(50, 20, 10)},
      {kBlendSubtract, 128, half, 1, d, Rgb(200, 95, 47)},
      {kBlendSubtract, 255, s, 1, Rgb(10, 200, 0), Rgb(0, 100, 0)},  // clamped at 0
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " param " << c.param << " transparent "
                                      << c.transparent << " source " << std::hex << c.source);
    platform::ReleaseAllGraphics();
    // Nine pixels: rows are blended several pixels at a time, with the rest one by one.
    const GraphicHandle picture = MakePicture(9, 1, std::vector<uint32_t>(9, c.source));
    FillBack(c.destination);
    SetBlendMode(c.mode, c.param);
    BlitGraphic(10, 20, picture, c.transparent);
    SetBlendMode(kBlendNone, 0);
    for (int x = 10; x < 19; ++x) EXPECT_EQ(Back(x, 20), c.expected) << "x " << x;
    EXPECT_EQ(Back(19, 20), c.destination);
    EXPECT_EQ(Back(10, 21), c.destination);
  }
}

// Layers are drawn at (1, 255): for every source and destination level it must equal a plain copy.
TEST_F(BlendTest, FullAlphaOfOpaqueSourceIsExactCopy) {
  std::vector<uint32_t> ramp;
  for (uint32_t v = 0; v < 256; ++v) ramp.push_back(0xFF000000u | Rgb(v, 255 - v, (v * 7 + 1) & 255));  // never the key
  const GraphicHandle picture = MakePicture(256, 1, ramp);
  for (uint32_t background : {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(1, 128, 254)}) {
    FillBack(background);
    SetBlendMode(kBlendAlpha, 255);
    BlitGraphic(0, 0, picture, 1);
    SetBlendMode(kBlendNone, 0);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(Back(x, 0), ramp[x] & 0xFFFFFFu) << "x " << x;
  }
}

struct BrightCase {
  int r, g, b;
  int mode, param;
  uint32_t destination;
  uint32_t expected;
};

TEST_F(BlendTest, BrightnessScalesSourceBeforeBlending) {
  const BrightCase cases[] = {
      {255, 255, 255, kBlendNone, 0, Rgb(9, 9, 9), Rgb(200, 100, 50)},
      {128, 255, 0, kBlendNone, 0, Rgb(9, 9, 9), Rgb(100, 100, 0)},
      {0, 0, 0, kBlendNone, 0, Rgb(9, 9, 9), Rgb(0, 0, 0)},
      {255, 128, 64, kBlendAdd, 255, Rgb(10, 10, 10), Rgb(210, 60, 23)},
      {128, 64, 255, kBlendAlpha, 128, Rgb(250, 120, 60), Rgb(175, 72, 55)},
      {0, 0, 0, kBlendSubtract, 255, Rgb(250, 120, 60), Rgb(250, 120, 60)},
  };
  const GraphicHandle picture = MakePicture(6, 1, std::vector<uint32_t>(6, 0xFF000000u | Rgb(200, 100, 50)));
  for (const BrightCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "brightness " << c.r << "," << c.g << "," << c.b << " mode " << c.mode);
    FillBack(c.destination);
    SetBrightness(c.r, c.g, c.b);
    SetBlendMode(c.mode, c.param);
    BlitGraphic(5, 5, picture, 0);
    SetBlendMode(kBlendNone, 0);
    SetBrightness(255, 255, 255);
    for (int x = 5; x < 11; ++x) EXPECT_EQ(Back(x, 5), c.expected) << "x " << x;
  }
}

TEST_F(BlendTest, StateHoldsUntilChanged) {
  const GraphicHandle picture = MakePicture(1, 1, {0xFF000000u | Rgb(10, 20, 30)});
  FillBack(0);
  SetBlendMode(kBlendAdd, 255);
  SetBrightness(255, 255, 255);
  for (int i = 0; i < 3; ++i) BlitGraphic(0, 0, picture, 0);
  EXPECT_EQ(Back(0, 0), Rgb(30, 60, 90));
  SetBrightness(0, 255, 0);
  BlitGraphic(0, 0, picture, 0);
  BlitGraphic(0, 0, picture, 0);
  EXPECT_EQ(Back(0, 0), Rgb(30, 100, 90));
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
  BlitGraphic(0, 0, picture, 0);
  EXPECT_EQ(Back(0, 0), Rgb(10, 20, 30));
}

struct KeyCase {
  uint32_t key;     // colour key as 0x00RRGGBB
  uint32_t source;  // 0xAARRGGBB
  int transparent;
  bool drawn;
};

TEST_F(BlendTest, ColourKeyIsExactAndOnlyWhenTransparent) {
  const uint32_t green = Rgb(0, 255, 0), magenta = Rgb(255, 0, 255);
  const KeyCase cases[] = {
      {green, 0xFF000000u | green, 1, false},
      {green, 0xFF000000u | green, 0, true},
      {green, 0xFF000000u | Rgb(0, 254, 0), 1, true},  // near-green is not the key
      {green, 0xFF000000u | Rgb(1, 255, 0), 1, true},
      {green, 0xFF000000u | magenta, 1, true},
      {magenta, 0xFF000000u | magenta, 1, false},
      {magenta, 0xFF000000u | green, 1, true},
      {green, 0x00000000u | Rgb(50, 60, 70), 1, false},  // alpha 0
      {green, 0x00000000u | Rgb(50, 60, 70), 0, true},   // alpha ignored without transparency
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "key " << c.key << " source " << c.source
                                      << " transparent " << c.transparent);
    const GraphicHandle picture = MakePicture(1, 1, {c.source});
    FillBack(Rgb(1, 2, 3));
    SetColorKey((c.key >> 16) & 255, (c.key >> 8) & 255, c.key & 255);
    BlitGraphic(3, 3, picture, c.transparent);
    EXPECT_EQ(Back(3, 3), c.drawn ? (c.source & 0xFFFFFFu) : Rgb(1, 2, 3));
    ReleaseGraphic(picture);
  }
}

// Whether a picture's cell has a key-coloured pixel is kept from one draw to the next: a new key must
// count at once, and pictures that can change (targets) must be looked at every time.
TEST_F(BlendTest, EachDrawKeysOutTheKeyOfTheMoment) {
  const uint32_t green = Rgb(0, 255, 0), magenta = Rgb(255, 0, 255), grey = Rgb(1, 2, 3);
  const GraphicHandle picture = MakePicture(2, 1, {0xFF000000u | magenta, 0xFF000000u | magenta});
  const GraphicHandle target = CreateRenderTarget(2, 1, 0);
  SelectDrawTarget(target);
  PaintFilledRectangle(0, 0, 2, 1, magenta);
  struct Step {
    uint32_t key;
    bool greenInTarget;  // the target's right pixel is painted green before the draw
    uint32_t left, right;  // what the back buffer then shows at (3, 3) and (4, 3)
  };
  const Step steps[] = {
      {green, false, magenta, magenta},
      {magenta, false, grey, grey},
      {green, false, magenta, magenta},
      {green, true, magenta, grey},
      {magenta, true, grey, green},
  };
  for (const GraphicHandle source : {picture, target}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(::testing::Message() << std::hex << "source " << source << " key " << step.key << " green "
                                        << step.greenInTarget);
      if (source == target) {
        SelectDrawTarget(target);
        PaintFilledRectangle(1, 0, 2, 1, step.greenInTarget ? green : magenta);
      } else if (step.greenInTarget) {
        continue;
      }
      FillBack(grey);
      SetColorKey((step.key >> 16) & 255, (step.key >> 8) & 255, step.key & 255);
      BlitGraphic(3, 3, source, 1);
      EXPECT_EQ(Back(3, 3), step.left);
      EXPECT_EQ(Back(4, 3), step.right);
    }
  }
}

// The documented per-channel formulas, for checking rows of mixed pixels.
uint32_t ReferenceBlend(int mode, int param, int transparent, const int bright[3], uint32_t key, uint32_t s,
                        uint32_t d) {
  uint32_t pa = transparent ? s >> 24 : 255;
  if (transparent && (s & 0xFFFFFF) == key) pa = 0;
  const uint32_t a = mode == kBlendNone ? pa : (static_cast<uint32_t>(param) * pa + 127) / 255;
  uint32_t out = 0;
  for (int shift = 16, c = 0; shift >= 0; shift -= 8, ++c) {
    const uint32_t sc = (((s >> shift) & 255) * static_cast<uint32_t>(bright[c]) + 127) / 255;
    const uint32_t dc = (d >> shift) & 255;
    uint32_t r;
    if (mode <= kBlendAlpha) {
      r = (sc * a + dc * (255 - a) + 127) / 255;
    } else if (mode == kBlendAdd) {
      r = std::min(255u, dc + (sc * a + 127) / 255);
    } else {
      const uint32_t t = (sc * a + 127) / 255;
      r = dc > t ? dc - t : 0;
    }
    out |= r << shift;
  }
  return out;
}

// Rows of unlike pixels over an unlike background: each pixel must blend on its own, whatever its
// neighbours and its place in the row, with the rows every processor has and (where the processor
// allows) the AVX2 ones.
class MixedRowTest : public BlendTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    BlendTest::SetUp();
    if (GetParam() && !platform::SoftwareRenderer::WideRowsAvailable()) GTEST_SKIP() << "no AVX2 here";
    platform::SoftwareRenderer::AllowWideRows(GetParam());
  }
  void TearDown() override {
    platform::SoftwareRenderer::AllowWideRows(true);
    BlendTest::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Widths, MixedRowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

// Blits two rows of the picture over random pixels in every mode, strength, brightness and keying, and
// checks each pixel against the formulas.
void ExpectRowsMatchTheFormulas(const std::vector<uint32_t>& pixels, int width, uint32_t& seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 7;
  };
  const GraphicHandle picture = MakePicture(width, 2, pixels);
  const int brights[][3] = {{255, 255, 255}, {128, 0, 255}, {255, 254, 1}};
  for (int mode = kBlendNone; mode <= kBlendSubtract; ++mode) {
    for (int param : {255, 200, 1}) {
      for (const auto& bright : brights) {
        for (int transparent : {0, 1}) {
          SCOPED_TRACE(::testing::Message() << "mode " << mode << " param " << param << " bright " << bright[0]
                                            << "," << bright[1] << "," << bright[2] << " transparent " << transparent);
          std::vector<uint32_t> before(static_cast<size_t>(width) * 2);
          for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
              before[y * width + x] = next() & 0xFFFFFF;
              SetBlendMode(kBlendNone, 0);
              SetBrightness(255, 255, 255);
              PaintFilledRectangle(3 + x, 7 + y, 4 + x, 8 + y, before[y * width + x]);
            }
          }
          SetBlendMode(mode, param);
          SetBrightness(bright[0], bright[1], bright[2]);
          BlitGraphic(3, 7, picture, transparent);
          for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
              const size_t i = static_cast<size_t>(y * width + x);
              ASSERT_EQ(Back(3 + x, 7 + y),
                        ReferenceBlend(mode, param, transparent, bright, 0x00FF00, pixels[i], before[i]))
                  << "pixel " << x << "," << y << std::hex << " source " << pixels[i] << " under " << before[i];
            }
          }
        }
      }
    }
  }
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
}

TEST_P(MixedRowTest, MatchTheFormulas) {
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 7;
  };
  constexpr int kWidth = 37;
  std::vector<uint32_t> pixels(kWidth * 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t alphas[] = {0, 255, 255, 128, 1, 254, next() & 255};
    pixels[i] = (alphas[next() % 7] << 24) | (next() % 5 == 0 ? 0x00FF00u : next() & 0xFFFFFF);
  }
  ExpectRowsMatchTheFormulas(pixels, kWidth, seed);
}

// Groups of 8 pixels of every kind the rows tell apart: all opaque, all keyed, all clear, opaque mixed
// with keyed or clear pixels, one partly transparent pixel among opaque ones, a group split down the
// middle, all partly transparent; then a short end of the row.
TEST_P(MixedRowTest, GroupsOfEveryKindMatchTheFormulas) {
  // Every pixel its own colour, so that a pixel written to another's place shows.
  uint32_t colour = 0x3C78B4;
  auto opaque = [&colour] { return 0xFF000000u | (colour += 0x0B0705); };
  auto half = [&colour] { return 0x80000000u | (colour += 0x050B07); };
  auto clear = [&colour] { return colour += 0x070503; };
  const uint32_t key = 0xFF00FF00u;
  const std::vector<std::vector<uint32_t>> groups = {
      {opaque(), opaque(), opaque(), opaque(), opaque(), opaque(), opaque(), opaque()},
      {key, key, key, key, key, key, key, key},
      {clear(), clear(), clear(), clear(), clear(), clear(), clear(), clear()},
      {opaque(), key, opaque(), key, opaque(), key, opaque(), key},
      {clear(), opaque(), clear(), opaque(), clear(), opaque(), clear(), opaque()},
      {opaque(), opaque(), opaque(), opaque(), opaque(), opaque(), opaque(), half()},
      {opaque(), opaque(), opaque(), opaque(), key, clear(), key, clear()},
      {half(), half(), half(), half(), half(), half(), half(), half()},
      {opaque(), half(), key},
  };
  std::vector<uint32_t> row;
  for (const auto& group : groups) row.insert(row.end(), group.begin(), group.end());
  const int width = static_cast<int>(row.size());
  std::vector<uint32_t> pixels = row;
  pixels.insert(pixels.end(), row.rbegin(), row.rend());  // the second row backwards
  uint32_t seed = 7;
  ExpectRowsMatchTheFormulas(pixels, width, seed);
}

// Shapes take the blend mode and brightness like pictures do.
TEST_F(BlendTest, ShapesObeyBlendAndBrightness) {
  FillBack(Rgb(250, 120, 60));
  SetBlendMode(kBlendAdd, 128);
  PaintFilledRectangle(0, 0, 4, 4, MakeColor(200, 100, 50));
  SetBlendMode(kBlendAlpha, 128);
  PaintLine(10, 0, 13, 0, MakeColor(200, 100, 50), 1);
  SetBlendMode(kBlendNone, 0);
  SetBrightness(128, 255, 0);
  PaintCircle(30, 30, 2, MakeColor(200, 100, 50), 1, 1);
  SetBrightness(255, 255, 255);
  EXPECT_EQ(Back(0, 0), Rgb(255, 170, 85));
  EXPECT_EQ(Back(3, 3), Rgb(255, 170, 85));
  EXPECT_EQ(Back(4, 4), Rgb(250, 120, 60));
  EXPECT_EQ(Back(11, 0), Rgb(225, 110, 55));
  EXPECT_EQ(Back(30, 30), Rgb(100, 100, 0));
}

// Render targets stay opaque whatever is drawn into them, and the back buffer keeps a zero alpha byte.
TEST_F(BlendTest, TargetAlphaStaysFixed) {
  const GraphicHandle target = CreateRenderTarget(8, 8, 0);
  ASSERT_GT(target, 0);
  const GraphicHandle picture = MakePicture(1, 1, {0x40000000u | Rgb(90, 90, 90)});
  ASSERT_EQ(SelectDrawTarget(target), 0);
  BlitGraphic(1, 1, picture, 1);
  SetBlendMode(kBlendAdd, 100);
  PaintFilledRectangle(2, 2, 4, 4, MakeColor(10, 10, 10));
  SetBlendMode(kBlendNone, 0);
  int w = 0, h = 0;
  const uint32_t* pixels = platform::GraphicPixels(target, &w, &h);
  ASSERT_NE(pixels, nullptr);
  for (int i = 0; i < w * h; ++i) ASSERT_EQ(pixels[i] >> 24, 255u) << i;
  SelectDrawTarget(kBackBuffer);
  StretchGraphic(0, 0, 8, 8, target, 1);
  const uint32_t* back = platform::BackBufferPixels();
  for (int i = 0; i < kScreenWidth * 8; ++i) ASSERT_EQ(back[i] >> 24, 0u) << i;
  EXPECT_EQ(Back(1, 1), Rgb(23, 23, 23));  // 90 at a quarter over black: (90 * 64 + 127) / 255
  EXPECT_EQ(Back(0, 0), 0u);
}

}  // namespace
}  // namespace renderer_test
