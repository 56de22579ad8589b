// The story, arcade and random line-ups.
#include "play/StageLineups.h"

#include <cstdint>

#include "framework/GameState.h"
#include "platform/Platform.h"
#include "play/PlacementSlots.h"

namespace {

// One entry per placement slot; each line-up row and PlacementSlots hold this many list indices.
constexpr int kSlots = 15;

// List indices per slot, -1 empty; row k is story stage k + 1.
constexpr int8_t kStoryLineups[28][kSlots] = {
    { 0, -1,  0, -1,  0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 1
    { 0, -1,  1, -1,  0, -1, -1,  0, -1, -1, -1, -1, -1, -1, -1},  // 2
    {-1,  1, -1,  1, -1,  0, -1,  0, -1,  0, -1, -1, -1, -1, -1},  // 3
    { 0, -1,  1, -1,  0, -1,  2, -1,  2, -1, -1, -1, -1, -1, -1},  // 4
    {-1,  1, -1,  1, -1,  2, -1,  2, -1,  2, -1, -1, -1, -1, -1},  // 5
    {-1, -1,  3, -1, -1,  0, -1,  1, -1,  0, -1, -1,  2, -1, -1},  // 6
    {-1,  4, -1,  4, -1,  2, -1,  3, -1,  2, -1, -1, -1, -1, -1},  // 7
    {-1,  3, -1,  3, -1,  4, -1,  2, -1,  4, -1, -1, -1, -1, -1},  // 8
    {-1, -1,  2, -1, -1,  4, -1,  5, -1,  4, -1, -1,  2, -1, -1},  // 9
    {-1,  3, -1,  3, -1,  4, -1,  5, -1,  4, -1, -1, -1, -1, -1},  // 10
    {-1,  6, -1,  5, -1,  4, -1,  2, -1,  4, -1, -1, -1, -1, -1},  // 11
    {-1, -1,  6, -1, -1,  4, -1,  5, -1,  4, -1, -1,  3, -1, -1},  // 12
    { 7, -1,  6, -1,  7, -1,  4, -1,  4, -1, -1, -1, -1, -1, -1},  // 13
    {-1,  7, -1,  7, -1,  4, -1,  5, -1,  4, -1, -1, -1, -1, -1},  // 14
    { 7, -1,  4, -1,  7, -1,  5, -1,  5, -1, -1, -1, -1, -1, -1},  // 15
    { 8, -1,  4, -1,  8, -1,  7, -1,  7, -1, -1, -1, -1, -1, -1},  // 16
    {-1, -1,  7, -1, -1,  8, -1,  5, -1,  8, -1, -1,  6, -1, -1},  // 17
    { 5, -1,  7, -1,  5, -1,  8, -1,  8, -1, -1, -1, -1, -1, -1},  // 18
    {-1,  5, -1,  7, -1,  8, -1,  9, -1,  8, -1, -1, -1, -1, -1},  // 19
    {-1, -1,  9, -1, -1,  8, -1,  5, -1,  8, -1, -1,  6, -1, -1},  // 20
    { 5, -1,  8, -1,  7, -1,  9, -1,  9, -1, -1, -1, -1, -1, -1},  // 21
    {-1,  7, -1,  7, -1,  8, -1,  8, -1,  8, -1, -1, -1, -1, -1},  // 22
    { 7, -1,  9, -1,  6, -1,  8, -1,  8, -1, -1, -1, -1, -1, -1},  // 23
    {-1, -1,  5, -1, -1,  5, -1,  9, -1,  5, -1, -1,  5, -1, -1},  // 24
    {-1,  5, -1, 10, -1,  7, -1,  8, -1,  7, -1, -1, -1, -1, -1},  // 25
    {-1, -1,  6, -1, -1,  8, -1, 10, -1,  8, -1, -1,  9, -1, -1},  // 26
    {-1, 10, -1, 10, -1,  9, -1,  6, -1,  9, -1, -1, -1, -1, -1},  // 27
    {11, -1, 11, -1, 11, -1, 11, -1, 11, -1, -1, -1, -1, -1, -1},  // 28
};

// Row k is arcade stage k + 1 (the 31st arcade stage is the boss fight and has no line-up).
constexpr int8_t kArcadeLineups[30][kSlots] = {
    {-1, 13, -1, 13, -1, 12, -1, 12, -1, 12, -1, -1, -1, -1, -1},  // 1
    {13, -1, 14, -1, 13, -1, 12, -1, 12, -1, -1, -1, -1, -1, -1},  // 2
    {-1, 14, -1, 14, -1, 12, -1, 15, -1, 12, -1, -1, -1, -1, -1},  // 3
    {-1, -1, 14, -1, -1, 15, -1, 12, -1, 15, -1, -1, 13, -1, -1},  // 4
    {14, -1, 13, -1, 14, -1, 15, -1, 15, -1, -1, -1, -1, -1, -1},  // 5
    {-1, 14, -1, 14, -1, 13, -1, 13, -1, 13, -1, -1, -1, -1, -1},  // 6
    {14, -1, 16, -1, 14, 12, -1, 15, -1, 12, -1, -1, -1, -1, -1},  // 7
    {16, -1, 14, -1, 16, 12, -1, 13, -1, 12, -1, -1, -1, -1, -1},  // 8
    {13, -1, 14, -1, 16, 13, -1, 15, -1, 16, -1, -1, -1, -1, -1},  // 9
    {14, -1, 13, -1, 14, -1, 15, -1, 15, -1, -1, -1, 17, -1, -1},  // 10
    {14, -1, 16, -1, 14, 17, -1, 15, -1, 17, -1, -1, -1, -1, -1},  // 11
    {17, -1, 14, -1, 17, 17, -1, 14, -1, 17, -1, -1, -1, -1, -1},  // 12
    {18, -1, 14, -1, 18, 17, -1, 15, -1, 17, -1, -1, -1, -1, -1},  // 13
    {17, -1, 17, -1, 17, -1, 18, -1, 18, -1, -1, -1, 16, -1, -1},  // 14
    {16, -1, 17, -1, 16, 18, -1, 15, -1, 18, -1, -1, -1, -1, -1},  // 15
    {14, -1, 18, -1, 14, 19, -1, 17, -1, 19, -1, -1, -1, -1, -1},  // 16
    {18, -1, 16, -1, 18, 19, -1, 15, -1, 19, -1, -1, -1, -1, -1},  // 17
    {19, -1, 19, -1, 19, -1, 14, -1, 14, -1, -1, -1, 18, -1, -1},  // 18
    {19, -1, 18, -1, 19, 20, -1, 18, -1, 20, -1, -1, -1, -1, -1},  // 19
    {14, -1, 21, -1, 14, 17, -1, 15, -1, 17, -1, -1, -1, -1, -1},  // 20
    {21, -1, 16, -1, 21, 20, -1, 19, -1, 20, -1, -1, -1, -1, -1},  // 21
    {21, -1, 22, -1, 18, -1, 19, -1, 19, -1, -1, -1, 20, -1, -1},  // 22
    {16, -1, 18, -1, 16, 22, -1, 14, -1, 22, -1, -1, -1, -1, -1},  // 23
    {21, -1, 16, -1, 21, 22, -1, 20, -1, 22, -1, -1, -1, -1, -1},  // 24
    {18, -1, 23, -1, 18, -1, 20, -1, 20, -1, -1, -1, 15, -1, -1},  // 25
    {14, -1, 23, -1, 14, -1, 17, -1, 17, -1, -1, -1, 16, -1, -1},  // 26
    {21, -1, 23, -1, 18, -1, 15, -1, 15, -1, -1, -1, 22, -1, -1},  // 27
    {21, -1, 23, -1, 21, 22, -1, 20, -1, 17, -1, -1, -1, -1, -1},  // 28
    {18, -1, 23, -1, 21, 22, -1, 16, -1, 22, -1, -1, -1, -1, -1},  // 29
    {21, -1, 23, -1, 21, -1, 22, -1, 22, -1, -1, -1, 19, -1, -1},  // 30
};

// Slots filled on a random stage, by gate q = (round - 1) / 3 (10 and above: all fifteen).
constexpr int8_t kRandomGates[10][kSlots] = {
    {0, 2, 4, 6, 8, -1},
    {0, 2, 4, 5, 7, 9, -1},
    {0, 2, 4, 5, 7, 9, 12, -1},
    {0, 2, 4, 6, 8, 10, 12, 14, -1},
    {0, 2, 4, 5, 7, 9, 10, 12, 14, -1},
    {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, -1},
    {0, 2, 4, 5, 6, 7, 8, 9, 10, 12, 14, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, -1},
    {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, -1},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, -1},
};

// -1 marks an empty slot, which costs 0 and is skipped by FilledSlotCount.
void ClearSlots() {
  for (int32_t& s : PlacementSlots) s = -1;
}

void CopyRow(const int8_t row[kSlots]) {
  for (int s = 0; s < kSlots; ++s) PlacementSlots[s] = row[s];
}

// Sum of the slot costs, counting empty slots as 0.
double SlotCostSum() {
  double sum = 0;
  for (int32_t k : PlacementSlots) sum += RandomModeCost(k);
  return sum;
}

}  // namespace

