// How the enemy projectiles fly on an in-memory field: positions after n frames from a start, angle and
// speed; the small bullet's cells, trail and removal outside the view; the two-step bullet's stop, wait,
// single aim and second run, its pinned picture and its laser variant; a laser's growth to 80 pixels, its
// hit segment and its three modes; the big ball's spin and its ring of 24.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/Effects.h"
#include "play/PlayTestSupport.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

constexpr double kTolerance = 1e-9;

// Puts the player's centre at a field point.
void PlayerCentreAt(double x, double y) {
  StageState.playerX = x - 20;
  StageState.playerY = y - 20;
}

// Afterimages still showing (not yet ended).
std::vector<AfterimageTask*> Afterimages() {
  std::vector<AfterimageTask*> all;
  for (int layer = 8; layer <= 12; ++layer) {
    for (AfterimageTask* a : TasksOf<AfterimageTask>(layer)) {
      if (!a->dead) all.push_back(a);
    }
  }
  return all;
}

// The showing afterimage whose top-left is at a point, or nullptr.
AfterimageTask* AfterimageAt(int x, int y) {
  for (AfterimageTask* a : Afterimages()) {
    if (a->x == x && a->y == y) return a;
  }
  return nullptr;
}

// A task that only fills a slot of a layer.
class Filler : public Character {
 public:
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

void FillLayer(int layer, int count) {
  while (UpdateLayers[layer].count < count) (new Filler())->CharRegist(layer);
}

TEST(ProjectileFlight, AnEnemyBulletFliesStraightAtItsAngleAndSpeed) {
  struct Case {
    int x, y;
    double angle, speed;
    int frames;
  };
  const Case cases[] = {
      {400, 300, 0.0, 4.0, 10},       {400, 300, M_PI / 2, 4.0, 25},   {400, 300, M_PI, 3.0, 40},
      {400, 300, -M_PI / 2, 3.0, 7},  {100, 500, -M_PI / 4, 4.0, 60},  {600, 100, 2.5, 3.0, 33},
      {420, 320, 0.4363323129985824, 4.0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.x << "," << c.y << " at " << c.angle);
    FieldWorld w;
    EnemyBulletTask* b = EnemyBulletTask::Spawn(c.x, c.y, c.angle, &w.map, 20, c.speed);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->updateLayer, 6);
    EXPECT_EQ(b->kind, -1);
    w.Step(c.frames);
    EXPECT_NEAR(b->x, c.x + c.frames * std::cos(c.angle) * c.speed, kTolerance);
    EXPECT_NEAR(b->y, c.y + c.frames * std::sin(c.angle) * c.speed, kTolerance);
    EXPECT_FALSE(b->dead);
  }
}

TEST(ProjectileFlight, AnEnemyBulletPulsesThroughFourCellsAndLeavesAnAdditiveTrail) {
  FieldWorld w;
  EnemyBulletTask* b = EnemyBulletTask::Spawn(300, 300, 0.0, &w.map, 40, 4.0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->hitShape, kHitCircle);
  EXPECT_EQ(b->hitW, 5);
  EXPECT_EQ(b->drawLayer, 8);
  const int cells[] = {280, 280, 280, 280, 300, 300, 300, 300, 320, 320, 320, 320, 340, 340, 340, 340, 280};
  for (int i = 0; i < 17; ++i) {
    w.Step();
    EXPECT_EQ(b->srcX, cells[i]) << "update " << i + 1;
    EXPECT_EQ(b->srcY, 40);
  }
  // The newest trail copies the cell just shown, centred on the bullet, additively at 60 for 10 frames.
  EXPECT_EQ(Afterimages().size(), 10u) << "one per frame, each lasting 10";
  const AfterimageTask* newest = AfterimageAt(static_cast<int>(b->x) - 10, static_cast<int>(b->y) - 10);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->srcX, 280);
  EXPECT_EQ(newest->srcY, 40);
  EXPECT_EQ(newest->width, 20);
  EXPECT_EQ(newest->blendMode, kBlendAdd);
  EXPECT_EQ(newest->startAlpha, 60);
  EXPECT_EQ(newest->frames, 10);

  // No trail while the last overflow layer holds 780 tasks or more.
  FillLayer(12, 780);
  w.Step();
  EXPECT_EQ(AfterimageAt(static_cast<int>(b->x) - 10, static_cast<int>(b->y) - 10), nullptr);
  UpdateLayers[12].tasks[0]->dead = 1;  // gone at the next frame's start: 779 left
  w.Step();
  EXPECT_NE(AfterimageAt(static_cast<int>(b->x) - 10, static_cast<int>(b->y) - 10), nullptr);
  EXPECT_EQ(RefusedTaskCount(), 0);
}

