// Rectangles, circles, lines and triangles: which pixels they cover, that each is drawn once, and the clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "RendererTestSupport.h"
#include "platform/Platform.h"

namespace renderer_test {
namespace {

using ShapeTest = RendererTest;

// Draws additively in (10, 10, 10) over black so that a pixel drawn twice shows 20; returns through
// `count` how many pixels of the window were drawn and fails on any pixel drawn more than once.
void DrawCounted(const std::function<void()>& draw) {
  FillBack(0);
  SetBlendMode(kBlendAdd, 255);
  draw();
  SetBlendMode(kBlendNone, 0);
}

bool Drawn(int x, int y) { return Back(x, y) != 0; }

void ExpectDrawnOnce(int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = Back(x, y);
      ASSERT_TRUE(p == 0 || p == 0x0A0A0A) << "drawn more than once at (" << x << ", " << y << ")";
    }
  }
}

void ExpectShape(int x0, int y0, int x1, int y1, const std::function<bool(int, int)>& inside) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) ASSERT_EQ(Drawn(x, y), inside(x, y)) << "at (" << x << ", " << y << ")";
  }
}

const ColorCode kGrey = 0x0A0A0A;

struct RectCase {
  int x1, y1, x2, y2;
  bool filled;
};

// x2 and y2 are exclusive; an outline is the one-pixel border inside that rectangle.
TEST_F(ShapeTest, RectanglesExcludeTheirFarEdges) {
  const RectCase cases[] = {{10, 10, 15, 14, true}, {10, 10, 15, 14, false}, {10, 10, 11, 14, false},
                            {10, 10, 15, 12, false}, {15, 14, 10, 10, true},  {10, 10, 10, 14, true},
                            {12, 12, 13, 13, false}};
  for (const RectCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " filled "
                                      << c.filled);
    DrawCounted([&] { PaintRectangle(c.x1, c.y1, c.x2, c.y2, kGrey, c.filled); });
    ExpectDrawnOnce(5, 5, 20, 20);
    const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2), t = std::min(c.y1, c.y2),
              b = std::max(c.y1, c.y2);
    ExpectShape(5, 5, 20, 20, [&](int x, int y) {
      const bool in = x >= l && x < r && y >= t && y < b;
      const bool border = x == l || x == r - 1 || y == t || y == b - 1;
      return in && (c.filled || border);
    });
  }
  DrawCounted([] { PaintFilledRectangle(3, 4, 6, 5, kGrey); });
  ExpectShape(0, 0, 10, 10, [](int x, int y) { return y == 4 && x >= 3 && x < 6; });
}

struct ThickCase {
  int x1, y1, x2, y2, thickness;
};

struct CircleCase {
  int radius;
  bool filled;
  int thickness;
};

TEST_F(ShapeTest, CirclesAndRings) {
  const CircleCase cases[] = {{1, true, 1},   {5, true, 1},  {12, true, 1}, {12, false, 1},
                              {12, false, 3}, {12, false, 0}, {5, false, 9}, {30, false, 4}};
  const int cx = 100, cy = 100;
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " filled " << c.filled << " thickness "
                                      << c.thickness);
    DrawCounted([&] { PaintCircle(cx, cy, c.radius, kGrey, c.filled, c.thickness); });
    ExpectDrawnOnce(cx - 40, cy - 40, cx + 40, cy + 40);
    const int r = c.radius;
    const int ring = c.filled ? r + 1 : std::max(c.thickness, 1);
    // The extremes along the axes are at distance r, and the ring is `ring` pixels wide there.
    for (int k = 0; k <= r + 1; ++k) {
      const bool expected = k <= r && k > r - ring;
      EXPECT_EQ(Drawn(cx + k, cy), expected) << "right " << k;
      EXPECT_EQ(Drawn(cx - k, cy), expected) << "left " << k;
      EXPECT_EQ(Drawn(cx, cy + k), expected) << "down " << k;
      EXPECT_EQ(Drawn(cx, cy - k), expected) << "up " << k;
    }
    // Round: nothing beyond the radius (with half a pixel), everything well inside the ring is there,
    // and the shape is symmetric.
    for (int y = cy - r - 2; y <= cy + r + 2; ++y) {
      for (int x = cx - r - 2; x <= cx + r + 2; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r + 0.5) {
          ASSERT_FALSE(Drawn(x, y)) << x << "," << y;
        }
        if (d < r - 0.5 && d > r - ring + 0.5) {
          ASSERT_TRUE(Drawn(x, y)) << x << "," << y;
        }
        ASSERT_EQ(Drawn(x, y), Drawn(2 * cx - x, y)) << x << "," << y;
        ASSERT_EQ(Drawn(x, y), Drawn(y - cy + cx, x - cx + cy)) << x << "," << y;
      }
    }
  }
}

