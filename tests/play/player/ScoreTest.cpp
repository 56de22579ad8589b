// The score: extra lives by the threshold tables, records, the rising numbers and the clear bonus counts.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/BonusCountTasks.h"
#include "play/Score.h"
#include "play/StatusDispTask.h"

using player_tests::Plays;

namespace {

// Each test starts from a restored program state plus threshold tables it fills itself, so every
// expected life below follows from the numbers in SetUp alone.
class ScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::RestoreWholeProgramState();
    // Fills both tables in fixed steps: story thresholds run 10,000, 30,000 and on up to 990,000
    // at index 49, and arcade thresholds run 20,000, 50,000 and on up to 1,490,000; the cases
    // cross these and no others.
    for (int k = 0; k < 50; ++k) {
      ExtraLifeThresholds.story[k] = 10000 + 20000 * k;
      ExtraLifeThresholds.arcade[k] = 20000 + 30000 * k;
    }
    player_tests::FakeSoundHandles();
  }
  // Restoring again after each test keeps thresholds, cheat flags and records from leaking into
  // the next test.
  void TearDown() override { testing_support::RestoreWholeProgramState(); }

  // The rising numbers made so far, by value.
  static std::vector<int32_t> Pops() {
    // Reads the rising-number tasks on update layer 8. An extra-life number carries minus the
    // lives it granted, so one call that crosses two thresholds shows as -2.
    std::vector<int32_t> values;
    for (PopScoreTask* p : player_tests::TasksOf<PopScoreTask>(8)) values.push_back(p->value);
    return values;
  }
};

// One AddScore call: the state before it, the points and mode passed, a cheat index or -1, then
// lives, score, rising numbers and that character's three records after it. The cases use mode 5
// for story, 101 and 105 for arcade, -1 for random, -2 for free play and 200 for a cutscene.
struct AddScoreCase {
  const char* what;
  int32_t score, points, mode, lastMode, missed, lives, cheat, character;
  int32_t lives2, score2;
  std::vector<int32_t> pops;
  int32_t storyHigh, arcadeHigh, randomHigh;  // of the character
};

TEST_F(ScoreTest, AddScoreGrantsExtraLivesAtTheThresholdsAndKeepsTheRecords) {
  const AddScoreCase cases[] = {
      {"story 10,000", 9999, 1, 5, 0, 0, 3, -1, 0, 4, 10000, {-1}, 10000, 0, 0},
      {"two thresholds at once", 0, 30000, 5, 0, 0, 3, -1, 0, 5, 30000, {-2}, 30000, 0, 0},
      {"replay after a miss that granted the last life", 9500, 600, 5, 5, 5, 3, -1, 0, 3, 10100, {}, 10100, 0, 0},
      {"a miss elsewhere does not block", 9500, 600, 5, 5, 4, 3, -1, 0, 4, 10100, {-1}, 10100, 0, 0},
      {"the last life elsewhere does not block", 9500, 600, 5, 4, 5, 3, -1, 0, 4, 10100, {-1}, 10100, 0, 0},
      {"arcade 20,000", 19999, 1, 105, 0, 0, 3, -1, 0, 4, 20000, {-1}, 0, 20000, 0},
      {"arcade 20,000 and 50,000", 0, 50000, 101, 0, 0, 3, -1, 1, 5, 50000, {-2}, 0, 50000, 0},
      {"story's 50th threshold", 980000, 20000, 5, 0, 0, 3, -1, 0, 4, 1000000, {-1}, 1000000, 0, 0},
      {"nothing beyond the 50th", 990000, 1000000, 5, 0, 0, 3, -1, 0, 3, 1990000, {}, 1990000, 0, 0},
      {"lives stop at 99", 0, 30000, 5, 0, 0, 98, -1, 0, 99, 30000, {-2}, 30000, 0, 0},
      {"random: no lives, the 50-lives cheat keeps the record", 0, 100000, -1, 0, 0, 0, 0, 0, 0, 100000, {}, 0, 0,
       100000},
      {"random: another cheat blocks the record", 0, 100000, -1, 0, 0, 0, 1, 0, 0, 100000, {}, 0, 0, 0},
      {"free play: nothing", 0, 100000, -2, 0, 0, 3, -1, 0, 3, 100000, {}, 0, 0, 0},
      {"cutscene: nothing", 0, 100000, 200, 0, 0, 3, -1, 0, 3, 100000, {}, 0, 0, 0},
      {"story with a cheat: lives but no record", 5000, 5000, 5, 0, 0, 3, 3, 0, 4, 10000, {-1}, 0, 0, 0},
  };
  for (const AddScoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one test body, so state is restored by hand before each.
    SetUp();
    RunState.score = c.score;
    RunState.lives = c.lives;
    RunState.lastScoreMode = c.lastMode;
    RunState.missedKind = c.missed;
    RunState.character = c.character;
    // At most one cheat flag is set per case; -1 leaves them all clear.
    if (c.cheat >= 0) CheatFlags[c.cheat] = 1;
    AddScore(c.points, c.mode);
    EXPECT_EQ(RunState.lives, c.lives2);
    EXPECT_EQ(RunState.score, c.score2);
    EXPECT_EQ(Pops(), c.pops);
    // One sound per call however many thresholds it crosses: 0 + 30,000 passes 10,000 and 30,000,
    // giving two lives and a single OneUp.
    EXPECT_EQ(Plays(SoundEffect::OneUp), c.pops.empty() ? 0 : 1);
    // A granted life records its mode. When lastScoreMode and missedKind both equal the mode
    // passed, no life is given: in the replay case 9,500 + 600 passes 10,000 yet lives stay at 3.
    // If either one differs, the life is still granted.
    if (!c.pops.empty()) {
      EXPECT_EQ(RunState.lastScoreMode, c.mode);
    }
    EXPECT_EQ(PlayRecords.storyHighScore, c.storyHigh);
    // Arcade and random records are kept per character; the two-threshold arcade case checks
    // character 1's entry.
    EXPECT_EQ(PlayRecords.arcadeHighScore[c.character], c.arcadeHigh);
    EXPECT_EQ(PlayRecords.randomHighScore[c.character], c.randomHigh);
  }
}

