// The Sanmeterien and the Gingalien on an in-memory field: when they attack, the Sanmeterien's ball (its
// growth, the draw list over the other aliens, the throw and the spin the thrown ball keeps, the ring of 24
// it bursts into), the Gingalien's three-laser fan, what cuts an attack short, and what their destructors
// and a full alien layer do. The attack rhythm of the Vaderlien and the rainbow alien is checked here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/BasicAlienRainbow.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/VaderienTask.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

constexpr double kSpinStep = 0.0872664626;
constexpr double k25Degrees = 0.4363323130;

// Whether an alien's phase is one of its attacks.
bool Attacking(const Alien& a) { return a.phase >= 2; }

// On an open field every tile centre is a junction. The three hole-wary kinds attack at the second junction
// and then five moves later; the rainbow alien at the fourth, then five moves later.
TEST(ChargingAliens, AttacksComeAtTheirJunctionsWhateverTheKind) {
  struct Row {
    int code;
    std::vector<int> junctions;
  };
  const Row rows[] = {{13, {2, 8, 14}}, {20, {2, 8, 14}}, {17, {2, 8, 14}}, {30, {4, 10, 16}}};
  for (const Row& row : rows) {
    for (uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "code " << row.code << " seed " << seed);
      FieldWorld w(seed);
      Alien* a = play_test::Walker(w, 10, 7, row.code);
      const std::vector<int> attacks = play_test::AttackJunctions(w, *a, 1200, Attacking);
      EXPECT_EQ(attacks, row.junctions);
    }
  }
}

// The player stands eight tiles straight below the alien's tile (10, 4): the aim is straight down.
FlatWoodsAlienTask* ChargedSanmeterien(FieldWorld& w) {
  StageState.playerX = 400;
  StageState.playerY = 520;
  auto* s = dynamic_cast<FlatWoodsAlienTask*>(play_test::Walker(w, 10, 4, 13));
  EXPECT_NE(s, nullptr);
  s->steps = 5;
  w.Step();
  EXPECT_EQ(s->phase, FlatWoodsAlienTask::kAttackPhase) << "the attack starts at this junction";
  return s;
}

TEST(ChargingAliens, TheSanmeterienGrowsItsBallForASecondAndThrowsItSpinningOn) {
  FieldWorld w;
  const size_t mark = SoundMark();
  FlatWoodsAlienTask* s = ChargedSanmeterien(w);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, 10);
  EXPECT_EQ(s->steps, 0);
  EXPECT_EQ(s->vx, 0);
  EXPECT_EQ(s->vy, 0);

  // The ball grows by 0.02 a frame; once it is larger than 0.2 the alien lies over the others in list 11.
  for (int f = 0; f < 11; ++f) {
    const double before = s->ballScale;
    w.Step();
    EXPECT_NEAR(s->ballScale, before + 0.02, 1e-9) << "attack frame " << f;
    EXPECT_EQ(s->drawLayer, s->ballScale > 0.2 ? 10 : 11) << "attack frame " << f;
  }
  EXPECT_EQ(s->drawLayer, 10);
  EXPECT_NEAR(s->ballSpin, 10 * kSpinStep, 1e-9) << "the spin starts from 0 at attack frame 0";
  EXPECT_EQ(s->facing, kDirDown);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 1);

  w.Step(49);  // frames 11..59: full size, held
  EXPECT_EQ(s->ballScale, 1.0);
  EXPECT_TRUE(TasksOf<BigBulletTask>(6).empty());
  w.Step();  // frame 60: the throw
  EXPECT_EQ(s->ballScale, 0);
  EXPECT_EQ(s->drawLayer, 11);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::BigBullet), 1);
  const std::vector<BigBulletTask*> balls = TasksOf<BigBulletTask>(6);
  ASSERT_EQ(balls.size(), 1u);
  const BigBulletTask* ball = balls.front();
  EXPECT_NEAR(std::atan2(ball->vy, ball->vx), M_PI / 2, 1e-12) << "aimed at the player's centre";
  EXPECT_NEAR(std::hypot(ball->vx, ball->vy), 4.0, 1e-12);
  EXPECT_NEAR(ball->x - ball->vx, 420, 1e-9) << "from the alien's centre";
  EXPECT_NEAR(ball->y - ball->vy, 180, 1e-9);
  EXPECT_NEAR(s->ballSpin, 60 * kSpinStep, 1e-9);
  EXPECT_NEAR(ball->spin, s->ballSpin + kSpinStep, 1e-9) << "the ball turns on from the held one (one frame flown)";

  // It stands until attack frame 80, then walks on.
  w.Step(19);
  EXPECT_EQ(s->phase, FlatWoodsAlienTask::kAttackPhase);
  EXPECT_EQ(s->x, 400);
  EXPECT_EQ(s->y, 160);
  w.Step();
  EXPECT_EQ(s->phase, 0);
  EXPECT_EQ(s->attackFrame, 0);
  w.Step();
  EXPECT_EQ(s->phase, 1);
}

