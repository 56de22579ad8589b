// Draws the three player figures in every pose the game cuts from their sheets.
#include "tools/datagen/CharacterSheetGenerator.h"

#include <cstdio>

namespace datagen {
namespace {

using tools::Argb;
using tools::Image;

constexpr int kCellW = 40;
constexpr int kCellH = 60;

enum Facing { kDown, kRight, kUp };
enum Arms { kArmsDown, kShoot, kDigLow, kDigHigh, kCheerHigh, kCheerMid };

struct Look {
  uint32_t suit;     // body
  uint32_t trim;     // belts, seams, sash
  uint32_t legs;
  uint32_t skin;
  uint32_t hair;
  uint32_t eyes;     // eyes or visor
  uint32_t tool;     // what the hands hold
  bool tallHat;      // an official's tall black hat
  bool robe;         // a long robe to the ankles
  bool twinTails;    // hair tied at both sides
  bool visor;        // a band across the eyes
};

Look LookOf(int character) {
  switch (character) {
    case 1:  // Kebiishi: a dark official robe and a tall hat
      return {Argb(32, 36, 64), Argb(196, 40, 48), Argb(24, 24, 36), Argb(244, 220, 196), Argb(20, 20, 20),
              Argb(20, 20, 20), Argb(120, 84, 40), true, true, false, false};
    case 2:  // Molly: a pink dress with twin tails
      return {Argb(236, 104, 168), Argb(255, 236, 120), Argb(250, 220, 220), Argb(252, 224, 200),
              Argb(250, 210, 70), Argb(40, 80, 170), Argb(160, 96, 220), false, false, true, false};
    default:  // Kyo: a light suit of the future with a gun
      return {Argb(226, 234, 242), Argb(40, 196, 232), Argb(150, 164, 184), Argb(248, 212, 176), Argb(120, 72, 32),
              Argb(40, 220, 255), Argb(64, 68, 80), false, false, false, true};
  }
}

void Rect(Image& img, int ox, int oy, int x, int y, int w, int h, uint32_t c) { img.FillRect(ox + x, oy + y, w, h, c); }
void Dot(Image& img, int ox, int oy, int x, int y, int r, uint32_t c) { img.FillCircle(ox + x, oy + y, r, c); }
void Seg(Image& img, int ox, int oy, int x0, int y0, int x1, int y1, uint32_t c, int thick = 1) {
  for (int t = 0; t < thick; ++t) {
    img.Line(ox + x0 + t, oy + y0, ox + x1 + t, oy + y1, c);
    img.Line(ox + x0, oy + y0 + t, ox + x1, oy + y1 + t, c);
  }
}

void DrawHead(Image& img, int ox, int oy, const Look& k, Facing f, int dy) {
  const int hy = 15 + dy;
  Dot(img, ox, oy, 20, hy, 7, k.skin);
  const uint32_t outline = Argb(40, 30, 30);
  img.OutlineRect(ox + 13, oy + hy - 7, 1, 1, outline);
  // Hair: the top of the head, all of it seen from behind.
  if (f == kUp) {
    Dot(img, ox, oy, 20, hy, 7, k.hair);
  } else {
    Rect(img, ox, oy, 13, hy - 8, 15, 5, k.hair);
    if (f == kRight) Rect(img, ox, oy, 13, hy - 5, 4, 8, k.hair);
  }
  if (k.twinTails) {
    if (f != kRight) Dot(img, ox, oy, 11, hy + 2, 3, k.hair);
    Dot(img, ox, oy, 29, hy + 2, 3, k.hair);
    if (f == kRight) Dot(img, ox, oy, 12, hy + 3, 3, k.hair);
  }
  if (k.tallHat) {
    Rect(img, ox, oy, 15, hy - 17, 10, 11, Argb(16, 16, 20));
    Rect(img, ox, oy, 17, hy - 19, 6, 3, Argb(16, 16, 20));
    Rect(img, ox, oy, 14, hy - 7, 12, 2, Argb(16, 16, 20));
  }
  if (f == kDown) {
    if (k.visor) {
      Rect(img, ox, oy, 14, hy - 2, 13, 3, k.eyes);
    } else {
      Rect(img, ox, oy, 16, hy - 1, 2, 2, k.eyes);
      Rect(img, ox, oy, 22, hy - 1, 2, 2, k.eyes);
    }
    Rect(img, ox, oy, 19, hy + 3, 3, 1, Argb(180, 90, 80));
  } else if (f == kRight) {
    if (k.visor) {
      Rect(img, ox, oy, 21, hy - 2, 7, 3, k.eyes);
    } else {
      Rect(img, ox, oy, 23, hy - 1, 2, 2, k.eyes);
    }
    Rect(img, ox, oy, 27, hy + 1, 1, 1, k.skin);
  }
}

void DrawBody(Image& img, int ox, int oy, const Look& k, Facing f, int step, int dy) {
  const int top = 23 + dy;
  const int narrow = f == kRight ? 2 : 0;
  // Legs first, so the robe or the jacket covers their tops.
  const int l = f == kRight ? step * 3 : 0;
  const int liftL = step < 0 ? 2 : 0, liftR = step > 0 ? 2 : 0;
  if (f == kRight) {
    Rect(img, ox, oy, 17 + l, 40, 5, 15, k.legs);
    Rect(img, ox, oy, 18 - l, 40, 5, 15, k.legs);
    Rect(img, ox, oy, 17 + l, 55, 8, 3, Argb(50, 40, 40));
    Rect(img, ox, oy, 18 - l, 55, 8, 3, Argb(70, 60, 60));
  } else {
    Rect(img, ox, oy, 14, 40, 5, 15 - liftL, k.legs);
    Rect(img, ox, oy, 21, 40, 5, 15 - liftR, k.legs);
    Rect(img, ox, oy, 13, 55 - liftL, 7, 3, Argb(50, 40, 40));
    Rect(img, ox, oy, 20, 55 - liftR, 7, 3, Argb(50, 40, 40));
  }
  if (k.robe) {
    for (int row = 0; row < 30; ++row) {
      const int half = 8 - narrow + row / 4;
      Rect(img, ox, oy, 20 - half, top + row, 2 * half, 1, k.suit);
    }
    Rect(img, ox, oy, 14 + narrow, top + 10, 12 - 2 * narrow, 3, k.trim);  // sash
    if (f == kDown) Seg(img, ox, oy, 20, top, 20, top + 28, Argb(60, 66, 100));
  } else {
    Rect(img, ox, oy, 12 + narrow, top, 16 - 2 * narrow, 18, k.suit);
    Rect(img, ox, oy, 12 + narrow, top + 13, 16 - 2 * narrow, 2, k.trim);  // belt
    if (k.twinTails) {  // a skirt
      for (int row = 0; row < 7; ++row) Rect(img, ox, oy, 11 + narrow - row / 2, top + 15 + row, 18 - 2 * narrow + row, 1, k.suit);
    } else if (f == kDown) {
      Seg(img, ox, oy, 20, top + 1, 20, top + 12, k.trim);  // the suit's seam
      Rect(img, ox, oy, 13, top + 1, 3, 3, k.trim);
      Rect(img, ox, oy, 24, top + 1, 3, 3, k.trim);
    } else if (f == kUp) {
      Rect(img, ox, oy, 15, top + 2, 10, 6, k.trim);  // a back pack
    }
  }
}

void Flash(Image& img, int x, int y) {
  img.FillCircle(x, y, 3, Argb(255, 240, 120));
  img.FillCircle(x, y, 1, Argb(255, 255, 255));
}

void DrawArms(Image& img, int ox, int oy, const Look& k, Facing f, Arms a, int dy) {
  const int sy = 25 + dy;  // shoulder height
  const uint32_t sleeve = k.suit, hand = k.skin, tool = k.tool;
  switch (a) {
    case kArmsDown:
      if (f == kRight) {
        Rect(img, ox, oy, 18, sy, 4, 12, sleeve);
        Rect(img, ox, oy, 18, sy + 12, 4, 3, hand);
      } else {
        Rect(img, ox, oy, 9, sy, 3, 12, sleeve);
        Rect(img, ox, oy, 28, sy, 3, 12, sleeve);
        Rect(img, ox, oy, 9, sy + 12, 3, 3, hand);
        Rect(img, ox, oy, 28, sy + 12, 3, 3, hand);
      }
      break;
    case kShoot:
      if (f == kDown) {
        Rect(img, ox, oy, 9, sy, 3, 12, sleeve);
        Rect(img, ox, oy, 24, sy + 4, 6, 8, sleeve);
        Rect(img, ox, oy, 24, sy + 12, 6, 6, tool);
        Flash(img, ox + 27, oy + sy + 20);
      } else if (f == kRight) {
        Rect(img, ox, oy, 20, sy + 2, 12, 4, sleeve);
        Rect(img, ox, oy, 31, sy + 1, 7, 5, tool);
        Flash(img, ox + 38, oy + sy + 3);
      } else {
        Rect(img, ox, oy, 9, sy, 3, 12, sleeve);
        Rect(img, ox, oy, 27, sy - 12, 4, 14, sleeve);
        Rect(img, ox, oy, 26, sy - 18, 6, 6, tool);
        Flash(img, ox + 29, oy + sy - 21);
      }
      break;
    case kDigLow:
    case kDigHigh: {
      const uint32_t blade = Argb(170, 176, 186), handle = Argb(128, 84, 44);
      const bool low = a == kDigLow;
      if (f == kDown) {
        const int by = low ? 52 : 38;
        Seg(img, ox, oy, 28, sy + 2, 22, by - 4, handle, 2);
        Rect(img, ox, oy, 17, by - 4, 10, 6, blade);
        Rect(img, ox, oy, 24, sy + 2, 5, 8, sleeve);
        Rect(img, ox, oy, 11, sy + 2, 5, 8, sleeve);
      } else if (f == kRight) {
        const int bx = low ? 32 : 30, by = low ? 52 : 30;
        Seg(img, ox, oy, 20, sy + 4, bx, by, handle, 2);
        Rect(img, ox, oy, bx, by - 3, 7, 8, blade);
        Rect(img, ox, oy, 18, sy + 1, 6, 6, sleeve);
      } else {
        const int by = low ? 4 : 12;
        Seg(img, ox, oy, 27, sy + 4, 30, by + 6, handle, 2);
        Rect(img, ox, oy, 27, by, 8, 7, blade);
        Rect(img, ox, oy, 26, sy, 4, 8, sleeve);
        Rect(img, ox, oy, 10, sy, 4, 8, sleeve);
      }
      break;
    }
    case kCheerHigh:
    case kCheerMid: {
      const int up = a == kCheerHigh ? 14 : 6;
      Rect(img, ox, oy, 7, sy - up, 4, up + 2, sleeve);
      Rect(img, ox, oy, 29, sy - up, 4, up + 2, sleeve);
      Rect(img, ox, oy, 7, sy - up - 3, 4, 3, hand);
      Rect(img, ox, oy, 29, sy - up - 3, 4, 3, hand);
      break;
    }
  }
}

void DrawFigure(Image& img, int ox, int oy, const Look& k, Facing f, int step, Arms arms) {
  const int bob = step != 0 ? -1 : 0;  // a walking figure rises a little
  // Arms behind the body when seen from behind.
  if (f == kUp) DrawArms(img, ox, oy, k, f, arms, bob);
  DrawBody(img, ox, oy, k, f, step, bob);
  DrawHead(img, ox, oy, k, f, bob);
  if (f != kUp) DrawArms(img, ox, oy, k, f, arms, bob);
}

void DrawLyingDead(Image& img, int ox, int oy, const Look& k) {
  Rect(img, ox, oy, 4, 46, 28, 9, k.suit);
  Rect(img, ox, oy, 4, 50, 28, 2, k.trim);
  Rect(img, ox, oy, 26, 48, 12, 4, k.legs);
  Dot(img, ox, oy, 7, 48, 6, k.skin);
  Rect(img, ox, oy, 3, 42, 6, 3, k.hair);
  if (k.tallHat) Rect(img, ox, oy, 0, 38, 5, 10, Argb(16, 16, 20));
  // Crossed-out eyes.
  img.Line(ox + 5, oy + 46, ox + 7, oy + 48, Argb(30, 30, 30));
  img.Line(ox + 7, oy + 46, ox + 5, oy + 48, Argb(30, 30, 30));
}

void DrawHit(Image& img, int ox, int oy, const Look& k) {
  DrawFigure(img, ox, oy, k, kDown, 0, kCheerMid);
  // Eyes shut tight and a burst of pain.
  Rect(img, ox, oy, 15, 14, 4, 1, Argb(30, 30, 30));
  Rect(img, ox, oy, 21, 14, 4, 1, Argb(30, 30, 30));
  const uint32_t burst = Argb(255, 64, 48);
  img.Line(ox + 2, oy + 4, ox + 8, oy + 10, burst);
  img.Line(ox + 38, oy + 4, ox + 32, oy + 10, burst);
  img.Line(ox + 2, oy + 30, ox + 8, oy + 28, burst);
  img.Line(ox + 38, oy + 30, ox + 32, oy + 28, burst);
}

void DrawSoul(Image& img, int ox, int oy, const Look& k, int wave) {
  const uint32_t ghost = Argb(200, 236, 255), edge = Argb(120, 180, 240);
  Dot(img, ox, oy, 20, 16, 9, ghost);
  Rect(img, ox, oy, 11, 16, 19, 20, ghost);
  for (int i = 0; i < 4; ++i) {
    const int tx = 12 + i * 5 + (wave ? 2 : 0);
    Rect(img, ox, oy, tx, 36, 4, 6 + ((i + wave) % 2) * 4, ghost);
  }
  img.OutlineRect(ox + 11, oy + 16, 19, 1, edge);
  Rect(img, ox, oy, 16, 14, 2, 3, Argb(40, 60, 120));
  Rect(img, ox, oy, 23, 14, 2, 3, Argb(40, 60, 120));
  if (k.tallHat) Rect(img, ox, oy, 16, 2, 8, 6, Argb(150, 160, 190));
  if (k.twinTails) {
    Dot(img, ox, oy, 10, 18, 3, Argb(250, 240, 200));
    Dot(img, ox, oy, 30, 18, 3, Argb(250, 240, 200));
  }
}

}  // namespace

Image CharacterSheet(int character) {
  const Look k = LookOf(character);
  Image img(8 * kCellW, 4 * kCellH, tools::kColorKey);
  const Facing rows[3] = {kDown, kRight, kUp};
  for (int r = 0; r < 3; ++r) {
    const int oy = r * kCellH;
    // Columns 0, 40, 80: the walk (left foot, standing, right foot); 120-200 the same while shooting.
    for (int c = 0; c < 3; ++c) {
      DrawFigure(img, c * kCellW, oy, k, rows[r], c - 1, kArmsDown);
      DrawFigure(img, (c + 3) * kCellW, oy, k, rows[r], c - 1, kShoot);
    }
    DrawFigure(img, 6 * kCellW, oy, k, rows[r], 0, kDigLow);
    DrawFigure(img, 7 * kCellW, oy, k, rows[r], 0, kDigHigh);
  }
  const int oy = 3 * kCellH;
  DrawFigure(img, 0, oy, k, kDown, 0, kCheerHigh);
  DrawFigure(img, kCellW, oy, k, kDown, 0, kCheerMid);
  DrawHit(img, 2 * kCellW, oy, k);
  DrawLyingDead(img, 3 * kCellW, oy, k);
  DrawSoul(img, 6 * kCellW, oy, k, 0);
  DrawSoul(img, 7 * kCellW, oy, k, 1);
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
