// Placement of pictures: whole, mirrored, cells, rotation, stretching, clipping, gauges, targets and
// handle safety.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

namespace renderer_test {
namespace {

constexpr uint32_t kBackground = 0x123456;
using BlitTest = RendererTest;

// Checks a window of the back buffer against a function of the target pixel: the colour it must have,
// or kBackground where nothing may be drawn.
void ExpectWindow(int x0, int y0, int x1, int y1, const std::function<uint32_t(int, int)>& expected) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ASSERT_EQ(Back(x, y), expected(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(BlitTest, WholeAndMirrored) {
  const GraphicHandle picture = MakeCoordinatePicture(4, 3);
  FillBack(kBackground);
  BlitGraphic(10, 20, picture, 0);
  BlitGraphicMirrored(30, 20, picture, 0);
  ExpectWindow(5, 15, 40, 28, [](int x, int y) {
    if (y >= 20 && y < 23 && x >= 10 && x < 14) return CoordinateColour(x - 10, y - 20);
    if (y >= 20 && y < 23 && x >= 30 && x < 34) return CoordinateColour(3 - (x - 30), y - 20);
    return kBackground;
  });
}

struct CellCase {
  int srcX, srcY, w, h;
  bool mirrorX, mirrorY;
};

// A cell lands with its top-left at (x, y); cell pixel (u, v) shows picture pixel (srcX + u, srcY + v)
// at (x + u, y + v), mirrored within the cell; cell pixels outside the picture are not drawn.
TEST_F(BlitTest, CellsMirroredAndClippedToThePicture) {
  const CellCase cases[] = {
      {1, 1, 2, 2, false, false}, {1, 0, 3, 2, true, false},  {0, 1, 2, 2, false, true},
      {1, 0, 3, 3, true, true},   {-1, -1, 3, 3, false, false}, {-1, -1, 3, 3, true, false},
      {2, 1, 4, 4, true, true},   {3, 2, 2, 2, false, false},  {-5, 0, 2, 2, false, false},
      {0, 0, 0, 2, false, false}, {0, 0, 2, -1, false, false},
  };
  const int pw = 4, ph = 3;
  const GraphicHandle picture = MakeCoordinatePicture(pw, ph);
  for (const CellCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.srcX << "," << c.srcY << " " << c.w << "x" << c.h
                                      << " mirror " << c.mirrorX << c.mirrorY);
    FillBack(kBackground);
    EXPECT_EQ(BlitGraphicRect(50, 60, c.srcX, c.srcY, c.w, c.h, picture, 0, c.mirrorX, c.mirrorY), 0);
    ExpectWindow(45, 55, 60, 70, [&](int x, int y) {
      const int du = x - 50, dv = y - 60;
      if (du < 0 || dv < 0 || du >= c.w || dv >= c.h) return kBackground;
      const int u = c.mirrorX ? c.w - 1 - du : du, v = c.mirrorY ? c.h - 1 - dv : dv;
      const int px = c.srcX + u, py = c.srcY + v;
      if (px < 0 || py < 0 || px >= pw || py >= ph) return kBackground;
      return CoordinateColour(px, py);
    });
  }
}

struct TurnCase {
  int w, h;
  double angle;
  int quarterTurns;  // clockwise
};

// A quarter turn of a cell is exactly its pixels turned, centred on (x, y): the drawn block of width W
// starts at x - W / 2.
TEST_F(BlitTest, QuarterTurnsAreExact) {
  const double pi = std::numbers::pi;
  const TurnCase cases[] = {
      {4, 4, pi / 2, 1}, {4, 2, pi / 2, 1}, {6, 4, pi, 2},      {4, 2, 3 * pi / 2, 3},
      {4, 2, -pi / 2, 3}, {3, 3, pi / 2, 1}, {3, 2, pi / 2, 1}, {5, 3, pi, 2},
      {2, 4, 0.0, 0},    {3, 5, 2 * pi, 0},
  };
  const GraphicHandle picture = MakeCoordinatePicture(8, 8);
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " turned " << c.quarterTurns);
    FillBack(kBackground);
    BlitGraphicRectRotated(100, 100, 1, 2, c.w, c.h, 1.0, c.angle, picture, 0, 0, 0);
    const bool sideways = c.quarterTurns % 2 == 1;
    const int outW = sideways ? c.h : c.w, outH = sideways ? c.w : c.h;
    const int left = 100 - outW / 2, top = 100 - outH / 2;
    ExpectWindow(90, 90, 110, 110, [&](int x, int y) {
      const int i = x - left, j = y - top;
      if (i < 0 || j < 0 || i >= outW || j >= outH) return kBackground;
      int u = i, v = j;
      switch (c.quarterTurns) {
        case 1: u = j, v = c.h - 1 - i; break;
        case 2: u = c.w - 1 - i, v = c.h - 1 - j; break;
        case 3: u = c.w - 1 - j, v = i; break;
      }
      return CoordinateColour(1 + u, 2 + v);
    });
  }
}

TEST_F(BlitTest, RotatedCellScalesMirrorsAndKeys) {
  // Pixel (1, 0) is the key colour: skipped when transparent.
  std::vector<uint32_t> pixels = {0xFF000000u | CoordinateColour(0, 0), 0xFF00FF00u,
                                  0xFF000000u | CoordinateColour(0, 1), 0xFF000000u | CoordinateColour(1, 1)};
  const GraphicHandle picture = MakePicture(2, 2, pixels);
  // Scale 2: each pixel becomes a 2 x 2 block around the centre.
  FillBack(kBackground);
  BlitGraphicRectRotated(50, 50, 0, 0, 2, 2, 2.0, 0.0, picture, 1, 0, 0);
  ExpectWindow(46, 46, 54, 54, [&](int x, int y) {
    if (x < 48 || y < 48 || x >= 52 || y >= 52) return kBackground;
    const int u = (x - 48) / 2, v = (y - 48) / 2;
    return u == 1 && v == 0 ? kBackground : (pixels[v * 2 + u] & 0xFFFFFFu);
  });
  // Mirrored on both axes without turning equals a half turn.
  FillBack(kBackground);
  BlitGraphicRectRotated(50, 50, 0, 0, 2, 2, 1.0, 0.0, picture, 0, 1, 1);
  EXPECT_EQ(Back(49, 49), CoordinateColour(1, 1));
  EXPECT_EQ(Back(50, 49), CoordinateColour(0, 1));
  EXPECT_EQ(Back(49, 50), 0x00FF00u);
  EXPECT_EQ(Back(50, 50), CoordinateColour(0, 0));
}

TEST_F(BlitTest, RotationAtAnAngleStaysInsideTheTurnedCell) {
  const GraphicHandle picture = MakePicture(20, 10, std::vector<uint32_t>(200, 0xFFFFFFFFu));
  FillBack(0);
  BlitGraphicRectRotated(200, 200, 0, 0, 20, 10, 1.0, std::numbers::pi / 6, picture, 0, 0, 0);
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  int drawn = 0;
  for (int y = 180; y < 220; ++y) {
    for (int x = 180; x < 220; ++x) {
      // Back to cell coordinates about the centre.
      const double ox = x + 0.5 - 200, oy = y + 0.5 - 200;
      const double u = c * ox + s * oy, v = -s * ox + c * oy;
      const bool inside = std::fabs(u) < 10 - 0.01 && std::fabs(v) < 5 - 0.01;
      const bool outside = std::fabs(u) > 10 + 0.01 || std::fabs(v) > 5 + 0.01;
      if (inside) {
        ASSERT_EQ(Back(x, y), 0xFFFFFFu) << x << "," << y;
      }
      if (outside) {
        ASSERT_EQ(Back(x, y), 0u) << x << "," << y;
      }
      drawn += Back(x, y) != 0;
    }
  }
  EXPECT_NEAR(drawn, 200, 6);
}

struct StretchCase {
  int x1, y1, x2, y2;
};

TEST_F(BlitTest, StretchNearestAndReversed) {
  const GraphicHandle picture = MakeCoordinatePicture(2, 3);
  const StretchCase cases[] = {{10, 10, 14, 16}, {14, 10, 10, 16}, {10, 16, 14, 10}, {14, 16, 10, 10},
                               {10, 10, 12, 13}, {12, 10, 10, 13}, {10, 10, 11, 11}, {10, 10, 10, 16}};
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    FillBack(kBackground);
    StretchGraphicRect(c.x1, c.y1, c.x2, c.y2, 0, 0, 2, 3, picture, 0);
    const int left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
    const int w = std::abs(c.x2 - c.x1), h = std::abs(c.y2 - c.y1);
    ExpectWindow(5, 5, 20, 20, [&](int x, int y) {
      const int i = x - left, j = y - top;
      if (i < 0 || j < 0 || i >= w || j >= h) return kBackground;
      // The nearest source pixel to the target pixel's centre.
      int u = static_cast<int>(std::floor((i + 0.5) * 2 / w)), v = static_cast<int>(std::floor((j + 0.5) * 3 / h));
      if (c.x2 < c.x1) u = 1 - u;
      if (c.y2 < c.y1) v = 2 - v;
      return CoordinateColour(u, v);
    });
  }
}

