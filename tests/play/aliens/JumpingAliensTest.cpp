// The jumping and flying aliens on an in-memory field: what the factory builds, the hop over a hole (toward
// the player, straight, a drawn diagonal, or none), the Devilien's landing choice and its jumps over walls,
// the walk it takes instead of a jump, a walled-in Devilien, the attacks and what stops them, the answer to
// shots, the cutscene form of the Flylien and full layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/HarukalienTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

constexpr double kDeg = M_PI / 180.0;

// The difference of two directions, in -pi..pi.
double AngleBetween(double a, double b) { return std::remainder(a - b, 2 * M_PI); }

void NamePictures(MapData& map) {
  map.ReplacePictureTable(30);
  for (int i = 0; i < 30; ++i) {
    std::snprintf(map.pictures[i].name, sizeof map.pictures[i].name, "alien%d", i + 1);
    map.pictures[i].picture = 7000 + i + 1;  // stand-in handles
  }
}

// Puts the player's cell (top-left) at a tile.
void PlayerAt(int col, int row) {
  StageState.playerX = col * 40;
  StageState.playerY = row * 40;
}

int Col(const Alien& a) { return static_cast<int>(a.x) / 40; }
int Row(const Alien& a) { return static_cast<int>(a.y) / 40; }

// ---- The factory ---------------------------------------------------------------------------------

TEST(JumpingAliens, TheFactoryBuildsEachKindWithItsSheetVariantAndCounters) {
  struct Row {
    int code;
    int32_t kind;
    uint8_t variant;
    int32_t jumpCode;
  };
  const Row rows[] = {{7, 7, 0, -1}, {9, 7, 1, -1}, {5, 5, 0, -1}, {23, 5, 1, -1}, {19, 16, 1, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    FieldWorld w;
    NamePictures(w.map);
    Alien* a = CreateAlien(200, 120, r.code, &w.map, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, r.kind);
    EXPECT_EQ(a->picture, 7000 + r.code) << "the sheet named after the code";
    EXPECT_EQ(a->shootable, 0);
    EXPECT_EQ(a->state, AlienAppear);
    auto* j = dynamic_cast<JumpingAlien*>(a);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->jumpCode, r.jumpCode);
    EXPECT_EQ(j->hopOffset, 0);
    if (auto* f = dynamic_cast<FlyerlienTask*>(a)) {
      EXPECT_EQ(f->variant, r.variant);
    } else {
      auto* d = dynamic_cast<DevilienTask*>(a);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->variant, r.variant) << "the Devilien is always variant 1";
      EXPECT_EQ(d->steps, 3);
      EXPECT_EQ(d->scale, 1.0);
      EXPECT_EQ(dynamic_cast<HarukalienTask*>(a) != nullptr, r.kind == 5);
    }
  }
}

TEST(JumpingAliens, EveryDestroyedHarukalienOrDevilienTakesOneFromTheBossCount) {
  FieldWorld w;
  StageState.bossSummonsA = 2;
  CreateAlien(200, 120, 5, &w.map, 0)->dead = 1;
  CreateAlien(240, 120, 19, &w.map, 0)->dead = 1;
  CreateAlien(280, 120, 7, &w.map, 0)->dead = 1;
  w.Step();
  EXPECT_EQ(UpdateLayers[2].count, 0);
  EXPECT_EQ(StageState.bossSummonsA, 0) << "the Flylien does not count";
}

// ---- The hop -------------------------------------------------------------------------------------

// A hopping alien at tile (10, 7) walking a corridor (walls above and below) toward a complete hole at
// (11, 7); what it makes of the hole.
struct HopResult {
  int code = -1;  // -1: no hop
  int col = 0, row = 0;
  int facing = -1;
  bool fell = false;
  int jumpSounds = 0;
  int framesInAir = 0;
  double highest = 0;
  bool untouchable = true;     // no hit shape and not in the position list while in the air
  std::set<int> drawLists;     // while in the air
  std::set<int> cells;         // srcX while in the air
};

