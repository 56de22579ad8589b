// The final boss's own cells on its UFO sheet.
#include "tools/datagen/UfoBossCells.h"

#include "tools/datagen/Painter.h"

namespace datagen {
namespace {

using tools::Image;

constexpr uint32_t kMetalDark = Rgb(52, 40, 66);
constexpr uint32_t kMetal = Rgb(128, 96, 150);
constexpr uint32_t kMetalLight = Rgb(196, 170, 214);
constexpr uint32_t kSteel = Rgb(150, 156, 170);
constexpr uint32_t kSteelDark = Rgb(70, 74, 90);
constexpr uint32_t kGrayAlien = Rgb(176, 178, 188);
constexpr uint32_t kEye = Rgb(12, 12, 20);
constexpr uint32_t kHoleDark = Rgb(36, 26, 18);
constexpr uint32_t kEarth = Rgb(120, 88, 56);

// The pilot: a gray alien with big slanted eyes in a dark flight suit, head at the top of the cell.
void Pilot(Image& img, int ox, int oy) {
  Painter p(img);
  p.RoundRect(ox + 8, oy + 30, 24, 28, 6, Rgb(40, 44, 70));
  p.Rect(ox + 18, oy + 32, 4, 24, Rgb(230, 200, 60));
  p.Ellipse(ox + 20, oy + 16, 13, 15, Rgb(90, 92, 100));
  p.Ellipse(ox + 20, oy + 16, 12, 14, kGrayAlien);
  p.Polygon({{ox + 9.0, oy + 14.0}, {ox + 18.0, oy + 18.0}, {ox + 16.0, oy + 23.0}, {ox + 10.0, oy + 19.0}}, kEye);
  p.Polygon({{ox + 31.0, oy + 14.0}, {ox + 22.0, oy + 18.0}, {ox + 24.0, oy + 23.0}, {ox + 30.0, oy + 19.0}}, kEye);
  p.Rect(ox + 17, oy + 26, 6, 2, Rgb(90, 60, 70));  // the grin
}

// A side lamp: `mode` 0 glaring (a white-hot bulb with rays), 1 damaged (dark, cracked, smoking).
void Lamp(Image& img, int ox, int oy, int mode) {
  Painter p(img);
  p.Rect(ox + 8, oy + 10, 4, 24, kMetalDark);
  if (mode == 0) {
    for (int k = 0; k < 4; ++k) p.Stroke(ox + 10, oy + 10, ox + 1 + 6 * k, oy + 1, 2, Rgb(255, 230, 150));
    p.Ellipse(ox + 10, oy + 10, 9, 9, Rgb(255, 190, 90));
    p.Ellipse(ox + 10, oy + 10, 5, 5, Rgb(255, 255, 235));
  } else {
    p.Ellipse(ox + 10, oy + 12, 8, 8, Rgb(70, 40, 40));
    p.Path({{ox + 5.0, oy + 8.0}, {ox + 10.0, oy + 13.0}, {ox + 8.0, oy + 18.0}}, 2, Rgb(20, 10, 10));
    p.Ellipse(ox + 13, oy + 4, 4, 3, Rgb(120, 120, 124));
    p.Ellipse(ox + 6, oy + 2, 3, 2, Rgb(150, 150, 154));
    p.Ellipse(ox + 12, oy + 30, 3, 3, Rgb(255, 120, 40));  // a spark
  }
}

// The foot: a piston coming down into a wide clawed pad that stands on the lower 40 pixels of the cell.
void Foot(Image& img, int ox, int oy, int sunk) {
  Painter p(img);
  const int top = oy + sunk;
  p.Rect(ox + 15, top, 10, 26, kSteelDark);
  p.Rect(ox + 17, top, 4, 26, kSteel);
  p.Rect(ox + 12, top + 22, 16, 6, kMetalDark);
  p.RoundRect(ox + 4, top + 27, 32, 16, 5, kMetalDark);
  p.RoundRect(ox + 6, top + 28, 28, 12, 4, kMetal);
  p.Rect(ox + 8, top + 30, 24, 3, kMetalLight);
  for (int k = 0; k < 3; ++k) {
    const double cx = ox + 9 + k * 11;
    p.Polygon({{cx - 3, top + 40.0}, {cx + 3, top + 40.0}, {cx, top + 47.0}}, kSteelDark);
  }
  p.Ellipse(ox + 20, top + 34, 3, 3, Rgb(255, 80, 60));  // the foot's red eye
}

// The foot sunk in a hole: the rim of the hole at the bottom of the cell, the foot showing above it by
// how far the hole has been filled; `frame` 1 adds a struggling spark.
void FootInHole(Image& img, int ox, int oy, int sunk, int frame) {
  Painter p(img);
  p.Ellipse(ox + 20, oy + 46, 19, 11, kEarth);
  p.Ellipse(ox + 20, oy + 46, 16, 8, kHoleDark);
  Foot(img, ox, oy + 4, sunk);
  // Earth over the foot's lower part: the hole's front lip.
  p.Polygon({{ox + 1.0, oy + 46.0}, {ox + 39.0, oy + 46.0}, {ox + 36.0, oy + 58.0}, {ox + 4.0, oy + 58.0}}, kEarth);
  p.Rect(ox + 6, oy + 50, 28, 2, Rgb(90, 64, 40));
  if (frame == 1) {
    p.Stroke(ox + 30, oy + 20, ox + 37, oy + 14, 2, Rgb(255, 220, 90));
    p.Stroke(ox + 10, oy + 22, ox + 3, oy + 16, 2, Rgb(255, 220, 90));
  }
}

void LegShadow(Image& img, int ox, int oy) { Painter(img).Ellipse(ox + 20, oy + 32, 17, 7, Rgb(20, 20, 30)); }

void ChainLink(Image& img, int ox, int oy) {
  Painter p(img);
  p.Ellipse(ox + 10, oy + 10, 8, 6, kSteelDark);
  p.Ellipse(ox + 10, oy + 10, 7, 5, kSteel);
  p.Ellipse(ox + 10, oy + 10, 4, 2, kSteelDark);
  p.Ellipse(ox + 8, oy + 7, 2, 1, Rgb(230, 232, 240));
}

}  // namespace

void DrawUfoBossCells(Image& sheet) {
  sheet.FillRect(120, 80, 40, 60, tools::kClear);
  Pilot(sheet, 120, 80);
  Lamp(sheet, 200, 0, 0);
  Lamp(sheet, 220, 0, 1);
  Foot(sheet, 160, 80, 10);
  LegShadow(sheet, 200, 100);
  ChainLink(sheet, 160, 40);
  FootInHole(sheet, 120, 200, 18, 0);
  FootInHole(sheet, 160, 200, 18, 1);
  FootInHole(sheet, 200, 200, 10, 0);
  FootInHole(sheet, 240, 200, 2, 0);
}

}  // namespace datagen
