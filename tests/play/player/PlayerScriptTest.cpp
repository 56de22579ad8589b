// The player driven by a cutscene's command word, the published state, and the abilities by map kind.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "play/PlayerTask.h"

namespace {

// SetUp and TearDown both call RestoreWholeProgramState, so RunState, StageState and the task
// layers carry nothing between tests; tests that loop over cases call SetUp again themselves.
class PlayerScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::RestoreWholeProgramState(); }
  void TearDown() override { testing_support::RestoreWholeProgramState(); }

  // Builds a player that is driven by `*word` instead of the keys and registers it in update layer
  // 1, so StepTasks updates it; `word` must stay alive while the player runs, and the test changes
  // it between frames.
  PlayerTask* Scripted(int x, int y, int32_t* word, int character) {
    auto* p = new PlayerTask(x, y, kDirDown, word, character, map_.get());
    p->CharRegist(1);
    return p;
  }
  std::unique_ptr<MapData> map_ = player_tests::MemoryField(210);
};

TEST_F(PlayerScriptTest, AbilitiesTurnOnByTheMapKindAndStayOn) {
  struct Case {
    int kind;
    int bestStory;
    uint8_t before;  // digUnlocked already on
    uint8_t dig, shield, teleport, flash;
  };
  // Each row gives the map kind, bestStoryStage and digUnlocked before one update, then the four
  // flags expected after it: kind 10 turns on dig and shield, kind -2 follows bestStoryStage (16
  // turns on all four, 3 none), and the last row shows that a dig already on stays on at kind 1.
  const Case cases[] = {
      {3, 0, 0, 0, 0, 0, 0},   {4, 0, 0, 1, 0, 0, 0},   {9, 0, 0, 1, 0, 0, 0},   {10, 0, 0, 1, 1, 0, 0},
      {13, 0, 0, 1, 1, 1, 0},  {16, 0, 0, 1, 1, 1, 1},  {101, 0, 0, 1, 1, 1, 1}, {131, 0, 0, 1, 1, 1, 1},
      {-1, 12, 0, 1, 1, 0, 0}, {-2, 3, 0, 0, 0, 0, 0},  {-2, 16, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The cases share one test, so the program state is reset by hand for each.
    SetUp();
    auto map = player_tests::MemoryField(c.kind);
    ProgressFlags.bestStoryStage = c.bestStory;
    RunState.digUnlocked = c.before;
    auto* p = new PlayerTask(map.get());
    p->CharRegist(1);
    // One update is enough to set the flags.
    p->Update();
    EXPECT_EQ(RunState.digUnlocked, c.dig);
    EXPECT_EQ(RunState.shieldUnlocked, c.shield);
    EXPECT_EQ(RunState.teleportUnlocked, c.teleport);
    EXPECT_EQ(RunState.flashUnlocked, c.flash);
    // The player holds a pointer to `map`, so it is removed before `map` is destroyed at the end
    // of the loop body.
    DeleteAllCharacters();
  }
}

TEST_F(PlayerScriptTest, TheLivePlayerStartsOnTheMapsStartTileWithItsCharactersSheet) {
  map_->startX = 380;
  map_->startY = 260;
  map_->kind = -2;
  RunState.freePlayCharacter = Kebiishi;
  // Built on the stack and never registered, which is why updateLayer stays -1.
  PlayerTask p(map_.get());
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 280);
  EXPECT_EQ(RunState.character, Kebiishi) << "free play plays the chosen character";
  EXPECT_EQ(p.character, Kebiishi);
  EXPECT_EQ(p.hp, 3);
  EXPECT_EQ(p.facing, kDirDown);
  EXPECT_EQ(p.drawLayer, 9);
  EXPECT_EQ(p.updateLayer, -1) << "its maker registers it";
  EXPECT_EQ(p.firstFrame, 1);
  EXPECT_EQ(p.scripted, 0);
}

