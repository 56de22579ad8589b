// The jumping and flying aliens in the running program, frame by frame with the play invariants checked
// after each: a Flylien walking down a corridor toward the player hops over the hole in its way (drawn
// lifted over the hole, its shadow left on the ground); a Harukalien fires its 19-bullet spiral fan; a shot
// Harukalien Beyond sends two bullets away from the player that come back at it; a Devilien jumps a thin
// wall and then a hole, each time onto the landing its landing choice gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/HarukalienTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::LiveAliens;
using play_test::SoundMark;
using play_test::TasksOf;
using testing_support::MapFixture;

constexpr double kDeg = M_PI / 180.0;

double AngleBetween(double a, double b) { return std::remainder(a - b, 2 * M_PI); }

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

class JumperScenario : public play_test::StageFixture {
 protected:
  // A stage of `kind` on an open field with every alien sheet, run until play opens.
  void StartStage(const std::string& name, int32_t kind) {
    MapFixture m;
    m.name = name;
    m.kind = kind;
    m.next = name + "x";
    m.pictures = play_test::AllAlienPictures();
    data_.Write(m);
    Start(name);
    RunUntil([] { return StageState.stageGo == 1; }, 800, "play opens");
    Run(1);
  }

  // Keeps only the first live alien of a kind, standing walking at tile (col, row) facing `facing`, ready
  // to choose at its tile centre.
  template <typename T>
  T* KeepOneAt(int32_t kind, int col, int row, int facing) {
    for (Alien* a : LiveAliens()) {
      if (a->kind != kind) continue;
      KeepOnly({a});
      a->x = col * 40;
      a->y = row * 40;
      a->vx = a->vy = 0;
      a->phase = 0;
      a->frame = 1;
      a->facing = facing;
      return dynamic_cast<T*>(a);
    }
    return nullptr;
  }

  void SetWall(int col, int row) { Layer().tiles[row * 21 + col] = 2; }
  void SetHole(int col, int row) {
    Layer().tiles[row * 21 + col] = 15;
    Layer().holeDepth[row * 21 + col] = 70;
  }
  static int Col(const Alien& a) { return static_cast<int>(a.x) / 40; }
  static int Row(const Alien& a) { return static_cast<int>(a.y) / 40; }
};

TEST_F(JumperScenario, AFlylienWalkingTowardThePlayerHopsOverTheHoleInItsWay) {
  StartStage("j7", 7);
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  const int pc = static_cast<int>(p->x) / 40, pr = static_cast<int>(p->y) / 40;
  ASSERT_EQ(pc, 10);
  // A corridor from six tiles right of the player toward it, with a complete hole three tiles from it.
  for (int c = pc + 2; c <= pc + 6; ++c) {
    SetWall(c, pr - 1);
    SetWall(c, pr + 1);
  }
  SetHole(pc + 3, pr);
  FlyerlienTask* f = KeepOneAt<FlyerlienTask>(7, pc + 6, pr, kDirLeft);
  ASSERT_NE(f, nullptr) << "story stage 7 has Flyliens";
  ASSERT_EQ(f->variant, 0);

  const size_t mark = SoundMark();
  RunUntil([&] { return f->phase == JumpingAlien::kJumpPhase; }, 200, "the hop");
  EXPECT_EQ(Col(*f), pc + 4) << "it leaves from the tile before the hole";
  EXPECT_EQ(f->jumpCode, 3) << "two tiles left, toward the player";

  // In the air: untouchable, above the other aliens, the jump cell lifted over the hole.
  bool checkedApex = false;
  int inAir = 0;
  while (f->phase == JumpingAlien::kJumpPhase) {
    Run(1);
    if (!f->freeMover) continue;
    ++inAir;
    ASSERT_EQ(f->hitShape, 0);
    ASSERT_EQ(f->drawLayer, JumpingAlien::kAirDrawList);
    ASSERT_EQ(f->srcX, JumpingAlien::kJumpCellX);
    if (f->jumpFrame == 20) {
      checkedApex = true;
      ASSERT_NEAR(f->hopOffset, -42, 1e-9);
      ASSERT_EQ(Col(*f), pc + 3) << "over the hole";
      const int sx = static_cast<int>(f->x) - ViewOffset.x;
      const int sy = static_cast<int>(f->y) - ViewOffset.y;
      const int lift = static_cast<int>(f->hopOffset);
      // The cell (200, 60), facing left: mirrored. Its opaque pixels show unchanged 42 pixels up.
      int opaque = 0, same = 0;
      for (int cy = 0; cy < 60; ++cy) {
        for (int cx = 0; cx < 40; ++cx) {
          const uint32_t px = platform::ReadPixel(f->picture, 200 + 39 - cx, 60 + cy);
          if (px == 0x00FF00u) continue;
          ++opaque;
          same += H().Pixel(sx + cx, sy - 20 + lift + cy) == px ? 1 : 0;
        }
      }
      EXPECT_GT(opaque, 200) << "the jump cell shows a figure";
      EXPECT_GT(same, opaque * 9 / 10);
      // Beneath it the hole shows, and the shadow darkens the ground where it stands.
      const uint32_t hole = testing_support::FixtureTileColour(15);
      EXPECT_EQ(H().Pixel(sx + 20, sy + 2), hole);
      EXPECT_EQ(H().Pixel(sx + 20, sy + 10), hole);
      const uint32_t shaded = H().Pixel(sx + 20, sy + 30);
      EXPECT_LT(Channel(shaded, 16) + Channel(shaded, 8) + Channel(shaded, 0),
                Channel(hole, 16) + Channel(hole, 8) + Channel(hole, 0))
          << "the shadow";
    }
  }
  EXPECT_TRUE(checkedApex);
  EXPECT_EQ(inAir, JumpingAlien::kHopFrames);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Jump), 1);

  // Landed two tiles on, past the hole, facing the player; the hole is still open.
  EXPECT_EQ(f->state, AlienWalk);
  EXPECT_EQ(f->x, (pc + 2) * 40);
  EXPECT_EQ(f->y, pr * 40);
  EXPECT_EQ(f->facing, kDirLeft);
  EXPECT_EQ(Layer().TileClassOf(pr * 21 + pc + 3), kTileHole);
  Run(2);
  EXPECT_EQ(f->hitShape, kHitCircle);
  EXPECT_EQ(f->drawLayer, 11);
  EXPECT_EQ(f->state, AlienWalk);
}