HopResult Hop(int code, uint64_t seed, int playerCol, int playerRow, const std::vector<std::pair<int, int>>& walls) {
  FieldWorld w(seed);
  w.Wall(10, 6);
  w.Wall(10, 8);
  w.SetDepth(11, 7, 70);
  for (const auto& [c, r] : walls) w.Wall(c, r);
  PlayerAt(playerCol, playerRow);
  Alien* a = play_test::Walker(w, 10, 7, code);
  a->facing = kDirRight;
  if (auto* d = dynamic_cast<DevilienTask*>(a)) d->steps = 0;
  auto* j = dynamic_cast<JumpingAlien*>(a);
  const size_t mark = SoundMark();
  HopResult r;
  for (int f = 0; f < 120; ++f) {
    w.Step();
    if (a->state == AlienInHole) {
      r.fell = true;
      break;
    }
    if (j->phase == JumpingAlien::kJumpPhase && r.code < 0) r.code = j->jumpCode;
    if (a->freeMover) {
      ++r.framesInAir;
      r.highest = std::min(r.highest, j->hopOffset);
      r.untouchable = r.untouchable && a->hitShape == 0 && AlienPositionCount == 0;
      r.drawLists.insert(a->drawLayer);
      r.cells.insert(a->srcX);
    } else if (r.code >= 0 && a->phase != JumpingAlien::kJumpPhase) {
      break;  // landed
    }
  }
  r.col = Col(*a);
  r.row = Row(*a);
  r.facing = a->facing;
  r.jumpSounds = CountOf(EffectsStartedSince(mark), SoundEffect::Jump);
  return r;
}

TEST(JumpingAliens, AHopGoesOverTheHoleTowardThePlayerOrStraightWhereThatLandingIsAWall) {
  struct Case {
    const char* what;
    int playerCol, playerRow;
    std::vector<std::pair<int, int>> walls;
    int code, col, row, facing;
  };
  const Case cases[] = {
      {"player ahead: two tiles straight", 16, 7, {}, 1, 12, 7, kDirRight},
      {"player up: one ahead and one up, facing up", 11, 2, {}, 4, 11, 6, kDirUp},
      {"player down: one ahead and one down, facing down", 11, 13, {}, 5, 11, 8, kDirDown},
      {"player up, that landing a wall: straight", 11, 2, {{11, 6}}, 1, 12, 7, kDirRight},
      {"player behind: straight", 3, 7, {}, 1, 12, 7, kDirRight},
  };
  for (int code : {7, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "code " << code << ": " << c.what);
      const HopResult r = Hop(code, 1, c.playerCol, c.playerRow, c.walls);
      EXPECT_FALSE(r.fell);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.col, c.col);
      EXPECT_EQ(r.row, c.row);
      EXPECT_EQ(r.facing, c.facing);
      EXPECT_EQ(r.framesInAir, JumpingAlien::kHopFrames);
      EXPECT_EQ(r.jumpSounds, 1);
      EXPECT_TRUE(r.untouchable);
      EXPECT_NEAR(r.highest, -42, 1) << "the sprite rises about 42 pixels";
      EXPECT_EQ(r.cells, std::set<int>{JumpingAlien::kJumpCellX});
      // The Flylien flies above the other aliens; the Harukalien stays among them.
      EXPECT_EQ(r.drawLists, std::set<int>{code == 7 ? 7 : 11});
    }
  }
}

