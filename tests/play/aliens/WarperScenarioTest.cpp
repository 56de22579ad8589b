// The teleporting and flame aliens in the running program, on story stages of an open field whose line-up
// each test brings itself before play opens, with the play invariants (the warp reservations among them)
// checked after every frame: a Baltalien vanishes, shows its beacon on the screen, reappears on a tile no
// other teleporter holds and fires its 6 aimed shots, then 9 once it is mad; six teleporters warp about
// without ever holding one tile; the Zauzulien's beam hurts the player, sweeps on the screen, shows for
// the last time in the frame the Zauzulien drops into a hole and is gone from the next; a Bandelien
// throws its three flames onto free floor only, where they burn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/PlatformInternal.h"
#include "play/AlienPositionList.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/BandelienTask.h"
#include "play/aliens/Teleporters.h"
#include "play/aliens/WarpReservations.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/RollingLaserTask.h"

namespace {

using play_test::StageFlow;
using play_test::TasksOf;
using testing_support::MapFixture;

// List indices of the kinds.
constexpr int kZakolien = 0, kBaltalien = 5, kBaltalienRapid = 10, kBandelien = 22, kZauzulien = 23;
// The player starts on tile (10, 7).
constexpr int kPlayerTile = 7 * 21 + 10;

bool IsWarpTile(int t) { return std::find(std::begin(WarpTiles), std::end(WarpTiles), t) != std::end(WarpTiles); }

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Near white, as under the beam (no floor tile is).
bool Lit(uint32_t pixel) { return Channel(pixel, 16) >= 200 && Channel(pixel, 8) >= 200 && Channel(pixel, 0) >= 200; }

class WarperScenario : public play_test::StageFixture {
 protected:
  // A story stage of kind 11 on a field walled only at its border (and at `walls`), whose line-up is
  // replaced by (list index, slot) pairs once the flow has placed its own, before play opens.
  void StartWith(const std::string& name, const std::vector<std::pair<int, int>>& lineup,
                 const std::vector<int>& walls = {}) {
    MapFixture m;
    m.name = name;
    m.kind = 11;
    m.next = name + "x";
    m.pictures = play_test::AllAlienPictures();
    m.tiles = testing_support::BorderedField();
    for (int t : walls) m.tiles[t] = 2;
    data_.Write(m);
    Start(name);
    RunUntil([] { return StageFlow() != nullptr && StageFlow()->phase == StagePlay; }, 800, "the line-up is placed");
    KeepOnly({});
    for (const auto& [index, slot] : lineup) {
      Alien* a = PlaceAlien(index, slot, Map());
      ASSERT_NE(a, nullptr) << "list index " << index;
      placed_.push_back(a);
    }
    StageFlow()->notPlaced = StageFlow()->entryCount - 1 - static_cast<int32_t>(lineup.size());
    RunUntil([] { return StageState.stageGo == 1; }, 400, "play opens");
    ASSERT_EQ(StageState.aliensLeft, static_cast<int32_t>(lineup.size()));
    ASSERT_EQ(play_test::CentreTile(*Player()), kPlayerTile);
  }

  // Runs frames with the player shielded from bullets and beams (not from being caught).
  void RunShielded(int frames) {
    for (int f = 0; f < frames; ++f) {
      Player()->hurtTimer = 100;
      Run(1);
      if (HasFatalFailure()) return;
    }
  }
  void RunShieldedUntil(const std::function<bool()>& condition, int maxFrames, const char* what) {
    RunUntil(
        [&] {
          Player()->hurtTimer = 100;
          return condition();
        },
        maxFrames, what);
  }

  // The colour of the tile under a screen point, as the hand-made map's sheet paints it.
  uint32_t TileColourAt(int sx, int sy) {
    return testing_support::FixtureTileColour(Layer().tiles[play_test::FieldTileIndex(sx + 20, sy + 20)]);
  }