// Costs per list index for the random budget: 0.5, 1, 2.5, 3.5 or 4. Anything outside 0..29,
// including -1, costs 0.
double RandomModeCost(int listIndex) {
  if (listIndex < 0 || listIndex > 29) return 0;
  if (listIndex <= 3) return 0.5;
  if (listIndex == 23 || listIndex == 29) return 4.0;
  if (listIndex >= 25) return 3.5;
  if (listIndex == 10 || listIndex == 11 || listIndex == 19 || listIndex == 21 || listIndex == 22 ||
      listIndex == 24) {
    return 2.5;
  }
  return 1.0;
}

// Stages outside 1..28 leave every slot empty.
void SetStoryLineup(int stage) {
  ClearSlots();
  if (stage >= 1 && stage <= 28) CopyRow(kStoryLineups[stage - 1]);
}

// Stage 31, and any other stage outside 1..30, gets an empty line-up.
void SetArcadeLineup(int stage) {
  ClearSlots();
  if (stage >= 1 && stage <= 30) CopyRow(kArcadeLineups[stage - 1]);
}

int FilledSlotCount() {
  int n = 0;
  for (int32_t k : PlacementSlots) n += k >= 0 ? 1 : 0;
  return n;
}

// bound grows from 24 by one for each of r > 0, 3, 6, 9 and 12, reaching 29 from round 13. E.g.
// round 5: bound 26, gate 1, so the six slots of the second gate row are filled and the budget is
// 12. The result is the final cost sum.
double MakeRandomLineup() {
  const int r = RunState.round;
  const int bound = 24 + (r > 0) + (r > 3) + (r > 6) + (r > 9) + (r > 12);
  const int gate = (r - 1) / 3;

  ClearSlots();
  if (gate >= 10) {
    for (int32_t& s : PlacementSlots) s = RandomInt(bound);
  } else {
    // A round below 1 uses the first gate row.
    const int8_t* row = kRandomGates[gate < 0 ? 0 : gate];
    for (int i = 0; i < kSlots && row[i] >= 0; ++i) PlacementSlots[row[i]] = RandomInt(bound);
  }

  // Over budget, some slot holds a kind of cost 2.5 or more (cheaper kinds alone never exceed it); cheapen
  // one such slot at a time. Every redraw can succeed, so the loops end.
  const double budget = r + 7;
  double sum = SlotCostSum();
  while (sum > budget) {
    bool anyCostly = false;
    for (int32_t k : PlacementSlots) anyCostly = anyCostly || RandomModeCost(k) >= 2.5;
    if (!anyCostly) break;  // only a round below 1 could get here
    int slot = RandomInt(14);
    while (RandomModeCost(PlacementSlots[slot]) < 2.5) slot = RandomInt(14);
    // The replacement must cost at least 0.1 less than the slot's current kind, so each pass
    // lowers the sum.
    const double f = RandomModeCost(PlacementSlots[slot]);
    int kind = RandomInt(bound);
    while (RandomModeCost(kind) + 0.1 > f) kind = RandomInt(bound);
    PlacementSlots[slot] = kind;
    sum = SlotCostSum();
  }

  // Once index 29 is inside the bound, has not been met, and all of 0..28 have, it may replace the
  // costliest slot, as long as the budget still holds with its cost of 4.0.
  if (bound == 29 && !ProgressFlags.kindMet[29]) {
    bool allMet = true;
    bool holdsRainbow = false;
    for (int i = 0; i < 29; ++i) allMet = allMet && ProgressFlags.kindMet[i];
    for (int32_t k : PlacementSlots) holdsRainbow = holdsRainbow || k == 29;
    if (allMet && !holdsRainbow) {
      int costliest = 0;
      // Strict comparison: on ties the lowest slot is kept.
      for (int s = 1; s < kSlots; ++s) {
        if (RandomModeCost(PlacementSlots[s]) > RandomModeCost(PlacementSlots[costliest])) costliest = s;
      }
      const double without = sum - RandomModeCost(PlacementSlots[costliest]);
      // E.g. budget 20, sum 18, costliest slot 2.5: without it 15.5, so 29 fits at 19.5.
      if (budget >= without + 4.0) {
        PlacementSlots[costliest] = 29;
        sum = without + 4.0;
      }
    }
  }
  return sum;
}
