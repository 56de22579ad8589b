// The rainbow alien on an in-memory field: its set-up, each of its seven attacks (what leaves, when, and
// when the walk resumes), the fire rain's choice of tiles (free floor only, never a recent one, skipped when
// no tile qualifies, and with one drawn exactly as without the test), its 15 hit points with the bullets
// each shot costs, the colour cycle in every state, and climbing straight out of a hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/BasicAlienRainbow.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

constexpr double kDegree = M_PI / 180;

BasicAlienRainbow* Rainbow(FieldWorld& w, int col, int row) {
  auto* r = dynamic_cast<BasicAlienRainbow*>(play_test::Walker(w, col, row, 30));
  EXPECT_NE(r, nullptr);
  return r;
}

// Starts an attack by hand on a rainbow alien standing at its tile (the draw that picks it is tested in the
// scenario), the player eight tiles straight below.
BasicAlienRainbow* Attacking(FieldWorld& w, int attack) {
  StageState.playerX = 400;
  StageState.playerY = 520;
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  if (r == nullptr) return nullptr;
  r->phase = attack;
  r->attackFrame = 0;
  return r;
}

// The offsets from the aim (straight down) of the small bullets now flying, in degrees, by speed.
std::multiset<long> BulletOffsets(double speed) {
  std::multiset<long> offsets;
  for (const EnemyBulletTask* b : TasksOf<EnemyBulletTask>(6)) {
    if (std::fabs(std::hypot(b->vx, b->vy) - speed) > 1e-9) continue;
    const double degrees = std::remainder(std::atan2(b->vy, b->vx) - M_PI / 2, 2 * M_PI) / kDegree;
    offsets.insert(std::lround(degrees * 2));  // half degrees, so that 7.5 stays whole
  }
  return offsets;
}

TEST(RainbowAlien, TheFactoryBuildsItWith15HitPointsAndItsOwnWays) {
  FieldWorld w;
  Alien* a = CreateAlien(200, 120, 30, &w.map, 0);
  auto* r = dynamic_cast<BasicAlienRainbow*>(a);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, 29);
  EXPECT_EQ(r->hp, 15);
  EXPECT_EQ(r->shootable, 1);
  EXPECT_EQ(r->escapePeriod, 2);
  EXPECT_EQ(r->fillsHoles, 1);
  EXPECT_EQ(r->steps, 2);
  EXPECT_EQ(r->state, AlienAppear);
  EXPECT_EQ(r->drawLayer, 11);
  EXPECT_EQ(r->chargeColour, MakeColor(231, 24, 57));
  EXPECT_EQ(ProgressFlags.kindMet[29], 1) << "the factory marks it met";
  // Its score grows with the aliens left: n (n + 10) x 100.
  StageState.aliensLeft = 4;
  r->state = AlienWalk;
  w.Step();
  EXPECT_EQ(r->scoreValue, 4 * 14 * 100);
}

