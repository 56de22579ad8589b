// The shooting walkers on an in-memory field: the attack rhythm by junctions, the charge and the fan of
// each kind, what drops a volley (a shot, a push, the player down, a stop before a wall), the cutscene
// forms of the Marslien Shooter and the Virusien, and full layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/GameState.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/EnemyBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

struct KindRow {
  int code;
  int bullets;
  int colourRow;
  std::vector<double> offsets;  // from the aim, in the order fired
};

const KindRow kKinds[] = {
    {2, 3, 20, {0.4363323129985824, 0.0, -0.4363323129985824}},
    {4, 3, 20, {0.4363323129985824, 0.0, -0.4363323129985824}},
    {8, 5, 40, {0.41887902047863906, 0.20943951023931953, 0.0, -0.20943951023931953, -0.41887902047863906}},
};

ShootingWalker* Shooter(FieldWorld& w, int col, int row, int code) {
  return dynamic_cast<ShootingWalker*>(play_test::Walker(w, col, row, code));
}

TEST(ShootingWalkers, TheFactoryBuildsThemWithTheirSheetsAndFields) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    ShootingWalker* s = dynamic_cast<ShootingWalker*>(CreateAlien(200, 120, k.code, &w.map, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, k.code) << "kinds 2, 4 and 8";
    EXPECT_EQ(s->shootable, k.code == 2 ? 1 : 0);
    EXPECT_EQ(s->steps, 4);
    EXPECT_EQ(s->attackFrame, 0);
    EXPECT_EQ(s->chargeAlpha, 0);
    EXPECT_EQ(s->state, AlienAppear);
  }
}

// On an open field every tile centre is a junction: the first attack comes at the second, the next ones
// five moves later, at the 8th and the 14th.
TEST(ShootingWalkers, TheFirstAttackComesAtTheSecondJunctionThenEverySixth) {
  for (const KindRow& k : kKinds) {
    for (uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "code " << k.code << " seed " << seed);
      FieldWorld w(seed);
      ShootingWalker* s = Shooter(w, 10, 7, k.code);
      const std::vector<int> attacks = play_test::AttackJunctions(
          w, *s, 700, [](const Alien& a) { return a.phase == ShootingWalker::kAttackPhase; });
      EXPECT_EQ(attacks, (std::vector<int>{2, 8, 14}));
    }
  }
}

TEST(ShootingWalkers, AVolleyAimedStraightDownSendsTheMiddleBulletDownAndTheFanAround) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    StageState.playerX = 400;  // straight below, eight tiles down
    StageState.playerY = 520;
    ShootingWalker* s = Shooter(w, 10, 4, k.code);
    s->steps = 5;
    const size_t mark = SoundMark();
    w.Step();
    ASSERT_EQ(s->phase, ShootingWalker::kAttackPhase) << "the attack starts at this junction";
    EXPECT_EQ(s->vx, 0);
    EXPECT_EQ(s->vy, 0);
    EXPECT_EQ(s->steps, 0);
    w.Step(30);  // attack frames 0..29: the charge
    EXPECT_EQ(s->chargeRadius, 10);
    EXPECT_EQ(s->chargeAlpha, 240);
    EXPECT_EQ(s->facing, kDirDown);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 1);
    w.Step();  // frame 30: the volley
    EXPECT_EQ(s->chargeAlpha, 0);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
    const std::vector<EnemyBulletTask*> volley = TasksOf<EnemyBulletTask>(6);
    ASSERT_EQ(volley.size(), static_cast<size_t>(k.bullets));
    for (size_t i = 0; i < volley.size(); ++i) {
      const EnemyBulletTask* b = volley[i];
      EXPECT_NEAR(std::atan2(b->vy, b->vx), M_PI / 2 + k.offsets[i], 1e-12) << i;
      EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
      EXPECT_NEAR(b->x - b->vx, 420, 1e-9) << "from the alien's centre";
      EXPECT_NEAR(b->y - b->vy, 180, 1e-9);
      EXPECT_EQ(b->srcY, k.colourRow);
    }
    // It stands until attack frame 40, then walks on from its junction.
    w.Step(9);
    EXPECT_EQ(s->phase, ShootingWalker::kAttackPhase);
    EXPECT_EQ(s->x, 400);
    EXPECT_EQ(s->y, 160);
    w.Step();
    EXPECT_EQ(s->phase, 0);
    EXPECT_EQ(s->attackFrame, 0);
    w.Step();
    EXPECT_EQ(s->phase, 1) << "a move chosen at the same tile";
    EXPECT_EQ(s->steps, 1);
  }
}

