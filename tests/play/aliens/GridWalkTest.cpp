// The grid walk and the walking kinds on an in-memory field: staying on the grid and out of walls, the
// junction choice, closed cells and dead ends, aliens off the field, scripted walkers, the Neolien's hole
// seeking and filling, and the Charger's dash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/GridWalkers.h"

namespace {

using play_test::FieldWorld;
using play_test::Walker;

bool OverlapsWall(FieldWorld& w, const Alien& a) {
  for (double px : {a.x, a.x + 39}) {
    for (double py : {a.y, a.y + 39}) {
      const int t = play_test::FieldTileIndex(std::floor(px), std::floor(py));
      if (t < 0 || w.Layer().TileClassOf(t) == kTileWall) return true;
    }
  }
  return false;
}

// Pillars on every other tile (none next to the bottom border): every floor tile is a junction or a
// corridor, and no corridor ends blind.
void Pillars(FieldWorld& w) {
  for (int row = 2; row < 14; row += 2) {
    for (int col = 2; col < 20; col += 2) w.Wall(col, row);
  }
}

TEST(GridWalk, AWalkerStaysOnTheGridAndOutOfWallsWhileItRoams) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    FieldWorld w(seed);
    Pillars(w);
    Alien* a = Walker(w, 5, 7);
    std::set<int> visited;
    for (int f = 0; f < 3000; ++f) {
      w.Step();
      ASSERT_FALSE(OverlapsWall(w, *a)) << "seed " << seed << " frame " << f << " at " << a->x << "," << a->y;
      if (std::fabs(a->vx) > 0.2) {
        ASSERT_EQ(static_cast<int>(a->y) % 40, 0) << "seed " << seed << " frame " << f;
      }
      if (std::fabs(a->vy) > 0.2) {
        ASSERT_EQ(static_cast<int>(a->x) % 40, 0) << "seed " << seed << " frame " << f;
      }
      if (a->phase == 0) {
        ASSERT_EQ(static_cast<int>(a->x) % 40, 0) << "decisions fall at tile centres";
        ASSERT_EQ(static_cast<int>(a->y) % 40, 0);
      }
      visited.insert(play_test::CentreTile(*a));
    }
    EXPECT_GT(visited.size(), 20u) << "seed " << seed << ": it roams the field";
    EXPECT_EQ(a->walkSpeed, 1.5);
  }
}

TEST(GridWalk, TheJunctionChoiceFavoursTheFacingAndNeverAWall) {
  FieldWorld w(7);
  w.Wall(10, 6);  // no way up
  int chosen[4] = {};
  for (int trial = 0; trial < 2000; ++trial) {
    BasicAlienTask walker(400, 280, &w.map);
    walker.state = AlienWalk;
    walker.frame = 0;  // the first Walk frame goes straight to the junction choice
    walker.facing = kDirRight;
    walker.Behave();
    ASSERT_EQ(walker.phase, 1);
    ++chosen[walker.facing];
  }
  EXPECT_EQ(chosen[kDirUp], 0) << "a wall gets weight 0";
  EXPECT_GT(chosen[kDirRight], 900) << "+30 for the facing";
  EXPECT_GT(chosen[kDirDown], 200);
  EXPECT_GT(chosen[kDirLeft], 200);
}

TEST(GridWalk, AWalkerWalledInOnAllSidesStandsStillWithoutHangingTheFrame) {
  FieldWorld w;
  w.Wall(10, 6);
  w.Wall(10, 8);
  w.Wall(9, 7);
  w.Wall(11, 7);
  Alien* a = Walker(w, 10, 7);
  a->frame = 0;  // straight to the junction choice, which finds no open side
  w.Step();
  EXPECT_EQ(a->x, 400);
  EXPECT_EQ(a->y, 280);
  EXPECT_EQ(a->phase, 0);
  EXPECT_EQ(a->vx, 0);
  EXPECT_EQ(a->vy, 0);
  // Later frames press into the walls like a dead end, and every frame ends.
  for (int f = 0; f < 200; ++f) {
    w.Step();
    // Each push into a wall is taken back the next frame; fractions of a step may carry over once.
    ASSERT_LE(std::fabs(a->x - 400) + std::fabs(a->y - 280), 2 * a->walkSpeed) << "frame " << f;
  }
}

TEST(GridWalk, AWalkerInADeadEndKeepsPressingTheEndWallWithoutPassingIt) {
  FieldWorld w;
  // A corridor along row 7 from column 3 to 9, closed at column 10.
  for (int col = 1; col < 20; ++col) {
    w.Wall(col, 6);
    w.Wall(col, 8);
  }
  w.Wall(10, 7);
  Alien* a = Walker(w, 9, 7);
  a->facing = kDirRight;
  for (int f = 0; f < 300; ++f) {
    w.Step();
    ASSERT_LE(a->x, 360 + 2 * 1.5) << "frame " << f;
    ASSERT_GE(a->x, 360) << "frame " << f;
  }
  EXPECT_EQ(a->facing, kDirRight) << "the corridor rule sends it on, the wall stop puts it back";
}