TEST(ProjectileFlight, AnEnemyBulletEndsMoreThanTwentyPixelsOutsideTheView) {
  // The view is 800 x 600 from (20, 20); a bullet standing still shows where the bound lies.
  struct Case {
    int x, y;
    bool removed;
  };
  const Case cases[] = {
      {0, 300, false},  {-1, 300, true},  {840, 300, false}, {841, 300, true},
      {400, 0, false},  {400, -1, true},  {400, 640, false}, {400, 641, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    FieldWorld w;
    EnemyBulletTask* b = EnemyBulletTask::Spawn(c.x, c.y, 0.0, &w.map, 20, 0.0);
    ASSERT_NE(b, nullptr);
    w.Step();
    EXPECT_EQ(b->dead, c.removed ? 1 : 0);
    EXPECT_EQ(b->drawLayer, c.removed ? 0 : 8) << "a removed bullet is never drawn";
    EXPECT_EQ(Afterimages().size(), c.removed ? 0u : 1u) << "no trail from a removed bullet";
  }
}

TEST(ProjectileFlight, OnTheFinalBossStageSmallBulletsDrawInListTwo) {
  FieldWorld w;
  w.map.kind = 131;
  EXPECT_EQ(EnemyBulletTask::Spawn(400, 300, 0, &w.map, 20, 4)->drawLayer, 2);
  EXPECT_EQ(TwoStepBulletTask::Spawn(400, 300, 4, 0, 0.1, &w.map, 20, 4.5)->drawLayer, 10);
}

// From (400, 300) along +x at 4.5, slowing by 0.1: the 45th update finds the speed at 0 after 99 pixels;
// the 54th (the ninth of the wait) aims at the player's centre; then 0.1 more per frame up to 4.0.
TEST(ProjectileFlight, ATwoStepBulletStopsWaitsTurnsTowardThePlayerOnceAndRunsAgain) {
  FieldWorld w;
  PlayerCentreAt(399, 499);  // from (499, 300): down and to the left, at 3/4 pi less a little
  TwoStepBulletTask* b = TwoStepBulletTask::Spawn(400, 300, 4.0, 0.0, -0.1, &w.map, 20, 4.5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->accel, 0.1) << "stored as the absolute value";
  EXPECT_EQ(b->vx, 0) << "no velocity before the first update";
  EXPECT_EQ(b->drawLayer, 10);

  w.Step(44);
  EXPECT_EQ(b->phase, TwoStepBulletTask::kSlowing);
  EXPECT_NEAR(b->x, 499, 1e-6);
  EXPECT_NEAR(b->speed, 0.1, 1e-9);
  w.Step();
  EXPECT_EQ(b->phase, TwoStepBulletTask::kWaiting) << "stopped in the 45th update";
  EXPECT_EQ(b->speed, 0);
  EXPECT_NEAR(b->x, 499, 1e-6);
  EXPECT_EQ(b->y, 300);
  w.Step(8);
  EXPECT_EQ(b->phase, TwoStepBulletTask::kWaiting) << "eight frames at rest";
  w.Step();
  ASSERT_EQ(b->phase, TwoStepBulletTask::kSecondRun);
  const double aim = std::atan2(499 - 300, 399 - b->x);
  EXPECT_NEAR(b->heading, aim, 1e-12);
  EXPECT_NEAR(b->x, 499, 1e-6) << "the turn itself does not move";
  const double turnX = b->x, turnY = b->y;

  // It does not steer after the aim.
  PlayerCentreAt(700, 100);
  struct Point2 {
    int frames;     // updates since the turn
    double moved;   // pixels along the heading
  };
  int done = 0;
  for (const Point2& p : {Point2{1, 0.1}, Point2{10, 5.5}, Point2{40, 82.0}, Point2{50, 122.0}}) {
    w.Step(p.frames - done);
    done = p.frames;
    EXPECT_NEAR(b->x, turnX + std::cos(aim) * p.moved, 1e-6) << p.frames;
    EXPECT_NEAR(b->y, turnY + std::sin(aim) * p.moved, 1e-6) << p.frames;
    EXPECT_NEAR(b->heading, aim, 1e-12);
  }
  EXPECT_EQ(b->speed, 4.0) << "capped at the top speed";
}

TEST(ProjectileFlight, ATwoStepBulletThrownOutOfTheViewIsDrawnOnItsEdgeAndRemovedOnlyLate) {
  FieldWorld w;
  // Slowing along +x from x 790, it comes to rest at 889, beyond the view's right edge (820).
  PlayerCentreAt(1200, 300);  // farther right still: the second run leaves the view for good
  TwoStepBulletTask* b = TwoStepBulletTask::Spawn(790, 300, 4.0, 0.0, 0.1, &w.map, 20, 4.5);
  ASSERT_NE(b, nullptr);
  w.Step(45);
  EXPECT_NEAR(b->x, 889, 1e-6);
  EXPECT_EQ(b->shownX, 820) << "pinned to the edge";
  EXPECT_EQ(b->shownY, 300);
  EXPECT_EQ(b->pinToView, 1);
  w.Step(9);
  ASSERT_EQ(b->phase, TwoStepBulletTask::kSecondRun);
  int lastUpdate = 0;
  for (int f = 1; f <= 80 && !b->dead; ++f) {
    w.Step();
    lastUpdate = f;
  }
  EXPECT_EQ(b->dead, 1);
  EXPECT_EQ(lastUpdate, 61) << "removed for being outside once its second run passed 60 frames";
  EXPECT_EQ(b->shownX, 820) << "never came back into the view";
}

TEST(ProjectileFlight, ATwoStepBulletComingBackIntoTheViewIsDrawnWhereItIs) {
  FieldWorld w;
  PlayerCentreAt(400, 300);
  TwoStepBulletTask* b = TwoStepBulletTask::Spawn(790, 300, 4.0, 0.0, 0.1, &w.map, 20, 4.5);
  ASSERT_NE(b, nullptr);
  w.Step(54 + 45);
  EXPECT_LT(b->x, 820) << "back inside after its run toward the player";
  EXPECT_EQ(b->pinToView, 0);
  EXPECT_EQ(b->shownX, b->x);
  EXPECT_FALSE(b->dead);
}

TEST(ProjectileFlight, TheLaserVariantFiresAStraightLaserFromWhereItIsSeen) {
  struct Case {
    int startX;
    double shownX;  // where the laser starts: the resting point, or the view edge it is pinned to
  };
  for (const Case& c : {Case{400, 499}, Case{790, 820}}) {
    SCOPED_TRACE(c.startX);
    FieldWorld w;
    PlayerCentreAt(300, 500);
    const size_t mark = SoundMark();
    TwoStepBulletTask* b = TwoStepBulletTask::Spawn(c.startX, 300, 5.0, 0.0, 0.1, &w.map, 480, 4.5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->laserVariant, 1);
    // Six cells of 8 frames each.
    w.Step(9);
    EXPECT_EQ(b->srcX, 300);
    EXPECT_EQ(b->srcY, 480);
    const std::vector<int> slowing = EffectsStartedSince(mark);
    EXPECT_EQ(CountOf(slowing, SoundEffect::LaserBack), 1) << "in the slowing frame whose count is 4";
    w.Step(44);
    EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty());
    EXPECT_FALSE(b->dead);
    w.Step();
    EXPECT_EQ(b->dead, 1);
    const std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
    ASSERT_EQ(lasers.size(), 1u);
    const LaserBulletTask* l = lasers[0];
    EXPECT_EQ(l->originX, static_cast<int>(c.shownX));
    EXPECT_EQ(l->originY, 300);
    EXPECT_EQ(l->mode, LaserBulletTask::Straight);
    EXPECT_EQ(l->speed, 5.0) << "the bullet's top speed";
    EXPECT_NEAR(l->heading, std::atan2(500 - 300, 300 - b->shownX), 1e-12);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 1);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::LaserBack), 1);
  }
}

