// Draws every cell the game cuts from the shared sheet, the cursor and the gauge rings.
#include "tools/datagen/CommonSheetGenerator.h"

#include <cmath>

#include "tools/datagen/Painter.h"

namespace datagen {
namespace {

using tools::Argb;
using tools::Image;

constexpr double kPi = 3.14159265358979323846;

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  const auto ch = [&](int shift) {
    const double va = (a >> shift) & 255, vb = (b >> shift) & 255;
    return static_cast<int>(va + (vb - va) * t + 0.5);
  };
  return Argb(ch(16), ch(8), ch(0));
}

// A ring (annulus) centred in a cell, clipped to it.
void Ring(Image& img, int cx, int cy, double inner, double outer, uint32_t c) {
  const int r = static_cast<int>(outer) + 1;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (d >= inner && d <= outer) img.Set(cx + dx, cy + dy, c);
    }
  }
}

// A radial glow: bright centre fading to `edge` at the radius.
void Glow(Image& img, int cx, int cy, int radius, uint32_t centre, uint32_t edge) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy)) / radius;
      if (d <= 1.0) img.Set(cx + dx, cy + dy, Mix(centre, edge, d));
    }
  }
}

void Heart(Image& img, int x, int y, uint32_t fill, uint32_t outline) {
  // Two lobes and a point, inside a 50 x 50 cell.
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t c = pass == 0 ? outline : fill;
    const int shrink = pass == 0 ? 0 : 2;
    img.FillCircle(x + 16, y + 18, 10 - shrink, c);
    img.FillCircle(x + 34, y + 18, 10 - shrink, c);
    for (int row = 0; row < 20 - shrink; ++row) {
      const int half = 19 - shrink - row;
      img.FillRect(x + 25 - half, y + 22 + row, 2 * half, 1, c);
    }
  }
  img.FillCircle(x + 15, y + 15, 3, Argb(255, 255, 255));
}

void Bolt(Image& img, int x, int y, int dir, uint32_t core, uint32_t halo) {
  // An energy bolt in a 20 x 20 cell, long along its direction (0 down, 1 up, 2 left, 3 right).
  const bool vertical = dir < 2;
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t c = pass == 0 ? halo : core;
    const int thin = pass == 0 ? 4 : 2;
    if (vertical) {
      img.FillRect(x + 10 - thin, y + 2, 2 * thin, 16, c);
    } else {
      img.FillRect(x + 2, y + 10 - thin, 16, 2 * thin, c);
    }
  }
  // The bright head leads.
  const int hx = dir == 2 ? 4 : dir == 3 ? 15 : 10;
  const int hy = dir == 0 ? 15 : dir == 1 ? 4 : 10;
  img.FillCircle(x + hx, y + hy, 3, Argb(255, 255, 255));
}

void Orb(Image& img, int x, int y, int size, int radius, uint32_t centre, uint32_t edge) {
  Glow(img, x + size / 2, y + size / 2, radius, centre, edge);
}

void Spark(Image& img, int x, int y, int step) {
  // A burst that opens and fades over four cells; its rays point up (the drawing turns it).
  const uint32_t c = Mix(Argb(255, 255, 200), Argb(255, 120, 40), step / 3.0);
  const int len = 3 + step * 2;
  const int cx = x + 10, cy = y + 14;
  for (int a = -2; a <= 2; ++a) {
    const double ang = -kPi / 2 + a * 0.5;
    img.Line(cx, cy, cx + static_cast<int>(std::cos(ang) * len), cy + static_cast<int>(std::sin(ang) * len), c);
  }
  if (step < 2) img.FillCircle(cx, cy, 3 - step, Argb(255, 255, 255));
}