  // Of the opaque pixels of a 40 x 40 cell of the shared sheet, the share the last picture shows unchanged
  // with the cell's top-left at (x, y).
  double CellShown(int srcX, int srcY, int x, int y) {
    int opaque = 0, same = 0;
    for (int cy = 0; cy < 40; ++cy) {
      for (int cx = 0; cx < 40; ++cx) {
        const uint32_t p = platform::ReadPixel(CommonPictures::common, srcX + cx, srcY + cy);
        if (p == 0x00FF00u) continue;
        ++opaque;
        same += H().Pixel(x + cx, y + cy) == p ? 1 : 0;
      }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
  }

  std::vector<Alien*> placed_;
};

// A Baltalien beside a parked Zakolien (two aliens left: no madness), then alone (mad).
TEST_F(WarperScenario, ABaltalienVanishesReappearsOnAFreeTileAndFiresSixShotsThenNineWhenMad) {
  ASSERT_NO_FATAL_FAILURE(StartWith("w1", {{kBaltalien, 3}, {kZakolien, 14}}));
  auto* b = dynamic_cast<BaltalienTask*>(placed_[0]);
  ASSERT_NE(b, nullptr);
  Park(placed_[1], 0);
  const int home = play_test::CentreTile(*b);

  // It stands, blinks and vanishes: no hit shape, out of the teleport's target list.
  RunShielded(1);
  EXPECT_EQ(WarpReservations[3], home);
  for (int f = 0; f < 200 && b->hitShape != 0; ++f) RunShielded(1);
  ASSERT_EQ(b->hitShape, 0);
  EXPECT_EQ(b->visible, 0);
  RunShielded(1);
  for (int i = 0; i < AlienPositionCount; ++i) {
    EXPECT_FALSE(AlienPositionList[i].x == b->x + 20 && AlienPositionList[i].y == b->y + 20);
  }

  // It lands on a warp tile nobody holds, and holds it.
  const double x0 = b->x, y0 = b->y;
  RunShieldedUntil([&] { return b->x != x0 || b->y != y0; }, 20, "it moves to its landing tile");
  const int landing = play_test::CentreTile(*b);
  EXPECT_TRUE(IsWarpTile(landing)) << landing;
  EXPECT_NE(landing, home);
  EXPECT_EQ(WarpReservations[3], landing);
  for (int slot = 0; slot < kWarpReservationCount; ++slot) {
    if (slot != 3) {
      EXPECT_EQ(WarpReservations[slot], 0) << "no other teleporter";
    }
  }

  // The beacon shows on the landing tile, turning through its cells.
  RunShieldedUntil([&] { return b->showBeacon == 1; }, 70, "the beacon");
  RunShielded(1);
  const int sx = static_cast<int>(b->x) - ViewOffset.x, sy = static_cast<int>(b->y) - ViewOffset.y;
  EXPECT_GT(CellShown(b->beaconCell, 80, sx, sy), 0.9) << "beacon cell " << b->beaconCell;
  std::set<int> cells;
  for (int f = 0; f < 16; ++f) {
    RunShielded(1);
    cells.insert(b->beaconCell);
  }
  EXPECT_EQ(cells.size(), 8u);

  // It shows again and fires six shots, 60 frames apart, each aimed at the player's centre.
  RunShieldedUntil([&] { return b->hitShape == kHitCircle; }, 200, "it shows again");
  EXPECT_EQ(b->visible, 1);
  EXPECT_EQ(play_test::CentreTile(*b), landing);
  std::vector<int64_t> shots;
  for (int f = 0; f < 800 && b->phase != WarpingAlien::kVanish; ++f) {
    const int fired = b->shotsFired;
    RunShielded(1);
    if (b->shotsFired == fired) continue;
    shots.push_back(H().FramesRun());
    const std::vector<EnemyBulletTask*> bullets = TasksOf<EnemyBulletTask>(6);
    ASSERT_FALSE(bullets.empty());
    const EnemyBulletTask* shot = bullets.back();
    const double aim = std::atan2(StageState.playerY + 20 - (b->y + 20), StageState.playerX + 20 - (b->x + 20));
    EXPECT_NEAR(std::remainder(std::atan2(shot->vy, shot->vx) - aim, 2 * M_PI), 0, 1e-12);
    EXPECT_EQ(shot->srcY, 40);
  }
  ASSERT_EQ(shots.size(), 6u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 60);

  // Alone it is mad: after its next warp, nine shots 35 frames apart.
  KeepOnly({b});
  RunShielded(1);
  ASSERT_EQ(StageState.aliensLeft, 1);
  RunShieldedUntil([&] { return b->phase == WarpingAlien::kAttack; }, 600, "the next landing");
  shots.clear();
  for (int f = 0; f < 800 && b->phase != WarpingAlien::kVanish; ++f) {
    const int fired = b->shotsFired;
    RunShielded(1);
    if (b->shotsFired != fired) shots.push_back(H().FramesRun());
  }
  ASSERT_EQ(shots.size(), 9u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 35);
  EXPECT_EQ(Player()->hp, 3);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

// Six teleporters of the three kinds: whenever one lands, no other holds its tile, and it never lands
// where it stood (the invariants check every frame as well).
TEST_F(WarperScenario, TeleportersNeverReserveOneTile) {
  ASSERT_NO_FATAL_FAILURE(StartWith("w2", {{kBaltalien, 0}, {kBaltalien, 4}, {kBaltalienRapid, 6},
                                           {kBaltalienRapid, 8}, {kBaltalien, 12}, {kZauzulien, 14}}));
  std::vector<WarpingAlien*> warpers;
  for (Alien* a : placed_) warpers.push_back(dynamic_cast<WarpingAlien*>(a));
  std::vector<int> standing(warpers.size());
  int landings = 0;
  for (int f = 0; f < 2500; ++f) {
    for (size_t i = 0; i < warpers.size(); ++i) standing[i] = play_test::CentreTile(*warpers[i]);
    RunShielded(1);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i = 0; i < warpers.size(); ++i) {
      const WarpingAlien* w = warpers[i];
      if (w->phase != WarpingAlien::kReappear || w->cycleFrame != 1) continue;
      ++landings;
      const int t = play_test::CentreTile(*w);
      ASSERT_TRUE(IsWarpTile(t));
      ASSERT_NE(t, standing[i]) << "it never lands where it stood";
      ASSERT_EQ(WarpReservations[w->warpSlot], t);
      for (const WarpingAlien* other : warpers) {
        if (other != w) {
          ASSERT_NE(WarpReservations[other->warpSlot], t) << "frame " << f;
        }
      }
    }
  }
  EXPECT_GE(landings, 15);
  EXPECT_EQ(StageState.aliensLeft, 6);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

// The warp tiles within two tiles of the player's are walled, so that the Zauzulien lands away from it.
TEST_F(WarperScenario, TheZauzuliensBeamHurtsSweepsAndGoesTheFrameTheZauzulienDropsIntoAHole) {
  ASSERT_NO_FATAL_FAILURE(
      StartWith("w3", {{kZauzulien, 0}, {kZakolien, 14}}, {5 * 21 + 7, 5 * 21 + 10, 5 * 21 + 13, 8 * 21 + 7,
                                                            8 * 21 + 10, 8 * 21 + 13}));
  auto* z = dynamic_cast<ZauzlienTask*>(placed_[0]);
  ASSERT_NE(z, nullptr);
  Park(placed_[1], 0);
  PlayerTask* p = Player();

  // Its first landing, its charge with the beam warming up.
  RunUntil([&] { return z->phase == WarpingAlien::kAttack; }, 400, "the first landing");
  const double distance = std::hypot(z->x - p->x, z->y - p->y);
  ASSERT_GE(distance, 80) << "nothing else reaches the player as soon as the beam";
  RunShieldedUntil([&] { return z->laser != nullptr; }, 100, "the beam");
  RollingLaserTask* beam = z->laser;
  const double heading = beam->heading;
  EXPECT_NEAR(heading, std::atan2(p->y - z->y, p->x - z->x), 1e-12) << "aimed at the player";
  // A point of the beam's line 30 pixels out of the alien's cell: floor before the release.
  const int px = static_cast<int>(beam->x + 50 * std::cos(heading)) - ViewOffset.x;
  const int py = static_cast<int>(beam->y + 50 * std::sin(heading)) - ViewOffset.y;
  RunShielded(1);
  RunShieldedUntil([&] { return beam->drawLayer == 0; }, 4, "a blink of the harmless beam");
  EXPECT_EQ(H().Pixel(px, py), TileColourAt(px, py)) << "the beam blinks while it warms up";
  EXPECT_EQ(beam->hitShape, 0);

  // The release: the beam, still on the player, costs it a heart before any bullet could arrive.
  RunUntil(
      [&] {
        p->hurtTimer = 100;
        return z->laserState == RollingLaserTask::kSweeping;
      },
      200, "the release");
  p->hurtTimer = 0;
  const int hpBefore = p->hp;
  RunUntil([&] { return p->hp < hpBefore; }, 3, "the beam hurts the player");
  EXPECT_EQ(p->hp, hpBefore - 1);
  for (const EnemyBulletTask* bullet : TasksOf<EnemyBulletTask>(6)) {
    EXPECT_GT(std::hypot(bullet->x - (p->x + 20), bullet->y - (p->y + 20)), 20) << "the beam, not a bullet";
  }
  const uint32_t lit = H().Pixel(px, py);
  EXPECT_GE(Channel(lit, 16), 200);
  EXPECT_GE(Channel(lit, 8), 200);
  EXPECT_GE(Channel(lit, 0), 200);

  // It sweeps on at 2 pi / 2200 a frame.
  const double before = beam->heading;
  RunShielded(100);
  EXPECT_NEAR(std::fabs(std::remainder(beam->heading - before, 2 * M_PI)), 100 * RollingLaserTask::kTurnRate, 1e-9);
  EXPECT_EQ(z->laserAngle, beam->heading);

  // The tile under it caves in: in that very frame it drops in and the beam ends, shown for the last time.
  const int under = play_test::CentreTile(*z);
  Layer().holeDepth[under] = 70;
  Layer().tiles[under] = 15;
  const int bx = static_cast<int>(beam->x + 60 * std::cos(beam->heading)) - ViewOffset.x;
  const int by = static_cast<int>(beam->y + 60 * std::sin(beam->heading)) - ViewOffset.y;
  ASSERT_TRUE(Lit(H().Pixel(bx, by))) << "on the beam";
  p->hurtTimer = 100;
  Run(1);
  EXPECT_EQ(z->state, AlienInHole);
  EXPECT_EQ(z->laserState, RollingLaserTask::kCancel);
  EXPECT_EQ(beam->dead, 1);
  EXPECT_TRUE(Lit(H().Pixel(bx, by))) << "the beam is in its last frame's picture";
  Run(1);
  EXPECT_TRUE(TasksOf<RollingLaserTask>(RollingLaserTask::kHazardLayer).empty());
  EXPECT_EQ(H().Pixel(bx, by), TileColourAt(bx, by)) << "and gone from the next";
  EXPECT_EQ(z->laser, nullptr);

  // Buried, it leaves its slot of the reservations empty.
  EXPECT_EQ(WarpReservations[0], under);
  Layer().holeDepth[under] = 0;
  Layer().tiles[under] = 1;
  Run(1);
  EXPECT_EQ(z->dead, 1);
  EXPECT_EQ(WarpReservations[0], 0);
  EXPECT_EQ(StageState.aliensLeft, 1);
  Run(1);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

// Pillars stand on every other tile and the player is walled in (so the Bandelien cannot catch it); the
// flames land only on free floor, never on a pillar, the walls or the player's tile, and burn there.
TEST_F(WarperScenario, ABandeliensThreeFlamesLandOnlyOnFreeFloorAndBurnThere) {
  std::vector<int> walls;
  for (int row = 2; row <= 14; row += 2) {
    for (int col = 2; col <= 18; col += 2) walls.push_back(row * 21 + col);
  }
  for (int t : {6 * 21 + 10, 8 * 21 + 10, 7 * 21 + 9, 7 * 21 + 11}) walls.push_back(t);
  // The Zakolien first: it marks its tile before the Bandelien throws in each frame.
  ASSERT_NO_FATAL_FAILURE(StartWith("w4", {{kZakolien, 14}, {kBandelien, 1}}, walls));
  auto* b = dynamic_cast<BandelienTask*>(placed_[1]);
  ASSERT_NE(b, nullptr);
  Park(placed_[0], 0);
  const int parkedTile = play_test::CentreTile(*placed_[0]);

  RunUntil([&] { return b->phase == BandelienTask::kAttackPhase; }, 600, "the attack");
  std::vector<int> targets;
  for (int f = 0; f < 70 && b->phase == BandelienTask::kAttackPhase; ++f) {
    const size_t before = TasksOf<FireBulletBandelTask>(8).size();
    Run(1);
    const std::vector<FireBulletBandelTask*> flames = TasksOf<FireBulletBandelTask>(8);
    if (flames.size() == before) continue;
    const FireBulletBandelTask* flame = flames.back();
    const int t = static_cast<int>(flame->targetY) / 40 * 21 + static_cast<int>(flame->targetX) / 40;
    EXPECT_EQ(Layer().TileClassOf(t), kTileFloor) << t;
    EXPECT_NE(t, kPlayerTile);
    EXPECT_NE(t, parkedTile) << "the parked alien's tile";
    targets.push_back(t);
  }
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(std::set<int>(targets.begin(), targets.end()).size(), 3u);

  RunUntil([] { return StageState.fireCount == 3; }, 200, "the three flames land");
  // Shut away out of the way of the fires (in a cell whose walls stand on none of them).
  int cell = 1;
  while (cell < 5 && std::any_of(targets.begin(), targets.end(), [&](int t) {
           const int col = 3 + 3 * cell;
           return t / 21 >= 2 && t / 21 <= 4 && t % 21 >= col - 1 && t % 21 <= col + 1;
         })) {
    ++cell;
  }
  Park(b, cell);
  Run(12);
  for (int t : targets) {
    EXPECT_EQ(Layer().burning[t], 1) << t;
    const uint32_t pixel = H().Pixel((t % 21) * 40, (t / 21) * 40 + 6);
    EXPECT_NE(pixel, testing_support::FixtureTileColour(1)) << t;
    EXPECT_GT(Channel(pixel, 16), Channel(pixel, 0)) << "fire colours on tile " << t;
  }
  EXPECT_EQ(Player()->hp, 3);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

}  // namespace
