// The fixed tables of stage set-up: story and arcade line-ups, the random line-up and its budget, the
// random-mode costs, the time limit and the stage tunes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/GameState.h"
#include "platform/HeadlessBackend.h"
#include "play/PlacementSlots.h"
#include "play/StageLineups.h"
#include "play/StageStartTask.h"
#include "support/ScenarioHarness.h"

namespace {

// Copies the first 15 placement slots, the range every line-up uses.
std::vector<int32_t> Slots() { return std::vector<int32_t>(PlacementSlots, PlacementSlots + 15); }

TEST(StageLineups, StoryStagesOneAndTwentyEightAndStagesOutsideTheTable) {
  SetStoryLineup(1);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, -1, 0, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  SetStoryLineup(28);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{11, -1, 11, -1, 11, -1, 11, -1, 11, -1, -1, -1, -1, -1, -1}));
  SetStoryLineup(12);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{-1, -1, 6, -1, -1, 4, -1, 5, -1, 4, -1, -1, 3, -1, -1}));
  for (int outside : {0, 29, -1}) {
    // Stage 1 is set first, so a line-up left over from it would show if an out-of-range stage
    // changed nothing.
    SetStoryLineup(1);
    SetStoryLineup(outside);
    EXPECT_EQ(FilledSlotCount(), 0) << "stage " << outside << " leaves every slot empty";
  }
}

TEST(StageLineups, ArcadeStageOneUsesOnlyTheNeoliensAndTheBossStageHasNoLineup) {
  SetArcadeLineup(1);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{-1, 13, -1, 13, -1, 12, -1, 12, -1, 12, -1, -1, -1, -1, -1}));
  SetArcadeLineup(30);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{21, -1, 23, -1, 21, -1, 22, -1, 22, -1, -1, -1, 19, -1, -1}));
  SetArcadeLineup(31);
  EXPECT_EQ(FilledSlotCount(), 0);
}

TEST(StageLineups, RandomModeCostsByListIndex) {
  // The cost for each list index that a random line-up may place. Index −1, an empty slot, costs
  // nothing.
  const double expected[30] = {0.5, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.5, 2.5, 1.0, 1.0, 1.0,
                               1.0, 1.0, 1.0, 1.0, 2.5, 1.0, 2.5, 2.5, 4.0, 2.5, 3.5, 3.5, 3.5, 3.5, 4.0};
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(RandomModeCost(i), expected[i]) << "list index " << i;
  }
  EXPECT_EQ(RandomModeCost(-1), 0) << "an empty slot";
}

TEST(StageLineups, ARandomLineupFillsTheGateSlotsWithinTheBudget) {
  struct Gate {
    int round;
    std::set<int> slots;
  };
  const std::vector<Gate> gates = {
      {1, {0, 2, 4, 6, 8}},
      {3, {0, 2, 4, 6, 8}},
      {4, {0, 2, 4, 5, 7, 9}},
      {9, {0, 2, 4, 5, 7, 9, 12}},
      {12, {0, 2, 4, 6, 8, 10, 12, 14}},
      {13, {0, 2, 4, 5, 7, 9, 10, 12, 14}},
      {16, {0, 1, 2, 3, 4, 5, 7, 9, 11, 13}},
      {21, {0, 2, 4, 5, 6, 7, 8, 9, 10, 12, 14}},
      {24, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}},
      {25, {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14}},
      {30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
      {31, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const Gate& g : gates) {
    const int r = g.round;
    // Bounds for the kinds drawn: round 1 allows up to 25 and round 9 up to 27. From round 13 on,
    // kinds up to 29 are allowed.
    const int bound = 24 + (r > 0) + (r > 3) + (r > 6) + (r > 9) + (r > 12);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      // The state is restored and the random seed set again before each draw, so each seed gives
      // its own repeatable line-up.
      testing_support::RestoreWholeProgramState();
      platform::HeadlessConfig config;
      config.randomSeed = seed;
      platform::UseHeadlessBackend(config);
      RunState.round = r;
      const double difficulty = MakeRandomLineup();
      std::set<int> filled;
      double sum = 0;
      for (int s = 0; s < 15; ++s) {
        if (PlacementSlots[s] < 0) continue;
        filled.insert(s);
        EXPECT_LE(PlacementSlots[s], bound) << "round " << r << " seed " << seed;
        sum += RandomModeCost(PlacementSlots[s]);
      }
      EXPECT_EQ(filled, g.slots) << "round " << r;
      // The budget is round + 7. For example, round 9 allows costs summing to at most 16.
      EXPECT_LE(sum, r + 7) << "round " << r << " seed " << seed;
      // MakeRandomLineup returns exactly the summed cost of what it placed.
      EXPECT_EQ(difficulty, sum) << "round " << r << " seed " << seed;
    }
  }
}

