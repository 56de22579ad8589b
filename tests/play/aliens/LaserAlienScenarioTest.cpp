// The laser aliens in the running program on a story stage: a Borglien charges (a blue circle) at its second
// junction and fires three straight lasers at the player 25 frames apart, the first costing a heart, and it
// is drawn from its own row when it walks left; a crab alien walking a corridor toward the player stops in
// its line, and its beam blinks harmlessly, then burns from the crab to the wall behind the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/BorglienTask.h"
#include "play/aliens/CrabalienTask.h"
#include "play/projectiles/CrabLaserTask.h"
#include "play/projectiles/LaserBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::LiveAliens;
using play_test::SoundMark;
using play_test::TasksOf;
using testing_support::FixtureTileColour;
using testing_support::MapFixture;

constexpr int kPlayerCol = 10, kPlayerRow = 7;

int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

class LaserAlienScenario : public play_test::StageFixture {
 protected:
  // Story stage 1 (plain walkers) on a field of the test's making.
  void StartStage(const std::string& name, const std::vector<uint8_t>& tiles) {
    MapFixture m;
    m.name = name;
    m.kind = 1;
    m.next = name;
    m.pictures = play_test::AllAlienPictures();
    m.tiles = tiles;
    data_.Write(m);
    Start(name);
    RunToPlay();
  }

  // Brings in an alien of a factory code at a tile; one of the stage's own aliens stays, shut away, so
  // that two aliens left keep it out of madness.
  template <typename T>
  T* BringIn(int code, int col, int row) {
    std::vector<Alien*> own = LiveAliens();
    EXPECT_FALSE(own.empty());
    T* a = dynamic_cast<T*>(CreateAlien(col * 40, row * 40, code, Map(), 0));
    EXPECT_NE(a, nullptr);
    ++StageState.aliensLeft;
    KeepOnly({own.front(), a});
    Park(own.front(), 0);
    return a;
  }

