// The Bandelien and the Bandelien Black on an in-memory field: the attack rhythm by junctions, the flame
// throws and where they may land, the 31-throw memory, a field with no tile to throw at, the Black's
// answer to a shot, and a full layer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/BandelienTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/FireTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

BandelienTask* Bandelien(FieldWorld& w, int col, int row, int code) {
  return dynamic_cast<BandelienTask*>(play_test::Walker(w, col, row, code));
}

// Stops it on its tile and starts an attack, as its attack test does at a junction.
void StartAttack(BandelienTask* b) {
  b->x = SnapToGrid(b->x + 20);
  b->y = SnapToGrid(b->y + 20);
  b->vx = b->vy = 0;
  b->phase = BandelienTask::kAttackPhase;
  b->attackFrame = 0;
}

// The tile a flame was thrown at.
int TargetTile(const FireBulletBandelTask* f) {
  return static_cast<int>(f->targetY) / 40 * 21 + static_cast<int>(f->targetX) / 40;
}

// Walls everywhere but the tiles given (the border stays wall).
void OnlyFloorAt(FieldWorld& w, const std::set<int>& floor) {
  for (int t = 0; t < kLayerTileCount; ++t) w.Layer().tiles[t] = floor.count(t) ? 1 : 2;
}

struct KindRow {
  int code;
  std::vector<int> throws;  // attack frames of the throws
  int end;
};
const KindRow kKinds[] = {{21, {30, 40, 50}, 60}, {28, {30, 36, 42, 48, 54, 60}, 70}};

TEST(Bandelien, TheFactoryBuildsBothVariantsFillingHoles) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    auto* b = dynamic_cast<BandelienTask*>(CreateAlien(200, 120, k.code, &w.map, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, 13);
    EXPECT_EQ(b->variant, k.code == 28 ? 1 : 0);
    EXPECT_EQ(b->fillsHoles, 1);
    EXPECT_EQ(b->shootable, 0);
    EXPECT_EQ(b->steps, 4);
    EXPECT_EQ(b->fireTileCount, 0);
  }
}

// On an open field every tile centre is a junction: the first attack at the second, then every sixth.
TEST(Bandelien, TheFirstAttackComesAtTheSecondJunctionThenEverySixth) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    BandelienTask* b = Bandelien(w, 10, 7, k.code);
    const std::vector<int> attacks = play_test::AttackJunctions(
        w, *b, 900, [](const Alien& a) { return a.phase == BandelienTask::kAttackPhase; });
    EXPECT_EQ(attacks, (std::vector<int>{2, 8, 14}));
  }
}

TEST(Bandelien, AnAttackChargesThenThrowsItsFlamesFromItsHandsToTileCentres) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    StageState.playerX = 400;  // straight below
    StageState.playerY = 520;
    BandelienTask* b = Bandelien(w, 10, 4, k.code);
    StartAttack(b);
    std::vector<int> throws;
    int charges = 0;
    std::set<int> targets;
    for (int f = 0; f < 100 && b->phase == BandelienTask::kAttackPhase; ++f) {
      const size_t mark = SoundMark();
      const size_t before = TasksOf<FireBulletBandelTask>(8).size();
      w.Step();
      const std::vector<int> sounds = EffectsStartedSince(mark);
      charges += CountOf(sounds, SoundEffect::Charge);
      if (f == 29) {
        EXPECT_EQ(b->chargeRadius, 10);
        EXPECT_EQ(b->chargeAlpha, 240);
        EXPECT_EQ(b->facing, kDirDown) << "it turns to the player while charging";
      }
      if (CountOf(sounds, SoundEffect::Bullet) == 0) continue;
      throws.push_back(f);
      EXPECT_EQ(b->chargeAlpha, 0);
      const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
      ASSERT_EQ(flames.size(), before + 1);
      const FireBulletBandelTask* flame = flames.back();
      EXPECT_EQ(flame->x, 420) << "from its hands";
      EXPECT_EQ(flame->y, 160 + 7 - FireBulletBandelTask::kSpeed) << "rising since its first frame";
      EXPECT_EQ(static_cast<int>(flame->targetX) % 40, 20) << "to a tile centre";
      EXPECT_EQ(static_cast<int>(flame->targetY) % 40, 20);
      targets.insert(TargetTile(flame));
    }
    EXPECT_EQ(throws, k.throws);
    EXPECT_EQ(charges, 1);
    EXPECT_EQ(targets.size(), k.throws.size()) << "never one tile twice";
    EXPECT_EQ(b->phase, 0);
    EXPECT_EQ(b->attackFrame, 0);
    EXPECT_EQ(b->fireTileCount, static_cast<int>(k.throws.size()));
    // The flames fall onto their tiles and set them alight.
    w.Step(120);
    for (int t : targets) EXPECT_EQ(w.Layer().burning[t], 1) << t;
    EXPECT_EQ(static_cast<size_t>(StageState.fireCount), targets.size());
  }
}

