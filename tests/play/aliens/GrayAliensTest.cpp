// The gray aliens on an in-memory field: the three kinds as the factory builds them, the attack rhythm by
// junctions (and in madness), the ring of 24 bullets, the two lasers (three for the Shadow), the chance of
// the laser attack by the aliens left, an attack lost to a hit, the Shadow's return bullets, and the
// Goldo's pilot form: its landing search, its flight and its landing as an ordinary Goldo.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/GrayAliens.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

GrayAlienTask* Gray(FieldWorld& w, int col, int row, int code) {
  return dynamic_cast<GrayAlienTask*>(play_test::Walker(w, col, row, code));
}

GrayAlienGoldTask* Pilot(FieldWorld& w, int x, int y) {
  return GrayAlienGoldTask::Spawn(x, y, &w.map, 0, 0);
}

TEST(GrayAliens, TheFactoryBuildsTheThreeKinds) {
  struct Row {
    int code;
    int32_t kind;
    int variant;  // -1 for the Greylien Gray
    int metIndex;
  };
  for (const Row& r : {Row{12, 11, -1, -1}, Row{25, 21, 0, 24}, Row{29, 21, 1, 28}}) {
    SCOPED_TRACE(r.code);
    FieldWorld w;
    Alien* a = CreateAlien(200, 120, r.code, &w.map, 0);
    auto* g = dynamic_cast<GrayAlienTask*>(a);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, r.kind);
    EXPECT_EQ(g->steps, 4);
    EXPECT_EQ(g->attackFrame, 0);
    EXPECT_EQ(g->flash, 0);
    EXPECT_EQ(g->phase, 0);
    EXPECT_EQ(g->shootable, 0);
    EXPECT_EQ(g->fillsHoles, r.variant >= 0 ? 1 : 0);
    auto* gold = dynamic_cast<GrayAlienGoldTask*>(a);
    EXPECT_EQ(gold != nullptr, r.variant >= 0);
    if (gold != nullptr) {
      EXPECT_EQ(gold->variant, r.variant);
      EXPECT_EQ(gold->showLanding, 0);
    }
    for (int i = 0; i < 30; ++i) EXPECT_EQ(ProgressFlags.kindMet[i], i == r.metIndex ? 1 : 0) << i;
  }
}

// On an open field every tile centre is a junction. Five moves between attacks, the first after one move;
// in madness three, the first at once.
TEST(GrayAliens, TheyAttackAtTheSecondJunctionThenEverySixthOrEveryFourthInMadness) {
  for (int code : {12, 25, 29}) {
    for (bool mad : {false, true}) {
      SCOPED_TRACE(testing::Message() << "code " << code << (mad ? " mad" : ""));
      FieldWorld w(code);
      if (mad) {
        StageState.aliensLeft = 3;
        StageState.madnessThreshold = 3;
      }
      GrayAlienTask* g = Gray(w, 10, 7, code);
      const std::vector<int> attacks = play_test::AttackJunctions(
          w, *g, 1500, [](const Alien& a) { return a.phase >= GrayAlienTask::kRingPhase; });
      EXPECT_EQ(attacks, mad ? (std::vector<int>{1, 5, 9}) : (std::vector<int>{2, 8, 14}));
    }
  }
}

TEST(GrayAliens, TheRingSends24BulletsAllRoundFromTheCentre) {
  for (int code : {12, 25, 29}) {
    SCOPED_TRACE(code);
    FieldWorld w;
    StageState.playerX = 400;  // straight below
    StageState.playerY = 520;
    GrayAlienTask* g = Gray(w, 10, 4, code);
    g->phase = GrayAlienTask::kRingPhase;  // as the attack test chose it at this junction
    g->steps = 0;
    const size_t mark = SoundMark();
    w.Step(30);  // attack frames 0..29: the charge
    EXPECT_EQ(g->chargeRadius, 10);
    EXPECT_EQ(g->chargeAlpha, 240);
    EXPECT_EQ(g->facing, kDirDown);
    EXPECT_EQ(g->flash, 0);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
    w.Step();  // frame 30
    EXPECT_EQ(g->chargeAlpha, 0);
    const std::vector<EnemyBulletTask*> ring = TasksOf<EnemyBulletTask>(6);
    ASSERT_EQ(ring.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      const EnemyBulletTask* b = ring[i];
      EXPECT_NEAR(std::remainder(std::atan2(b->vy, b->vx) - i * M_PI / 12, 2 * M_PI), 0, 1e-12) << i;
      EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
      EXPECT_NEAR(b->x - b->vx, 420, 1e-9);
      EXPECT_NEAR(b->y - b->vy, 180, 1e-9);
      EXPECT_EQ(b->srcY, 20);
    }
    const std::vector<int> effects = EffectsStartedSince(mark);
    EXPECT_EQ(CountOf(effects, SoundEffect::Charge), 1);
    EXPECT_EQ(CountOf(effects, SoundEffect::Bullet), 1);
    // It stands until attack frame 40 (41 frames in all), then walks on from its junction.
    w.Step(9);
    EXPECT_EQ(g->phase, GrayAlienTask::kRingPhase);
    w.Step();
    EXPECT_EQ(g->phase, 0);
    EXPECT_EQ(g->attackFrame, 0);
    EXPECT_EQ(g->x, 400);
    EXPECT_EQ(g->y, 160);
    w.Step();
    EXPECT_EQ(g->phase, 1);
    EXPECT_EQ(g->steps, 1);
  }
}

