// The cutscene UFO through its phases and set-ups by map kind, the gliding light, the bursting gray alien
// and the time ship's harmless lasers, stepped like the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "screens/cutscenes/BunshinLightTask.h"
#include "screens/cutscenes/DemoBulletTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/GrayAlienDemoTask.h"
#include "screens/cutscenes/TimeShipTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

// Steps until the condition holds; the steps taken, or -1 after `limit`.
template <class Condition>
int StepUntil(FieldWorld& w, Condition condition, int limit) {
  // The condition is checked before each step, so 0 means it already held and n means n steps were
  // taken. After the limit, one last check returns limit only if the final step made it true.
  for (int n = 0; n < limit; ++n) {
    if (condition()) return n;
    w.Step();
  }
  return condition() ? limit : -1;
}

// The UFO of slot index 1 uses slots[1] as its word. It writes 1 when its hatch is open, 3 when
// the beam has closed and 5 when it is gone; the test writes 2 for the beam and 4 to send it away.
// It swoops for 38 updates from (620, -80) and rests on the 39th at (420, 79.6).
TEST(DemoUfoTest, SwoopsInOpensItsHatchBeamsFourWalkersDownAndLeavesOnItsOrders) {
  FieldWorld w;
  w.map.kind = 200;
  // Eleven words. The index given to the constructor picks this UFO's own word and the word after
  // it.
  int32_t slots[11] = {};
  size_t mark = SoundMark();
  DemoUfoTask* ufo = new DemoUfoTask(620, -80, slots, 1, &w.map);
  EXPECT_EQ(ufo->updateLayer, 8);
  w.Step(38);
  EXPECT_EQ(ufo->phase, UfoPhase::SwoopIn);
  w.Step(1);
  EXPECT_EQ(ufo->phase, UfoPhase::OpenHatch) << "at rest in its 39th update";
  EXPECT_NEAR(ufo->x, 420.0, 1e-9);
  EXPECT_NEAR(ufo->y, 79.6, 1e-9);
  EXPECT_EQ(ufo->shadowAlpha, 80);
  // The hatch opens from the phase's frame 21, two pixels a frame, and the UFO reports it open.
  const int opened = StepUntil(w, [&] { return slots[1] == 1; }, 100);
  EXPECT_EQ(opened, 41) << "the door closes over frames 21 to 41";
  EXPECT_EQ(ufo->doorHeight, 0);
  // Exactly one Door sound from construction through the opening.
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Door), 1);
  // A finished volley's 12 is no order.
  slots[1] = 12;
  w.Step(30);
  EXPECT_EQ(ufo->phase, UfoPhase::AwaitOrder);
  EXPECT_EQ(ufo->beamWidth, 0);
  // The beam: 86 wide at its foot, then four walkers 40 apart from x - 20, the third on the next word.
  mark = SoundMark();
  slots[1] = 2;
  // 44 steps: the beam's 43 widenings of 2 pixels take it from 0 to 86, and no walker appears
  // before that.
  EXPECT_EQ(StepUntil(w, [&] { return ufo->phase == UfoPhase::DropAliens; }, 100), 44) << "43 widenings";
  EXPECT_EQ(ufo->beamWidth, 86);
  EXPECT_TRUE(TasksOf<BasicAlienTask>(2).empty());
  w.Step(20);
  std::vector<BasicAlienTask*> walkers = TasksOf<BasicAlienTask>(2);
  ASSERT_EQ(walkers.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // With the UFO at x 420 the walkers stand at 400, 440, 480 and 520. Only the third, i == 2, is
    // handed slots[2], the next word.
    EXPECT_EQ(walkers[i]->x, 400 + 40 * i);
    EXPECT_EQ(walkers[i]->y, 199) << "below the beam's foot";
    EXPECT_EQ(walkers[i]->command, i == 2 ? &slots[2] : nullptr);
  }
  std::vector<int> effects = EffectsStartedSince(mark);
  EXPECT_EQ(CountOf(effects, SoundEffect::Charge2), 1);
  EXPECT_EQ(CountOf(effects, SoundEffect::Warp), 1);
  const int closed = StepUntil(w, [&] { return slots[1] == 3; }, 100);
  EXPECT_GE(closed, 11);
  EXPECT_EQ(ufo->beamWidth, 0);
  // It leaves only on 4: the hatch shuts, it climbs off the top and reports itself gone.
  w.Step(50);
  EXPECT_NEAR(ufo->y, 79.6, 1e-9) << "it waits";
  slots[1] = 4;
  const int gone = StepUntil(w, [&] { return slots[1] == 5; }, 300);
  // Leaving takes more than 40 steps and ends with the UFO dead above -80 and its shadow gone.
  ASSERT_GT(gone, 40);
  EXPECT_EQ(ufo->dead, 1);
  EXPECT_LT(ufo->y, -80);
  EXPECT_EQ(ufo->shadowAlpha, 0);
}