TEST(JumpingAliens, WithBothLandingsAheadWallsTheDrawnDiagonalIsTheOnlyWayOver) {
  // Facing right with the player behind and the straight landing walled: RandomInt(1) picks up-right (0)
  // or down-right (1).
  std::set<int> codes;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    const HopResult r = Hop(7, seed, 3, 7, {{12, 7}});
    ASSERT_FALSE(r.fell);
    codes.insert(r.code);
    EXPECT_EQ(r.facing, r.code == 4 ? kDirUp : kDirDown);
  }
  EXPECT_EQ(codes, (std::set<int>{4, 5}));

  // With the up-right landing walled too, the draw that picks it leaves no hop: it walks into the hole.
  int fell = 0, hopped = 0;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    int pick;
    {
      FieldWorld draws(seed);  // the hop's pick is the first draw of its run
      pick = RandomInt(1);
    }
    const HopResult r = Hop(7, seed, 3, 7, {{12, 7}, {11, 6}});
    EXPECT_EQ(r.fell, pick == 0) << "seed " << seed;
    if (r.fell) {
      ++fell;
      EXPECT_EQ(r.code, -1);
    } else {
      ++hopped;
      EXPECT_EQ(r.code, 5);
    }
  }
  EXPECT_GT(fell, 0);
  EXPECT_GT(hopped, 0);

  // Walls on both diagonals and two tiles ahead: it walks into the hole in front of it and falls.
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const HopResult r = Hop(7, seed, 16, 7, {{12, 7}, {11, 6}, {11, 8}});
    EXPECT_TRUE(r.fell);
    EXPECT_EQ(r.jumpSounds, 0);
  }
}

TEST(JumpingAliens, TheDrawnDiagonalFollowsTheFacing) {
  // Pick 0 / pick 1: up-right / up-left facing up, up-right / down-right facing right, down-right /
  // down-left facing down, up-left / down-left facing left.
  struct Case {
    int facing;
    int stepCol, stepRow;  // toward the hole
    int codes[2];          // by pick
  };
  const Case cases[] = {{kDirUp, 0, -1, {4, 7}},
                        {kDirRight, 1, 0, {4, 5}},
                        {kDirDown, 0, 1, {5, 6}},
                        {kDirLeft, -1, 0, {7, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
      int pick;
      {
        FieldWorld draws(seed);  // the hop's pick is the first draw of the run below
        pick = RandomInt(1);
      }
      FieldWorld w(seed);
      // A corridor across the facing, the hole ahead, its straight landing walled, the player behind.
      w.Wall(10 + c.stepRow, 7 + c.stepCol);
      w.Wall(10 - c.stepRow, 7 - c.stepCol);
      w.SetDepth(10 + c.stepCol, 7 + c.stepRow, 70);
      w.Wall(10 + 2 * c.stepCol, 7 + 2 * c.stepRow);
      PlayerAt(10 - 4 * c.stepCol, 7 - 4 * c.stepRow);
      Alien* a = play_test::Walker(w, 10, 7, 7);
      a->facing = c.facing;
      w.Step();
      ASSERT_EQ(a->phase, JumpingAlien::kJumpPhase);
      const int code = dynamic_cast<JumpingAlien*>(a)->jumpCode;
      EXPECT_EQ(code, c.codes[pick]) << "seed " << seed;
      seen.insert(code);
    }
    EXPECT_EQ(seen, (std::set<int>{c.codes[0], c.codes[1]}));
  }
}

TEST(JumpingAliens, ALandingOnAHoleFallsInOnceBackOnTheGround) {
  FieldWorld w;
  w.Wall(10, 6);
  w.Wall(10, 8);
  w.Wall(10, 6);
  w.Wall(10, 8);
  w.SetDepth(11, 7, 70);
  w.SetDepth(12, 7, 70);
  w.Wall(12, 6);  // a corridor beyond: it walks on to the right and does not hop back
  w.Wall(12, 8);
  PlayerAt(16, 7);
  Alien* a = play_test::Walker(w, 10, 7, 7);
  a->facing = kDirRight;
  for (int f = 0; f < 60 && a->state != AlienInHole; ++f) w.Step();
  EXPECT_EQ(a->state, AlienInHole);
  EXPECT_EQ(Col(*a), 12);
  EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(12, 7)], 1);
}

// ---- The Devilien's landings ---------------------------------------------------------------------

DevilienTask* Devilien(FieldWorld& w, int col, int row) {
  return dynamic_cast<DevilienTask*>(play_test::Walker(w, col, row, 19));
}