TEST(ProjectileFlight, ALaserGrowsToEightyPixelsAndHitsAlongItsWholeLength) {
  struct Case {
    double angle;
    int frames;
    int length;
    int hitW, hitH;  // the segment from the head back toward the origin
  };
  const Case cases[] = {
      {0.0, 1, 5, -5, 0},           {0.0, 10, 50, -50, 0},     {0.0, 16, 80, -80, 0},
      {0.0, 30, 80, -80, 0},        {M_PI / 2, 16, 80, 0, -80}, {M_PI, 8, 40, 40, 0},
      {-M_PI / 2, 20, 80, 0, 80},   {M_PI / 4, 20, 80, -56, -56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " after " << c.frames);
    FieldWorld w;
    LaserBulletTask* l = LaserBulletTask::Spawn(400, 300, c.angle, &w.map, LaserBulletTask::Straight, 5.0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->hitShape, kHitSegment);
    EXPECT_EQ(l->width, 0);
    w.Step(c.frames);
    EXPECT_NEAR(l->x, 400 + c.frames * 5.0 * std::cos(c.angle), kTolerance);
    EXPECT_NEAR(l->y, 300 + c.frames * 5.0 * std::sin(c.angle), kTolerance);
    EXPECT_EQ(l->width, c.length);
    EXPECT_EQ(l->hitW, c.hitW);
    EXPECT_EQ(l->hitH, c.hitH);
    EXPECT_FALSE(l->dead);
  }
}