// Kind 208, with the player published at (400, 280). Order 5 starts the charge: blink 1 and one
// Charge2. Order 6 fires four lasers, after which the UFO writes 10. Order 11 fires a volley of
// seven fire shots, and the UFO writes 12 when it is done.
TEST(DemoUfoTest, ChargesFiresFourLasersAtThePlayerThenAVolleyOfFireShotsAndWaitsAgain) {
  FieldWorld w;
  w.map.kind = 208;
  StageState.playerX = 400;
  StageState.playerY = 280;
  int32_t slots[11] = {};
  DemoUfoTask* ufo = new DemoUfoTask(340, -80, slots, 1, &w.map);
  ASSERT_GE(StepUntil(w, [&] { return slots[1] == 1; }, 200), 0);
  size_t mark = SoundMark();
  slots[1] = 5;
  w.Step();
  EXPECT_EQ(ufo->phase, UfoPhase::Lasers);
  EXPECT_EQ(ufo->blink, 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge2), 1);
  w.Step(10);
  EXPECT_GT(ufo->ringAlpha, 0);
  EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty()) << "no laser before the order";
  slots[1] = 6;
  ASSERT_GE(StepUntil(w, [&] { return slots[1] == 10; }, 200), 0);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 4);
  EXPECT_EQ(ufo->blink, 0);
  std::vector<LaserBulletTask*> lasers = TasksOf<LaserBulletTask>(6);
  ASSERT_FALSE(lasers.empty()) << "the lasers are enemy fire";
  // The expected heading runs from the UFO's point (x + 60, y + 30) to the player's point (420,
  // 300), with 0.05 radians of slack.
  const double aim = std::atan2(280 + 20 - (ufo->y + 30), 400 + 20 - (ufo->x + 60));
  EXPECT_NEAR(lasers[0]->heading, aim, 0.05) << "aimed at the published player";
  w.Step(60);
  EXPECT_EQ(slots[1], 10) << "the fifth waits for the next order";
  slots[1] = 11;
  std::vector<std::pair<double, double>> targets;
  std::set<const FireBulletTask*> seen;
  // The seen set counts each fire shot once, though it lives over several steps, so targets keeps
  // the shots in the order they were created.
  for (int i = 0; i < 75; ++i) {
    w.Step();
    for (const FireBulletTask* shot : TasksOf<FireBulletTask>(8)) {
      if (seen.insert(shot).second) targets.emplace_back(shot->targetX, shot->targetY);
    }
  }
  EXPECT_EQ(ufo->phase, UfoPhase::FireVolley);
  // Seven targets on three rows 40 apart: two at y 300, three at y 340 and two at y 380.
  const std::vector<std::pair<double, double>> volley = {{380, 300}, {460, 300}, {340, 340}, {420, 340},
                                                         {500, 340}, {380, 380}, {460, 380}};
  EXPECT_EQ(targets, volley) << "seven fire shots, one every ten frames";
  ASSERT_GE(StepUntil(w, [&] { return slots[1] == 12; }, 100), 0);
  EXPECT_EQ(ufo->phase, UfoPhase::AwaitOrder);
}