TEST(GridWalk, AliensOutsideTheFieldWriteNothingIntoTheGrids) {
  FieldWorld w;
  int32_t command = 4;
  Alien* right = Walker(w, 21, 7);  // x 840, past the right edge
  right->x = 840;
  Alien* left = Walker(w, 0, 7);
  left->x = -80;
  Alien* below = Walker(w, 10, 0);
  below->y = 680;
  auto* scripted = new BasicAlienTask(840, 360, &w.map, &command);
  for (int f = 0; f < 60; ++f) w.Step();
  const LayerData& layer = w.Layer();
  for (int t = 0; t < kLayerTileCount; ++t) {
    ASSERT_EQ(layer.presence[t], 0) << t;
    ASSERT_EQ(layer.trapped[t], 0) << t;
    ASSERT_EQ(layer.rescueCounter[t], 0) << t;
    ASSERT_EQ(layer.busy[t], 0) << t;
  }
  EXPECT_EQ(scripted->x, 880) << "one step on its command, no wall stop for a scripted walker";
  EXPECT_EQ(right->state, AlienWalk);
}

// ---- Scripted walkers -------------------------------------------------------------------------------

TEST(ScriptedWalker, ADirectionBitMakesOneStepAndTheWordIsAnswered) {
  FieldWorld w;
  int32_t command = 4;  // right
  auto* a = new BasicAlienTask(400, 280, &w.map, &command);
  EXPECT_EQ(a->state, AlienWalk) << "scripted walkers skip the appearance";
  w.Step();
  EXPECT_EQ(command, kAlienCommandTaken);
  EXPECT_EQ(a->facing, kDirRight);
  int frames = 1;
  while (a->x < 440 && frames < 60) {
    w.Step();
    ++frames;
  }
  EXPECT_EQ(a->x, 440) << "one tile";
  w.Step(20);
  EXPECT_EQ(a->x, 440) << "and no further without a command";
  command = 1 | 8;  // down wins over up
  w.Step();
  EXPECT_EQ(a->facing, kDirDown);
  // A shock wave answers -8; being shot down, at the end of dying, 0x80000000.
  a->hitResult = kHitByWave;
  a->pushCode = 2;
  w.Step();
  EXPECT_EQ(command, kAlienCommandPushed);
  w.Step(200);
  ASSERT_EQ(a->state, AlienWalk);
  a->hp = 1;
  a->hitResult = kHitByShot;
  w.Step(20);
  EXPECT_EQ(a->dead, 0);
  w.Step();
  EXPECT_EQ(a->dead, 1);
  EXPECT_EQ(command, kAlienCommandDeleted);
}

TEST(ScriptedWalker, AMarsAlienOnTheMap202WalksLeftByItselfUntilPast600) {
  FieldWorld w;
  w.map.kind = 202;
  int32_t command = 0;
  auto* a = new MarsAlienTask(680, 40, &w.map, &command);
  EXPECT_EQ(a->y, 280) << "it always stands at y 280";
  w.Step(200);
  EXPECT_EQ(a->x, 600);
  EXPECT_EQ(a->facing, kDirLeft);
  w.map.kind = 5;
  int32_t still = 0;
  auto* b = new MarsAlienTask(680, 40, &w.map, &still);
  w.Step(100);
  EXPECT_EQ(b->x, 680) << "elsewhere it waits for its script";
}

TEST(ScriptedWalker, ThePlainWalkerDressesByTheMapKindAndStaysShootable) {
  struct Case {
    int32_t mapKind;
    int x;
    const char* sheet;
  };
  const Case cases[] = {{208, 200, "alien9"}, {209, 200, "alien6"}, {209, 400, "alien11"}, {251, 200, "alien14"},
                        {5, 200, "alien1"}};
  for (const Case& c : cases) {
    FieldWorld w;
    w.map.kind = c.mapKind;
    const char* names[5] = {"alien1", "alien6", "alien9", "alien11", "alien14"};
    w.map.ReplacePictureTable(5);
    for (int i = 0; i < 5; ++i) {
      std::snprintf(w.map.pictures[i].name, sizeof w.map.pictures[i].name, "%s", names[i]);
      w.map.pictures[i].picture = 9000 + i;  // stand-in handles; releasing a bad handle is harmless
    }
    int32_t command = 0;
    auto* a = new BasicAlienTask(c.x, 280, &w.map, &command);
    EXPECT_EQ(a->picture, w.map.FindGraphic(c.sheet)) << c.mapKind << " " << c.x;
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(a->shootable, 1);
  }
}

// ---- The Neolien ------------------------------------------------------------------------------------

// Exposes the hole-seeking bonus for a direct look.
class HoleSeeker : public NeolienTask {
 public:
  using NeolienTask::NeolienTask;
  void Bonus(int32_t w[4]) const { AddHoleSeekingWeights(w); }
};

