// Draws the 30 alien kinds in every pose the game cuts from their sheets.
#include "tools/datagen/AlienSheetGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {
namespace {

using tools::Argb;
using tools::Image;

// Figures are laid out on a grid of 40 by 60 pixel cells, and every sheet offset below is a
// multiple of these sizes. DrawFigure centres each body at x 20, half the cell width, and the hole
// row starts at 3 * kCellH = 180.
constexpr int kCellW = 40;
constexpr int kCellH = 60;

// DrawLayout only draws rows for kDown, kRight and kUp. kLeft is drawn only for the extra row of
// code 10, and elsewhere only flips the side offsets through `sd`.
enum Facing { kDown, kRight, kUp, kLeft };
// The integer values matter: the octopus and crab branches add static_cast<int>(pose) to a leg
// index and test its parity. This makes neighbouring walk frames alternate which tentacles or legs
// are lifted.
enum Pose { kWalk0, kWalk1, kWalk2, kStun, kCatchKyo, kCatchKebiishi, kJump };

// The silhouette each kind is built on.
enum Shape {
  kBlob,      // a round body on two stubby legs
  kOctopus,   // a dome with tentacles
  kSpring,    // a small body on a coiled spring
  kClawed,    // a tall body with pincers
  kWinged,    // a body carried by wings
  kSpiky,     // a ball of spikes
  kCube,      // a metal box on tracks
  kGray,      // a thin figure with a big head
  kHooded,    // a tall hood over a glowing face
  kBomb,      // a round bomb with a fuse
  kGolem,     // a block of stone
  kHelmet,    // a black helmet and cape
  kCrab,      // wide and low with two big claws
  kHorned,    // horns and bat wings
  kCrested,   // a silver figure with a fin on its head
  kFlame,     // a body with a flame for a head
  kEye,       // one big eye on a stalk body
};

// Colours and extras for one kind. In brace initialisation the fifth positional value sets
// `antennae`, so `{kBlob, ..., true}` gives antennae. Every other extra is set by name after
// construction.
struct Design {
  Shape shape;
  uint32_t body;
  uint32_t accent;
  uint32_t eye;
  // Extras that tell a variant from its base kind.
  bool antennae = false;
  bool gun = false;
  bool band = false;
  bool horn = false;
  bool star = false;
  bool stripes = false;
  bool crown = false;
};

// Scales each of the three colour channels by (100 - percent) / 100 using integer division. For
// example, a channel of 200 at 55 percent becomes 200 * 45 / 100 = 90. The input's top byte is not
// read; the result comes from Argb with the three channels only.
uint32_t Darker(uint32_t c, int percent) {
  const auto ch = [&](int shift) { return static_cast<int>(((c >> shift) & 255) * (100 - percent) / 100); };
  return Argb(ch(16), ch(8), ch(0));
}

// Moves each channel toward 255 by `percent` of the remaining gap. For example, a channel of 100
// at 35 percent becomes 100 + 155 * 35 / 100 = 154, so white stays white.
uint32_t Lighter(uint32_t c, int percent) {
  const auto ch = [&](int shift) {
    const int v = (c >> shift) & 255;
    return v + (255 - v) * percent / 100;
  };
  return Argb(ch(16), ch(8), ch(0));
}

// Codes 1 to 29 have their own cases, and any other code, including 30, falls to the crowned red
// blob. Variants copy their base kind's values and add extras: 2 is 1 with a gun and band, 4 is 3
// with a gun, and 24 is 14 with a horn. Kinds 9 and 23 reuse a shape with new colours plus
// stripes.
Design DesignOf(int code) {
  switch (code) {
    case 1: return {kBlob, Argb(70, 190, 70), Argb(30, 110, 40), Argb(250, 250, 250), true};
    case 2: {
      Design d{kBlob, Argb(70, 190, 70), Argb(30, 110, 40), Argb(250, 250, 250), true};
      d.gun = true;
      d.band = true;
      return d;
    }
    case 3: return {kOctopus, Argb(214, 70, 50), Argb(150, 36, 30), Argb(255, 240, 120)};
    case 4: {
      Design d{kOctopus, Argb(214, 70, 50), Argb(150, 36, 30), Argb(255, 240, 120)};
      d.gun = true;
      return d;
    }
    case 5: return {kSpring, Argb(250, 150, 200), Argb(200, 80, 150), Argb(60, 20, 60)};
    case 6: return {kClawed, Argb(120, 90, 210), Argb(70, 50, 140), Argb(255, 220, 60)};
    case 7: return {kWinged, Argb(80, 210, 230), Argb(30, 140, 170), Argb(20, 40, 80)};
    case 8: return {kSpiky, Argb(170, 230, 40), Argb(100, 150, 20), Argb(200, 30, 30)};
    case 9: {
      Design d{kWinged, Argb(30, 120, 120), Argb(10, 70, 70), Argb(240, 30, 30)};
      d.stripes = true;
      return d;
    }
    case 10: return {kCube, Argb(150, 156, 166), Argb(80, 84, 96), Argb(255, 40, 40)};
    case 11: return {kClawed, Argb(240, 140, 40), Argb(160, 80, 20), Argb(60, 30, 120)};
    case 12: return {kGray, Argb(190, 196, 200), Argb(130, 136, 140), Argb(16, 16, 20)};
    case 13: return {kHooded, Argb(40, 90, 60), Argb(20, 50, 30), Argb(255, 150, 40)};
    case 14: return {kBlob, Argb(40, 170, 160), Argb(20, 100, 96), Argb(255, 255, 200)};
    case 15: return {kBomb, Argb(50, 50, 56), Argb(240, 140, 40), Argb(255, 255, 255)};
    case 16: return {kGolem, Argb(150, 110, 70), Argb(100, 70, 40), Argb(255, 220, 80)};
    case 17: return {kHelmet, Argb(30, 30, 36), Argb(120, 20, 30), Argb(255, 40, 40)};
    case 18: return {kCrab, Argb(230, 90, 40), Argb(170, 50, 20), Argb(20, 20, 20)};
    case 19: return {kHorned, Argb(150, 20, 40), Argb(70, 10, 20), Argb(255, 230, 40)};
    case 20: return {kCrested, Argb(210, 214, 224), Argb(40, 90, 230), Argb(40, 200, 255)};
    case 21: return {kFlame, Argb(240, 210, 50), Argb(230, 60, 30), Argb(40, 30, 10)};
    case 22: return {kEye, Argb(150, 60, 190), Argb(90, 30, 120), Argb(250, 250, 250)};
    case 23: {
      Design d{kSpring, Argb(200, 40, 150), Argb(100, 20, 80), Argb(255, 255, 120)};
      d.stripes = true;
      return d;
    }
    case 24: {
      Design d{kBlob, Argb(40, 170, 160), Argb(20, 100, 96), Argb(255, 255, 200)};
      d.horn = true;
      return d;
    }
    case 25: return {kGray, Argb(230, 190, 60), Argb(170, 130, 30), Argb(16, 16, 20)};
    case 26: {
      Design d{kBomb, Argb(30, 40, 100), Argb(80, 160, 255), Argb(255, 255, 160)};
      d.star = true;
      return d;
    }
    case 27: return {kGolem, Argb(70, 76, 92), Argb(40, 44, 56), Argb(120, 220, 255)};
    case 28: return {kFlame, Argb(36, 36, 40), Argb(60, 120, 255), Argb(250, 250, 250)};
    case 29: return {kGray, Argb(90, 50, 120), Argb(50, 26, 70), Argb(255, 60, 60)};
    default: {
      Design d{kBlob, Argb(240, 60, 60), Argb(150, 30, 30), Argb(250, 250, 250), true};
      d.crown = true;
      return d;
    }
  }
}

// ---- Drawing helpers, in cell coordinates ---------------------------------------------------------

void Ellipse(Image& img, double cx, double cy, double rx, double ry, uint32_t c) {
  // Scans the bounding box padded by one pixel on each side and fills a pixel when its centre (x +
  // 0.5, y + 0.5) lies inside the normalised ellipse. Radii can be fractional, as with the
  // 2.5-wide ears.
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) img.Set(x, y, c);
    }
  }
}