TEST(ProjectileFlight, ALaserCyclesItsThreeRowsAndDrawsByTheMapKind) {
  FieldWorld w;
  LaserBulletTask* l = LaserBulletTask::Spawn(400, 300, 0, &w.map, LaserBulletTask::Straight, 5.0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->drawLayer, 8);
  const int rows[] = {200, 200, 200, 200, 220, 220, 220, 220, 180, 180, 180, 180, 200};
  for (int i = 0; i < 13; ++i) {
    w.Step();
    EXPECT_EQ(l->srcY, rows[i]) << "update " << i + 1;
    EXPECT_EQ(l->flash, i % 4 < 2 ? 1 : 0);
  }
  for (int kind : {131, 201, 251}) {
    w.map.kind = kind;
    EXPECT_EQ(LaserBulletTask::Spawn(400, 300, 0, &w.map, 0, 5.0)->drawLayer, kind == 131 ? 3 : 5);
  }
}

TEST(ProjectileFlight, AStraightLaserEndsEightyPixelsOutsideTheView) {
  FieldWorld w;
  LaserBulletTask* l = LaserBulletTask::Spawn(800, 300, 0.0, &w.map, LaserBulletTask::Straight, 5.0);
  ASSERT_NE(l, nullptr);
  w.Step(20);  // head at 900: 80 beyond the view's right edge at 820
  EXPECT_FALSE(l->dead);
  EXPECT_EQ(l->drawLayer, 8);
  w.Step();
  EXPECT_EQ(l->dead, 1);
  EXPECT_EQ(play_test::TasksOf<LaserBulletTask>(6).size(), 1u) << "no other beam";
}