// What each attack fires, and at which attack frame the walk resumes.
TEST(RainbowAlien, EachOfTheSevenAttacksFiresItsOwnVolleyAndEndsOnTime) {
  for (int attack = BasicAlienRainbow::kSpiral; attack <= BasicAlienRainbow::kReflect; ++attack) {
    SCOPED_TRACE(testing::Message() << "attack " << attack);
    FieldWorld w;
    const size_t mark = SoundMark();
    BasicAlienRainbow* r = Attacking(w, attack);
    ASSERT_NE(r, nullptr);
    const int end = BasicAlienRainbow::AttackEnd(attack);
    std::vector<LaserBulletTask*> lasers;
    std::vector<int> laserFrames;
    for (int f = 0; f < end; ++f) {
      w.Step();
      ASSERT_EQ(r->phase, attack) << "attack frame " << f;
      for (LaserBulletTask* l : TasksOf<LaserBulletTask>(6)) {
        if (l->frame == 1 && l->originX == 420 && l->originY == 180) {
          lasers.push_back(l);
          laserFrames.push_back(f);
        }
      }
      if (attack != BasicAlienRainbow::kBigBullet && f == 29) {
        EXPECT_EQ(r->chargeAlpha, 240);
        EXPECT_EQ(r->chargeRadius, 10);
      }
    }
    w.Step();  // the end frame
    EXPECT_EQ(r->phase, 0) << "the walk resumes at attack frame " << end;
    EXPECT_EQ(r->attackFrame, 0);
    EXPECT_EQ(r->x, 400) << "it stood still throughout";
    EXPECT_EQ(r->y, 160);
    const std::vector<int> sounds = EffectsStartedSince(mark);

    switch (attack) {
      case BasicAlienRainbow::kSpiral: {
        // 19 bullets: one on the aim, then pairs opening 18 degrees a step to 162.
        std::multiset<long> expected{0};
        for (int k = 1; k <= 9; ++k) {
          expected.insert(36 * k);
          expected.insert(-36 * k);
        }
        EXPECT_EQ(BulletOffsets(4.0), expected);
        EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 19u);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Bullet), 10);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge), 1);
        for (const EnemyBulletTask* b : TasksOf<EnemyBulletTask>(6)) EXPECT_EQ(b->srcY, 20);
        break;
      }
      case BasicAlienRainbow::kFan:
        EXPECT_EQ(BulletOffsets(4.0), (std::multiset<long>{-60, -30, 0, 30, 60}));
        EXPECT_EQ(BulletOffsets(3.0), (std::multiset<long>{-45, -15, 15, 45}));
        EXPECT_EQ(CountOf(sounds, SoundEffect::Bullet), 1);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge), 1);
        break;
      case BasicAlienRainbow::kLaserVolley:
        ASSERT_EQ(lasers.size(), 3u);
        EXPECT_EQ(laserFrames, (std::vector<int>{30, 55, 80}));
        for (const LaserBulletTask* l : lasers) {
          EXPECT_EQ(l->mode, LaserBulletTask::Straight);
          EXPECT_NEAR(l->heading, M_PI / 2, 1e-12);
          EXPECT_EQ(l->speed, 5.0);
        }
        EXPECT_EQ(CountOf(sounds, SoundEffect::Laser), 3);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge2), 1);
        break;
      case BasicAlienRainbow::kLaserFan: {
        ASSERT_EQ(lasers.size(), 3u);
        EXPECT_EQ(laserFrames, (std::vector<int>{30, 30, 30}));
        const double offsets[3] = {0.4363323130, 0.0, -0.4363323130};
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(lasers[i]->mode, LaserBulletTask::Straight);
          EXPECT_NEAR(lasers[i]->heading, M_PI / 2 + offsets[i], 1e-12) << i;
        }
        EXPECT_EQ(CountOf(sounds, SoundEffect::Laser), 1);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge2), 1);
        break;
      }
      case BasicAlienRainbow::kFireRain: {
        const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
        ASSERT_EQ(flames.size(), 3u);
        std::set<int> tiles;
        for (const FireBulletBandelTask* f : flames) {
          tiles.insert(f->targetTile);
          EXPECT_EQ(w.ClassAt(f->targetTile % 21, f->targetTile / 21), kTileFloor);
          EXPECT_NE(f->targetTile, play_test::FieldTileIndex(420, 540)) << "never the player's tile";
          EXPECT_EQ(static_cast<int>(f->targetX) % 40, 20) << "a tile centre";
          EXPECT_EQ(static_cast<int>(f->targetY) % 40, 20);
        }
        EXPECT_EQ(tiles.size(), 3u) << "three different tiles";
        EXPECT_EQ(r->recentCount, 3);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Bullet), 3);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge), 1);
        break;
      }
      case BasicAlienRainbow::kBigBullet: {
        const std::vector<BigBulletTask*> balls = TasksOf<BigBulletTask>(6);
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_NEAR(std::atan2(balls[0]->vy, balls[0]->vx), M_PI / 2, 1e-12);
        EXPECT_NEAR(std::hypot(balls[0]->vx, balls[0]->vy), 4.0, 1e-12);
        EXPECT_EQ(CountOf(sounds, SoundEffect::BigBullet), 1);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge), 1);
        EXPECT_EQ(r->chargeAlpha, 0) << "no charge circle, the aura instead";
        break;
      }
      case BasicAlienRainbow::kReflect:
        ASSERT_EQ(lasers.size(), 2u);
        EXPECT_EQ(laserFrames, (std::vector<int>{30, 55}));
        for (const LaserBulletTask* l : lasers) EXPECT_EQ(l->mode, LaserBulletTask::Reflect);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Laser), 2);
        EXPECT_EQ(CountOf(sounds, SoundEffect::Charge2), 1);
        break;
      default:
        break;
    }
  }
}