// Slot 0's UFO reads slots[0] and passes words on to slots[1]. Slot 10, the last of the eleven,
// has no next word.
TEST(DemoUfoTest, TheWordAfterItsOwnIsTheNextSlotAndNoneAfterTheLast) {
  FieldWorld w;
  w.map.kind = 200;
  int32_t slots[11] = {};
  DemoUfoTask* first = new DemoUfoTask(620, -80, slots, 0, &w.map);
  DemoUfoTask* last = new DemoUfoTask(620, -80, slots, 10, &w.map);
  EXPECT_EQ(first->progress, &slots[0]);
  EXPECT_EQ(first->nextWord, &slots[1]);
  EXPECT_EQ(last->progress, &slots[10]);
  EXPECT_EQ(last->nextWord, nullptr);
  // The last slot's UFO drops its third walker without a word.
  first->dead = 1;
  ASSERT_GE(StepUntil(w, [&] { return slots[10] == 1; }, 200), 0);
  slots[10] = 2;
  ASSERT_GE(StepUntil(w, [&] { return slots[10] == 3; }, 200), 0);
  const std::vector<BasicAlienTask*> walkers = TasksOf<BasicAlienTask>(2);
  ASSERT_EQ(walkers.size(), 4u);
  for (const BasicAlienTask* a : walkers) EXPECT_EQ(a->command, nullptr);
}

TEST(DemoUfoTest, EachKindSetsItUpItsOwnWay) {
  FieldWorld w;
  StageState.playerX = 400;
  StageState.playerY = 320;
  // 211 only hovers and animates; its word is never written.
  w.map.kind = 211;
  int32_t idle[11] = {};
  DemoUfoTask* hovering = new DemoUfoTask(340, 120, idle, 0, &w.map);
  EXPECT_EQ(hovering->phase, UfoPhase::Idle);
  EXPECT_EQ(hovering->shadowY, 120);
  EXPECT_EQ(hovering->drawLayer, 13);
  std::vector<int> rows;
  for (int i = 0; i < 33; ++i) {
    w.Step();
    if (rows.empty() || rows.back() != hovering->srcY) rows.push_back(hovering->srcY);
  }
  EXPECT_EQ(rows, (std::vector<int>{0, 80, 160, 80, 0})) << "rows 0, 80, 160, 80, eight frames each";
  w.Step(300);
  EXPECT_EQ(hovering->phase, UfoPhase::Idle);
  EXPECT_EQ(hovering->y, 120);
  // Not one of the eleven words was written over the 333 steps.
  for (int32_t word : idle) EXPECT_EQ(word, 0);
  hovering->dead = 1;

  // 251 waits for 1, then opens its hatch.
  w.map.kind = 251;
  int32_t waiting[11] = {};
  DemoUfoTask* parked = new DemoUfoTask(340, 100, waiting, 0, &w.map);
  EXPECT_EQ(parked->shadowY, 160);
  w.Step(50);
  EXPECT_EQ(parked->phase, UfoPhase::Waiting);
  waiting[0] = 1;
  // The condition also requires that the word is still 1, so the UFO has reached AwaitOrder
  // without answering.
  ASSERT_GE(StepUntil(w, [&] { return waiting[0] == 1 && parked->phase == UfoPhase::AwaitOrder; }, 100), 0);
  // The wide beam brings five: walkers and Virusiens by turns from x - 40, none on a word.
  waiting[0] = 13;
  ASSERT_GE(StepUntil(w, [&] { return waiting[0] == 3; }, 200), 0);
  EXPECT_EQ(parked->beamWidth, 0);
  std::vector<Alien*> five = TasksOf<Alien>(2);
  ASSERT_EQ(five.size(), 5u);
  std::sort(five.begin(), five.end(), [](const Alien* a, const Alien* b) { return a->x < b->x; });
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(five[i]->x, 300 + 40 * i);
    EXPECT_EQ(dynamic_cast<ViraslienTask*>(five[i]) != nullptr, i % 2 == 1) << i;
    EXPECT_EQ(five[i]->command, nullptr);
    five[i]->dead = 1;
  }
  parked->dead = 1;
  // One step runs with all of these dead before the 209 UFO is built.
  w.Step();

  // 209 hovers over the player among the aliens, shooting, and shots glance off it.
  w.map.kind = 209;
  int32_t hover[11] = {};
  size_t mark = SoundMark();
  // Kind 209 starts in HoverAndShoot on update layer 2. After 40 steps it sits at y 80, 240 above
  // the player's y of 320, with its shadow at 140.
  DemoUfoTask* gunship = new DemoUfoTask(340, 0, hover, 0, &w.map);
  EXPECT_EQ(gunship->updateLayer, 2);
  EXPECT_EQ(gunship->phase, UfoPhase::HoverAndShoot);
  w.Step(40);
  EXPECT_EQ(gunship->y, 80) << "240 above the player";
  EXPECT_EQ(gunship->shadowY, 140);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 3) << "frames 5, 16 and 36";
  EXPECT_FALSE(TasksOf<DemoBulletTask>(8).empty());
  mark = SoundMark();
  // hitResult is set before each of the two steps. The Invalid sound plays once, so a contact held
  // over two frames sounds only at its start.
  gunship->hitResult = 3;
  w.Step();
  gunship->hitResult = 3;
  w.Step();
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Invalid), 1) << "once per new contact";
  // The word -1 sends it to OpenHatch and moves it to draw layer 6.
  hover[0] = -1;
  w.Step();
  EXPECT_EQ(gunship->phase, UfoPhase::OpenHatch);
  EXPECT_EQ(gunship->drawLayer, 6);
}