TEST_F(BlitTest, ClippedAtTheScreenEdgesAndClipRect) {
  const GraphicHandle picture = MakeCoordinatePicture(4, 4);
  FillBack(kBackground);
  BlitGraphic(-2, -3, picture, 0);
  BlitGraphicMirrored(kScreenWidth - 1, kScreenHeight - 2, picture, 0);
  BlitGraphicRectRotated(kScreenWidth, 0, 0, 0, 4, 4, 3.0, 0.3, picture, 0, 0, 0);
  StretchGraphicRect(-100, 590, 900, 700, 0, 0, 4, 4, picture, 0);
  BlitGraphicGauge(0, 0, 30.0, picture, 0.0);
  EXPECT_EQ(Back(0, 0), CoordinateColour(2, 3));
  EXPECT_EQ(Back(1, 0), CoordinateColour(3, 3));
  EXPECT_EQ(Back(2, 0), kBackground);
  EXPECT_EQ(Back(kScreenWidth - 1, kScreenHeight - 1), CoordinateColour(3, 0));  // stretch drawn last
  EXPECT_EQ(Back(0, kScreenHeight - 1), CoordinateColour(0, 0));
  EXPECT_EQ(Back(kScreenWidth - 1, kScreenHeight - 12), kBackground);

  // A clip rectangle limits everything; selecting a target resets it.
  FillBack(kBackground);
  SetClipRect(101, 102, 103, 104);
  BlitGraphic(100, 100, picture, 0);
  PaintFilledRectangle(0, 0, 800, 600, 0xFFFFFF);
  ExpectWindow(95, 95, 110, 110, [](int x, int y) {
    return x >= 101 && x < 103 && y >= 102 && y < 104 ? 0xFFFFFFu : kBackground;
  });
  SelectDrawTarget(kBackBuffer);
  BlitGraphic(100, 100, picture, 0);
  EXPECT_EQ(Back(100, 100), CoordinateColour(0, 0));
  SetClipRect(5, 5, 2, 2);  // empty
  BlitGraphic(0, 0, picture, 0);
  EXPECT_EQ(Back(0, 0), kBackground);
}