// A body with a darker rim, so shapes read against any floor.
void Outlined(Image& img, double cx, double cy, double rx, double ry, uint32_t c) {
  // The order matters. The rim is filled first, one pixel larger and 55 percent darker. The body
  // then covers all of it except a one-pixel ring. Last comes a lighter highlight, 30 percent of
  // the size, set up and to the left of the centre.
  Ellipse(img, cx, cy, rx + 1, ry + 1, Darker(c, 55));
  Ellipse(img, cx, cy, rx, ry, c);
  Ellipse(img, cx - rx * 0.3, cy - ry * 0.4, rx * 0.3, ry * 0.25, Lighter(c, 35));
}

// Fills by testing each pixel of the bounding box with the three edge functions. A pixel is inside
// when all three share a sign, so either vertex winding works and pixels on an edge are included.
// For collinear vertices the three values sum to zero, so only points lying exactly on the line
// are filled.
void Triangle(Image& img, int x0, int y0, int x1, int y1, int x2, int y2, uint32_t c) {
  const int minY = std::min(y0, std::min(y1, y2)), maxY = std::max(y0, std::max(y1, y2));
  const int minX = std::min(x0, std::min(x1, x2)), maxX = std::max(x0, std::max(x1, x2));
  const auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const int a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y), d = edge(x2, y2, x0, y0, x, y);
      if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) img.Set(x, y, c);
    }
  }
}

// Draws the line three times, at its own place and shifted one pixel right and one pixel down,
// which makes a stroke about two pixels wide.
void Thick(Image& img, int x0, int y0, int x1, int y1, uint32_t c) {
  img.Line(x0, y0, x1, y1, c);
  img.Line(x0 + 1, y0, x1 + 1, y1, c);
  img.Line(x0, y0 + 1, x1, y1 + 1, c);
}

// Eyes on a face centred at (cx, cy): two looking down, one at the front edge looking right, none from
// behind.
void Eyes(Image& img, const Design& d, Facing f, int cx, int cy, int size, bool dizzy) {
  // Seen from behind there is no face, so nothing is drawn.
  if (f == kUp) return;
  const uint32_t white = d.eye;
  const uint32_t pupil = Argb(10, 10, 14);
  // A dizzy eye is an X of two thick diagonals. Otherwise the eye is a white disc with a pupil of
  // half the size (at least 1), moved one pixel down and one pixel toward the facing side.
  auto one = [&](int x, int y) {
    if (dizzy) {
      Thick(img, x - size, y - size, x + size, y + size, pupil);
      Thick(img, x - size, y + size, x + size, y - size, pupil);
      return;
    }
    img.FillCircle(x, y, size, white);
    img.FillCircle(x + (f == kRight ? 1 : f == kLeft ? -1 : 0), y + 1, std::max(1, size / 2), pupil);
  };
  // Facing down, the eyes sit size + 1 either side of the centre; for size 3 at cx 20 that is x 16
  // and 24. Sideways, a single eye sits 5 pixels toward the front.
  if (f == kDown) {
    one(cx - size - 1, cy);
    one(cx + size + 1, cy);
  } else {
    one(cx + (f == kRight ? 5 : -5), cy);
  }
}

