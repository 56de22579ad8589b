// The life-icon and rest-life bonus counts of a clear.
#include "play/BonusCountTasks.h"

#include <climits>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Score.h"
#include "play/StatusDispTask.h"

namespace {

// Frames a count spends gliding to its place before it starts paying; the per-frame velocity is
// the distance divided by this, so the glide ends on the target at frame 60.
constexpr int kGlideFrames = 60;

// Ends a count: marks the task dead and raises its done word, then clears the pointer, so the
// calls made on every later update write nothing more.
void Finish(Character& task, int32_t*& doneWord) {
  task.dead = 1;
  if (doneWord != nullptr) *doneWord = 1;
  doneWord = nullptr;
}

}  // namespace

LifeToScore::LifeToScore(int px, int py, int32_t icons, int32_t mode, int32_t* done)
    : Character(-1, px, py), scoreMode(mode), iconsLeft(icons), doneWord(done) {
  picture = CommonPictures::common;
  srcX = 0;
  srcY = 0;
  width = height = 50;
  hitShape = 0;
  // Example: from x 25 the icons move (325 - 25) / 60 = 5 pixels a frame and reach 325 when the
  // glide ends.
  vx = (325.0 - px) / kGlideFrames;
  vy = (275.0 - py) / kGlideFrames;
  drawLayer = 2;
  CharRegist(8);
}

LifeToScore::~LifeToScore() {
  if (owner != nullptr) owner->ForgetBonusTask(this);
}

void LifeToScore::Update() {
  if (phase == 0) {
    // Snaps to the exact target to drop any rounding left by the glide, and restarts the frame
    // count for the payment rhythm.
    if (frame == kGlideFrames) {
      vx = vy = 0;
      x = 325;
      y = 275;
      frame = 0;
      phase = 1;
    }
  } else if (frame % 20 == 10 && iconsLeft > 0) {
    int32_t points = 0;
    int c = -25;
    // When time ran out the icons are still counted off but pay 0 points; otherwise the first two
    // pay 500 and later ones 1000, whose popup c moves 5 pixels further left.
    if (StageState.timeUp == 0) {
      points = iconsConverted < 2 ? 500 : 1000;
      if (points == 1000) c = -30;
    }
    // The popup sits at the centre of the rightmost icon, the one this payment removes: with 3
    // left, x + 150 - 25 = x + 125, the middle of the icon drawn at x + 100.
    new PopScoreTask(static_cast<int>(x) + 50 * iconsLeft + c, static_cast<int>(y) + 10, points, 2);
    AddScore(points, scoreMode);
    --iconsLeft;
    ++iconsConverted;
    PlaySe(SoundEffect::Score);
  }
  x += vx;
  y += vy;
  // Reached on the frame the last icon is paid; a count given 0 icons ends on its first update,
  // before the glide.
  if (iconsLeft <= 0) Finish(*this, doneWord);
  ++frame;
  DrawRegist();
}

void LifeToScore::Draw() {
  for (int i = 0; i < iconsLeft && i < 100; ++i) {
    BlitGraphicRect(static_cast<int>(x) + 50 * i, static_cast<int>(y), 0, 0, 50, 50, picture, 1, 0, 0);
  }
}

RestToScore::RestToScore(int px, int py, int32_t lives, int32_t value, int32_t mode, int32_t* done)
    : Character(-1, px, py), scoreMode(mode), livesLeft(lives), valuePerLife(value), doneWord(done) {
  hitShape = 0;
  vx = (380.0 - px) / kGlideFrames;
  vy = (275.0 - py) / kGlideFrames;
  drawLayer = 2;
  CharRegist(8);
}

RestToScore::~RestToScore() {
  if (owner != nullptr) owner->ForgetBonusTask(this);
}

void RestToScore::Update() {
  if (phase == 0) {
    if (frame == kGlideFrames) {
      vx = vy = 0;
      x = 380;
      y = 275;
      frame = 0;
      phase = 1;
    }
  } else if (phase == 1) {
    // Only a life that exists is paid: with none left the count moves on instead of paying a phantom one
    // and never reaching zero.
    if (frame % 20 == 0 && livesLeft > 0) {
      new PopScoreTask(static_cast<int>(x) + 20, static_cast<int>(y), valuePerLife, 2);
      // Summed in 64 bits and clamped, so a large score stops at INT32_MAX.
      const int64_t s = static_cast<int64_t>(RunState.score) + valuePerLife;
      RunState.score = s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
      --livesLeft;
      PlaySe(SoundEffect::Score);
      UpdateScoreRecord(scoreMode);
    }
    // The no-miss bonus follows only when missedKind is 0; otherwise the count ends through Finish
    // below once the lives are paid.
    if (livesLeft <= 0 && RunState.missedKind == 0) {
      frame = 0;
      phase = 2;
    }
  } else if (phase == 2) {
    // From frame 110 the banner shows on frames 11 to 19 of every 20.
    if (frame >= 110) blink = (frame % 20 > 10) ? 1 : 0;
    if (frame == 110) {
      // Example: 100 per life gives a 50000-point bonus; 64 bits keep the product from
      // overflowing.
      const int64_t bonus = static_cast<int64_t>(valuePerLife) * 500;
      new PopScoreTask(static_cast<int>(x) + 20, static_cast<int>(y), static_cast<int32_t>(bonus), 2);
      const int64_t s = static_cast<int64_t>(RunState.score) + bonus;
      RunState.score = s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
      UpdateScoreRecord(scoreMode);
      PlaySe(SoundEffect::OneUp);
    }
    // The done word is raised at frame 230, while the task lingers until after frame 290 and ends
    // on a frame with the banner off.
    if (frame == 230 && doneWord != nullptr) *doneWord = 1;
    if (frame > 290 && blink == 0) dead = 1;
  }
  x += vx;
  y += vy;
  if (livesLeft <= 0 && RunState.missedKind != 0) Finish(*this, doneWord);
  ++frame;
  DrawRegist();
}

void RestToScore::Draw() {
  // With no lives left only the banner can show.
  if (livesLeft > 0) {
    DrawBitmapNumber(livesLeft, 2, static_cast<int>(x), static_cast<int>(y), 1, '0');
    DrawBitmapText("REST", static_cast<int>(x), static_cast<int>(y) + 25, 0);
  }
  if (blink) DrawBitmapText("NO MISS CLEAR!!!", 240, static_cast<int>(y), 1);
}
