// The skip banner: counts pause presses, slides in with the control to press, and forgets a lone press.
#include "screens/cutscenes/DemoSkipTask.h"

#include <cstdio>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/ControlNames.h"
#include "screens/MenuLook.h"

namespace {

constexpr int kTaskLayer = 8;
constexpr int32_t kForgetAfter = 180;  // frames without a counted press before the count starts over
// Pixels the banner moves per update: from x 800 it reaches a rest of 300 in 17 updates (the 17th
// step to 290 is clamped) and a rest of 200 in exactly 20.
constexpr int kSlide = 30;

// Settings.language 1 selects these forms; the third form takes a number where the others take a
// name.
constexpr ControlTextForms kEnglish = {
    "Skip this cutscene by pressing the %s key 3 times",
    "Skip this cutscene by pressing the %s button 3 times",
    "Skip this cutscene by pressing the %d button 3 times",
};
constexpr ControlTextForms kJapanese = {
    "%sキーを３回押すとデモをスキップ",
    "%sボタンを３回押すとデモをスキップ",
    "%dボタンを３回押すとデモをスキップ",
};

// The gauge is clamped: zero or fewer presses give the first string, and three or more give the
// last.
const char* Circles(int32_t presses) {
  if (presses <= 0) return "〇〇〇";
  if (presses == 1) return "●〇〇";
  if (presses == 2) return "●●〇";
  return "●●●";
}

}  // namespace

DemoSkipTask::DemoSkipTask(int32_t* word) : Character(-1, 0, 0), skipWord(word) {
  x = 800.0;
  y = 60.0;
  hitShape = 0;
  drawLayer = 2;
  restX = Settings.language == 1 ? 200 : 300;
  ReadKeyNames(keyNames);
  CharRegist(kTaskLayer);
}

void DemoSkipTask::Update() {
  if (phase == 0) {
    if (NewlyPressed(KeyConfig.padPause)) {
      // A press while the word is 1 belongs to the script: it is not counted, and the word is
      // cleared back to 0, so each such word covers one press.
      if (*skipWord == 0) {
        ++presses;
        frame = 0;
      }
      *skipWord = 0;
    }
    // Once three presses are counted the word becomes 2, and phase 1 stops all changes, leaving
    // the banner where it stands while it is still drawn each frame.
    if (presses >= 3) {
      *skipWord = 2;
      phase = 1;
    }
    if (presses >= 1) {
      FormatControlText(message, sizeof message, Settings.language == 1 ? kEnglish : kJapanese, keyNames,
                        Controls::Pause());
      if (x > restX) {
        x -= kSlide;
        if (x < restX) x = restX;
      }
    }
    // Only a counted press resets frame, so about 181 updates after the last one the count drops
    // to 0 and the banner slides back out by 30 per update, up to x 800.
    if (frame > kForgetAfter) {
      presses = 0;
      x += kSlide;
      if (x > 800) x = 800;
    }
    std::snprintf(circles, sizeof circles, "%s", ScreenText(Circles(presses)));
  }
  ++frame;
  DrawRegist();
}

void DemoSkipTask::Draw() {
  const int left = static_cast<int>(x);
  const int top = static_cast<int>(y);
  SetBlendMode(kBlendAlpha, 120);
  PaintRectangle(left, top, 800, top + 30, MakeColor(6, 12, 128), 1);
  SetBlendMode(kBlendNone, 0);
  DrawSmallText(left + 10, top + 7, circles);
  DrawSmallText(left + 80, top + 7, message);
}