// Two stubby legs; the walk frame moves them apart.
void Legs(Image& img, uint32_t c, int cx, int footY, Pose pose, Facing f) {
  // In front and back views, walk frame 0 raises the left leg 3 pixels and frame 2 raises the
  // right. Frame 1 and every other pose stand flat.
  int left = 0, right = 0;
  if (pose == kWalk0) left = -3;
  if (pose == kWalk2) right = -3;
  // Sideways, the two legs slide 3 pixels in opposite directions, mirrored by `s`, and the far leg
  // is 25 percent darker. For example, kWalk0 facing right puts the legs at x 19 and 18.
  if (f == kRight || f == kLeft) {
    const int s = f == kRight ? 1 : -1;
    img.FillRect(cx - 4 + s * (pose == kWalk0 ? 3 : pose == kWalk2 ? -3 : 0), footY - 6, 4, 6, c);
    img.FillRect(cx + 1 - s * (pose == kWalk0 ? 3 : pose == kWalk2 ? -3 : 0), footY - 6, 4, 6, Darker(c, 25));
    return;
  }
  img.FillRect(cx - 7, footY - 6 + left, 5, 6, c);
  img.FillRect(cx + 2, footY - 6 + right, 5, 6, c);
}

// The small player held by a catching alien, dressed as on its own sheet: Kyo with teal hair and an orange
// headset in a white coat open over a navy suit, Kebiishi in a red robe under a tall black cap.
void CaughtPlayer(Image& img, bool kyo, int cx, int cy) {
  // `cy` is the top of the small body. The head disc at cy - 3 overlaps it and is drawn after it.
  // Hair or cap comes next, then the two hands at row cy + 1 just outside the 8-wide body.
  const uint32_t skin = Argb(248, 212, 176);
  if (kyo) {
    img.FillRect(cx - 4, cy, 8, 10, Argb(240, 244, 252));
    img.FillRect(cx - 2, cy, 4, 10, Argb(250, 140, 40));
    img.FillRect(cx - 1, cy, 2, 10, Argb(44, 54, 110));
  } else {
    img.FillRect(cx - 4, cy, 8, 10, Argb(168, 36, 48));
    img.FillRect(cx - 4, cy + 6, 8, 1, Argb(28, 26, 32));  // the belt
  }
  img.FillCircle(cx, cy - 3, 4, skin);
  if (kyo) {
    // Kyo's hair is a fringe plus one column on each side of the face. The orange column at cx + 4
    // sits just outside the right hair column.
    img.FillRect(cx - 4, cy - 7, 8, 3, Argb(48, 168, 190));
    img.FillRect(cx - 4, cy - 4, 1, 3, Argb(48, 168, 190));
    img.FillRect(cx + 3, cy - 4, 1, 3, Argb(48, 168, 190));
    img.FillRect(cx + 4, cy - 4, 1, 3, Argb(250, 140, 40));
  } else {
    img.FillRect(cx - 3, cy - 12, 6, 6, Argb(28, 26, 32));
  }
  img.FillRect(cx - 7, cy + 1, 3, 2, skin);
  img.FillRect(cx + 4, cy + 1, 3, 2, skin);
}

// Three plus-shaped sparks 10 pixels apart, with the middle one raised 3 pixels.
void Stars(Image& img, int cx, int cy) {
  const uint32_t yellow = Argb(255, 240, 60);
  for (int i = 0; i < 3; ++i) {
    const int x = cx - 10 + i * 10, y = cy + (i == 1 ? -3 : 0);
    img.FillRect(x - 1, y, 3, 1, yellow);
    img.FillRect(x, y - 1, 1, 3, yellow);
  }
}

// A spring let go: a long, narrow coil hanging from the body to the bottom of the cell.
void SprungCoil(Image& img, int cx, int topY) {
  // Slanted strokes every 5 rows. The `y + 4 <= 58` test keeps each stroke's end at row 57 or
  // above. For the jump, topY is 37, giving strokes at 37, 42, 47 and 52.
  for (int y = topY; y + 4 <= 58; y += 5) img.Line(cx - 3, y, cx + 3, y + 3, Argb(200, 200, 210));
}

// A figure in the air: its feet tucked up under the body and three speed lines trailing below it.
void AirborneMarks(Image& img, const Design& d, int cx, int cy) {
  // The feet are two accent blocks 11 rows below the body centre. The centre streak starts at cy +
  // 16 and is 9 rows long, and the outer ones start at cy + 19 and are 6 long, so all three end on
  // row cy + 24.
  img.FillRect(cx - 6, cy + 11, 4, 3, d.accent);
  img.FillRect(cx + 2, cy + 11, 4, 3, d.accent);
  const uint32_t streak = Lighter(d.body, 60);
  for (int k = -1; k <= 1; ++k) img.FillRect(cx + k * 8, cy + 16 + (k == 0 ? 0 : 3), 1, 9 - (k == 0 ? 0 : 3), streak);
}

// ---- One figure -----------------------------------------------------------------------------------

