// The cutscene props drawn cell by cell where the game cuts them.
//   timeship: ship (0,0 160x200), damaged ship (160,0 180x200), their shadows below them at y 200, the door
//             opening in five cells (0..240 step 60, 400, 60x60), the ramp behind it (300,400) and the glass
//             hatch (360,0 40x110).
//   cannon:   the cannon (40,0 40x40); the beam's column (0/40/80,40 40x20) and head (0/40/80,60 40x40).
//   ufo:      the saucer in three light phases (0,0/80/160 120x80), the hatch door (120,0 60x40), the pilot's
//             window (120,40 40x40), the beacon (120,80 40x60), the shadow (120,140 120x60), the wreck
//             (240,0 120x100) with its shadow (240,100 120x100), side lamps (180,0 20x40), the wreckage pieces (180/200,40/60 20x20).
//   ufo2:     the same, with the final boss's own cells (tools/datagen/UfoBossCells.h) and the pilot in place
//             of the beacon.
#include "tools/datagen/CutscenePictureGenerator.h"

#include <cmath>

#include "screens/cutscenes/TimeShipLayout.h"
#include "tools/datagen/Painter.h"
#include "tools/datagen/UfoBossCells.h"
#include "tools/datagen/UfoWreckage.h"

namespace datagen {
namespace {

using tools::Image;

constexpr double kPi = 3.14159265358979323846;

void KeyTheBackground(Image& sheet) {
  for (uint32_t& p : sheet.pixels) {
    if ((p >> 24) == 0) p = tools::kColorKey;
  }
}

// ---- The time ship --------------------------------------------------------------------------------------

constexpr uint32_t kHull = Rgb(196, 206, 222);
constexpr uint32_t kHullDark = Rgb(110, 122, 150);
constexpr uint32_t kHullLine = Rgb(48, 54, 78);
constexpr uint32_t kTrim = Rgb(230, 150, 40);
constexpr uint32_t kGlass = Rgb(90, 200, 240);

// The side door. The game draws the door cells and the ramp cell at (110, 74) of the ship's cell, over the
// hull's right side, and the glass hatch at (60, 4). A figure standing at the door reaches 12 rows higher
// than the door's cell, so the door is as tall as a figure only with the glass transom over it, which the
// ship's cell carries: the frame runs from the transom down round the door. In its 60 x 60 cell the door
// is the frame's lower part round a dark doorway; the part of the doorway one sees through once it is open
// is clear in the open door's cell and cut out of the hull, so that the ramp and the lit inside behind the
// ship show there. The game draws whoever stands at the open door over the ship, whole, from the transom
// to the doorway's foot. The frame ends 8 pixels inside the ship's right edge (x 160), so that hull shows
// all round it.
using time_ship::kDoorCell;
using time_ship::kDoorX;
using time_ship::kDoorY;
constexpr int kFrameX = 2, kFrameY = -18, kFrameW = 40, kFrameH = 70;  // from the transom's top
constexpr int kTransomY = -14, kTransomH = 12;                         // the glass over the door
constexpr int kWayX = 6, kWayY = 2, kWayW = 32, kWayH = 46;             // the dark doorway
constexpr int kOpenX = 8, kOpenY = 4, kOpenW = 28, kOpenH = 42;         // seen through when open
constexpr uint32_t kDoorway = Rgb(30, 34, 50);

// The frame's lower part and the dark doorway in a door cell at (ox, oy), the cell's top row being where
// the frame goes on up round the transom in the ship's cell.
void DoorFrame(Image& img, int ox, int oy) {
  Painter p(img);
  p.RoundRect(ox + kFrameX, oy, kFrameW, kFrameY + kFrameH, 6, kHullLine);
  p.Rect(ox + kFrameX, oy, kFrameW, 8, kHullLine);
  p.RoundRect(ox + kWayX, oy + kWayY, kWayW, kWayH, 4, kDoorway);
}

// The door in a cell at (ox, oy): a hull-coloured panel that slides up from the bottom as `open` goes 0..4;
// fully open only the frame round the doorway is left.
void DoorCell(Image& img, int ox, int oy, int open) {
  DoorFrame(img, ox, oy);
  img.FillRect(ox + kOpenX, oy + kOpenY, kOpenW, kOpenH, tools::kClear);
  // the panel's height left covering the doorway, a step's share less at each step
  const int panel = kWayH - open * ((kWayH + time_ship::kDoorOpenSteps - 1) / time_ship::kDoorOpenSteps);
  if (panel > 0) {
    Painter p(img);
    p.Rect(ox + kWayX, oy + kWayY, kWayW, panel, kHullDark);
    p.Rect(ox + kWayX, oy + kWayY + panel - 3, kWayW, 3, kTrim);
    p.Ellipse(ox + kWayX + kWayW / 2.0, oy + kWayY + panel / 2.0, 4, 3, kGlass);
  }
}

// The frame's upper part round the glass transom, on the ship's cell above the door's cell at (ox, oy).
void Transom(Image& img, int ox, int oy) {
  Painter p(img);
  p.RoundRect(ox + kFrameX, oy + kFrameY, kFrameW, -kFrameY + 8, 6, kHullLine);
  p.RoundRect(ox + kWayX, oy + kTransomY, kWayW, kTransomH, 4, kGlass);
  p.Rect(ox + kWayX + 4, oy + kTransomY + 3, 10, 2, Rgb(220, 250, 255));
}

// The glass hatch over the cockpit: a tall canopy with a glint.
void HatchCell(Image& img, int ox, int oy) {
  Painter p(img);
  p.RoundRect(ox + 4, oy + 6, 32, 100, 14, kHullLine);
  p.RoundRect(ox + 7, oy + 9, 26, 94, 11, kGlass);
  p.Rect(ox + 12, oy + 18, 5, 60, Rgb(220, 250, 255));
  p.Rect(ox + 4, oy + 60, 32, 4, kHullLine);
}

// The ship standing on its legs in a cell at (ox, oy): a tall egg-shaped hull with a pod on its right
// that holds the side door, an orange band, fins and two legs. The ship's own cell leaves the doorway open
// for the door cells and the ramp. The damaged ship's cell is also the parked ship's, before and after its
// repair, and the game draws no hatch and (for the parked ship) no door over it: it has the glass hatch
// and the shut door painted in, and its damage is only what a mended ship may still show, a scorch and a
// dent, never cracks or smoke.
void Ship(Image& img, int ox, int oy, bool damaged) {
  Painter p(img);
  const double cx = ox + 80;
  auto at = [&](double dx, double dy) { return Point{cx + dx, oy + dy}; };
  // Legs and feet.
  for (int side : {-1, 1}) {
    p.Path({at(side * 38, 150), at(side * 62, 188)}, 8, kHullLine);
    p.Path({at(side * 38, 150), at(side * 62, 188)}, 4, kHullDark);
    p.Rect(at(side * 62, 188).x - 12, oy + 186, 24, 6, kHullLine);
  }
  // Fins.
  for (int side : {-1, 1}) {
    p.Polygon({at(side * 40, 100), at(side * 76, 150), at(side * 70, 170), at(side * 42, 150)}, kHullLine);
    p.Polygon({at(side * 42, 106), at(side * 70, 150), at(side * 66, 164), at(side * 44, 146)}, kTrim);
  }
  // The hull and the door's pod in one outline.
  constexpr double kPodX = 96, kPodY = 48, kPodW = 64, kPodH = 104;
  constexpr double kHullY = 96, kHullRx = 46, kHullRy = 86;
  p.Ellipse(cx, oy + kHullY, kHullRx + 4, kHullRy + 4, kHullLine);
  p.RoundRect(ox + kPodX, oy + kPodY, kPodW, kPodH, 20, kHullLine);
  p.Ellipse(cx, oy + kHullY, kHullRx, kHullRy, kHull);
  p.RoundRect(ox + kPodX + 4, oy + kPodY + 4, kPodW - 8, kPodH - 8, 16, kHull);
  p.Ellipse(cx - 14, oy + 80, 18, 60, Rgb(228, 234, 244));  // light from the left
  // The orange band round both, under the door, following the hull's curve on the left.
  auto hullLeft = [&](double y) {
    const double d = (y - kHullY) / kHullRy;
    return cx - kHullRx * std::sqrt(1 - d * d);
  };
  const double podRight = ox + kPodX + kPodW - 4;
  auto band = [&](double top, double bottom, uint32_t colour) {
    p.Polygon({{hullLeft(top), oy + top}, {podRight, oy + top}, {podRight, oy + bottom},
               {hullLeft(bottom), oy + bottom}},
              colour);
  };
  band(134, 146, kTrim);
  band(146, 149, kHullLine);
  // A porthole above the pod, right of the hatch.
  p.Ellipse(cx + 26, oy + 40, 5, 5, kHullLine);
  p.Ellipse(cx + 26, oy + 40, 3, 3, kGlass);
  // Engine glow under the hull.
  p.Ellipse(cx, oy + 180, 20, 6, Rgb(255, 200, 90));
  const int doorX = ox + kDoorX, doorY = oy + kDoorY;
  Transom(img, doorX, doorY);
  if (!damaged) {
    DoorFrame(img, doorX, doorY);
    img.FillRect(doorX + kOpenX, doorY + kOpenY, kOpenW, kOpenH, tools::kClear);
    return;
  }
  DoorCell(img, doorX, doorY, 0);
  HatchCell(img, ox + time_ship::kHatchX, oy + time_ship::kHatchY);
  // A scorch on the left of the hull and a dent under the band.
  p.Ellipse(cx - 26, oy + 104, 10, 7, Rgb(150, 146, 150));
  p.Ellipse(cx - 24, oy + 105, 6, 4, Rgb(96, 88, 86));
  p.Ellipse(cx - 30, oy + 101, 3, 2, Rgb(96, 88, 86));
  p.Arc(cx - 18, oy + 160, 7, 4, kPi, 2 * kPi, 2, kHullDark);
  p.Arc(cx - 18, oy + 162, 7, 4, 0, kPi, 1, Rgb(236, 240, 248));
}

// A soft dark ellipse where the ship stands (drawn translucent by the game).
void ShipShadow(Image& img, int ox, int oy, int w) {
  Painter p(img);
  p.Ellipse(ox + w / 2.0, oy + 186, w / 2.0 - 6, 12, Rgb(20, 20, 30));
}

// The ramp and the lit inside behind the ship, seen through its open doorway: a lit wall over the floor
// boards at the doorway's foot, within the doorway's bounds so that none of it shows beside the door.
void RampCell(Image& img, int ox, int oy) {
  Painter p(img);
  p.Rect(ox + kWayX, oy + kWayY, kWayW, kWayH, Rgb(250, 236, 170));
  for (int i = 0; i < 3; ++i) p.Rect(ox + kWayX, oy + kWayY + 10 + i * 8, kWayW, 2, Rgb(214, 190, 120));
  const double left = ox + kWayX, right = left + kWayW, foot = oy + kWayY + kWayH;
  p.Polygon({{left + 6, foot - 10}, {right - 6, foot - 10}, {right, foot}, {left, foot}}, Rgb(150, 120, 90));
}

// ---- The beam cannon ------------------------------------------------------------------------------------

void CannonCell(Image& img, int ox, int oy) {
  Painter p(img);
  // Wheels, carriage and an upward barrel with a glowing muzzle.
  p.Ellipse(ox + 10, oy + 32, 8, 8, Rgb(50, 40, 30));
  p.Ellipse(ox + 30, oy + 32, 8, 8, Rgb(50, 40, 30));
  p.Ellipse(ox + 10, oy + 32, 3, 3, Rgb(160, 140, 100));
  p.Ellipse(ox + 30, oy + 32, 3, 3, Rgb(160, 140, 100));
  p.Rect(ox + 4, oy + 20, 32, 10, Rgb(120, 80, 40));
  p.Rect(ox + 13, oy + 2, 14, 22, Rgb(70, 74, 90));
  p.Rect(ox + 15, oy + 2, 4, 20, Rgb(140, 146, 170));
  p.Rect(ox + 11, oy + 0, 18, 4, Rgb(40, 44, 60));
  p.Ellipse(ox + 20, oy + 2, 4, 2, Rgb(120, 230, 255));
}

// One piece of the beam: a bright core with a blue glow; `variant` 0 and 2 are the flickering outer glow,
// 1 the core. Column pieces are 20 tall, head pieces 40 with a flare.
void BeamPiece(Image& img, int ox, int oy, int h, int variant, bool head) {
  Painter p(img);
  if (variant == 1) {
    p.Rect(ox + 14, oy, 12, h, Rgb(200, 240, 255));
    p.Rect(ox + 17, oy, 6, h, Rgb(255, 255, 255));
    if (head) p.Ellipse(ox + 20, oy + 28, 12, 12, Rgb(255, 255, 255));
  } else {
    const int wide = variant == 0 ? 14 : 18;
    p.Rect(ox + 20 - wide, oy, 2 * wide, h, Rgb(40, 90, 220));
    p.Rect(ox + 20 - wide + 4, oy, 2 * wide - 8, h, Rgb(80, 150, 250));
    if (head) {
      p.Ellipse(ox + 20, oy + 28, 18, 12, Rgb(80, 150, 250));
      for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3 + (variant == 2 ? kPi / 6 : 0);
        p.Stroke(ox + 20, oy + 28, ox + 20 + 18 * std::cos(a), oy + 28 + 11 * std::sin(a), 3, Rgb(170, 210, 255));
      }
    }
  }
}

// ---- The UFO --------------------------------------------------------------------------------------------

struct UfoColours {
  uint32_t hull, hullDark, dome, lamp, lampOff;
};

UfoColours ColoursOf(bool arcade) {
  if (arcade) return {Rgb(150, 90, 170), Rgb(80, 40, 100), Rgb(250, 200, 90), Rgb(255, 120, 80), Rgb(120, 60, 60)};
  return {Rgb(150, 160, 170), Rgb(70, 76, 90), Rgb(120, 230, 140), Rgb(255, 240, 80), Rgb(110, 100, 50)};
}

// The saucer: a wide disc with a rim of lamps; `phase` 0..2 lights every third lamp in turn.
void Saucer(Image& img, int ox, int oy, int phase, const UfoColours& c) {
  Painter p(img);
  p.Ellipse(ox + 60, oy + 34, 34, 24, c.hullDark);  // the dome's base behind the disc
  p.Ellipse(ox + 60, oy + 30, 28, 20, c.dome);
  p.Ellipse(ox + 52, oy + 24, 8, 6, Rgb(255, 255, 255));
  p.Ellipse(ox + 60, oy + 50, 58, 18, Rgb(30, 30, 40));
  p.Ellipse(ox + 60, oy + 49, 56, 16, c.hull);
  p.Ellipse(ox + 60, oy + 45, 48, 8, Rgb(210, 214, 226));
  p.Ellipse(ox + 60, oy + 62, 30, 6, c.hullDark);
  for (int i = 0; i < 9; ++i) {
    const int lx = ox + 12 + i * 12;
    p.Ellipse(lx, oy + 53, 3.5, 3.5, i % 3 == phase ? c.lamp : c.lampOff);
  }
}

// The wreck on the ground: a tipped, cracked saucer in smoke.
void Wreck(Image& img, int ox, int oy, const UfoColours& c) {
  Painter p(img);
  p.Polygon({{ox + 6.0, oy + 70.0}, {ox + 60.0, oy + 40.0}, {ox + 116.0, oy + 62.0}, {ox + 100.0, oy + 92.0},
             {ox + 20.0, oy + 96.0}},
            c.hullDark);
  p.Polygon({{ox + 12.0, oy + 70.0}, {ox + 60.0, oy + 46.0}, {ox + 108.0, oy + 64.0}, {ox + 96.0, oy + 86.0},
             {ox + 24.0, oy + 90.0}},
            c.hull);
  p.Ellipse(ox + 56, oy + 50, 22, 14, Rgb(60, 80, 70));  // the broken dome
  p.Path({{ox + 40.0, oy + 60.0}, {ox + 54.0, oy + 72.0}, {ox + 46.0, oy + 84.0}}, 3, Rgb(30, 30, 40));
  p.Path({{ox + 80.0, oy + 62.0}, {ox + 72.0, oy + 78.0}}, 3, Rgb(30, 30, 40));
  for (int i = 0; i < 4; ++i) p.Ellipse(ox + 70 + i * 9, oy + 34 - i * 8, 10 - i, 8 - i, Rgb(130, 130, 136));
  p.Ellipse(ox + 30, oy + 80, 6, 4, Rgb(255, 140, 40));  // a small fire
}

void UfoDoor(Image& img, int ox, int oy, const UfoColours& c) {
  Painter p(img);
  p.Rect(ox + 2, oy + 4, 56, 34, Rgb(30, 30, 40));
  p.Rect(ox + 4, oy + 6, 52, 30, c.hullDark);
  for (int i = 0; i < 3; ++i) p.Rect(ox + 6, oy + 10 + i * 9, 48, 3, c.hull);
}

void PilotWindow(Image& img, int ox, int oy, const UfoColours& c) {
  Painter p(img);
  p.Ellipse(ox + 20, oy + 20, 17, 15, c.hullDark);
  p.Ellipse(ox + 20, oy + 20, 14, 12, Rgb(20, 40, 40));
  // The pilot's head with two big black eyes.
  p.Ellipse(ox + 20, oy + 22, 9, 10, Rgb(140, 220, 120));
  p.Ellipse(ox + 16, oy + 21, 3, 4, Rgb(10, 10, 10));
  p.Ellipse(ox + 24, oy + 21, 3, 4, Rgb(10, 10, 10));
}

void Beacon(Image& img, int ox, int oy, const UfoColours& c) {
  Painter p(img);
  p.Rect(ox + 18, oy + 30, 4, 26, c.hullDark);
  p.Ellipse(ox + 20, oy + 22, 12, 12, c.lamp);
  p.Ellipse(ox + 20, oy + 22, 6, 6, Rgb(255, 255, 230));
}

void SideLamp(Image& img, int ox, int oy, const UfoColours& c) {
  Painter p(img);
  p.Rect(ox + 8, oy + 10, 4, 24, c.hullDark);
  p.Ellipse(ox + 10, oy + 10, 8, 8, c.lamp);
}

}  // namespace

