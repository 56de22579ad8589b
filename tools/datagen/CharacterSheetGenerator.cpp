// Draws the three player figures in every pose the game cuts from their sheets. Each figure wears what its
// portrait wears, so that the small figure on the field and the big one beside the message window read as
// the same person: Kyo's teal hair, orange headset and white coat trimmed in orange over a navy suit;
// Kebiishi's tall black cap, red robe and navy trousers; Molly's pink hair in two buns, the goggles on her
// forehead and yellow overalls over a light shirt.
#include "tools/datagen/CharacterSheetGenerator.h"

#include <cstdio>
#include <utility>

namespace datagen {
namespace {

using tools::Argb;
using tools::Image;

constexpr int kCellW = 40;
constexpr int kCellH = 60;

// The portraits' ink, around every figure as around every portrait.
constexpr uint32_t kInk = Argb(36, 28, 40);
constexpr uint32_t kMouth = Argb(180, 90, 80);

enum Facing { kDown, kRight, kUp };
enum Arms { kArmsDown, kShoot, kDigLow, kDigHigh, kCheerHigh, kCheerMid };
enum Cast { kKyo, kKebiishi, kMolly };

struct Look {
  Cast who;
  uint32_t sleeve;  // the arms: Kyo's coat, Kebiishi's robe, Molly's shirt
  uint32_t legs;
  uint32_t boots;
  uint32_t skin;
  uint32_t hair, hairDark, hairLight;
  uint32_t eyes;
  uint32_t tool;  // what the hands hold
};

// Kyo's colours.
constexpr uint32_t kCoat = Argb(240, 244, 252), kCoatShade = Argb(196, 206, 228), kOrange = Argb(250, 140, 40),
                   kOrangeDark = Argb(200, 96, 24), kNavySuit = Argb(44, 54, 110), kNavyBelt = Argb(30, 36, 80),
                   kCyanGlow = Argb(120, 240, 255);
// Kebiishi's.
constexpr uint32_t kRobe = Argb(168, 36, 48), kRobeShade = Argb(120, 24, 36), kRobeLight = Argb(206, 70, 76),
                   kUnderRobe = Argb(246, 240, 226), kHakama = Argb(54, 48, 86), kHakamaFold = Argb(36, 30, 60),
                   kCap = Argb(28, 26, 32), kCapCord = Argb(70, 70, 84), kHilt = Argb(230, 200, 100);
// Molly's.
constexpr uint32_t kShirt = Argb(236, 236, 240), kShirtShade = Argb(200, 202, 212), kOveralls = Argb(250, 196, 56),
                   kOverallsShade = Argb(214, 156, 30), kBrass = Argb(196, 148, 64), kLens = Argb(255, 190, 80),
                   kStrap = Argb(110, 70, 40);

Look LookOf(int character) {
  switch (character) {
    case 1:
      return {kKebiishi, kRobe, kHakama, Argb(80, 60, 40), Argb(240, 204, 168), Argb(30, 26, 30), Argb(30, 26, 30),
              Argb(30, 26, 30), Argb(70, 50, 40), Argb(120, 84, 40)};
    case 2:
      return {kMolly, kShirt, kOveralls, Argb(120, 80, 60), Argb(252, 224, 200), Argb(236, 118, 168),
              Argb(184, 70, 120), Argb(255, 190, 214), Argb(60, 170, 90), Argb(160, 96, 220)};
    default:
      return {kKyo, kCoat, kNavySuit, kCoat, Argb(248, 212, 176), Argb(48, 168, 190), Argb(24, 104, 130),
              Argb(140, 226, 236), Argb(40, 110, 200), Argb(64, 68, 80)};
  }
}

void Rect(Image& img, int x, int y, int w, int h, uint32_t c) { img.FillRect(x, y, w, h, c); }
// The colour a fifth darker, for the far one of a pair.
uint32_t Darker(uint32_t c) {
  const auto part = [c](int shift) { return static_cast<int>((c >> shift) & 255) * 4 / 5; };
  return Argb(part(16), part(8), part(0));
}
void Dot(Image& img, int x, int y, int r, uint32_t c) { img.FillCircle(x, y, r, c); }
void Seg(Image& img, int x0, int y0, int x1, int y1, uint32_t c, int thick = 1) {
  for (int t = 0; t < thick; ++t) {
    img.Line(x0 + t, y0, x1 + t, y1, c);
    img.Line(x0, y0 + t, x1, y1 + t, c);
  }
}

// A rounded crown of hair over the head centred at (20, hy), down to row `until`.
void Crown(Image& img, int hy, int until, uint32_t c) {
  for (int dy = -7; hy + dy <= until; ++dy) {
    for (int dx = -8; dx <= 8; ++dx) {
      if (dx * dx + dy * dy <= 64) img.Set(20 + dx, hy + dy, c);
    }
  }
}

// A ragged fringe: a short lock every four pixels below the crown's edge.
void Fringe(Image& img, int x0, int x1, int y, uint32_t c) {
  for (int x = x0; x <= x1; x += 4) Rect(img, x, y, 2, 1, c);
}

// Round, open eyes with a dark lid line above the iris.
void OpenEyes(Image& img, const Look& k, Facing f, int hy) {
  const int xs[2] = {f == kDown ? 16 : 23, 22};
  for (int i = 0; i < (f == kDown ? 2 : 1); ++i) {
    Rect(img, xs[i], hy - 1, 2, 1, kInk);
    Rect(img, xs[i], hy, 2, 2, k.eyes);
  }
}

void DrawKyoHead(Image& img, const Look& k, Facing f, int hy) {
  if (f == kUp) {
    Dot(img, 20, hy, 7, k.hair);
    Rect(img, 14, hy + 3, 13, 3, k.hairDark);  // the nape
    Crown(img, hy, hy - 4, k.hair);
    Rect(img, 17, hy - 6, 4, 1, k.hairLight);
  } else {
    if (f == kDown) Rect(img, 12, hy - 5, 17, 11, k.hairDark);  // the hair behind the face
    Dot(img, 20, hy, 7, k.skin);
    Crown(img, hy, hy - 4, k.hair);
    Rect(img, 16, hy - 6, 3, 1, k.hairLight);
    if (f == kDown) {
      Fringe(img, 14, 26, hy - 3, k.hair);
      Rect(img, 12, hy - 4, 2, 10, k.hair);  // side locks to the jaw
      Rect(img, 27, hy - 4, 2, 10, k.hair);
    } else {
      Rect(img, 12, hy - 4, 7, 9, k.hair);  // the back of the head
      Rect(img, 13, hy + 3, 5, 2, k.hairDark);
      Fringe(img, 20, 26, hy - 3, k.hair);
    }
    OpenEyes(img, k, f, hy);
    if (f == kDown) Rect(img, 19, hy + 4, 3, 1, kMouth);
    else Rect(img, 24, hy + 4, 2, 1, kMouth);
  }
  // The headset over the left ear: an earpiece and a short aerial with a glowing tip. The left ear is on
  // the viewer's right when Kyo faces the viewer and on the left from behind; from the side it is drawn
  // over the ear that shows, so that the headset is there at every facing.
  const int ex = f == kDown ? 27 : f == kUp ? 11 : 16;
  const int tip = f == kDown ? 31 : f == kUp ? 8 : 13;
  Rect(img, ex, hy - 2, 3, 5, kOrange);
  Rect(img, ex + 1, hy - 1, 1, 3, kOrangeDark);
  Seg(img, ex + 1, hy - 3, tip, hy - 7, kInk);
  Rect(img, tip - (tip < ex ? 1 : 0), hy - 9, 2, 2, kCyanGlow);
}

void DrawKebiishiHead(Image& img, const Look& k, Facing f, int hy) {
  if (f == kUp) {
    Dot(img, 20, hy, 7, k.hair);
  } else {
    Dot(img, 20, hy, 7, k.skin);
    if (f == kDown) {
      Rect(img, 13, hy - 7, 15, 3, k.hair);
      Rect(img, 13, hy - 5, 2, 8, k.hair);  // sideburns
      Rect(img, 26, hy - 5, 2, 8, k.hair);
      // Stern, narrow eyes under knitted brows.
      Rect(img, 16, hy, 3, 1, k.eyes);
      Rect(img, 21, hy, 3, 1, k.eyes);
      Seg(img, 15, hy - 3, 18, hy - 2, k.hair);
      Seg(img, 25, hy - 3, 22, hy - 2, k.hair);
      Rect(img, 19, hy + 4, 3, 1, kInk);
    } else {
      Rect(img, 13, hy - 7, 14, 3, k.hair);
      Rect(img, 13, hy - 5, 6, 9, k.hair);
      Rect(img, 23, hy, 2, 1, k.eyes);
      Seg(img, 22, hy - 2, 25, hy - 3, k.hair);
      Rect(img, 24, hy + 4, 2, 1, kInk);
    }
  }
  // The tall black cap with its cord, its top on the cell's top row while walking; seen from the side it
  // leans back.
  const int lean = f == kRight ? -2 : 0;
  Rect(img, 16 + lean, hy - 14, 8, 2, kCap);
  Rect(img, 15 + lean / 2, hy - 12, 10, 4, kCap);
  Rect(img, 14, hy - 8, 12, 2, kCap);
  Rect(img, 14, hy - 8, 12, 1, kCapCord);
}

void DrawMollyHead(Image& img, const Look& k, Facing f, int hy) {
  // The two buns high on the sides of the head; from the side one hides the other.
  if (f == kRight) {
    Dot(img, 14, hy - 7, 4, k.hair);
    Rect(img, 13, hy - 9, 2, 1, k.hairLight);
  } else {
    Dot(img, 12, hy - 7, 4, k.hair);
    Dot(img, 28, hy - 7, 4, k.hair);
    Rect(img, 11, hy - 9, 2, 1, k.hairLight);
    Rect(img, 27, hy - 9, 2, 1, k.hairLight);
  }
  if (f == kUp) {
    Dot(img, 20, hy, 7, k.hair);
    Crown(img, hy, hy - 4, k.hair);
    Rect(img, 14, hy + 3, 13, 3, k.hairDark);
    Rect(img, 12, hy - 4, 17, 1, kStrap);  // the goggles' strap round the back
    return;
  }
  if (f == kDown) Rect(img, 12, hy - 4, 17, 10, k.hair);  // the hair behind the face
  Dot(img, 20, hy, 7, k.skin);
  Crown(img, hy, hy - 4, k.hair);
  if (f == kDown) {
    Fringe(img, 14, 26, hy - 3, k.hair);
    Rect(img, 12, hy - 4, 2, 9, k.hair);
    Rect(img, 27, hy - 4, 2, 9, k.hair);
    // Goggles pushed up on the forehead.
    Rect(img, 12, hy - 5, 17, 1, kStrap);
    for (const int x : {15, 21}) {
      Rect(img, x, hy - 6, 4, 3, kBrass);
      Rect(img, x + 1, hy - 5, 2, 1, kLens);
    }
  } else {
    Rect(img, 12, hy - 4, 7, 9, k.hair);
    Rect(img, 13, hy + 3, 5, 2, k.hairDark);
    Fringe(img, 20, 26, hy - 3, k.hair);
    Rect(img, 13, hy - 5, 10, 1, kStrap);
    Rect(img, 22, hy - 6, 4, 3, kBrass);
    Rect(img, 23, hy - 5, 2, 1, kLens);
  }
  OpenEyes(img, k, f, hy);
  if (f == kDown) Rect(img, 19, hy + 4, 3, 1, kMouth);
  else Rect(img, 24, hy + 4, 2, 1, kMouth);
}

void DrawHead(Image& img, const Look& k, Facing f, int dy) {
  const int hy = 15 + dy;
  switch (k.who) {
    case kKyo: DrawKyoHead(img, k, f, hy); break;
    case kKebiishi: DrawKebiishiHead(img, k, f, hy); break;
    case kMolly: DrawMollyHead(img, k, f, hy); break;
  }
}

void DrawLegs(Image& img, const Look& k, Facing f, int step) {
  // Boots: Kyo's tall white boots with an orange band, short ones for the others.
  const int bootTop = k.who == kKyo ? 51 : 55;
  const int bootH = 58 - bootTop;
  if (f == kRight) {
    const int l = step * 3;
    Rect(img, 17 + l, 40, 5, 15, k.legs);
    Rect(img, 18 - l, 40, 5, 15, k.legs);
    for (const auto& [x, boots] : {std::pair{17 + l, k.boots}, std::pair{18 - l, Darker(k.boots)}}) {
      Rect(img, x, bootTop, 5, bootH, boots);
      Rect(img, x, 55, 8, 3, boots);
      if (k.who == kKyo) Rect(img, x, bootTop, 5, 1, kOrange);
    }
  } else {
    const int liftL = step < 0 ? 2 : 0, liftR = step > 0 ? 2 : 0;
    Rect(img, 14, 40, 5, 15 - liftL, k.legs);
    Rect(img, 21, 40, 5, 15 - liftR, k.legs);
    for (const auto& [x, lift] : {std::pair{13, liftL}, std::pair{21, liftR}}) {
      Rect(img, x, bootTop - lift, 6, bootH, k.boots);
      if (k.who == kKyo) Rect(img, x, bootTop - lift, 6, 1, kOrange);
    }
  }
}

void DrawKyoBody(Image& img, Facing f, int top) {
  const int narrow = f == kRight ? 2 : 0;
  // The coat, a little wider at the hem.
  for (int row = 0; row < 20; ++row) {
    const int half = 8 - narrow + (row >= 15 ? 1 : 0);
    Rect(img, 20 - half, top + row, 2 * half, 1, kCoat);
  }
  if (f == kDown) {
    Rect(img, 13, top + 3, 2, 15, kCoatShade);
    // Open at the front over the navy suit, the opening trimmed in orange.
    Rect(img, 18, top + 1, 4, 19, kNavySuit);
    Rect(img, 17, top, 1, 20, kOrange);
    Rect(img, 22, top, 1, 20, kOrange);
    Rect(img, 18, top + 13, 4, 2, kNavyBelt);
    Rect(img, 19, top + 13, 2, 2, kOrange);  // the buckle
    Rect(img, 24, top + 3, 2, 2, kOrange);   // the emblem
  } else if (f == kRight) {
    Rect(img, 23, top + 1, 3, 19, kNavySuit);
    Rect(img, 22, top, 1, 20, kOrange);
    Rect(img, 23, top + 13, 3, 2, kNavyBelt);
    Rect(img, 18, top, 4, 1, kOrange);  // the collar
  } else {
    Rect(img, 12, top, 16, 1, kOrange);  // the collar
    Rect(img, 19, top + 1, 2, 18, kCoatShade);
    Rect(img, 11, top + 19, 18, 1, kOrange);  // the hem
  }
}

void DrawKebiishiBody(Image& img, Facing f, int top) {
  const int narrow = f == kRight ? 2 : 0;
  // The red robe to the thighs over navy trousers that flare to the ankles.
  for (int row = 0; row < 30; ++row) {
    const bool robe = row < 18;
    const int half = 8 - narrow + row / 4 + (row >= 14 && robe ? 1 : 0);
    Rect(img, 20 - half, top + row, 2 * half, 1, robe ? kRobe : kHakama);
    if (robe) {
      img.Set(20 - half, top + row, kRobeShade);
      img.Set(19 + half, top + row, kRobeShade);
    }
  }
  const int beltHalf = 8 - narrow + 3;
  Rect(img, 20 - beltHalf, top + 12, 2 * beltHalf, 2, kCap);  // the black belt
  if (f == kDown) {
    Seg(img, 16, top, 20, top + 5, kUnderRobe);  // the white collar of the robe beneath
    Seg(img, 24, top, 20, top + 5, kUnderRobe);
    Rect(img, 23, top + 4, 2, 2, kRobeLight);  // the crest
    Seg(img, 12, top + 17, 24, top + 12, kCap);  // the sword in its black scabbard, hilt to the right
    Rect(img, 25, top + 10, 3, 2, kHilt);
    Seg(img, 20, top + 21, 20, top + 29, kHakamaFold);
  } else if (f == kRight) {
    Seg(img, 21, top, 24, top + 4, kUnderRobe);
    Seg(img, 13, top + 16, 23, top + 12, kCap);
    Rect(img, 24, top + 11, 4, 2, kHilt);
    Seg(img, 19, top + 21, 19, top + 29, kHakamaFold);
  } else {
    Rect(img, 17, top, 6, 1, kUnderRobe);
    Seg(img, 20, top + 21, 20, top + 29, kHakamaFold);
  }
}

void DrawMollyBody(Image& img, Facing f, int top) {
  const int narrow = f == kRight ? 2 : 0;
  Rect(img, 12 + narrow, top, 16 - 2 * narrow, 18, kShirt);
  // The overalls: trousers up to the waist, a bib on the chest held by two straps.
  Rect(img, 12 + narrow, top + 11, 16 - 2 * narrow, 7, kOveralls);
  if (f == kDown) {
    Rect(img, 13, top + 2, 2, 14, kShirtShade);
    Rect(img, 15, top + 5, 10, 8, kOveralls);
    Rect(img, 15, top, 2, 6, kOveralls);
    Rect(img, 23, top, 2, 6, kOveralls);
    img.Set(15, top + 5, kBrass);
    img.Set(24, top + 5, kBrass);
    Rect(img, 18, top + 8, 4, 3, kOverallsShade);  // the pocket
    Rect(img, 18, top + 8, 4, 1, kInk);
    Rect(img, 12, top + 15, 2, 3, kOverallsShade);
    Rect(img, 26, top + 15, 2, 3, kOverallsShade);
  } else if (f == kRight) {
    Rect(img, 19, top + 5, 7, 8, kOveralls);
    Rect(img, 20, top, 2, 6, kOveralls);
    img.Set(20, top + 5, kBrass);
    Rect(img, 14, top + 15, 2, 3, kOverallsShade);
  } else {
    Seg(img, 15, top, 24, top + 10, kOveralls, 2);  // the straps cross on the back
    Seg(img, 24, top, 15, top + 10, kOveralls, 2);
    Rect(img, 12, top + 15, 16, 3, kOverallsShade);
  }
}

void DrawBody(Image& img, const Look& k, Facing f, int step, int dy) {
  // Legs first, so the robe or the coat covers their tops.
  DrawLegs(img, k, f, step);
  const int top = 23 + dy;
  switch (k.who) {
    case kKyo: DrawKyoBody(img, f, top); break;
    case kKebiishi: DrawKebiishiBody(img, f, top); break;
    case kMolly: DrawMollyBody(img, f, top); break;
  }
}

// Where a shot leaves the tool, drawn over the outline once the figure is done; none when x < 0.
struct Muzzle {
  int x = -1, y = 0;
};

void DrawArms(Image& img, const Look& k, Facing f, Arms a, int dy, Muzzle* muzzle) {
  const int sy = 25 + dy;  // shoulder height
  const uint32_t sleeve = k.sleeve, hand = k.skin, tool = k.tool;
  switch (a) {
    case kArmsDown:
      if (f == kRight) {
        Rect(img, 18, sy, 4, 12, sleeve);
        Rect(img, 18, sy + 12, 4, 3, hand);
      } else {
        Rect(img, 9, sy, 3, 12, sleeve);
        Rect(img, 28, sy, 3, 12, sleeve);
        Rect(img, 9, sy + 12, 3, 3, hand);
        Rect(img, 28, sy + 12, 3, 3, hand);
      }
      break;
    case kShoot:
      if (f == kDown) {
        Rect(img, 9, sy, 3, 12, sleeve);
        Rect(img, 24, sy + 4, 6, 8, sleeve);
        Rect(img, 24, sy + 12, 6, 6, tool);
        *muzzle = {27, sy + 20};
      } else if (f == kRight) {
        Rect(img, 20, sy + 2, 11, 4, sleeve);
        Rect(img, 30, sy + 1, 7, 5, tool);
        *muzzle = {36, sy + 3};
      } else {
        Rect(img, 9, sy, 3, 12, sleeve);
        Rect(img, 27, sy - 12, 4, 14, sleeve);
        Rect(img, 26, sy - 18, 6, 6, tool);
        *muzzle = {29, sy - 21};
      }
      break;
    case kDigLow:
    case kDigHigh: {
      const uint32_t blade = Argb(170, 176, 186), handle = Argb(128, 84, 44);
      const bool low = a == kDigLow;
      if (f == kDown) {
        const int by = low ? 52 : 38;
        Seg(img, 28, sy + 2, 22, by - 4, handle, 2);
        Rect(img, 17, by - 4, 10, 6, blade);
        Rect(img, 24, sy + 2, 5, 8, sleeve);
        Rect(img, 11, sy + 2, 5, 8, sleeve);
      } else if (f == kRight) {
        const int bx = low ? 31 : 30, by = low ? 52 : 30;
        Seg(img, 20, sy + 4, bx, by, handle, 2);
        Rect(img, bx, by - 3, 7, 8, blade);
        Rect(img, 18, sy + 1, 6, 6, sleeve);
      } else {
        const int by = low ? 4 : 12;
        Seg(img, 27, sy + 4, 30, by + 6, handle, 2);
        Rect(img, 27, by, 8, 7, blade);
        Rect(img, 26, sy, 4, 8, sleeve);
        Rect(img, 10, sy, 4, 8, sleeve);
      }
      break;
    }
    case kCheerHigh:
    case kCheerMid: {
      const int up = a == kCheerHigh ? 14 : 6;
      Rect(img, 7, sy - up, 4, up + 2, sleeve);
      Rect(img, 29, sy - up, 4, up + 2, sleeve);
      Rect(img, 7, sy - up - 3, 4, 3, hand);
      Rect(img, 29, sy - up - 3, 4, 3, hand);
      break;
    }
  }
}

// A one-pixel ink line round everything drawn in the cell.
void Outline(Image& cell, uint32_t colour) {
  const Image before = cell;
  const auto drawn = [&](int x, int y) { return before.Contains(x, y) && before.Get(x, y) != tools::kColorKey; };
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))) {
        cell.Set(x, y, colour);
      }
    }
  }
}

