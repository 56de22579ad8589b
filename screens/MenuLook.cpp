// The shared menu look and the language pick.
#include "screens/MenuLook.h"

#include <map>
#include <string>

#include "framework/Settings.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"

const char* ScreenText(const char* utf8) {
  if (utf8 == nullptr) return nullptr;
  // Keyed by the literal's address: each source text is converted once. Node-based, so the stored
  // strings never move.
  static std::map<const char*, std::string> converted;
  auto it = converted.find(utf8);
  // A miss converts and stores the text once; a hit returns the stored copy, so two equal texts at
  // different addresses are converted and kept separately.
  if (it == converted.end()) it = converted.emplace(utf8, platform::Utf8ToCp932(utf8)).first;
  return it->second.c_str();
}

const char* ByLanguage(const char* japanese, const char* english) {
  if (Settings.language == 0) return ScreenText(japanese);
  if (Settings.language == 1) return ScreenText(english);
  return nullptr;
}

int32_t MenuPulse(int32_t frame) {
  // The frame is folded into 0..59 (the % result keeps the sign, so frame −1 becomes 59), then the
  // second half is mirrored: frame 45 gives t 15 and strength 150, and frame 30 gives the peak
  // 240.
  int32_t t = frame % 60;
  if (t < 0) t += 60;
  if (t >= 30) t = 60 - t;
  return 60 + 6 * t;
}

int32_t MenuIconCellX(int32_t frame) {
  // Frame 13 gives step 3 and cell 180; a negative frame is brought back into 0..3 the same way.
  int32_t step = (frame / 4) % 4;
  if (step < 0) step += 4;
  return 60 + 40 * step;
}

void DrawMenuBar(int x1, int y1, int x2, int y2, int strength) {
  SetBlendMode(kBlendAdd, strength);
  PaintFilledRectangle(x1, y1, x2, y2, MakeColor(20, 0, 200));
  // Blending is reset so text drawn after the bar is not added as well.
  SetBlendMode(kBlendNone, 0);
}

void DrawMenuCursor(int x, int y, int cellX) {
  BlitGraphicRect(x, y, cellX, 180, 40, 40, CommonPictures::frame, 1, 0, 0);
}

void DrawMenuText(int x, int y, const char* text) {
  if (text == nullptr) return;
  DrawFontText(x, y, text, 0, kFontTextBufferSize - 1, 0);
}

void DrawMenuTextCentered(int y, const char* text) {
  if (text == nullptr) return;
  DrawFontTextCentered(y, text, 0, kFontTextBufferSize - 1, 0, 0);
}

void DrawBlackOverlay(int opacity) {
  if (opacity <= 0) return;
  SetBlendMode(kBlendAlpha, opacity > 255 ? 255 : opacity);
  PaintFilledRectangle(0, 0, 800, 600, MakeColor(0, 0, 0));
  SetBlendMode(kBlendNone, 0);
}