// Kind 210 starts Damaged at (340, 100) and stays still while its word is 0. With 2 it shakes
// within 4 pixels over 24 steps and plays two Explode sounds. With 4 it crashes to ViewOffset.x +
// 340 and y 140, where its shadow lies.
TEST(DemoUfoTest, TheDamagedUfoShakesBurnsAndCrashesWhereItsShadowLies) {
  FieldWorld w;
  w.map.kind = 210;
  int32_t slots[11] = {};
  DemoUfoTask* ufo = new DemoUfoTask(340, 100, slots, 0, &w.map);
  EXPECT_EQ(ufo->phase, UfoPhase::Damaged);
  w.Step(20);
  EXPECT_EQ(ufo->x, 340) << "still while the word is 0";
  slots[0] = 2;
  size_t mark = SoundMark();
  std::vector<double> xs;
  for (int i = 0; i < 24; ++i) {
    w.Step();
    xs.push_back(ufo->x);
  }
  double low = xs[0], high = xs[0];
  for (double x : xs) {
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_LE(high - low, 4.0);
  EXPECT_GT(high - low, 0.0) << "it shakes";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Explode), 2);
  slots[0] = 4;
  w.Step();
  EXPECT_EQ(ufo->phase, UfoPhase::Crashed);
  EXPECT_EQ(ufo->x, ViewOffset.x + 340);
  EXPECT_EQ(ufo->y, 140);
  EXPECT_EQ(ufo->shadowY, 140);
}

TEST(DemoUfoTest, TheWreckLetsItsPilotOutNinetyFramesAfterTheOrderHoweverLongItLay) {
  // Whether the wreck lies for 10 frames or 200, order 5 gives Released exactly 90 steps later,
  // with one Flyerlien commanded by slots[1]. Sixty steps after that the word becomes 6.
  for (int lying : {10, 200}) {
    SCOPED_TRACE(lying);
    FieldWorld w;
    w.map.kind = 210;
    int32_t slots[11] = {};
    DemoUfoTask* ufo = new DemoUfoTask(340, 100, slots, 0, &w.map);
    slots[0] = 4;
    w.Step(lying);
    ASSERT_EQ(ufo->phase, UfoPhase::Crashed);
    EXPECT_TRUE(TasksOf<FlyerlienTask>(2).empty());
    slots[0] = 5;
    EXPECT_EQ(StepUntil(w, [&] { return ufo->phase == UfoPhase::Released; }, 200), 90);
    const std::vector<FlyerlienTask*> pilot = TasksOf<FlyerlienTask>(2);
    ASSERT_EQ(pilot.size(), 1u);
    EXPECT_EQ(pilot[0]->command, &slots[1]);
    EXPECT_EQ(StepUntil(w, [&] { return slots[0] == 6; }, 100), 60) << "out, and the UFO says so";
    EXPECT_GT(pilot[0]->y, 160) << "told to walk a tile down";
  }
}