void DrawFigure(Image& img, const Design& d, Facing f, Pose pose) {
  // The shared anchors work like this. The body centre is row 40, row 39 in walk frame 1 (a bob)
  // and row 32 in a jump, and the feet rest on row 58, or row 50 when jumping. Each shape branch
  // draws back to front, because later fills overwrite earlier ones. After the switch, common
  // overlays are added for stun, jump and catch poses.
  const int bob = pose == kWalk1 ? -1 : 0;
  const bool stun = pose == kStun;
  const bool jump = pose == kJump;
  const int lift = jump ? -8 : 0;
  const int cx = 20;
  const int cy = 40 + bob + lift;  // body centre
  const int footY = jump ? 50 : 58;
  const uint32_t body = d.body, accent = d.accent;
  const bool side = f == kRight || f == kLeft;
  // `sd` is -1 only when facing left; facing down or up it is +1, so branches that care test kDown
  // separately.
  const int sd = f == kLeft ? -1 : 1;

  switch (d.shape) {
    case kBlob:
      // Legs are drawn before the body so that the body covers their tops. Jumping figures leave
      // them out, and AirborneMarks draws tucked feet instead.
      if (!jump) Legs(img, accent, cx, footY, pose, f);
      Outlined(img, cx, cy, 12, 12, body);
      if (d.antennae) {
        img.Line(cx - 5, cy - 11, cx - 8, cy - 19, accent);
        img.Line(cx + 5, cy - 11, cx + 8, cy - 19, accent);
        img.FillCircle(cx - 8, cy - 19, 2, d.crown ? Argb(255, 220, 40) : accent);
        img.FillCircle(cx + 8, cy - 19, 2, d.crown ? Argb(255, 220, 40) : accent);
      }
      if (d.crown) {
        const uint32_t gold = Argb(255, 210, 40);
        img.FillRect(cx - 7, cy - 16, 14, 4, gold);
        Triangle(img, cx - 7, cy - 16, cx - 5, cy - 21, cx - 3, cy - 16, gold);
        Triangle(img, cx - 2, cy - 16, cx, cy - 22, cx + 2, cy - 16, gold);
        Triangle(img, cx + 3, cy - 16, cx + 5, cy - 21, cx + 7, cy - 16, gold);
      }
      if (d.horn) Triangle(img, cx - 3, cy - 11, cx, cy - 22, cx + 3, cy - 11, Argb(250, 250, 240));
      if (d.band) img.FillRect(cx - 12, cy - 6, 24, 3, Argb(220, 40, 40));
      // Only blobs with no gun, crown or antennae get shovels, which means codes 14 and 24.
      if (d.shape == kBlob && !d.gun && !d.crown && !d.antennae) {
        // Digging hands: small shovels at both sides.
        img.FillRect(cx - 17, cy + 2, 5, 7, Argb(170, 170, 180));
        img.FillRect(cx + 12, cy + 2, 5, 7, Argb(170, 170, 180));
      }
      Eyes(img, d, f, cx, cy - 2, 3, stun);
      // The gun points toward the facing side; facing left it is moved 10 pixels so it grows
      // leftward from cx - 10. Facing down it runs from cx + 9 to cx + 18, and from behind it is
      // hidden.
      if (d.gun && f != kUp) {
        const int gx = side ? cx + sd * 10 : cx + 9;
        img.FillRect(gx - (sd < 0 ? 10 : 0), cy + 3, 10, 4, Argb(240, 140, 30));
      }
      break;
    case kOctopus:
      // Five tentacles 5 pixels apart from cx - 10 to cx + 10, drawn before the dome so the dome
      // hides their roots. The tip shifts +2 or -1 by the parity of i + pose. In walk frame 0,
      // tentacle 0 leans +2; in frame 1 it leans -1.
      for (int i = 0; i < 5; ++i) {
        const int tx = cx - 10 + i * 5;
        const int wave = ((i + static_cast<int>(pose)) % 2 == 0) ? 2 : -1;
        if (!jump) Thick(img, tx, cy + 4, tx + wave, footY - 1, accent);
      }
      Outlined(img, cx, cy - 2, 13, 11, body);
      Eyes(img, d, f, cx, cy, 3, stun);
      if (d.gun) {
        img.FillRect(cx - 3, cy - 19, 6, 7, Argb(250, 220, 40));
        img.FillRect(cx - 1, cy - 23, 2, 5, Argb(120, 100, 20));
      }
      break;
    case kSpring: {
      // `top` is the body centre: 4 above cy when jumping and 2 above otherwise. The ears and eyes
      // are placed from it.
      const int top = jump ? cy - 4 : cy - 2;
      // A standing spring is four slanted strokes 4 pixels apart rising from just above the feet.
      // The loop condition skips it while jumping, and SprungCoil draws the long coil instead.
      for (int k = 0; k < 4 && !jump; ++k) {
        img.Line(cx - 5, footY - 2 - k * 4, cx + 5, footY - 4 - k * 4, Argb(200, 200, 210));
      }
      if (jump) SprungCoil(img, cx, top + 9);
      Outlined(img, cx, top, 10, 10, body);
      // Long ears.
      Ellipse(img, cx - 5, top - 14, 2.5, 7, body);
      Ellipse(img, cx + 5, top - 14, 2.5, 7, body);
      Ellipse(img, cx - 5, top - 14, 1, 5, accent);
      Ellipse(img, cx + 5, top - 14, 1, 5, accent);
      if (d.stripes) {
        img.FillRect(cx - 9, top + 3, 18, 2, accent);
        img.FillRect(cx - 8, top + 7, 16, 2, accent);
      }
      Eyes(img, d, f, cx, top - 1, 3, stun);
      break;
    }
    case kClawed:
      if (!jump) Legs(img, accent, cx, footY, pose, f);
      Outlined(img, cx, cy - 4, 9, 15, body);
      // Pincers raised at both sides.
      for (int s = -1; s <= 1; s += 2) {
        // Pincer centres sit 14 pixels out and 12 above the body centre. Walk frame 0 lifts the
        // left pincer by 2 pixels and frame 2 the right one.
        const int px = cx + s * 14, py = cy - 12 + (pose == kWalk0 && s < 0 ? -2 : 0) + (pose == kWalk2 && s > 0 ? -2 : 0);
        Ellipse(img, px, py, 5, 6, accent);
        img.FillRect(px - 1, py - 6, 2, 6, Argb(0, 255, 0));  // the gap between the pincer's jaws
        // The arm is drawn after the pincer, so its stroke from the body side at cx ± 8 lies over
        // the lower part of the pincer.
        Thick(img, cx + s * 8, cy, px, py + 5, accent);
      }
      Eyes(img, d, f, cx, cy - 12, 2, stun);
      break;
    case kWinged:
      for (int s = -1; s <= 1; s += 2) {
        // Both wings use the same flap: -14 when jumping, -6 in walk frames 0 and 2, and +2
        // otherwise, which moves the outer tip at cx ± 19. The wings are drawn first so the body
        // covers their roots.
        const int flap = jump ? -14 : (pose == kWalk0 || pose == kWalk2) ? -6 : 2;
        Triangle(img, cx + s * 4, cy - 2, cx + s * 19, cy - 8 + flap, cx + s * 14, cy + 8, accent);
      }
      Outlined(img, cx, cy, 9, 9, body);
      if (d.stripes) {
        img.FillRect(cx - 8, cy - 2, 16, 2, Argb(230, 40, 40));
        img.FillRect(cx - 7, cy + 3, 14, 2, Argb(230, 40, 40));
      }
      if (!jump) {
        img.FillRect(cx - 4, footY - 6, 2, 6, accent);
        img.FillRect(cx + 2, footY - 6, 2, 6, accent);
      }
      Eyes(img, d, f, cx, cy - 2, 3, stun);
      break;
    case kSpiky:
      if (!jump) Legs(img, accent, cx, footY, pose, f);
      // Ten spikes at 36 degree steps (pi / 5), turned a further 0.3 radians in walk frame 1 so
      // the ball seems to roll. Each spike has its base on a circle of radius 8, at ±0.4 radians,
      // and its tip on a circle of radius 17. The body, drawn after with radius 11, covers the
      // bases.
      for (int i = 0; i < 10; ++i) {
        const double a = i * 3.14159265358979 / 5 + (pose == kWalk1 ? 0.3 : 0);
        const int tx = cx + static_cast<int>(std::lround(17 * std::cos(a)));
        const int ty = cy - 1 + static_cast<int>(std::lround(17 * std::sin(a)));
        Triangle(img, cx + static_cast<int>(8 * std::cos(a + 0.4)), cy - 1 + static_cast<int>(8 * std::sin(a + 0.4)),
                 tx, ty, cx + static_cast<int>(8 * std::cos(a - 0.4)), cy - 1 + static_cast<int>(8 * std::sin(a - 0.4)),
                 accent);
      }
      Outlined(img, cx, cy - 1, 11, 11, body);
      Eyes(img, d, f, cx, cy - 2, 3, stun);
      break;
    case kCube:
      // A tread 28 pixels wide with four studs 7 apart. The studs shift 2 pixels in walk frame 1.
      if (!jump) {
        img.FillRect(cx - 14, footY - 6, 28, 6, Argb(40, 40, 46));
        for (int k = 0; k < 4; ++k) img.FillRect(cx - 12 + k * 7 + (pose == kWalk1 ? 2 : 0), footY - 5, 3, 4, Argb(110, 110, 120));
      }
      // A 28 by 26 box is filled in the dark rim colour, then a body one pixel smaller, then a
      // lighter top band 3 rows high. The antenna ends in a disc in the eye colour.
      img.FillRect(cx - 14, cy - 16, 28, 26, Darker(body, 50));
      img.FillRect(cx - 13, cy - 15, 26, 24, body);
      img.FillRect(cx - 13, cy - 15, 26, 3, Lighter(body, 40));
      img.Line(cx + 8, cy - 15, cx + 10, cy - 22, accent);
      img.FillCircle(cx + 10, cy - 22, 2, d.eye);
      // The visor is centred when facing down and shifted 6 toward the side when facing sideways.
      // Stunned, its light fills the whole 12-wide slot instead of a 4-wide spot. From behind, an
      // accent panel is drawn instead.
      if (f != kUp) {
        const int ex = f == kDown ? cx : cx + sd * 6;
        img.FillRect(ex - 6, cy - 8, 12, 5, Argb(20, 20, 24));
        img.FillRect(ex - (stun ? 6 : 2), cy - 7, stun ? 12 : 4, 3, d.eye);
      } else {
        img.FillRect(cx - 8, cy - 6, 16, 10, accent);
      }
      break;
    case kGray: {
      // A narrow torso sits under a head drawn as an outlined ellipse at cy - 11. The eyes are
      // drawn here directly, not through Eyes, so stun gives no crossed eyes. Stars appear at cy -
      // 24 only when facing down, and the common stun overlay below skips this shape.
      if (!jump) Legs(img, Darker(body, 20), cx, footY, pose, f);
      img.FillRect(cx - 4, cy - 2, 8, 12, body);
      if (jump) {
        // Leaping: legs tucked under, arms flung up.
        img.FillRect(cx - 6, cy + 10, 4, 3, Darker(body, 20));
        img.FillRect(cx + 2, cy + 10, 4, 3, Darker(body, 20));
        Thick(img, cx - 4, cy, cx - 11, cy - 8, body);
        Thick(img, cx + 4, cy, cx + 11, cy - 8, body);
      } else {
        img.FillRect(cx - 8, cy, 4, 2, body);
        img.FillRect(cx + 4, cy, 4, 2, body);
      }
      Outlined(img, cx, cy - 11, 11, 10, body);
      if (f == kDown) {
        Ellipse(img, cx - 5, cy - 10, 4, 2.5, d.eye);
        Ellipse(img, cx + 5, cy - 10, 4, 2.5, d.eye);
        if (stun) Stars(img, cx, cy - 24);
      } else if (side) {
        Ellipse(img, cx + sd * 6, cy - 10, 3, 2.5, d.eye);
      }
      break;
    }
    case kHooded:
      // A dark triangle with a slightly smaller body triangle inside it forms the cloak, reaching
      // from the feet to cy - 24. Jumping only raises footY, so the cloak ends at row 50 instead
      // of 58.
      Triangle(img, cx - 14, footY, cx, cy - 24, cx + 14, footY, Darker(body, 30));
      Triangle(img, cx - 12, footY - 1, cx, cy - 22, cx + 12, footY - 1, body);
      // Walk frames 0 and 2 show one foot, at the left edge (cx - 12) or the right (cx + 4).
      if (pose == kWalk0 || pose == kWalk2) img.FillRect(cx - 12 + (pose == kWalk0 ? 0 : 16), footY - 3, 8, 3, accent);
      if (f != kUp) {
        // The glowing face moves 4 pixels toward the facing side. A stunned face shows a single
        // black slash instead of two eyes.
        const int fx = f == kDown ? cx : cx + sd * 4;
        Ellipse(img, fx, cy - 8, 5, 6, d.eye);
        if (stun) {
          Thick(img, fx - 3, cy - 10, fx + 3, cy - 6, Argb(0, 0, 0));
        } else {
          img.FillRect(fx - 3, cy - 9, 2, 2, Argb(20, 20, 20));
          img.FillRect(fx + 1, cy - 9, 2, 2, Argb(20, 20, 20));
        }
      }
      break;
    case kBomb:
      if (!jump) Legs(img, Darker(body, 20), cx, footY, pose, f);
      Outlined(img, cx, cy, 13, 13, body);
      // The cap and fuse sit on top of the bomb. The fuse spark grows from radius 2 to 3 in walk
      // frame 1.
      img.FillRect(cx - 3, cy - 16, 6, 4, Argb(120, 120, 130));
      Thick(img, cx, cy - 16, cx + 4, cy - 22, Argb(140, 110, 70));
      img.FillCircle(cx + 5, cy - 23, 2 + (pose == kWalk1 ? 1 : 0), accent);
      if (d.star) {
        // Two overlapping triangles, one pointing up and one down, make the star.
        Triangle(img, cx - 4, cy + 4, cx, cy - 4, cx + 4, cy + 4, Argb(255, 240, 120));
        Triangle(img, cx - 4, cy - 1, cx, cy + 7, cx + 4, cy - 1, Argb(255, 240, 120));
      }
      Eyes(img, d, f, cx, cy - 2, 3, stun);
      break;
    case kGolem:
      if (!jump) {
        // Blocky feet, with the left one raised 2 in walk frame 0 and the right one in frame 2.
        img.FillRect(cx - 12, footY - 8 + (pose == kWalk0 ? -2 : 0), 9, 8, accent);
        img.FillRect(cx + 3, footY - 8 + (pose == kWalk2 ? -2 : 0), 9, 8, accent);
      }
      // The rim box is filled first and the body box one pixel inside it, and two darker lines are
      // drawn over the body. The eye slits shift 5 pixels toward the facing side and turn grey
      // when stunned.
      img.FillRect(cx - 16, cy - 18, 32, 28, Darker(body, 45));
      img.FillRect(cx - 15, cy - 17, 30, 26, body);
      img.Line(cx - 10, cy - 10, cx - 2, cy - 6, Darker(body, 30));
      img.Line(cx + 4, cy + 2, cx + 12, cy + 5, Darker(body, 30));
      if (f != kUp) {
        const int ex = f == kDown ? 0 : sd * 5;
        img.FillRect(cx + ex - 9, cy - 11, 5, 3, stun ? Argb(60, 60, 60) : d.eye);
        img.FillRect(cx + ex + 4, cy - 11, 5, 3, stun ? Argb(60, 60, 60) : d.eye);
      }
      break;
    case kHelmet:
      if (!jump) Legs(img, Argb(20, 20, 24), cx, footY, pose, f);
      // The cape triangle runs from just above the feet up to cy - 10. It is drawn before the
      // helmet so the helmet hides its top.
      Triangle(img, cx - 14, footY - 2, cx, cy - 10, cx + 14, footY - 2, accent);  // the cape
      Outlined(img, cx, cy - 8, 12, 12, body);
      img.FillRect(cx - 12, cy - 4, 24, 3, Lighter(body, 30));
      if (f != kUp) {
        // The visor slit moves 5 pixels sideways with facing. It is drawn in the eye colour, or a
        // dull red when stunned.
        const int vx = f == kDown ? cx : cx + sd * 5;
        img.FillRect(vx - 8, cy - 11, 16, 4, stun ? Argb(90, 30, 30) : d.eye);
      }
      break;
    case kCrab: {
      if (!jump) {
        // Three legs per side, each slanting outward. Their tips lift 2 pixels by the parity of k
        // + pose, so neighbouring legs alternate from one walk frame to the next.
        for (int k = 0; k < 3; ++k) {
          const int up = (k + static_cast<int>(pose)) % 2 == 0 ? -2 : 0;
          img.Line(cx - 8 - k * 3, cy + 6, cx - 12 - k * 3, footY - 1 + up, accent);
          img.Line(cx + 8 + k * 3, cy + 6, cx + 12 + k * 3, footY - 1 + up, accent);
        }
      }
      Outlined(img, cx, cy + 2, 15, 8, body);
      // Claws at cx ± 15, each with a 2-pixel slot filled in pure green across its top half.
      for (int s = -1; s <= 1; s += 2) {
        Ellipse(img, cx + s * 15, cy - 10, 4, 5, accent);
        img.FillRect(cx + s * 15 - 1, cy - 15, 2, 5, Argb(0, 255, 0));
      }
      // Eye stalks rise from the shell only when the face is visible. The eye tips turn yellow
      // when stunned.
      if (f != kUp) {
        img.Line(cx - 4, cy - 5, cx - 4, cy - 12, accent);
        img.Line(cx + 4, cy - 5, cx + 4, cy - 12, accent);
        img.FillCircle(cx - 4, cy - 13, 2, stun ? Argb(255, 240, 60) : d.eye);
        img.FillCircle(cx + 4, cy - 13, 2, stun ? Argb(255, 240, 60) : d.eye);
      }
      break;
    }
    case kHorned:
      for (int s = -1; s <= 1; s += 2) {
        // Both wings share the flap: -9 when jumping, +3 in walk frame 1 and -2 otherwise. Wings
        // come before the legs and body so both cover the wing roots.
        const int flap = jump ? -9 : pose == kWalk1 ? 3 : -2;
        Triangle(img, cx + s * 6, cy - 4, cx + s * 19, cy - 14 + flap, cx + s * 16, cy + 6, accent);
      }
      if (!jump) Legs(img, accent, cx, footY, pose, f);
      Outlined(img, cx, cy - 2, 10, 12, body);
      Triangle(img, cx - 8, cy - 11, cx - 11, cy - 22, cx - 4, cy - 13, Argb(250, 240, 220));
      Triangle(img, cx + 8, cy - 11, cx + 11, cy - 22, cx + 4, cy - 13, Argb(250, 240, 220));
      Eyes(img, d, f, cx, cy - 5, 2, stun);
      break;
    case kCrested:
      if (!jump) Legs(img, Darker(body, 25), cx, footY, pose, f);
      Outlined(img, cx, cy, 9, 13, body);
      // A fin triangle on the head and an accent belt across the body.
      Triangle(img, cx - 3, cy - 12, cx, cy - 24, cx + 3, cy - 12, accent);
      img.FillRect(cx - 9, cy + 2, 18, 3, accent);
      Eyes(img, d, f, cx, cy - 5, 3, stun);
      break;
    case kFlame: {
      if (!jump) Legs(img, Darker(body, 25), cx, footY, pose, f);
      Outlined(img, cx, cy + 2, 11, 11, body);
      // In walk frame 1 the tips of the two flame triangles shift 2 pixels in opposite directions,
      // so the flame flickers between frames.
      const int flicker = pose == kWalk1 ? 2 : 0;
      Triangle(img, cx - 9, cy - 6, cx - 2 + flicker, cy - 24, cx + 5, cy - 6, d.accent);
      Triangle(img, cx - 3, cy - 6, cx + 5 - flicker, cy - 21, cx + 10, cy - 6, Lighter(d.accent, 30));
      Eyes(img, d, f, cx, cy + 1, 3, stun);
      break;
    }
    case kEye:
      if (!jump) Legs(img, accent, cx, footY, pose, f);
      // A narrow stalk under a large round head.
      img.FillRect(cx - 4, cy - 2, 8, 14, body);
      Outlined(img, cx, cy - 8, 12, 12, body);
      // The eye moves 4 toward the facing side and its iris 2 further. A stunned eye is pale with
      // no iris. From behind, only an accent patch shows.
      if (f != kUp) {
        const int ex = f == kDown ? cx : cx + sd * 4;
        Ellipse(img, ex, cy - 8, 8, 8, stun ? Argb(200, 180, 200) : d.eye);
        if (!stun) {
          img.FillCircle(ex + (f == kDown ? 0 : sd * 2), cy - 7, 4, Argb(230, 40, 100));
          img.FillCircle(ex + (f == kDown ? 0 : sd * 2), cy - 7, 2, Argb(10, 10, 10));
        }
      } else {
        Ellipse(img, cx, cy - 8, 6, 6, accent);
      }
      break;
  }
  // Stun stars float at cy - 22 for every shape except kGray, which places its own. The spring
  // skips the airborne marks because its coil already fills the space below the body.
  if (stun && d.shape != kGray) Stars(img, cx, cy - 22);
  if (jump && d.shape != kSpring) AirborneMarks(img, d, cx, cy);
  if (pose == kCatchKyo || pose == kCatchKebiishi) {
    // The alien holds the player up in front of it.
    CaughtPlayer(img, pose == kCatchKyo, cx, cy + 2);
    Ellipse(img, cx, cy - 9, 5, 3, Argb(120, 10, 20));  // a wide-open mouth
  }
}

