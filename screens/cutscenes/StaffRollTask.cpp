// The story staff roll, its scrolling lines and the belt behind them.
#include "screens/cutscenes/StaffRollTask.h"

#include "framework/BoundedText.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

constexpr int kScreenLayer = 8;
constexpr int kBandHeight = 80;
// Negative, so every credit line moves one pixel left per frame.
constexpr double kLineSpeed = -1.0;

// With the story roll's start of 0 and endFrame 2110, the span is 2110 frames.
int SpanOf(const StaffRollTask& roll) { return roll.endFrame - roll.startFrame; }

}  // namespace

StaffRollTask::StaffRollTask(int32_t start, MapData* m) : Character(-1, 0, 0), startFrame(start) {
  map = m;
  hitShape = 0;
  drawLayer = 0;
  entryCount = FillStaffCredits(StaffRoll::Story, headings, names);
  CharRegist(kScreenLayer);
}

// Example: a span of 2110 gives 2110 - 2110/6 = 1759, to which the screen width and the last
// heading's pixel width are added, the distance a line crosses at one pixel per frame before it
// has wholly left.
int32_t StaffRollTask::DoneAfterFrame() const {
  const int span = SpanOf(*this);
  const int lastIndex = entryCount - 1;
  // With no entries, index -1 is never read and an empty heading is measured instead.
  const char* last = lastIndex >= 0 ? headings[lastIndex] : "";
  const int width = MeasureText(last, static_cast<int>(Cp932FittingLength(last, kCreditEntryBytes - 1)),
                                GameFonts::DefaultFont, 0);
  return span - span / 6 + kScreenWidth + width;
}

void StaffRollTask::Update() {
  const int span = SpanOf(*this);
  // Integer division: a span of 2110 starts entries at frames 0, 351, 702 and so on, each only
  // while entries remain.
  const int step = span / 6;
  if (frame < span) {
    // A span shorter than six frames has no step; its entries then all start in its first frame.
    if ((step <= 0 || frame % step == 0) && entry < entryCount) {
      // The belt is made with the first entry and keeps a pointer to this task's `done`, fading
      // out once it is set.
      if (entry == 0) new StaffBackBeltTask(0, 40, kBandHeight, &done);
      // Entries with a name show two lines at y 50 and 88; heading-only ones show one line at 70,
      // inside the belt from y 40 to 120.
      if (names[entry][0] != '\0') {
        new ScrollTextTask(kLineSpeed, 50, headings[entry], map);
        new ScrollTextTask(kLineSpeed, 88, names[entry], map);
      } else {
        new ScrollTextTask(kLineSpeed, 70, headings[entry], map);
      }
      ++entry;
    }
  } else if (frame > DoneAfterFrame()) {
    done = 1;
  }
  ++frame;
  DrawRegist();
}

ScrollTextTask::ScrollTextTask(double speed, int lineY, const char* line, MapData* m) : Character(-1, 800, lineY) {
  map = m;
  hitShape = 0;
  vx = speed;
  drawLayer = 11;
  const int length = FormatCp932(text, sizeof text, "%s", line != nullptr ? line : "");
  textWidth = MeasureText(text, length, GameFonts::DefaultFont, 0);
  CharRegist(kScreenLayer);
}

void ScrollTextTask::Update() {
  // At speed -1 a line of width w leaves after about 800 + w frames.
  if (x + textWidth < 0) {
    dead = 1;
    return;
  }
  x += vx;
  ++frame;
  DrawRegist();
}

void ScrollTextTask::Draw() {
  RenderText(static_cast<int>(x), static_cast<int>(y), text, MakeColor(kTextRed, kTextGreen, kTextBlue),
             GameFonts::DefaultFont, MakeColor(0, 0, 0), 0);
}

StaffBackBeltTask::StaffBackBeltTask(int bx, int by, int bandHeight, const uint8_t* done)
    : Character(-1, bx, by), rollDone(done) {
  height = bandHeight;
  hitShape = 0;
  drawLayer = 13;
  CharRegist(kScreenLayer);
}

void StaffBackBeltTask::Update() {
  // Fading in or out at 5 per frame takes 32 frames each way; between them the belt holds at 160
  // until the roll's `done` is set.
  if (phase == 0) {
    alpha += 5;
    if (alpha >= 160) {
      alpha = 160;
      phase = 1;
    }
  } else if (rollDone != nullptr && *rollDone != 0) {
    alpha -= 5;
    if (alpha <= 0) {
      alpha = 0;
      dead = 1;
      return;
    }
  }
  ++frame;
  DrawRegist();
}

void StaffBackBeltTask::Draw() {
  const int top = static_cast<int>(y);
  const ColorCode white = MakeColor(255, 255, 255);
  // White under a dark blue brightness: the band and its edges come out in (6, 12, 128).
  SetBrightness(6, 12, 128);
  SetBlendMode(kBlendAlpha, alpha);
  PaintFilledRectangle(0, top, kScreenWidth, top + height, white);
  // Twelve 2-pixel strips on each side: j runs 0, 2 up to 22 outward while k falls from 11 to 0,
  // so at alpha 160 the nearest strip asks 293 and the farthest 0.
  for (int k = 11; k >= 0; --k) {
    const int j = 2 * (11 - k);
    // The strips nearest the band ask for more than full strength; the blend clamps it to 255.
    SetBlendMode(kBlendAlpha, alpha * k / 6);
    PaintFilledRectangle(0, top - j - 2, kScreenWidth, top - j, white);
    PaintFilledRectangle(0, top + height + j, kScreenWidth, top + height + j + 2, white);
  }
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
}
