// The final UFO boss in the running program on the last arcade stage (the generated map a31): it descends
// with its looped sound and opens play with the first four summons; its summoning beams bring aliens while
// the counts rise; a stomp sets lines of fire; a leg knocked into a hole the player dug is buried by the
// player's filling and lost; with all four legs lost the body falls, explodes every 12 frames, lets its
// pilot out and the stage is cleared once the last alien is gone, on to the next map; and a miss restarts
// the stage with the boss hovering and its legs in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Sound.h"
#include "play/BossTestSupport.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/FinalUfoFootTask.h"
#include "play/aliens/FinalUfoTask.h"
#include "play/aliens/GrayAliens.h"
#include "play/projectiles/FireTask.h"
#include "play/projectiles/SetAlienBeamTask.h"
#include "play/projectiles/SetStompFire.h"

namespace {

using play_test::Aliens;
using play_test::BossBody;
using play_test::BossLeg;
using play_test::BossLegs;
using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::SoundMark;
using play_test::TasksOf;

class FinalUfoScenario : public play_test::StageFixture {
 protected:
  // Frames checked against the boss invariants as well.
  void RunBoss(int frames) {
    for (int f = 0; f < frames; ++f) {
      Run(1);
      ASSERT_EQ(play_test::BossInvariantViolation(), "") << "after frame " << H().FramesRun();
    }
  }
  void RunBossUntil(const std::function<bool()>& condition, int maxFrames, const char* what) {
    for (int f = 0; f < maxFrames && !condition(); ++f) {
      Run(1);
      ASSERT_EQ(play_test::BossInvariantViolation(), "") << "after frame " << H().FramesRun();
    }
    ASSERT_TRUE(condition()) << what << " within " << maxFrames << " frames";
  }

  // The arcade boss stage from its banner until the boss has opened play (its first jump begins).
  void StartBossStage() {
    Start("a31");
    RunBossUntil([] { return BossBody() != nullptr && BossBody()->phase == FinalUfoTask::kJump; }, 2000,
                 "the boss opens play");
  }

  // The boss held still (as after a miss) with its legs standing idle at their places, and the summoned
  // aliens removed, so the player can work on the legs undisturbed.
  void HoldTheBossStill() {
    FinalUfoTask* body = BossBody();
    body->phase = FinalUfoTask::kPlayerDead;
    body->frame = 0;
    body->vx = body->vy = body->aux = 0;
    for (Alien* a : Aliens()) {
      if (dynamic_cast<FinalUfoFootTask*>(a) == nullptr) a->dead = 1;
    }
  }

  // Walks the player along the grid: first along x, then along y, holding the arrow keys.
  void WalkTo(int col, int row, bool xFirst = true) {
    auto along = [&](bool horizontal) {
      for (int f = 0; f < 400; ++f) {
        PlayerTask* p = Player();
        const double pos = horizontal ? p->x : p->y;
        const double goal = (horizontal ? col : row) * 40.0;
        H().ReleaseAllKeys();
        if (pos == goal) return;
        H().PressKey(horizontal ? (pos < goal ? KeyCode::Right : KeyCode::Left)
                                : (pos < goal ? KeyCode::Down : KeyCode::Up));
        RunBoss(1);
      }
      FAIL() << "the player did not reach tile " << col << "," << row;
    };
    along(xFirst);
    along(!xFirst);
    H().ReleaseAllKeys();
    RunBoss(2);
  }

