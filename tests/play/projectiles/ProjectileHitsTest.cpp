// The enemy projectiles meet the player and the shield through the real collision pass: every kind hurts
// the player and flies on, the shield stops only the two small kinds (feeding the energy gauge once the
// teleport or the flash fill is unlocked), and a full update layer refuses and destroys a projectile
// without stalling whoever made it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::FieldWorld;
using play_test::TasksOf;

// Where the player stands: a 20 x 20 box (as the player's) in update layer 1 that keeps its codes.
class StandInPlayer : public Character {
 public:
  StandInPlayer(int x, int y) : Character(0, x, y) {
    hitShape = kHitBox;
    hitX = hitY = 10;
    hitW = hitH = 20;
    CharRegist(1);
  }
  void Update() override {
    codes.push_back(hitResult);
    hitResult = -1;
  }
  std::vector<int32_t> codes;
};

// The raised shield: a circle of radius 35 in update layer 5.
class StandInShield : public Character {
 public:
  StandInShield(int cx, int cy) : Character(-1, cx, cy) {
    hitShape = kHitCircle;
    hitW = 35;
    CharRegist(5);
  }
  void Update() override {
    codes.push_back(hitResult);
    hitResult = -1;
  }
  std::vector<int32_t> codes;
};

class Filler : public Character {
 public:
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

void FillLayer(int layer, int count) {
  while (UpdateLayers[layer].count < count) (new Filler())->CharRegist(layer);
}

// Makes one projectile of a kind, still, with its hit shape over the point (x, y).
using Maker = std::function<Character*(int x, int y, MapData* map)>;
struct Kind {
  std::string name;
  Maker make;
  bool stoppedByShield;
};

std::vector<Kind> Kinds() {
  return {
      {"small bullet", [](int x, int y, MapData* m) { return EnemyBulletTask::Spawn(x, y, 0, m, 20, 0.0); }, true},
      {"two-step bullet",
       [](int x, int y, MapData* m) { return TwoStepBulletTask::Spawn(x, y, 4.0, 0, 0.1, m, 40, 0.05); }, true},
      {"laser variant",
       [](int x, int y, MapData* m) { return TwoStepBulletTask::Spawn(x, y, 5.0, 0, 0.1, m, 480, 0.05); }, true},
      // A beam whose head has just passed the point: its segment runs back over it.
      {"laser",
       [](int x, int y, MapData* m) { return LaserBulletTask::Spawn(x - 10, y, 0, m, LaserBulletTask::Straight, 1.0); },
       false},
      {"reflect laser",
       [](int x, int y, MapData* m) { return LaserBulletTask::Spawn(x - 10, y, 0, m, LaserBulletTask::Reflect, 1.0); },
       false},
      {"big ball", [](int x, int y, MapData* m) { return BigBulletTask::Spawn(x, y, 0, 0, m, 0.0); }, false},
  };
}

// The player's box spans (410..430, 310..330); the shield is centred on it.
constexpr int kPlayerX = 400, kPlayerY = 300;

TEST(ProjectileHits, EveryKindHurtsThePlayerAndFliesOn) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    FieldWorld w;
    auto* player = new StandInPlayer(kPlayerX, kPlayerY);
    Character* p = k.make(420, 320, &w.map);
    ASSERT_NE(p, nullptr);
    w.Step(5);
    int hits = 0;
    for (int32_t code : player->codes) hits += code == 6 ? 1 : 0;
    EXPECT_GT(hits, 0) << "the player gets code 6";
    EXPECT_FALSE(p->dead) << "the projectile is not stopped by the player";
    EXPECT_NE(p->drawLayer, 0);
  }
}

TEST(ProjectileHits, TheShieldStopsTheSmallKindsAndNotLasersOrBigBalls) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    FieldWorld w;
    auto* shield = new StandInShield(kPlayerX + 20, kPlayerY + 20);
    // Inside the shield's circle, clear of the player.
    Character* p = k.make(kPlayerX + 20 + 25, kPlayerY + 20, &w.map);
    ASSERT_NE(p, nullptr);
    w.Step();
    // A stopped projectile ends in the frame it is stopped (and is gone from the next one).
    EXPECT_EQ(p->dead, k.stoppedByShield ? 1 : 0);
    if (k.stoppedByShield) {
      EXPECT_EQ(p->drawLayer, 0) << "not drawn once stopped";
    }
    w.Step(4);
    int blocks = 0;
    for (int32_t code : shield->codes) blocks += code == 6 ? 1 : 0;
    EXPECT_EQ(blocks, k.stoppedByShield ? 1 : 5) << "the pass writes 6 to the shield for each frame of contact";
  }
}