TEST(ChargingAliens, TheThrownBallBurstsIntoARingOf24WhenItLeavesTheView) {
  FieldWorld w;
  FlatWoodsAlienTask* s = ChargedSanmeterien(w);
  ASSERT_NE(s, nullptr);
  w.Step(61);
  ASSERT_EQ(TasksOf<BigBulletTask>(6).size(), 1u);
  ASSERT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
  s->dead = 1;  // out of the way; the ball flies on by itself
  const size_t mark = SoundMark();
  const auto flying = [] { return !TasksOf<BigBulletTask>(6).empty() && !TasksOf<BigBulletTask>(6).front()->dead; };
  for (int f = 0; f < 200 && flying(); ++f) w.Step();
  ASSERT_FALSE(flying()) << "the ball is gone";
  const std::vector<EnemyBulletTask*> ring = TasksOf<EnemyBulletTask>(6);
  ASSERT_EQ(ring.size(), 24u);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Kakusan), 24);
  std::vector<double> angles;
  for (const EnemyBulletTask* b : ring) {
    angles.push_back(std::atan2(b->vy, b->vx) < -1e-9 ? std::atan2(b->vy, b->vx) + 2 * M_PI : std::atan2(b->vy, b->vx));
    EXPECT_NEAR(std::hypot(b->vx, b->vy), 3.0, 1e-12);
    EXPECT_EQ(b->srcY, 20);
  }
  std::sort(angles.begin(), angles.end());
  for (int i = 0; i < 24; ++i) EXPECT_NEAR(angles[i], i * M_PI / 12, 1e-9) << i;
  // It left at the bottom, the field's line 600.
  EXPECT_GT(ring[0]->y - ring[0]->vy, 600);
}

// Shot while it charges: it is knocked back, throws nothing, and the ball shrinks by 0.1 a frame.
TEST(ChargingAliens, ASanmeterienShotWhileChargingThrowsNothingAndItsBallShrinksAway) {
  FieldWorld w;
  FlatWoodsAlienTask* s = ChargedSanmeterien(w);
  ASSERT_NE(s, nullptr);
  w.Step(40);
  ASSERT_NEAR(s->ballScale, 0.8, 1e-9);
  const size_t mark = SoundMark();
  s->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(s->state, AlienStun);
  EXPECT_NEAR(s->ballScale, 0.7, 1e-9);
  EXPECT_EQ(s->attackFrame, 0);
  EXPECT_EQ(s->drawLayer, 10);
  int frames = 1;
  while (s->ballScale > 0 && frames < 20) {
    const double before = s->ballScale;
    w.Step();
    ++frames;
    EXPECT_NEAR(s->ballScale, std::max(0.0, before - 0.1), 1e-9);
    EXPECT_EQ(s->drawLayer, s->ballScale > 0.2 ? 10 : 11);
  }
  EXPECT_LE(frames, 10) << "gone within ten frames";
  w.Step(200);
  EXPECT_TRUE(TasksOf<BigBulletTask>(6).empty());
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::BigBullet), 0);
}

GingalienTask* ChargedGingalien(FieldWorld& w, int col, int row) {
  auto* g = dynamic_cast<GingalienTask*>(play_test::Walker(w, col, row, 20));
  EXPECT_NE(g, nullptr);
  g->steps = 5;
  w.Step();
  EXPECT_EQ(g->phase, ShootingWalker::kAttackPhase);
  return g;
}