TEST(JumpingAliens, PickLandingPrefersTheStraightLandingThenTheKnightsTowardThePreferredSide) {
  // How the landing is chosen: no draw, RandomInt(1) between two knights (0 the first, 1 the second), or
  // RandomInt(11) drawn until an open landing comes up.
  enum Draw { kNoDraw, kKnightDraw, kAnyDraw };
  struct Case {
    const char* what;
    int preferred, excluded;
    std::vector<std::pair<int, int>> walls;  // offsets from the Devilien's tile
    Draw draw;
    std::vector<int> results;  // the one result, the two knights in draw order, or every open landing
  };
  const Case cases[] = {
      {"straight right", kDirRight, kDirLeft, {}, kNoDraw, {1}},
      {"straight up", kDirUp, kDirDown, {}, kNoDraw, {0}},
      {"straight walled: the two knights two tiles right", kDirRight, kDirLeft, {{3, 0}}, kKnightDraw, {6, 7}},
      {"one knight walled: the other", kDirRight, kDirLeft, {{3, 0}, {2, -1}}, kNoDraw, {7}},
      {"knights up", kDirUp, kDirDown, {{0, -3}}, kKnightDraw, {5, 4}},
      {"knights down", kDirDown, kDirUp, {{0, 3}}, kKnightDraw, {9, 8}},
      {"knights left", kDirLeft, kDirRight, {{-3, 0}}, kKnightDraw, {10, 11}},
      {"preferred side walled: any open landing", kDirUp, kDirDown, {{0, -3}, {1, -2}, {-1, -2}}, kAnyDraw,
       {1, 3, 6, 10}},
      {"preferred is the excluded side: any open landing", kDirLeft, kDirLeft, {}, kAnyDraw, {0, 1, 2, 4, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 64; ++seed) {
      // The draws a fresh generator of this seed gives decide the expected landing.
      int expected = c.results[0];
      {
        FieldWorld draws(seed);
        if (c.draw == kKnightDraw) expected = c.results[static_cast<size_t>(RandomInt(1))];
        if (c.draw == kAnyDraw) {
          const std::set<int> open(c.results.begin(), c.results.end());
          do {
            expected = RandomInt(11);
          } while (open.count(expected) == 0);
        }
      }
      FieldWorld w(seed);
      DevilienTask* d = Devilien(w, 10, 7);
      for (const auto& [dx, dy] : c.walls) w.Wall(10 + dx, 7 + dy);
      const int got = d->PickLanding(c.preferred, c.excluded);
      EXPECT_EQ(got, expected) << "seed " << seed;
      seen.insert(got);
    }
    EXPECT_EQ(seen, std::set<int>(c.results.begin(), c.results.end())) << "every choice comes up";
  }
}

TEST(JumpingAliens, PickLandingNeverJumpsBackOverItsShoulderNorOntoAWall) {
  // Closed by the excluded side: Up 0, 4, 5, 6, 10; Down 2, 7, 8, 9, 11; Right 1, 4, 6, 7, 8; Left 3, 5,
  // 9, 10, 11.
  const std::set<int> closed[4] = {{0, 4, 5, 6, 10}, {2, 7, 8, 9, 11}, {1, 4, 6, 7, 8}, {3, 5, 9, 10, 11}};
  std::mt19937 layout(7);
  int none = 0;
  for (int trial = 0; trial < 400; ++trial) {
    FieldWorld w(static_cast<uint64_t>(trial + 1));
    DevilienTask* d = Devilien(w, 10, 7);
    // Walls on about two thirds of the landings.
    bool wall[12];
    for (int c = 0; c < 12; ++c) {
      wall[c] = layout() % 3 != 0;
      const JumpingAlien::TileOffset o = JumpingAlien::kLongJumpLandings[c];
      if (wall[c]) w.Wall(10 + o.dx, 7 + o.dy);
    }
    const int preferred = static_cast<int>(layout() % 4), excluded = static_cast<int>(layout() % 4);
    const int got = d->PickLanding(preferred, excluded);
    bool anyOpen = false;
    for (int c = 0; c < 12; ++c) anyOpen = anyOpen || (!wall[c] && closed[excluded].count(c) == 0);
    if (!anyOpen) {
      EXPECT_EQ(got, -1) << trial;
      ++none;
      continue;
    }
    ASSERT_GE(got, 0) << trial;
    ASSERT_LT(got, 12) << trial;
    EXPECT_FALSE(wall[got]) << trial;
    EXPECT_EQ(closed[excluded].count(got), 0u) << "trial " << trial << " excluded " << excluded;
  }
  EXPECT_GT(none, 0);

  // Landings off the field read as walls: next to the top-left corner, of the landings not downward only
  // the one three tiles right is on the field and off the border.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    FieldWorld w(seed);
    DevilienTask* d = Devilien(w, 1, 1);
    EXPECT_EQ(d->PickLanding(kDirUp, kDirDown), 1);
  }
}

