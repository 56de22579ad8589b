// Draws the ending pictures with hard-edged shapes, since every part is drawn over the colour key.
#include "tools/datagen/EndingPictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/Painter.h"

namespace datagen {
namespace {

using tools::Image;

constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kGrass = Rgb(92, 150, 70);
constexpr uint32_t kGrassDark = Rgb(70, 122, 54);
constexpr uint32_t kBlossom = Rgb(246, 178, 204);
constexpr uint32_t kBlossomLight = Rgb(255, 214, 228);
constexpr uint32_t kBlossomDeep = Rgb(222, 122, 160);
constexpr uint32_t kTrunk = Rgb(98, 64, 44);
constexpr uint32_t kWall = Rgb(200, 196, 184);
constexpr uint32_t kWallShade = Rgb(150, 144, 132);
constexpr uint32_t kPaving = Rgb(214, 200, 170);
constexpr uint32_t kPavingSeam = Rgb(176, 160, 130);
constexpr uint32_t kGateRed = Rgb(206, 44, 36);
constexpr uint32_t kGateShade = Rgb(140, 24, 20);
constexpr uint32_t kGateBlack = Rgb(36, 28, 30);

// A cherry tree seen from above: a round crown of blossom clusters with its trunk's shadow.
void CherryTree(Painter& p, double cx, double cy, double r) {
  p.Ellipse(cx + 4, cy + r * 0.8, 5, 8, kTrunk);
  p.Ellipse(cx, cy, r, r * 0.9, kBlossomDeep);
  for (int i = 0; i < 7; ++i) {
    const double a = i * 2 * kPi / 7;
    p.Ellipse(cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.5, r * 0.42, r * 0.38, kBlossom);
  }
  p.Ellipse(cx - r * 0.25, cy - r * 0.3, r * 0.35, r * 0.28, kBlossomLight);
}

// Grass with a row of cherry trees along the top 170 rows, and a low stone wall down to row 200.
void TreeBand(Painter& p, double offsetX, double width) {
  p.Rect(offsetX, 0, width, 170, kGrass);
  for (double x = offsetX + 6; x < offsetX + width; x += 26) p.Ellipse(x, 150, 5, 3, kGrassDark);
  p.Rect(offsetX, 170, width, 30, kWall);
  p.Rect(offsetX, 192, width, 8, kWallShade);
  for (double x = offsetX; x < offsetX + width; x += 20) p.Rect(x, 170, 1, 22, kWallShade);
}

constexpr double kColumnWidth = 80;

// The avenue's grass and wall from x 0 to `width`, laid column by column as the game lays the columns.
void AvenueGround(Painter& p, double width) {
  for (double x = 0; x < width; x += kColumnWidth) TreeBand(p, x, kColumnWidth);
}

// The avenue's cherry trees from x 0 to `width`, in columns 80 pixels wide: in each a tree in the middle
// and halves of trees at both edges, which join into whole trees where two columns meet. Trees whose
// trunks would stand on the road, from `roadLeft` to `roadRight`, are left out. All the edge trees go
// down before the middle ones, as in a single column, so that any 80 pixels of it starting at a column's
// edge are the column itself.
void AvenueTrees(Painter& p, double width, double roadLeft = 0, double roadRight = -1) {
  auto onTheRoad = [&](double cx) { return cx >= roadLeft && cx <= roadRight; };
  for (double cx = 0; cx <= width; cx += kColumnWidth) {
    if (!onTheRoad(cx)) CherryTree(p, cx, 112, 34);
  }
  for (double cx = kColumnWidth / 2; cx < width + kColumnWidth / 2; cx += kColumnWidth) {
    if (!onTheRoad(cx)) CherryTree(p, cx, 58, 34);
  }
}

Image AvenueColumn() {
  Image column(80, 440, Rgb(0, 0, 0));
  Painter p(column);
  AvenueGround(p, kColumnWidth);
  AvenueTrees(p, kColumnWidth);
  // The stone-paved road of the avenue.
  p.Rect(0, 200, 80, 240, kPaving);
  for (int row = 0; row < 6; ++row) {
    const double y = 200 + row * 40;
    p.Rect(0, y, 80, 2, kPavingSeam);
    const double shift = row % 2 == 0 ? 0 : 40;
    p.Rect(shift + 20, y, 2, 40, kPavingSeam);
    p.Rect(shift + 60 > 80 ? shift - 20 : shift + 60, y, 2, 40, kPavingSeam);
  }
  p.Ellipse(24, 300, 3, 2, kBlossom);  // a fallen petal or two on the stones
  p.Ellipse(58, 382, 3, 2, kBlossom);
  return column;
}

// The gate at the head of the avenue: the road turns up through a red gate between the trees. The game
// lays it over the avenue's columns with its left edge on a column's edge, so it goes on with the avenue's
// own trees, and the trees it cuts at both its edges (a column's edge tree on the left, a middle tree on
// the right) come out whole.
Image Gate() {
  Image gate(360, 200, Rgb(0, 0, 0));
  Painter p(gate);
  // The road up through the gate, from x 150 to 290, under the crowns of the trees beside it.
  constexpr double kRoadLeft = 150, kRoadWidth = 140;
  AvenueGround(p, 360);
  p.Rect(kRoadLeft, 0, kRoadWidth, 200, kPaving);
  for (double y = 10; y < 200; y += 40) p.Rect(kRoadLeft, y, kRoadWidth, 2, kPavingSeam);
  p.Rect(219, 0, 2, 200, kPavingSeam);
  AvenueTrees(p, 360, kRoadLeft, kRoadLeft + kRoadWidth);
  // Two posts and two beams; the top beam (rows 0 to 20) overhangs both posts.
  for (double px : {128.0, 292.0}) {
    p.Rect(px, 14, 20, 176, kGateRed);
    p.Rect(px + 14, 14, 6, 176, kGateShade);
    p.Rect(px - 4, 180, 28, 14, kGateBlack);
  }
  p.Rect(100, 0, 240, 20, kGateBlack);
  p.Rect(104, 4, 232, 12, kGateRed);
  p.Rect(120, 40, 200, 12, kGateRed);
  p.Rect(120, 48, 200, 4, kGateShade);
  // A name plaque in the middle of the top beam, right over the road.
  p.Rect(208, 2, 24, 16, kGateBlack);
  p.Rect(211, 5, 18, 10, Rgb(232, 196, 80));
  return gate;
}

// One petal turned by `angle` and flattened by `squash` as it tumbles.
Image Petal(double angle, double squash) {
  Image cell(20, 20, tools::kColorKey);
  Painter p(cell);
  const double c = std::cos(angle), s = std::sin(angle);
  std::vector<Point> outline;
  for (int i = 0; i < 36; ++i) {
    const double t = i * 2 * kPi / 36;
    // An oval petal, narrower at its stem (left) and notched at its wide end (right).
    double r = 8.5 * (0.75 + 0.25 * std::cos(t));
    if (t < 0.3 || t > 2 * kPi - 0.3) r -= 2.5;
    const double lx = r * std::cos(t) * squash, ly = r * std::sin(t) * 0.7;
    outline.push_back({10 + lx * c - ly * s, 10 + lx * s + ly * c});
  }
  p.Polygon(outline, kBlossomDeep);
  std::vector<Point> inner;
  for (const Point& q : outline) inner.push_back({10 + (q.x - 10) * 0.7, 10 + (q.y - 10) * 0.7});
  p.Polygon(inner, kBlossom);
  p.Ellipse(10 + 2 * c * squash, 10 + 2 * s * squash, 2.5 * std::max(squash, 0.5), 2, kBlossomLight);
  return cell;
}

bool Save(const std::string& root, const char* name, const Image& img) {
  const std::string path = root + "/data/graphics/" + name;
  if (!tools::WritePng(path, img)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

Image EndingSheet() {
  Image sheet(440, 440, tools::kColorKey);
  sheet.Copy(AvenueColumn(), 0, 0);
  sheet.Copy(Gate(), 80, 0);
  for (int k = 0; k < 8; ++k) {
    const double turn = k * kPi / 4;
    sheet.Copy(Petal(turn, 0.45 + 0.55 * std::fabs(std::cos(turn))), 80 + 20 * k, 200);
  }
  return sheet;
}

Image EndingShipPicture() {
  Image ship(160, 190, tools::kColorKey);
  Painter p(ship);
  const uint32_t hull = Rgb(176, 188, 210), hullShade = Rgb(104, 116, 146), outline = Rgb(30, 34, 52);
  // Wings and fins behind the hull.
  p.Polygon({{80, 70}, {4, 128}, {10, 140}, {80, 118}}, outline);
  p.Polygon({{80, 70}, {156, 128}, {150, 140}, {80, 118}}, outline);
  p.Polygon({{80, 76}, {12, 128}, {16, 134}, {80, 112}}, hullShade);
  p.Polygon({{80, 76}, {148, 128}, {144, 134}, {80, 112}}, hullShade);
  p.Polygon({{72, 20}, {80, 2}, {88, 20}, {84, 60}, {76, 60}}, outline);
  p.Polygon({{75, 22}, {80, 8}, {85, 22}, {82, 58}, {78, 58}}, Rgb(200, 60, 60));
  // The hull from behind, its hatch and the round window of the cockpit on top.
  p.Ellipse(80, 96, 46, 62, outline);
  p.Ellipse(80, 96, 43, 59, hull);
  p.Ellipse(92, 104, 24, 44, hullShade);
  p.Ellipse(80, 58, 20, 16, outline);
  p.Ellipse(80, 58, 17, 13, Rgb(90, 190, 240));
  p.Ellipse(74, 54, 6, 4, Rgb(220, 246, 255));
  p.Rect(62, 96, 36, 4, outline);
  // Three engines glowing at the back.
  for (double ex : {52.0, 80.0, 108.0}) {
    p.Ellipse(ex, 154, 14, 12, outline);
    p.Ellipse(ex, 156, 11, 9, Rgb(255, 140, 30));
    p.Ellipse(ex, 160, 7, 10, Rgb(255, 220, 90));
    p.Ellipse(ex, 166, 4, 14, Rgb(255, 250, 210));
  }
  return ship;
}

bool GenerateEndingPictures(const std::string& root) {
  return Save(root, "ending.png", EndingSheet()) && Save(root, "ending2.png", EndingShipPicture());
}

}  // namespace datagen