struct GaugeCase {
  double start, end;
  std::function<bool(double, double)> inside;  // offsets right and down from the centre
};

// Percent of a clockwise turn from 12 o'clock: 0..50 is the right half, 50..100 the left half.
TEST_F(BlitTest, GaugeSectors) {
  const GaugeCase cases[] = {
      {0, 50, [](double ox, double) { return ox > 0; }},
      {50, 100, [](double ox, double) { return ox < 0; }},
      {0, 25, [](double ox, double oy) { return ox > 0 && oy < 0; }},
      {-25, 25, [](double, double oy) { return oy < 0; }},
      {75, 125, [](double, double oy) { return oy < 0; }},
      {175, 250, [](double ox, double oy) { return ox < 0 && oy < 0; }},  // end clamped to 200
      {-300, -50, [](double ox, double) { return ox > 0; }},               // start clamped to -100
      {10, 130, [](double, double) { return true; }},                      // over a full turn
      {0, 100, [](double, double) { return true; }},
      {50, 50, [](double, double) { return false; }},
      {60, 40, [](double, double) { return false; }},
      {250, 300, [](double, double) { return false; }},  // both clamped to 200
  };
  const GraphicHandle picture = MakePicture(10, 10, std::vector<uint32_t>(100, 0xFFFFFFFFu));
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "gauge " << c.start << ".." << c.end);
    FillBack(0);
    BlitGraphicGauge(300, 200, c.end, picture, c.start);
    ExpectWindow(290, 190, 310, 210, [&](int x, int y) {
      if (x < 295 || y < 195 || x >= 305 || y >= 205) return 0u;
      return c.inside(x + 0.5 - 300, y + 0.5 - 200) ? 0xFFFFFFu : 0u;
    });
  }
}