  // The share of the opaque pixels of a sheet cell that the last picture shows unchanged at (x, y).
  double CellShown(GraphicHandle picture, int srcX, int srcY, int w, int h, int x, int y) {
    int opaque = 0, same = 0;
    for (int cy = 0; cy < h; ++cy) {
      for (int cx = 0; cx < w; ++cx) {
        const uint32_t p = platform::ReadPixel(picture, srcX + cx, srcY + cy);
        if (p == 0x00FF00u) continue;
        ++opaque;
        same += H().Pixel(x + cx, y + cy) == p ? 1 : 0;
      }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
  }
};

TEST_F(LaserAlienScenario, ABorglienFiresThreeStraightLasersAtThePlayerAndFacesLeftOnItsOwnRow) {
  // The player's tile walled in: no alien reaches it, the lasers pass over walls.
  std::vector<uint8_t> tiles = testing_support::BorderedField();
  for (int t : {(kPlayerRow - 1) * 21 + kPlayerCol, (kPlayerRow + 1) * 21 + kPlayerCol, kPlayerRow * 21 + kPlayerCol - 1,
                kPlayerRow * 21 + kPlayerCol + 1}) {
    tiles[static_cast<size_t>(t)] = 2;
  }
  StartStage("borg1", tiles);
  auto* b = BringIn<BorglienTask>(10, 4, 11);
  ASSERT_NE(b, nullptr);
  PlayerTask* p = Player();

  // Moves chosen at tile centres (every tile of this open field is a junction) until the attack.
  int junctions = 0;
  for (int f = 0; f < 300 && b->phase != ShootingWalker::kAttackPhase; ++f) {
    const int before = b->phase;
    Run(1);
    if (before == 0 && b->phase != 0) ++junctions;
  }
  ASSERT_EQ(b->phase, ShootingWalker::kAttackPhase);
  EXPECT_EQ(junctions, 2) << "the first attack comes at the second junction";
  const size_t mark = SoundMark();
  // The blue charge circle about its centre.
  RunUntil([&] { return b->attackFrame == 11; }, 20, "ten frames of charge");
  const int cx = static_cast<int>(b->x) - ViewOffset.x + 20, cy = static_cast<int>(b->y) - ViewOffset.y + 20;
  const int inward = cx > 400 ? -1 : 1;
  // Blue (24, 57, 231) added at 88 over the floor (37, 131, 254): green up by 19, blue full.
  const uint32_t lit = H().Pixel(cx + inward * 25, cy), floorColour = FixtureTileColour(1);
  EXPECT_EQ(Blue(lit), 255);
  EXPECT_GE(Green(lit), Green(floorColour) + 15);
  EXPECT_EQ(H().Pixel(cx + inward * 32, cy), floorColour) << "outside the circle";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge2), 1);

  // Three lasers, 25 frames apart, each aimed at the player's centre from the alien's.
  std::vector<int> fired;
  for (int f = 0; f < 100 && b->phase == ShootingWalker::kAttackPhase; ++f) {
    const size_t before = TasksOf<LaserBulletTask>(6).size();
    Run(1);
    const std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
    if (lasers.size() <= before) continue;
    fired.push_back(b->attackFrame - 1);
    const LaserBulletTask* l = lasers.back();
    EXPECT_EQ(l->mode, LaserBulletTask::Straight);
    EXPECT_EQ(l->speed, 5.0);
    const double aim = std::atan2(StageState.playerY + 20 - (b->y + 20), StageState.playerX + 20 - (b->x + 20));
    EXPECT_NEAR(std::remainder(l->heading - aim, 2 * M_PI), 0, 1e-9);
  }
  EXPECT_EQ(fired, (std::vector<int>{30, 55, 80}));
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 3);
  RunUntil([&] { return p->hp < 3; }, 200, "a laser reaches the player");
  EXPECT_EQ(p->hp, 2);
  Run(60);
  EXPECT_EQ(p->hp, 2) << "the next ones fly by while the player is hurt";

  // Walking left, it shows its own row of the sheet, unmirrored.
  RunUntil(
      [&] {
        p->hurtTimer = 100;  // no more hits on the player from here on
        return b->state == AlienWalk && b->facing == kDirLeft && b->phase == 1 && b->y >= 120;
      },
      3000, "it walks left");
  EXPECT_EQ(b->srcY, BorglienTask::kLeftRow);
  EXPECT_EQ(b->flipX, 0);
  EXPECT_GT(CellShown(b->picture, b->srcX, b->srcY, 40, 60, static_cast<int>(b->x) - ViewOffset.x,
                      static_cast<int>(b->y) - ViewOffset.y - 20),
            0.9);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(LaserAlienScenario, ACrabInThePlayersLineFiresABeamToTheWallBehindThePlayer) {
  // Row 7 a corridor from tile 2 to the wall at tile 16; the player stands on tile 10.
  std::vector<uint8_t> tiles = testing_support::BorderedField();
  for (int col = 1; col <= 19; ++col) {
    tiles[static_cast<size_t>(6 * 21 + col)] = 2;
    tiles[static_cast<size_t>(8 * 21 + col)] = 2;
  }
  tiles[7 * 21 + 1] = 2;
  tiles[7 * 21 + 16] = 2;
  StartStage("crab1", tiles);
  auto* crab = BringIn<CrabalienTask>(18, 2, 7);
  ASSERT_NE(crab, nullptr);
  PlayerTask* p = Player();
  const uint32_t floor = FixtureTileColour(1);

  RunUntil([&] { return crab->phase == CrabalienTask::kAttackPhase; }, 400, "the crab stops in the player's line");
  EXPECT_EQ(crab->facing, kDirRight);
  EXPECT_EQ(crab->x, 360) << "on the tile next to the player";
  EXPECT_EQ(crab->y, 280);
  const size_t mark = SoundMark();
  Run(1);
  const std::vector<CrabLaserTask*> beams = TasksOf<CrabLaserTask>(7);
  ASSERT_EQ(beams.size(), 1u);
  CrabLaserTask* beam = beams.front();
  EXPECT_EQ(beam->endX, 640) << "the near edge of the wall behind the player";
  EXPECT_EQ(beam->endY, 300);

  // Between the player and the wall (field x 600, y 300): the beam blinks while it warms up, harmless.
  const int px = 600 - ViewOffset.x, py = 300 - ViewOffset.y;
  bool shown = false, hidden = false;
  while (beam->hitShape == 0) {
    Run(1);
    ASSERT_EQ(p->hp, 3) << "harmless while it warms up";
    if (beam->hitShape != 0) break;
    if (beam->drawLayer == 10) {
      shown = true;
      EXPECT_GE(Red(H().Pixel(px, py)), std::min(255, Red(floor) + 60));
    } else {
      hidden = true;
      EXPECT_EQ(H().Pixel(px, py), floor);
    }
  }
  EXPECT_TRUE(shown && hidden) << "it blinks";
  EXPECT_EQ(crab->attackFrame, CrabalienTask::kBeamBurns + 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser3), 1);

  // Burning: the player in its path loses a heart; it stops at the wall.
  RunUntil([&] { return p->hp < 3; }, 2, "the beam burns the player");
  EXPECT_EQ(p->hp, 2);
  EXPECT_GE(Red(H().Pixel(px, py)), std::min(255, Red(floor) + 60));
  EXPECT_EQ(H().Pixel(700 - ViewOffset.x, py), floor) << "nothing beyond the wall";
  RunUntil([] { return TasksOf<CrabLaserTask>(7).empty(); }, 60, "the beam ends");
  EXPECT_NE(crab->phase, CrabalienTask::kAttackPhase) << "it walks on";
  Run(1);
  EXPECT_EQ(H().Pixel(px, py), floor);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

}  // namespace
