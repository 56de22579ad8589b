// The teleport: the target search, the cursor, the jump and its shock waves.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/AlienPositionList.h"
#include "play/PlayerTask.h"
#include "play/TelepShockTask.h"
#include "play/TelepTargetTask.h"

using player_tests::Field;
using player_tests::Plays;
using player_tests::StandInAlien;

namespace {

// Tiles are numbered row by row on a field 21 columns wide.
int Tile(int col, int row) { return row * 21 + col; }
constexpr uint8_t kWall = 2;

struct TargetCase {
  const char* what;
  int facing;
  std::vector<std::pair<int, int>> aliens;  // tiles
  std::vector<int> walls;                   // tile indexes
  bool found;
  int targetX, targetY;  // cursor centre
  bool aimsAtAlien;
};

TEST(TeleportTest, TheTargetIsTheNearestAlienInLineElseAFreeTileSixAhead) {
  // The player stands on tile (5, 7): centre (220, 300).
  std::vector<int> row7From10, row7From6;
  for (int c = 10; c <= 19; ++c) row7From10.push_back(Tile(c, 7));
  for (int c = 6; c <= 19; ++c) row7From6.push_back(Tile(c, 7));
  // Tiles are 40 pixels wide, so tile (c, r) is centred on (40c + 20, 40r + 20); six right of
  // column 5 is column 11, at x 460. Walls do not hide an alien. With no alien, the search goes
  // past walls ahead, else back toward the player: with columns 10 to 19 walled, it lands on
  // column 9, at 380. When nothing is free, the cursor still reports the six-ahead centre.
  const TargetCase cases[] = {
      {"an alien behind a wall", kDirRight, {{8, 7}}, {Tile(6, 7)}, true, 340, 300, true},
      {"the nearer of two aliens in line", kDirRight, {{15, 7}, {9, 7}}, {}, true, 380, 300, true},
      {"an alien on the player's own tile", kDirRight, {{5, 7}, {9, 7}}, {}, true, 220, 300, true},
      {"an alien off the line is ignored", kDirRight, {{9, 8}}, {}, true, 460, 300, false},
      {"no alien: six tiles ahead", kDirRight, {}, {}, true, 460, 300, false},
      {"six and seven ahead are walls: eight ahead", kDirRight, {}, {Tile(11, 7), Tile(12, 7)}, true, 540, 300, false},
      {"walls from six ahead to the edge: back to four ahead", kDirRight, {}, row7From10, true, 380, 300, false},
      {"no free tile ahead at all", kDirRight, {}, row7From6, false, 460, 300, false},
      {"an alien two tiles up", kDirUp, {{5, 5}}, {}, true, 220, 220, true},
      {"left: six ahead lies outside, the nearest free tile back", kDirLeft, {}, {}, true, 60, 300, false},
      {"down: six ahead", kDirDown, {}, {}, true, 220, 540, false},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreProgramStartState();
    auto map = player_tests::MemoryField(13);
    // Walls go into layer 0 of a fresh in-memory map for each case.
    for (int w : c.walls) map->layers[0].tiles[w] = kWall;
    StageState.playerX = 200;
    StageState.playerY = 280;
    StageState.facing = c.facing;
    // The alien list is global, so it is reset for each case and filled with tile centres.
    AlienPositionCount = 0;
    for (const auto& [col, row] : c.aliens) {
      AlienPositionList[AlienPositionCount++] = {col * 40 + 20.0, row * 40 + 20.0};
    }
    auto* cursor = new TelepTargetTask(map.get());
    EXPECT_EQ(cursor->FindTarget(), c.found);
    EXPECT_EQ(cursor->x, c.targetX);
    EXPECT_EQ(cursor->y, c.targetY);
    EXPECT_EQ(StageState.teleportAimsAtAlien, c.aimsAtAlien ? 1 : 0);
    DeleteAllCharacters();
  }
}

TEST(TeleportTest, ThePlayerLandsOnTheFirstAlienInLineAndShockWavesPushFromTheFloorAround) {
  // Walls between; the tile above the landing tile is a wall too, so it gets no wave.
  Field field(13, {{Tile(12, 7), kWall}, {Tile(14, 6), kWall}});
  PlayerTask* p = field.AddPlayer();
  p->facing = kDirRight;
  auto* near = new StandInAlien(14, 7, field.Map());
  new StandInAlien(17, 7, field.Map());
  StageState.energy = 75;
  field.Run(2);  // the cursor finds the target in the frame before the key
  EXPECT_EQ(StageState.teleportTargetValid, 1);
  EXPECT_EQ(StageState.teleportTargetTileX, 560);
  field.Hold(KeyCode::S);
  field.Run(1);
  field.Release(KeyCode::S);
  EXPECT_EQ(p->x, 560);
  EXPECT_EQ(p->y, 280);
  // A teleport costs 60 energy: 75 leaves 15.
  EXPECT_EQ(StageState.energy, 15);
  EXPECT_EQ(Plays(SoundEffect::Teleport), 1);
  EXPECT_EQ(p->hitShape, 0) << "untouchable while it blinks";
  std::vector<int> codes;
  for (TelepShockTask* w : player_tests::TasksOf<TelepShockTask>(4)) codes.push_back(w->pushCode);
  EXPECT_EQ(codes, (std::vector<int>{3, 5, 4, 6})) << "down, left, right, centre; none into the wall above";
  field.Run(1);
  EXPECT_EQ(near->codes.back(), 4) << "the centre wave pushes the alien on the landing tile";
  EXPECT_EQ(near->pushCodes.back(), 6);
  // The waves push for three collision passes, then fade out by their sixth cell.
  field.Run(2);
  for (TelepShockTask* w : player_tests::TasksOf<TelepShockTask>(4)) EXPECT_EQ(w->hitShape, 0);
  // Nineteen frames after the jump, the waves are gone; 41 more complete the 60-frame blink.
  field.Run(16);
  EXPECT_TRUE(player_tests::TasksOf<TelepShockTask>(4).empty());
  field.Run(41);
  EXPECT_EQ(p->hitShape, kHitBox) << "the blink lasts 60 frames";
}

TEST(TeleportTest, TheKeyDoesNothingWithoutEnergyATargetOrAliensLeft) {
  struct Case {
    const char* what;
    double energy;
    int aliensLeft;
  };
  // 59.5 is just under the 60 cost. With no aliens left, the key is ignored even at 60 energy.
  for (const Case& c : {Case{"59 energy", 59.5, 1}, Case{"no aliens left", 60, 0}}) {
    SCOPED_TRACE(c.what);
    Field field(13);
    PlayerTask* p = field.AddPlayer();
    StageState.energy = c.energy;
    StageState.aliensLeft = c.aliensLeft;
    field.Run(2);
    field.Tap(KeyCode::S);
    // 400 is where AddPlayer puts the player; it must not move.
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(StageState.energy, c.energy);
    EXPECT_EQ(Plays(SoundEffect::Teleport), 0);
    EXPECT_TRUE(player_tests::TasksOf<TelepShockTask>(4).empty());
  }
}

TEST(TeleportTest, TheCursorShowsOnlyWithEnergyAndLocksOnToAnAlien) {
  Field field(13);
  PlayerTask* p = field.AddPlayer();
  p->facing = kDirRight;
  field.Run(2);
  const auto cursors = player_tests::TasksOf<TelepTargetTask>(8);
  ASSERT_EQ(cursors.size(), 1u);
  TelepTargetTask* cursor = cursors[0];
  // Below 60 energy the cursor still lives on layer 8 but is not drawn.
  EXPECT_FALSE(player_tests::InDrawnList(cursor)) << "hidden below 60 energy";
  StageState.energy = 60;
  field.Run(1);
  EXPECT_TRUE(player_tests::InDrawnList(cursor));
  EXPECT_EQ(cursor->width, 80) << "the small cursor on a free tile";
  EXPECT_EQ(cursor->lockFlash, 0);
  // An alien on column 13, in the facing line: the cursor moves to its centre, 540, and switches
  // to the large size.
  new StandInAlien(13, 7, field.Map());
  field.Run(2);
  EXPECT_EQ(cursor->width, 160) << "the large cursor on an alien";
  EXPECT_EQ(cursor->lockFlash, 1);
  EXPECT_EQ(cursor->x, 540);
}

TEST(TeleportTest, OnlyOneCursorLivesInAScene) {
  Field field(210);
  RunState.teleportUnlocked = 1;
  int32_t word = 0;
  // Three players share one input word, and each registers and could make a cursor.
  for (int c : {Kyo, Kebiishi, Molly}) (new PlayerTask(200 + 80 * c, 200, kDirDown, &word, c, field.Map()))->CharRegist(1);
  field.Run(2);
  EXPECT_EQ(player_tests::TasksOf<TelepTargetTask>(8).size(), 1u);
  // The class's own live count agrees with what is on the layer.
  EXPECT_EQ(TelepTargetTask::LiveCount(), 1);
}

}  // namespace