TEST(BunshinLightTest, GlidesToItsTileInFortyMovesSnapsToItAndFades) {
  // Both noAlien values must pass the same checks: width 20 after 10 steps, phase 1 by step 61,
  // and 40 steps later the light at (180, 250) with vx 0. Shrinking 2 a frame from 20, it dies 10
  // steps after that.
  for (uint8_t noAlien : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(static_cast<int>(noAlien));
    FieldWorld w;
    w.map.kind = 210;
    BunshinLightTask* light = new BunshinLightTask(0, 0, 170, 0, &w.map, noAlien);
    w.Step(10);
    EXPECT_EQ(light->width, 20) << "grown to 20";
    w.Step(51);
    EXPECT_EQ(light->phase, 1);
    w.Step(40);
    EXPECT_EQ(light->x, 160 + 20) << "snapped to its tile";
    EXPECT_EQ(light->y, 240 + 10);
    EXPECT_EQ(light->vx, 0);
    const int faded = StepUntil(w, [&] { return light->dead != 0; }, 30);
    EXPECT_EQ(faded, 10) << "shrinks 2 a frame from 20";
  }
}

// The alien waits in phase 0 on draw layer 11. Word 1 starts the blinking, and one Defeat sound
// plays before it writes 2, between 230 and 242 steps after the blink sample, and dies.
TEST(GrayAlienDemoTest, BlinksOnItsOrderBurstsAndAnswersTwoAfterward) {
  FieldWorld w;
  w.map.kind = 211;
  int32_t word = 0;
  GrayAlienDemoTask* gray = new GrayAlienDemoTask(&word, &w.map);
  w.Step(30);
  EXPECT_EQ(gray->phase, 0);
  EXPECT_EQ(gray->drawLayer, 11);
  word = 1;
  w.Step(3);
  std::vector<int> lists;
  for (int i = 0; i < 4; ++i) {
    w.Step();
    lists.push_back(gray->drawLayer);
  }
  EXPECT_EQ(lists, (std::vector<int>{11, 0, 0, 11})) << "frames 3 to 6: seen on 2 and 3 of every 4";
  size_t mark = SoundMark();
  const int answered = StepUntil(w, [&] { return word == 2; }, 400);
  EXPECT_GE(answered, 230);
  EXPECT_LE(answered, 242);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Defeat), 1);
  EXPECT_EQ(gray->dead, 1);
}

// The ship writes 2 within 61 steps. Word 3 starts the barrage: four Laser sounds, every laser on
// list 8 in ToTarget mode, and none ever on list 6.
TEST(TimeShipTest, ItsBarrageLasersBurstOnTheHullOutsideTheCollisionLayers) {
  FieldWorld w;
  w.map.kind = 250;
  int32_t word = 0;
  TimeShipTask* ship = new TimeShipTask(&word, &w.map);
  w.Step(61);
  ASSERT_EQ(word, 2);
  word = 3;
  size_t mark = SoundMark();
  int lasers = 0;
  for (int i = 0; i < 150; ++i) {
    w.Step();
    for (const LaserBulletTask* l : TasksOf<LaserBulletTask>(8)) {
      EXPECT_EQ(l->mode, LaserBulletTask::ToTarget);
      // The bounds read ship->x at every step, so they follow the ship if it moves.
      EXPECT_GE(l->targetX, ship->x + 20);
      EXPECT_LE(l->targetX, ship->x + 140);
    }
    lasers = std::max(lasers, static_cast<int>(TasksOf<LaserBulletTask>(8).size()));
    EXPECT_TRUE(TasksOf<LaserBulletTask>(6).empty()) << "never enemy fire";
  }
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Laser), 4);
  EXPECT_GE(lasers, 1);
}

}  // namespace