// A shot in the charge: the Zakolien Shooter is stunned for 30 frames, the others are knocked back;
// either way the charge is gone at once and no volley follows.
TEST(ShootingWalkers, AShotDuringTheChargeDropsTheVolley) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    StageState.playerX = 400;
    StageState.playerY = 520;
    ShootingWalker* s = Shooter(w, 10, 4, k.code);
    s->steps = 5;
    w.Step(12);
    ASSERT_GT(s->chargeAlpha, 0);
    s->hitResult = kHitByShot;
    w.Step();
    EXPECT_EQ(s->state, AlienStun);
    EXPECT_EQ(s->hp, k.code == 2 ? 2 : 3) << "only the Zakolien Shooter loses a hit point";
    EXPECT_EQ(s->chargeAlpha, 0);
    EXPECT_EQ(s->attackFrame, 0);
    EXPECT_EQ(s->steps, 0) << "the next attack comes five moves later";
    w.Step(150);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
  }
}

// With the player down, the Marslien Shooter and the Virusien clear their attack every frame; the
// Zakolien Shooter only stands, its charge circle frozen where it was.
TEST(ShootingWalkers, WithThePlayerDownNoVolleyFollows) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    ShootingWalker* s = Shooter(w, 10, 4, k.code);
    s->steps = 5;
    w.Step(12);
    const int32_t alphaBefore = s->chargeAlpha;
    ASSERT_GT(alphaBefore, 0);
    StageState.hp = 0;
    w.Step(60);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
    if (k.code == 2) {
      EXPECT_EQ(s->chargeAlpha, alphaBefore);
      EXPECT_EQ(s->attackFrame, 11);
    } else {
      EXPECT_EQ(s->chargeAlpha, 0);
      EXPECT_EQ(s->attackFrame, 0);
    }
  }
}

TEST(ShootingWalkers, AVirusienStoppedByAStoredWallDropsTheAttackChosenThere) {
  FieldWorld w;
  ShootingWalker* s = Shooter(w, 10, 7, 8);
  s->steps = 5;
  s->tileAhead = kTileWall;  // the stop that brought it to this tile centre
  const size_t mark = SoundMark();
  w.Step();
  EXPECT_EQ(s->phase, 0) << "the attack is dropped at once";
  EXPECT_EQ(s->steps, 0);
  w.Step();
  EXPECT_EQ(s->phase, 1) << "it walks on";
  EXPECT_EQ(s->steps, 1);
  w.Step(60);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 0);
  EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
}

TEST(ShootingWalkers, AWalledInShooterStandsAndCountsNoMoves) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    w.Wall(10, 6);
    w.Wall(10, 8);
    w.Wall(9, 7);
    w.Wall(11, 7);
    ShootingWalker* s = Shooter(w, 10, 7, k.code);
    s->frame = 0;  // straight to the junction choice
    w.Step(300);
    EXPECT_EQ(s->steps, 4) << "no move chosen, none counted";
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
    EXPECT_LE(std::fabs(s->x - 400) + std::fabs(s->y - 280), 2 * s->walkSpeed);
  }
}

TEST(ShootingWalkers, AScriptedMarslienShooterMissesBy20PixelsAfterTheDigMask) {
  for (bool dig : {true, false}) {
    SCOPED_TRACE(dig ? "dig mask, then shot" : "fill mask, then shot");
    FieldWorld w(dig ? 4 : 5);
    StageState.playerX = 680;  // the player's centre (700, 300), on the alien's row
    StageState.playerY = 280;
    int32_t command = dig ? KeyConfig.padDig : KeyConfig.padFill;
    MarsAlienShooterTask* s = MarsAlienShooterTask::SpawnScripted(400, 280, &w.map, &command);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->state, AlienWalk) << "no appearance";
    EXPECT_EQ(s->scripted, 1);
    w.Step();
    EXPECT_EQ(s->missAim, dig ? 1 : 0);
    EXPECT_EQ(command, dig ? KeyConfig.padDig : KeyConfig.padFill) << "a word without a move or a shot stays";
    command = KeyConfig.padShot;
    w.Step();
    EXPECT_EQ(command, kAlienCommandTaken);
    EXPECT_EQ(s->phase, ShootingWalker::kAttackPhase);
    w.Step(31);
    const std::vector<EnemyBulletTask*> volley = TasksOf<EnemyBulletTask>(6);
    ASSERT_EQ(volley.size(), 3u);
    const double middle = std::atan2(volley[1]->vy, volley[1]->vx);
    if (dig) {
      const double above = std::atan2(-20, 280), below = std::atan2(20, 280);
      EXPECT_TRUE(std::fabs(middle - above) < 1e-12 || std::fabs(middle - below) < 1e-12) << middle;
    } else {
      EXPECT_NEAR(middle, 0.0, 1e-12);
    }
    EXPECT_NEAR(std::atan2(volley[0]->vy, volley[0]->vx) - middle, 0.4363323129985824, 1e-12);
  }
}