void Flash(Image& img, int x, int y) {
  img.FillCircle(x, y, 3, Argb(255, 240, 120));
  img.FillCircle(x, y, 1, Argb(255, 255, 255));
}

// Every figure is drawn into a cell of its own and copied into the sheet, so that nothing (a flash, the top
// of the cap) reaches into a neighbouring cell.
Image NewCell() { return Image(kCellW, kCellH, tools::kColorKey); }

Image Figure(const Look& k, Facing f, int step, Arms arms) {
  Image cell = NewCell();
  const int bob = step != 0 ? -1 : 0;  // a walking figure rises a little
  Muzzle muzzle;
  // Arms behind the body when seen from behind.
  if (f == kUp) DrawArms(cell, k, f, arms, bob, &muzzle);
  DrawBody(cell, k, f, step, bob);
  DrawHead(cell, k, f, bob);
  if (f != kUp) DrawArms(cell, k, f, arms, bob, &muzzle);
  Outline(cell, kInk);
  if (muzzle.x >= 0) Flash(cell, muzzle.x, muzzle.y);
  return cell;
}

// Lying on the back, head to the left.
Image LyingDead(const Look& k) {
  Image cell = NewCell();
  Rect(cell, 26, 47, 10, 6, k.legs);
  Rect(cell, 34, 46, 4, 8, k.boots);
  switch (k.who) {
    case kKyo:
      Rect(cell, 10, 45, 17, 9, kCoat);
      Rect(cell, 10, 48, 17, 3, kNavySuit);
      Rect(cell, 10, 47, 17, 1, kOrange);
      Rect(cell, 10, 51, 17, 1, kOrange);
      Rect(cell, 34, 46, 1, 8, kOrange);
      break;
    case kKebiishi:
      Rect(cell, 26, 45, 10, 10, kHakama);
      Rect(cell, 10, 44, 17, 11, kRobe);
      Rect(cell, 20, 44, 2, 11, kCap);  // the belt
      Seg(cell, 12, 46, 16, 49, kUnderRobe);
      Seg(cell, 12, 52, 16, 49, kUnderRobe);
      break;
    case kMolly:
      Rect(cell, 10, 45, 17, 9, kShirt);
      Rect(cell, 16, 46, 11, 7, kOveralls);
      Rect(cell, 12, 46, 4, 2, kOveralls);
      Rect(cell, 12, 51, 4, 2, kOveralls);
      break;
  }
  Dot(cell, 7, 49, 5, k.skin);
  switch (k.who) {
    case kKyo:
      Rect(cell, 2, 45, 3, 9, k.hair);
      Rect(cell, 5, 44, 3, 2, k.hair);
      Rect(cell, 5, 53, 3, 2, k.hair);
      Rect(cell, 6, 42, 4, 2, kOrange);  // the headset
      break;
    case kKebiishi:
      Rect(cell, 2, 45, 3, 9, k.hair);
      Rect(cell, 0, 46, 3, 7, kCap);
      Rect(cell, 2, 45, 1, 9, kCapCord);
      break;
    case kMolly:
      Dot(cell, 2, 43, 2, k.hair);
      Dot(cell, 2, 55, 2, k.hair);
      Rect(cell, 2, 45, 3, 9, k.hair);
      Rect(cell, 5, 46, 1, 7, kBrass);  // the goggles
      break;
  }
  // Crossed-out eyes.
  for (const int ey : {46, 51}) {
    cell.Line(8, ey, 10, ey + 2, kInk);
    cell.Line(10, ey, 8, ey + 2, kInk);
  }
  Outline(cell, kInk);
  return cell;
}

