// The crab alien on an in-memory field: its line of fire, the wait before an attack, the beam's reach to the
// next wall and its timeline, and what cancels the beam in the same frame (leaving the walk, the crab gone,
// the player down, a full layer).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/CrabalienTask.h"
#include "play/projectiles/CrabLaserTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

// A crab at a tile centre, walking, facing `facing`, its first wait over.
CrabalienTask* Crab(FieldWorld& w, int col, int row, int facing) {
  auto* c = dynamic_cast<CrabalienTask*>(play_test::Walker(w, col, row, 18));
  c->facing = facing;
  c->cooldown = 61;
  return c;
}

CrabLaserTask* Beam() {
  const std::vector<CrabLaserTask*> beams = TasksOf<CrabLaserTask>(7);
  return beams.empty() ? nullptr : beams.front();
}

TEST(Crabalien, TheFactoryBuildsItWaitingOutItsFirstTwoSeconds) {
  FieldWorld w;
  auto* c = dynamic_cast<CrabalienTask*>(CreateAlien(200, 120, 18, &w.map, 0));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, 17);
  EXPECT_EQ(c->fillsHoles, 1);
  EXPECT_EQ(c->cooldown, -120) << "its first attack can come after 181 walking frames";
  EXPECT_EQ(c->laserState, 0);
}

// The crab at tile (10, 7) facing right; the player somewhere. It stops to attack only when the player is
// ahead within 20 pixels of its row, with no wall between, and its wait is over.
TEST(Crabalien, ItFiresOnlyAtAPlayerInItsLineOfFire) {
  struct Case {
    const char* what;
    int playerX, playerY;
    int wallCol;  // a wall on row 7, or -1
    int facing;
    int cooldown;
    bool fires;
  };
  const Case cases[] = {
      {"in line, ahead", 600, 280, -1, kDirRight, 61, true},
      {"19 pixels below the row", 600, 299, -1, kDirRight, 61, true},
      {"19 pixels above the row", 600, 261, -1, kDirRight, 61, true},
      {"20 pixels off", 600, 300, -1, kDirRight, 61, false},
      {"right before the wall", 600, 280, 16, kDirRight, 61, true},
      {"behind a wall", 600, 280, 13, kDirRight, 61, false},
      {"behind the crab", 200, 280, -1, kDirRight, 61, false},
      {"ahead, the wait not over", 600, 280, -1, kDirRight, 60, false},
      {"in line above it", 400, 80, -1, kDirUp, 61, true},
      {"in line below it", 405, 520, -1, kDirDown, 61, true},
      {"in line to its left", 80, 290, -1, kDirLeft, 61, true},
      {"below it, facing left", 400, 520, -1, kDirLeft, 61, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    if (c.wallCol >= 0) w.Wall(c.wallCol, 7);
    StageState.playerX = c.playerX;
    StageState.playerY = c.playerY;
    CrabalienTask* crab = Crab(w, 10, 7, c.facing);
    crab->cooldown = c.cooldown;
    w.Step();
    EXPECT_EQ(crab->phase == CrabalienTask::kAttackPhase, c.fires);
    if (c.fires) {
      EXPECT_EQ(crab->vx, 0);
      EXPECT_EQ(crab->vy, 0);
      EXPECT_EQ(crab->attackFrame, 0);
    }
  }
}

// The beam from the crab's centre (420, 300) ends at the near edge of the first wall along its facing, or
// at the edge of the play area (x 40..800, y 80..600).
TEST(Crabalien, TheBeamReachesTheNearEdgeOfTheNextWall) {
  struct Case {
    int facing;
    int wallCol, wallRow;  // -1: only the border
    int endX, endY;
  };
  const Case cases[] = {
      {kDirRight, 14, 7, 560, 300}, {kDirLeft, 6, 7, 280, 300}, {kDirUp, 10, 4, 420, 200},
      {kDirDown, 10, 12, 420, 480}, {kDirRight, -1, -1, 800, 300}, {kDirLeft, -1, -1, 40, 300},
      {kDirUp, -1, -1, 420, 80},    {kDirDown, -1, -1, 420, 600},  {kDirRight, 11, 7, 440, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " wall " << c.wallCol << "," << c.wallRow);
    FieldWorld w;
    if (c.wallCol >= 0) w.Wall(c.wallCol, c.wallRow);
    CrabLaserTask* beam = CrabLaserTask::Fire(420, 300, c.facing, &w.map, nullptr);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->endX, c.endX);
    EXPECT_EQ(beam->endY, c.endY);
    EXPECT_EQ(beam->hitX, 0);
    EXPECT_EQ(beam->hitY, 0);
    EXPECT_EQ(beam->hitW, c.endX - 420);
    EXPECT_EQ(beam->hitH, c.endY - 300);
    EXPECT_EQ(beam->hitShape, 0) << "harmless at first";
    EXPECT_EQ(beam->updateLayer, 7);
    EXPECT_EQ(beam->thickness, 2);
  }
}