// A band of fire along a flame-arm segment: wavering edges, a yellow core and a hot centre line. A cell
// wider than high runs up and down the screen (the arm is vertical), a higher one runs across.
void Flame(Image& img, int x, int y, int w, int h, int phase, bool night) {
  const uint32_t outer = night ? Argb(90, 60, 230) : Argb(230, 60, 20);
  const uint32_t inner = night ? Argb(190, 200, 255) : Argb(255, 220, 60);
  const uint32_t hot = night ? Argb(240, 245, 255) : Argb(255, 255, 220);
  const bool vertical = w > h;
  const int along = vertical ? h : w, across = vertical ? w : h;
  for (int a = 0; a < along; ++a) {
    const double wave = std::sin((a + phase * 5) * 0.9) + 0.5 * std::sin((a * 2 + phase * 7) * 0.7);
    const double half = across * 0.3 + wave * 2.5 + phase;
    for (int c = 0; c < across; ++c) {
      const double off = std::fabs(c - (across - 1) / 2.0);
      uint32_t colour = 0;
      if (off <= half * 0.25) {
        colour = hot;
      } else if (off <= half * 0.6) {
        colour = inner;
      } else if (off <= half) {
        colour = outer;
      } else {
        continue;
      }
      img.Set(vertical ? x + c : x + a, vertical ? y + a : y + c, colour);
    }
  }
}

void Bomb(Image& img, int x, int y, int fuse, bool lit, bool night) {
  const uint32_t shell = night ? Argb(40, 30, 80) : Argb(40, 40, 44);
  img.FillCircle(x + 20, y + 24, 12, shell);
  img.FillCircle(x + 15, y + 19, 3, Argb(160, 160, 180));
  const int len = 12 - 3 * fuse;  // the fuse burns down cell by cell
  img.Line(x + 24, y + 13, x + 24 + len / 2, y + 13 - len, Argb(200, 180, 120));
  img.FillCircle(x + 24 + len / 2, y + 13 - len, lit ? 3 : 2, lit ? Argb(255, 240, 80) : Argb(255, 120, 40));
}

void CommonIcons(Image& img) {
  Heart(img, 0, 0, Argb(236, 40, 64), Argb(120, 10, 20));
  Heart(img, 50, 0, Argb(70, 60, 70), Argb(150, 150, 160));
  // Shot icon: a gun with a bolt.
  img.FillRect(108, 18, 34, 12, Argb(70, 74, 90));
  img.FillRect(112, 30, 10, 14, Argb(70, 74, 90));
  img.FillRect(142, 20, 14, 8, Argb(40, 200, 240));
  img.OutlineRect(108, 18, 34, 12, Argb(200, 210, 230));
  // Shot pips.
  img.FillRect(164, 4, 12, 22, Argb(255, 220, 60));
  img.FillRect(166, 6, 4, 18, Argb(255, 255, 200));
  img.OutlineRect(164, 4, 12, 22, Argb(120, 80, 0));
  img.FillRect(184, 4, 12, 22, Argb(50, 50, 60));
  img.OutlineRect(184, 4, 12, 22, Argb(120, 120, 130));
  // Energy cells: full, filling (a pale fill cut to the level), empty.
  for (int i = 0; i < 3; ++i) {
    const int x = 60 * i;
    const uint32_t fill = i == 0 ? Argb(60, 230, 255) : i == 1 ? Argb(150, 120, 255) : Argb(30, 30, 50);
    img.FillRect(x + 2, 52, 56, 26, fill);
    img.OutlineRect(x + 1, 51, 58, 28, Argb(220, 230, 255));
    if (i == 0) img.FillRect(x + 4, 54, 52, 5, Argb(220, 255, 255));
  }
  // Cheat lamps: on and off.
  img.FillCircle(385, 5, 4, Argb(255, 60, 40));
  img.FillCircle(395, 5, 4, Argb(70, 40, 40));
}

