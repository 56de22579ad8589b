// The Vaderlien on an in-memory field: its burst of 15 bullets (alternately fast red and slow blue,
// scattered 50 degrees either side of the player, a sound on every third bullet), its grey charge, the two
// bullets it throws back when shot, and what drops a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/VaderienTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

VaderienTask* ChargedVaderlien(FieldWorld& w) {
  StageState.playerX = 400;  // eight tiles straight below: the aim is pi/2
  StageState.playerY = 520;
  auto* v = dynamic_cast<VaderienTask*>(play_test::Walker(w, 10, 4, 17));
  EXPECT_NE(v, nullptr);
  v->steps = 5;
  w.Step();
  EXPECT_EQ(v->phase, ShootingWalker::kAttackPhase);
  return v;
}

TEST(Vaderlien, ItsBurstIs15BulletsAlternatelyFastAndSlowWithin50DegreesOfThePlayer) {
  for (uint64_t seed : {1u, 7u, 23u}) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    const size_t mark = SoundMark();
    VaderienTask* v = ChargedVaderlien(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, 15);
    EXPECT_EQ(v->shootable, 0);
    w.Step(30);  // the charge
    EXPECT_EQ(v->chargeAlpha, 240);
    EXPECT_EQ(v->chargeRadius, 10);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 1);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());

    // Frames 30..58: a bullet on every even frame, none on the odd ones.
    std::vector<EnemyBulletTask*> seen;
    std::vector<double> offsets;
    for (int f = 30; f <= 60; ++f) {
      w.Step();
      const std::vector<EnemyBulletTask*> now = TasksOf<EnemyBulletTask>(6);
      const size_t expected = f <= 58 ? (f - 30) / 2 + 1 : 15;
      ASSERT_EQ(now.size(), expected) << "attack frame " << f;
      if (f % 2 != 0 || f > 58) continue;
      EXPECT_EQ(v->chargeAlpha, 0);
      const EnemyBulletTask* b = now.back();
      const bool fast = f % 4 == 0;
      EXPECT_EQ(b->srcY, fast ? 20 : 40) << "attack frame " << f;
      EXPECT_NEAR(std::hypot(b->vx, b->vy), fast ? 4.0 : 3.0, 1e-12) << "attack frame " << f;
      EXPECT_NEAR(b->x - b->vx, 420, 1e-9) << "from the centre";
      EXPECT_NEAR(b->y - b->vy, 180, 1e-9);
      // Turned by a whole number of degrees from -50 to +50.
      const double degrees = (std::atan2(b->vy, b->vx) - M_PI / 2) * 180 / M_PI;
      EXPECT_NEAR(degrees, std::round(degrees), 1e-9);
      EXPECT_GE(degrees, -50 - 1e-9);
      EXPECT_LE(degrees, 50 + 1e-9);
      offsets.push_back(degrees);
    }
    EXPECT_EQ(offsets.size(), 15u);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 5) << "frames 30, 36, 42, 48 and 54";
    // The scatter is random: not all bullets on one line.
    double lowest = offsets[0], highest = offsets[0];
    for (double d : offsets) {
      lowest = std::min(lowest, d);
      highest = std::max(highest, d);
    }
    EXPECT_GT(highest - lowest, 20);

    // It stands until attack frame 70: a burst takes 71 frames.
    w.Step(9);  // frames 61..69
    EXPECT_EQ(v->phase, ShootingWalker::kAttackPhase);
    w.Step();
    EXPECT_EQ(v->phase, 0);
    EXPECT_EQ(v->attackFrame, 0);
    EXPECT_EQ(v->x, 400);
    EXPECT_EQ(v->y, 160);
  }
}