// A growing ring asks for discs of radius 0 and below in its first frames: they have no area at all.
TEST_F(ShapeTest, CirclesWithoutAPositiveRadiusDrawNothing) {
  for (int radius : {0, -1, -30, -2147483647}) {
    for (int filled : {1, 0}) {
      SCOPED_TRACE(::testing::Message() << "radius " << radius << " filled " << filled);
      DrawCounted([&] { PaintCircle(100, 100, radius, kGrey, filled, 30); });
      ExpectShape(60, 60, 140, 140, [](int, int) { return false; });
    }
  }
}

TEST_F(ShapeTest, ThinLinesJoinTheirEndPoints) {
  const int lines[][4] = {{10, 10, 30, 10}, {10, 10, 10, 30}, {10, 10, 30, 17}, {30, 17, 10, 10},
                          {12, 30, 18, 5},  {20, 20, 20, 20}, {5, 5, 25, 25}};
  for (const auto& l : lines) {
    SCOPED_TRACE(::testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
    DrawCounted([&] { PaintLine(l[0], l[1], l[2], l[3], kGrey, 1); });
    ExpectDrawnOnce(0, 0, 40, 40);
    EXPECT_TRUE(Drawn(l[0], l[1]));
    EXPECT_TRUE(Drawn(l[2], l[3]));
    // One pixel per step along the longer axis, each within half a pixel of the true line.
    const int dx = l[2] - l[0], dy = l[3] - l[1];
    const int steps = std::max(std::abs(dx), std::abs(dy));
    int count = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (!Drawn(x, y)) continue;
        ++count;
        if (steps > 0) {
          const double distance = std::abs((x - l[0]) * dy - (y - l[1]) * dx) / std::hypot(dx, dy);
          EXPECT_LE(distance, 0.75) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(count, steps + 1);
  }
}


TEST_F(ShapeTest, ThickLinesAreFilledBandsOfTheirWidth) {
  // Axis-aligned bands are exact: thickness t covers t rows (or columns), half on each side.
  // An even width puts its extra row above, or its extra column left, whichever way the line runs.
  for (const ThickCase& c : {ThickCase{10, 20, 30, 20, 4}, ThickCase{30, 20, 10, 20, 4}}) {
    DrawCounted([&] { PaintLine(c.x1, c.y1, c.x2, c.y2, kGrey, c.thickness); });
    ExpectDrawnOnce(0, 0, 40, 40);
    ExpectShape(0, 0, 40, 40, [](int x, int y) { return x >= 10 && x <= 30 && y >= 18 && y < 22; });
  }
  for (const ThickCase& c : {ThickCase{20, 10, 20, 30, 4}, ThickCase{20, 30, 20, 10, 4}}) {
    DrawCounted([&] { PaintLine(c.x1, c.y1, c.x2, c.y2, kGrey, c.thickness); });
    ExpectShape(0, 0, 40, 40, [](int x, int y) { return y >= 10 && y <= 30 && x >= 18 && x < 22; });
  }
  DrawCounted([] { PaintLine(20, 30, 20, 10, kGrey, 3); });
  ExpectShape(0, 0, 40, 40, [](int x, int y) { return y >= 10 && y <= 30 && x >= 19 && x < 22; });
  DrawCounted([] { PaintLine(20, 20, 20, 20, kGrey, 4); });  // a point: a square of the width
  ExpectShape(0, 0, 40, 40, [](int x, int y) { return x >= 18 && x < 22 && y >= 18 && y < 22; });

  // Slanted bands: everything within the band is drawn, nothing clearly outside it, and the area is
  // about width x length.
  const ThickCase cases[] = {{50, 50, 150, 100, 6}, {150, 60, 60, 140, 10}, {100, 40, 104, 150, 5}};
  for (const ThickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " width "
                                      << c.thickness);
    DrawCounted([&] { PaintLine(c.x1, c.y1, c.x2, c.y2, kGrey, c.thickness); });
    ExpectDrawnOnce(30, 30, 170, 170);
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, length = std::hypot(dx, dy);
    int area = 0;
    for (int y = 30; y < 170; ++y) {
      for (int x = 30; x < 170; ++x) {
        const double across = ((x - c.x1) * dy - (y - c.y1) * dx) / length;
        const double along = ((x - c.x1) * dx + (y - c.y1) * dy) / length;
        const bool inside = std::fabs(across) < c.thickness / 2.0 - 1 && along > 1 && along < length - 1;
        const bool outside = std::fabs(across) > c.thickness / 2.0 + 1 || along < -1 || along > length + 1;
        if (inside) {
          ASSERT_TRUE(Drawn(x, y)) << x << "," << y;
        }
        if (outside) {
          ASSERT_FALSE(Drawn(x, y)) << x << "," << y;
        }
        area += Drawn(x, y);
      }
    }
    EXPECT_NEAR(area, c.thickness * length, 0.05 * c.thickness * length);
  }
}

TEST_F(ShapeTest, Triangles) {
  // A right triangle with legs along the axes: the pixels with x, y >= 10 and x + y <= 30.
  const int orders[][6] = {{10, 10, 20, 10, 10, 20}, {10, 10, 10, 20, 20, 10}, {20, 10, 10, 20, 10, 10}};
  for (const auto& t : orders) {
    DrawCounted([&] { PaintTriangle(t[0], t[1], t[2], t[3], t[4], t[5], kGrey, 1); });
    ExpectDrawnOnce(0, 0, 40, 40);
    ExpectShape(0, 0, 40, 40, [](int x, int y) { return x >= 10 && y >= 10 && x + y <= 30; });
  }
  // Outline: the three edges once each, the inside empty.
  DrawCounted([] { PaintTriangle(10, 10, 20, 10, 10, 20, kGrey, 0); });
  ExpectDrawnOnce(0, 0, 40, 40);
  ExpectShape(0, 0, 40, 40, [](int x, int y) {
    return (y == 10 && x >= 10 && x <= 20) || (x == 10 && y >= 10 && y <= 20) || (x + y == 30 && x >= 10 && y >= 10);
  });
  // No area: nothing to fill.
  DrawCounted([] { PaintTriangle(10, 10, 20, 20, 30, 30, kGrey, 1); });
  ExpectShape(0, 0, 40, 40, [](int, int) { return false; });
}

TEST_F(ShapeTest, ShapesObeyTheClip) {
  FillBack(0);
  SetClipRect(100, 100, 110, 105);
  PaintFilledRectangle(0, 0, 800, 600, 0xFFFFFF);
  PaintCircle(105, 100, 50, 0xFFFFFF, 1, 1);
  PaintLine(0, 0, 799, 599, 0xFFFFFF, 7);
  PaintLine(0, 102, 799, 102, 0xFFFFFF, 1);
  PaintTriangle(-1000, -1000, 2000, 0, 0, 2000, 0xFFFFFF, 1);
  SelectDrawTarget(kBackBuffer);
  ExpectShape(90, 90, 120, 115, [](int x, int y) { return x >= 100 && x < 110 && y >= 100 && y < 105; });
  // Shapes reaching past the screen edges and far away draw what is visible without trouble.
  FillBack(0);
  PaintCircle(0, 0, 5, 0xFFFFFF, 0, 2);
  PaintCircle(799, 599, 1 << 30, 0xFFFFFF, 0, 1);
  PaintLine(-5000000, 300, 5000000, 300, 0xFFFFFF, 1);
  PaintLine(-5000000, 310, 5000000, 310, 0xFFFFFF, 3);
  PaintRectangle(-2147483647, -2147483647, 2147483647, 2147483647, 0xFFFFFF, 0);
  EXPECT_TRUE(Drawn(5, 0));
  EXPECT_FALSE(Drawn(0, 0));
  EXPECT_TRUE(Drawn(0, 300));
  EXPECT_TRUE(Drawn(799, 300));
  EXPECT_TRUE(Drawn(400, 309));
  EXPECT_FALSE(Drawn(400, 305));
}

}  // namespace
}  // namespace renderer_test