// Lasers bounce off the play area's edge (Reflect) from the centre toward the player at 30 and 55, and
// for the Shadow at 80; the attack ends at 65 (90); the alien blinks while it locks on.
TEST(GrayAliens, TheLaserAttackFiresTwoLasersOrThreeForTheShadow) {
  struct Row {
    int code;
    std::vector<int> laserFrames;
    int end;
  };
  for (const Row& r : {Row{12, {30, 55}, 65}, Row{25, {30, 55}, 65}, Row{29, {30, 55, 80}, 90}}) {
    SCOPED_TRACE(r.code);
    FieldWorld w;
    StageState.playerX = 600;
    StageState.playerY = 520;
    GrayAlienTask* g = Gray(w, 10, 4, r.code);
    g->phase = GrayAlienTask::kLaserPhase;
    const size_t mark = SoundMark();
    std::vector<int> fired;
    int flashing = 0;
    for (int f = 0; f <= r.end; ++f) {
      const size_t before = TasksOf<LaserBulletTask>(6).size();
      w.Step();
      flashing += g->flash;
      ASSERT_EQ(g->phase, f < r.end ? GrayAlienTask::kLaserPhase : 0) << f;
      std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
      for (size_t i = before; i < lasers.size(); ++i) {
        if (lasers[i]->mode != LaserBulletTask::Reflect) continue;  // a bounced beam
        fired.push_back(f);
        EXPECT_EQ(lasers[i]->originX, 420);
        EXPECT_EQ(lasers[i]->originY, 180);
        EXPECT_NEAR(lasers[i]->heading, std::atan2(540 - 180, 620 - 420), 1e-12);
        EXPECT_EQ(lasers[i]->speed, 5.0);
      }
    }
    EXPECT_EQ(fired, r.laserFrames);
    EXPECT_EQ(flashing, 30) << "attack frames 0..29";
    const std::vector<int> effects = EffectsStartedSince(mark);
    EXPECT_EQ(CountOf(effects, SoundEffect::Charge2), 1);
    EXPECT_EQ(CountOf(effects, SoundEffect::Laser), static_cast<int>(r.laserFrames.size()));
    EXPECT_EQ(g->facing, kDirDown) << "turned toward the player during the lock-on";
  }
}

// RandomInt(n) with n = aliens left - 1 (1 with two or fewer left) picks the laser on 0.
TEST(GrayAliens, TheLaserAttackComesWithTheChanceOneInTheAliensLeft) {
  struct Case {
    int32_t left;
    double chance;
  };
  for (const Case& c : {Case{1, 0.5}, Case{2, 0.5}, Case{4, 0.25}, Case{10, 0.1}}) {
    SCOPED_TRACE(c.left);
    FieldWorld w(77);
    StageState.aliensLeft = c.left;
    GrayAlienTask* g = Gray(w, 10, 7, 12);
    int lasers = 0;
    const int tries = 2000;
    for (int i = 0; i < tries; ++i) {
      g->phase = 0;
      g->attackFrame = 0;
      g->steps = 5;
      w.Step();
      ASSERT_TRUE(g->phase == GrayAlienTask::kRingPhase || g->phase == GrayAlienTask::kLaserPhase);
      lasers += g->phase == GrayAlienTask::kLaserPhase ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(lasers) / tries, c.chance, 0.035);
  }
}