  int Tile(int col, int row) { return row * 21 + col; }
};

TEST_F(FinalUfoScenario, TheBossDescendsWithItsLoopedSoundAndOpensPlayWithFourSummons) {
  Start("a31");
  const size_t start = SoundMark();
  RunUntil([] { return BossBody() != nullptr; }, 1000, "the boss is made in the entry");
  FinalUfoTask* body = BossBody();
  EXPECT_EQ(body->phase, FinalUfoTask::kDescent);
  EXPECT_EQ(StageState.stageGo, 0) << "the stage waits for the boss";
  EXPECT_NE(body->picture, 0) << "the boss stage lists ufo2";
  EXPECT_EQ(CountOf(EffectsStartedSince(start), SoundEffect::Ufo), 1) << "the descent sound starts at once";

  // The sound is started again whenever it has stopped, during the first 120 frames of the descent.
  const SoundHandle ufo = SoundEffect::effectHandles[SoundEffect::Ufo];
  RunBossUntil([&] { return body->frame == 60; }, 100, "the descent goes on");
  EXPECT_EQ(IsSoundPlaying(ufo), 1);
  size_t mark = SoundMark();
  RunBoss(1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Ufo), 0) << "not while it sounds";
  HaltSound(ufo);
  mark = SoundMark();
  RunBoss(1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Ufo), 1) << "looped once it has ended";
  RunBossUntil([&] { return body->frame == 121; }, 100, "the descent goes on");
  EXPECT_EQ(StageState.facing, kDirUp) << "the player turned to the UFO at frame 10";
  HaltSound(ufo);
  mark = SoundMark();
  RunBossUntil([&] { return body->phase != FinalUfoTask::kDescent; }, 10, "the UFO hovers");
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Ufo), 0) << "no more after frame 120";
  EXPECT_EQ(body->phase, FinalUfoTask::kShutterOpens);
  EXPECT_EQ(body->altitude, FinalUfoTask::kHoverAltitude);
  EXPECT_EQ(body->shadowAlpha, 80);

  // The pilot shows itself and the legs come down, then the first four beams at 60, 90, 120 and 150.
  const size_t laugh = SoundMark();
  RunBossUntil([&] { return body->phase == FinalUfoTask::kFirstSummons; }, 1000, "the legs are down");
  EXPECT_EQ(CountOf(EffectsStartedSince(laugh), SoundEffect::Warai), 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(laugh), SoundEffect::Door), 2) << "the shutter opens and closes";
  std::vector<int> types;
  while (body->phase == FinalUfoTask::kFirstSummons) {
    const int frameBefore = body->frame;
    const size_t before = TasksOf<SetAlienBeamTask>(8).size();
    RunBoss(1);
    const std::vector<SetAlienBeamTask*> beams = TasksOf<SetAlienBeamTask>(8);
    if (beams.size() > before) {
      types.push_back(beams.back()->type);
      EXPECT_TRUE(frameBefore == 60 || frameBefore == 90 || frameBefore == 120 || frameBefore == 150) << frameBefore;
    }
  }
  EXPECT_EQ(types, (std::vector<int>{0, 6, 2, 3}));
  EXPECT_EQ(StageState.bossSummonsA, 2);
  EXPECT_EQ(StageState.bossSummonsB, 2);
  for (int i = 0; i < 4; ++i) {
    FinalUfoFootTask* leg = BossLeg(i);
    ASSERT_NE(leg, nullptr) << i;
    EXPECT_EQ(leg->state, AlienWalk) << i;
    EXPECT_EQ(leg->x, FinalUfoTask::kLegPlaceX[i]) << i;
    EXPECT_EQ(leg->y, FinalUfoTask::kLegPlaceY[i]) << i;
  }

  RunBossUntil([&] { return body->phase == FinalUfoTask::kJump; }, 400, "play opens");
  EXPECT_EQ(StageState.aliensLeft, 1000);
  RunBossUntil([] { return StageState.stageGo == 1; }, 200, "the stage flow starts play");
  // The UFO is on the picture: the dark purple underside of its disc over the pale paving.
  RunBoss(1);
  const uint32_t pixel = H().Pixel(static_cast<int>(body->x) - ViewOffset.x + 60,
                                   static_cast<int>(body->y + body->altitude) - ViewOffset.y + 60);
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  EXPECT_GT(b, g + 30) << std::hex << pixel;
  EXPECT_GT(r, g) << std::hex << pixel;
  EXPECT_LT(r + g + b, 400) << "darker than the paving";
}

