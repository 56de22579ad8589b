// Enemy fire against the real player in the running program: a bullet that reaches the player costs a
// heart and leaves the player invulnerable for 180 frames; the raised shield stops a small bullet instead
// (and feeds the energy gauge once the teleport is unlocked), but not a laser.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/ShieldTask.h"
#include "play/StageFixture.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::SoundMark;
using play_test::TasksOf;
using testing_support::MapFixture;

// Story stage 11 (the shield is unlocked from stage 10) on an open field. Of its line-up only a plain
// Marslien is kept, shut in a cell, so nothing else reaches the player.
class BulletScenario : public play_test::StageFixture {
 protected:
  void SetUp() override {
    MapFixture m;
    m.name = "b11";
    m.kind = 11;
    m.next = "b12";
    m.pictures = play_test::AllAlienPictures();
    data_.Write(m);
    Start("b11");
    RunToPlay();
    Alien* keep = nullptr;
    for (Alien* a : play_test::LiveAliens()) {
      if (a->kind == 3 && keep == nullptr) keep = a;
    }
    ASSERT_NE(keep, nullptr) << "the line-up's Marslien";
    KeepOnly({keep});
    Park(keep, 4);
    ASSERT_NE(Player(), nullptr);
    ASSERT_EQ(Player()->hp, 3);
  }

  double CentreX() { return StageState.playerX + 20; }
  double CentreY() { return StageState.playerY + 20; }

  // A bullet 200 pixels left of the player's centre flying at it at 4 pixels a frame.
  void FireFromTheLeft() {
    ASSERT_NE(EnemyBulletTask::Spawn(static_cast<int>(CentreX()) - 200, static_cast<int>(CentreY()), 0.0, Map(),
                                     20, 4.0),
              nullptr);
  }
};

TEST_F(BulletScenario, ABulletThatReachesThePlayerCostsAHeartAndLeavesItInvulnerableFor180Frames) {
  PlayerTask* p = Player();
  const size_t mark = SoundMark();
  FireFromTheLeft();
  // Drawn where it flies: the screen point of its centre is no longer the floor's colour.
  Run(1);
  const std::vector<EnemyBulletTask*> flying = TasksOf<EnemyBulletTask>(6);
  ASSERT_EQ(flying.size(), 1u);
  const int sx = static_cast<int>(flying[0]->x) - ViewOffset.x, sy = static_cast<int>(flying[0]->y) - ViewOffset.y;
  Run(1);
  EXPECT_NE(H().Pixel(sx + 4, sy), testing_support::FixtureTileColour(1)) << "the bullet is drawn";

  RunUntil([&] { return p->hp < 3; }, 80, "the bullet reaches the player");
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(StageState.hp, 2);
  EXPECT_EQ(p->hurtTimer, 179) << "180 invulnerable frames, one already counted";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Damage), 1);
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 1u) << "the bullet flies on";

  // A second bullet arrives while the player is invulnerable: nothing.
  FireFromTheLeft();
  Run(100);
  EXPECT_EQ(p->hp, 2);
  // A third one after the 180 frames have passed costs the next heart.
  Run(80);
  EXPECT_EQ(p->hurtTimer, 0);
  FireFromTheLeft();
  RunUntil([&] { return p->hp < 2; }, 80, "the third bullet reaches the player");
  EXPECT_EQ(p->hp, 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Damage), 2);
}

TEST_F(BulletScenario, TheRaisedShieldStopsASmallBulletButNotALaser) {
  PlayerTask* p = Player();
  RunState.teleportUnlocked = 1;
  StageState.energy = 100;
  H().PressKey(KeyCode::A);
  Run(8);
  ASSERT_NE(p->shield, nullptr);
  ASSERT_EQ(p->shield->width, 35) << "the shield is fully open";

  // The gauge refills by a fraction each frame; the stopped bullet adds 10 in one frame.
  FireFromTheLeft();
  double biggestGain = 0;
  for (int f = 0; f < 80 && !TasksOf<EnemyBulletTask>(6).empty(); ++f) {
    const double before = StageState.energy;
    Run(1);
    biggestGain = std::max(biggestGain, StageState.energy - before);
  }
  EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty()) << "the bullet was stopped";
  EXPECT_EQ(p->hp, 3);
  EXPECT_EQ(p->hurtTimer, 0);
  EXPECT_GE(biggestGain, 10);
  EXPECT_LT(biggestGain, 10.5);

  // A laser goes through the raised shield and hurts.
  ASSERT_NE(LaserBulletTask::Spawn(static_cast<int>(CentreX()) - 150, static_cast<int>(CentreY()), 0.0, Map(),
                                   LaserBulletTask::Straight, 5.0),
            nullptr);
  RunUntil([&] { return p->hp < 3; }, 60, "the laser reaches the player");
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(TasksOf<LaserBulletTask>(6).size(), 1u) << "the laser goes on";
  H().ReleaseKey(KeyCode::A);
}

}  // namespace
