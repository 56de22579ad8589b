// The cutscene props that need no enemy fire, stepped like the frame loop: the time ship from arrival to
// departure with its barrage and door ramp, the bullet's burst, the falling shovel, the beam cannon's
// orders; and, on the real loop, the parked ship and the cannon's beam drawn on the field.
#include <gtest/gtest.h>

#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/SoundLog.h"
#include "play/Effects.h"
#include "play/PlayTestSupport.h"
#include "screens/cutscenes/CutsceneFixture.h"
#include "screens/cutscenes/DemoBeamCannonTask.h"
#include "screens/cutscenes/DemoBulletTask.h"
#include "screens/cutscenes/DemoScopTask.h"
#include "screens/cutscenes/TimeShipTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::InDrawList;
using play_test::SoundMark;
using play_test::TasksOf;

// TasksOf is given 8 here, in Ramps and in the burst and draw-list checks below, so these counts
// cover the same tasks those checks look at.
int Bullets() { return static_cast<int>(TasksOf<DemoBulletTask>(8).size()); }
int Ramps() { return static_cast<int>(TasksOf<TimeShipDoorBottomTask>(8).size()); }

TEST(TimeShipTest, ArrivesInFlashesLandsOpensItsDoorAndReportsLanded) {
  FieldWorld w;
  // The map's kind decides where the ship starts: here it runs the whole arrival, while 250 and
  // 262 in the later tests start it landed and open.
  w.map.kind = 200;
  int32_t word = 0;
  // The ship and the test share word: the ship writes 2 once it is landed and open and 15 once it
  // is gone, and the test writes 3, 4 and 5 to order the barrage, the damage and the leaving.
  TimeShipTask* ship = new TimeShipTask(&word, &w.map);
  // EffectsStartedSince counts only effects started after this mark, so each count below covers
  // the steps since the mark was last taken.
  size_t mark = SoundMark();
  w.Step();
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::TimeSlip), 1);
  w.Step(144);  // the update that sees frame 144
  EXPECT_EQ(ship->whiteFlash, 1);
  w.Step();
  EXPECT_EQ(ship->whiteFlash, 0);
  w.Step(35);
  EXPECT_EQ(ship->phase, TimeShipPhase::Descent);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Warp), 1);
  EXPECT_EQ(ship->y, 0);
  w.Step(100);
  EXPECT_EQ(ship->glow, 0);
  // Integer division gives 255 / 4 = 63, so the expected alpha is 83.
  EXPECT_EQ(ship->shadowAlpha, 255 / 4 + 20);
  // The mark is taken again so that the Land and Door counts cover only the landing and the door
  // opening.
  mark = SoundMark();
  w.Step(100);
  EXPECT_EQ(ship->y, 200) << "down 2 a frame from frame 100";
  EXPECT_EQ(ship->shadowAlpha, 0);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Land), 1);
  EXPECT_EQ(Ramps(), 0);
  w.Step(51);
  EXPECT_EQ(Ramps(), 1) << "the ramp at frame 250";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Door), 1);
  EXPECT_EQ(TasksOf<TimeShipDoorBottomTask>(8)[0]->x, 350);
  EXPECT_EQ(TasksOf<TimeShipDoorBottomTask>(8)[0]->y, 274);
  w.Step(12);
  EXPECT_EQ(ship->phase, TimeShipPhase::Descent);
  // doorCellX rises by 60, so 180 is three cells, and the next update reaches 240 together with
  // Landed.
  EXPECT_EQ(ship->doorCellX, 180) << "a door cell every 4 frames from 252";
  w.Step(1);
  EXPECT_EQ(ship->phase, TimeShipPhase::Landed);
  EXPECT_EQ(ship->doorCellX, 240);
  w.Step(59);
  EXPECT_EQ(word, 0);
  w.Step(1);
  EXPECT_EQ(word, 2) << "landed and open at its frame 60";
}