TEST(ChargingAliens, TheGingalienFiresThreeLasersWithTheMiddleOneOnThePlayer) {
  // The player below and to the left, off the axes, so that the aim is no round angle.
  struct Case {
    double playerX, playerY;
  };
  for (const Case& c : {Case{400, 520}, Case{120, 480}, Case{700, 80}}) {
    SCOPED_TRACE(testing::Message() << "player at " << c.playerX << ", " << c.playerY);
    FieldWorld w;
    StageState.playerX = c.playerX;
    StageState.playerY = c.playerY;
    const size_t mark = SoundMark();
    GingalienTask* g = ChargedGingalien(w, 10, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, 14);
    w.Step(30);  // the charge, frames 0..29
    EXPECT_EQ(g->chargeRadius, 10);
    EXPECT_EQ(g->chargeAlpha, 240);
    EXPECT_EQ(g->facing, DirectionToPlayer(420, 180));
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge2), 1);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 0);
    EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty());
    w.Step();  // frame 30: the fan
    EXPECT_EQ(g->chargeAlpha, 0);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 1);
    const std::vector<LaserBulletTask*> fan = TasksOf<LaserBulletTask>(6);
    ASSERT_EQ(fan.size(), 3u);
    const double aim = std::atan2(c.playerY + 20 - 180, c.playerX + 20 - 420);
    const double offsets[3] = {+k25Degrees, 0.0, -k25Degrees};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(fan[i]->heading, aim + offsets[i], 1e-12) << i;
      EXPECT_EQ(fan[i]->mode, LaserBulletTask::Straight);
      EXPECT_EQ(fan[i]->speed, 5.0);
      EXPECT_EQ(fan[i]->originX, 420);
      EXPECT_EQ(fan[i]->originY, 180);
    }
    // It stands until attack frame 50.
    w.Step(19);
    EXPECT_EQ(g->phase, ShootingWalker::kAttackPhase);
    w.Step();
    EXPECT_EQ(g->phase, 0);
    EXPECT_EQ(g->attackFrame, 0);
  }
}

TEST(ChargingAliens, WithThePlayerDownBothStandAndNeitherAttacks) {
  for (int code : {13, 20}) {
    SCOPED_TRACE(code);
    FieldWorld w;
    Alien* a = play_test::Walker(w, 10, 7, code);
    StageState.hp = 0;
    const size_t mark = SoundMark();
    w.Step(400);
    EXPECT_EQ(a->x, 400);
    EXPECT_EQ(a->y, 280);
    EXPECT_EQ(a->phase, 0);
    EXPECT_TRUE(EffectsStartedSince(mark).empty());
    EXPECT_EQ(UpdateLayers[6].count, 0);
  }
}

TEST(ChargingAliens, AShotDuringTheGingaliensChargeDropsItsFan) {
  FieldWorld w;
  StageState.playerX = 400;
  StageState.playerY = 520;
  GingalienTask* g = ChargedGingalien(w, 10, 4);
  ASSERT_NE(g, nullptr);
  w.Step(20);
  g->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(g->state, AlienStun);
  EXPECT_EQ(g->chargeAlpha, 0);
  EXPECT_EQ(g->attackFrame, 0);
  w.Step(100);
  EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty());
}

// Every Gingalien destroyed lowers the boss's count of its second kind, every Vaderlien that of the first,
// whether or not the boss made them.
TEST(ChargingAliens, DestroyedGingaliensAndVaderliensLowerTheBossCounts) {
  FieldWorld w;
  StageState.bossSummonsA = 5;
  StageState.bossSummonsB = 5;
  Alien* g = play_test::Walker(w, 5, 5, 20);
  Alien* v = play_test::Walker(w, 8, 5, 17);
  Alien* s = play_test::Walker(w, 11, 5, 13);
  g->dead = 1;
  w.Step(2);
  EXPECT_EQ(StageState.bossSummonsB, 4);
  EXPECT_EQ(StageState.bossSummonsA, 5);
  v->dead = 1;
  s->dead = 1;
  w.Step(2);
  EXPECT_EQ(StageState.bossSummonsA, 4);
  EXPECT_EQ(StageState.bossSummonsB, 4) << "the Sanmeterien counts for neither";
}

TEST(ChargingAliens, AFullAlienLayerRefusesEveryKindAndDestroysIt) {
  FieldWorld w;
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  for (int code : {13, 17, 20, 30}) EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr) << code;
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity);
  EXPECT_EQ(UpdateLayers[3].count, 0) << "nothing written past the layer";
  EXPECT_EQ(RefusedTaskCount(), 0) << "destroyed at once, not kept";
  EXPECT_EQ(ProgressFlags.kindMet[29], 0) << "a refused rainbow alien was never met";
}

