// Tile sheets of the maps, drawn tile by tile from one set of painters and a palette per sheet.
#include "tools/datagen/TileSheetGenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tools/writers/BinaryWriter.h"
#include "tools/writers/PngWriter.h"

namespace datagen {
namespace {

using tools::Image;

// Every painter reads its colours from one of these, so the three sheets differ only by palette;
// largeSlabs switches Street from staggered flagstones to one plaza slab per tile.
struct Palette {
  bool largeSlabs = false;  // plaza paving instead of street flagstones
  uint32_t street, streetJoint;
  uint32_t gravel, gravelDot;
  uint32_t dirt, earth, earthDark, hole;
  uint32_t roof, roofRidge, roofDark;
  uint32_t roof2, roof2Ridge;
  uint32_t wood, woodDark;
  uint32_t plaster, plasterShade, ochre, paper;
  uint32_t stone, stoneJoint;
  uint32_t water, waterLight;
  uint32_t lantern, lanternGlow, curtain;
  uint32_t leaf, leafDark, bark;
  uint32_t outside;
};

// Every colour in this file is opaque, with alpha 255; Shade and Mix rebuild colours through C, so
// their results are opaque too.
constexpr uint32_t C(int r, int g, int b) { return tools::Argb(r, g, b, 255); }

// Returns the byte at `shift`; Shade and Mix pass 16, 8 and 0 into C's red, green and blue slots
// in that order.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Adds delta to each channel and clamps to 0..255, e.g. C(250, 10, 100) shaded by 14 gives 255,
// 24, 114.
uint32_t Shade(uint32_t c, int delta) {
  auto f = [&](int shift) {
    const int v = Channel(c, shift) + delta;
    return v < 0 ? 0 : v > 255 ? 255 : v;
  };
  return C(f(16), f(8), f(0));
}

// Integer weighted average per channel, truncated: 50 percent of 0 and 255 gives 127.
uint32_t Mix(uint32_t a, uint32_t b, int percentB) {
  auto f = [&](int shift) { return (Channel(a, shift) * (100 - percentB) + Channel(b, shift) * percentB) / 100; };
  return C(f(16), f(8), f(0));
}

// Evening light: warmer and darker, with the lanterns left bright.
uint32_t Dusk(uint32_t c) {
  // Each channel is scaled and lifted separately, blue the most reduced: the town street 206, 198,
  // 182 becomes 185, 156, 122.
  return C(Channel(c, 16) * 85 / 100 + 10, Channel(c, 8) * 76 / 100 + 6, Channel(c, 0) * 64 / 100 + 6);
}

Palette TownPalette() {
  Palette p;
  p.street = C(206, 198, 182);
  p.streetJoint = C(166, 158, 144);
  p.gravel = C(220, 206, 168);
  p.gravelDot = C(186, 170, 134);
  p.dirt = C(176, 146, 108);
  p.earth = C(142, 104, 66);
  p.earthDark = C(92, 62, 38);
  p.hole = C(20, 14, 10);
  p.roof = C(62, 68, 84);
  p.roofRidge = C(94, 102, 120);
  p.roofDark = C(36, 40, 50);
  p.roof2 = C(84, 64, 58);
  p.roof2Ridge = C(116, 92, 82);
  p.wood = C(112, 74, 44);
  p.woodDark = C(68, 44, 26);
  p.plaster = C(232, 226, 210);
  p.plasterShade = C(198, 192, 176);
  p.ochre = C(200, 164, 104);
  p.paper = C(236, 230, 212);
  p.stone = C(146, 144, 138);
  p.stoneJoint = C(96, 94, 90);
  p.water = C(56, 106, 148);
  p.waterLight = C(156, 200, 224);
  p.lantern = C(214, 60, 40);
  p.lanternGlow = C(255, 196, 120);
  p.curtain = C(40, 52, 104);
  p.leaf = C(62, 112, 62);
  p.leafDark = C(36, 74, 42);
  p.bark = C(96, 66, 40);
  p.outside = C(30, 28, 26);
  return p;
}

// Starts from the town palette so the fields left out of the loop below (hole, lanternGlow,
// outside) keep their town values.
Palette DuskPalette() {
  Palette p = TownPalette();
  for (uint32_t* c : {&p.street, &p.streetJoint, &p.gravel, &p.gravelDot, &p.dirt, &p.earth, &p.earthDark, &p.roof,
                      &p.roofRidge, &p.roofDark, &p.roof2, &p.roof2Ridge, &p.wood, &p.woodDark, &p.plaster,
                      &p.plasterShade, &p.ochre, &p.paper, &p.stone, &p.stoneJoint, &p.water, &p.waterLight, &p.curtain,
                      &p.leaf, &p.leafDark, &p.bark}) {
    *c = Dusk(*c);
  }
  // The lantern is skipped by the loop and set to a stronger red instead of being darkened.
  p.lantern = C(236, 84, 46);
  return p;
}

// Same as the town palette except plaza paving and the two roof colour sets.
Palette ScenePalette() {
  Palette p = TownPalette();
  p.largeSlabs = true;
  p.street = C(214, 204, 184);
  p.streetJoint = C(172, 162, 146);
  p.roof = C(70, 110, 104);  // weathered copper
  p.roofRidge = C(110, 150, 140);
  p.roofDark = C(40, 66, 62);
  p.roof2 = C(150, 58, 40);  // vermilion
  p.roof2Ridge = C(190, 92, 70);
  return p;
}

// Deterministic mix of cell coordinates and seed, so every run of the generator draws the same
// specks and tones; different seeds give unrelated patterns at the same pixel.
uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(seed) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// A 40 x 40 cell of the sheet; coordinates are local to the cell and clipped to it.
class Cell {
 public:
  // Cells are laid out 16 to a row: id 17 has its origin at (40, 40), and ids 0..255 fill the 640
  // x 640 sheet.
  Cell(Image& image, int id) : image_(image), x0_((id % 16) * 40), y0_((id / 16) * 40), id_(id) {}
  int id() const { return id_; }
  // Set clips to the cell so painters can draw shapes that run past the edge without touching
  // neighbouring cells; Get does no clipping.
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < 40 && y < 40) image_.Set(x0_ + x, y0_ + y, c);
  }
  uint32_t Get(int x, int y) const { return image_.Get(x0_ + x, y0_ + y); }
  void Fill(uint32_t c) { Rect(0, 0, 40, 40, c); }
  void Rect(int x, int y, int w, int h, uint32_t c) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) Set(i, j, c);
    }
  }
  // Tests each pixel's centre (the +0.5) against the ellipse equation; rx and ry are divisors and
  // must not be zero.
  void Ellipse(double cx, double cy, double rx, double ry, uint32_t c) {
    for (int j = 0; j < 40; ++j) {
      for (int i = 0; i < 40; ++i) {
        const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Set(i, j, c);
      }
    }
  }
  // Steps along the longer axis with integer interpolation: (12, 14) to (20, 18) takes 8 steps,
  // step 4 landing on (16, 16); equal endpoints give one pixel.
  void Line(int xa, int ya, int xb, int yb, uint32_t c) {
    const int steps = std::max(std::abs(xb - xa), std::abs(yb - ya));
    for (int s = 0; s <= steps; ++s) {
      Set(xa + (steps ? (xb - xa) * s / steps : 0), ya + (steps ? (yb - ya) * s / steps : 0), c);
    }
  }
  // Scatters darker and lighter specks over the cell's pixels of colour `on`.
  void Speckle(uint32_t on, int percent, int seed) {
    // Only pixels still exactly `on` are touched, so earlier detail in other colours survives.
    for (int j = 0; j < 40; ++j) {
      for (int i = 0; i < 40; ++i) {
        if (Get(i, j) != on) continue;
        const uint32_t h = Hash(i, j, seed) % 100;
        // Among pixels whose hash falls under `percent`, odd hashes get lighter by 14 and even
        // ones darker.
        if (static_cast<int>(h) < percent) Set(i, j, Shade(on, h % 2 ? 14 : -14));
      }
    }
  }

 private:
  Image& image_;
  int x0_, y0_, id_;
};

