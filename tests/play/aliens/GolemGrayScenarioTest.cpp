// Golems and gray aliens in the running program on a story stage: a golem's arm reaches through a wall
// and costs the player a heart; a trapped golem's hands charge and fire at the player; a gray alien sends
// its ring of 24 bullets and its lasers; the Goldo's pilot form jumps clear to its blinking landing tile,
// untouchable, and walks on as a Goldo; the Shadow fires a third laser and answers a shot with two bullets
// that turn into lasers; and a stage with golems ends cleanly however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/GolemienTask.h"
#include "play/aliens/GrayAliens.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/GolemArmTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::SoundMark;
using play_test::TasksOf;
using testing_support::MapFixture;

int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

class GolemGrayScenario : public play_test::StageFixture {
 protected:
  // Story stage 11 on an open field (the player on tile (10, 7), optionally walled in there).
  void StartStage(const std::string& name, bool wallInPlayer) {
    MapFixture m;
    m.name = name;
    m.kind = 11;
    m.next = name + "x";
    m.pictures = play_test::AllAlienPictures();
    m.tiles = testing_support::BorderedField();
    if (wallInPlayer) {
      for (int t : {6 * 21 + 10, 8 * 21 + 10, 7 * 21 + 9, 7 * 21 + 11}) m.tiles[t] = 2;
    }
    data_.Write(m);
    Start(name);
    RunToPlay();
    ASSERT_NE(Player(), nullptr);
  }

  // An alien of a factory code at a tile, made between frames, in place of the stage's line-up.
  template <typename T>
  T* Replace(int code, int col, int row) {
    Alien* a = CreateAlien(col * 40, row * 40, code, Map(), 0);
    if (a == nullptr) return nullptr;
    ++StageState.aliensLeft;
    KeepOnly({a});
    return dynamic_cast<T*>(a);
  }

  // Walls the four neighbours of a tile.
  void WallIn(int col, int row) {
    for (int t : {(row - 1) * 21 + col, (row + 1) * 21 + col, row * 21 + col - 1, row * 21 + col + 1}) {
      Layer().tiles[t] = 2;
    }
  }

  // A golem out of its appearance, facing down with its arms out to the sides, and both arms grown.
  void GrowArms(GolemienTask* g) {
    RunUntil([&] { return g->state == AlienWalk; }, 10, "the golem appears");
    g->facing = g->lastFacing = kDirDown;
    g->armTarget[0] = g->arms->armAngle[0] = 0;
    g->armTarget[1] = g->arms->armAngle[1] = M_PI;
    const size_t full = 2u * (GolemArmTask::kLastIndex[g->variant] + 1);
    RunUntil([&] { return TasksOf<GolemArmTask>(7).size() == full; }, 120, "both arms grown");
  }
};

TEST_F(GolemGrayScenario, AGolemsArmReachesThroughAWallAndCostsThePlayerAHeart) {
  StartStage("g1", false);
  PlayerTask* p = Player();
  // Two tiles right of the player, walled in: the wall on its left stands between them.
  GolemienTask* g = Replace<GolemienTask>(16, 12, 7);
  ASSERT_NE(g, nullptr);
  WallIn(12, 7);
  const size_t mark = SoundMark();
  RunUntil([&] { return g->state == AlienWalk; }, 10, "the golem appears");
  g->facing = g->lastFacing = kDirDown;
  g->armTarget[0] = g->arms->armAngle[0] = 0;
  g->armTarget[1] = g->arms->armAngle[1] = M_PI;
  RunUntil([&] { return p->hp < 3; }, 120, "the left arm reaches the player");
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(p->hurtTimer, 179);
  EXPECT_EQ(StageState.alive, 1);
  EXPECT_NE(g->state, AlienCatchPlayer) << "an arm, not the body";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Damage), 1);
  // The segments that touch the player's box lie on the far side of the wall.
  int touching = 0;
  for (const GolemArmTask* s : TasksOf<GolemArmTask>(7)) {
    if (s->x > p->x + 6 && s->x < p->x + 34 && s->y > p->y + 6 && s->y < p->y + 34) ++touching;
  }
  EXPECT_GE(touching, 1);
  // The arm is drawn across the wall tile.
  Run(1);
  const int wallX = 11 * 40 - ViewOffset.x, wallY = 7 * 40 - ViewOffset.y;
  int armPixels = 0;
  for (int dx = 0; dx < 40; ++dx) {
    armPixels += H().Pixel(wallX + dx, wallY + 20) != testing_support::FixtureTileColour(2) ? 1 : 0;
  }
  EXPECT_GE(armPixels, 20) << "the segments cover the wall's middle row";
}