// The line-up of a seed and round, with the kinds-met flags 0..28 (and 29) set or not.
std::vector<int32_t> LineupOf(uint64_t seed, int round, bool othersMet, bool rainbowMet, double* difficulty) {
  testing_support::RestoreWholeProgramState();
  platform::HeadlessConfig config;
  config.randomSeed = seed;
  platform::UseHeadlessBackend(config);
  // Flags 0 to 28 cover the other kinds. Flag 29 is the rainbow's own.
  for (int i = 0; i < 29; ++i) ProgressFlags.kindMet[i] = othersMet ? 1 : 0;
  ProgressFlags.kindMet[29] = rainbowMet ? 1 : 0;
  RunState.round = round;
  *difficulty = MakeRandomLineup();
  return Slots();
}

TEST(StageLineups, TheRainbowTakesTheCostliestSlotOnceEveryOtherKindIsMet) {
  int replaced = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (int round : {10, 13, 20}) {
      double plainSum = 0, metSum = 0, rainbowMetSum = 0;
      const std::vector<int32_t> plain = LineupOf(seed, round, false, false, &plainSum);
      const std::vector<int32_t> met = LineupOf(seed, round, true, false, &metSum);
      const std::vector<int32_t> rainbowMet = LineupOf(seed, round, true, true, &rainbowMetSum);
      // Once the rainbow is met it is never forced in, so the line-up matches the one with no
      // flags set.
      EXPECT_EQ(rainbowMet, plain) << "a met rainbow is never forced in";
      // The same draws, then the one change: the costliest slot (the first of equals) becomes 29 when the
      // budget allows, from round 13 (kinds drawn up to 29) and only if none was drawn.
      std::vector<int32_t> expected = plain;
      double expectedSum = plainSum;
      bool drawn = false;
      for (int32_t k : plain) drawn = drawn || k == 29;
      if (round >= 13 && !drawn) {
        int costliest = 0;
        // The strict comparison keeps the first of equally costly slots.
        for (int s = 1; s < 15; ++s) {
          if (RandomModeCost(plain[s]) > RandomModeCost(plain[costliest])) costliest = s;
        }
        const double without = plainSum - RandomModeCost(plain[costliest]);
        // The swap happens only if the cost with the rainbow's 4.0 in place of the costliest slot
        // still fits the round + 7 budget.
        if (round + 7 >= without + 4.0) {
          expected[costliest] = 29;
          expectedSum = without + 4.0;
          ++replaced;
        }
      }
      EXPECT_EQ(met, expected) << "seed " << seed << " round " << round;
      EXPECT_EQ(metSum, expectedSum) << "seed " << seed << " round " << round;
      EXPECT_LE(metSum, round + 7);
    }
  }
  EXPECT_GT(replaced, 20) << "the case is met often";
}

TEST(StageFlowTables, TheTimeLimitGrowsWithTheAliens) {
  // The rows fit n × (32 − n) × 60. For example, 1 alien gives 1 × 31 × 60 = 1860 and 10 aliens
  // give 10 × 22 × 60 = 13200. No aliens gives 0.
  const int32_t expected[][2] = {{1, 1860}, {3, 5220}, {5, 8100}, {10, 13200}, {15, 15300}, {0, 0}};
  for (const auto& row : expected) {
    EXPECT_EQ(StageTimeLimit(row[0]), row[1]) << row[0] << " aliens";
  }
}

TEST(StageFlowTables, StageTunesAreNumberedInTheirListOrder) {
  const char* paths[13] = {"./bgm/bgm1.ptcop",  "./bgm/bgm2.ptcop",   "./bgm/bgm3.ptcop",   "./bgm/bgm4.ptcop",
                           "./bgm/bgm5.ptcop",  "./bgm/bgm6.ptcop",   "./bgm/bgm7.ptcop",   "./bgm/demo1.ptcop",
                           "./bgm/demo2.ptcop", "./bgm/ending.ptcop", "./bgm/select.ptcop", "./bgm/ending2.ptcop",
                           "./bgm/ending3.ptcop"};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(StageStartTask::BgmIndexOfFile(paths[i]), i) << paths[i];
  }
  // A name not in the list, including clear, an empty string or an extra suffix, gives 0, the same
  // index as bgm1.
  EXPECT_EQ(StageStartTask::BgmIndexOfFile("./bgm/clear.ptcop"), 0);
  EXPECT_EQ(StageStartTask::BgmIndexOfFile(""), 0);
  EXPECT_EQ(StageStartTask::BgmIndexOfFile("./bgm/bgm7.ptcop.bak"), 0);
}

}  // namespace