void ShotsAndBullets(Image& img) {
  for (int d = 0; d < 4; ++d) {
    Bolt(img, 200 + 20 * d, 0, d, Argb(200, 255, 255), Argb(40, 160, 255));
    Bolt(img, 200 + 20 * d, 20, d, Argb(120, 200, 255), Argb(30, 90, 200));  // trail copies
  }
  for (int k = 0; k < 4; ++k) Spark(img, 280 + 20 * k, 0, k);
  // Dig particle: a clod of earth.
  img.FillCircle(370, 10, 6, Argb(130, 90, 50));
  img.FillCircle(368, 8, 2, Argb(180, 140, 90));
  // Shadow.
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -18; dx <= 18; ++dx) {
      if (dx * dx * 49 + dy * dy * 324 <= 324 * 49) img.Set(380 + dx, 30 + dy, Argb(0, 0, 0));
    }
  }
  // Enemy bullets, four pulsing cells in two colours; the laser variant in six.
  for (int k = 0; k < 4; ++k) {
    const int r = 5 + (k % 2);
    Orb(img, 280 + 20 * k, 20, 20, r + 2, Argb(255, 255, 220), Argb(230, 30, 40));
    Orb(img, 280 + 20 * k, 40, 20, r + 2, Argb(230, 255, 255), Argb(30, 80, 240));
  }
  for (int k = 0; k < 6; ++k) {
    Orb(img, 280 + 20 * k, 480, 20, 4 + k % 3 * 2, Argb(255, 230, 255), Argb(200, 40, 230));
  }
  // Fire bullet.
  Orb(img, 360, 40, 20, 8, Argb(255, 250, 160), Argb(240, 80, 20));
  Orb(img, 380, 40, 20, 7, Argb(255, 220, 120), Argb(200, 40, 10));
  // An item for cutscenes: a scope.
  img.FillRect(186, 54, 28, 12, Argb(60, 64, 80));
  img.FillCircle(212, 60, 7, Argb(140, 220, 255));
  img.FillRect(196, 66, 6, 10, Argb(60, 64, 80));
}

void Effects(Image& img) {
  // Explosion: a glow, drawn additively and scaled up by the game.
  Glow(img, 40, 120, 38, Argb(255, 255, 220), Argb(0, 0, 0));
  Glow(img, 40, 120, 22, Argb(255, 250, 200), Argb(255, 120, 20));
  // Warp beacon: a light that turns in eight cells.
  for (int k = 0; k < 8; ++k) {
    const int cx = 100 + 40 * k, cy = 100;
    Ring(img, cx, cy, 12, 15, Argb(120, 80, 240));
    const double a = k * kPi / 4;
    img.FillCircle(cx + static_cast<int>(std::cos(a) * 13), cy + static_cast<int>(std::sin(a) * 13), 4,
                   Argb(255, 255, 255));
    img.FillCircle(cx, cy, 5, Argb(200, 180, 255));
  }
  // Shock wave: a crescent that widens and thins over six cells, bulging toward +x (the drawing turns it).
  for (int k = 0; k < 6; ++k) {
    const int x = 80 + 40 * k, y = 120;
    const double outer = 12 + k * 3, inner = outer - 6 + k * 0.6;
    const uint32_t c = Mix(Argb(255, 255, 255), Argb(80, 160, 255), k / 5.0);
    for (int dy = -29; dy <= 29; ++dy) {
      for (int dx = -19; dx <= 19; ++dx) {
        const double d = std::sqrt(static_cast<double>((dx + 12) * (dx + 12) + dy * dy * 0.45));
        if (d >= inner && d <= outer && dx > -8) img.Set(x + 20 + dx, y + 30 + dy, c);
      }
    }
  }
  // Fire: igniting (80-200), burning (200-320).
  for (int k = 0; k < 7; ++k) {
    const int x = 80 + 40 * k, y = 180;
    const int size = k < 3 ? 5 + 4 * k : 17 - (k % 2) * 2;
    img.FillCircle(x + 20, y + 26, size, Argb(230, 70, 20));
    img.FillCircle(x + 20, y + 26 - size / 2, size * 2 / 3, Argb(255, 160, 40));
    img.FillCircle(x + 20, y + 28, size / 3, Argb(255, 240, 140));
    if (k >= 3) img.FillRect(x + 17 + (k % 2) * 2, y + 2 + (k % 2) * 3, 5, 8, Argb(255, 140, 30));
  }
  // Laser beams: three rows that cycle.
  for (int r = 0; r < 3; ++r) {
    const int y = 180 + 20 * r;
    img.FillRect(0, y + 3 + r, 80, 14 - 2 * r, Argb(255, 60, 120));
    img.FillRect(0, y + 8, 80, 4, Argb(255, 230, 240));
  }
  // Small explosions: six cells, growing then breaking up.
  for (int k = 0; k < 6; ++k) {
    const int cx = 100 + 40 * k, cy = 240;
    const int r = k < 3 ? 6 + 5 * k : 16;
    Glow(img, cx, cy, r, Argb(255, 255, 200), Argb(240, 90, 20));
    if (k >= 3) {
      for (int h = 0; h < (k - 2) * 6; ++h) {
        img.Set(cx - r + (h * 7) % (2 * r), cy - r + (h * 11) % (2 * r), tools::kColorKey);
      }
      img.FillCircle(cx, cy, (k - 2) * 3, tools::kColorKey);
    }
  }
  // Alien kinds icon.
  img.FillCircle(380, 240, 14, Argb(120, 220, 90));
  img.FillCircle(374, 238, 4, Argb(0, 0, 0));
  img.FillCircle(386, 238, 4, Argb(0, 0, 0));
  img.Line(372, 226, 366, 220, Argb(120, 220, 90));
  img.Line(388, 226, 394, 220, Argb(120, 220, 90));
  // The big ball, with three dark swirls on its rim so that its spin shows.
  Glow(img, 40, 360, 36, Argb(255, 255, 255), Argb(160, 40, 220));
  Ring(img, 40, 360, 30, 36, Argb(255, 180, 255));
  for (int k = 0; k < 3; ++k) {
    for (int step = 0; step < 6; ++step) {
      const double a = k * 2 * kPi / 3 + step * 0.12;
      const double r = 31 - step * 2.5;
      img.FillCircle(40 + static_cast<int>(std::cos(a) * r), 360 + static_cast<int>(std::sin(a) * r), 3 - step / 3,
                     Argb(110, 20, 170));
    }
  }
}