TEST_F(BlitTest, RenderTargetsClearAndCopy) {
  const GraphicHandle offscreen = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
  ASSERT_GT(offscreen, 0);
  EXPECT_EQ(platform::ReadPixel(offscreen, 5, 5), 0u);  // opaque black
  const GraphicHandle picture = MakeCoordinatePicture(3, 3);
  ASSERT_EQ(SelectDrawTarget(offscreen), 0);
  PaintFilledRectangle(0, 0, 800, 600, 0x445566);
  BlitGraphic(797, 597, picture, 0);
  ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
  FillBack(kBackground);
  StretchGraphic(0, 0, kScreenWidth, kScreenHeight, offscreen, 0);
  EXPECT_EQ(Back(0, 0), 0x445566u);
  EXPECT_EQ(Back(799, 599), CoordinateColour(2, 2));
  EXPECT_EQ(Back(798, 597), CoordinateColour(1, 0));

  SelectDrawTarget(offscreen);
  ClearDrawTarget(nullptr);
  EXPECT_EQ(platform::ReadPixel(offscreen, 799, 599), 0u);
  EXPECT_EQ(Back(0, 0), 0x445566u);  // the back buffer was not the target
  // Releasing the selected target falls back to the back buffer.
  EXPECT_EQ(ReleaseGraphic(offscreen), 0);
  PaintFilledRectangle(0, 0, 1, 1, 0x010203);
  EXPECT_EQ(Back(0, 0), 0x010203u);
  // Only targets and the back buffer can be drawn into.
  EXPECT_EQ(SelectDrawTarget(picture), -1);
  EXPECT_EQ(SelectDrawTarget(0), -1);
  EXPECT_EQ(CreateRenderTarget(0, 10, 0), -1);
}

TEST_F(BlitTest, BadHandlesAreHarmless) {
  const GraphicHandle released = MakeCoordinatePicture(2, 2);
  const GraphicHandle kept = MakeCoordinatePicture(3, 1);
  ASSERT_EQ(ReleaseGraphic(released), 0);
  EXPECT_EQ(ReleaseGraphic(released), -1);
  FillBack(kBackground);
  for (GraphicHandle bad : {0, -1, released, kBackBuffer, 12345}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(BlitGraphic(0, 0, bad, 1), -1);
    EXPECT_EQ(BlitGraphicMirrored(0, 0, bad, 1), -1);
    EXPECT_EQ(BlitGraphicRect(0, 0, 0, 0, 2, 2, bad, 1, 1, 1), -1);
    EXPECT_EQ(BlitGraphicRectRotated(5, 5, 0, 0, 2, 2, 1.0, 1.0, bad, 1, 0, 0), -1);
    EXPECT_EQ(StretchGraphicRect(0, 0, 9, 9, 0, 0, 2, 2, bad, 1), -1);
    EXPECT_EQ(StretchGraphic(0, 0, 9, 9, bad, 0), -1);
    EXPECT_EQ(BlitGraphicGauge(5, 5, 50.0, bad, 0.0), -1);
    if (bad != kBackBuffer) {
      EXPECT_EQ(ReleaseGraphic(bad), -1);
      int w = 7, h = 7;
      EXPECT_EQ(QueryGraphicSize(bad, &w, &h), -1);
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
    }
  }
  ExpectWindow(0, 0, 12, 12, [](int, int) { return kBackground; });
  int w = 0, h = 0;
  EXPECT_EQ(QueryGraphicSize(kept, &w, &h), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  // A freed slot may be handed out again, and then names the new picture.
  const GraphicHandle again = MakeCoordinatePicture(5, 5);
  EXPECT_GT(again, 0);
  EXPECT_EQ(QueryGraphicSize(again, &w, &h), 0);
  EXPECT_EQ(w, 5);
  // Odd scales and angles draw nothing rather than fail.
  EXPECT_EQ(BlitGraphicRectRotated(5, 5, 0, 0, 2, 2, 0.0, 1.0, kept, 1, 0, 0), 0);
  EXPECT_EQ(BlitGraphicRectRotated(5, 5, 0, 0, 2, 2, 1.0, std::nan(""), kept, 1, 0, 0), 0);
  EXPECT_EQ(BlitGraphicGauge(5, 5, std::nan(""), kept, 0.0), 0);
  ExpectWindow(0, 0, 12, 12, [](int, int) { return kBackground; });
}

}  // namespace
}  // namespace renderer_test