TEST(ProjectileHits, ABulletStoppedByTheShieldFeedsTheEnergyGaugeOnceAnAbilityIsUnlocked) {
  struct Case {
    uint8_t teleport, flash, doubleEnergy;
    double before, after;
  };
  const Case cases[] = {
      {0, 0, 0, 50, 50}, {0, 0, 1, 50, 50},   {1, 0, 0, 50, 60},   {0, 1, 0, 50, 60},
      {1, 1, 1, 50, 70}, {1, 0, 0, 175, 180}, {0, 1, 1, 170, 180}, {1, 0, 0, 180, 180},
  };
  for (bool twoStep : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (twoStep ? "two-step " : "small ") << int(c.teleport) << int(c.flash)
                                      << int(c.doubleEnergy) << " from " << c.before);
      FieldWorld w;
      RunState.teleportUnlocked = c.teleport;
      RunState.flashUnlocked = c.flash;
      CheatFlags[4] = c.doubleEnergy;
      StageState.energy = c.before;
      new StandInShield(420, 320);
      Character* b = twoStep ? static_cast<Character*>(TwoStepBulletTask::Spawn(440, 320, 4, 0, 0.1, &w.map, 20, 0.05))
                             : EnemyBulletTask::Spawn(440, 320, 0, &w.map, 20, 0);
      ASSERT_NE(b, nullptr);
      w.Step();
      EXPECT_EQ(b->dead, 1);
      EXPECT_EQ(StageState.energy, c.after);
      w.Step(2);
      EXPECT_EQ(StageState.energy, c.after) << "once";
      CheatFlags[4] = 0;
    }
  }
}

TEST(ProjectileHits, AFullLayerRefusesAProjectileAndDestroysIt) {
  FieldWorld w;
  FillLayer(6, kLayerCapacity);
  EXPECT_EQ(EnemyBulletTask::Spawn(400, 300, 0, &w.map, 20, 4), nullptr);
  EXPECT_EQ(TwoStepBulletTask::Spawn(400, 300, 4, 0, 0.1, &w.map, 20, 4.5), nullptr);
  EXPECT_EQ(LaserBulletTask::Spawn(400, 300, 0, &w.map, 0, 5), nullptr);
  EXPECT_EQ(BigBulletTask::Spawn(400, 300, 0, 0, &w.map, 4), nullptr);
  EXPECT_EQ(UpdateLayers[6].count, kLayerCapacity);
  EXPECT_EQ(RefusedTaskCount(), 0) << "destroyed at once, not kept until the scene ends";
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Character::CharRegist() : Character over");
  FillLayer(8, kLayerCapacity);
  EXPECT_EQ(LaserBulletTask::SpawnToTarget(0, 0, 100, 100, &w.map, 12), nullptr);
  EXPECT_EQ(RefusedTaskCount(), 0);
}

TEST(ProjectileHits, ABigBallBurstingIntoANearlyFullLayerMakesWhatFits) {
  FieldWorld w;
  BigBulletTask* ball = BigBulletTask::Spawn(400, 10, 0, 0, &w.map, 0);  // above the view: bursts at once
  ASSERT_NE(ball, nullptr);
  FillLayer(6, kLayerCapacity - 10);
  w.Step();
  EXPECT_EQ(ball->dead, 1);
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 10u);
  EXPECT_EQ(UpdateLayers[6].count, kLayerCapacity);
  EXPECT_EQ(RefusedTaskCount(), 0);
}

TEST(ProjectileHits, ARefusedFollowUpBeamDoesNotStopItsMaker) {
  FieldWorld w;
  // A reflecting beam at the edge and a laser-variant bullet about to fire, with no room left for beams.
  LaserBulletTask* beam = LaserBulletTask::Spawn(600, 300, 0, &w.map, LaserBulletTask::Reflect, 5);
  TwoStepBulletTask* bullet = TwoStepBulletTask::Spawn(400, 300, 5, 0, 0.1, &w.map, 480, 0.05);
  ASSERT_NE(beam, nullptr);
  ASSERT_NE(bullet, nullptr);
  FillLayer(6, kLayerCapacity);
  w.Step(10);  // the bullet stops at once and fires after its wait
  EXPECT_EQ(bullet->dead, 1) << "the bullet ended where its laser would have started";
  w.Step();
  FillLayer(6, kLayerCapacity);  // the bullet's slot is taken again
  w.Step(30);  // the beam's head reaches x 800
  EXPECT_EQ(beam->stopFrames, 1);
  w.Step(15);
  EXPECT_EQ(beam->stopFrames, 16) << "it still shrank frame by frame";
  EXPECT_EQ(beam->dead, 1);
  EXPECT_EQ(TasksOf<LaserBulletTask>(6).size(), 1u) << "only the old beam";
  EXPECT_EQ(RefusedTaskCount(), 0);
}

TEST(ProjectileHits, TwoStepTrailsStopWhenEveryAfterimageLayerIsFull) {
  FieldWorld w;
  for (int layer = 8; layer <= 12; ++layer) FillLayer(layer, kLayerCapacity);
  TwoStepBulletTask* b = TwoStepBulletTask::Spawn(400, 300, 4, 0, 0.1, &w.map, 20, 4.5);
  ASSERT_NE(b, nullptr);
  w.Step(30);
  EXPECT_EQ(RefusedTaskCount(), 0) << "no afterimage is kept aside frame after frame";
  for (int layer = 8; layer <= 12; ++layer) EXPECT_EQ(UpdateLayers[layer].count, kLayerCapacity);
  EXPECT_FALSE(b->dead);
}

}  // namespace