TEST_F(FinalUfoScenario, SummoningBeamsBringAliensWhileTheCountsRise) {
  StartBossStage();
  FinalUfoTask* body = BossBody();
  HoldTheBossStill();
  RunBoss(1);
  ASSERT_EQ(StageState.bossSummonsA, 0);
  ASSERT_EQ(StageState.bossSummonsB, 0);
  body->phase = FinalUfoTask::kSummoning;
  body->frame = 0;
  std::vector<int> counts;
  RunBossUntil(
      [&] {
        counts.push_back(StageState.bossSummonsA + StageState.bossSummonsB);
        return body->phase != FinalUfoTask::kSummoning;
      },
      2000, "the summoning ends");
  EXPECT_EQ(body->phase, FinalUfoTask::kJump) << "four legs stand";
  EXPECT_GE(StageState.bossSummonsA, 2);
  EXPECT_GE(StageState.bossSummonsB, 2);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << "nothing summoned was lost";
  // The beams on their way land and blink, then each makes its alien at its tile.
  const std::vector<SetAlienBeamTask*> beams = TasksOf<SetAlienBeamTask>(8);
  ASSERT_FALSE(beams.empty());
  body->phase = FinalUfoTask::kPlayerDead;
  const size_t aliensBefore = Aliens().size();
  RunBossUntil([] { return TasksOf<SetAlienBeamTask>(8).empty(); }, 400, "every beam made its alien");
  EXPECT_EQ(Aliens().size(), aliensBefore + beams.size());
  for (Alien* a : Aliens()) {
    if (dynamic_cast<FinalUfoFootTask*>(a) != nullptr) continue;
    EXPECT_NE(a->picture, 0) << "the stage lists the sheet of kind " << a->kind;
    EXPECT_EQ(FloorMod40(static_cast<int>(a->x)), 0) << "made on a tile";
  }
}

TEST_F(FinalUfoScenario, AStompLandsOnThePlayerWithLinesOfFire) {
  StartBossStage();
  FinalUfoTask* body = BossBody();
  HoldTheBossStill();
  RunBoss(1);
  // The player below leg 2; the body picks the nearest leg and stomps.
  WalkTo(8, 11);
  body->phase = FinalUfoTask::kChooseLeg;
  body->frame = 0;
  RunBossUntil([&] { return body->frame > 10; }, 20, "a leg is chosen");
  ASSERT_EQ(body->chosenLeg, 2);
  FinalUfoFootTask* leg = BossLeg(2);
  RunBossUntil([&] { return leg->phase == FinalUfoFootTask::kStomping; }, 300, "the leg aims and stomps");
  EXPECT_EQ(leg->aimX, 320) << "aimed at the player's tile";
  EXPECT_EQ(leg->aimY, 440);
  const size_t mark = SoundMark();
  RunBossUntil([&] { return body->legCommand[2] == FinalUfoTask::kLegIdle; }, 40, "the stomp lands");
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Quake), 1);
  EXPECT_EQ(TasksOf<SetStompFire>(8).size(), 4u);
  EXPECT_EQ(leg->x, 320);
  EXPECT_EQ(leg->y, 440);
  RunBoss(8);
  // Each line has lit the first floor tile of its direction.
  for (int t : {Tile(8, 10), Tile(8, 12), Tile(7, 11), Tile(9, 11)}) EXPECT_EQ(Layer().burning[t], 1) << t;
  EXPECT_TRUE(TasksOf<SetStompFire>(8).empty()) << "lines of one fire end after it";
  // The body recalls the leg to its place.
  RunBossUntil([&] { return body->phase == FinalUfoTask::kJump; }, 600, "the leg returns, then the summons");
  EXPECT_EQ(leg->x, 320);
  EXPECT_EQ(leg->y, 320);
}