// ---- Floors ---------------------------------------------------------------------------------

void Street(Cell& c, const Palette& p) {
  c.Fill(p.street);
  if (p.largeSlabs) {
    // Plaza: one big slab per tile, set in a grid.
    c.Rect(0, 0, 40, 1, p.streetJoint);
    c.Rect(0, 0, 1, 40, p.streetJoint);
    c.Rect(1, 1, 38, 1, Shade(p.street, 10));
    c.Speckle(p.street, 6, 11);
    return;
  }
  // Two courses of flagstones with staggered joints.
  const int joints[2][2] = {{0, 23}, {11, 31}};
  for (int course = 0; course < 2; ++course) {
    const int y = course * 20;
    for (int s = 0; s < 2; ++s) {
      // For the second stone xb is the first joint plus 40, so with x % 40 the stone wraps: course
      // 1 paints columns 32..39 and 0..10.
      const int xa = joints[course][s], xb = s == 0 ? joints[course][1] : joints[course][0] + 40;
      // One tone per stone, from -5 to +5.
      const int tone = static_cast<int>(Hash(course, s, 3) % 11) - 5;
      for (int x = xa + 1; x < xb; ++x) {
        for (int yy = y + 1; yy < y + 20; ++yy) c.Set(x % 40, yy, Shade(p.street, tone));
      }
      for (int yy = y; yy < y + 20; ++yy) c.Set(xa % 40, yy, p.streetJoint);
    }
    // Horizontal joint at the top of each 20-pixel course, drawn last so it crosses the stone
    // fill.
    c.Rect(0, y, 40, 1, p.streetJoint);
  }
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) {
      // Five percent of pixels, joints included, are shifted by 12 from whatever colour they
      // already have.
      if (Hash(i, j, 5) % 100 < 5) c.Set(i, j, Shade(c.Get(i, j), Hash(i, j, 6) % 2 ? 12 : -12));
    }
  }
}