TEST(JumpingAliens, ADevilienHeadsAtAThinWallAndJumpsItThreeTiles) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    w.Wall(6, 7);
    PlayerAt(10, 12);  // below: the thin-wall bonus must beat the pull toward the player
    DevilienTask* d = Devilien(w, 5, 7);
    d->facing = kDirRight;
    d->jumpCode = -1;
    d->steps = 0;
    const size_t mark = SoundMark();
    w.Step();
    ASSERT_EQ(d->phase, JumpingAlien::kJumpPhase) << "the wall's weight 0 plus 200 wins the junction";
    EXPECT_EQ(d->jumpCode, 1);
    int inAir = 0;
    for (int f = 0; f < 70 && (d->phase == JumpingAlien::kJumpPhase); ++f) {
      w.Step();
      if (d->freeMover) {
        ++inAir;
        EXPECT_EQ(d->hitShape, 0);
        EXPECT_EQ(d->drawLayer, JumpingAlien::kAirDrawList);
      }
    }
    EXPECT_EQ(inAir, JumpingAlien::kLongJumpFrames);
    EXPECT_EQ(Col(*d), 8);
    EXPECT_EQ(Row(*d), 7);
    EXPECT_EQ(d->x, 320);
    EXPECT_EQ(d->facing, kDirRight);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Jump), 1);
  }
}

TEST(JumpingAliens, ADevilienWhoseStraightLandingBeginsOnFloorWalksThereInsteadOfJumping) {
  FieldWorld w;
  w.SetDepth(11, 7, 70);
  PlayerAt(10, 1);  // above it
  DevilienTask* d = Devilien(w, 10, 7);
  d->jumpCode = -1;
  d->steps = 0;
  d->facing = kDirRight;
  d->x = 399;  // off the grid line: the corridor rule carries it on toward the hole
  w.Step();
  EXPECT_EQ(d->jumpCode, 0) << "the straight landing up, toward the player";
  EXPECT_EQ(d->phase, 1) << "it walks";
  EXPECT_EQ(d->facing, kDirUp);
  EXPECT_EQ(d->vy, -1.5);
  EXPECT_EQ(d->x, 400);
  for (int f = 0; f < 40 && d->phase != 0; ++f) w.Step();
  EXPECT_EQ(Row(*d), 6) << "one tile up";
  w.Step();
  EXPECT_EQ(d->jumpCode, -1) << "the next junction knows it has turned";
}

TEST(JumpingAliens, ADevilienTurnsFromAWallItLandsFacing) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    FieldWorld w(seed);
    DevilienTask* d = Devilien(w, 10, 7);
    d->steps = 0;
    d->facing = kDirLeft;
    w.Wall(9, 7);
    w.Wall(11, 7);
    w.Wall(10, 6);
    d->jumpCode = 5;  // just landed
    w.Step();
    EXPECT_EQ(d->jumpCode, -1);
    EXPECT_EQ(d->facing, kDirDown) << "the only open way";
  }
}

