// The final boss's rules on an in-memory field: where the legs go for a landing, which leg stomps, what a
// new boss clears, a knocked-back leg settling on its place, the leg's aim, holes (falling in, being
// pulled out, filling under a standing leg), the summoning beam and the lines of stomp fire.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/Effects.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/FinalUfoFootTask.h"
#include "play/aliens/FinalUfoTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/HarukalienTask.h"
#include "play/projectiles/FireTask.h"
#include "play/projectiles/SetAlienBeamTask.h"
#include "play/projectiles/SetStompFire.h"

namespace {

using play_test::FieldWorld;
using play_test::TasksOf;

// A body that is not registered (it is only the storage of the legs' words) and a leg standing idle at a
// tile, on its place.
struct LegOnField {
  explicit LegOnField(FieldWorld& w, int index = 2, int col = 8, int row = 8) : body(&w.map) {
    body.legTargetX[index] = col * 40;
    body.legTargetY[index] = row * 40;
    body.centreX = col * 40 + 20;
    body.centreY = row * 40 - 100;
    leg = FinalUfoFootTask::Spawn(col * 40, row * 40, index, &body.legCommand[index], &body.legTargetX[index],
                                  &body.legTargetY[index], &body.legX[index], &body.legY[index], &w.map,
                                  &body.centreX, &body.centreY);
    leg->state = AlienWalk;
    leg->lift = 0;
    leg->frame = 1;
  }
  FinalUfoTask body;
  FinalUfoFootTask* leg;
};

TEST(FinalUfoTest, SetLegTargetsPlacesTheStandingLegsAroundTheLanding) {
  // Landing (200, 200): L 160, R 320, M 240, T 200, B 320.
  struct Case {
    std::string standing;
    std::vector<std::array<double, 3>> targets;  // leg, x, y
  };
  const Case cases[] = {
      {"0123", {{0, 160, 200}, {1, 320, 200}, {2, 160, 320}, {3, 320, 320}}},
      {"012", {{0, 160, 200}, {1, 320, 200}, {2, 240, 320}}},
      {"013", {{0, 160, 200}, {1, 320, 200}, {3, 240, 320}}},
      {"023", {{2, 160, 320}, {3, 320, 320}, {0, 240, 200}}},
      {"123", {{2, 160, 320}, {3, 320, 320}, {1, 240, 200}}},
      {"01", {{0, 160, 200}, {1, 320, 200}}},
      {"23", {{2, 160, 320}, {3, 320, 320}}},
      {"02", {{2, 240, 320}, {0, 320, 320}}},
      {"13", {{1, 160, 320}, {3, 320, 320}}},
      {"03", {{0, 160, 320}, {3, 320, 320}}},
      {"12", {{2, 160, 320}, {1, 320, 320}}},
      {"0", {{0, 160, 320}}},
      {"1", {{1, 320, 320}}},
      {"2", {{2, 160, 320}}},
      {"3", {{3, 320, 320}}},
  };
  FieldWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standing);
    FinalUfoTask body(&w.map);
    for (int i = 0; i < 4; ++i) {
      body.legStanding[i] = c.standing.find(static_cast<char>('0' + i)) != std::string::npos;
      body.legTargetX[i] = body.legTargetY[i] = -1;
    }
    body.SetLegTargets(200, 200);
    for (int i = 0; i < 4; ++i) {
      bool moved = false;
      for (const auto& t : c.targets) {
        if (static_cast<int>(t[0]) != i) continue;
        moved = true;
        EXPECT_EQ(body.legTargetX[i], t[1]) << "leg " << i;
        EXPECT_EQ(body.legTargetY[i], t[2]) << "leg " << i;
      }
      if (!moved) {
        EXPECT_EQ(body.legTargetX[i], -1) << "a lost leg " << i << " gets no target";
      }
    }
  }
}

TEST(FinalUfoTest, NearestLegIsTheStandingLegWithTheNearestPlaceTiesToTheLowerIndex) {
  FieldWorld w;
  FinalUfoTask body(&w.map);
  for (int i = 0; i < 4; ++i) {
    body.legTargetX[i] = FinalUfoTask::kLegPlaceX[i];
    body.legTargetY[i] = FinalUfoTask::kLegPlaceY[i];
  }
  StageState.playerX = 400;  // equally far from all four places
  StageState.playerY = 260;
  EXPECT_EQ(body.NearestLeg(), 0);
  body.legStanding[0] = 0;
  EXPECT_EQ(body.NearestLeg(), 1);
  StageState.playerX = 300;
  StageState.playerY = 500;
  EXPECT_EQ(body.NearestLeg(), 2);
  body.legStanding[2] = 0;
  EXPECT_EQ(body.NearestLeg(), 3) << "the nearest standing one";
  for (uint8_t& s : body.legStanding) s = 0;
  EXPECT_EQ(body.NearestLeg(), -1);
}