TEST_F(PlayerScriptTest, TheCommandWordWalksHoldsAndDeletesThePlayer) {
  int32_t word = InputBits::Right;
  PlayerTask* p = Scripted(400, 280, &word, Kyo);
  player_tests::StepTasks(14);
  EXPECT_EQ(p->x, 440);
  EXPECT_EQ(p->facing, kDirRight);
  // A negative word holds the player: it turns but does not start a step.
  word = static_cast<int32_t>(0x80000000u | InputBits::Down);
  player_tests::StepTasks(20);
  EXPECT_EQ(p->x, 440);
  EXPECT_EQ(p->y, 280);
  EXPECT_EQ(p->facing, kDirDown);
  word = InputBits::Down;
  player_tests::StepTasks(14);
  EXPECT_EQ(p->y, 320);
  // Bit 28 marks the player dead in its next update; the frame after that, the deletion pass at
  // the start of StepTasks removes it from layer 1.
  word = 1 << 28;
  player_tests::StepTasks(1);
  EXPECT_EQ(p->dead, 1);
  player_tests::StepTasks(1);
  EXPECT_TRUE(player_tests::TasksOf<PlayerTask>(1).empty());
}

TEST_F(PlayerScriptTest, OnlyTheNamedActorPublishesItsState) {
  int32_t kyoWord = 0, kebiishiWord = 0;
  Scripted(200, 200, &kyoWord, Kyo);
  Scripted(600, 440, &kebiishiWord, Kebiishi);
  // publishedActor picks which of the two scripted players writes playerX and playerY.
  StageState.publishedActor = Kebiishi;
  player_tests::StepTasks(1);
  EXPECT_EQ(StageState.playerX, 600);
  EXPECT_EQ(StageState.playerY, 440);
  StageState.publishedActor = Kyo;
  player_tests::StepTasks(1);
  EXPECT_EQ(StageState.playerX, 200);
  EXPECT_EQ(StageState.playerY, 200);
}

TEST_F(PlayerScriptTest, AScriptCanMakeThePlayerLookOneWayWhileWalkingAnother) {
  int32_t word = InputBits::Left;
  PlayerTask* p = Scripted(400, 280, &word, Molly);
  for (int frame = 0; frame < 5; ++frame) {
    // The player resets the entry to -1 after using it, so it is set again before every frame.
    StageState.scriptFacing[Molly] = kDirUp;
    player_tests::StepTasks(1);
    EXPECT_EQ(p->srcY, 120) << "the row of the override";
    EXPECT_EQ(p->flipX, 0);
    EXPECT_EQ(p->facing, kDirLeft) << "its own facing is kept";
    EXPECT_EQ(StageState.scriptFacing[Molly], -1) << "the entry is used once";
  }
  // With no override, facing left shows row 60 mirrored.
  player_tests::StepTasks(1);
  EXPECT_EQ(p->srcY, 60);
  EXPECT_EQ(p->flipX, 1) << "facing left is the right row mirrored";
  EXPECT_LT(p->x, 400);
}

TEST_F(PlayerScriptTest, OnlyKyoRefillsShotsAmongScriptedPlayers) {
  for (int character : {Kyo, Kebiishi}) {
    SCOPED_TRACE(character);
    SetUp();
    // With one pip per 50 frames, 100 frames take Kyo from 3 to 5 pips; Kebiishi stays at 3.
    StageState.shotGauge = 3;
    int32_t word = 0;
    Scripted(400, 280, &word, character);
    player_tests::StepTasks(100);
    EXPECT_EQ(StageState.shotGauge, character == Kyo ? 5 : 3);
  }
}

TEST_F(PlayerScriptTest, TheEndingPlayerIdlesUntilItsFirstCommand) {
  // Set before Scripted, because endingIdle is already checked right after construction.
  map_->kind = 213;
  int32_t word = 0;
  PlayerTask* p = Scripted(400, 280, &word, Kyo);
  EXPECT_EQ(p->endingIdle, 1);
  std::vector<int> cells;
  // srcX is sampled every 16 frames, and the idle cycle reads 0, 40, 80, 40.
  for (int frame = 0; frame < 64; frame += 16) {
    player_tests::StepTasks(16);
    cells.push_back(p->srcX);
  }
  EXPECT_EQ(cells, (std::vector<int>{0, 40, 80, 40}));
  word = InputBits::Up;
  player_tests::StepTasks(1);
  EXPECT_EQ(p->endingIdle, 0);
  word = 0;
  player_tests::StepTasks(30);
  EXPECT_EQ(p->srcX, 40) << "standing once the idle has ended";
}

}  // namespace