TEST(JumpingAliens, AWalledInDevilienJumpsOutOverAThinWallAndOtherwiseStandsWithoutHanging) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    FieldWorld w(seed);
    for (auto [c, r] : {std::pair{9, 7}, {11, 7}, {10, 6}, {10, 8}}) w.Wall(c, r);
    DevilienTask* d = Devilien(w, 10, 7);
    d->steps = 0;
    d->facing = kDirRight;
    w.Step();
    EXPECT_EQ(d->phase, JumpingAlien::kJumpPhase) << "it heads at the thin wall on its right";
    w.Step(61);
    EXPECT_EQ(Col(*d), 13);
  }
  // Every neighbour and every landing walled, and 1000 frames finish with it standing where it was.
  FieldWorld w;
  DevilienTask* d = Devilien(w, 10, 7);
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      if (dx != 0 || dy != 0) w.Wall(10 + dx, 7 + dy);
    }
  }
  w.Step(1000);
  EXPECT_EQ(Col(*d), 10) << "it presses against its walls";
  EXPECT_EQ(Row(*d), 7);
  EXPECT_EQ(d->state, AlienWalk);
  EXPECT_NE(d->phase, JumpingAlien::kJumpPhase);
}

// ---- Attacks -------------------------------------------------------------------------------------

TEST(JumpingAliens, TheFirstAttackComesAtTheThirdJunction) {
  for (int code : {5, 23, 19}) {
    for (uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " seed " << seed);
      FieldWorld w(seed);
      PlayerAt(10, 2);
      DevilienTask* d = dynamic_cast<DevilienTask*>(play_test::Walker(w, 10, 8, code));
      d->frame = 0;  // its first Walk frame is a junction
      std::vector<int> attacks;
      int junctions = 0;
      for (int f = 0; f < 900 && attacks.size() < (code == 19 ? 1u : 3u); ++f) {
        const int before = d->phase;
        w.Step();
        if (before == 0 && (d->phase == 1 || d->phase == DevilienTask::kAttackPhase)) {
          ++junctions;
          if (d->phase == DevilienTask::kAttackPhase) attacks.push_back(junctions);
        }
      }
      EXPECT_EQ(attacks, (code == 19 ? std::vector<int>{3} : std::vector<int>{3, 9, 15}));
    }
  }
}

TEST(JumpingAliens, TheDevilienFiresNineBulletsAtTwoSpeedsAtTheThirtiethFrameOfItsCharge) {
  FieldWorld w;
  PlayerAt(10, 12);  // straight below
  DevilienTask* d = Devilien(w, 10, 4);
  d->steps = 5;
  d->frame = 0;
  const size_t mark = SoundMark();
  w.Step();
  ASSERT_EQ(d->phase, DevilienTask::kAttackPhase);
  w.Step(30);
  EXPECT_EQ(d->chargeAlpha, 240);
  EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
  w.Step();
  const std::vector<EnemyBulletTask*> fan = TasksOf<EnemyBulletTask>(6);
  ASSERT_EQ(fan.size(), 9u);
  EXPECT_EQ(d->chargeAlpha, 0);
  std::multiset<long> seen;
  for (const EnemyBulletTask* b : fan) {
    const double offset = AngleBetween(std::atan2(b->vy, b->vx), M_PI / 2);
    const double speed = std::hypot(b->vx, b->vy);
    seen.insert(std::lround(offset / kDeg * 10));
    const long tenths = std::lround(std::fabs(offset) / kDeg * 10);
    EXPECT_NEAR(speed, tenths % 150 == 0 ? 4.0 : 3.0, 1e-12) << tenths;
    EXPECT_EQ(b->srcY, 40);
  }
  EXPECT_EQ(seen, (std::multiset<long>{-300, -225, -150, -75, 0, 75, 150, 225, 300}));
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge), 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
  w.Step(10);
  EXPECT_EQ(d->phase, 0) << "the walk resumes at frame 40";
  EXPECT_EQ(d->attackFrame, 0);
}