Image TimeShipSheet() {
  Image sheet(400, 460, tools::kClear);
  Ship(sheet, 0, 0, false);
  Ship(sheet, 160, 0, true);
  ShipShadow(sheet, 0, 200, 160);
  ShipShadow(sheet, 160, 200, 180);
  for (int open = 0; open <= time_ship::kDoorOpenSteps; ++open) {
    DoorCell(sheet, open * kDoorCell, time_ship::kDoorRowY, open);
  }
  RampCell(sheet, time_ship::kRampCellX, time_ship::kRampCellY);
  HatchCell(sheet, time_ship::kHatchCellX, time_ship::kHatchCellY);
  KeyTheBackground(sheet);
  return sheet;
}

Image CannonSheet() {
  Image sheet(120, 100, tools::kClear);
  CannonCell(sheet, 40, 0);
  for (int v = 0; v < 3; ++v) {
    BeamPiece(sheet, v * 40, 40, 20, v, false);
    BeamPiece(sheet, v * 40, 60, 40, v, true);
  }
  KeyTheBackground(sheet);
  return sheet;
}

Image UfoSheet(bool arcade) {
  const UfoColours c = ColoursOf(arcade);
  Image sheet(360, arcade ? 260 : 240, tools::kClear);
  for (int row = 0; row < 3; ++row) Saucer(sheet, 0, row * 80, row, c);
  UfoDoor(sheet, 120, 0, c);
  if (arcade) SideLamp(sheet, 180, 0, c);
  PilotWindow(sheet, 120, 40, c);
  Beacon(sheet, 120, 80, c);
  Painter(sheet).Ellipse(180, 170, 54, 18, Rgb(20, 20, 30));  // the shadow (120,140 120x60)
  Wreck(sheet, 240, 0, c);
  DrawUfoWreckage(sheet);
  Painter(sheet).Ellipse(300, 190, 56, 10, Rgb(20, 20, 30));  // the wreck's shadow (240,100 120x100)
  if (arcade) DrawUfoBossCells(sheet);  // the final boss's pilot, lamps, feet and chain
  KeyTheBackground(sheet);
  return sheet;
}

bool GenerateCutscenePictures(const std::string& root) {
  const std::string dir = root + "/data/graphics/";
  const NamedPicture outs[] = {{"timeship.png", TimeShipSheet()},
                      {"cannon.png", CannonSheet()},
                      {"ufo.png", UfoSheet(false)},
                      {"ufo2.png", UfoSheet(true)}};
  return WritePictures(dir, outs);
}

}  // namespace datagen
