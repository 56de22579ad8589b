// Draws the fire UFO.
#include "tools/datagen/UfoSheetGenerator.h"

#include <cmath>
#include <cstdio>

#include "tools/datagen/Painter.h"

namespace datagen {
namespace {

using tools::Image;

constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kHullDark = Rgb(70, 74, 92);
constexpr uint32_t kHull = Rgb(150, 156, 176);
constexpr uint32_t kHullLight = Rgb(210, 216, 230);
constexpr uint32_t kRim = Rgb(96, 40, 36);
constexpr uint32_t kLampOff = Rgb(120, 60, 30);
constexpr uint32_t kLampOn = Rgb(255, 220, 90);
constexpr uint32_t kFlameOuter = Rgb(230, 70, 20);
constexpr uint32_t kFlameInner = Rgb(255, 200, 60);
constexpr uint32_t kFlameCore = Rgb(255, 250, 200);

// One saucer cell with its top-left at (ox, oy); `step` 0..2 turns the lamps and changes the flame.
void Saucer(Painter& p, double ox, double oy, int step) {
  const double cx = ox + 60;
  // The fire under the belly, which the UFO drops: longer or shorter from cell to cell.
  const double flame = 12 + 5 * step;
  p.Polygon({{cx - 13, oy + 52}, {cx + 13, oy + 52}, {cx + 4, oy + 52 + flame}, {cx, oy + 58 + flame},
             {cx - 4, oy + 52 + flame}},
            kFlameOuter);
  p.Polygon({{cx - 7, oy + 52}, {cx + 7, oy + 52}, {cx, oy + 50 + flame}}, kFlameInner);
  p.Ellipse(cx, oy + 55, 4, 3, kFlameCore);
  // The belly and the nozzle.
  p.Ellipse(cx, oy + 46, 34, 9, kHullDark);
  p.Rect(cx - 12, oy + 47, 24, 6, kRim);
  // The wide hull with a band of lamps round its rim.
  p.Ellipse(cx, oy + 38, 58, 13, kHullDark);
  p.Ellipse(cx, oy + 37, 56, 11, kHull);
  p.Ellipse(cx - 8, oy + 33, 40, 5, kHullLight);
  p.Rect(cx - 52, oy + 38, 104, 4, kRim);
  for (int i = 0; i < 7; ++i) {
    const double lx = cx - 45 + 15 * i;
    const bool lit = i % 3 == step;
    p.Ellipse(lx, oy + 40, 4, 3, lit ? kLampOn : kLampOff);
    if (lit) p.Ellipse(lx - 1, oy + 39, 1.5, 1.2, kFlameCore);
  }
  // The collar the dome sits on (the dome itself is its own cell, drawn over this one).
  p.Ellipse(cx, oy + 31, 30, 6, kHullDark);
  p.Ellipse(cx, oy + 30, 28, 5, kHull);
}

// The glass dome with a small pilot inside, 60 x 40; its flat bottom sits on the saucer's collar.
void Dome(Painter& p, double ox, double oy) {
  const double cx = ox + 30, base = oy + 32;
  p.Ellipse(cx, base, 24, 30, Rgb(40, 60, 90));
  p.Ellipse(cx, base, 22, 28, Rgb(110, 190, 230));
  // The pilot: a round head with two big eyes and a pair of feelers.
  p.Ellipse(cx, base - 10, 9, 8, Rgb(90, 200, 90));
  p.Ellipse(cx - 4, base - 11, 3, 3.5, Rgb(20, 20, 20));
  p.Ellipse(cx + 4, base - 11, 3, 3.5, Rgb(20, 20, 20));
  p.Stroke(cx - 4, base - 17, cx - 8, base - 23, 1.6, Rgb(90, 200, 90));
  p.Stroke(cx + 4, base - 17, cx + 8, base - 23, 1.6, Rgb(90, 200, 90));
  p.Ellipse(cx - 8, base - 23, 2, 2, Rgb(255, 120, 120));
  p.Ellipse(cx + 8, base - 23, 2, 2, Rgb(255, 120, 120));
  p.Ellipse(cx, base - 1, 12, 4, Rgb(60, 120, 70));
  // The glint of the glass.
  p.Arc(cx, base, 17, 23, kPi * 1.1, kPi * 1.45, 3, Rgb(235, 250, 255));
  // Below the flat bottom everything stays clear (the glass is drawn as a whole ellipse first).
  p.Rect(ox, base, 60, 32, tools::kColorKey);
}

// Wreckage: bent plates, a bolt and a broken lamp.
void Wreckage(Painter& p, int ox, int oy, int piece) {
  switch (piece) {
    case 0:
      p.Polygon({{ox + 2.0, oy + 6.0}, {ox + 17.0, oy + 2.0}, {ox + 15.0, oy + 12.0}, {ox + 4.0, oy + 17.0}},
                kHullDark);
      p.Polygon({{ox + 4.0, oy + 7.0}, {ox + 15.0, oy + 4.0}, {ox + 13.0, oy + 10.0}, {ox + 6.0, oy + 14.0}}, kHull);
      break;
    case 1:
      p.Rect(ox + 3, oy + 7, 14, 6, kHullDark);
      p.Rect(ox + 4, oy + 8, 12, 3, kRim);
      p.Ellipse(ox + 6, oy + 10, 1.5, 1.5, kHullLight);
      p.Ellipse(ox + 14, oy + 10, 1.5, 1.5, kHullLight);
      break;
    case 2:
      p.Ellipse(ox + 10, oy + 10, 6, 6, kHullDark);
      p.Ellipse(ox + 10, oy + 10, 4, 4, kLampOff);
      p.Stroke(ox + 4, oy + 16, ox + 16, oy + 4, 1.5, kHullLight);
      break;
    default:
      p.Polygon({{ox + 3.0, oy + 15.0}, {ox + 10.0, oy + 3.0}, {ox + 17.0, oy + 15.0}}, kHullDark);
      p.Polygon({{ox + 6.0, oy + 13.0}, {ox + 10.0, oy + 6.0}, {ox + 14.0, oy + 13.0}}, kHullLight);
      break;
  }
}

}  // namespace

Image FireUfoSheet() {
  Image img(220, 240, tools::kColorKey);
  Painter p(img);
  for (int step = 0; step < 3; ++step) Saucer(p, 0, 80 * step, step);
  Dome(p, 120, 0);
  Wreckage(p, 180, 40, 0);
  Wreckage(p, 200, 40, 1);
  Wreckage(p, 180, 60, 2);
  Wreckage(p, 200, 60, 3);
  return img;
}

bool GenerateUfoSheet(const std::string& root) {
  const std::string path = root + "/data/graphics/ufo.png";
  if (!tools::WritePng(path, FireUfoSheet())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace datagen
