// The wreckage pieces the rubble effect scatters when a UFO breaks up.
#include "tools/datagen/UfoWreckage.h"

#include <cmath>
#include <cstdio>

#include "tools/datagen/Painter.h"

namespace datagen {
namespace {

using tools::Image;

// These five colours have the same values as the hull, rim and unlit-lamp colours in
// UfoSheetGenerator.cpp, so the pieces match the saucer drawn there.
constexpr uint32_t kHullDark = Rgb(70, 74, 92);
constexpr uint32_t kHull = Rgb(150, 156, 176);
constexpr uint32_t kHullLight = Rgb(210, 216, 230);
constexpr uint32_t kRim = Rgb(96, 40, 36);
constexpr uint32_t kLampOff = Rgb(120, 60, 30);

// Wreckage: bent plates, a bolt and a broken lamp.
void Wreckage(Painter& p, int ox, int oy, int piece) {
  // Pieces 0, 1 and 2 pick a shape, and any other value, negative ones included, draws the
  // triangle of the default case; every shape keeps its coordinates within 2..17 of (ox, oy),
  // inside a 20 x 20 cell.
  switch (piece) {
    case 0:
      p.Polygon({{ox + 2.0, oy + 6.0}, {ox + 17.0, oy + 2.0}, {ox + 15.0, oy + 12.0}, {ox + 4.0, oy + 17.0}},
                kHullDark);
      // The lighter plate is drawn after the dark one and is smaller, so the dark one shows as an
      // uneven border round it.
      p.Polygon({{ox + 4.0, oy + 7.0}, {ox + 15.0, oy + 4.0}, {ox + 13.0, oy + 10.0}, {ox + 6.0, oy + 14.0}}, kHull);
      break;
    case 1:
      p.Rect(ox + 3, oy + 7, 14, 6, kHullDark);
      p.Rect(ox + 4, oy + 8, 12, 3, kRim);
      p.Ellipse(ox + 6, oy + 10, 1.5, 1.5, kHullLight);
      p.Ellipse(ox + 14, oy + 10, 1.5, 1.5, kHullLight);
      break;
    case 2:
      // Radius 6 in the dark colour and then radius 4 in the lamp colour leaves a 2-pixel dark
      // rim, and the light stroke across it is drawn last so it lies over both.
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

// Draws into the given sheet in place, covering x 180..220 and y 40..80; nothing is cleared first,
// so pixels the shapes leave out keep what the sheet already held.
void DrawUfoWreckage(Image& sheet) {
  Painter p(sheet);
  Wreckage(p, 180, 40, 0);
  Wreckage(p, 200, 40, 1);
  Wreckage(p, 180, 60, 2);
  Wreckage(p, 200, 60, 3);
}

}  // namespace datagen