// A hit during the lock-on ends the attack: no laser follows, and the next attack comes only after five
// more moves.
TEST(GrayAliens, AGrayHitDuringTheLockOnLosesThatAttack) {
  FieldWorld w(3);
  StageState.playerX = 400;
  StageState.playerY = 520;
  GrayAlienTask* g = Gray(w, 10, 4, 12);
  g->phase = GrayAlienTask::kLaserPhase;  // as the attack test chose it at this junction
  g->steps = 0;
  w.Step(12);
  ASSERT_EQ(g->flash, 1);
  ASSERT_EQ(g->attackFrame, 12);
  g->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(g->state, AlienStun);
  EXPECT_EQ(g->flash, 0);
  EXPECT_EQ(g->attackFrame, 0);
  EXPECT_EQ(g->phase, 0);
  EXPECT_EQ(g->steps, 0);
  int stepsBeforeAttack = -1;
  for (int f = 0; f < 1500 && stepsBeforeAttack < 0; ++f) {
    const int steps = g->steps;
    w.Step();
    ASSERT_TRUE(TasksOf<LaserBulletTask>(6).empty()) << "no laser from the lost attack";
    if (g->phase >= GrayAlienTask::kRingPhase) stepsBeforeAttack = steps;
  }
  EXPECT_EQ(stepsBeforeAttack, 5) << "five moves, then the next attack";
}

// The Shadow answers a hit (on the stun's first frame, facing the player) with two laser-variant two-step
// bullets thrown diagonally away from its facing; the Goldo and the Gray answer nothing.
TEST(GrayAliens, TheShadowAnswersAHitWithTwoReturnBullets) {
  struct Case {
    int playerCol, playerRow;
    int32_t facing;
    double a, b;
  };
  const Case cases[] = {
      {10, 1, kDirUp, M_PI / 4, 3 * M_PI / 4},
      {10, 13, kDirDown, -3 * M_PI / 4, -M_PI / 4},
      {18, 7, kDirRight, 3 * M_PI / 4, 5 * M_PI / 4},
      {2, 7, kDirLeft, -M_PI / 4, M_PI / 4},
  };
  for (int code : {29, 25, 12}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "code " << code << " facing " << c.facing);
      FieldWorld w;
      StageState.playerX = c.playerCol * 40;
      StageState.playerY = c.playerRow * 40;
      GrayAlienTask* g = Gray(w, 10, 7, code);
      const size_t mark = SoundMark();
      g->hitResult = kHitByShot;
      w.Step();
      ASSERT_EQ(g->state, AlienStun);
      EXPECT_EQ(g->facing, c.facing);
      const std::vector<TwoStepBulletTask*> bullets = TasksOf<TwoStepBulletTask>(6);
      if (code != 29) {
        EXPECT_TRUE(bullets.empty());
        EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 0);
        continue;
      }
      ASSERT_EQ(bullets.size(), 2u);
      EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
      const double angles[2] = {c.a, c.b};
      for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(bullets[i]->heading, angles[i]);
        EXPECT_EQ(bullets[i]->laserVariant, 1);
        EXPECT_EQ(bullets[i]->srcY, 480);
        EXPECT_EQ(bullets[i]->maxSpeed, 5.0);
        EXPECT_EQ(bullets[i]->accel, 0.1);
      }
    }
  }
}