TEST(Crabalien, TheBeamBlinksHarmlesslyForFiftyFramesThenBurnsForForty) {
  FieldWorld w;
  StageState.playerX = 600;
  StageState.playerY = 280;
  CrabalienTask* crab = Crab(w, 10, 7, kDirRight);
  const size_t mark = SoundMark();
  w.Step();
  ASSERT_EQ(crab->phase, CrabalienTask::kAttackPhase);
  EXPECT_EQ(Beam(), nullptr);
  w.Step();  // attack frame 0: the beam
  CrabLaserTask* beam = Beam();
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->x, 420);
  EXPECT_EQ(beam->y, 300);
  EXPECT_EQ(beam->facing, kDirRight);
  EXPECT_EQ(beam->ownerState, &crab->laserState);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge2), 1);

  std::set<int> warmThickness, burnThickness, warmLists;
  for (int a = 1; a < CrabalienTask::kBeamBurns; ++a) {
    w.Step();
    ASSERT_EQ(beam->hitShape, 0) << "attack frame " << a;
    warmThickness.insert(beam->thickness);
    warmLists.insert(beam->drawLayer);
    if (a == 29) {
      EXPECT_EQ(crab->chargeAlpha, 240);
      EXPECT_EQ(crab->chargeRadius, 10);
    }
  }
  EXPECT_EQ(warmThickness, (std::set<int>{2, 3}));
  EXPECT_EQ(warmLists, (std::set<int>{0, 10})) << "it blinks";
  w.Step();  // attack frame 50
  EXPECT_EQ(crab->laserState, 1);
  EXPECT_EQ(beam->hitShape, kHitSegment);
  EXPECT_EQ(beam->drawLayer, 10);
  EXPECT_EQ(crab->chargeAlpha, 0);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser3), 1);
  for (int a = 51; a < CrabalienTask::kAttackEnd; ++a) {
    w.Step();
    burnThickness.insert(beam->thickness);
    ASSERT_EQ(beam->dead, 0) << a;
  }
  EXPECT_EQ(burnThickness, (std::set<int>{3, 4, 5, 6, 7}));
  w.Step();  // attack frame 90
  EXPECT_EQ(beam->dead, 1);
  EXPECT_EQ(crab->phase, 0);
  EXPECT_EQ(crab->cooldown, 0);
  w.Step();
  EXPECT_EQ(Beam(), nullptr);
  // The next attack needs more than 60 walking frames.
  for (int f = 0; f < 60; ++f) {
    crab->x = 400;
    crab->y = 280;
    crab->vx = crab->vy = 0;
    crab->phase = 0;
    crab->facing = kDirRight;
    w.Step();
    ASSERT_NE(crab->phase, CrabalienTask::kAttackPhase) << f;
  }
  crab->x = 400;
  crab->y = 280;
  crab->vx = crab->vy = 0;
  crab->phase = 0;
  crab->facing = kDirRight;
  w.Step();
  EXPECT_EQ(crab->phase, CrabalienTask::kAttackPhase);
}