TEST_F(GolemGrayScenario, ATrappedGolemsHandsChargeAndFireAtThePlayer) {
  StartStage("g2", false);
  PlayerTask* p = Player();
  GolemienTask* g = Replace<GolemienTask>(16, 16, 3);
  ASSERT_NE(g, nullptr);
  GrowArms(g);
  DropIntoNewHole(g, 16, 3);
  ASSERT_EQ(g->arms->armMode, GolemArmTask::kModeInHole);
  std::vector<GolemArmTask*> hands;
  for (GolemArmTask* s : TasksOf<GolemArmTask>(7)) {
    if (s->IsHand()) hands.push_back(s);
  }
  ASSERT_EQ(hands.size(), 2u);

  // The charge: a red-orange circle brightening about each hand.
  RunUntil([&] { return hands[0]->chargeAlpha >= 120; }, 70, "the hands charge");
  const int hx = static_cast<int>(hands[0]->x) - ViewOffset.x, hy = static_cast<int>(hands[0]->y) - ViewOffset.y;
  const uint32_t floor = testing_support::FixtureTileColour(1);
  bool glowing = false;
  for (int dx : {-14, 14}) {
    for (int dy : {-14, 14}) glowing = glowing || Red(H().Pixel(hx + dx, hy + dy)) >= std::min(255, Red(floor) + 100);
  }
  EXPECT_TRUE(glowing) << "the charge circle about the hand";

  const size_t mark = SoundMark();
  RunUntil([] { return TasksOf<EnemyBulletTask>(6).size() >= 2; }, 40, "the hands fire");
  EXPECT_EQ(TasksOf<EnemyBulletTask>(6).size(), 2u);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 2);
  RunUntil([&] { return p->hp < 3; }, 200, "a hand's bullet reaches the player");
  EXPECT_EQ(g->state, AlienInHole);
  // And again 70 frames after the first pair.
  RunUntil([&] { return CountOf(EffectsStartedSince(mark), SoundEffect::Bullet) == 4; }, 80, "the next pair");
}

TEST_F(GolemGrayScenario, AGrayAlienSendsItsRingOf24AndItsLasers) {
  StartStage("g3", true);
  PlayerTask* p = Player();
  GrayAlienTask* g = Replace<GrayAlienTask>(12, 15, 3);
  ASSERT_NE(g, nullptr);
  const uint32_t floor = testing_support::FixtureTileColour(1);
  int rings = 0, laserAttacks = 0;
  bool sawBlueCharge = false;
  for (int f = 0; f < 4000 && (rings < 2 || laserAttacks < 2); ++f) {
    p->hurtTimer = 100;  // the player takes no hits in this run
    const int phaseBefore = g->phase;
    Run(1);
    if (g->phase == GrayAlienTask::kRingPhase && g->attackFrame == 12 && !sawBlueCharge) {
      const int cx = static_cast<int>(g->x) - ViewOffset.x + 20, cy = static_cast<int>(g->y) - ViewOffset.y + 20;
      const int inward = cx > 400 ? -1 : 1;
      sawBlueCharge = Blue(H().Pixel(cx + inward * 24, cy)) >= std::min(255, Blue(floor) + 60);
    }
    if (phaseBefore != GrayAlienTask::kLaserPhase && g->phase == GrayAlienTask::kLaserPhase) ++laserAttacks;
    if (g->phase == GrayAlienTask::kRingPhase && g->attackFrame == 31) {
      // The ring of this frame: the 24 newest bullets.
      ++rings;
      const std::vector<EnemyBulletTask*> bullets = TasksOf<EnemyBulletTask>(6);
      ASSERT_GE(bullets.size(), 24u);
      const size_t first = bullets.size() - 24;
      for (size_t i = 0; i < 24; ++i) {
        const EnemyBulletTask* b = bullets[first + i];
        EXPECT_NEAR(b->x - b->vx, static_cast<int>(g->x) + 20, 1e-9);
        EXPECT_NEAR(b->y - b->vy, static_cast<int>(g->y) + 20, 1e-9);
        EXPECT_NEAR(std::remainder(std::atan2(b->vy, b->vx) - i * M_PI / 12, 2 * M_PI), 0, 1e-12);
        EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
      }
    }
    if (g->phase == GrayAlienTask::kLaserPhase && (g->attackFrame == 31 || g->attackFrame == 56)) {
      // The laser of this frame: a Reflect beam from the centre at the player's centre.
      bool found = false;
      for (const LaserBulletTask* l : TasksOf<LaserBulletTask>(6)) {
        if (l->mode != LaserBulletTask::Reflect || l->stopFrames != 0 || l->width > 5) continue;
        const double cx = static_cast<int>(g->x) + 20, cy = static_cast<int>(g->y) + 20;
        const double aim = std::atan2(StageState.playerY + 20 - cy, StageState.playerX + 20 - cx);
        found = found || (l->originX == cx && l->originY == cy && std::fabs(l->heading - aim) < 1e-9);
      }
      EXPECT_TRUE(found) << "at attack frame " << g->attackFrame - 1;
    }
  }
  EXPECT_GE(rings, 2);
  EXPECT_GE(laserAttacks, 2);
  EXPECT_TRUE(sawBlueCharge) << "the blue charge circle before the ring";
}