// The big bullet attack grows an aura instead of a charge circle; the ball keeps the aura's turn.
TEST(RainbowAlien, TheAuraGrowsDrawsOverTheOtherAliensAndGivesTheBallItsTurn) {
  FieldWorld w;
  BasicAlienRainbow* r = Attacking(w, BasicAlienRainbow::kBigBullet);
  ASSERT_NE(r, nullptr);
  for (int f = 0; f < 60; ++f) {
    w.Step();
    EXPECT_EQ(r->drawLayer, r->auraScale > 0.2 ? 10 : 11) << f;
  }
  EXPECT_EQ(r->auraScale, 1.0);
  EXPECT_NEAR(r->auraAngle, 59 * M_PI / 36, 1e-9) << "from 0 at attack frame 0, 5 degrees a frame";
  w.Step();
  EXPECT_EQ(r->auraScale, 0);
  const std::vector<BigBulletTask*> balls = TasksOf<BigBulletTask>(6);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_NEAR(balls[0]->spin, 60 * M_PI / 36 + 0.0872664626, 1e-9);

  // Cut short while the aura shows: it shrinks by 0.1 a frame.
  FieldWorld again;
  r = Attacking(again, BasicAlienRainbow::kBigBullet);
  again.Step(30);
  ASSERT_NEAR(r->auraScale, 0.6, 1e-9);
  r->hitResult = kHitByShot;
  again.Step();
  EXPECT_EQ(r->state, AlienStun);
  EXPECT_NEAR(r->auraScale, 0.5, 1e-9);
  again.Step(5);
  EXPECT_LE(r->auraScale, 1e-9);
  again.Step(100);
  EXPECT_TRUE(TasksOf<BigBulletTask>(6).empty());
}

// ---- The fire rain's tiles -------------------------------------------------------------------------

TEST(RainbowAlien, TheFireRainNeverPicksATileChosenLatelyAndEmptiesItsRingWhenFull) {
  FieldWorld w(3);
  StageState.playerX = 400;
  StageState.playerY = 520;
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  ASSERT_NE(r, nullptr);
  std::vector<int> picks;
  const auto collect = [&picks] {
    for (const FireBulletBandelTask* f : TasksOf<FireBulletBandelTask>(8)) {
      if (f->frame == 1) picks.push_back(f->targetTile);
    }
  };
  for (int rain = 0; rain < 14; ++rain) {
    r->phase = BasicAlienRainbow::kFireRain;
    r->attackFrame = 0;
    r->steps = 0;  // no attack of its own in between
    r->vx = r->vy = 0;
    w.Step(31);  // attack frames 0..30: the first throw
    collect();
    w.Step(10);
    collect();
    w.Step(10);
    collect();
    w.Step(70);  // the end, and the flames land
    ASSERT_NE(r->phase, BasicAlienRainbow::kFireRain);
  }
  for (int t : picks) {
    EXPECT_EQ(w.Layer().TileClassOf(t), kTileFloor);
    EXPECT_NE(t, w.Index(10, 13)) << "never the player's tile";
  }
  // 42 throws; each after the ring emptied starts a new run of at most 31 different tiles.
  ASSERT_EQ(picks.size(), 42u);
  for (size_t start = 0; start < picks.size(); start += 31) {
    std::set<int> run(picks.begin() + start, picks.begin() + std::min(picks.size(), start + 31));
    EXPECT_EQ(run.size(), std::min<size_t>(31, picks.size() - start)) << "run from " << start;
  }
}

TEST(RainbowAlien, WithNoFreeFloorTileTheFireRainSkipsItsThrowsAndTheAttackEnds) {
  FieldWorld w;
  StageState.playerX = 400;
  StageState.playerY = 520;
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  ASSERT_NE(r, nullptr);
  // Walls everywhere but the alien's tile (where it stands) and the player's.
  for (int t = 0; t < kLayerTileCount; ++t) {
    if (t != w.Index(10, 4) && t != w.Index(10, 13)) w.Layer().tiles[t] = 2;
  }
  // Its own tile is not yet marked in the presence grid when it picks (it marks it later in its update);
  // it was chosen lately.
  r->recentTargets[0] = w.Index(10, 4);
  r->recentCount = 1;
  r->phase = BasicAlienRainbow::kFireRain;
  r->attackFrame = 0;
  const size_t mark = SoundMark();
  w.Step(60);
  EXPECT_TRUE(TasksOf<FireBulletBandelTask>(8).empty());
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 0) << "nothing thrown";
  EXPECT_EQ(r->recentCount, 1);
  w.Step();
  EXPECT_EQ(r->phase, 0) << "the attack ends on time";
}