// A Reflect beam's head stops at the edge of the play area (x 40 or 800, y 80 or 600 in field pixels),
// sends one Straight beam at the player's centre in that frame, and shrinks by its speed every frame.
TEST(ProjectileFlight, AReflectLaserStopsAtTheEdgeSendsOneBeamAtThePlayerAndShrinks) {
  struct Case {
    int x, y;
    double angle;
    int stopX, stopY;
  };
  const Case cases[] = {
      {600, 300, 0.0, 800, 300},         {300, 300, M_PI, 40, 300},
      {400, 300, -M_PI / 2, 400, 80},    {400, 300, M_PI / 2, 400, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "toward " << c.stopX << "," << c.stopY);
    FieldWorld w;
    ViewOffset = {24, 16};  // the edge is fixed on the field; a shaken view does not move it
    PlayerCentreAt(420, 330);
    LaserBulletTask* l = LaserBulletTask::Spawn(c.x, c.y, c.angle, &w.map, LaserBulletTask::Reflect, 5.0);
    ASSERT_NE(l, nullptr);
    int updates = 0;
    while (l->stopFrames == 0 && updates < 200) {
      w.Step();
      ++updates;
    }
    const int travelled = std::abs(c.stopX - c.x) + std::abs(c.stopY - c.y);
    EXPECT_EQ(updates, travelled / 5 + 1) << "stops in the frame its head would pass the edge";
    EXPECT_NEAR(l->x, c.stopX, 1e-9);
    EXPECT_NEAR(l->y, c.stopY, 1e-9);
    EXPECT_EQ(l->width, 75);
    std::vector<LaserBulletTask*> beams = TasksOf<LaserBulletTask>(6);
    ASSERT_EQ(beams.size(), 2u) << "exactly one new beam";
    LaserBulletTask* sent = beams[0] == l ? beams[1] : beams[0];
    EXPECT_EQ(sent->mode, LaserBulletTask::Straight);
    EXPECT_EQ(sent->originX, c.stopX);
    EXPECT_EQ(sent->originY, c.stopY);
    EXPECT_NEAR(sent->heading, std::atan2(330.0 - c.stopY, 420.0 - c.stopX), 1e-12);
    EXPECT_EQ(sent->speed, 5.0);
    // 80 - 5k each frame: 15 more frames to nothing, no further beam.
    for (int k = 2; k <= 15; ++k) {
      w.Step();
      EXPECT_EQ(l->width, 80 - 5 * k) << k;
      EXPECT_NEAR(l->x, c.stopX, 1e-9) << "the head stays";
    }
    EXPECT_FALSE(l->dead);
    w.Step();
    EXPECT_EQ(l->dead, 1) << "16 frames for a full beam";
    int beamsMade = 0;
    for (LaserBulletTask* b : TasksOf<LaserBulletTask>(6)) beamsMade += b != l ? 1 : 0;
    EXPECT_EQ(beamsMade, 1);
    ViewOffset = {20, 20};
  }
}

TEST(ProjectileFlight, AToTargetLaserStopsAtItsTargetWithOneSmallExplosion) {
  FieldWorld w;
  // 360.6 pixels at 12 a frame: the head passes the target in its 31st frame.
  LaserBulletTask* l = LaserBulletTask::SpawnToTarget(100, 100, 400, 300, &w.map, 12);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->updateLayer, 8) << "a cutscene beam takes no part in collisions";
  EXPECT_EQ(l->drawLayer, 8);
  EXPECT_EQ(l->mode, LaserBulletTask::ToTarget);
  const double aim = std::atan2(200, 300);
  EXPECT_NEAR(l->vx, 12 * std::cos(aim), 1e-12);
  EXPECT_NEAR(l->vy, 12 * std::sin(aim), 1e-12);
  w.Step(30);
  EXPECT_EQ(l->stopFrames, 0);
  EXPECT_TRUE(TasksOf<ExplodeSmallEffectTask>(8).empty());
  w.Step();
  EXPECT_EQ(l->stopFrames, 1);
  EXPECT_NEAR(l->x, 100 + 30 * 12 * std::cos(aim), 1e-9) << "the move is taken back";
  EXPECT_NEAR(l->y, 100 + 30 * 12 * std::sin(aim), 1e-9);
  const std::vector<ExplodeSmallEffectTask*> blasts = TasksOf<ExplodeSmallEffectTask>(8);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->x, 400);
  EXPECT_EQ(blasts[0]->y, 300);
  EXPECT_EQ(blasts[0]->remaining, 3);
  EXPECT_EQ(blasts[0]->drawLayer, 8);
  EXPECT_EQ(l->width, 80 - 12);
  w.Step(5);
  EXPECT_EQ(l->width, 80 - 12 * 6);
  EXPECT_FALSE(l->dead);
  w.Step();
  EXPECT_EQ(l->dead, 1);
  EXPECT_EQ(TasksOf<ExplodeSmallEffectTask>(8).size(), 1u) << "one explosion (its chain follows later)";
}