TEST(FinalUfoTest, ANewBossClearsTheLegTableTheCensusAndTheSummonCounts) {
  FieldWorld w;
  for (uint8_t& alive : FinalUfoFootTask::legAlive) alive = 1;
  StageState.bossSummonsA = -4;  // summoned kinds destroyed on earlier stages
  StageState.bossSummonsB = 3;
  StageState.bossCounting = 1;
  StageState.bossAlienCount = 9;
  FinalUfoTask body(&w.map);
  for (uint8_t alive : FinalUfoFootTask::legAlive) EXPECT_EQ(alive, 0);
  EXPECT_EQ(StageState.bossSummonsA, 0);
  EXPECT_EQ(StageState.bossSummonsB, 0);
  EXPECT_EQ(StageState.bossCounting, 0);
  EXPECT_EQ(StageState.bossAlienCount, 0);
  EXPECT_EQ(body.phase, FinalUfoTask::kDescent);
  // A count that drifts below zero later (a summoned kind destroyed by other means) reads, and stays, 0.
  StageState.bossSummonsB = -2;
  EXPECT_EQ(ReadSummonCount(StageState.bossSummonsB), 0);
  EXPECT_EQ(StageState.bossSummonsB, 0);
  StageState.bossSummonsB = 3;
  EXPECT_EQ(ReadSummonCount(StageState.bossSummonsB), 3);
}

TEST(FinalUfoTest, AKnockedBackLegWalksBackAndSettlesExactlyOnItsPlace) {
  // A shot slides the leg 44 pixels (5 slowing by 0.3); a shock wave 110.5 pixels (8 slowing by 0.3), which
  // leaves it half a pixel off the grid: stepping a whole pixel toward its place it would never land on it.
  struct Case {
    const char* what;
    int32_t code;
    int32_t pushCode;   // the wave's push: 4 facing left (slides right), 5 facing right (slides left)
    double playerX;     // the shooter's side
    double slideEnd;
  };
  const Case cases[] = {
      {"shot from the right", kHitByShot, 0, 440, 276},
      {"shot from the left", kHitByShot, 0, 200, 364},
      {"wave pushing right", kHitByWave, 4, 200, 430.5},
      {"wave pushing left", kHitByWave, 5, 440, 209.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    LegOnField f(w);
    FinalUfoFootTask* leg = f.leg;
    StageState.playerX = c.playerX;
    StageState.playerY = 320;
    w.Step(1);
    leg->hitResult = c.code;
    leg->pushCode = c.pushCode;
    double farthest = 320;
    for (int frame = 0; frame < 120 && (frame == 0 || leg->state != AlienWalk); ++frame) {
      w.Step(1);
      if (std::fabs(leg->x - 320) > std::fabs(farthest - 320)) farthest = leg->x;
      if (frame == 0) {
        ASSERT_EQ(leg->state, c.code == kHitByShot ? AlienStun : AlienKnockBack);
      }
    }
    EXPECT_EQ(leg->hp, 3);
    EXPECT_NEAR(farthest, c.slideEnd, 1e-6);
    w.Step(200);
    EXPECT_EQ(leg->x, 320);
    EXPECT_EQ(leg->y, 320);
    for (int frame = 0; frame < 100; ++frame) {
      w.Step(1);
      ASSERT_EQ(leg->x, 320) << "it stays on its place, frame " << frame;
      ASSERT_EQ(leg->vx, 0);
    }
    EXPECT_EQ(f.body.legX[2], 340) << "it reports its centre";
  }
}

TEST(FinalUfoTest, AStandingLegFillsAHoleDugUnderItAndOnlyAKnockedLegFallsIn) {
  FieldWorld w;
  LegOnField f(w);
  w.SetDepth(8, 8, 70);
  w.Step(1);
  EXPECT_EQ(f.leg->state, AlienFillHole);
  w.Step(60);
  EXPECT_EQ(w.ClassAt(8, 8), kTileFloor);
  EXPECT_NE(f.leg->state, AlienInHole);

  // Knocked back in hop mode: it falls in and reports it.
  LegOnField g(w, 1, 12, 8);
  g.leg->hopMode = 1;
  w.SetDepth(11, 8, 70);
  StageState.playerX = 600;
  StageState.playerY = 320;
  w.Step(1);
  g.leg->hitResult = kHitByShot;
  w.Step(20);
  EXPECT_EQ(g.leg->state, AlienInHole);
  EXPECT_EQ(g.leg->x, 440);
  EXPECT_EQ(g.body.legCommand[1], FinalUfoTask::kLegFellInHole);
  EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(11, 8)], 1);
}