TEST(RainbowAlien, WithAllFreeTilesChosenLatelyTheFireRainSkipsToo) {
  FieldWorld w;
  StageState.playerX = 400;
  StageState.playerY = 520;
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  ASSERT_NE(r, nullptr);
  // Two free tiles besides the alien's and the player's; both were chosen lately.
  for (int t = 0; t < kLayerTileCount; ++t) {
    if (t != w.Index(10, 4) && t != w.Index(10, 13) && t != w.Index(3, 3) && t != w.Index(15, 10)) {
      w.Layer().tiles[t] = 2;
    }
  }
  r->recentTargets[0] = w.Index(10, 4);  // its own tile
  r->recentTargets[1] = w.Index(3, 3);
  r->recentTargets[2] = w.Index(15, 10);
  r->recentCount = 3;
  r->phase = BasicAlienRainbow::kFireRain;
  r->attackFrame = 0;
  w.Step(61);
  EXPECT_TRUE(TasksOf<FireBulletBandelTask>(8).empty());
  EXPECT_EQ(r->phase, 0);
}

// With exactly one tile qualifying, the flame goes there and the draws made are those of the plain
// draw-until-free loop: the random sequence after the throw is the same.
TEST(RainbowAlien, WithOneFreeTileTheFireRainDrawsAsWithoutTheTest) {
  constexpr uint64_t kSeed = 11;
  const auto setUp = [](FieldWorld& w) {
    StageState.playerX = 400;
    StageState.playerY = 520;
    for (int t = 0; t < kLayerTileCount; ++t) {
      if (t != w.Index(10, 4) && t != w.Index(10, 13) && t != w.Index(6, 9)) w.Layer().tiles[t] = 2;
    }
  };
  // The plain loop on the same seed: draw until the free tile comes up.
  int expectedDraws = 0;
  int expectedNext = 0;
  {
    FieldWorld w(kSeed);
    setUp(w);
    int t;
    do {
      t = RandomInt(335);
      ++expectedDraws;
    } while (t != w.Index(6, 9));  // its own tile is in the ring, every other one taken
    expectedNext = RandomInt(1000000);
  }
  FieldWorld w(kSeed);
  setUp(w);
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  ASSERT_NE(r, nullptr);
  r->recentTargets[0] = w.Index(10, 4);  // its own tile, chosen lately
  r->recentCount = 1;
  r->phase = BasicAlienRainbow::kFireRain;
  r->attackFrame = 30;  // the first throw in the next frame, with no draw before it
  w.Step();
  const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
  ASSERT_EQ(flames.size(), 1u);
  EXPECT_EQ(flames[0]->targetTile, w.Index(6, 9));
  EXPECT_EQ(flames[0]->targetX, 6 * 40 + 20);
  EXPECT_EQ(flames[0]->targetY, 9 * 40 + 20);
  EXPECT_EQ(r->recentTargets[1], w.Index(6, 9));
  EXPECT_EQ(r->recentCount, 2);
  EXPECT_GT(expectedDraws, 1) << "the seed makes it draw more than once";
  EXPECT_EQ(RandomInt(1000000), expectedNext) << "no draw more or less than the plain loop";
}

// A tile with a walking alien on it this frame, or under the player's centre, is never chosen.
TEST(RainbowAlien, TheFireRainAvoidsTilesWithAliensAndThePlayersTile) {
  FieldWorld w(5);
  StageState.playerX = 400;
  StageState.playerY = 520;
  // Free: the alien's tile, the player's, one with another alien on it, and one more.
  for (int t = 0; t < kLayerTileCount; ++t) {
    if (t != w.Index(10, 4) && t != w.Index(10, 13) && t != w.Index(4, 4) && t != w.Index(16, 12)) {
      w.Layer().tiles[t] = 2;
    }
  }
  Alien* other = play_test::Walker(w, 4, 4, 1);  // walled in: it stands on its tile
  BasicAlienRainbow* r = Rainbow(w, 10, 4);
  ASSERT_NE(r, nullptr);
  r->recentTargets[0] = w.Index(10, 4);  // its own tile, chosen lately
  r->recentCount = 1;
  r->phase = BasicAlienRainbow::kFireRain;
  r->attackFrame = 0;
  w.Step(51);  // all three throws
  const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
  ASSERT_EQ(flames.size(), 1u) << "one throw onto the one free tile; the others find none left";
  EXPECT_EQ(flames[0]->targetTile, w.Index(16, 12));
  EXPECT_EQ(other->state, AlienWalk);
}

// ---- Hit points, colours, holes ------------------------------------------------------------------