TEST(TimeShipTest, UnderFireItRepeatsItsBarrageThenShowsTheDamageAndTheRampGoes) {
  FieldWorld w;
  w.map.kind = 250;  // starts landed and open
  int32_t word = 0;
  TimeShipTask* ship = new TimeShipTask(&word, &w.map);
  EXPECT_EQ(ship->phase, TimeShipPhase::Landed);
  EXPECT_EQ(ship->y, 200);
  w.Step();
  EXPECT_EQ(Ramps(), 1) << "its ramp at once";
  w.Step(61);
  ASSERT_EQ(word, 2);
  word = 3;
  // One round of the barrage runs from frame 62 to 250: bullets every 10th frame and lasers on the other
  // multiples of 26, both only below frame 200.
  size_t mark = SoundMark();
  // 189 updates see frames 62 through 250 inclusive.
  w.Step(250 - 62 + 1);
  std::vector<int> effects = EffectsStartedSince(mark);
  EXPECT_EQ(CountOf(effects, SoundEffect::Bullet), 13);  // 70 .. 190
  // 130 is both a multiple of 26 and of 10, so it fires a bullet and not a laser.
  EXPECT_EQ(CountOf(effects, SoundEffect::Laser), 4);   // 78, 104, 156, 182
  EXPECT_EQ(ship->frame, 251);
  EXPECT_EQ(ship->drawLayer, 6);
  w.Step(1);
  EXPECT_EQ(ship->frame, 63) << "back to 62";
  EXPECT_EQ(ship->drawLayer, 12);
  mark = SoundMark();
  // Repeating the same counts shows that the wrap from 250 restarts the whole barrage instead of
  // running past it.
  w.Step(250 - 62);
  effects = EffectsStartedSince(mark);
  EXPECT_EQ(CountOf(effects, SoundEffect::Bullet), 13);
  EXPECT_EQ(CountOf(effects, SoundEffect::Laser), 4);
  for (const DemoBulletTask* b : TasksOf<DemoBulletTask>(8)) {
    EXPECT_GT(b->x, b->targetX) << "from the right";
    EXPECT_LT(b->y, b->targetY) << "from above";
    // Every target lies within 20 to 140 pixels right of the ship's x.
    EXPECT_GE(b->targetX, ship->x + 20);
    EXPECT_LT(b->targetX, ship->x + 141);
  }
  // Order 4 makes the ship take on its damaged picture in the next update.
  word = 4;
  w.Step(1);
  EXPECT_EQ(ship->phase, TimeShipPhase::Damaged);
  EXPECT_EQ(ship->srcX, 160);
  EXPECT_EQ(ship->width, 180);
  // After 60 updates no bullet fired in the barrage is still flying.
  w.Step(60);
  EXPECT_EQ(Bullets(), 0) << "every bullet burst on the hull";
  w.Step(1);
  EXPECT_EQ(Ramps(), 0) << "the ramp goes once the ship is past landed";
  mark = SoundMark();
  // Two hundred idle updates with no new effect show that the damaged phase starts nothing.
  w.Step(200);
  EXPECT_EQ(ship->phase, TimeShipPhase::Damaged);
  EXPECT_TRUE(EffectsStartedSince(mark).empty()) << "a damaged ship does nothing more";
}

TEST(TimeShipTest, OnLeaveItShutsItsDoorLiftsOffFlashesAndReportsGone) {
  FieldWorld w;
  w.map.kind = 262;
  int32_t word = 0;
  TimeShipTask* ship = new TimeShipTask(&word, &w.map);
  w.Step(62);
  ASSERT_EQ(word, 2);
  word = 5;
  platform::RecordedSounds().Clear();
  // The sound log was just cleared, so counting from 0 covers every effect from the leave order
  // on.
  const size_t mark = 0;
  int updates = 0;
  // Each wait is capped, so a ship that never reaches the phase fails the expectation instead of
  // hanging the test.
  while (ship->phase != TimeShipPhase::LiftOff && updates < 30) {
    w.Step();
    ++updates;
  }
  EXPECT_EQ(updates, 15) << "a door cell every 4 frames, from 240 down to 0";
  EXPECT_EQ(ship->doorCellX, 0);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Door), 1) << "the door sounds once as it starts";
  w.Step(1);
  EXPECT_EQ(Ramps(), 0);
  // Lift-off is waited for through the platform's tune fadeout call, which the ship starts with
  // 3000.
  while (platform::RecordedSounds().Of(platform::SoundCall::TuneFadeout).empty() && updates < 200) {
    w.Step();
    ++updates;
  }
  EXPECT_EQ(ship->frame, 91) << "lift-off at frame 90";
  EXPECT_EQ(platform::RecordedSounds().Of(platform::SoundCall::TuneFadeout)[0].value, 3000);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::TimeSlip), 1);
  while (ship->phase != TimeShipPhase::Departure && updates < 500) {
    w.Step();
    ++updates;
  }
  EXPECT_EQ(ship->y, 40);
  int departure = 0;
  // The ship must stay alive for the 40 departure updates before it writes 15, and must be dead at
  // the end of them.
  while (word != 15 && departure < 100) {
    EXPECT_EQ(ship->dead, 0);
    w.Step();
    ++departure;
  }
  EXPECT_EQ(departure, 40);
  EXPECT_EQ(ship->dead, 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Warp), 1);
}

