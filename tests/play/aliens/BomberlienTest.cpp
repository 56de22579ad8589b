// The bomb-laying aliens on an in-memory field: the rhythm of their bomb runs by junctions, where a bomb is
// laid and when a due one is skipped, what ends a run, the pull toward the player, the night variant's
// answer to a shot, and a full layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/BomberlienTask.h"
#include "play/projectiles/BomberlienBombTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

BomberlienTask* Bomber(FieldWorld& w, int col, int row, int code = 15) {
  return dynamic_cast<BomberlienTask*>(play_test::Walker(w, col, row, code));
}

TEST(Bomberlien, TheFactoryBuildsBothVariantsOnTheirSheets) {
  for (int code : {15, 26}) {
    SCOPED_TRACE(code);
    FieldWorld w;
    w.map.ReplacePictureTable(2);
    std::snprintf(w.map.pictures[0].name, 12, "alien15");
    w.map.pictures[0].picture = 715;
    std::snprintf(w.map.pictures[1].name, 12, "alien26");
    w.map.pictures[1].picture = 726;
    auto* b = dynamic_cast<BomberlienTask*>(CreateAlien(200, 120, code, &w.map, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->variant, code == 26 ? 1 : 0);
    EXPECT_EQ(b->picture, code == 26 ? 726 : 715);
    EXPECT_EQ(b->kind, 19);
    EXPECT_EQ(b->fillsHoles, 1);
    EXPECT_EQ(b->steps, 3);
    EXPECT_EQ(b->laying, 0);
    w.map.pictures[0].picture = w.map.pictures[1].picture = 0;  // stand-ins: nothing to release
  }
}

// On an open field every tile centre is a junction. The first run begins at the 4th; its bombs are due at
// the first junction more than 30 walking frames later (the 6th) and the two after it; the next run begins
// six junctions after the last ended (the 14th).
TEST(Bomberlien, BombRunsBeginAtTheFourthJunctionAndSixJunctionsAfterTheLastOneEnded) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    StageState.playerX = 400;  // far below the walk, in the middle of the field
    StageState.playerY = 520;
    BomberlienTask* b = Bomber(w, 10, 3);
    std::vector<int> runStarts, tries;
    int junctions = 0;
    int laid = 0;
    for (int f = 0; f < 1200 && runStarts.size() < 2; ++f) {
      const int phaseBefore = b->phase, layingBefore = b->laying, triedBefore = b->bombsTried;
      const double xBefore = b->x, yBefore = b->y;
      const size_t bombsBefore = TasksOf<BomberlienBombTask>(7).size();
      const size_t mark = SoundMark();
      w.Step();
      if (phaseBefore != 0 || b->phase == 0) continue;
      ++junctions;
      if (layingBefore == 0 && b->laying == 1) runStarts.push_back(junctions);
      if (b->bombsTried != triedBefore || (layingBefore == 1 && b->laying == 0)) tries.push_back(junctions);
      const std::vector<BomberlienBombTask*> bombs = TasksOf<BomberlienBombTask>(7);
      if (bombs.size() > bombsBefore) {
        ++laid;
        // On the tile it was leaving, with the sound of it landing.
        EXPECT_EQ(bombs.back()->x, xBefore);
        EXPECT_EQ(bombs.back()->y, yBefore);
        EXPECT_EQ(std::fmod(xBefore, 40.0), 0);
        EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Land), 1);
      }
    }
    EXPECT_EQ(runStarts, (std::vector<int>{4, 14}));
    EXPECT_EQ(tries, (std::vector<int>{6, 7, 8}));
    EXPECT_GE(laid, 1);
    EXPECT_LE(laid, 3) << "a due bomb on a marked tile is skipped";
  }
}

TEST(Bomberlien, ADueBombOnABurningOrBombedTileIsSkippedButCounted) {
  struct Case {
    const char* what;
    int col;
    bool burning, bombed;
    bool lays;
  };
  const Case cases[] = {{"a free tile", 10, false, false, true},
                        {"a burning tile", 10, true, false, false},
                        {"a bombed tile", 10, false, true, false},
                        {"off the field, which reads as a wall", 21, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    BomberlienTask* b = Bomber(w, c.col, 7);
    b->frame = 0;  // its first walking frame is a junction wherever it stands
    b->laying = 1;
    b->layFrames = 31;
    b->bombsTried = 2;
    const int t = FieldWorld::Index(10, 7);
    w.Layer().burning[t] = c.burning ? 1 : 0;
    w.Layer().bombed[t] = c.bombed ? 1 : 0;
    const std::vector<uint8_t> bombedBefore(w.Layer().bombed, w.Layer().bombed + kLayerTileCount);
    const size_t mark = SoundMark();
    w.Step();
    EXPECT_EQ(TasksOf<BomberlienBombTask>(7).size(), c.lays ? 1u : 0u);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Land), c.lays ? 1 : 0);
    if (!c.lays) {
      EXPECT_EQ(std::vector<uint8_t>(w.Layer().bombed, w.Layer().bombed + kLayerTileCount), bombedBefore);
    }
    // The third try ends the run either way.
    EXPECT_EQ(b->laying, 0);
    EXPECT_EQ(b->bombsTried, 0);
    // The move chosen at this junction counts toward the next run; walled in (all around reads as wall
    // off the field) it chooses none.
    EXPECT_EQ(b->steps, c.col == 21 ? 0 : 1);
    w.Layer().burning[t] = 0;
  }
}