TEST(ProjectileFlight, ABigBallSpinsFiveDegreesAFrameAlongItsLine) {
  FieldWorld w;
  BigBulletTask* ball = BigBulletTask::Spawn(400, 300, M_PI / 6, 1.0, &w.map, 4.0);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->hitShape, kHitCircle);
  EXPECT_EQ(ball->hitW, 35);
  EXPECT_EQ(ball->drawLayer, 10);
  w.Step(30);
  EXPECT_NEAR(ball->x, 400 + 30 * 4.0 * std::cos(M_PI / 6), kTolerance);
  EXPECT_NEAR(ball->y, 300 + 30 * 4.0 * std::sin(M_PI / 6), kTolerance);
  EXPECT_NEAR(ball->spin, 1.0 + 30 * 0.0872664626, 1e-9);
}

// The ball bursts when its centre leaves the view: left, right and top by the view, the bottom at the
// field's line 600 whatever the view offset.
TEST(ProjectileFlight, ABigBallLeavingTheViewBurstsIntoARingOfTwentyFour) {
  struct Case {
    int x, y;
    double angle;
    int viewY;
    int updates;  // the update that bursts
  };
  const Case cases[] = {
      {400, 40, -M_PI / 2, 20, 7},   // 40, 36, ... 20 is still inside; 16 is out
      {400, 580, M_PI / 2, 20, 7},   // 600 is still inside; 604 is out
      {400, 580, M_PI / 2, 30, 7},   // a lowered view does not move the bottom line
      {400, 50, -M_PI / 2, 30, 7},   // ... but moves the top
      {40, 300, M_PI, 20, 7},        {800, 300, 0.0, 20, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " view y " << c.viewY);
    FieldWorld w;
    ViewOffset.y = c.viewY;
    BigBulletTask* ball = BigBulletTask::Spawn(c.x, c.y, c.angle, 0.0, &w.map, 4.0);
    ASSERT_NE(ball, nullptr);
    for (int u = 1; u < c.updates; ++u) ball->Update();
    EXPECT_FALSE(ball->dead);
    EXPECT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
    const double bx = ball->x, by = ball->y;
    const size_t mark = SoundMark();
    ball->Update();
    EXPECT_EQ(ball->dead, 1);
    const std::vector<EnemyBulletTask*> ring = TasksOf<EnemyBulletTask>(6);
    ASSERT_EQ(ring.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      const double a = i * 2 * M_PI / 24;
      EXPECT_EQ(ring[i]->x, static_cast<int>(bx + 20 * std::cos(a))) << i;
      EXPECT_EQ(ring[i]->y, static_cast<int>(by + 20 * std::sin(a))) << i;
      EXPECT_NEAR(ring[i]->vx, 3.0 * std::cos(a), 1e-12) << i;
      EXPECT_NEAR(ring[i]->vy, 3.0 * std::sin(a), 1e-12) << i;
      EXPECT_EQ(ring[i]->srcY, 20);
    }
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Kakusan), 24) << "one per bullet";
    ViewOffset.y = 20;
  }
}

}  // namespace