TEST(FinalUfoTest, ATrappedLegIsPulledOutByAJumpLiftOrHopButNotByAReturn) {
  struct Case {
    int32_t command;
    bool pulledOut;
  };
  for (const Case c : {Case{FinalUfoTask::kLegJump, true}, Case{FinalUfoTask::kLegStomp, true},
                       Case{FinalUfoTask::kLegHop, true}, Case{FinalUfoTask::kLegReturn, false}}) {
    SCOPED_TRACE(c.command);
    FieldWorld w;
    LegOnField f(w);
    w.SetDepth(8, 8, 70);
    f.leg->state = AlienKnockBack;
    f.leg->pushSpeed = 0.1;
    w.Step(1);
    ASSERT_EQ(f.leg->state, AlienInHole);
    f.body.legCommand[2] = c.command;
    const size_t particles = TasksOf<DigEffectTask>(8).size();
    w.Step(1);
    EXPECT_EQ(f.leg->state == AlienWalk, c.pulledOut);
    EXPECT_EQ(w.ClassAt(8, 8) == kTileFloor, c.pulledOut);
    EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(8, 8)] == 0, c.pulledOut);
    EXPECT_EQ(TasksOf<DigEffectTask>(8).size() - particles, c.pulledOut ? 4u : 0u);
  }
}