TEST(Bomberlien, NoBombIsDueWithinThirtyWalkingFramesOfTheRunsStart) {
  FieldWorld w;
  BomberlienTask* b = Bomber(w, 10, 7);
  b->laying = 1;
  b->layFrames = 30;
  w.Step();
  EXPECT_TRUE(TasksOf<BomberlienBombTask>(7).empty());
  EXPECT_EQ(b->bombsTried, 0);
  EXPECT_EQ(b->layFrames, 31) << "it counts its walking frames";
}

TEST(Bomberlien, AShotAPushOrThePlayerDownEndsTheRun) {
  struct Case {
    const char* what;
    void (*apply)(BomberlienTask* b);
  };
  const Case cases[] = {
      {"a shot", [](BomberlienTask* b) { b->hitResult = kHitByShot; }},
      {"a shock wave", [](BomberlienTask* b) { b->hitResult = kHitByWave; }},
      {"the player down", [](BomberlienTask*) { StageState.hp = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    BomberlienTask* b = Bomber(w, 10, 7);
    b->laying = 1;
    b->layFrames = 12;
    b->bombsTried = 1;
    c.apply(b);
    w.Step();
    EXPECT_EQ(b->laying, 0);
    EXPECT_EQ(b->layFrames, 0);
    EXPECT_EQ(b->bombsTried, 0);
  }
}

// Its junction weights: the hole-seeking draws with +20 for the direction of the player. Over many
// junctions from one tile, the favoured direction wins more often than every direction without a bonus.
TEST(Bomberlien, ItLeansTowardThePlayerAndTowardHoles) {
  struct Case {
    const char* what;
    int playerCol, playerRow;
    int holeCol, holeRow;  // -1: none
    int favoured;
  };
  const Case cases[] = {
      {"the player to the right", 16, 7, -1, -1, kDirRight},
      {"the player above", 10, 2, -1, -1, kDirUp},
      {"the player to the right, a hole two tiles below", 16, 7, 10, 9, kDirDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    StageState.playerX = c.playerCol * 40;
    StageState.playerY = c.playerRow * 40;
    if (c.holeCol >= 0) w.SetDepth(c.holeCol, c.holeRow, 70);
    BomberlienTask* b = Bomber(w, 10, 7);
    int wins[4] = {};
    for (int k = 0; k < 400; ++k) {
      b->x = 400;
      b->y = 280;
      b->vx = b->vy = 0;
      b->phase = 0;
      b->facing = kDirLeft;  // +30 for the facing
      b->steps = 0;          // no bomb runs
      w.Step();
      ASSERT_EQ(b->phase, 1);
      ++wins[b->facing];
    }
    for (int d = 0; d < 4; ++d) {
      if (d != c.favoured && d != kDirLeft && !(c.holeCol >= 0 && d == kDirRight)) {
        EXPECT_GT(2 * wins[c.favoured], 3 * wins[d]) << "direction " << d;
      }
    }
  }
}

TEST(Bomberlien, TheNightVariantAnswersAShotWithTwoBulletsDiagonallyBehindItAndTheBombalienDoesNot) {
  struct Case {
    int playerCol, playerRow;  // the stun turns it toward the player
    int facing;
    double first, second;
  };
  const Case cases[] = {{10, 2, kDirUp, M_PI / 4, 3 * M_PI / 4},
                        {10, 13, kDirDown, -3 * M_PI / 4, -M_PI / 4},
                        {16, 7, kDirRight, 3 * M_PI / 4, 5 * M_PI / 4},
                        {3, 7, kDirLeft, -M_PI / 4, M_PI / 4}};
  for (int code : {15, 26}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "code " << code << " facing " << c.facing);
      FieldWorld w;
      StageState.playerX = c.playerCol * 40;
      StageState.playerY = c.playerRow * 40;
      BomberlienTask* b = Bomber(w, 10, 7, code);
      b->hitResult = kHitByShot;
      const size_t mark = SoundMark();
      w.Step();
      ASSERT_EQ(b->state, AlienStun);
      ASSERT_EQ(b->facing, c.facing);
      const std::vector<TwoStepBulletTask*> bullets = TasksOf<TwoStepBulletTask>(6);
      if (code == 15) {
        EXPECT_TRUE(bullets.empty());
        EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 0);
        continue;
      }
      ASSERT_EQ(bullets.size(), 2u);
      EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
      const double angles[2] = {c.first, c.second};
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::remainder(bullets[i]->heading - angles[i], 2 * M_PI), 0, 1e-12) << i;
        EXPECT_EQ(bullets[i]->maxSpeed, 4.0);
        EXPECT_NEAR(bullets[i]->accel, 0.1, 1e-12);
        EXPECT_EQ(bullets[i]->srcY, 20);
        EXPECT_EQ(bullets[i]->laserVariant, 0);
      }
    }
  }
}

TEST(Bomberlien, AFullAlienLayerRefusesItAndDestroysIt) {
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity; ++i) {
    auto* c = new Character(-1, 0, 0);
    c->hitShape = 0;
    c->CharRegist(2);
  }
  for (int code : {15, 26}) EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr) << code;
  EXPECT_EQ(RefusedTaskCount(), 0);
}

}  // namespace
