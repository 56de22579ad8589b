// Shared by the tests of the screens the title opens in code and of the free-play editor: opening an
// item of the main menu the way the title does, reading cp932 texts, and checking that a picture cell
// shows on the presented frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "framework/GameState.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

namespace screens_test {

// From the logo to the menu, then confirms a menu item with the decide key. This edition's menu moves
// only among three items, so the cursor is put on the item as the title's tables would have it; the
// test sets the unlocks the stage flow would have set.
inline void ConfirmMenuItem(ScenarioHarness& h, int32_t item) {
  WalkToMenu(h);
  ASSERT_NE(Title(), nullptr);
  Title()->cursor = item;
  Tap(h, KeyCode::Z);
}

inline std::string Utf8(const char* cp932) { return platform::Cp932ToUtf8(cp932); }

// Of the opaque pixels (not the colour key) of a picture's cell, the share that the presented frame shows
// unchanged with the cell's top-left at (x, y), drawn at the given whole-number scale.
inline double CellShown(const ScenarioHarness& h, GraphicHandle picture, int srcX, int srcY, int w, int hgt, int x,
                        int y, int scale = 1) {
  int opaque = 0, same = 0;
  for (int sy = 0; sy < hgt; ++sy) {
    for (int sx = 0; sx < w; ++sx) {
      const uint32_t p = platform::ReadPixel(picture, srcX + sx, srcY + sy);
      if (p == 0x00FF00u) continue;
      ++opaque;
      // The middle of the scaled pixel, away from the edges a scaler may round either way.
      same += h.Pixel(x + scale * sx + scale / 2, y + scale * sy + scale / 2) == p ? 1 : 0;
    }
  }
  return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
}

inline int Red(uint32_t c) { return static_cast<int>((c >> 16) & 255); }
inline int Green(uint32_t c) { return static_cast<int>((c >> 8) & 255); }
inline int Blue(uint32_t c) { return static_cast<int>(c & 255); }

}  // namespace screens_test
