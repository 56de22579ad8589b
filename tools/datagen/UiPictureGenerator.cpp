// The window frame pieces and the bitmap fonts; the portraits and items come from PortraitPictures.
#include "tools/datagen/UiPictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/Painter.h"
#include "tools/datagen/PortraitPictures.h"

namespace datagen {

namespace {

using tools::Image;
using tools::kColorKey;

// ---- The frame ---------------------------------------------------------------------------------------
//
// frame.png holds two sets of pieces side by side, 120 pixels wide each: x 0 the outline (drawn opaque),
// x 120 the fill (drawn white and tinted dark blue, translucent, by the game). In each set:
//   rows   0..40  a rounded bar: its left end (0..80) starts the name box, 70..90 is its middle, 80..120 its
//                 right end (the bar's ends, the left one mirrored)
//   rows  40..80  window sides; the top-left corner of the message window under the name box (0..80)
//   rows  80..120 the bottom of a window (corners 0..80 and 60..120, bottom edge 40..60)
//   rows 140..180 the top of a window (corners and top edge likewise)
// and below the sets: the name-box icon (0,180) 60x60, four cursor cells (60..180,180) 40x40, a marker
// (60,220) 40x40 and the fill set's bar pieces again at (180,220) 20x40 and (200,220) 40x40.
// Every piece is a cut of one large rounded shape, so pieces placed side by side always line up.

constexpr uint32_t kLine = Rgb(24, 20, 52);
constexpr uint32_t kGold = Rgb(238, 206, 118);
constexpr uint32_t kGoldLight = Rgb(255, 240, 190);
constexpr uint32_t kInnerLine = Rgb(150, 140, 210);
constexpr uint32_t kFill = Rgb(255, 255, 255);

// Signed distance from the pixel centre to a rounded rectangle's border, positive inside.
double Inside(double px, double py, double x0, double y0, double x1, double y1, double r) {
  const double qx = std::max(x0 + r - px, px - (x1 - r));
  const double qy = std::max(y0 + r - py, py - (y1 - r));
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  const double outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
  return -outside;
}

uint32_t OutlinePixel(double d) {
  if (d < 0) return kColorKey;
  if (d < 1) return kLine;
  if (d < 2) return kGoldLight;
  if (d < 3.5) return kGold;
  if (d < 4.5) return kLine;
  if (d >= 6 && d < 7) return kInnerLine;
  return kColorKey;
}

uint32_t FillPixel(double d) { return d >= 1 ? kFill : kColorKey; }

// Paints a w x h block at (dx, dy) of the set from the rounded shape (x0..x1, y0..y1, radius r), sampled
// at the block's pixels shifted by (sx, sy).
void PaintBlock(Image& img, bool filled, int dx, int dy, int w, int h, double sx, double sy, double x0, double y0,
                double x1, double y1, double r) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double d = Inside(x + 0.5 + sx, y + 0.5 + sy, x0, y0, x1, y1, r);
      img.Set(dx + x, dy + y, filled ? FillPixel(d) : OutlinePixel(d));
    }
  }
}

void PaintSet(Image& img, bool filled) {
  const int e = filled ? 120 : 0;
  constexpr double kTall = 1000;  // a window taller than any piece, so its top and bottom stay apart
  // The bar / name box strip: a pill with round ends.
  PaintBlock(img, filled, e, 0, 120, 40, 0, 0, 2, 2, 118, 38, 15);
  // Window sides (any row between the top and the bottom corners).
  PaintBlock(img, filled, e, 40, 120, 40, 0, 500, 2, 2, 118, kTall - 2, 10);
  // The top-left corner under the name box: square, so that the name box's left side lines up with it.
  PaintBlock(img, filled, e, 40, 80, 40, 0, 0, 2, 2, 118, kTall - 2, 0);
  // The bottom and the top of a window.
  PaintBlock(img, filled, e, 80, 120, 40, 0, kTall - 40, 2, 2, 118, kTall - 2, 10);
  PaintBlock(img, filled, e, 140, 120, 40, 0, 0, 2, 2, 118, kTall - 2, 10);
}

// The name-box icon: three commas chasing each other round a gold ring, so that a turn of 120 degrees ends
// where it began.
void PaintNameIcon(Image& img) {
  Image icon(60, 60, kColorKey);
  Painter p(icon);
  const double cx = 30, cy = 30;
  p.Ellipse(cx, cy, 28, 28, kLine);
  p.Ellipse(cx, cy, 26, 26, kGold);
  p.Ellipse(cx, cy, 22, 22, kLine);
  p.Ellipse(cx, cy, 21, 21, Rgb(150, 30, 50));
  // Each comma: a round head near the middle and a tail that sweeps outward and thins.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 3; ++k) {
      const double a0 = -M_PI / 2 + k * 2 * M_PI / 3;
      constexpr int kSteps = 24;
      for (int s = kSteps; s >= 0; --s) {
        const double t = static_cast<double>(s) / kSteps;
        const double a = a0 + t * 1.7;
        const double r = 9 + 8 * t;
        const double size = 5.0 * (1 - t) + 0.8;
        const double grow = pass == 0 ? 1.3 : 0;
        p.Ellipse(cx + r * std::cos(a), cy + r * std::sin(a), size + grow, size + grow, pass == 0 ? kLine : kGoldLight);
      }
    }
  }
  img.Copy(icon, 0, 180);
}