TEST_F(FinalUfoScenario, ALegKnockedIntoADugHoleIsBuriedByFillingAndLost) {
  StartBossStage();
  FinalUfoTask* body = BossBody();
  HoldTheBossStill();
  RunBoss(1);
  FinalUfoFootTask* leg = BossLeg(2);  // at tile (8, 8)
  ASSERT_EQ(leg->x, 320);
  ASSERT_EQ(leg->y, 320);
  // Dig a hole left of the leg, from below it.
  WalkTo(7, 9);
  ASSERT_EQ(Player()->facing, kDirUp);
  H().PressKey(KeyCode::X);
  RunBossUntil([&] { return Layer().TileClassOf(Tile(7, 8)) == kTileHole; }, 200, "a complete hole");
  H().ReleaseAllKeys();
  RunBoss(2);
  EXPECT_EQ(leg->state, AlienWalk) << "a standing leg beside a hole stays out of it";
  // Shoot the leg from its right: it slides away from the player into the hole.
  WalkTo(11, 8);
  WalkTo(10, 8);
  ASSERT_EQ(Player()->facing, kDirLeft);
  const size_t shot = SoundMark();
  H().TapKey(KeyCode::Z);
  RunBossUntil([&] { return leg->state == AlienInHole; }, 60, "the leg falls in");
  EXPECT_EQ(leg->hp, 3) << "a shot never takes a leg's hit points";
  EXPECT_EQ(leg->x, 280);
  EXPECT_EQ(leg->y, 320);
  EXPECT_EQ(CountOf(EffectsStartedSince(shot), SoundEffect::Invalid), 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(shot), SoundEffect::Fall), 1);
  // Fill it from below.
  WalkTo(10, 10);
  WalkTo(7, 9);
  ASSERT_EQ(Player()->facing, kDirUp);
  const int scoreBefore = RunState.score;
  const size_t fill = SoundMark();
  H().PressKey(KeyCode::C);
  RunBossUntil([&] { return leg->state == AlienDying; }, 200, "the filled hole buries the leg");
  H().ReleaseAllKeys();
  EXPECT_EQ(CountOf(EffectsStartedSince(fill), SoundEffect::Defeat), 1);
  EXPECT_GT(RunState.score, scoreBefore);
  EXPECT_EQ(StageState.aliensLeft, 1000) << "a leg is not counted among the aliens";
  EXPECT_EQ(body->legX[2], -100);
  EXPECT_EQ(FinalUfoFootTask::legAlive[2], 0);
  // The chain blows up link by link every 6 frames; at 60 the leg reports its loss, which the body takes
  // in the same frame with an explosion of its own, and goes.
  std::vector<int> explodeFrames;
  while (!leg->dead) {
    const size_t before = SoundMark();
    const int f = leg->frame;
    EXPECT_EQ(body->phase, FinalUfoTask::kLegLost) << "the body stops while the chain blows up";
    EXPECT_EQ(body->hurtTimer, 0) << "and waits for it";
    RunBoss(1);
    if (CountOf(EffectsStartedSince(before), SoundEffect::Explode) > 0) explodeFrames.push_back(f);
  }
  EXPECT_EQ(explodeFrames, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
  EXPECT_EQ(body->legCommand[2], FinalUfoTask::kLegIdle) << "the body took the report";
  EXPECT_EQ(body->hurtTimer, 59);
  RunBoss(1);
  EXPECT_EQ(BossLeg(2), nullptr) << "the lost leg is deleted";
  EXPECT_EQ(body->phase, FinalUfoTask::kLegLost);
  EXPECT_EQ(body->lampCellX, 220);
  EXPECT_EQ(body->legsStanding, 3);
  RunBossUntil([&] { return body->phase != FinalUfoTask::kLegLost; }, 80, "the body shakes 60 frames");
  EXPECT_EQ(body->phase, FinalUfoTask::kJump) << "three legs go on jumping";
  EXPECT_EQ(body->lampCellX, 200);
}

