// The Borglien on an in-memory field: its attack rhythm by junctions, the charge and the three straight
// lasers 25 frames apart, what drops them, and its own facing-left row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/BorglienTask.h"
#include "play/projectiles/LaserBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

// Builds the alien of code 10 on the given tile through the shared walker helper and casts it, so
// a null result means code 10 did not build a BorglienTask.
BorglienTask* Borglien(FieldWorld& w, int col, int row) {
  return dynamic_cast<BorglienTask*>(play_test::Walker(w, col, row, 10));
}

// Two seeds show the rhythm does not hang on the random walk; AttackJunctions lists the junctions
// at which the alien entered the attack phase, giving 2, then 8 and 14, six apart.
TEST(Borglien, TheFirstAttackComesAtTheSecondJunctionThenEverySixth) {
  for (uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    BorglienTask* b = Borglien(w, 10, 7);
    EXPECT_EQ(b->kind, 9);
    EXPECT_EQ(b->shootable, 0);
    EXPECT_EQ(b->fillsHoles, 0);
    const std::vector<int> attacks = play_test::AttackJunctions(
        w, *b, 900, [](const Alien& a) { return a.phase == ShootingWalker::kAttackPhase; });
    EXPECT_EQ(attacks, (std::vector<int>{2, 8, 14}));
  }
}

TEST(Borglien, ItChargesThenFiresThreeStraightLasersAtThePlayer) {
  FieldWorld w;
  StageState.playerX = 400;  // straight below, eight tiles down
  StageState.playerY = 520;
  // Tile (10, 4) puts it at pixel (400, 160), straight above the player at (400, 520), so its
  // centre (420, 180) is the laser origin and the heading is π/2.
  BorglienTask* b = Borglien(w, 10, 4);
  // With steps at 5, the very first Step enters the attack phase, as the assert below requires.
  b->steps = 5;
  const size_t mark = SoundMark();
  w.Step();
  ASSERT_EQ(b->phase, ShootingWalker::kAttackPhase);
  w.Step(30);  // attack frames 0..29
  // After the 30 charge frames the circle has reached its full size and alpha, and no laser is out
  // yet.
  EXPECT_EQ(b->chargeRadius, 10);
  EXPECT_EQ(b->chargeAlpha, 240);
  EXPECT_EQ(b->facing, kDirDown);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge2), 1);
  EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty());

  const int laserFrames[3] = {BorglienTask::kFirstLaser, BorglienTask::kSecondLaser, BorglienTask::kThirdLaser};
  // `done` counts attack frames already run; starting it at kFirstLaser makes the first wait zero,
  // so the first checks run straight after the charge.
  int done = BorglienTask::kFirstLaser;
  for (int k = 0; k < 3; ++k) {
    w.Step(laserFrames[k] - done);
    done = laserFrames[k];
    // Just before the k-th laser frame exactly k lasers exist; the one step into that frame adds
    // the next.
    EXPECT_TRUE(TasksOf<LaserBulletTask>(6).size() == static_cast<size_t>(k)) << "none before frame " << done;
    w.Step();
    ++done;
    const std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
    ASSERT_EQ(lasers.size(), static_cast<size_t>(k + 1));
    const LaserBulletTask* l = lasers.back();
    EXPECT_EQ(l->mode, LaserBulletTask::Straight);
    EXPECT_EQ(l->speed, 5.0);
    EXPECT_NEAR(l->heading, M_PI / 2, 1e-12) << "at the player's centre";
    EXPECT_EQ(l->originX, 420);
    EXPECT_EQ(l->originY, 180);
    EXPECT_EQ(b->chargeAlpha, 0);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), k + 1);
  }
  // It stands until attack frame 90, then walks on.
  w.Step(BorglienTask::kLaserAttackEnd - done);
  // It holds still at its tile until kLaserAttackEnd; one more step returns it to phase 0 with
  // attackFrame cleared, and the next starts a move counted in steps.
  EXPECT_EQ(b->phase, ShootingWalker::kAttackPhase);
  EXPECT_EQ(b->x, 400);
  EXPECT_EQ(b->y, 160);
  w.Step();
  EXPECT_EQ(b->phase, 0);
  EXPECT_EQ(b->attackFrame, 0);
  w.Step();
  EXPECT_EQ(b->phase, 1);
  EXPECT_EQ(b->steps, 1);
  EXPECT_EQ(TasksOf<LaserBulletTask>(6).size(), 3u);
}

TEST(Borglien, AShotInTheAttackDropsTheLasersStillToCome) {
  FieldWorld w;
  StageState.playerX = 400;
  StageState.playerY = 520;
  BorglienTask* b = Borglien(w, 10, 4);
  b->steps = 5;
  w.Step(40);  // one laser out
  ASSERT_EQ(TasksOf<LaserBulletTask>(6).size(), 1u);
  b->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(b->state, AlienStun);
  // The stun clears attackFrame, so the lasers still due never come; the bound allows the first
  // one to have left already.
  EXPECT_EQ(b->attackFrame, 0);
  EXPECT_EQ(b->chargeAlpha, 0);
  w.Step(150);
  EXPECT_LE(TasksOf<LaserBulletTask>(6).size(), 1u) << "no second or third laser";
}

// Facing left it takes its own row 240, unmirrored; the other facings keep the shared rows. Its catch pose
// is not moved to that row.
TEST(Borglien, FacingLeftItIsDrawnFromItsOwnRow) {
  struct Case {
    int facing;
    int srcY;
    int flipX;
  };
  // Only the left facing changes its row; flipX stays 0 in every case, so left is not drawn as
  // mirrored right.
  for (const Case& c : {Case{kDirLeft, 240, 0}, Case{kDirRight, 60, 0}, Case{kDirUp, 120, 0}, Case{kDirDown, 0, 0}}) {
    SCOPED_TRACE(c.facing);
    FieldWorld w;
    BorglienTask* b = Borglien(w, 10, 7);
    // Phase 1 means between junctions, so the step keeps the facing set here.
    b->phase = 1;  // on its way, no junction
    b->facing = c.facing;
    w.Step();
    EXPECT_EQ(b->srcY, c.srcY);
    EXPECT_EQ(b->flipX, c.flipX);
    EXPECT_LT(b->srcX, 160);
  }
  FieldWorld w;
  BorglienTask* b = Borglien(w, 10, 7);
  b->facing = kDirLeft;
  b->phase = 1;
  b->hitResult = kHitCaughtPlayer;
  w.Step();
  ASSERT_EQ(b->state, AlienCatchPlayer);
  // The catch pose keeps column 160 and its shared row even when facing left.
  EXPECT_EQ(b->srcX, 160);
  EXPECT_NE(b->srcY, BorglienTask::kLeftRow);
}

}  // namespace