// A shot turns it toward the player and throws two bullets diagonally away from that facing; they stop,
// wait, and come back at the player.
TEST(Vaderlien, AShotMakesItThrowTwoBulletsBackThatReturnAtThePlayer) {
  struct Case {
    double playerX, playerY;
    int facing;
    double first, second;
  };
  const Case cases[] = {
      {400, 40, kDirUp, M_PI / 4, 3 * M_PI / 4},
      {400, 560, kDirDown, -3 * M_PI / 4, -M_PI / 4},
      {760, 280, kDirRight, 3 * M_PI / 4, 5 * M_PI / 4},
      {40, 280, kDirLeft, -M_PI / 4, M_PI / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    FieldWorld w;
    StageState.playerX = c.playerX;
    StageState.playerY = c.playerY;
    Alien* v = play_test::Walker(w, 10, 7, 17);
    const size_t mark = SoundMark();
    v->hitResult = kHitByShot;
    w.Step();
    EXPECT_EQ(v->state, AlienStun);
    EXPECT_EQ(v->hp, 3) << "shots do not hurt it";
    EXPECT_EQ(v->facing, c.facing);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
    const std::vector<TwoStepBulletTask*> back = TasksOf<TwoStepBulletTask>(6);
    ASSERT_EQ(back.size(), 2u);
    const double angles[2] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(back[i]->heading, angles[i], 1e-12) << i;
      EXPECT_EQ(back[i]->maxSpeed, 4.0);
      EXPECT_EQ(back[i]->accel, 0.1);
      EXPECT_EQ(back[i]->srcY, 40);
      EXPECT_EQ(back[i]->laserVariant, 0);
    }
    EXPECT_NEAR(back[0]->speed, 4.4, 1e-9) << "thrown at 4.5, slowing by 0.1";
    // After stopping and waiting they head for the player's centre.
    for (int f = 0; f < 200 && back[0]->phase != TwoStepBulletTask::kSecondRun; ++f) w.Step();
    ASSERT_EQ(back[0]->phase, TwoStepBulletTask::kSecondRun);
    EXPECT_NEAR(back[0]->heading,
                std::atan2(c.playerY + 20 - back[0]->y, c.playerX + 20 - back[0]->x), 0.05);
  }
}

TEST(Vaderlien, AShotDuringTheChargeLosesTheBurstUntilFiveMoreMoves) {
  FieldWorld w;
  VaderienTask* v = ChargedVaderlien(w);
  ASSERT_NE(v, nullptr);
  w.Step(15);
  ASSERT_GT(v->chargeAlpha, 0);
  v->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(v->state, AlienStun);
  EXPECT_EQ(v->chargeAlpha, 0);
  EXPECT_EQ(v->attackFrame, 0);
  EXPECT_EQ(v->steps, 0);
  // Back to walking: five moves must be chosen before the next burst.
  int junctions = 0;
  for (int f = 0; f < 600 && v->phase != ShootingWalker::kAttackPhase; ++f) {
    // A junction is a tile centre; off the grid line after the push it only walks on.
    const bool atCentre = v->state == AlienWalk && v->phase == 0 && static_cast<int>(v->x) % 40 == 0 &&
                          static_cast<int>(v->y) % 40 == 0;
    w.Step();
    if (atCentre && v->phase == 1) ++junctions;
    if (v->phase != ShootingWalker::kAttackPhase) {
      ASSERT_EQ(TasksOf<EnemyBulletTask>(6).size(), 0u) << "no bullet of the lost burst";
    }
  }
  EXPECT_EQ(v->phase, ShootingWalker::kAttackPhase);
  EXPECT_EQ(junctions, 5);
}

TEST(Vaderlien, WithThePlayerDownItStandsAndItsChargeIsCleared) {
  FieldWorld w;
  VaderienTask* v = ChargedVaderlien(w);
  ASSERT_NE(v, nullptr);
  w.Step(12);
  ASSERT_GT(v->chargeAlpha, 0);
  StageState.hp = 0;
  w.Step(100);
  EXPECT_EQ(v->chargeAlpha, 0);
  EXPECT_EQ(v->attackFrame, 0);
  EXPECT_EQ(v->vx, 0);
  EXPECT_EQ(v->vy, 0);
  EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
}

}  // namespace