TEST(RainbowAlien, FifteenShotsBringItDownAndEachOfTheFirstFourteenThrowsTwoLaserBullets) {
  FieldWorld w;
  StageState.playerX = 400;  // above it: the bullets are thrown down and away
  StageState.playerY = 40;
  BasicAlienRainbow* r = Rainbow(w, 10, 7);
  ASSERT_NE(r, nullptr);
  StageState.aliensLeft = 1;
  for (int shot = 1; shot <= 15; ++shot) {
    SCOPED_TRACE(shot);
    const size_t mark = SoundMark();
    r->hitResult = kHitByShot;
    w.Step();
    std::vector<TwoStepBulletTask*> thrown;
    for (TwoStepBulletTask* b : TasksOf<TwoStepBulletTask>(6)) {
      if (b->frame == 1) thrown.push_back(b);
    }
    if (shot < 15) {
      EXPECT_EQ(r->hp, 15 - shot);
      EXPECT_EQ(r->state, AlienStun);
      EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::GunHit), 1);
      ASSERT_EQ(thrown.size(), 2u);
      EXPECT_NEAR(thrown[0]->heading, M_PI / 4, 1e-12) << "down and away from the player above";
      EXPECT_NEAR(thrown[1]->heading, 3 * M_PI / 4, 1e-12);
      for (const TwoStepBulletTask* b : thrown) {
        EXPECT_EQ(b->laserVariant, 1);
        EXPECT_EQ(b->maxSpeed, 5.0);
        EXPECT_EQ(b->accel, 0.1);
        EXPECT_EQ(b->srcY, 480);
      }
      w.Step(31);  // the stun ends after 30 frames
      ASSERT_EQ(r->state, AlienWalk);
      r->x = 400;  // back on its tile for the next shot
      r->y = 280;
      r->vx = r->vy = 0;
      r->phase = 0;
    } else {
      EXPECT_EQ(r->hp, 0);
      EXPECT_EQ(r->state, AlienDying);
      EXPECT_EQ(StageState.aliensLeft, 0);
      EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Defeat), 1);
      EXPECT_TRUE(thrown.empty()) << "the last shot throws nothing";
    }
  }
  w.Step(21);
  EXPECT_TRUE(TasksOf<BasicAlienRainbow>(2).empty()) << "gone after blinking 20 frames";
}

// The colour block moves on every 5 frames: three across the first row, then three across the second.
TEST(RainbowAlien, ItsColourBlockChangesEveryFiveFramesInEveryState) {
  FieldWorld w;
  BasicAlienRainbow* r = Rainbow(w, 10, 7);
  ASSERT_NE(r, nullptr);
  const int blocksX[6] = {200, 400, 0, 200, 400, 0};
  const int blocksY[6] = {0, 0, 240, 240, 240, 0};
  int block = 0;
  for (int f = 0; f < 90; ++f) {
    if (f == 30) {  // attacking
      r->phase = BasicAlienRainbow::kSpiral;
      r->attackFrame = 0;
      r->vx = r->vy = 0;
    } else if (f == 60) {  // a hole under it: it fills it
      w.SetDepth(static_cast<int>(r->x + 20) / 40, static_cast<int>(r->y + 20) / 40, 70);
    } else if (f == 61) {  // knocked into that hole: it falls and climbs out
      r->state = AlienKnockBack;
      r->pushSpeed = 0.1;
    }
    w.Step();
    if (f % 5 == 0) {
      EXPECT_EQ(r->colourX, blocksX[block % 6]) << "frame " << f;
      EXPECT_EQ(r->colourY, blocksY[block % 6]) << "frame " << f;
      ++block;
    } else {
      EXPECT_EQ(r->colourX, blocksX[(block - 1) % 6]) << "frame " << f;
    }
  }
}

TEST(RainbowAlien, KnockedIntoAHoleItClimbsOutWithinAFewFrames) {
  FieldWorld w;
  BasicAlienRainbow* r = Rainbow(w, 10, 7);
  ASSERT_NE(r, nullptr);
  w.SetDepth(10, 7, 70);
  r->state = AlienKnockBack;
  r->pushSpeed = 0.1;
  w.Step();
  ASSERT_EQ(r->state, AlienInHole);
  int frames = 0;
  while (r->state == AlienInHole && frames < 50) {
    w.Step();
    ++frames;
  }
  EXPECT_EQ(r->state, AlienClimbOut);
  EXPECT_LE(frames, 6) << "an escape step every 2 frames, three steps";
  EXPECT_EQ(w.ClassAt(10, 7), kTileFloor);
}

TEST(RainbowAlien, WalkingOntoACompleteHoleItFillsIt) {
  FieldWorld w;
  BasicAlienRainbow* r = Rainbow(w, 10, 7);
  ASSERT_NE(r, nullptr);
  w.SetDepth(11, 7, 70);
  r->x = 440;  // on the hole's tile, walking
  w.Step();
  EXPECT_EQ(r->state, AlienFillHole);
  w.Step(40);
  EXPECT_EQ(w.ClassAt(11, 7), kTileFloor);
  EXPECT_NE(r->state, AlienInHole);
}

}  // namespace