// ---- Cells and sheets -----------------------------------------------------------------------------

// A figure drawn alone into a cell with clear pixels around it.
Image FigureCell(const Design& d, Facing f, Pose pose) {
  // Each figure gets a fresh transparent cell. Anything it draws outside the 40 by 60 area
  // therefore stays out of the neighbouring cells once the cell is placed on the sheet.
  Image cell(kCellW, kCellH, tools::kClear);
  DrawFigure(cell, d, f, pose);
  return cell;
}

// The alien sunk into a hole by `sink` pixels, its lower part hidden behind the rim of the hole.
void HoleCell(Image& sheet, int ox, int oy, const Design& d, int sink, bool armsUp) {
  // The alien uses the standing front view and is pushed down by `sink` rows. Only cell rows above
  // the rim (y < 50) copy figure pixels whose alpha byte is nonzero. For example, with sink 17 the
  // figure's centre row 39 lands at row 56, so only its top half shows, and sheet rows 0 to 16 get
  // nothing.
  const Image figure = FigureCell(d, kDown, kWalk1);
  constexpr int kRimY = 50;  // where the front rim of the hole stands in the cell
  // The dark opening is filled before the figure, so the figure covers it.
  Ellipse(sheet, ox + 20, oy + kRimY - 2, 17, 6, Argb(28, 18, 10));  // the dark opening behind the alien
  for (int y = 0; y < kRimY; ++y) {
    for (int x = 0; x < kCellW; ++x) {
      const int fy = y - sink;
      if (fy < 0) continue;
      const uint32_t p = figure.Get(x, fy);
      if ((p >> 24) != 0) sheet.Set(ox + x, oy + y, p);
    }
  }
  // Hands reaching up out of a deep hole (two frames), and the hole's front rim of dark soil.
  if (sink >= 16) {
    const int handY = armsUp ? 38 : 43;
    sheet.FillCircle(ox + 8, oy + handY, 3, d.body);
    sheet.FillCircle(ox + 32, oy + handY, 3, d.body);
  }
  // The rim bulge follows a parabola across the cell: t runs from -1 at x 2 to 0 at x 20. The dark
  // band is therefore 2 rows deep at the edges and 6 rows at the centre. Its top row is redrawn in
  // a lighter soil colour.
  for (int x = 2; x < kCellW - 2; ++x) {
    const double t = (x - 20) / 18.0;
    const int bulge = static_cast<int>(std::lround(4 * (1 - t * t)));
    for (int y = kRimY; y < kRimY + bulge + 2 && y < kCellH; ++y) sheet.Set(ox + x, oy + y, Argb(70, 46, 26));
    sheet.Set(ox + x, oy + kRimY, Argb(110, 76, 44));
  }
}