void Gravel(Cell& c, const Palette& p) {
  c.Fill(p.gravel);
  // Raked lines and loose pebbles.
  for (int y = 3; y < 40; y += 8) {
    // Rake lines every 8 rows from row 3, dropping one pixel on alternate 10-column spans.
    for (int x = 0; x < 40; ++x) c.Set(x, y + ((x / 10) % 2), Shade(p.gravel, -12));
  }
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) {
      const uint32_t h = Hash(i, j, 17) % 100;
      // Hash values 0..3 become dark pebbles and 4..8 light ones, about 4 and 5 percent of pixels.
      if (h < 9) c.Set(i, j, h < 4 ? p.gravelDot : Shade(p.gravel, 16));
    }
  }
}

void Dirt(Cell& c, const Palette& p) {
  c.Fill(p.dirt);
  c.Speckle(p.dirt, 12, 23);
}

// Stage 0 scratched, 1 shallow, 2 deeper, 3 a complete dark hole.
void Dig(Cell& c, const Palette& p, int stage) {
  // Layers go outermost first so each inner ellipse overwrites the middle of the one before; any
  // stage above 3 draws the full hole.
  switch (stage) {
    case 0:
      c.Line(12, 14, 20, 18, p.earth);
      c.Line(18, 24, 27, 21, p.earth);
      c.Line(14, 27, 22, 29, p.earthDark);
      break;
    case 1:
      c.Ellipse(20, 21, 11, 8, p.earth);
      c.Ellipse(20, 22, 7, 5, p.earthDark);
      c.Set(9, 16, p.earth);
      c.Set(31, 26, p.earth);
      break;
    case 2:
      c.Ellipse(20, 21, 15, 12, p.earth);
      c.Ellipse(20, 22, 11, 8, p.earthDark);
      c.Ellipse(20, 23, 6, 4, Mix(p.earthDark, p.hole, 50));
      break;
    default:
      c.Ellipse(20, 20, 18, 15, Shade(p.earth, 18));
      c.Ellipse(20, 21, 16, 13, p.earthDark);
      c.Ellipse(20, 22, 14, 11, Mix(p.earthDark, p.hole, 60));
      c.Ellipse(20, 23, 11, 8, p.hole);
      break;
  }
}

// ---- Walls ----------------------------------------------------------------------------------

// Stone blocks in courses of `courseH` pixels, each block a little different.
void Masonry(Cell& c, uint32_t stone, uint32_t joint, int courseH, int blockW, int seed) {
  c.Fill(stone);
  // Odd courses are shifted half a block so joints stagger.
  for (int y = 0, course = 0; y < 40; y += courseH, ++course) {
    const int offset = (course % 2) * (blockW / 2);
    // Starting one block left of the edge lets a partial block fill the left side; Set drops the
    // negative columns.
    for (int x = -blockW + offset, b = 0; x < 40; x += blockW, ++b) {
      // Each block gets a tone from -10 to +10, keyed by course, block index and seed.
      const int tone = static_cast<int>(Hash(course, b, seed) % 21) - 10;
      for (int yy = y + 1; yy < y + courseH && yy < 40; ++yy) {
        for (int xx = x + 1; xx < x + blockW; ++xx) c.Set(xx, yy, Shade(stone, tone));
      }
      // A highlight row 18 lighter than the block's tone along its top.
      c.Rect(x + 1, y + 1, blockW - 1, 1, Shade(stone, tone + 18));
      for (int yy = y; yy < y + courseH; ++yy) c.Set(x, yy, joint);
    }
    // The course joint is drawn after the blocks so it runs unbroken across the tile.
    c.Rect(0, y, 40, 1, joint);
  }
}

// Roof tiles seen from above: rounded rows running down the slope, courses across, the eave below.
void RoofTiles(Cell& c, uint32_t roof, uint32_t ridge, uint32_t dark, bool eave, bool ridgeCap) {
  c.Fill(roof);
  // Tile rows: 2-pixel ridges every 8 columns from x = 3; course lines every 10 rows from y = 9.
  for (int x = 3; x < 40; x += 8) c.Rect(x, 0, 2, 40, ridge);
  for (int y = 9; y < 40; y += 10) c.Rect(0, y, 40, 1, dark);
  if (eave) c.Rect(0, 36, 40, 4, dark);
  if (ridgeCap) {
    // The ridge cap covers the top five rows, overwriting the ridges there.
    c.Rect(0, 0, 40, 5, dark);
    c.Rect(0, 1, 40, 1, ridge);
  }
}