// Whatever takes the crab out of its walk (a shot, a push, a hole) takes its beam away in the same frame; so
// does the player going down, and the crab's removal.
TEST(Crabalien, TheBeamGoesInTheSameFrameAsItsCrabLeavesItsWalk) {
  struct Case {
    const char* what;
    void (*apply)(FieldWorld& w, CrabalienTask* c);
  };
  const Case cases[] = {
      {"a shot", [](FieldWorld&, CrabalienTask* c) { c->hitResult = kHitByShot; }},
      {"a shock wave", [](FieldWorld&, CrabalienTask* c) { c->hitResult = kHitByWave; }},
      {"a hole dug under it", [](FieldWorld& w, CrabalienTask*) { w.SetDepth(10, 7, 70); }},
      {"the player down", [](FieldWorld&, CrabalienTask*) { StageState.hp = 0; }},
      {"the crab removed", [](FieldWorld&, CrabalienTask* c) { c->dead = 1; }},
  };
  for (bool firing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (firing ? ", burning" : ", warming up"));
      FieldWorld w;
      StageState.playerX = 600;
      StageState.playerY = 280;
      CrabalienTask* crab = Crab(w, 10, 7, kDirRight);
      w.Step(firing ? 60 : 20);
      CrabLaserTask* beam = Beam();
      ASSERT_NE(beam, nullptr);
      ASSERT_EQ(beam->hitShape == kHitSegment, firing);
      c.apply(w, crab);
      w.Step();
      // The removed crab is destroyed at the start of the step; its beam goes in that same pass.
      if (CrabLaserTask* left = Beam()) {
        EXPECT_EQ(left->dead, 1);
      }
      w.Step();
      EXPECT_EQ(Beam(), nullptr);
      if (std::string(c.what) == "the player down") {
        EXPECT_EQ(crab->vx, 0);
        EXPECT_EQ(crab->vy, 0);
        EXPECT_EQ(crab->phase, CrabalienTask::kAttackPhase) << "it stands where it was";
      }
    }
  }
}

TEST(Crabalien, KnockedOutOfItsStrideItMayFireElevenWalkingFramesAfterItRecovers) {
  for (int before : {100, 5, -100}) {
    SCOPED_TRACE(before);
    FieldWorld w;
    CrabalienTask* crab = Crab(w, 10, 7, kDirRight);
    crab->cooldown = before;
    crab->hitResult = kHitByShot;
    w.Step();
    ASSERT_EQ(crab->state, AlienStun);
    // Still in its first (or a post-attack) wait, the wait goes on; otherwise it is set to 50.
    const int expected = before >= 0 ? 50 : before;
    EXPECT_EQ(crab->cooldown, expected);
    for (int f = 0; f < 200 && crab->state != AlienWalk; ++f) w.Step();
    ASSERT_EQ(crab->state, AlienWalk);
    w.Step(11);
    EXPECT_EQ(crab->cooldown, expected + 11);
    EXPECT_EQ(crab->cooldown > 60, before >= 0);
  }
}

TEST(Crabalien, WithNoRoomForItsBeamTheAttackStillRunsItsCourse) {
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity; ++i) {
    auto* c = new Character(-1, 0, 0);
    c->hitShape = 0;
    c->CharRegist(7);
  }
  StageState.playerX = 600;
  StageState.playerY = 280;
  CrabalienTask* crab = Crab(w, 10, 7, kDirRight);
  w.Step(2);
  ASSERT_EQ(crab->phase, CrabalienTask::kAttackPhase);
  EXPECT_EQ(RefusedTaskCount(), 0) << "the refused beam is destroyed, not kept";
  w.Step(90);
  EXPECT_NE(crab->phase, CrabalienTask::kAttackPhase) << "it walks on";
  EXPECT_EQ(crab->cooldown >= 0 && crab->cooldown < 5, true);
}

}  // namespace