TEST_F(JumperScenario, AHarukalienFiresItsNineteenBulletSpiralFan) {
  StartStage("h11", 11);
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  const int pc = static_cast<int>(p->x) / 40, pr = static_cast<int>(p->y) / 40;
  // Four tiles above the player: the attack comes at its next junction.
  HarukalienTask* h = KeepOneAt<HarukalienTask>(5, pc, pr - 4, kDirDown);
  ASSERT_NE(h, nullptr) << "story stage 11 has a Harukalien";
  ASSERT_EQ(h->variant, 0);
  h->steps = 5;
  const size_t mark = SoundMark();
  Run(1);
  ASSERT_EQ(h->phase, DevilienTask::kAttackPhase);
  const double aim = std::atan2(StageState.playerY + 20 - (h->y + 20), StageState.playerX + 20 - (h->x + 20));

  // The red charge circle about its centre, shrinking as it brightens.
  RunUntil([&] { return h->attackFrame == 11; }, 20, "ten frames of charge");
  EXPECT_EQ(h->chargeRadius, 29);
  EXPECT_EQ(h->chargeAlpha, 88);
  const int cx = static_cast<int>(h->x) - ViewOffset.x + 20, cy = static_cast<int>(h->y) - ViewOffset.y + 20;
  const uint32_t floor = testing_support::FixtureTileColour(1);
  EXPECT_GE(Channel(H().Pixel(cx + 25, cy), 16), std::min(255, Channel(floor, 16) + 60))
      << "inside the circle, beside the sprite";
  EXPECT_EQ(H().Pixel(cx + 32, cy), floor) << "outside the circle";

  // One bullet at the aim at 30, then one on each arm every fourth frame, 18 degrees further out each time.
  std::vector<int> firedAt;
  size_t seen = 0;
  for (int f = 0; f < 60; ++f) {
    const int frameBefore = h->attackFrame;
    Run(1);
    const size_t now = TasksOf<EnemyBulletTask>(6).size();
    if (now > seen) firedAt.push_back(frameBefore);
    seen = now;
  }
  EXPECT_EQ(firedAt, (std::vector<int>{30, 34, 38, 42, 46, 50, 54, 58, 62, 66}));
  const std::vector<EnemyBulletTask*> fan = TasksOf<EnemyBulletTask>(6);
  ASSERT_EQ(fan.size(), 19u);
  std::multiset<long> offsets;
  for (const EnemyBulletTask* b : fan) {
    offsets.insert(std::lround(AngleBetween(std::atan2(b->vy, b->vx), aim) / kDeg));
    EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
    EXPECT_EQ(b->srcY, 20) << "red bullets";
  }
  std::multiset<long> expected;
  for (int k = -9; k <= 9; ++k) expected.insert(18 * k);
  EXPECT_EQ(offsets, expected) << "a fan opening to 162 degrees either side of the aim";
  const std::vector<int> sounds = EffectsStartedSince(mark);
  EXPECT_EQ(CountOf(sounds, SoundEffect::Charge), 1);
  EXPECT_EQ(CountOf(sounds, SoundEffect::Bullet), 10);

  RunUntil([&] { return h->phase == 0; }, 20, "the walk resumes");
  EXPECT_EQ(h->attackFrame, 0);
  EXPECT_EQ(h->steps, 0);
}

