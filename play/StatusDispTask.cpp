// The status display and the energy refill.
#include "play/StatusDispTask.h"

#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/BonusCountTasks.h"

namespace {

// The energy gauge is refilled and drawn only after teleport or flash is unlocked.
bool EnergyUnlocked() { return RunState.teleportUnlocked != 0 || RunState.flashUnlocked != 0; }

void Cell(int x, int y, int sx, int sy, int w, int h) {
  BlitGraphicRect(x, y, sx, sy, w, h, CommonPictures::common, 1, 0, 0);
}

}  // namespace

// The refill slows with each third. Reaching 60 takes 600 frames at 0.1, the next 60 take 900 at
// 1/15, and the last 60 take 1200 at 0.05; 180 is full.
double EnergyRefillStep(double energy) {
  if (energy < 60) return 0.1;
  if (energy < 120) return 1.0 / 15.0;
  if (energy < 180) return 0.05;
  return 0;
}

StatusDispTask::StatusDispTask(int32_t kindOfMap, int cutscene, int32_t* done)
    : Character(-1, 0, 0), inCutscene(cutscene != 0 ? 1 : 0), top(cutscene != 0 ? -50 : 3), mapKind(kindOfMap),
      doneWord(done) {
  picture = CommonPictures::common;
  hitShape = 0;
  drawLayer = inCutscene ? 4 : 14;
  CharRegist(8);
}

// The bonus counts outlive the display if it dies first, so their back pointers and the done word
// are cut here.
StatusDispTask::~StatusDispTask() {
  if (lifeCount_ != nullptr) {
    lifeCount_->owner = nullptr;
    lifeCount_->doneWord = nullptr;
  }
  if (restCount_ != nullptr) {
    restCount_->owner = nullptr;
    restCount_->doneWord = nullptr;
  }
}

void StatusDispTask::ForgetBonusTask(const Character* task) {
  if (task == lifeCount_) lifeCount_ = nullptr;
  if (task == restCount_) restCount_ = nullptr;
}

void StatusDispTask::Update() {
  if (EnergyUnlocked()) {
    if (StageState.stageGo != 0 || inCutscene) {
      double step = EnergyRefillStep(StageState.energy);
      if (CheatFlags[4]) step *= 2;
      StageState.energy += step;
    }
    if (StageState.energy > 180) StageState.energy = 180;
    // The glow swings by 8 a frame between 0 and 255, clamping at each end and turning back.
    glowAlpha += glowRising ? 8 : -8;
    if (glowAlpha >= 255) {
      glowAlpha = 255;
      glowRising = 0;
    } else if (glowAlpha <= 0) {
      glowAlpha = 0;
      glowRising = 1;
    }
  }

  if (inCutscene) {
    // Once the cutscene's done word reads 1, the bar slides up 3 px a frame and dies above -50.
    if (doneWord != nullptr && *doneWord == 1) {
      top -= 3;
      if (top < -50) dead = 1;
    } else {
      top += 3;
      if (top > 3) top = 3;
    }
  } else if (StageState.victoryPose != 0 && lifeBonusStarted == 0) {
    // The life count starts once, on the first frame of the victory pose.
    lifeCount_ = new LifeToScore(50, top, StageState.hp, mapKind, &lifeBonusDone);
    lifeCount_->owner = this;
    lifeBonusStarted = 1;
  } else if ((mapKind == 28 || mapKind == 131) && StageState.victoryPose != 0 && lifeBonusDone == 1 &&
             restBonusStarted == 0) {
    // The frame counter runs only while the display waits to start the rest count.
    ++frame;
    if (frame >= 80) {
      // Only the final stages count rests, with 10000 for kind 28 and 20000 for 131.
      restCount_ = new RestToScore(10, top + 5, RunState.lives, mapKind == 28 ? 10000 : 20000, mapKind,
                                   &restBonusDone);
      restCount_->owner = this;
      restBonusStarted = 1;
    }
  } else if (restBonusDone == 1 && doneWord != nullptr) {
    *doneWord = 1;
  }
  DrawRegist();
}

void StatusDispTask::Draw() {
  const int t = top;
  if (t + 47 > 0) {
    SetBlendMode(kBlendAlpha, barAlpha);
    PaintFilledRectangle(0, 0, 800, t + 47, MakeColor(0, 0, 0));
    SetBlendMode(kBlendNone, 0);
  }
  if (restBonusStarted == 0) {
    DrawBitmapNumber(RunState.lives, 2, 10, t + 5, 1, '0');
    DrawBitmapText("REST", 10, t + 30, 0);
  }
  for (int i = 0; i < 3; ++i) {
    // Life icons show empty once the life bonus has started counting them into the score.
    const bool full = StageState.hp > i && lifeBonusStarted == 0;
    Cell(50 + 50 * i, t, full ? 0 : 50, 0, 50, 50);
  }
  Cell(210, t, 100, 0, 60, 50);
  for (int i = 0; i < 6; ++i) Cell(270 + 20 * i, t, StageState.shotGauge > i ? 160 : 180, 0, 20, 30);
  DrawBitmapText("SHOT", 240, t + 30, 0);
  if (EnergyUnlocked()) {
    const double energy = StageState.energy;
    for (int i = 0; i < 3; ++i) {
      const int cx = 410 + 60 * i;
      // Each cell holds 60 energy. For example, at 150 the first two cells glow full and the third
      // fills 30 px.
      if (energy >= 60 * (i + 1)) {
        Cell(cx, t, 0, 50, 60, 30);
        SetBlendMode(kBlendAdd, glowAlpha);
        Cell(cx, t, 0, 50, 60, 30);
        SetBlendMode(kBlendNone, 0);
      } else if (energy > 60 * i) {
        Cell(cx, t, 120, 50, 60, 30);
        Cell(cx, t, 60, 50, static_cast<int>(energy) - 60 * i, 30);
      } else {
        Cell(cx, t, 120, 50, 60, 30);
      }
    }
    DrawBitmapText("ENERGY", 410, t + 30, 0);
  }
  if (StageState.scoreShown != 0) {
    int32_t shown = RunState.score;
    if (shown > 99999999) shown = 99999999;
    DrawBitmapNumber(shown, 8, 640, t + 5, 1, '0');
    DrawBitmapText("SCORE", 750, t + 30, 0);
  }
  bool anyCheat = false;
  for (int i = 0; i < 6; ++i) {
    // On random and free-play stages the 50-lives cheat does not count.
    if (CheatFlags[i] && !(i == 0 && mapKind < 0)) anyCheat = true;
  }
  if (anyCheat) {
    DrawBitmapText("CHEAT", 676, 588, 0);
    // One 10 px lamp is drawn per cheat flag, lit or dark.
    for (int i = 0; i < 6; ++i) Cell(736 + 10 * i, 588, CheatFlags[i] ? 380 : 390, 0, 10, 10);
  }
}
