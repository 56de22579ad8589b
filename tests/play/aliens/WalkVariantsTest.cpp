// The hole-wary and hole-seeking walks on an in-memory field, on walkers that use nothing else: the
// hole-wary walker never walks into a complete hole (where a plain walker falls), turns back in corridors,
// shuns a hole's direction at junctions and the axis across a hole from the player, and stops in front of
// a hole or a wall; the hole-seeking walker heads for holes; walled-in and off-field walkers stand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "framework/GameState.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/WalkVariants.h"

namespace {

using play_test::FieldWorld;

// A walker that only walks one of the variants, standing at a tile, walking, past its first Walk frame.
// Made with Make it is registered in update layer 2; made on the stack it serves single junction choices.
class VariantWalker : public Alien {
 public:
  VariantWalker(int col, int row, MapData* m, bool wary) : Alien(1, col * 40, row * 40), wary_(wary) {
    SetUpCommon(m);
    state = AlienWalk;
    frame = 1;
  }
  static VariantWalker* Make(int col, int row, MapData* m, bool wary) {
    auto* walker = new VariantWalker(col, row, m, wary);
    walker->CharRegist(2);
    return walker;
  }
  void Update() override { StandardUpdate(); }
  void Behave() override {
    if (!WalkPrologueAnimationFirst()) return;
    if (wary_) {
      WalkVariants::HoleWaryWalk(*this, tileAhead);
    } else {
      WalkVariants::HoleSeekingWalk(*this, tileAhead);
    }
  }
  int32_t tileAhead = 0;

 private:
  bool wary_;
};

// Pillars on every other tile and complete holes scattered among the open tiles.
void HoleField(FieldWorld& w) {
  for (int row = 2; row < 14; row += 2) {
    for (int col = 2; col < 20; col += 2) w.Wall(col, row);
  }
  for (auto [col, row] : {std::pair{5, 3}, {9, 7}, {14, 5}, {3, 11}, {17, 9}, {11, 12}, {7, 1}, {15, 13}}) {
    w.SetDepth(col, row, 70);
  }
}

TEST(WalkVariants, AHoleWaryWalkerNeverWalksIntoAHoleWhereAPlainWalkerFalls) {
  int plainFalls = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    HoleField(w);
    auto* wary = VariantWalker::Make(1, 1, &w.map, true);
    Alien* plain = play_test::Walker(w, 19, 13);
    std::set<int> visited;
    for (int f = 0; f < 4000; ++f) {
      w.Step();
      ASSERT_EQ(wary->state, AlienWalk) << "frame " << f;
      ASSERT_NE(w.Layer().TileClassOf(play_test::CentreTile(*wary)), kTileHole) << "frame " << f;
      visited.insert(play_test::CentreTile(*wary));
      if (plain->state == AlienInHole) {
        ++plainFalls;
        plain->state = AlienWalk;  // out again, off its hole
        plain->hitShape = kHitCircle;
        w.Layer().trapped[play_test::CentreTile(*plain)] = 0;
        plain->x = 19 * 40;
        plain->y = 13 * 40;
      }
    }
    EXPECT_GT(visited.size(), 25u) << "it still roams the field";
  }
  EXPECT_GT(plainFalls, 8) << "the same field traps plain walkers";
}