// The last rows put the player far off along a diagonal, away from the row neighbour: the aim, clamped to
// 200 on each axis, lies 283 pixels out and comes back along the line to the first tile whose corner is
// within 200 of the place and is no wall.
TEST(FinalUfoTest, TheAimStaysWithinItsRowNeighbourTwoHundredPixelsAndOffWalls) {
  struct Case {
    const char* what;
    int index;
    int col, row;  // its place
    double playerX, playerY;
    bool neighbourAlive;
    std::vector<std::array<int, 2>> walls;
    double aimX, aimY;
  };
  const Case cases[] = {
      {"on the player", 0, 8, 5, 360, 240, true, {}, 360, 240},
      {"not past the right neighbour", 0, 8, 5, 680, 200, true, {}, 440, 200},
      {"up to 200 with the neighbour lost", 0, 8, 5, 680, 200, false, {}, 520, 200},
      {"an upper leg no lower than a tile below", 1, 12, 5, 480, 520, true, {}, 480, 240},
      {"a lower leg no higher than a tile above", 2, 8, 8, 320, 40, true, {}, 320, 280},
      {"not past the left neighbour", 3, 12, 8, 40, 320, true, {}, 360, 320},
      {"off a wall, back toward its place", 2, 8, 8, 440, 320, true, {{11, 8}}, 400, 320},
      {"leg 0, far up and left", 0, 8, 6, 40, 40, true, {}, 200, 120},
      {"leg 1, far up and right", 1, 12, 6, 760, 40, true, {}, 640, 120},
      {"leg 2, far down and left", 2, 8, 8, 40, 560, true, {}, 200, 480},
      {"leg 3, far down and right", 3, 12, 8, 760, 560, true, {}, 600, 440},
      {"leg 0, far up and left, a wall on the line", 0, 8, 6, 40, 40, true, {{5, 3}}, 240, 160},
      {"leg 3, far down and right, a wall on the line", 3, 12, 8, 760, 560, true, {{15, 11}}, 560, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    LegOnField f(w, c.index, c.col, c.row);
    FinalUfoFootTask::legAlive[c.index ^ 1] = c.neighbourAlive ? 1 : 0;
    for (const auto& wall : c.walls) w.Wall(wall[0], wall[1]);
    StageState.playerX = c.playerX;
    StageState.playerY = c.playerY;
    f.body.legCommand[c.index] = FinalUfoTask::kLegStomp;
    for (int frame = 0; frame < 200 && f.leg->phase != FinalUfoFootTask::kStomping; ++frame) w.Step(1);
    ASSERT_EQ(f.leg->phase, FinalUfoFootTask::kStomping);
    EXPECT_EQ(f.leg->aimX, c.aimX);
    EXPECT_EQ(f.leg->aimY, c.aimY);
    EXPECT_LE(std::hypot(f.leg->aimX - c.col * 40, f.leg->aimY - c.row * 40), 200.0);
    EXPECT_NE(w.ClassAt(static_cast<int>(f.leg->aimX) / 40, static_cast<int>(f.leg->aimY) / 40), kTileWall);
    EXPECT_EQ(f.leg->savedTargetX, c.col * 40) << "its place is kept for the return";
  }
}

TEST(FinalUfoTest, StompFireLinesLightFloorTilesOneEverySixFrames) {
  struct Case {
    const char* what;
    int count;
    int wallAt;        // tiles right of the start where a wall stands (0 none)
    int burningAt;     // tiles right of the start already burning (0 none)
    bool startOnHole;
    int fires;         // new fires the line makes
    int endsAtFrame;   // the update in which it ends
  };
  const Case cases[] = {
      {"one tile", 1, 0, 0, false, 1, 6},
      {"two tiles", 2, 0, 0, false, 2, 12},
      {"stopped by a wall", 2, 2, 0, false, 1, 12},
      {"a burning tile is not lit again", 2, 0, 1, false, 1, 12},
      {"a line starting on a hole", 2, 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    if (c.wallAt > 0) w.Wall(8 + c.wallAt, 8);
    if (c.startOnHole) w.SetDepth(8, 8, 70);
    if (c.burningAt > 0) FireTask::Start((8 + c.burningAt) * 40, 320, &w.map);
    w.Step(1);
    const int before = StageState.fireCount;
    SetStompFire* line = SetStompFire::Spawn(340, 340, &w.map, kDirRight, c.count);
    ASSERT_NE(line, nullptr);
    int ended = c.startOnHole ? 0 : -1;
    for (int frame = 0; frame < 20 && ended < 0; ++frame) {
      w.Step(1);
      if (line->dead) ended = frame;
    }
    EXPECT_EQ(ended, c.endsAtFrame);
    EXPECT_EQ(StageState.fireCount - before, c.fires);
  }
}

TEST(FinalUfoTest, ABeamCountsInItsGroupLandsOnATileCentreAndMakesItsAlien) {
  FieldWorld w;
  SetAlienBeamTask* beam = SetAlienBeamTask::Spawn(437, 203, 300, 340, 5.0, 3, &w.map);
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(StageState.bossSummonsB, 1);
  EXPECT_EQ(StageState.bossSummonsA, 0);
  for (int frame = 0; frame < 60 && beam->phase == 0; ++frame) w.Step(1);
  ASSERT_EQ(beam->phase, 1);
  EXPECT_EQ(beam->x, 300);
  EXPECT_EQ(beam->y, 340);
  w.Step(SetAlienBeamTask::kBlinkFrames);
  ASSERT_TRUE(beam->dead);
  const std::vector<NeolienTask*> made = TasksOf<NeolienTask>(2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front()->variant, 1) << "type 3 is the Neolien Charger";
  EXPECT_EQ(made.front()->x, 280);
  EXPECT_EQ(made.front()->y, 320);
  EXPECT_EQ(StageState.bossSummonsB, 1) << "the alien carries the count on";
  made.front()->dead = 1;
  w.Step(1);
  EXPECT_EQ(StageState.bossSummonsB, 0);

  // A beam its full layer refuses counts nothing.
  UpdateLayer& effects = UpdateLayers[8];
  const int32_t saved = effects.count;
  effects.count = kLayerCapacity;
  EXPECT_EQ(SetAlienBeamTask::Spawn(100, 100, 200, 200, 5.0, 0, &w.map), nullptr);
  effects.count = saved;
  EXPECT_EQ(StageState.bossSummonsA, 0);
}

}  // namespace

namespace {

// A leg its full layer refuses never stood: the body neither waits for it nor counts it as lost.
TEST(FinalUfoTest, ALegTheFullAlienLayerRefusesIsNeitherWaitedForNorLost) {
  FieldWorld w;
  FinalUfoTask body(&w.map);
  body.phase = FinalUfoTask::kLegs;
  body.frame = 1;
  UpdateLayer& aliens = UpdateLayers[2];
  const int32_t saved = aliens.count;
  aliens.count = kLayerCapacity;
  body.Update();
  aliens.count = saved;
  EXPECT_EQ(body.legMade[0], 0);
  EXPECT_EQ(body.legX[0], -100);
  EXPECT_EQ(FinalUfoFootTask::legAlive[0], 0);
  for (int frame = 0; frame < 100; ++frame) {
    body.Update();
    ASSERT_EQ(body.legLost[0], 0);
    ASSERT_NE(body.phase, FinalUfoTask::kLegLost);
  }
  EXPECT_EQ(body.legsStanding, 3) << "legs 1 to 3 were made";
  EXPECT_EQ(play_test::TasksOf<FinalUfoFootTask>(2).size(), 3u);
  ClearDrawLists();
}

}  // namespace
