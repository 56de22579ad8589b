// The arcade staff roll and its close.
#include "screens/cutscenes/StaffRollArcadeTask.h"

#include <string>

#include "framework/BoundedText.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"

namespace {

// Both the roll and its credit lines register in this update layer.
constexpr int kScreenLayer = 8;
constexpr int kEntryPeriod = 342;
// Frames after the last entry before word 1 is written. At 0.8 pixels a frame, a name started at y
// 660 needs over 740 / 0.8 = 925 frames to pass y -80, so 930 lets the last name rise off first.
constexpr int kLastLinesFrames = 930;
constexpr double kRiseSpeed = -0.8;
constexpr int kShownCharacters = 100;

// "完" and "ＴＨＥ　ＥＮＤ" in cp932.
const char* Kan() {
  static const std::string text = platform::Utf8ToCp932("完");
  return text.c_str();
}
const char* TheEnd() {
  static const std::string text = platform::Utf8ToCp932("ＴＨＥ　ＥＮＤ");
  return text.c_str();
}

}  // namespace

StaffRollArcadeTask::StaffRollArcadeTask(MapData* m, int32_t* scriptWord) : Character(-1, 0, 0), word(scriptWord) {
  map = m;
  hitShape = 0;
  drawLayer = 7;
  entryCount = FillStaffCredits(StaffRoll::Arcade, headings, names);
  CharRegist(kScreenLayer);
}

void StaffRollArcadeTask::Update() {
  switch (phase) {
    case ArcadeRollPhase::Rolling:
      // Frame 0 already starts the first entry, so the seven arcade entries come at frames 0, 342,
      // … up to 2052.
      if (frame % kEntryPeriod == 0 && entry < entryCount) {
        // An entry with no name (the congratulation or the thanks) is a single centred line.
        // Otherwise the heading rises at x 240 and its name at x 400, 60 pixels lower.
        if (names[entry][0] == '\0') {
          new ScrollTextArcadeTask(kRiseSpeed, 240, 600, headings[entry], map, 1);
        } else {
          new ScrollTextArcadeTask(kRiseSpeed, 240, 600, headings[entry], map, 0);
          new ScrollTextArcadeTask(kRiseSpeed, 400, 660, names[entry], map, 0);
        }
        ++entry;
        if (entry == entryCount) {
          lastEntryFrame = frame;
          phase = ArcadeRollPhase::LastLines;
        }
      }
      break;
    case ArcadeRollPhase::LastLines:
      if (frame - lastEntryFrame > kLastLinesFrames) {
        if (word != nullptr) *word = 1;
        frame = 0;
        phase = ArcadeRollPhase::Closing;
      }
      break;
    case ArcadeRollPhase::Closing:
      // The roll stays here until another task writes 2 into the word.
      if (word != nullptr && *word == 2) {
        // The screen goes black first; the closing texts come up after it.
        if (blackAlpha < 255) {
          // The black takes 255 frames to become opaque. The texts then rise by 2 a frame and
          // reach 256 after 128 frames, which is clamped to 255.
          ++blackAlpha;
        } else {
          textAlpha += 2;
          if (textAlpha >= 255) {
            textAlpha = 255;
            *word = 3;
            phase = ArcadeRollPhase::Closed;
          }
        }
      }
      break;
    default:
      break;
  }
  ++frame;
  DrawRegist();
}

void StaffRollArcadeTask::Draw() {
  // The alphas start at 0, so the close fades in from nothing.
  if (phase < ArcadeRollPhase::Closing) return;
  SetBlendMode(kBlendAlpha, blackAlpha);
  PaintFilledRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0));
  SetBlendMode(kBlendAlpha, textAlpha);
  DrawFontTextCentered(200, Kan(), 1, kFontTextBufferSize - 1, 0, 0);
  DrawFontTextCentered(340, TheEnd(), 0, kFontTextBufferSize - 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}

ScrollTextArcadeTask::ScrollTextArcadeTask(double speed, int px, int py, const char* line, MapData* m,
                                           uint8_t isCentred)
    : Character(-1, px, py), centred(isCentred) {
  map = m;
  hitShape = 0;
  vy = speed;
  drawLayer = 11;
  FormatCp932(text, sizeof text, "%s", line != nullptr ? line : "");
  CharRegist(kScreenLayer);
}

void ScrollTextArcadeTask::Update() {
  // The check comes before the move, so a line is dropped one update after passing -80.
  if (y < -80) {
    dead = 1;
    return;
  }
  y += vy;
  ++frame;
  DrawRegist();
}

void ScrollTextArcadeTask::Draw() {
  // A centred line keeps only its y; its x is not used.
  if (centred) {
    DrawFontTextCentered(static_cast<int>(y), text, 0, kShownCharacters, 0, 1);
  } else {
    DrawFontText(static_cast<int>(x), static_cast<int>(y), text, 0, kShownCharacters, 1);
  }
}