TEST_F(GolemGrayScenario, TheGoldoPilotJumpsClearThenWalksAsAGoldo) {
  StartStage("g4", true);
  // Where the defeated boss's body would let it out.
  GrayAlienGoldTask* pilot = GrayAlienGoldTask::Spawn(700, 60, Map(), 0, 0);
  ASSERT_NE(pilot, nullptr);
  ++StageState.aliensLeft;
  KeepOnly({pilot});
  EXPECT_EQ(ProgressFlags.kindMet[24], 1);
  const uint32_t floor = testing_support::FixtureTileColour(1);
  int redFrames = 0, plainFrames = 0;
  double highest = 0;
  for (int f = 0; f < 60; ++f) {
    Run(1);
    ASSERT_EQ(pilot->hitShape, 0) << "untouchable in flight, frame " << f;
    ASSERT_EQ(pilot->phase, GrayAlienGoldTask::kPilotPhase);
    highest = std::min(highest, pilot->hopOffset);
    // The landing tile (600, 160) blinks red, until the pilot itself comes over it.
    if (f >= 40) continue;
    const uint32_t mark = H().Pixel(600 + 20 - ViewOffset.x, 160 + 20 - ViewOffset.y);
    if (Red(mark) >= std::min(255, Red(floor) + 150)) ++redFrames;
    if (mark == floor) ++plainFrames;
  }
  EXPECT_EQ(pilot->landingX, 600);
  EXPECT_EQ(pilot->landingY, 160);
  EXPECT_EQ(redFrames, 20);
  EXPECT_EQ(plainFrames, 20);
  EXPECT_LT(highest, -55) << "it rose on its arc";
  Run(1);
  EXPECT_EQ(pilot->phase, 0);
  EXPECT_EQ(pilot->x, 600);
  EXPECT_EQ(pilot->y, 160);
  EXPECT_EQ(pilot->hitShape, kHitCircle);
  // An ordinary Goldo: it walks to other tiles and attacks.
  bool moved = false, attacked = false;
  for (int f = 0; f < 800 && !(moved && attacked); ++f) {
    Player()->hurtTimer = 100;
    Run(1);
    moved = moved || pilot->x != 600 || pilot->y != 160;
    attacked = attacked || pilot->phase >= GrayAlienTask::kRingPhase;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(attacked);
  EXPECT_EQ(pilot->kind, 21);
  EXPECT_EQ(pilot->variant, 0);
}

TEST_F(GolemGrayScenario, TheShadowFiresAThirdLaserAndAnswersAShotWithTwoLaserBullets) {
  StartStage("g5", false);
  PlayerTask* p = Player();
  GrayAlienGoldTask* s = Replace<GrayAlienGoldTask>(29, 15, 3);
  ASSERT_NE(s, nullptr);
  RunUntil([&] { return s->state == AlienWalk; }, 10, "the Shadow appears");
  Park(s, 4);
  s->phase = GrayAlienTask::kLaserPhase;  // as its attack test would choose
  s->steps = 0;
  std::vector<int> laserFrames;
  for (int f = 0; f <= 90; ++f) {
    p->hurtTimer = 100;
    const size_t before = TasksOf<LaserBulletTask>(6).size();
    Run(1);
    const std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
    for (size_t i = before; i < lasers.size(); ++i) {
      if (lasers[i]->mode == LaserBulletTask::Reflect) laserFrames.push_back(f);
    }
  }
  EXPECT_EQ(laserFrames, (std::vector<int>{30, 55, 80}));
  EXPECT_EQ(s->phase, 0);

  // Shot from above: it turns toward the player and throws two bullets down and away, which stop, wait
  // and turn into lasers at the player.
  // A bounced beam crosses the whole field: the last may fly 300 frames and more.
  for (int f = 0; f < 800 && !TasksOf<LaserBulletTask>(6).empty(); ++f) {
    p->hurtTimer = 100;
    Run(1);
  }
  ASSERT_TRUE(TasksOf<LaserBulletTask>(6).empty()) << "the lasers are gone";
  ASSERT_EQ(p->hp, 3);
  p->hurtTimer = 0;
  const size_t mark = SoundMark();
  s->state = AlienRecover;  // dazed, it stands in the shot's way
  s->frame = 1;
  ShootFromBelow(s);
  RunUntil([&] { return s->state == AlienStun; }, 20, "the shot hits");
  EXPECT_EQ(s->facing, kDirUp);
  const std::vector<TwoStepBulletTask*> thrown = TasksOf<TwoStepBulletTask>(6);
  ASSERT_EQ(thrown.size(), 2u);
  EXPECT_DOUBLE_EQ(thrown[0]->heading, M_PI / 4);
  EXPECT_DOUBLE_EQ(thrown[1]->heading, 3 * M_PI / 4);
  EXPECT_EQ(thrown[0]->laserVariant, 1);
  int straight = 0;
  for (int f = 0; f < 120 && straight < 2; ++f) {
    Run(1);
    straight = 0;
    for (const LaserBulletTask* l : TasksOf<LaserBulletTask>(6)) straight += l->mode == LaserBulletTask::Straight;
  }
  EXPECT_GE(straight, 2) << "each return bullet turned into a laser";
  Run(1);
  EXPECT_TRUE(TasksOf<TwoStepBulletTask>(6).empty()) << "and is gone";
  EXPECT_GE(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 2);
}

// However the scene ends, body and segments go with it and nothing reads what is gone (the sanitizers
// watch): a cleared stage after a burial, the title key with the arms out, Escape with a golem trapped.
TEST_F(GolemGrayScenario, AStageWithGolemsEndsCleanlyAfterABurialAndAClear) {
  StartStage("g6", false);
  GolemienTask* g = Replace<GolemienTask>(16, 16, 3);
  ASSERT_NE(g, nullptr);
  GrowArms(g);
  DropIntoNewHole(g, 16, 3);
  Layer().tiles[3 * 21 + 16] = 1;  // filled at once
  Layer().holeDepth[3 * 21 + 16] = 0;
  Run(1);
  EXPECT_EQ(g->inert, 1);
  EXPECT_EQ(StageState.aliensLeft, 0);
  RunUntil([] { return play_test::StageFlow() == nullptr; }, 1500, "the cleared stage ends");
}

TEST_F(GolemGrayScenario, AStageWithGolemsEndsCleanlyOnTheTitleKey) {
  StartStage("g7", false);
  GolemienTask* g = Replace<GolemienTask>(27, 16, 3);
  ASSERT_NE(g, nullptr);
  GrowArms(g);
  H().PressKey(KeyCode::F2);
  RunUntil([] { return play_test::StageFlow() == nullptr; }, 10, "back to the title");
  H().ReleaseKey(KeyCode::F2);
  EXPECT_TRUE(TasksOf<GolemArmTask>(7).empty());
  H().RunFrames(5);
}

TEST_F(GolemGrayScenario, AStageWithGolemsEndsCleanlyOnEscape) {
  StartStage("g8", false);
  GolemienTask* g = Replace<GolemienTask>(16, 16, 3);
  ASSERT_NE(g, nullptr);
  GrowArms(g);
  DropIntoNewHole(g, 16, 3);
  EXPECT_EQ(H().EscapeAndWait(), 0);
}

}  // namespace