TEST(DemoBulletTest, BurstsOncePastItsTargetOnBothAxes) {
  const struct {
    double x, y, tx, ty, speed;
    int burstUpdate;
    const char* what;
  } cases[] = {
      {100, 100, 100, 300, 12, 17, "straight down: x counts as reached at once"},
      {100, 100, 100, 100, 12, 1, "target at the start: straight down"},
      {540, -200, 140, 200, 12, 48, "45 degrees from the upper right"},
      {300, 300, 100, 250, 6, 35, "left and a little up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    DemoBulletTask* b = new DemoBulletTask(c.x, c.y, c.tx, c.ty, c.speed, &w.map);
    int updates = 0;
    // The cap of 200 updates keeps a bullet that never bursts from looping forever.
    while (!b->dead && updates < 200) {
      w.Step();
      ++updates;
    }
    EXPECT_EQ(updates, c.burstUpdate);
    ASSERT_EQ(TasksOf<ExplodeSmallEffectTask>(8).size(), 1u) << "its burst";
    // The dead bullet is still in the draw list, so its last position is drawn alongside the
    // burst.
    EXPECT_TRUE(InDrawList(b, 8)) << "drawn in the update in which it bursts";
  }
}

TEST(DemoScopTest, FallsEightyPixelsLiesUnderTheActorsAndGoesWhenTold) {
  FieldWorld w;
  int32_t word = 0;
  DemoScopTask* shovel = new DemoScopTask(&word, &w.map);
  w.Step(20);
  EXPECT_EQ(shovel->y, 280);
  EXPECT_EQ(shovel->drawLayer, 6);
  w.Step(2);
  EXPECT_EQ(shovel->y, 280);
  EXPECT_EQ(shovel->vy, 0);
  // The layer changes from 6 to 14 only once the shovel has stopped, with vy at 0.
  EXPECT_EQ(shovel->drawLayer, 14);
  w.Step(50);
  EXPECT_EQ(shovel->dead, 0);
  // Until word becomes 1 the shovel stays on the field; 1 removes it in the next update.
  word = 1;
  w.Step();
  EXPECT_EQ(shovel->dead, 1);
}

TEST(DemoBeamCannonTest, FollowsThePlayersHeightHoldsChargesAndFiresOnItsOrders) {
  FieldWorld w;
  int32_t order = 0;
  StageState.playerY = 240;
  // The x and y arguments are ignored: x comes out 400, and y is the player's y minus 20.
  DemoBeamCannonTask* cannon = new DemoBeamCannonTask(0, 999, &w.map, &order);
  EXPECT_EQ(cannon->x, 400);
  EXPECT_EQ(cannon->y, 220) << "the y argument has no effect";
  StageState.playerY = 320;
  w.Step();
  EXPECT_EQ(cannon->y, 300);
  order = 1;
  StageState.playerY = 200;
  w.Step();
  // Under order 1 the cannon holds its height while the player moves.
  EXPECT_EQ(cannon->y, 300);
  order = 2;
  w.Step();
  EXPECT_EQ(cannon->charging, 1);
  order = 3;
  w.Step();
  EXPECT_EQ(cannon->charging, 0);
  // Order 3 turns charging off and firing on in the same update.
  EXPECT_EQ(cannon->firing, 1);
  order = 1;
  w.Step(10);
  EXPECT_EQ(cannon->firing, 1) << "firing lasts until told to stop";
  order = 4;
  w.Step();
  EXPECT_EQ(cannon->firing, 0);
}

// On the real loop: the parked ship and a firing cannon, drawn from the generated pictures.
void ParkedShipAndCannon(DemoTask& d) {
  // The script builds its props only in its first frame; later frames leave them to run.
  if (d.frame == 0) {
    d.fadeAlpha = 0;
    new TimeShip2Task(0, 0, d.map);
    // playerY is set before the cannon is built, because the cannon takes its height from it.
    StageState.playerY = 500;
    new DemoBeamCannonTask(0, 0, d.map, &d.slots[1]);
    // Slot 1 is the cannon's order word, and 3 is the fire order used in the cannon test.
    d.slots[1] = 3;
  }
}

class PropsOnTheField : public cutscene_test::CutsceneFixture {};

TEST_F(PropsOnTheField, TheParkedShipAndTheCannonBeamShowFromTheGeneratedPictures) {
  Start(data_.WriteCutsceneMap(235));
  cutscene_test::Runner()->script = &ParkedShipAndCannon;
  // Two frames: the first builds the props and a later one draws them.
  Run(2);
  // The parked ship's hull (field 240..420 x 200..400) left of its glass hatch; the beam column above the
  // cannon.
  const uint32_t hull = H().Pixel(240 + 50 - 20, 200 + 60 - 20);
  // 0x2583FE is what the floor shows at (100, 100), so any other value means something is drawn
  // over the floor here.
  EXPECT_NE(hull, 0x2583FEu) << std::hex << hull;
  EXPECT_GT((hull >> 16) & 255, 150u) << "the light hull";
  const uint32_t beam = H().Pixel(400 + 20 - 20, 300 - 20);
  EXPECT_NE(beam, 0x2583FEu);
  // The low byte is the blue channel.
  EXPECT_GT(beam & 255, 200u) << "bluish white";
  EXPECT_EQ(H().Pixel(100, 100), 0x2583FEu) << "elsewhere the floor";
}

}  // namespace