Image Hit(const Look& k) {
  Image cell = Figure(k, kDown, 0, kCheerMid);
  // Eyes shut tight and a burst of pain.
  for (const int x : {15, 21}) {
    Rect(cell, x, 14, 4, 3, k.skin);
    Rect(cell, x, 15, 4, 1, kInk);
  }
  const uint32_t burst = Argb(255, 64, 48);
  cell.Line(2, 4, 8, 10, burst);
  cell.Line(38, 4, 32, 10, burst);
  cell.Line(2, 30, 8, 28, burst);
  cell.Line(38, 30, 32, 28, burst);
  return cell;
}

// The soul rising from a caught player: a pale ghost that keeps the shape of what the figure wears on its
// head.
Image Soul(const Look& k, int wave) {
  Image cell = NewCell();
  const uint32_t ghost = Argb(200, 236, 255), edge = Argb(120, 180, 240);
  Dot(cell, 20, 16, 9, ghost);
  Rect(cell, 11, 16, 19, 20, ghost);
  for (int i = 0; i < 4; ++i) {
    const int tx = 12 + i * 5 + (wave ? 2 : 0);
    Rect(cell, tx, 36, 4, 6 + ((i + wave) % 2) * 4, ghost);
  }
  switch (k.who) {
    case kKyo:
      Rect(cell, 29, 13, 2, 5, Argb(252, 214, 170));
      Seg(cell, 30, 12, 32, 8, Argb(150, 160, 190));
      break;
    case kKebiishi:
      Rect(cell, 16, 2, 8, 6, Argb(150, 160, 190));
      break;
    case kMolly:
      Dot(cell, 12, 9, 3, Argb(250, 214, 230));
      Dot(cell, 28, 9, 3, Argb(250, 214, 230));
      break;
  }
  Rect(cell, 16, 14, 2, 3, Argb(40, 60, 120));
  Rect(cell, 23, 14, 2, 3, Argb(40, 60, 120));
  Outline(cell, edge);
  return cell;
}

}  // namespace