TEST_F(FinalUfoScenario, AllFourLegsLostTheBodyFallsAndTheStageIsClearedOnToTheNextMap) {
  StartBossStage();
  FinalUfoTask* body = BossBody();
  HoldTheBossStill();
  RunBoss(1);
  // Each leg in turn: knocked into a hole made by hand and buried by filling the hole by hand.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    FinalUfoFootTask* leg = BossLeg(i);
    ASSERT_NE(leg, nullptr);
    RunBossUntil([&] { return leg->state == AlienWalk && leg->phase == 0; }, 400, "the leg stands");
    const int t = play_test::CentreTile(*leg);
    Layer().holeDepth[t] = 70;
    Layer().tiles[t] = 15;
    leg->state = AlienKnockBack;
    leg->pushSpeed = 0.1;
    RunBoss(1);
    ASSERT_EQ(leg->state, AlienInHole);
    Layer().holeDepth[t] = 0;
    Layer().tiles[t] = 1;
    RunBossUntil([&] { return BossLeg(i) == nullptr; }, 100, "the leg is lost");
    body->phase = FinalUfoTask::kLegLost;  // it was held still: let it handle the loss at once
    RunBossUntil([&] { return body->phase != FinalUfoTask::kLegLost; }, 100, "the loss is handled");
    if (i < 3) {
      body->phase = FinalUfoTask::kPlayerDead;
      body->vx = body->vy = body->aux = 0;
    }
  }
  ASSERT_EQ(body->phase, FinalUfoTask::kDefeat);
  // The body falls apart: an explosion sound every 12 frames for 240 frames, then the final blow.
  std::vector<int> explodeFrames;
  const int scoreBefore = RunState.score;
  while (body->phase == FinalUfoTask::kDefeat) {
    const size_t before = SoundMark();
    const int f = body->frame;
    RunBoss(1);
    const std::vector<int> ids = EffectsStartedSince(before);
    if (CountOf(ids, SoundEffect::Explode) > 0) explodeFrames.push_back(f);
    if (body->phase != FinalUfoTask::kDefeat) {
      EXPECT_EQ(CountOf(ids, SoundEffect::Clash), 1);
    }
  }
  // The phase's first update sees frame 1, so the first of them comes at 12 and the last at 228.
  ASSERT_EQ(explodeFrames.size(), 19u);
  for (size_t k = 0; k < explodeFrames.size(); ++k) EXPECT_EQ(explodeFrames[k], static_cast<int>(12 * (k + 1)));
  EXPECT_EQ(RunState.score - scoreBefore, 20000);
  EXPECT_EQ(body->drawLayer, 0) << "the body vanishes";
  EXPECT_EQ(StageState.bossCounting, 1);
  EXPECT_EQ(TasksOf<RubbleEffectTask>(8).size(), 24u);
  std::vector<GrayAlienGoldTask*> pilots = TasksOf<GrayAlienGoldTask>(2);
  ASSERT_EQ(pilots.size(), 1u) << "the pilot jumps out";
  // The census: the count of aliens left follows the living aliens.
  RunBoss(2);
  EXPECT_EQ(StageState.aliensLeft, static_cast<int>(play_test::LiveAliens().size()));
  EXPECT_GE(StageState.aliensLeft, 1);
  for (Alien* a : Aliens()) a->dead = 1;
  RunBoss(1);
  EXPECT_GE(StageState.aliensLeft, 1) << "the first frame without aliens keeps the count";
  RunBoss(1);
  EXPECT_EQ(StageState.aliensLeft, 0);
  RunBossUntil([] { return play_test::StageFlow() != nullptr && play_test::StageFlow()->phase == StageClear; }, 10,
               "the stage is cleared");
  RunUntil([] { return std::strcmp(NextMapName, "aend2") == 0; }, 3000, "the next map, aend1, is loaded");
  EXPECT_EQ(BossBody(), nullptr) << "the body goes with the scene";
  EXPECT_TRUE(BossLegs().empty());
}

