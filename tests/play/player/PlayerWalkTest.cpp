// The player walking the tile grid: the step rhythm, walls, turns, reversals and the field's edge.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "play/PlayerTask.h"

using player_tests::Field;

namespace {

constexpr int kStartX = 400, kStartY = 280;  // tile (10, 7)
int Tile(int col, int row) { return row * 21 + col; }
constexpr uint8_t kWall = 2;

TEST(PlayerWalkTest, AStraightWalkTakesFourteenFramesPerTile) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Right);
  // 13 moves of 3 pixels, then a snap of 1 onto the tile line; a held key starts the next step at once.
  const int expected[] = {403, 406, 409, 412, 415, 418, 421, 424, 427, 430, 433, 436, 439, 440,
                          443, 446, 449, 452, 455, 458, 461, 464, 467, 470, 473, 476, 479, 480};
  for (int frame = 0; frame < 28; ++frame) {
    field.Run(1);
    EXPECT_EQ(p->x, expected[frame]) << "after frame " << frame + 1;
  }
  EXPECT_EQ(p->y, kStartY);
  EXPECT_EQ(p->facing, kDirRight);
  EXPECT_EQ(StageState.playerX, 480) << "the position is published every frame";
}

TEST(PlayerWalkTest, AReleasedKeyLetsTheStepFinishOnTheNextTile) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Down);
  field.Run(2);
  field.Release(KeyCode::Down);
  field.Run(20);
  EXPECT_EQ(p->y, kStartY + 40);
  EXPECT_EQ(p->vy, 0);
  EXPECT_EQ(p->srcX, 40) << "standing cell once the step is over";
}

TEST(PlayerWalkTest, WallsStopThePlayerOnTheLastFloorTile) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Right);
  field.Run(9 * 14 + 30);
  EXPECT_EQ(p->x, 760) << "column 20 is the wall border";
  EXPECT_EQ(p->vx, 0);
  EXPECT_EQ(p->facing, kDirRight);
}

struct TurnCase {
  const char* what;
  std::vector<int> keys;
  std::vector<std::pair<int, uint8_t>> walls;
  int facing;
  int x, y;  // after 14 frames
};

TEST(PlayerWalkTest, HeldDirectionsTurnThePlayerEvenWhenTheMoveIsRefused) {
  const std::vector<TurnCase> cases = {
      {"down and left, wall below: turns and walks left", {KeyCode::Down, KeyCode::Left}, {{Tile(10, 8), kWall}},
       kDirLeft, kStartX - 40, kStartY},
      {"down and left, open below: down wins", {KeyCode::Down, KeyCode::Left}, {}, kDirDown, kStartX, kStartY + 40},
      {"up against a wall: turns only", {KeyCode::Up}, {{Tile(10, 6), kWall}}, kDirUp, kStartX, kStartY},
      {"right into a dug tile: turns only", {KeyCode::Right}, {{Tile(11, 7), 13}}, kDirRight, kStartX, kStartY},
      {"left into a hole: turns only", {KeyCode::Left}, {{Tile(9, 7), 15}}, kDirLeft, kStartX, kStartY},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    Field field(1, c.walls);
    PlayerTask* p = field.AddPlayer();
    for (int key : c.keys) field.Hold(key);
    field.Run(14);
    EXPECT_EQ(p->facing, c.facing);
    EXPECT_EQ(p->x, c.x);
    EXPECT_EQ(p->y, c.y);
  }
}

TEST(PlayerWalkTest, AKeyAlongTheAxisReversesInMidTile) {
  Field field(1);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Right);
  field.Run(5);
  ASSERT_EQ(p->x, kStartX + 15);
  field.Release(KeyCode::Right);
  field.Hold(KeyCode::Left);
  field.Run(1);
  field.Release(KeyCode::Left);
  field.Run(10);
  EXPECT_EQ(p->x, kStartX) << "back on the tile it left";
  EXPECT_EQ(p->facing, kDirLeft);
  EXPECT_EQ(p->vx, 0);
}

TEST(PlayerWalkTest, AStepIntoColumnZeroStopsOnTheFieldEdge) {
  // Row 7 opens into column 0; left of it lies outside the field.
  Field field(1, {{Tile(0, 7), 1}});
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::Left);
  field.Run(10 * 14 + 20);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->vx, 0);
  EXPECT_EQ(p->y, kStartY);
}

TEST(PlayerWalkTest, GridAlignmentRoundsTowardMinusInfinity) {
  struct Row {
    double x, v;
    int moveFrames;
    double x2, v2;
  };
  const Row rows[] = {
      {403, 3, 1, 403, 3},    // mid-step
      {439, 3, 13, 440, 0},   // the snap that ends a step right
      {401, -3, 13, 400, 0},  // and left
      {1, -3, 13, 0, 0},      // into column 0 from the right
      {-2, -3, 1, -2, -3},    // past the origin, no line crossed yet
      {-38, -3, 1, -40, 0},   // past the origin: stops on the line below it
      {3, -3, 1, 0, 0},       // (int)(x + v) is 0, a multiple of 40
      {40, 0, 5, 40, 0},      // not moving on this axis
      {41, 3, 0, 41, 3},      // not yet moving: no snap toward a larger value
  };
  for (const Row& r : rows) {
    double x = r.x, v = r.v;
    AlignToGrid(x, v, r.moveFrames);
    EXPECT_EQ(x, r.x2) << "from " << r.x << " at " << r.v;
    EXPECT_EQ(v, r.v2) << "from " << r.x << " at " << r.v;
  }
}

TEST(PlayerWalkTest, HoldingDigWithoutTheAbilityKeepsThePlayerStandingButLetsItTurn) {
  Field field(1);  // story stage 1: digging is not unlocked
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::X);
  field.Run(1);  // a held dig key holds the player from the next frame on
  field.Hold(KeyCode::Right);
  field.Run(20);
  EXPECT_EQ(p->x, kStartX);
  EXPECT_EQ(p->facing, kDirRight);
  EXPECT_EQ(field.Layer().holeDepth[Tile(11, 7)], 0) << "no dig without the ability";
  field.Release(KeyCode::X);
  field.Run(1);
  EXPECT_EQ(p->x, kStartX) << "the last held frame still holds the next one";
  field.Run(14);
  EXPECT_EQ(p->x, kStartX + 40) << "walks once the key is let go";
}

}  // namespace