// With the enemy-bullet layer and the effects layer full, every attack of these kinds makes nothing, keeps
// nothing refused, and still ends on time: none of them waits on what it fires.
TEST(ChargingAliens, AttacksIntoFullLayersMakeNothingAndEndOnTime) {
  struct Row {
    int code;
    int attack;  // the phase to start by hand
    int end;     // the attack frame at which the walk resumes
  };
  const Row rows[] = {{13, 2, 80}, {20, 2, 50}, {17, 2, 70}, {30, 2, 80}, {30, 3, 40}, {30, 4, 90},
                      {30, 5, 50}, {30, 6, 60}, {30, 7, 80}, {30, 8, 65}};
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "code " << row.code << " attack " << row.attack);
    FieldWorld w;
    StageState.playerX = 400;
    StageState.playerY = 520;
    Alien* a = play_test::Walker(w, 10, 4, row.code);
    for (int layer : {6, 8}) {
      while (UpdateLayers[layer].count < kLayerCapacity) (new Filler)->CharRegist(layer);
    }
    a->phase = row.attack;
    for (int f = 0; f < row.end; ++f) {
      w.Step();
      ASSERT_EQ(a->phase, row.attack) << "attack frame " << f;
    }
    w.Step();
    EXPECT_EQ(a->phase, 0) << "over at attack frame " << row.end;
    EXPECT_EQ(UpdateLayers[6].count, kLayerCapacity);
    EXPECT_EQ(UpdateLayers[8].count, kLayerCapacity);
    EXPECT_EQ(UpdateLayers[9].count, 0) << "nothing spilled past";
    EXPECT_EQ(RefusedTaskCount(), 0) << "refused projectiles are destroyed at once";
    // A shot: the bullets it throws back are refused too, and the alien goes on.
    a->hitResult = kHitByShot;
    w.Step();
    EXPECT_EQ(a->state, AlienStun);
    EXPECT_EQ(RefusedTaskCount(), 0);
  }
}

// An alien outside the field (a summoning beam can put one there) reads every tile around it as wall and
// writes nothing into the grids, whether it walks, attacks or stands in a hole.
TEST(ChargingAliens, OutsideTheFieldTheyReadWallsAndWriteNoGrid) {
  struct Spot {
    int x, y;
  };
  for (int code : {13, 17, 20, 30}) {
    for (const Spot& spot : {Spot{840, 280}, Spot{-80, 200}, Spot{400, 680}, Spot{360, -80}}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " at " << spot.x << ", " << spot.y);
      FieldWorld w(3);
      LayerData& layer = w.Layer();
      std::vector<uint8_t> tiles(layer.tiles, layer.tiles + kLayerTileCount);
      Alien* a = CreateAlien(spot.x, spot.y, code, &w.map, 0);
      ASSERT_NE(a, nullptr);
      a->state = AlienWalk;
      a->frame = 1;
      if (code == 30) {
        dynamic_cast<BasicAlienRainbow*>(a)->steps = 5;
      } else if (code == 13) {
        dynamic_cast<FlatWoodsAlienTask*>(a)->steps = 5;
      } else {
        dynamic_cast<ShootingWalker*>(a)->steps = 5;
      }
      for (int f = 0; f < 300; ++f) {
        if (f == 200) a->state = AlienInHole;  // as if it had fallen there: nothing to be trapped in
        w.Step();
        ASSERT_EQ(play_test::CentreTile(*a), -1) << "frame " << f;
        for (int t = 0; t < kLayerTileCount; ++t) {
          ASSERT_EQ(layer.presence[t], 0) << "frame " << f << " tile " << t;
          ASSERT_EQ(layer.trapped[t], 0) << "frame " << f << " tile " << t;
          ASSERT_EQ(layer.rescueCounter[t], 0) << "frame " << f << " tile " << t;
          ASSERT_EQ(layer.bombed[t], 0) << "frame " << f << " tile " << t;
          ASSERT_EQ(layer.holeDepth[t], 0) << "frame " << f << " tile " << t;
        }
        ASSERT_EQ(a->x, spot.x) << "walled in by the walls it reads, it stands (frame " << f << ")";
        ASSERT_EQ(a->y, spot.y);
      }
      EXPECT_EQ(a->state, AlienInHole);
      EXPECT_EQ(std::vector<uint8_t>(layer.tiles, layer.tiles + kLayerTileCount), tiles);
    }
  }
}

}  // namespace