// A vertical run of roof tiles (the cap of a wall running up and down), plaster showing at one side.
void VerticalCap(Cell& c, const Palette& p, bool leftHalf) {
  // The same pattern as RoofTiles turned a quarter: ridges run across, course lines run down.
  c.Fill(p.roof);
  for (int y = 3; y < 40; y += 8) c.Rect(0, y, 40, 2, p.roofRidge);
  for (int x = 9; x < 40; x += 10) c.Rect(x, 0, 1, 40, p.roofDark);
  if (leftHalf) {
    // The ochre strip with a dark line beside it shows the plaster on the chosen side.
    c.Rect(0, 0, 6, 40, p.ochre);
    c.Rect(6, 0, 2, 40, p.roofDark);
  } else {
    c.Rect(34, 0, 6, 40, p.ochre);
    c.Rect(32, 0, 2, 40, p.roofDark);
  }
}

// Plaster bands over ochre, a stone footing in the bottom 8 rows, and at an end a 3-column shadow
// on that side.
void EarthFace(Cell& c, const Palette& p, int end) {  // end: -1 left, 0 middle, 1 right
  c.Fill(p.ochre);
  for (int y : {8, 16, 24}) c.Rect(0, y, 40, 2, p.plaster);
  c.Rect(0, 32, 40, 8, p.stone);
  c.Rect(0, 32, 40, 1, p.stoneJoint);
  c.Rect(0, 0, 40, 2, p.roofDark);  // the cap's shadow
  if (end < 0) c.Rect(0, 0, 3, 40, Shade(p.ochre, -50));
  if (end > 0) c.Rect(37, 0, 3, 40, Shade(p.ochre, -50));
}

// End caps add a dark outer border and a ridge line one column inside it, between the cap and the
// eave.
void EarthCap(Cell& c, const Palette& p, int end) {
  RoofTiles(c, p.roof, p.roofRidge, p.roofDark, true, true);
  if (end < 0) {
    c.Rect(0, 0, 3, 40, p.roofDark);
    c.Rect(3, 5, 1, 31, p.roofRidge);
  }
  if (end > 0) {
    c.Rect(37, 0, 3, 40, p.roofDark);
    c.Rect(36, 5, 1, 31, p.roofRidge);
  }
}

// A wall cap joined by a pillar from above (upper half) or below (lower half).
void EarthJoin(Cell& c, const Palette& p, int end, bool pillarLeftHalf, bool fromAbove) {
  EarthCap(c, p, end);
  // The pillar is painted into its own 40 x 40 image because VerticalCap fills its whole cell;
  // only the chosen 20 rows are then copied over the cap.
  Image part(40, 40);
  Cell pillar(part, 0);
  VerticalCap(pillar, p, pillarLeftHalf);
  // Rows 0..19 when the pillar comes from above, rows 20..39 when it comes from below.
  const int y0 = fromAbove ? 0 : 20;
  for (int y = y0; y < y0 + 20; ++y) {
    for (int x = 0; x < 40; ++x) c.Set(x, y, pillar.Get(x, y));
  }
}

void StoneCap(Cell& c, const Palette& p, int end) {
  const uint32_t cap = Shade(p.stone, 26);
  // Seeding with the tile id makes each tile's blocks differ from those of tiles with other ids.
  Masonry(c, cap, Shade(p.stoneJoint, 20), 20, 20, c.id());
  c.Rect(0, 0, 40, 2, p.stoneJoint);
  c.Rect(0, 38, 40, 2, p.stoneJoint);
  if (end < 0) c.Rect(0, 0, 2, 40, p.stoneJoint);
  if (end > 0) c.Rect(38, 0, 2, 40, p.stoneJoint);
}

void StoneFace(Cell& c, const Palette& p, int end) {
  // Smaller, darker blocks than the cap, with a shadowed base in the bottom four rows.
  Masonry(c, Shade(p.stone, -22), p.stoneJoint, 10, 14, c.id());
  c.Rect(0, 36, 40, 4, Shade(p.stone, -60));
  if (end < 0) c.Rect(0, 0, 2, 40, Shade(p.stone, -70));
  if (end > 0) c.Rect(38, 0, 2, 40, Shade(p.stone, -70));
}