// One block of the generic layout at (bx, by): rows down, right, up, in hole.
void DrawLayout(Image& sheet, int bx, int by, const Design& d, bool withJump) {
  // One block is three facing rows of cells. Columns 0 to 2 hold the walk frames, column 3 the
  // stun pose, column 4 the catch pose and column 5 the jump pose when it is asked for. A fourth
  // row, at 3 * kCellH, holds the four hole cells at x 0, 40, 80 and 120.
  const Facing rows[3] = {kDown, kRight, kUp};
  for (int r = 0; r < 3; ++r) {
    const int oy = by + r * kCellH;
    const Pose walk[3] = {kWalk0, kWalk1, kWalk2};
    for (int c = 0; c < 3; ++c) sheet.Blit(FigureCell(d, rows[r], walk[c]), bx + c * kCellW, oy);
    sheet.Blit(FigureCell(d, rows[r], kStun), bx + 3 * kCellW, oy);
    // Catching: row 0 holds Kebiishi, row 60 Kyo; the up row repeats the standing pose.
    const Pose catchPose = r == 0 ? kCatchKebiishi : r == 1 ? kCatchKyo : kWalk1;
    sheet.Blit(FigureCell(d, rows[r], catchPose), bx + 4 * kCellW, oy);
    if (withJump) sheet.Blit(FigureCell(d, rows[r], kJump), bx + 5 * kCellW, oy);
  }
  const int holeY = by + 3 * kCellH;
  // A complete hole (two frames), then shallower ones as it is filled.
  HoleCell(sheet, bx + 0, holeY, d, 17, true);
  HoleCell(sheet, bx + 40, holeY, d, 18, false);
  HoleCell(sheet, bx + 80, holeY, d, 10, false);
  HoleCell(sheet, bx + 120, holeY, d, 4, false);
}