void Bars(Image& img) {
  // Time bar: light gauge with a rim (the game draws its parts).
  img.FillRect(280, 260, 120, 20, Argb(240, 240, 240));
  img.FillRect(280, 266, 120, 4, Argb(255, 255, 255));
  img.OutlineRect(280, 260, 120, 20, Argb(120, 120, 140));
  // Tutorial label.
  img.FillRect(100, 260, 160, 20, Argb(30, 60, 150));
  img.OutlineRect(100, 260, 160, 20, Argb(255, 255, 255));
  img.DrawTextCentered(100, 260, 160, 20, "TUTORIAL", Argb(255, 255, 255));
  // Value arrows pointing left, two cells (the menus draw them as they are left of a value and mirrored
  // right of it, so a row reads "< value >").
  for (int k = 0; k < 2; ++k) {
    const int x = 160 + 40 * k, y = 320;
    for (int row = 0; row < 24; ++row) {
      const int half = 12 - std::abs(12 - row);
      img.FillRect(x + 28 - k * 3 - half, y + 8 + row, half, 1, Argb(255, 230, 90));
    }
  }
}

void BombsAndFlames(Image& img, bool night) {
  const int dy = night ? 120 : 0;
  for (int f = 0; f < 4; ++f) {
    Bomb(img, 240 + 40 * f, 280 + dy, f, false, night);
    Bomb(img, 240 + 40 * f, 320 + dy, f, true, night);
  }
  // Bursting bomb and the blast.
  Glow(img, 100, 300 + dy, 16, Argb(255, 255, 255), night ? Argb(120, 80, 255) : Argb(255, 120, 30));
  Glow(img, 100, 340 + dy, 19, Argb(255, 250, 200), night ? Argb(80, 40, 220) : Argb(230, 60, 10));
  Glow(img, 140, 340 + dy, 17, Argb(255, 230, 160), night ? Argb(60, 30, 200) : Argb(200, 40, 10));
  // Flame arms: ends and two alternating middles.
  Flame(img, 160, 280 + dy, 20, 40, 0, night);  // right end
  Flame(img, 120, 280 + dy, 20, 40, 0, night);  // left end
  Flame(img, 200, 280 + dy, 20, 40, 0, night);  // left/right middles
  Flame(img, 220, 280 + dy, 20, 40, 1, night);
  Flame(img, 80, 360 + dy, 40, 20, 0, night);   // up end
  Flame(img, 80, 380 + dy, 40, 20, 0, night);   // down end
  Flame(img, 160, 360 + dy, 40, 20, 0, night);  // up/down middles
  Flame(img, 200, 360 + dy, 40, 20, 1, night);
  // The second cell of each end, which the ends alternate with.
  Flame(img, 180, 280 + dy, 20, 40, 1, night);  // right end
  Flame(img, 140, 280 + dy, 20, 40, 1, night);  // left end
  Flame(img, 120, 360 + dy, 40, 20, 1, night);  // up end
  Flame(img, 120, 380 + dy, 40, 20, 1, night);  // down end
  // Rounded tips on the ends, at the far side of the arm.
  const uint32_t tip = night ? Argb(190, 200, 255) : Argb(255, 240, 120);
  for (int k = 0; k < 2; ++k) {
    img.FillCircle(176 + 20 * k, 300 + dy, 3, tip);
    img.FillCircle(123 + 20 * k, 300 + dy, 3, tip);
    img.FillCircle(100 + 40 * k, 363 + dy, 3, tip);
    img.FillCircle(100 + 40 * k, 396 + dy, 3, tip);
  }
}