void StonePillar(Cell& c, const Palette& p, bool leftHalf) {
  // Fixed seeds, one per half, so the two halves differ.
  Masonry(c, p.stone, p.stoneJoint, 13, 20, leftHalf ? 51 : 52);
  if (leftHalf) {
    // The left half gets a lit edge, the right half a 4-column shadow.
    c.Rect(0, 0, 2, 40, Shade(p.stone, 40));
  } else {
    c.Rect(36, 0, 4, 40, Shade(p.stone, -60));
  }
}

void FencePost(Cell& c, const Palette& p) {
  // Drawn over street paving; rails are painted after posts so they cross in front of them.
  Street(c, p);
  for (int x : {4, 30}) {
    c.Rect(x - 1, 7, 8, 29, p.woodDark);
    c.Rect(x, 8, 6, 27, p.wood);
    c.Rect(x, 8, 6, 2, Shade(p.wood, 30));
  }
  for (int y : {14, 26}) {
    c.Rect(0, y - 1, 40, 6, p.woodDark);
    c.Rect(0, y, 40, 4, p.wood);
    c.Rect(0, y, 40, 1, Shade(p.wood, 28));
  }
}

// ---- Houses, water, lanterns, the map's edge ---------------------------------------------------

void HouseRoof(Cell& c, uint32_t roof, uint32_t ridge, uint32_t dark, bool leftHalf, bool kura,
               const Palette& p) {
  RoofTiles(c, roof, ridge, dark, true, true);
  // A storehouse ridge is plaster drawn over rows 1..3 of the dark ridge cap.
  if (kura) c.Rect(0, 1, 40, 3, p.plaster);  // the white ridge of a storehouse
  // The outer edge of the roof gets a dark wooden border on the side given.
  if (leftHalf) {
    c.Rect(0, 0, 3, 40, p.woodDark);
  } else {
    c.Rect(37, 0, 3, 40, p.woodDark);
  }
}

// Callers fill the background first and paint their windows after, so the lintel and sill frame
// them.
void Posts(Cell& c, const Palette& p, bool left, bool right) {
  c.Rect(0, 0, 40, 5, p.woodDark);  // lintel under the eaves
  if (left) c.Rect(0, 0, 4, 40, p.wood);
  if (right) c.Rect(36, 0, 4, 40, p.wood);
  c.Rect(0, 38, 40, 2, Shade(p.stone, -30));  // sill
}

void FrontLattice(Cell& c, const Palette& p) {
  c.Fill(p.plaster);
  Posts(c, p, true, false);
  c.Rect(8, 10, 26, 22, p.woodDark);
  for (int x = 9; x < 34; x += 3) c.Rect(x, 11, 1, 20, p.wood);
}

void FrontDoor(Cell& c, const Palette& p) {
  c.Fill(p.plaster);
  Posts(c, p, false, true);
  // The doorway runs to the bottom row, covering the sill there; the curtain hangs over its upper
  // 14 rows.
  c.Rect(4, 8, 30, 32, C(24, 20, 18));
  c.Rect(4, 8, 30, 14, p.curtain);
  c.Rect(18, 8, 2, 14, Shade(p.curtain, -20));  // the split in the curtain
  c.Ellipse(11, 15, 3, 3, p.plaster);
  c.Ellipse(27, 15, 3, 3, p.plaster);
}

void FrontShoji(Cell& c, const Palette& p, bool left) {
  c.Fill(p.paper);
  Posts(c, p, left, !left);
  // The frame grid stays clear of the post side: columns 6..38 on the left tile, 2..34 on the
  // right.
  const int x0 = left ? 6 : 2, x1 = left ? 38 : 34;
  for (int x = x0; x <= x1; x += 8) c.Rect(x, 6, 1, 32, p.woodDark);
  for (int y = 6; y < 38; y += 8) c.Rect(x0, y, x1 - x0, 1, p.woodDark);
}

void KuraFront(Cell& c, const Palette& p, bool left) {
  c.Fill(p.plaster);
  c.Rect(0, 0, 40, 4, p.roofDark);
  // Tiled base with its white diagonal joints.
  c.Rect(0, 26, 40, 14, C(52, 54, 60));
  // Each i draws two opposite 13-pixel diagonals across the 14-row base; starting at -14 lets
  // lines enter from the left edge, clipped by Set.
  for (int i = -14; i < 40; i += 7) {
    c.Line(i, 26, i + 13, 39, p.plaster);
    c.Line(i + 13, 26, i, 39, p.plaster);
  }
  // The left tile gets a small window; the right gets a double door with a dark centre split.
  if (left) {
    c.Rect(12, 8, 14, 12, C(40, 40, 44));
    c.Rect(14, 10, 10, 8, p.plasterShade);
    c.Rect(0, 0, 2, 40, p.plasterShade);
  } else {
    c.Rect(6, 6, 24, 34, C(40, 40, 44));
    c.Rect(8, 8, 20, 32, C(70, 64, 58));
    c.Rect(17, 8, 2, 32, C(40, 40, 44));
    c.Rect(38, 0, 2, 40, p.plasterShade);
  }
}