TEST_F(JumperScenario, AShotHarukalienBeyondSendsTwoBulletsAwayThatComeBackAtThePlayer) {
  StartStage("a1", 101);
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  HarukalienTask* h = nullptr;
  for (Alien* a : LiveAliens()) {
    if (a->kind == 5) h = dynamic_cast<HarukalienTask*>(a);
  }
  ASSERT_NE(h, nullptr) << "arcade stage 1 has Harukalien Beyonds";
  ASSERT_EQ(h->variant, 1);
  KeepOnly({h});
  h->steps = 0;
  const size_t mark = SoundMark();
  ShootFromBelow(h);
  RunUntil([&] { return !TasksOf<TwoStepBulletTask>(6).empty(); }, 20, "the answer to the shot");
  EXPECT_EQ(h->state, AlienStun);
  EXPECT_EQ(h->facing, kDirUp) << "turned toward the player above it";
  const std::vector<TwoStepBulletTask*> pair = TasksOf<TwoStepBulletTask>(6);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_NEAR(AngleBetween(pair[0]->heading, 45 * kDeg), 0, 1e-12) << "down and away from the player";
  EXPECT_NEAR(AngleBetween(pair[1]->heading, 135 * kDeg), 0, 1e-12);
  for (const TwoStepBulletTask* b : pair) EXPECT_EQ(b->srcY, 40) << "blue";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 1);

  // They slow to a stop, wait, and turn on the player's centre.
  Park(h, 0);
  RunUntil([&] { return pair[0]->phase == TwoStepBulletTask::kSecondRun; }, 120, "the turn");
  for (TwoStepBulletTask* b : pair) {
    ASSERT_EQ(b->phase, TwoStepBulletTask::kSecondRun);
    EXPECT_LT(std::sin(b->heading), 0) << "now flying up, at the player";
    EXPECT_NEAR(AngleBetween(b->heading, std::atan2(p->y + 20 - b->y, p->x + 20 - b->x)), 0, 0.1);
  }
  RunUntil([&] { return p->hp < 3; }, 120, "a return bullet reaches the player");
  EXPECT_EQ(p->hp, 2);
}

TEST_F(JumperScenario, ADevilienJumpsAThinWallAndThenAHoleOntoTheLandingsItPicks) {
  StartStage("a13", 113);
  // Left of the player, two rows down: a thin wall, then a corridor of one tile and a hole, the straight
  // landing beyond it walled and one of the two knight's landings toward the player walled too.
  const int row = 9;
  SetWall(2, row);
  SetWall(4, row - 1);
  SetWall(4, row + 1);
  SetHole(5, row);
  SetWall(7, row);
  SetWall(6, row + 1);
  DevilienTask* d = KeepOneAt<DevilienTask>(16, 1, row, kDirRight);
  ASSERT_NE(d, nullptr) << "arcade stage 13 has Deviliens";
  d->jumpCode = -1;
  d->steps = 0;

  // The landing over the wall: straight right, three tiles (this choice draws no random number).
  const int overWall = d->PickLanding(kDirRight, kDirLeft);
  ASSERT_EQ(overWall, 1);
  const size_t mark = SoundMark();
  Run(1);
  ASSERT_EQ(d->phase, JumpingAlien::kJumpPhase) << "it heads at the thin wall and jumps it";
  ASSERT_EQ(d->jumpCode, overWall);
  int inAir = 0;
  while (d->phase == JumpingAlien::kJumpPhase) {
    Run(1);
    if (d->freeMover) {
      ++inAir;
      ASSERT_EQ(d->hitShape, 0);
      ASSERT_EQ(d->drawLayer, JumpingAlien::kAirDrawList);
    }
  }
  EXPECT_EQ(inAir, JumpingAlien::kLongJumpFrames);
  EXPECT_EQ(d->x, 1 * 40 + 120);
  EXPECT_EQ(d->y, row * 40);
  EXPECT_EQ(d->facing, kDirRight);

  // Over the hole, toward the player: the straight landing is a wall, one knight's landing too, so the
  // other one (two tiles right, one up) is the choice.
  const int toPlayer = DirectionToPlayer(d->x + 20, d->y + 20);
  EXPECT_EQ(toPlayer, kDirRight);
  const int overHole = d->PickLanding(toPlayer, kDirLeft);
  ASSERT_EQ(overHole, 6);
  RunUntil([&] { return d->phase == JumpingAlien::kJumpPhase; }, 5, "the second jump");
  EXPECT_EQ(d->jumpCode, overHole);
  RunUntil([&] { return d->phase != JumpingAlien::kJumpPhase; }, 70, "the landing");
  EXPECT_EQ(d->x, (4 + 2) * 40);
  EXPECT_EQ(d->y, (row - 1) * 40);
  EXPECT_EQ(d->facing, kDirRight);
  EXPECT_EQ(d->state, AlienWalk);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Jump), 2);
  Run(2);
  EXPECT_EQ(d->state, AlienWalk) << "it landed on floor, not in the hole";
  EXPECT_EQ(Layer().TileClassOf(row * 21 + 5), kTileHole);
}

}  // namespace