// The golem's arm: a round segment and a hand. The game turns the hand along its arm, so its fingers
// reach right (+x) in the cell.
void GolemArmCells(Image& sheet, const Design& d) {
  // Fixed sheet coordinates place the arm in column 4 of the hole row (x 160 to 200, y 180 to
  // 240), the one cell left empty there by DrawLayout. The segment sits at (170, 190). The three
  // fingers fill x 189 to 198, and the palm disc at (186, 190) is drawn after them, covering their
  // roots.
  const uint32_t rim = Darker(d.body, 45);
  sheet.FillCircle(170, 190, 7, rim);
  sheet.FillCircle(170, 190, 6, d.body);
  sheet.FillCircle(168, 188, 2, Lighter(d.body, 35));
  for (int k = 0; k < 3; ++k) {
    sheet.FillRect(189, 184 + k * 4, 10, 4, rim);
    sheet.FillRect(190, 185 + k * 4, 8, 2, d.body);
    sheet.Set(197, 185 + k * 4, d.eye);  // claw tips in the golem's glow colour
  }
  sheet.FillCircle(186, 190, 6, rim);
  sheet.FillCircle(186, 190, 5, d.body);
  sheet.FillCircle(185, 188, 1, Lighter(d.body, 35));
}

// Every pixel whose alpha byte is zero becomes kColorKey. It must run after all drawing, because
// every cell and sheet starts as kClear and anything left untouched there is background.
void KeyTheBackground(Image& sheet) {
  for (uint32_t& p : sheet.pixels) {
    if ((p >> 24) == 0) p = tools::kColorKey;
  }
}

}  // namespace