// A score of 9,990 plus 20 crosses the 10,000 story threshold, so exactly one extra-life number
// appears, placed from the player position set here.
TEST_F(ScoreTest, TheExtraLifeNumberRisesFromThePlayer) {
  StageState.playerX = 300;
  StageState.playerY = 200;
  RunState.score = 9990;
  AddScore(20, 3);
  const auto pops = player_tests::TasksOf<PopScoreTask>(8);
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0]->x, 290);
  EXPECT_EQ(pops[0]->y, 180) << "20 higher for a lives number";
  EXPECT_EQ(pops[0]->drawLayer, 2);
}

TEST_F(ScoreTest, ARisingNumberCentresItselfRisesAndFadesOut) {
  // A number of 1,000 or more, and -1, starts 20 above the given y; smaller numbers start 10
  // above. dx is the centring shift after the first update, e.g. 1,000 with 4 digits moves 40 left
  // and 100 with 3 digits moves 15 left.
  struct Case {
    int32_t value;
    int startDy;  // from the given y
    int dx;       // after the first update
    int digits;
  };
  const Case cases[] = {{100, -10, -15, 3}, {600, -10, -15, 3}, {999, -10, -15, 3}, {1000, -20, -40, 4},
                        {10800, -20, -50, 5}, {-1, -20, 0, 1}, {0, -10, 0, 1}, {123456789, -20, -80, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Made directly rather than through AddScore, so only the task's own constructor and Update
    // place it.
    auto* pop = new PopScoreTask(400, 300, c.value, 7);
    EXPECT_EQ(pop->y, 300 + c.startDy);
    EXPECT_EQ(pop->updateLayer, 8);
    pop->Update();
    EXPECT_EQ(pop->x, 400 + c.dx);
    EXPECT_EQ(pop->digits, c.digits);
    int updates = 1;
    // The 500 cap keeps a task that never dies from hanging the test.
    while (!pop->dead && updates < 500) {
      pop->Update();
      ++updates;
    }
    EXPECT_EQ(updates, 108) << "it stands from its 21st update and fades by 15 from frame 91";
    EXPECT_NEAR(pop->y, 300 + c.startDy - 19, 0.2) << "about 19 pixels of rise";
    // Removes this case's task before the next one is made.
    DeleteAllCharacters();
  }
}

// Runs the bonus count until its done word is set; returns the updates it took and the score after each.
template <typename Task>
int RunUntilDone(Task* task, const int32_t& done, std::vector<int32_t>* scores) {
  // done is read through a reference, so each pass sees what the task wrote through its pointer.
  // The 2,000 cap stops a count that never finishes, and scores[i] holds the score after update i
  // + 1.
  int updates = 0;
  while (done == 0 && updates < 2000) {
    task->Update();
    ++updates;
    scores->push_back(RunState.score);
  }
  return updates;
}

TEST_F(ScoreTest, LifeIconsBecomePointsEveryTwentyFramesAfterTheGlide) {
  struct Case {
    int icons;
    bool timeUp;
    std::vector<std::pair<int, int32_t>> scoreAt;  // update, score after it
    int updates;
  };
  // Three icons pay at updates 71, 91 and 111, for running totals of 500, 1,000 and 2,000; the
  // first 70 updates are the glide. With no icons, the count reports done in its first update.
  const Case cases[] = {
      {3, false, {{70, 0}, {71, 500}, {91, 1000}, {111, 2000}}, 111},
      {1, false, {{71, 500}}, 71},
      {3, true, {{71, 0}, {91, 0}, {111, 0}}, 111},
      {0, false, {}, 1},
  };
  for (const Case& c : cases) {
    // Folds both fields into one number for the trace: 31 means three icons with time up.
    SCOPED_TRACE(c.icons * 10 + c.timeUp);
    SetUp();
    // After time-up, each icon still plays its sound and shows its number at the same updates, but
    // adds nothing to the score.
    StageState.timeUp = c.timeUp ? 1 : 0;
    int32_t done = 0;
    auto* count = new LifeToScore(50, 3, c.icons, 5, &done);
    std::vector<int32_t> scores;
    EXPECT_EQ(RunUntilDone(count, done, &scores), c.updates);
    for (const auto& [update, score] : c.scoreAt) EXPECT_EQ(scores[update - 1], score) << "update " << update;
    EXPECT_EQ(Plays(SoundEffect::Score), c.icons);
    EXPECT_EQ(Pops().size(), static_cast<size_t>(c.icons)) << "a number for each icon, 0 after time-up";
    EXPECT_EQ(count->dead, 1);
  }
}

TEST_F(ScoreTest, TheRestCountPaysEachLifeThenTheNoMissBonus) {
  struct Case {
    const char* what;
    int lives;
    int32_t missed;
    int32_t scoreAfter;
    int doneAt;
  };
  // Each life pays 10,000. With missedKind 0, a 5,000,000 no-miss bonus follows the lives. Two
  // lives after a miss finish at update 101, and no lives after a miss finish at once.
  const Case cases[] = {
      {"three lives, no miss", 3, 0, 30000 + 5000000, 351},
      {"two lives after a miss", 2, 28, 20000, 101},
      {"no lives, no miss: nothing to pay but the bonus", 0, 0, 5000000, 292},
      {"no lives after a miss: ends at once", 0, 28, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    RunState.lives = c.lives;
    RunState.missedKind = c.missed;
    int32_t done = 0;
    auto* count = new RestToScore(10, 8, c.lives, 10000, 28, &done);
    std::vector<int32_t> scores;
    EXPECT_EQ(RunUntilDone(count, done, &scores), c.doneAt);
    // done is set before the task dies, so it is updated up to 400 more times before its end is
    // checked.
    int guard = 0;
    while (!count->dead && guard++ < 400) count->Update();
    EXPECT_EQ(count->dead, 1) << "it ends";
    EXPECT_EQ(RunState.score, c.scoreAfter);
    EXPECT_EQ(RunState.lives, c.lives) << "the count pays lives without spending or granting any";
    // The records start at 0, so the story record ends equal to the total paid.
    EXPECT_EQ(PlayRecords.storyHighScore, c.scoreAfter);
    // One Score sound per life paid; the no-miss bonus adds none.
    EXPECT_EQ(Plays(SoundEffect::Score), c.lives);
  }
}

TEST_F(ScoreTest, TheRestCountGrantsNoExtraLifeWhenItCrossesAThreshold) {
  // Starting from 5,000, two lives at 20,000 each reach 45,000. That passes the 10,000 and 30,000
  // story thresholds and the 20,000 arcade one, yet the rest count grants no life and plays no
  // OneUp.
  RunState.score = 5000;
  RunState.lives = 2;
  RunState.missedKind = 131;
  int32_t done = 0;
  auto* count = new RestToScore(10, 8, 2, 20000, 131, &done);
  std::vector<int32_t> scores;
  RunUntilDone(count, done, &scores);
  EXPECT_EQ(RunState.score, 45000);
  EXPECT_EQ(RunState.lives, 2);
  EXPECT_EQ(Plays(SoundEffect::OneUp), 0);
  EXPECT_EQ(PlayRecords.arcadeHighScore[0], 45000);
}

struct GaugeCase {
  const char* what;
  int unlocked;  // 0 none, 1 teleport, 2 flash
  bool stageGo, cutscene, doubleEnergy;
  int to60, to120, to180;  // updates; 0 when it never gets there in 3000
};

TEST_F(ScoreTest, TheEnergyGaugeRefillsInThreeSpeeds) {
  // Without the cheat, the gauge takes 600 updates to reach 60, 900 more to reach 120 and 1,200
  // more to reach 180, so its rate falls from 0.1 to about 0.067 to 0.05 a frame; cheat 4 halves
  // every time. It refills with stageGo or in a cutscene display, and needs teleport or flash
  // unlocked.
  const GaugeCase cases[] = {
      {"stage", 1, true, false, false, 600, 1500, 2700},
      {"flash fill only", 2, true, false, false, 600, 1500, 2700},
      {"double energy", 1, true, false, true, 300, 750, 1350},
      {"cutscene without stage-go", 1, false, true, false, 600, 1500, 2700},
      {"before play starts", 1, false, false, false, 0, 0, 0},
      {"abilities locked", 0, true, false, false, 0, 0, 0},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    RunState.teleportUnlocked = c.unlocked == 1;
    RunState.flashUnlocked = c.unlocked == 2;
    StageState.stageGo = c.stageGo;
    CheatFlags[4] = c.doubleEnergy;
    int32_t word = 0;
    auto* display = new StatusDispTask(5, c.cutscene, &word);
    int reached[3] = {0, 0, 0};
    for (int update = 1; update <= 3000; ++update) {
      display->Update();
      for (int i = 0; i < 3; ++i) {
        // The tolerance counts a sum of fractional steps that lands a hair under a mark as having
        // reached it.
        if (reached[i] == 0 && StageState.energy >= 60 * (i + 1) - 1e-6) reached[i] = update;
      }
    }
    // Allows one update either side, since floating steps can reach a mark a frame early or late.
    EXPECT_NEAR(reached[0], c.to60, 1);
    EXPECT_NEAR(reached[1], c.to120, 1);
    EXPECT_NEAR(reached[2], c.to180, 1);
    EXPECT_LE(StageState.energy, 180);
  }
}

TEST_F(ScoreTest, TheFinalStageDisplayRunsBothCountsAndThenReportsDone) {
  // With three hp, two lives and a miss, the score ends at 2,000 from the life count plus two
  // lives at 10,000 from the rest count, with no no-miss bonus.
  RunState.lives = 2;
  RunState.missedKind = 28;
  StageState.hp = 3;
  int32_t bonusDone = 0;
  auto* display = new StatusDispTask(28, 0, &bonusDone);
  EXPECT_EQ(display->drawLayer, 14);
  EXPECT_EQ(display->top, 3);
  // Ten frames without the victory pose start no life count.
  player_tests::StepTasks(10);
  EXPECT_TRUE(player_tests::TasksOf<LifeToScore>(8).empty()) << "waits for the victory pose";
  StageState.victoryPose = 1;
  int frames = 0;
  while (bonusDone == 0 && frames < 2000) {
    player_tests::StepTasks(1);
    ++frames;
  }
  EXPECT_EQ(bonusDone, 1);
  EXPECT_EQ(display->lifeBonusStarted, 1);
  EXPECT_EQ(display->restBonusStarted, 1);
  EXPECT_EQ(RunState.score, 2000 + 2 * 10000);
  // Life count: 111 updates after the frame that starts it; then 80 frames; then two lives paid by 101.
  EXPECT_NEAR(frames, 1 + 111 + 80 + 101, 3);
  DeleteAllCharacters();
}

TEST_F(ScoreTest, ACutsceneDisplaySlidesInAndOutByItsWord) {
  int32_t word = 0;
  auto* display = new StatusDispTask(202, 1, &word);
  EXPECT_EQ(display->drawLayer, 4);
  EXPECT_EQ(display->top, -50);
  for (int i = 0; i < 30; ++i) display->Update();
  EXPECT_EQ(display->top, 3);
  // Once its word is set, the display rises 3 a frame from 3: it is at -48 after 17 updates and at
  // -51 after 18, which passes -50, so it dies then.
  word = 1;
  int updates = 0;
  while (!display->dead && updates < 100) {
    display->Update();
    ++updates;
  }
  EXPECT_EQ(updates, 18) << "3 pixels a frame until above -50";
}

}  // namespace
