// Shots: the gauge of six, the refusal sound, the refill, the spark at a wall, the energy bonus, and the
// trail copies.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayerBulletTask.h"
#include "play/PlayerTask.h"

using player_tests::Field;
using player_tests::Plays;
using player_tests::StandInAlien;

namespace {

TEST(PlayerShotTest, SixShotsThenTheRefusalSoundAndTheGaugeRefills) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  for (int shot = 1; shot <= 6; ++shot) {
    field.Tap(KeyCode::Z);
    EXPECT_EQ(StageState.shotGauge, 6 - shot);
    EXPECT_EQ(Plays(SoundEffect::Shot), shot);
  }
  // The refused shot still shows the pose and does not restart the refill count.
  field.Hold(KeyCode::Z);
  field.Run(1);
  field.Release(KeyCode::Z);
  EXPECT_EQ(Plays(SoundEffect::NoShot), 1);
  EXPECT_EQ(Plays(SoundEffect::Shot), 6);
  EXPECT_GE(p->srcX, 120) << "shooting pose";
  EXPECT_LT(p->srcX, 240);
  // The sixth shot was two frames ago: one pip comes back 50 frames after it.
  field.Run(47);
  EXPECT_EQ(StageState.shotGauge, 0);
  field.Run(1);
  EXPECT_EQ(StageState.shotGauge, 1);
  field.Run(250);
  EXPECT_EQ(StageState.shotGauge, 6);
  field.Run(100);
  EXPECT_EQ(StageState.shotGauge, 6) << "never above six";
}

TEST(PlayerShotTest, TheInfiniteShotsCheatKeepsTheGaugeFull) {
  Field field(1);
  CheatFlags[3] = 1;
  field.AddPlayer();
  for (int shot = 0; shot < 8; ++shot) field.Tap(KeyCode::Z);
  EXPECT_EQ(StageState.shotGauge, 6);
  EXPECT_EQ(Plays(SoundEffect::Shot), 8);
  EXPECT_EQ(Plays(SoundEffect::NoShot), 0);
}

TEST(PlayerShotTest, AShotAtAnAdjacentWallDiesAtOnceAndLeavesASparkOnItsFace) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Right);
  field.Run(9 * 14 + 5);  // to column 19, beside the wall border
  field.Release(KeyCode::Right);
  ASSERT_EQ(p->x, 760);
  field.Hold(KeyCode::Z);
  field.Run(1);
  field.Release(KeyCode::Z);
  const auto shots = player_tests::TasksOf<PlayerBulletTask>(3);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->dead, 1) << "dead in its first update";
  const auto sparks = player_tests::TasksOf<PlayerBulletEffectTask>(8);
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(sparks[0]->x, 780) << "the wall's left face minus the shot's width";
  EXPECT_EQ(sparks[0]->y, 290);
  field.Run(1);
  EXPECT_TRUE(player_tests::TasksOf<PlayerBulletTask>(3).empty());
}

TEST(PlayerShotTest, AShotThatHitsAnAlienAddsEnergyOnlyOnceTheTeleportOrFlashIsUnlocked) {
  struct Case {
    const char* what;
    int kind;
    bool doubleEnergy;
    double energy;
  };
  const Case cases[] = {{"story stage 12", 12, false, 0}, {"teleport unlocked", 13, false, 3},
                        {"with the double-energy cheat", 13, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Field field(c.kind);
    CheatFlags[4] = c.doubleEnergy ? 1 : 0;
    PlayerTask* p = field.AddPlayer();
    p->facing = kDirRight;
    auto* alien = new StandInAlien(14, 7, field.Map());
    field.Tap(KeyCode::Z);
    field.Run(8);  // the shot meets the alien in its eighth frame and is gone the frame after
    EXPECT_EQ(StageState.energy, c.energy);
    int hits = 0;
    for (int code : alien->codes) hits += code == 3 ? 1 : 0;
    EXPECT_EQ(hits, 1) << "the alien is told once";
    EXPECT_TRUE(player_tests::TasksOf<PlayerBulletTask>(3).empty());
    EXPECT_TRUE(player_tests::TasksOf<PlayerBulletTask>(8).empty()) << "the copies go with the shot";
  }
}

TEST(PlayerShotTest, AShotReachesNoCopyThatHasAlreadyGone) {
  RestoreProgramStartState();
  auto map = player_tests::MemoryField(1);
  auto* shot = new PlayerBulletTask(420, 290, kDirRight, map.get(), 0);
  player_tests::StepTasks(1);
  int copies = 0;
  for (PlayerBulletTask* c : shot->trail) copies += c != nullptr ? 1 : 0;
  ASSERT_GE(copies, 2);
  // The first copy goes (as a copy leaving the view would) while the shot flies on.
  shot->trail[0]->dead = 1;
  DeleteDeadTasks(8);
  EXPECT_EQ(shot->trail[0], nullptr);
  // Hitting an alien now ends the remaining copies without touching the gone one.
  shot->hitResult = 2;
  shot->Update();
  EXPECT_EQ(shot->dead, 1);
  for (PlayerBulletTask* c : shot->trail) {
    if (c != nullptr) {
      EXPECT_EQ(c->dead, 1);
    }
  }
  DeleteAllCharacters();
}

TEST(PlayerShotTest, TrailCopiesFollowBehindTheShotUpToItsStart) {
  RestoreProgramStartState();
  auto map = player_tests::MemoryField(1);
  struct Case {
    int facing;
    double x, y;
  };
  for (const Case c : {Case{kDirRight, 420, 290}, Case{kDirLeft, 400, 290}, Case{kDirDown, 410, 300},
                       Case{kDirUp, 410, 280}}) {
    SCOPED_TRACE(c.facing);
    auto* shot = new PlayerBulletTask(c.x, c.y, c.facing, map.get(), 0);
    player_tests::StepTasks(1);
    const double along = (c.facing == kDirRight || c.facing == kDirLeft) ? shot->x : shot->y;
    const double start = (c.facing == kDirRight || c.facing == kDirLeft) ? c.x : c.y;
    const double sign = (c.facing == kDirRight || c.facing == kDirDown) ? 1 : -1;
    EXPECT_EQ(along, start + 20 * sign) << "20 pixels in the first frame";
    int k = 0;
    for (PlayerBulletTask* copy : shot->trail) {
      if (copy == nullptr) break;
      ++k;
      const double copyAlong = (c.facing == kDirRight || c.facing == kDirLeft) ? copy->x : copy->y;
      EXPECT_EQ(copyAlong, along - sign * 6 * k) << "copy " << k;
      EXPECT_EQ(copy->trailIndex, k);
      EXPECT_EQ(copy->updateLayer, 8) << "copies never collide";
    }
    EXPECT_EQ(k, 4) << "the fourth copy is the first behind the start";
    DeleteAllCharacters();
  }
}

}  // namespace