TEST(Neolien, HolesWithinThreeTilesDrawItsJunctionChoice) {
  FieldWorld w;
  w.SetDepth(12, 7, 70);  // two tiles right
  w.SetDepth(10, 3, 70);  // four tiles up: too far
  w.SetDepth(7, 7, 70);   // three tiles left
  auto* n = new HoleSeeker(400, 280, &w.map, 0);
  int32_t weights[4] = {};
  n->Bonus(weights);
  EXPECT_EQ(weights[kDirUp], 0);
  EXPECT_EQ(weights[kDirDown], 0);
  EXPECT_EQ(weights[kDirRight], 50);
  EXPECT_EQ(weights[kDirLeft], 50);
  // Across a wall the hole still counts.
  FieldWorld walled;
  walled.Wall(10, 8);
  walled.SetDepth(10, 9, 70);
  auto* m = new HoleSeeker(400, 280, &walled.map, 0);
  int32_t down[4] = {};
  m->Bonus(down);
  EXPECT_EQ(down[kDirDown], 50);
}

TEST(Neolien, ItFillsAHoleItWalksOntoButFallsIntoOneItIsKnockedOnto) {
  {
    FieldWorld w;
    w.SetDepth(10, 7, 70);
    auto* n = new NeolienTask(400, 280, &w.map, 0);
    EXPECT_EQ(n->kind, 12);
    EXPECT_EQ(n->fillsHoles, 1);
    EXPECT_EQ(n->shootable, 0);
    n->state = AlienWalk;
    n->frame = 1;
    w.Step();
    EXPECT_EQ(n->state, AlienFillHole);
    int frames = 1;
    while (n->state == AlienFillHole && frames < 60) {
      w.Step();
      ++frames;
    }
    EXPECT_EQ(w.ClassAt(10, 7), kTileFloor);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 36);
  }
  {
    FieldWorld w;
    w.SetDepth(11, 7, 70);
    auto* n = new NeolienTask(400, 280, &w.map, 0);
    n->state = AlienWalk;
    n->frame = 1;
    n->hitResult = kHitByWave;
    n->pushCode = 4;  // pushed rightward: it faces left and slides right, into the hole
    for (int f = 0; f < 20 && n->state != AlienInHole; ++f) w.Step();
    EXPECT_EQ(n->state, AlienInHole);
  }
}

TEST(Neolien, ItsDestructorLowersTheBossSummonCount) {
  FieldWorld w;
  StageState.bossSummonsB = 2;
  auto* n = new NeolienTask(400, 280, &w.map, 1);
  n->dead = 1;
  w.Step();
  EXPECT_EQ(StageState.bossSummonsB, 1);
}

// A Charger in a corridor along row 7 with the player at column 15 of that row.
struct ChargerCorridor {
  explicit ChargerCorridor(uint64_t seed, bool wallBetween) : w(seed) {
    for (int col = 1; col < 20; ++col) {
      w.Wall(col, 6);
      w.Wall(col, 8);
    }
    if (wallBetween) w.Wall(10, 7);
    StageState.playerX = 600;
    StageState.playerY = 280;
    charger = new NeolienTask(160, 280, &w.map, 1);
    charger->state = AlienWalk;
    charger->frame = 1;
  }
  FieldWorld w;
  NeolienTask* charger;
};

TEST(Neolien, TheChargerDashesAlongAFreeRowAtThreePixelsAFrame) {
  ChargerCorridor c(3, false);
  double fastest = 0;
  for (int f = 0; f < 300; ++f) {
    c.w.Step();
    fastest = std::max(fastest, std::fabs(c.charger->vx));
  }
  EXPECT_EQ(fastest, 3.0);
}

TEST(Neolien, TheChargerDoesNotDashThroughAWall) {
  ChargerCorridor c(3, true);
  for (int f = 0; f < 600; ++f) {
    c.w.Step();
    ASSERT_LE(std::fabs(c.charger->vx), 1.5) << "frame " << f;
  }
}

TEST(Neolien, AMadChargerDashesFasterAndDashesComeAtLeast91FramesApart) {
  ChargerCorridor c(5, false);
  StageState.madnessThreshold = 5;
  StageState.aliensLeft = 1;
  double fastest = 0;
  int lastEnd = -1000;
  int shortestGap = 100000;
  int32_t wasDashing = 0;
  int dashes = 0;
  for (int f = 0; f < 2000; ++f) {
    c.w.Step();
    fastest = std::max(fastest, std::fabs(c.charger->vx));
    if (c.charger->dashing && !wasDashing) {
      ++dashes;
      shortestGap = std::min(shortestGap, f - lastEnd);
    }
    if (!c.charger->dashing && wasDashing) lastEnd = f;
    wasDashing = c.charger->dashing;
  }
  EXPECT_EQ(fastest, 4.5);
  EXPECT_GE(dashes, 2);
  EXPECT_GE(shortestGap, 91);
}

}  // namespace