// A field of a few free floor tiles among walls, a hole, a tile being dug, the player's tile and a tile an
// alien stands on: six attacks of the Black, 36 throws, land only on the free tiles (or on the Bandelien's
// own, whose presence it only marks after its throw); the first 31 are all different.
TEST(Bandelien, FlamesLandOnlyOnFreeFloorAndNoTileTwiceWithin31Throws) {
  FieldWorld w(7);
  std::set<int> free;
  for (int col = 2; col <= 18; ++col) {
    for (int row : {3, 11}) free.insert(w.Index(col, row));
  }
  const int own = w.Index(10, 7), player = w.Index(4, 7), blocker = w.Index(16, 7), hole = w.Index(6, 7),
            digging = w.Index(14, 7);
  std::set<int> floor = free;
  floor.insert({own, player, blocker});
  OnlyFloorAt(w, floor);
  w.SetDepth(6, 7, 70);
  w.SetDepth(14, 7, 40);
  ASSERT_EQ(w.Layer().TileClassOf(hole), kTileHole);
  ASSERT_EQ(w.Layer().TileClassOf(digging), kTileDigging);
  StageState.playerX = 160;
  StageState.playerY = 280;
  play_test::Walker(w, 16, 7);  // walled in: it stands, marking its tile every frame before the thrower
  BandelienTask* b = Bandelien(w, 10, 7, 28);
  std::vector<int> picks;
  for (int attack = 0; attack < 6; ++attack) {
    StartAttack(b);
    for (int f = 0; f < 80 && b->phase == BandelienTask::kAttackPhase; ++f) {
      const size_t before = TasksOf<FireBulletBandelTask>(8).size();
      w.Step();
      const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
      if (flames.size() > before) picks.push_back(TargetTile(flames.back()));
    }
    w.Step(100);  // the flames land and burn out of the way
  }
  ASSERT_EQ(picks.size(), 36u);
  for (int t : picks) EXPECT_TRUE(free.count(t) || t == own) << "tile " << t;
  EXPECT_EQ(std::set<int>(picks.begin(), picks.begin() + 31).size(), 31u);
  EXPECT_EQ(b->fireTileCount, 5) << "the memory wrapped after 31 throws";
}

// With no tile to throw at (walls all around, the player on the Bandelien's tile), the throws are skipped:
// the attack ends on time and no random number is drawn for them.
TEST(Bandelien, WithNoFreeTileTheThrowsAreSkippedAndDrawNothing) {
  constexpr uint64_t kSeed = 11;
  int32_t untouched = 0;
  {
    FieldWorld reference(kSeed);
    untouched = RandomInt(1 << 30);
  }
  FieldWorld w(kSeed);
  OnlyFloorAt(w, {w.Index(10, 7)});
  StageState.playerX = 400;
  StageState.playerY = 280;
  BandelienTask* b = Bandelien(w, 10, 7, 28);
  StartAttack(b);
  const size_t mark = SoundMark();
  w.Step(71);
  EXPECT_EQ(b->phase, 0) << "the attack ended";
  EXPECT_TRUE(TasksOf<FireBulletBandelTask>(8).empty());
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 0);
  EXPECT_EQ(b->fireTileCount, 0);
  EXPECT_EQ(RandomInt(1 << 30), untouched);
}