TEST(WalkVariants, InACorridorItTurnsBackBeforeAHoleUnlessThePlayerStandsBetween) {
  struct Case {
    int holeCol;
    int playerCol;  // -1: the player is elsewhere
    bool turnsBack;
  };
  const Case cases[] = {{12, -1, true}, {11, -1, true}, {10, -1, true}, {13, -1, false},
                        {12, 10, false}, {12, 11, false}, {12, 8, true}, {12, 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hole " << c.holeCol << " player " << c.playerCol);
    FieldWorld w;
    for (int col = 1; col < 20; ++col) {
      w.Wall(col, 6);
      w.Wall(col, 8);
    }
    w.SetDepth(c.holeCol, 7, 70);
    if (c.playerCol >= 0) {
      StageState.playerX = c.playerCol * 40;
      StageState.playerY = 7 * 40;
    }
    auto* a = VariantWalker::Make(9, 7, &w.map, true);
    a->facing = kDirRight;
    w.Step();
    EXPECT_EQ(a->facing, c.turnsBack ? kDirLeft : kDirRight);
    EXPECT_EQ(a->vx, c.turnsBack ? -1.5 : 1.5);
    // Whichever way it went, it never reaches the hole.
    for (int f = 0; f < 300; ++f) {
      w.Step();
      ASSERT_LT(a->x + 39, c.holeCol * 40) << "frame " << f;
    }
  }
}

TEST(WalkVariants, AtAJunctionAHoleWithinThreeTilesLosesToAnyOpenWay) {
  struct Case {
    int holeCol;    // a complete hole on the walker's row, right of it (walker at column 10)
    int playerCol;  // -1: elsewhere
    bool rightPossible;
  };
  const Case cases[] = {{11, -1, false}, {13, -1, false}, {14, -1, true}, {13, 11, true}, {13, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hole " << c.holeCol << " player " << c.playerCol);
    FieldWorld w(3);
    w.SetDepth(c.holeCol, 7, 70);
    if (c.playerCol >= 0) {
      StageState.playerX = c.playerCol * 40;
      StageState.playerY = 7 * 40;
    }
    int right = 0;
    for (int trial = 0; trial < 400; ++trial) {
      VariantWalker walker(10, 7, &w.map, true);
      walker.facing = kDirRight;  // +30 for Right would otherwise favour it
      walker.frame = 0;
      walker.Behave();
      ASSERT_EQ(walker.phase, 1);
      right += walker.facing == kDirRight ? 1 : 0;
    }
    if (c.rightPossible) {
      EXPECT_GT(right, 100);
    } else {
      EXPECT_EQ(right, 0) << "a hole's weight (0..3) never beats an open way (3 or more)";
    }
  }
}

TEST(WalkVariants, WithThePlayerCloseAcrossAHoleTheAxisOverTheHoleAlmostNeverWins) {
  struct Case {
    int playerCol, playerRow;
    int holeCol, holeRow;  // -1: no hole
    bool axisShunned;      // the horizontal axis for a player on the row, the vertical for one in the column
    bool horizontal;
  };
  const Case cases[] = {
      {6, 7, 20 - 6, 7, true, true},   // player left, hole 4 tiles right (within 14)
      {6, 7, -1, -1, false, true},     // no hole
      {6, 7, 6, 7, false, true},       // the hole on the player's side
      {10, 3, 10, 11, true, false},    // player above, hole below
      {10, 11, 10, 3, true, false},    // player below, hole above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.playerCol << "," << c.playerRow << " hole " << c.holeCol
                                    << "," << c.holeRow);
    FieldWorld w(5);
    if (c.holeCol >= 0) w.SetDepth(c.holeCol, c.holeRow, 70);
    StageState.playerX = c.playerCol * 40;
    StageState.playerY = c.playerRow * 40;
    int along = 0;  // choices along the shunned axis
    for (int trial = 0; trial < 500; ++trial) {
      VariantWalker walker(10, 7, &w.map, true);
      walker.facing = c.horizontal ? kDirLeft : kDirUp;
      walker.frame = 0;
      walker.Behave();
      const bool horizontalChoice = walker.facing == kDirLeft || walker.facing == kDirRight;
      along += horizontalChoice == c.horizontal ? 1 : 0;
    }
    if (c.axisShunned) {
      EXPECT_LT(along, 10) << "weights of 0..4 against 3..102";
    } else {
      EXPECT_GT(along, 200);
    }
  }
}

TEST(WalkVariants, WhileMovingTheTileAheadStopsItBeforeAWallOrAHole) {
  struct Case {
    const char* ahead;
    bool wary;
    double x;       // after the frame
    int phase;
  };
  const Case cases[] = {
      {"wall", true, 360, 0}, {"hole", true, 362, 0}, {"floor", true, 363.5, 1},
      {"wall", false, 360, 0}, {"hole", false, 363.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ahead << (c.wary ? " hole-wary" : " hole-seeking"));
    FieldWorld w;
    if (std::string(c.ahead) == "wall") w.Wall(10, 7);
    if (std::string(c.ahead) == "hole") w.SetDepth(10, 7, 70);
    auto* a = VariantWalker::Make(9, 7, &w.map, c.wary);
    a->x = 362;  // on its way from column 9 to column 10
    a->facing = kDirRight;
    a->vx = 1.5;
    a->phase = 1;
    w.Step();
    EXPECT_EQ(a->x, c.x);
    EXPECT_EQ(a->phase, c.phase);
    EXPECT_EQ(a->tileAhead, std::string(c.ahead) == "wall"   ? kTileWall
                            : std::string(c.ahead) == "hole" ? kTileHole
                                                             : kTileFloor);
  }
}

TEST(WalkVariants, AStoredWallOrHoleStopsItEvenWhileItStands) {
  FieldWorld w;
  auto* a = VariantWalker::Make(9, 7, &w.map, true);
  for (int32_t stored : {int32_t{kTileWall}, int32_t{kTileHole}}) {
    a->tileAhead = stored;
    a->phase = 2;  // e.g. an attack chosen at the junction the stop led to
    WalkVariants::TileAheadStop(*a, a->tileAhead, true);
    EXPECT_EQ(a->phase, 0);
    EXPECT_EQ(a->x, 360);
  }
  a->tileAhead = kTileHole;
  a->phase = 2;
  WalkVariants::TileAheadStop(*a, a->tileAhead, false);
  EXPECT_EQ(a->phase, 2) << "only walls stop the hole-seeking walk";
}

TEST(WalkVariants, AHoleSeekingWalkerHeadsForHolesAndWalksOntoThem) {
  FieldWorld w(9);
  w.SetDepth(12, 7, 70);
  int right = 0;
  for (int trial = 0; trial < 400; ++trial) {
    VariantWalker walker(10, 7, &w.map, false);
    walker.facing = kDirUp;
    walker.frame = 0;
    walker.Behave();
    right += walker.facing == kDirRight ? 1 : 0;
  }
  EXPECT_GT(right, 150) << "+50 toward a hole two tiles away";

  // Along a corridor toward the hole it walks on and falls in (this walker does not fill holes).
  for (int col = 1; col < 20; ++col) {
    w.Wall(col, 6);
    w.Wall(col, 8);
  }
  auto* a = VariantWalker::Make(9, 7, &w.map, false);
  a->facing = kDirRight;
  for (int f = 0; f < 200 && a->state != AlienInHole; ++f) w.Step();
  EXPECT_EQ(a->state, AlienInHole);
  EXPECT_EQ(a->x, 480);
}

TEST(WalkVariants, WalledInOrOffTheFieldBothVariantsStandWithoutHangingOrWriting) {
  for (bool wary : {true, false}) {
    SCOPED_TRACE(wary ? "hole-wary" : "hole-seeking");
    FieldWorld w;
    w.Wall(10, 6);
    w.Wall(10, 8);
    w.Wall(9, 7);
    w.Wall(11, 7);
    auto* closed = VariantWalker::Make(10, 7, &w.map, wary);
    closed->frame = 0;
    auto* outside = VariantWalker::Make(21, 7, &w.map, wary);
    outside->x = 840;
    w.Step(200);
    // It presses against its walls at most a step away, like a walker in a dead end.
    EXPECT_LE(std::fabs(closed->x - 400) + std::fabs(closed->y - 280), 2 * closed->walkSpeed);
    EXPECT_EQ(outside->state, AlienWalk);
    const LayerData& layer = w.Layer();
    for (int t = 0; t < kLayerTileCount; ++t) {
      if (t == FieldWorld::Index(10, 7)) continue;  // the closed walker's own tile
      ASSERT_EQ(layer.presence[t], 0) << t;
      ASSERT_EQ(layer.rescueCounter[t], 0) << t;
    }
  }
}

}  // namespace