void Water(Cell& c, const Palette& p, int frame) {
  c.Fill(p.water);
  // Ripples drift to the right, a quarter tile per frame; the pattern wraps within the tile.
  for (int r = 0; r < 9; ++r) {
    // Nine ripples, one per 4-row band, each at a hashed column and a row offset of 0..2, so the
    // lowest row is 36.
    const int x = static_cast<int>(Hash(r, 1, 91) % 40), y = 2 + r * 4 + static_cast<int>(Hash(r, 2, 91) % 3);
    const int len = 5 + static_cast<int>(Hash(r, 3, 91) % 6);
    // Shifting 10 pixels per frame and wrapping at 40 means a fifth frame would equal the first;
    // every third ripple uses the light colour.
    for (int i = 0; i < len; ++i) c.Set((x + i + frame * 10) % 40, y, r % 3 == 0 ? p.waterLight : Shade(p.water, 30));
  }
  // A darker top row marks the edge between water tiles.
  c.Rect(0, 0, 40, 1, Shade(p.water, -24));
}

void StreetFront(Cell& c, const Palette& p) {
  c.Fill(p.plaster);
  Posts(c, p, true, false);
  // A centre post at columns 20..22 divides the front into two slatted bays.
  c.Rect(20, 0, 3, 40, p.wood);
  for (int x = 7; x < 18; x += 3) c.Rect(x, 9, 1, 24, p.woodDark);
  for (int x = 26; x < 37; x += 3) c.Rect(x, 9, 1, 24, p.woodDark);
}

void LanternFront(Cell& c, const Palette& p, int frame) {
  StreetFront(c, p);
  // Indexed by frame, so frame must be below 3; frame 1 is brightest and also gets a halo one
  // pixel larger.
  const int glow[] = {0, 30, 14};
  c.Rect(19, 5, 2, 6, p.woodDark);
  c.Ellipse(20, 21, 9 + (frame == 1 ? 1 : 0), 11 + (frame == 1 ? 1 : 0), Mix(p.lanternGlow, p.plaster, 40));
  c.Ellipse(20, 21, 7, 10, Shade(p.lantern, glow[frame]));
  for (int y : {15, 20, 25}) c.Rect(14, y, 13, 1, Shade(p.lantern, glow[frame] - 40));
  // The core mixes in 30 plus the glow percent of the glow colour: 30, 60 and 44 for frames 0, 1
  // and 2.
  c.Ellipse(20, 21, 3, 5, Mix(Shade(p.lantern, glow[frame]), p.lanternGlow, 30 + glow[frame]));
  c.Rect(16, 10, 9, 2, C(30, 26, 24));
  c.Rect(16, 31, 9, 2, C(30, 26, 24));
}

void StoneLantern(Cell& c, const Palette& p) {
  Street(c, p);
  const uint32_t s = Shade(p.stone, 20), d = p.stoneJoint;
  // Built bottom up: base, shaft, firebox with its light, cap and top; each block is drawn dark
  // and then refilled one pixel inside, leaving an outline.
  c.Rect(10, 32, 20, 6, d);
  c.Rect(11, 33, 18, 4, s);
  c.Rect(17, 20, 6, 13, s);
  c.Rect(12, 12, 16, 9, d);
  c.Rect(13, 13, 14, 7, s);
  c.Rect(17, 14, 6, 5, C(255, 214, 130));
  c.Rect(9, 7, 22, 6, d);
  c.Rect(10, 8, 20, 4, s);
  c.Rect(18, 3, 4, 5, s);
}

void Shrub(Cell& c, const Palette& p) {
  Street(c, p);
  c.Ellipse(20, 24, 16, 12, p.leafDark);
  c.Ellipse(18, 21, 13, 10, p.leaf);
  for (int i = 0; i < 12; ++i) {
    // Twelve highlight pixels at hashed spots inside x 8..31, y 13..28.
    c.Set(8 + static_cast<int>(Hash(i, 0, 61) % 24), 13 + static_cast<int>(Hash(i, 1, 61) % 16), Shade(p.leaf, 36));
  }
}

void PineTop(Cell& c, const Palette& p) {
  Street(c, p);
  c.Ellipse(20, 24, 18, 15, p.leafDark);
  c.Ellipse(14, 22, 9, 7, p.leaf);
  c.Ellipse(26, 20, 9, 7, p.leaf);
  c.Ellipse(20, 28, 10, 6, p.leaf);
  c.Rect(18, 34, 4, 6, p.bark);
}