Image CharacterSheet(int character) {
  const Look k = LookOf(character);
  Image img(8 * kCellW, 4 * kCellH, tools::kColorKey);
  const auto put = [&img](int column, int row, const Image& cell) { img.Copy(cell, column * kCellW, row * kCellH); };
  const Facing rows[3] = {kDown, kRight, kUp};
  for (int r = 0; r < 3; ++r) {
    // Columns 0, 40, 80: the walk (left foot, standing, right foot); 120-200 the same while shooting.
    for (int c = 0; c < 3; ++c) {
      put(c, r, Figure(k, rows[r], c - 1, kArmsDown));
      put(c + 3, r, Figure(k, rows[r], c - 1, kShoot));
    }
    put(6, r, Figure(k, rows[r], 0, kDigLow));
    put(7, r, Figure(k, rows[r], 0, kDigHigh));
  }
  put(0, 3, Figure(k, kDown, 0, kCheerHigh));
  put(1, 3, Figure(k, kDown, 0, kCheerMid));
  put(2, 3, Hit(k));
  put(3, 3, LyingDead(k));
  put(6, 3, Soul(k, 0));
  put(7, 3, Soul(k, 1));
  return img;
}

bool GenerateCharacterSheets(const std::string& root) {
  static constexpr const char* kFiles[3] = {"kyo.png", "kebiishi.png", "Molly.png"};
  for (int c = 0; c < 3; ++c) {
    const std::string path = root + "/data/graphics/" + kFiles[c];
    if (!tools::WritePng(path, CharacterSheet(c))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace datagen