TEST_F(FinalUfoScenario, AMissRestartsTheStageWithTheBossHoveringAndItsLegsInPlace) {
  StartBossStage();
  RunBossUntil([] { return StageState.stageGo == 1; }, 200, "play opens");
  RunBoss(30);
  const int livesBefore = RunState.lives;
  // A summoned alien walks onto the player and catches it.
  std::vector<Alien*> summoned;
  for (Alien* a : play_test::LiveAliens()) {
    if (dynamic_cast<FinalUfoFootTask*>(a) == nullptr && a->state == AlienWalk) summoned.push_back(a);
  }
  ASSERT_FALSE(summoned.empty());
  summoned.front()->x = Player()->x;
  summoned.front()->y = Player()->y;
  RunUntil([] { return play_test::StageFlow() != nullptr && play_test::StageFlow()->phase == StageMiss; }, 100,
           "the miss");
  EXPECT_EQ(RunState.restartKind, 131);
  // The same map again: the boss comes at the end of the intro, hovering, and puts its legs down at once.
  RunUntil([] { return BossBody() != nullptr && BossBody()->phase == FinalUfoTask::kRetryStart; }, 3000,
           "the boss on the retry");
  EXPECT_EQ(RunState.lives, livesBefore - 1);
  StageStartTask* flow = play_test::StageFlow();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->phase, StageWipeOut) << "made at the end of the intro";
  FinalUfoTask* body = BossBody();
  EXPECT_EQ(body->altitude, FinalUfoTask::kHoverAltitude);
  EXPECT_EQ(body->shadowAlpha, 80);
  RunBoss(2);
  for (int i = 0; i < 4; ++i) {
    FinalUfoFootTask* leg = BossLeg(i);
    ASSERT_NE(leg, nullptr) << i;
    EXPECT_EQ(leg->state, AlienWalk) << "no flight on a retry";
    EXPECT_EQ(leg->x, FinalUfoTask::kLegPlaceX[i]);
    EXPECT_EQ(leg->y, FinalUfoTask::kLegPlaceY[i]);
    EXPECT_EQ(leg->lift, 0);
  }
  RunBossUntil([&] { return body->phase == FinalUfoTask::kFirstSummons; }, 100, "the first summons");
  RunBossUntil([] { return !TasksOf<SetAlienBeamTask>(8).empty(); }, 100, "the first beam");
  EXPECT_EQ(body->frame, 61) << "its first beam 60 frames later";
  RunBossUntil([] { return StageState.stageGo == 1; }, 800, "play opens again");
  EXPECT_EQ(StageState.aliensLeft, 1000);
}

}  // namespace

namespace {

// The body, its legs, a stomp's fire lines and the beams on their way go with the scene however it ends:
// the title key, Escape or the window's close button.
TEST_F(FinalUfoScenario, TheBossAndEverythingItMadeGoWithTheSceneHoweverItEnds) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    StartBossStage();
    FinalUfoTask* body = BossBody();
    RunBossUntil([] { return StageState.stageGo == 1; }, 200, "play opens");
    // A leg stomping in front of the player's start, and a beam on its way.
    body->phase = FinalUfoTask::kChooseLeg;
    body->frame = 0;
    RunBossUntil([&] { return !TasksOf<SetStompFire>(8).empty(); }, 400, "a stomp sets its fire lines");
    SetAlienBeamTask::Spawn(body->CannonX(0), body->CannonY(), 100, 100, 5.0, 1, Map());
    RunBoss(1);
    if (way == 0) {
      H().PressKey(KeyCode::F2);
      Run(1);
      H().ReleaseKey(KeyCode::F2);
      Run(2);
      EXPECT_EQ(BossBody(), nullptr);
      EXPECT_TRUE(BossLegs().empty());
      EXPECT_TRUE(TasksOf<SetStompFire>(8).empty());
      EXPECT_TRUE(TasksOf<SetAlienBeamTask>(8).empty());
      for (uint8_t alive : FinalUfoFootTask::legAlive) EXPECT_EQ(alive, 0);
      EXPECT_EQ(H().CloseAndWait(), 0);
    } else {
      EXPECT_EQ(way == 1 ? H().EscapeAndWait() : H().CloseAndWait(), 0);
      for (int l = 0; l < kUpdateLayerCount; ++l) EXPECT_EQ(UpdateLayers[l].count, 0) << l;
      for (uint8_t alive : FinalUfoFootTask::legAlive) EXPECT_EQ(alive, 0);
    }
    harness_.reset();
  }
}

}  // namespace
