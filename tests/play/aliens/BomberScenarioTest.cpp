// Bomb-laying aliens in the running program on a story stage: a Bombalien (and a Bomberlien Night) lays a
// bomb on the tile it leaves during its bomb run; the fuse burns down on the screen and blinks red; the
// blast's arms stop before walls, reach their full range where the row is open (six tiles, nine for the
// night bombs), and a flame that reaches the player costs a heart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/BomberlienTask.h"
#include "play/projectiles/BombFireTask.h"
#include "play/projectiles/BomberlienBombTask.h"

namespace {

using play_test::LiveAliens;
using play_test::TasksOf;
using testing_support::MapFixture;

constexpr int kPlayerCol = 10, kPlayerRow = 7;

BomberlienBombTask* OnlyBomb() {
  const std::vector<BomberlienBombTask*> bombs = TasksOf<BomberlienBombTask>(7);
  return bombs.size() == 1 ? bombs.front() : nullptr;
}

class BomberScenario : public play_test::StageFixture {
 protected:
  // Story stage 1 (plain walkers) on an open field, the player's tile walled in on its four sides (no alien
  // reaches it).
  void StartStage() {
    MapFixture m;
    m.name = "bomb1";
    m.kind = 1;
    m.next = "bomb1";
    m.pictures = play_test::AllAlienPictures();
    m.tiles = testing_support::BorderedField();
    for (int t : PlayerWalls()) m.tiles[static_cast<size_t>(t)] = 2;
    data_.Write(m);
    Start(m.name);
    RunToPlay();
  }

  static std::vector<int> PlayerWalls() {
    return {(kPlayerRow - 1) * 21 + kPlayerCol, (kPlayerRow + 1) * 21 + kPlayerCol, kPlayerRow * 21 + kPlayerCol - 1,
            kPlayerRow * 21 + kPlayerCol + 1};
  }

  // Segments an arm of a bomb at (x, y) can have: until a segment's centre lies on a wall, up to `range`.
  int ExpectedReach(int x, int y, int direction, int range) {
    int sx = x, sy = y;
    switch (direction) {
      case kDirUp: sy -= 20; break;
      case kDirDown: sy += 40; break;
      case kDirLeft: sx -= 20; break;
      default: sx += 40; break;
    }
    for (int segment = 1; segment <= range; ++segment) {
      const bool vertical = direction == kDirUp || direction == kDirDown;
      const int t = play_test::FieldTileIndex(sx + (vertical ? 20 : 10), sy + (vertical ? 10 : 20));
      if (Layer().TileClassOf(t) == kTileWall) return segment - 1;
      sx += direction == kDirLeft ? -20 : direction == kDirRight ? 20 : 0;
      sy += direction == kDirUp ? -20 : direction == kDirDown ? 20 : 0;
    }
    return range;
  }

  // Runs frames until no bomb and no flame is left; the farthest segment seen per direction.
  std::vector<int> RunOutTheBlast() {
    std::vector<int> reach(4, 0);
    RunUntil(
        [&] {
          for (const BombFireTask* f : TasksOf<BombFireTask>(7)) {
            if (!f->dead) reach[f->facing] = std::max(reach[f->facing], f->segment);
          }
          return TasksOf<BomberlienBombTask>(7).empty() && TasksOf<BombFireTask>(7).empty();
        },
        400, "the blast is over");
    return reach;
  }