TEST(JumpingAliens, APushDuringTheSpiralStopsItAndTheBulletsFiredFlyOn) {
  FieldWorld w;
  PlayerAt(10, 12);
  DevilienTask* h = dynamic_cast<DevilienTask*>(play_test::Walker(w, 10, 4, 5));
  h->steps = 5;
  h->frame = 0;
  w.Step(1 + 41);  // the aim at 30, two pairs of arms at 34 and 38; attack frame now 41
  ASSERT_EQ(h->phase, DevilienTask::kAttackPhase);
  ASSERT_EQ(TasksOf<EnemyBulletTask>(6).size(), 5u);
  h->hitResult = kHitByWave;
  h->pushCode = 3;
  w.Step();
  EXPECT_EQ(h->state, AlienKnockBack);
  EXPECT_EQ(h->phase, 0);
  EXPECT_EQ(h->attackFrame, 0);
  w.Step(40);
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 5u) << "no more bullets; those fired fly on";
}

// ---- Answers to shots ----------------------------------------------------------------------------

TEST(JumpingAliens, TheWildBeyondAndDevilienAnswerAShotWithTwoBulletsAlongTheDiagonalsBehindThem) {
  struct Kind {
    int code;
    int colourRow;  // 0: no answer
  };
  const Kind kinds[] = {{7, 0}, {9, 20}, {5, 0}, {23, 40}, {19, 40}};
  struct Side {
    int playerCol, playerRow;
    int facing;
    double a, b;  // degrees
  };
  const Side sides[] = {{10, 1, kDirUp, 45, 135},
                        {10, 13, kDirDown, -135, -45},
                        {17, 7, kDirRight, 135, 225},
                        {3, 7, kDirLeft, -45, 45}};
  for (const Kind& k : kinds) {
    for (const Side& s : sides) {
      SCOPED_TRACE(testing::Message() << "code " << k.code << " facing " << s.facing);
      FieldWorld w;
      PlayerAt(s.playerCol, s.playerRow);
      Alien* a = play_test::Walker(w, 10, 7, k.code);
      if (auto* d = dynamic_cast<DevilienTask*>(a)) d->steps = 0;
      a->hitResult = kHitByShot;
      const size_t mark = SoundMark();
      w.Step();
      ASSERT_EQ(a->state, AlienStun);
      EXPECT_EQ(a->facing, s.facing) << "turned toward the player";
      const std::vector<TwoStepBulletTask*> pair = TasksOf<TwoStepBulletTask>(6);
      if (k.colourRow == 0) {
        EXPECT_TRUE(pair.empty());
        EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 0);
        continue;
      }
      ASSERT_EQ(pair.size(), 2u);
      EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);
      EXPECT_NEAR(AngleBetween(pair[0]->heading, s.a * kDeg), 0, 1e-12);
      EXPECT_NEAR(AngleBetween(pair[1]->heading, s.b * kDeg), 0, 1e-12);
      for (const TwoStepBulletTask* b : pair) {
        EXPECT_EQ(b->srcY, k.colourRow);
        EXPECT_EQ(b->maxSpeed, 4.0);
        EXPECT_EQ(b->accel, 0.1);
        EXPECT_NEAR(AngleBetween(std::atan2(b->y - 300, b->x - 420), b->heading), 0, 1e-9) << "from the centre";
      }
    }
  }
}

// ---- The cutscene Flylien ------------------------------------------------------------------------

TEST(JumpingAliens, TheCutsceneFlylienWearsTheSheetOfItsMap) {
  struct Case {
    int32_t mapKind;
    int sheet;
  };
  const Case cases[] = {{203, 7}, {207, 7}, {208, 9}, {209, 9}, {210, 12}, {211, 12}, {251, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapKind);
    FieldWorld w;
    NamePictures(w.map);
    w.map.kind = c.mapKind;
    int32_t word = 0;
    FlyerlienTask* f = FlyerlienTask::SpawnScripted(400, 280, &w.map, &word);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->picture, 7000 + c.sheet);
    EXPECT_EQ(f->kind, 7);
    EXPECT_EQ(f->variant, 0);
    EXPECT_EQ(f->scripted, 1);
    EXPECT_EQ(f->command, &word);
    EXPECT_EQ(f->state, AlienWalk);
    EXPECT_EQ(f->updateLayer, 2);
  }
}