// The pilot's landing tile: the first point from the field's central tile toward it that lies within 160
// pixels and not on a wall; the central tile itself when there is none.
TEST(GrayAliens, ThePilotLandsOnTheFirstOpenPointWithin160PixelsOfTheLineFromTheCentre) {
  struct Case {
    const char* what;
    int x, y;
    bool wallFirst;  // wall the tile of the first candidate
    bool wallAll;    // wall the tiles of every candidate
    double landingX, landingY;
  };
  const Case cases[] = {
      {"near the centre: the centre itself", 440, 200, false, false, 400, 320},
      {"far: the 15th point, (220, 188)", 100, 100, false, false, 240, 200},
      {"that one on a wall: the 16th, (208, 179.2)", 100, 100, true, false, 200, 160},
      {"every candidate on a wall: the central tile", 100, 100, false, true, 400, 320},
      {"far outside the field, where every point reads as a wall", -200, -200, false, false, 400, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    if (c.wallFirst) w.Wall(6, 5);  // holds (240, 208)
    if (c.wallAll) {
      for (int i = 0; i <= 24; ++i) {
        const double px = 400 - i * (400.0 - c.x) / 25, py = 320 - i * (320.0 - c.y) / 25;
        if ((px - c.x) * (px - c.x) + (py - c.y) * (py - c.y) <= 25600) {
          w.Wall(static_cast<int>(px + 20) / 40, static_cast<int>(py + 20) / 40);
        }
      }
    }
    GrayAlienGoldTask* p = Pilot(w, c.x, c.y);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->state, AlienWalk) << "no appearance";
    EXPECT_EQ(p->phase, GrayAlienGoldTask::kPilotPhase);
    EXPECT_EQ(p->hitShape, 0);
    EXPECT_EQ(ProgressFlags.kindMet[24], 1) << "the pilot marks the Goldo met";
    w.Step();
    EXPECT_EQ(p->landingX, c.landingX);
    EXPECT_EQ(p->landingY, c.landingY);
    EXPECT_EQ(p->showLanding, 1);
    EXPECT_EQ(p->freeMover, 1);
    EXPECT_DOUBLE_EQ(p->vx, (c.landingX - c.x) / 60);
    EXPECT_DOUBLE_EQ(p->vy, (c.landingY - c.y) / 60);
    const int32_t facing = std::fabs(p->vx) > std::fabs(p->vy) ? (p->vx < 0 ? kDirLeft : kDirRight)
                                                                  : (p->vy < 0 ? kDirUp : kDirDown);
    EXPECT_EQ(p->facing, facing);
    EXPECT_EQ(p->srcX, 200) << "the jump cell";
    EXPECT_EQ(p->drawLayer, 7);
  }
}

// The pilot flies 60 frames, untouchable and unable to fall, on an arc about 60 pixels high, whatever
// becomes of the player; it lands snapped on its tile and walks on as an ordinary Goldo.
TEST(GrayAliens, ThePilotFliesUntouchableThenWalksAsAGoldo) {
  FieldWorld w(9);
  StageState.bossCounting = 1;
  GrayAlienGoldTask* p = Pilot(w, 100, 100);
  w.SetDepth(4, 3, 70);  // a complete hole under its path
  double highest = 0;
  for (int f = 0; f < 60; ++f) {
    StageState.bossAlienCount = 0;
    if (f == 20) StageState.hp = 0;  // the pilot flies on regardless
    w.Step();
    ASSERT_EQ(p->hitShape, 0) << f;
    ASSERT_EQ(p->state, AlienWalk) << f;
    ASSERT_EQ(p->phase, GrayAlienGoldTask::kPilotPhase) << f;
    ASSERT_EQ(StageState.bossAlienCount, 1) << "counted among the living while it flies";
    highest = std::min(highest, p->hopOffset);
  }
  EXPECT_NEAR(highest, -60, 3);
  EXPECT_NEAR(p->hopOffset, 0, 6) << "back near the ground";
  EXPECT_NEAR(p->x, 240, 1e-9);
  EXPECT_NEAR(p->y, 200, 1e-9);
  StageState.hp = 3;
  w.Step();
  EXPECT_EQ(p->phase, 0);
  EXPECT_EQ(p->x, 240);
  EXPECT_EQ(p->y, 200);
  EXPECT_EQ(p->hitShape, kHitCircle);
  EXPECT_EQ(p->freeMover, 0);
  EXPECT_EQ(p->showLanding, 0);
  EXPECT_EQ(p->hopOffset, 0);
  EXPECT_NE(p->srcX, 200);
  EXPECT_EQ(p->drawLayer, 11);
  // An ordinary Goldo now: its first attack at its second junction, and it fills the holes it meets.
  int junctions = 0, attackAt = 0;
  for (int f = 0; f < 600 && attackAt == 0; ++f) {
    const int before = p->phase;
    w.Step();
    if (before != 0 || p->phase == 0) continue;
    ++junctions;
    if (p->phase >= GrayAlienTask::kRingPhase) attackAt = junctions;
  }
  EXPECT_EQ(attackAt, 2);
}

TEST(GrayAliens, ThePilotLandsOnAHoleAndFillsIt) {
  FieldWorld w;
  w.SetDepth(6, 5, 70);  // its landing tile, (240, 200)
  GrayAlienGoldTask* p = Pilot(w, 100, 100);
  w.Step(61);
  EXPECT_EQ(p->state, AlienWalk) << "landed: the hole is seen from the next frame on";
  w.Step();
  EXPECT_EQ(p->state, AlienFillHole);
  w.Step(40);
  EXPECT_EQ(w.ClassAt(6, 5), kTileFloor);
  EXPECT_EQ(p->state, AlienWalk);
}

}  // namespace