void SummonBeam(Image& img) {
  for (int k = 0; k < 4; ++k) {
    const int cx = 260 + 40 * k, cy = 380;
    Ring(img, cx, cy, 8 + k, 14 + k, Argb(120, 255, 160));
    img.FillCircle(cx, cy, 6 - k, Argb(230, 255, 230));
    for (int a = 0; a < 4; ++a) {
      const double ang = a * kPi / 2 + k * kPi / 8;
      img.Line(cx, cy, cx + static_cast<int>(std::cos(ang) * 18), cy + static_cast<int>(std::sin(ang) * 18),
               Argb(200, 255, 200));
    }
  }
}

}  // namespace

Image CommonSheet() {
  Image img(400, 520, tools::kColorKey);
  CommonIcons(img);
  ShotsAndBullets(img);
  Effects(img);
  Bars(img);
  BombsAndFlames(img, false);
  BombsAndFlames(img, true);
  SummonBeam(img);
  return img;
}

Image TargetSheet() {
  Image img(640, 400, tools::kColorKey);
  // Locked on: brackets that close in and turn, eight cells of 160 x 160 (the game tints them).
  for (int k = 0; k < 8; ++k) {
    const int ox = (k % 4) * 160, oy = (k / 4) * 160;
    const int cx = ox + 80, cy = oy + 80;
    const int r = 60 - 3 * k;
    Ring(img, cx, cy, r - 3, r, Argb(255, 255, 255));
    Ring(img, cx, cy, 10, 13, Argb(255, 255, 255));
    for (int a = 0; a < 4; ++a) {
      const double ang = a * kPi / 2 + k * kPi / 16;
      const int x0 = cx + static_cast<int>(std::cos(ang) * (r - 16)), y0 = cy + static_cast<int>(std::sin(ang) * (r - 16));
      const int x1 = cx + static_cast<int>(std::cos(ang) * (r + 8)), y1 = cy + static_cast<int>(std::sin(ang) * (r + 8));
      for (int t = -1; t <= 1; ++t) img.Line(x0 + t, y0, x1 + t, y1, Argb(255, 255, 255));
    }
  }
  // Idle: a small cross-hair in two cells of 80 x 80.
  for (int k = 0; k < 2; ++k) {
    const int cx = 40 + 80 * k, cy = 360;
    Ring(img, cx, cy, 20 + 2 * k, 23 + 2 * k, Argb(255, 255, 255));
    img.FillRect(cx - 30, cy - 1, 16, 3, Argb(255, 255, 255));
    img.FillRect(cx + 14, cy - 1, 16, 3, Argb(255, 255, 255));
    img.FillRect(cx - 1, cy - 30, 3, 16, Argb(255, 255, 255));
    img.FillRect(cx - 1, cy + 14, 3, 16, Argb(255, 255, 255));
  }
  return img;
}

Image GaugeRing(int kind) {
  Image img(90, 90, tools::kColorKey);
  const uint32_t colour = kind == 1 ? Argb(60, 64, 80) : kind == 2 ? Argb(80, 240, 120) : Argb(240, 50, 40);
  Ring(img, 45, 45, 38, 44, colour);
  if (kind == 2) Ring(img, 45, 45, 40, 41, Argb(220, 255, 220));
  return img;
}

bool GenerateCommonSheets(const std::string& root) {
  const std::string dir = root + "/data/graphics/";
  const NamedPicture outs[] = {{"common.png", CommonSheet()}, {"target.png", TargetSheet()}, {"gauge1.png", GaugeRing(1)},
                      {"gauge2.png", GaugeRing(2)}, {"gauge3.png", GaugeRing(3)}};
  return WritePictures(dir, outs);
}

}  // namespace datagen