// With a single tile to throw at, the pick draws exactly as an unbounded redraw would: the same numbers,
// ending on that tile, and the next number drawn after it is the same.
TEST(Bandelien, WithOneFreeTileThePickDrawsAsSpecified) {
  constexpr uint64_t kSeed = 5;
  const int target = 4 * 21 + 15;
  int32_t next = 0;
  int draws = 0;
  {
    FieldWorld reference(kSeed);
    for (int t = -1; t != target; ++draws) t = RandomInt(335);
    next = RandomInt(1 << 30);
  }
  ASSERT_GT(draws, 1);
  FieldWorld w(kSeed);
  OnlyFloorAt(w, {w.Index(10, 7), target});
  StageState.playerX = 400;
  StageState.playerY = 280;
  BandelienTask* b = Bandelien(w, 10, 7, 21);
  StartAttack(b);
  w.Step(31);
  const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
  ASSERT_EQ(flames.size(), 1u);
  EXPECT_EQ(TargetTile(flames.front()), target);
  EXPECT_EQ(RandomInt(1 << 30), next);
}

// A shot turns the Black to the player; it throws two two-step bullets diagonally behind itself.
TEST(Bandelien, AShotBlackBandelienThrowsTwoBulletsDiagonallyBehindIt) {
  struct Case {
    double playerX, playerY;
    int facing;
    double first, second;
  };
  const Case cases[] = {{400, 40, kDirUp, M_PI / 4, 3 * M_PI / 4},
                        {400, 520, kDirDown, -3 * M_PI / 4, -M_PI / 4},
                        {720, 280, kDirRight, 3 * M_PI / 4, 5 * M_PI / 4},
                        {80, 280, kDirLeft, -M_PI / 4, M_PI / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    FieldWorld w;
    StageState.playerX = c.playerX;
    StageState.playerY = c.playerY;
    BandelienTask* b = Bandelien(w, 10, 7, 28);
    b->hitResult = kHitByShot;
    const size_t mark = SoundMark();
    w.Step();
    ASSERT_EQ(b->state, AlienStun);
    EXPECT_EQ(b->facing, c.facing);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
    const std::vector<TwoStepBulletTask*> pair = TasksOf<TwoStepBulletTask>(6);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_DOUBLE_EQ(pair[0]->heading, c.first);
    EXPECT_DOUBLE_EQ(pair[1]->heading, c.second);
    for (const TwoStepBulletTask* t : pair) {
      EXPECT_EQ(t->maxSpeed, 4.0);
      EXPECT_EQ(t->accel, 0.1);
      EXPECT_EQ(t->srcY, 20);
    }
  }
  // The plain Bandelien is only knocked back.
  FieldWorld w;
  BandelienTask* b = Bandelien(w, 10, 7, 21);
  b->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(b->state, AlienStun);
  EXPECT_TRUE(TasksOf<TwoStepBulletTask>(6).empty());
}

// A shot in the attack ends it; the next attack comes six junctions later.
TEST(Bandelien, AShotDuringTheChargeEndsTheAttack) {
  FieldWorld w;
  BandelienTask* b = Bandelien(w, 10, 7, 21);
  b->steps = 0;
  StartAttack(b);
  w.Step(12);
  ASSERT_GT(b->chargeAlpha, 0);
  b->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(b->chargeAlpha, 0);
  EXPECT_EQ(b->attackFrame, 0);
  EXPECT_EQ(b->phase, 0);
  w.Step(100);
  EXPECT_TRUE(TasksOf<FireBulletBandelTask>(8).empty());
}

TEST(Bandelien, AFullAlienLayerRefusesIt) {
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  EXPECT_EQ(CreateAlien(200, 120, 21, &w.map, 0), nullptr);
  EXPECT_EQ(CreateAlien(200, 120, 28, &w.map, 0), nullptr);
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity);
  EXPECT_EQ(RefusedTaskCount(), 0);
  w.Step();
}

}  // namespace