void PineTrunk(Cell& c, const Palette& p) {
  Street(c, p);
  // A shadow ellipse at the foot, then the trunk with a lit left edge and foliage along the top
  // rows.
  c.Ellipse(21, 33, 12, 4, Shade(p.street, -40));  // shadow
  c.Rect(17, 0, 7, 33, p.bark);
  c.Rect(17, 0, 2, 33, Shade(p.bark, 26));
  c.Ellipse(20, 4, 12, 6, p.leafDark);
  c.Ellipse(20, 3, 9, 4, p.leaf);
}

void SideWall(Cell& c, const Palette& p) { VerticalCap(c, p, false); }

void LowWall(Cell& c, const Palette& p) {
  Masonry(c, Shade(p.stone, 10), p.stoneJoint, 10, 20, 131);
  // A lighter three-row coping along the top.
  c.Rect(0, 0, 40, 3, Shade(p.stone, 40));
}

void Outside(Cell& c, const Palette& p) {
  c.Fill(p.outside);
  // Ten percent of the dark fill is speckled.
  c.Speckle(p.outside, 10, 255);
}

void GenericWall(Cell& c, const Palette& p) {
  // Darker blocks seeded by tile id; DrawSheet lays this under every cell first.
  Masonry(c, Shade(p.stone, -40), Shade(p.stoneJoint, -30), 10, 20, c.id());
}