// Code 30 gets six copies of the full layout in a 3 by 2 grid of 200 by 240 blocks. Each copy has
// a body colour from the table and an accent 40 percent darker, and no jump column. Every other
// code gets a single 240 by 240 block, which is 300 tall for code 10 to fit its extra row. The
// golem codes 16 and 27 add the arm cells.
Image AlienSheet(int code) {
  if (code == 30) {
    // Six colour blocks cycled by the game; each holds the whole layout.
    static constexpr uint32_t kColours[6] = {Argb(240, 60, 60),  Argb(250, 150, 40), Argb(240, 220, 50),
                                             Argb(70, 200, 80), Argb(60, 120, 240), Argb(160, 80, 220)};
    Image sheet(600, 480, tools::kClear);
    for (int b = 0; b < 6; ++b) {
      // Only the shape and extras of the default design are kept. The crown and antennae stay,
      // while the body and accent colours are replaced per block.
      Design d = DesignOf(30);
      d.body = kColours[b];
      d.accent = Darker(kColours[b], 40);
      DrawLayout(sheet, (b % 3) * 200, (b / 3) * 240, d, false);
    }
    KeyTheBackground(sheet);
    return sheet;
  }
  const Design d = DesignOf(code);
  Image sheet(240, code == 10 ? 300 : 240, tools::kClear);
  DrawLayout(sheet, 0, 0, d, true);
  if (code == 10) {
    // Its own facing-left row, drawn apart rather than mirrored.
    const Pose poses[5] = {kWalk0, kWalk1, kWalk2, kStun, kWalk1};
    // The fifth cell of the left-facing row repeats the standing walk frame 1, just as the up row
    // does in the catch column.
    for (int c = 0; c < 5; ++c) sheet.Blit(FigureCell(d, kLeft, poses[c]), c * kCellW, 4 * kCellH);
  }
  if (code == 16 || code == 27) GolemArmCells(sheet, d);
  KeyTheBackground(sheet);
  return sheet;
}

// Writes alien1.png to alien30.png under root + "/data/graphics/". The first failed write prints
// its path and returns false, with sheets already written left on disk and later codes skipped.
bool GenerateAlienSheets(const std::string& root) {
  for (int code = 1; code <= 30; ++code) {
    char name[64];
    std::snprintf(name, sizeof name, "/data/graphics/alien%d.png", code);
    const std::string path = root + name;
    if (!tools::WritePng(path, AlienSheet(code))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace datagen