TEST(ShootingWalkers, AScriptedMarslienShooterMakesOneTileMovesAndWalksLeftOnTheMap202) {
  FieldWorld w;
  int32_t command = 4 | KeyConfig.padShot;  // a direction wins over the shot
  MarsAlienShooterTask* s = MarsAlienShooterTask::SpawnScripted(400, 280, &w.map, &command);
  ASSERT_NE(s, nullptr);
  w.Step(40);
  EXPECT_EQ(s->x, 440);
  EXPECT_EQ(command, kAlienCommandTaken);
  EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());

  w.map.kind = 202;
  int32_t word = 0;
  MarsAlienShooterTask* left = MarsAlienShooterTask::SpawnScripted(680, 280, &w.map, &word);
  ASSERT_NE(left, nullptr);
  w.Step(200);
  EXPECT_EQ(left->x, 600);
}

TEST(ShootingWalkers, AScriptedVirusienWithTheTopBitWalksDownAndStopsFacingLeftOnRow280) {
  FieldWorld w;
  w.map.kind = 251;
  w.map.ReplacePictureTable(2);
  std::snprintf(w.map.pictures[0].name, sizeof w.map.pictures[0].name, "alien8");
  w.map.pictures[0].picture = 7008;
  std::snprintf(w.map.pictures[1].name, sizeof w.map.pictures[1].name, "alien23");
  w.map.pictures[1].picture = 7023;
  int32_t command = static_cast<int32_t>(0x80000001u);
  ViraslienTask* v = ViraslienTask::SpawnScripted(400, 120, &w.map, &command);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->picture, 7023) << "dressed as the Harukalien Beyond on the map of kind 251";
  EXPECT_EQ(v->kind, 8);
  w.Step(200);
  EXPECT_EQ(v->y, 280);
  EXPECT_EQ(v->x, 400);
  EXPECT_EQ(v->facing, kDirLeft);
  EXPECT_EQ(command, 0);
  // Stopped in the call that started its next move, it takes no further commands.
  command = 4;
  w.Step(60);
  EXPECT_EQ(v->x, 400);
  EXPECT_EQ(command, 4);
}

TEST(ShootingWalkers, AScriptedVirusienKeepsPatrollingBetweenRows220And340) {
  FieldWorld w;
  int32_t command = 1;
  ViraslienTask* v = ViraslienTask::SpawnScripted(400, 200, &w.map, &command);
  ASSERT_NE(v, nullptr);
  double top = v->y, bottom = v->y;
  for (int f = 0; f < 800; ++f) {
    w.Step();
    top = std::min(top, v->y);
    bottom = std::max(bottom, v->y);
    ASSERT_EQ(v->x, 400);
  }
  EXPECT_EQ(top, 200);
  EXPECT_EQ(bottom, 360);
  EXPECT_NE(command, 0) << "its direction stays in the word";
  // The shot mask (no direction bit) makes it fire its five at a tile centre inside the band (outside it
  // the word is turned into a direction first).
  for (int f = 0; f < 200 && !(v->phase == 0 && v->y >= 220 && v->y <= 340); ++f) w.Step();
  ASSERT_EQ(v->phase, 0);
  command = KeyConfig.padShot;
  w.Step(33);
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 5u);
}

TEST(ShootingWalkers, AFullAlienLayerRefusesThemAndAScriptsWordReadsAsDeleted) {
  FieldWorld w;
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  for (int code : {2, 4, 8}) EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr) << code;
  int32_t mars = 4, virus = 1;
  EXPECT_EQ(MarsAlienShooterTask::SpawnScripted(400, 280, &w.map, &mars), nullptr);
  EXPECT_EQ(ViraslienTask::SpawnScripted(400, 280, &w.map, &virus), nullptr);
  EXPECT_EQ(mars, kAlienCommandDeleted);
  EXPECT_EQ(virus, kAlienCommandDeleted);
  EXPECT_EQ(RefusedTaskCount(), 0);
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity);
}

TEST(ShootingWalkers, AVolleyIntoAFullBulletLayerMakesWhatFitsAndTheAttackEnds) {
  FieldWorld w;
  ShootingWalker* s = Shooter(w, 10, 4, 8);
  s->steps = 5;
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  while (UpdateLayers[6].count < kLayerCapacity - 2) (new Filler)->CharRegist(6);
  w.Step(32);
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 2u);
  EXPECT_EQ(RefusedTaskCount(), 0);
  w.Step(10);
  EXPECT_EQ(s->phase, 0);
}

}  // namespace