  void ExpectReaches(const std::vector<int>& reach, int x, int y, int range) {
    for (int d = 0; d < 4; ++d) EXPECT_EQ(reach[d], ExpectedReach(x, y, d, range)) << "direction " << d;
  }
};

TEST_F(BomberScenario, ABombRunLaysABombWhoseBlastStopsAtWallsAndWhoseFlameCostsTheRunAHeart) {
  struct Variant {
    int code;
    int range;
    int rows;  // the night cells lie 120 below the day's
  };
  for (const Variant v : {Variant{15, 12, 0}, Variant{26, 18, 120}}) {
    SCOPED_TRACE(v.code);
    StartStage();
    // One of the stage's own aliens stays, shut away (two aliens left keep the bomber out of madness).
    std::vector<Alien*> own = LiveAliens();
    ASSERT_FALSE(own.empty());
    Alien* kept = own.front();
    auto* bomber = dynamic_cast<BomberlienTask*>(CreateAlien(4 * 40, 11 * 40, v.code, Map(), 0));
    ASSERT_NE(bomber, nullptr);
    ++StageState.aliensLeft;
    KeepOnly({kept, bomber});
    Park(kept, 0);

    // Its first bomb run: a bomb on the tile it was leaving.
    double lastX = bomber->x, lastY = bomber->y;
    RunUntil(
        [&] {
          if (OnlyBomb() != nullptr) return true;
          lastX = bomber->x;
          lastY = bomber->y;
          return false;
        },
        1500, "a bomb is laid");
    BomberlienBombTask* bomb = OnlyBomb();
    EXPECT_EQ(bomber->laying, 1);
    EXPECT_EQ(bomb->x, lastX);
    EXPECT_EQ(bomb->y, lastY);
    EXPECT_EQ(Layer().bombed[bomb->tile], 1);
    EXPECT_EQ(bomb->variant, v.code == 26 ? 1 : 0);
    // Shut the bomber away from its bomb: it lays no more.
    const int bombCol = static_cast<int>(bomb->x) / 40, bombRow = static_cast<int>(bomb->y) / 40;
    int cell = 1;
    while (cell < 4 && std::abs(3 + 3 * cell - bombCol) < 3 && std::abs(bombRow - 3) < 3) ++cell;
    Park(bomber, cell);
    bomber->laying = 0;

    // The fuse on the screen: the sheet's cell, and a red blink in the last 90 frames.
    Run(1);
    const int sx = static_cast<int>(bomb->x) - ViewOffset.x, sy = static_cast<int>(bomb->y) - ViewOffset.y;
    const GraphicHandle common = CommonPictures::common;
    EXPECT_EQ(H().Pixel(sx + 20, sy + 24), platform::ReadPixel(common, bomb->srcX + 20, bomb->srcY + 24));
    EXPECT_EQ(bomb->srcY - v.rows == 280 || bomb->srcY - v.rows == 320, true) << bomb->srcY;
    RunUntil([&] { return bomb->warning == 1 && bomb->frame % 4 < 2; }, 240, "the red blink");
    const uint32_t blink = H().Pixel(sx + 20, sy + 24);
    EXPECT_EQ(blink & 0xFFFF, 0u) << "red only";
    EXPECT_GT(blink >> 16, 0u);
    Run(2);
    EXPECT_EQ(H().Pixel(sx + 20, sy + 24), platform::ReadPixel(common, bomb->srcX + 20, bomb->srcY + 24));
    EXPECT_GE(bomb->srcX, 280);

    // It bursts at the end of its fuse; the arms stop before walls.
    const int bx = static_cast<int>(bomb->x), by = static_cast<int>(bomb->y);
    RunUntil([&] { return bomb->phase == BomberlienBombTask::kBlast; }, 100, "the blast");
    ExpectReaches(RunOutTheBlast(), bx, by, v.range);
    EXPECT_EQ(Layer().bombed[by / 40 * 21 + bx / 40], 0) << "its tile unmarked once it is gone";

    // A bomb of this kind below the player's cell, on an open row: full reach to either side.
    BomberlienBombTask* open = BomberlienBombTask::Lay(400, 480, Map(), bomber->variant);
    ASSERT_NE(open, nullptr);
    Layer().bombed[open->tile] = 0;  // set it off
    const std::vector<int> reach = RunOutTheBlast();
    EXPECT_EQ(reach[kDirLeft], v.range);
    EXPECT_EQ(reach[kDirRight], v.range);
    ExpectReaches(reach, 400, 480, v.range);

    // Open the player's cell on its right; a bomb three tiles further sends its left arm onto the player.
    Layer().tiles[kPlayerRow * 21 + kPlayerCol + 1] = 1;
    PlayerTask* p = Player();
    ASSERT_EQ(p->hp, 3);
    BomberlienBombTask* near = BomberlienBombTask::Lay(520, 280, Map(), bomber->variant);
    ASSERT_NE(near, nullptr);
    Layer().bombed[near->tile] = 0;
    RunUntil([&] { return p->hp < 3; }, 30, "the flame reaches the player");
    EXPECT_EQ(p->hp, 2);
    EXPECT_EQ(StageState.hp, 2);
    EXPECT_GT(p->hurtTimer, 170);
    Run(40);
    EXPECT_EQ(p->hp, 2) << "one heart for one blast";
    EXPECT_EQ(H().CloseAndWait(), 0);
  }
}

}  // namespace
