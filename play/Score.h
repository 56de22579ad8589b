// The score: the one routine through which points are added (with extra lives and records), and the
// rising score number shown where points were earned.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// Adds points in a score mode (the map kind: story 0..99, arcade 100..199, cutscene 200+, random -1,
// free play -2); grants extra lives at the thresholds and keeps the high-score records.
void AddScore(int32_t points, int32_t mode);

// Raises the high-score record of a score mode to the current score, unless a cheat blocks that record.
void UpdateScoreRecord(int32_t mode);

// The number of extra-life thresholds of the mode's table crossed by going from `before` to `after`
// (0 for modes without a table).
int ExtraLivesCrossed(int64_t before, int64_t after, int32_t mode);

// A rising number at a field position: value >= 0 shows the points, -n shows "nUP".
class PopScoreTask : public Character {
 public:
  PopScoreTask(int x, int y, int32_t value, int drawList);
  void Update() override;
  void Draw() override;

  int32_t alpha = 255;
  int32_t value;
  int32_t digits = 1;
};