TEST(JumpingAliens, ACutsceneFlylienOffTheFieldReadsWallsWritesNothingAndWalksInOnCommand) {
  FieldWorld w;
  w.map.kind = 203;
  int32_t word = 2;  // left
  FlyerlienTask* f = FlyerlienTask::SpawnScripted(840, 280, &w.map, &word);
  ASSERT_NE(f, nullptr);
  int presence = 0;
  w.Step();
  for (uint8_t p : w.Layer().presence) presence += p;
  EXPECT_EQ(presence, 0) << "nothing is written for a tile off the field";
  EXPECT_EQ(word, 0);
  EXPECT_EQ(f->facing, kDirLeft);
  for (int f2 = 0; f2 < 40; ++f2) {
    word = 2;
    w.Step();
  }
  EXPECT_LT(f->x, 800);
  EXPECT_EQ(f->state, AlienWalk);
}

TEST(JumpingAliens, OnTheMapOfKind210EachCommandedMoveIsASilentHopTwoTilesDown) {
  FieldWorld w;
  w.map.kind = 210;
  int32_t word = 4;  // right
  FlyerlienTask* f = FlyerlienTask::SpawnScripted(400, 160, &w.map, &word);
  ASSERT_NE(f, nullptr);
  const size_t mark = SoundMark();
  w.Step();
  EXPECT_EQ(f->phase, JumpingAlien::kJumpPhase);
  EXPECT_EQ(f->jumpCode, 2);
  EXPECT_EQ(f->srcX, 40) << "standing until it leaves the ground";
  w.Step(20);
  EXPECT_EQ(f->srcX, JumpingAlien::kJumpCellX);
  w.Step(21);
  EXPECT_EQ(f->phase, 0);
  EXPECT_EQ(f->x, 400);
  EXPECT_EQ(f->y, 240);
  EXPECT_EQ(f->facing, kDirDown);
  EXPECT_EQ(f->srcX, 40);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Jump), 0);
  // Without a word it stands where it landed.
  w.Step(30);
  EXPECT_EQ(f->y, 240);
}

// ---- Full layers ---------------------------------------------------------------------------------

TEST(JumpingAliens, AFullAlienLayerRefusesThemAndAScriptsWordReadsAsDeleted) {
  FieldWorld w;
  StageState.bossSummonsA = 0;
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  for (int code : {5, 7, 9, 19, 23}) EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr) << code;
  int32_t word = 8;
  EXPECT_EQ(FlyerlienTask::SpawnScripted(400, 280, &w.map, &word), nullptr);
  EXPECT_EQ(word, kAlienCommandDeleted);
  EXPECT_EQ(FlyerlienTask::SpawnScripted(400, 280, &w.map, nullptr), nullptr);
  EXPECT_EQ(RefusedTaskCount(), 0) << "destroyed at once, not kept aside";
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity);
  EXPECT_EQ(StageState.bossSummonsA, -3) << "the refused Harukaliens and Devilien were destroyed";
}

TEST(JumpingAliens, TheReturnBulletsIntoAFullBulletLayerAreDroppedAndTheStunGoesOn) {
  FieldWorld w;
  struct Filler : Character {
    Filler() : Character(-1, 0, 0) { hitShape = 0; }
  };
  while (UpdateLayers[6].count < kLayerCapacity - 1) (new Filler)->CharRegist(6);
  PlayerAt(10, 1);
  Alien* a = play_test::Walker(w, 10, 7, 19);
  a->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(a->state, AlienStun);
  EXPECT_EQ(TasksOf<TwoStepBulletTask>(6).size(), 1u);
  EXPECT_EQ(RefusedTaskCount(), 0);
  w.Step(40);
  EXPECT_EQ(a->state, AlienWalk);
}

}  // namespace