Image DrawSheet(const Palette& p) {
  Image sheet(640, 640);
  // All 256 cells start as a generic wall, so an id with no painter of its own still shows a wall.
  for (int id = 0; id < 256; ++id) {
    Cell c(sheet, id);
    GenericWall(c, p);
  }
  // Each call paints over whatever the cell held before, so a later call for the same id wins.
  auto at = [&](int id, const std::function<void(Cell&)>& paint) {
    Cell c(sheet, id);
    paint(c);
  };
  at(0, [](Cell& c) { c.Fill(tools::kColorKey); });  // never drawn
  at(tile::kStreet, [&](Cell& c) { Street(c, p); });
  at(tile::kGravel, [&](Cell& c) { Gravel(c, p); });
  // Dig stages 0..3 over three floors: ids 12..15 on street, 28..31 on gravel, 44..47 on dirt.
  for (int s = 0; s < 4; ++s) {
    at(12 + s, [&](Cell& c) { Street(c, p); Dig(c, p, s); });
    at(28 + s, [&](Cell& c) { Gravel(c, p); Dig(c, p, s); });
    at(44 + s, [&](Cell& c) { Dirt(c, p); Dig(c, p, s); });
  }
  at(tile::kStoneCapLeft, [&](Cell& c) { StoneCap(c, p, -1); });
  at(tile::kStoneCap, [&](Cell& c) { StoneCap(c, p, 0); });
  at(tile::kStoneCapRight, [&](Cell& c) { StoneCap(c, p, 1); });
  at(tile::kStoneFaceLeft, [&](Cell& c) { StoneFace(c, p, -1); });
  at(tile::kStoneFace, [&](Cell& c) { StoneFace(c, p, 0); });
  at(tile::kStoneFaceRight, [&](Cell& c) { StoneFace(c, p, 1); });
  at(tile::kPillarLeft, [&](Cell& c) { StonePillar(c, p, true); });
  at(tile::kPillarRight, [&](Cell& c) { StonePillar(c, p, false); });
  at(tile::kFencePost, [&](Cell& c) { FencePost(c, p); });
  at(tile::kEarthPillarLeft, [&](Cell& c) { VerticalCap(c, p, true); });
  at(tile::kEarthPillarRight, [&](Cell& c) { VerticalCap(c, p, false); });
  at(tile::kEarthCapLeft, [&](Cell& c) { EarthCap(c, p, -1); });
  at(tile::kEarthCap, [&](Cell& c) { EarthCap(c, p, 0); });
  at(tile::kEarthCapRight, [&](Cell& c) { EarthCap(c, p, 1); });
  at(tile::kEarthFaceLeft, [&](Cell& c) { EarthFace(c, p, -1); });
  at(tile::kEarthFace, [&](Cell& c) { EarthFace(c, p, 0); });
  at(tile::kEarthFaceRight, [&](Cell& c) { EarthFace(c, p, 1); });
  // Wings of a wall joined by a pillar: from above (40-43 over 56-59), from below (8-11 over 24-27).
  at(40, [&](Cell& c) { EarthJoin(c, p, -1, true, true); });
  at(41, [&](Cell& c) { EarthJoin(c, p, 0, false, true); });
  at(42, [&](Cell& c) { EarthJoin(c, p, 0, true, true); });
  at(43, [&](Cell& c) { EarthJoin(c, p, 1, false, true); });
  at(56, [&](Cell& c) { EarthFace(c, p, -1); });
  at(57, [&](Cell& c) { EarthFace(c, p, 0); });
  at(58, [&](Cell& c) { EarthFace(c, p, 0); });
  at(59, [&](Cell& c) { EarthFace(c, p, 1); });
  at(8, [&](Cell& c) { EarthJoin(c, p, -1, true, false); });
  at(9, [&](Cell& c) { EarthJoin(c, p, 0, false, false); });
  at(10, [&](Cell& c) { EarthJoin(c, p, 0, true, false); });
  at(11, [&](Cell& c) { EarthJoin(c, p, 1, false, false); });
  // Each pillar tile uses the same half as the join tile in its column: 24 with 8, 25 with 9, and
  // so on.
  at(24, [&](Cell& c) { VerticalCap(c, p, true); });
  at(25, [&](Cell& c) { VerticalCap(c, p, false); });
  at(26, [&](Cell& c) { VerticalCap(c, p, true); });
  at(27, [&](Cell& c) { VerticalCap(c, p, false); });
  at(tile::kStoneLantern, [&](Cell& c) { StoneLantern(c, p); });
  at(tile::kShrub, [&](Cell& c) { Shrub(c, p); });
  at(tile::kPineTop, [&](Cell& c) { PineTop(c, p); });
  at(tile::kPineTrunk, [&](Cell& c) { PineTrunk(c, p); });
  at(tile::kRoofLeft, [&](Cell& c) { HouseRoof(c, p.roof, p.roofRidge, p.roofDark, true, false, p); });
  at(tile::kRoofRight, [&](Cell& c) { HouseRoof(c, p.roof, p.roofRidge, p.roofDark, false, false, p); });
  at(tile::kRoof2Left, [&](Cell& c) { HouseRoof(c, p.roof2, p.roof2Ridge, p.roofDark, true, false, p); });
  at(tile::kRoof2Right, [&](Cell& c) { HouseRoof(c, p.roof2, p.roof2Ridge, p.roofDark, false, false, p); });
  at(tile::kKuraRoofLeft, [&](Cell& c) { HouseRoof(c, p.roofDark, p.roof, p.roofDark, true, true, p); });
  at(tile::kKuraRoofRight, [&](Cell& c) { HouseRoof(c, p.roofDark, p.roof, p.roofDark, false, true, p); });
  at(tile::kFrontLeft, [&](Cell& c) { FrontLattice(c, p); });
  at(tile::kFrontRight, [&](Cell& c) { FrontDoor(c, p); });
  at(tile::kFront2Left, [&](Cell& c) { FrontShoji(c, p, true); });
  at(tile::kFront2Right, [&](Cell& c) { FrontShoji(c, p, false); });
  at(tile::kKuraLeft, [&](Cell& c) { KuraFront(c, p, true); });
  at(tile::kKuraRight, [&](Cell& c) { KuraFront(c, p, false); });
  // One cell per frame, consecutive from the first water id; the same holds for the lantern frames
  // below.
  for (int f = 0; f < tile::kWaterFrames; ++f) at(tile::kWater + f, [&](Cell& c) { Water(c, p, f); });
  for (int f = 0; f < tile::kLanternFrames; ++f) at(tile::kLanternFront + f, [&](Cell& c) { LanternFront(c, p, f); });
  at(tile::kEaves, [&](Cell& c) { RoofTiles(c, p.roof, p.roofRidge, p.roofDark, true, false); });
  at(tile::kStreetFront, [&](Cell& c) { StreetFront(c, p); });
  at(tile::kSideWall, [&](Cell& c) { SideWall(c, p); });
  at(tile::kLowWall, [&](Cell& c) { LowWall(c, p); });
  at(tile::kOutside, [&](Cell& c) { Outside(c, p); });
  return sheet;
}

// Six bytes, three per animated run: its first tile id, its frame count, then a further value, 12
// for water and 9 for lanterns; the ids are cast to a byte.
std::vector<uint8_t> Animations() {
  return {static_cast<uint8_t>(tile::kWater), tile::kWaterFrames, 12,
          static_cast<uint8_t>(tile::kLanternFront), tile::kLanternFrames, 9};
}

}  // namespace

// Writes a PNG and an .anm per sheet into data/map, stopping and returning false at the first
// failed write; files already written stay.
bool GenerateTileSheets(const std::string& root) {
  const std::string folder = root + "/data/map/";
  const struct {
    const char* name;
    Palette palette;
  } sheets[] = {{"town", TownPalette()}, {"town2", DuskPalette()}, {"scene", ScenePalette()}};
  for (const auto& s : sheets) {
    if (!tools::WritePng(folder + s.name + ".png", DrawSheet(s.palette))) return false;
    if (!tools::WriteFileBytes(folder + s.name + ".anm", Animations())) return false;
  }
  return true;
}

}  // namespace datagen