// Four frames of a pointing arrow that swings right and back, with a glint running along it.
void PaintCursor(Image& img) {
  static constexpr int kShift[4] = {0, 2, 4, 2};
  for (int k = 0; k < 4; ++k) {
    Image cell(40, 40, kColorKey);
    Painter p(cell);
    const double s = kShift[k];
    const std::vector<Point> arrow = {{6 + s, 11}, {22 + s, 11}, {22 + s, 5},  {36 + s, 20},
                                      {22 + s, 35}, {22 + s, 29}, {6 + s, 29}};
    std::vector<Point> grown;
    for (const Point& q : arrow) grown.push_back(q);
    p.Path({arrow[0], arrow[1], arrow[2], arrow[3], arrow[4], arrow[5], arrow[6], arrow[0]}, 4, kLine);
    p.Polygon(arrow, kGold);
    p.Polygon({{8 + s, 13}, {22 + s, 13}, {22 + s, 17}, {8 + s, 17}}, kGoldLight);
    p.Ellipse(10 + 6 * k + s, 20, 2, 2, kFill);
    img.Copy(cell, 60 + 40 * k, 180);
  }
}

// A warning marker: an exclamation mark in a triangle, white so that the game can tint it.
void PaintMarker(Image& img) {
  Image cell(40, 40, kColorKey);
  Painter p(cell);
  p.Polygon({{20, 2}, {38, 36}, {2, 36}}, Rgb(40, 40, 40));
  p.Polygon({{20, 7}, {34, 33}, {6, 33}}, Rgb(255, 255, 255));
  p.Stroke(20, 15, 20, 24, 4, Rgb(40, 40, 40));
  p.Ellipse(20, 29, 2.2, 2.2, Rgb(40, 40, 40));
  img.Copy(cell, 60, 220);
}

// ---- Bitmap fonts --------------------------------------------------------------------------------------

struct ExtraGlyph {
  char c;
  const char* rows[7];
};

// Characters 33..96 that the writers' 5x7 font does not hold.
constexpr ExtraGlyph kExtraGlyphs[] = {
    {'"', {".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###."}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'`', {".#...", "..#..", "...#.", ".....", ".....", ".....", "....."}},
};

bool GlyphBit(char c, int row, int col) {
  for (const ExtraGlyph& g : kExtraGlyphs) {
    if (g.c == c) return g.rows[row][col] == '#';
  }
  return (tools::GlyphRows(c)[row] >> (4 - col)) & 1;
}

}  // namespace

Image MakeFramePicture() {
  Image img(240, 260, kColorKey);
  PaintSet(img, false);
  PaintSet(img, true);
  PaintNameIcon(img);
  PaintCursor(img);
  PaintMarker(img);
  // The fill set's bar again, where filled bars take it.
  img.CopyRect(img, 180, 0, 20, 40, 180, 220);
  img.CopyRect(img, 200, 0, 40, 40, 200, 220);
  return img;
}

Image MakeBitmapFont(int cellSize) {
  const int scale = cellSize / 10;
  Image img(8 * cellSize, 8 * cellSize, kColorKey);
  const uint32_t ink = Rgb(248, 248, 244);
  const uint32_t edge = Rgb(28, 28, 48);
  for (int c = 33; c <= 96; ++c) {
    const int cell = c - 33;
    const int ox = (cell % 8) * cellSize + 2 * scale, oy = (cell / 8) * cellSize + scale;
    // A dark edge round every ink pixel keeps the glyphs readable on light ground, then the ink.
    for (int pass = 0; pass < 2; ++pass) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!GlyphBit(static_cast<char>(c), row, col)) continue;
          const int x = ox + col * scale, y = oy + row * scale;
          if (pass == 0) {
            img.FillRect(x - 1, y - 1, scale + 2, scale + 2, edge);
          } else {
            img.FillRect(x, y, scale, scale, ink);
          }
        }
      }
    }
  }
  return img;
}

bool GenerateUiPictures(const std::string& root) {
  const std::string folder = root + "/data/graphics/";
  bool ok = tools::WritePng(folder + "frame.png", MakeFramePicture());
  ok = ok && tools::WritePng(folder + "font10.png", MakeBitmapFont(10));
  ok = ok && tools::WritePng(folder + "font20.png", MakeBitmapFont(20));
  ok = ok && WritePortraitPictures(folder);
  if (!ok) std::fprintf(stderr, "cannot write the interface pictures under %s\n", folder.c_str());
  return ok;
}

}  // namespace datagen
