// Adding points, extra lives by the threshold tables, the high-score records, and the rising score number.
#include "play/Score.h"

#include <climits>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

const int32_t* ThresholdTable(int32_t mode) {
  if (mode >= 0 && mode <= 99) return ExtraLifeThresholds.story;
  if (mode >= 100 && mode <= 199) return ExtraLifeThresholds.arcade;
  return nullptr;
}

// Records exist for characters 0 and 1 only.
int RecordSlot() { return RunState.character == 1 ? 1 : 0; }

bool AnyOfCheats(int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (CheatFlags[i]) return true;
  }
  return false;
}

int32_t ClampScore(int64_t s) {
  if (s > INT32_MAX) return INT32_MAX;
  if (s < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(s);
}

int DecimalDigits(int32_t n) {
  int d = 1;
  while (n >= 10 && d < 8) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

int ExtraLivesCrossed(int64_t before, int64_t after, int32_t mode) {
  const int32_t* table = ThresholdTable(mode);
  if (table == nullptr) return 0;
  int d = 0;
  for (int k = 0; k < 50; ++k) {
    if (before < table[k] && table[k] <= after) ++d;
  }
  return d;
}

void UpdateScoreRecord(int32_t mode) {
  const int32_t score = RunState.score;
  if (score <= 0) return;
  if (mode >= 0 && mode <= 99) {
    if (!AnyOfCheats(0, 5) && score > PlayRecords.storyHighScore) PlayRecords.storyHighScore = score;
  } else if (mode >= 100 && mode <= 199) {
    int32_t& record = PlayRecords.arcadeHighScore[RecordSlot()];
    if (!AnyOfCheats(0, 5) && score > record) record = score;
  } else if (mode == -1) {
    // The 50-lives cheat does not block the random mode's record.
    int32_t& record = PlayRecords.randomHighScore[RecordSlot()];
    if (!AnyOfCheats(1, 5) && score > record) record = score;
  }
}

void AddScore(int32_t points, int32_t mode) {
  const int64_t before = RunState.score;
  const int64_t after = before + points;
  const int d = ExtraLivesCrossed(before, after, mode);
  // A stage replayed after a miss that itself granted the last extra life grants none.
  if (d >= 1 && !(mode == RunState.lastScoreMode && mode == RunState.missedKind)) {
    RunState.lives += d;
    new PopScoreTask(static_cast<int>(StageState.playerX) - 10, static_cast<int>(StageState.playerY), -d, 2);
    PlaySe(SoundEffect::OneUp);
    RunState.lastScoreMode = mode;
    if (RunState.lives > 99) RunState.lives = 99;
  }
  RunState.score = ClampScore(after);
  UpdateScoreRecord(mode);
}

PopScoreTask::PopScoreTask(int px, int py, int32_t n, int list) : Character(-1, px, py), value(n) {
  y = (n < 0 || n > 999) ? py - 20 : py - 10;
  vy = -2;
  hitShape = 0;
  drawLayer = list;
  CharRegist(8);
}

void PopScoreTask::Update() {
  if (frame == 0 && value > 0) {
    digits = DecimalDigits(value);
    x -= value < 1000 ? 5 * digits : 10 * digits;  // centres the number on the point
  }
  vy += 0.1;
  if (vy > 0) vy = 0;
  if (vy <= -0.1) y += vy;
  if (frame >= 91) {
    alpha -= 15;
    if (alpha <= 0) {
      alpha = 0;
      dead = 1;
    }
  }
  ++frame;
  DrawRegist();
}

void PopScoreTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  SetBlendMode(kBlendAlpha, alpha);
  if (value >= 0) {
    DrawBitmapNumber(value, digits, sx, sy, value > 999 ? 1 : 0, ' ');
  } else {
    // Every digit of the lives granted, so ten or more do not show as a single digit.
    const int32_t lives = value == INT32_MIN ? INT32_MAX : -value;
    const int n = DecimalDigits(lives);
    DrawBitmapNumber(lives, n, sx, sy, 1, ' ');
    DrawBitmapText("UP", sx + 20 * n, sy, 1);
  }
  SetBlendMode(kBlendNone, 0);
}
