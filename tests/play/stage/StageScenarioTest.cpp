// Whole stages run by the real program, headless, frame by frame: the intro and the alien entry, clearing
// by shots and by burial, climbing out and rescue, time-up and count madness, a miss, GAME OVER and an
// extra life. The play invariants are checked after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/PlayTestSupport.h"
#include "play/StageFixture.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"
#include "support/GeneratedTune.h"

namespace {

using play_test::Aliens;
using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::LiveAliens;
using play_test::SoundMark;
using play_test::StageFlow;
using testing_support::ScenarioHarness;

// The generated story stages 1 ("s1", plain walkers) and 5 ("s5", digging unlocked, Mars aliens).
class StageScenario : public play_test::StageFixture {
 protected:
  void SetUp() override {
    // Every test in this fixture starts one of these two maps, so a missing map fails here in
    // SetUp.
    ASSERT_TRUE(data_.HasMap("s1")) << "the generated story chain";
    ASSERT_TRUE(data_.HasMap("s5"));
  }
};

TEST_F(StageScenario, StoryStageOneFromTheBannerToTheNextMapByShots) {
  Start("s1");
  size_t mark = SoundMark();
  // The intro: nothing is placed and the input is off until play begins.
  RunUntil([] { return StageFlow() != nullptr && StageFlow()->phase == StageWipeOut; }, 200, "the intro ends");
  // The banner holds for 122 frames at full alpha, with input still off.
  EXPECT_EQ(H().FramesRun(), 122) << "the banner stays 122 frames";
  EXPECT_EQ(StageFlow()->titleAlpha, 255);
  EXPECT_EQ(StageState.inputEnabled, 0);
  RunUntil([] { return StageFlow()->phase == StageEntry; }, 100, "the wipe ends");
  // The wipe takes the next 65 frames.
  EXPECT_EQ(H().FramesRun(), 122 + 65);
  // The aliens appear one by one, 40 frames apart, in slots 0, 2 and 4.
  std::vector<int64_t> appeared;
  RunUntil(
      [&] {
        // A frame number is recorded each time the alien count grows. One entry per frame is
        // enough, since the aliens come 40 frames apart.
        if (Aliens().size() > appeared.size()) appeared.push_back(H().FramesRun());
        return StageFlow()->phase == StagePlay;
      },
      300, "the entry ends");
  ASSERT_EQ(appeared.size(), 3u);
  EXPECT_EQ(appeared[1] - appeared[0], 40);
  EXPECT_EQ(appeared[2] - appeared[1], 40);
  EXPECT_EQ(H().FramesRun() - appeared[2], 40) << "play follows one act after the last alien";
  const std::vector<Alien*> aliens = Aliens();
  for (size_t i = 0; i < aliens.size(); ++i) {
    // Slots 0, 2 and 4 put the aliens at x 760, with y values of 80, 320 and 560.
    EXPECT_EQ(aliens[i]->x, 760);
    EXPECT_EQ(aliens[i]->y, 80 + 240 * static_cast<int>(i));
    EXPECT_EQ(aliens[i]->state, AlienAppear) << "waiting for the go";
  }
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Appear), 3);
  EXPECT_EQ(ProgressFlags.kindMet[0], 1);

  RunUntil([] { return StageState.stageGo == 1; }, 30, "play opens");
  // The flow's frame counter reads 21 when stageGo turns on, matching the 21-frame clear of the
  // empty line-up test.
  EXPECT_EQ(StageFlow()->frame, 21) << "play opens in its 20th frame";
  EXPECT_EQ(StageState.inputEnabled, 1);
  EXPECT_EQ(StageState.aliensLeft, 3);
  EXPECT_EQ(StageState.madnessThreshold, 1);
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/bgm1.ptcop");
  const std::vector<TimeUpCountTask*> timers = play_test::TasksOf<TimeUpCountTask>(8);
  ASSERT_EQ(timers.size(), 1u);
  // With 3 aliens, the limit is 3 × 29 × 60 = 5220 frames, which is StageTimeLimit(3). The timer
  // has already counted one frame.
  EXPECT_EQ(timers[0]->framesLeft, 3 * 29 * 60 - 1) << "it counted once in the frame it was made";
  EXPECT_EQ(ProgressFlags.menuUnlocked[3], 1);
  EXPECT_EQ(PlayRecords.storyStageRecord, 1);
  Run(1);
  for (Alien* a : Aliens()) {
    EXPECT_EQ(a->state, AlienWalk);
  }

  // Three shots for each alien; the others wait shut in, so that none catches the player meanwhile.
  ParkAll();
  mark = SoundMark();
  // Each alien takes three shots. Per alien, two of them sound GunHit and the third sounds Defeat,
  // giving 6 and 3 in all.
  for (Alien* a : Aliens()) ShootDown(a);
  const std::vector<int> effects = EffectsStartedSince(mark);
  EXPECT_EQ(CountOf(effects, SoundEffect::GunHit), 6);
  EXPECT_EQ(CountOf(effects, SoundEffect::Defeat), 3);
  EXPECT_EQ(StageState.aliensLeft, 0);
  // Each alien shot down is worth 100 points.
  EXPECT_EQ(RunState.score, 300);
  Run(1);
  EXPECT_EQ(StageFlow()->phase, StageClear);
  EXPECT_EQ(StageState.inputEnabled, 0);
  EXPECT_STREQ(SoundEffect::currentTune, "") << "the stage tune stops at the clear";

  RunUntil([] { return StageState.victoryPose == 1; }, 100, "the victory pose");
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/clear.ptcop");
  const int64_t fanfare = H().FramesRun();
  RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the next map is requested");
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  // The time from the fanfare's start to the scene request, in seconds at 60 frames a second, must
  // still fall within the generated clear tune.
  EXPECT_TRUE(testing_support::GeneratedTune("clear").SoundsAt(static_cast<double>(H().FramesRun() - fanfare) / 60))
      << "the fanfare, played once, rings until the wipe has closed";
  EXPECT_STREQ(NextMapName, "s2");
  EXPECT_EQ(RunState.round, 2);
  EXPECT_EQ(RunState.score, 300 + 500 + 500 + 1000) << "the life icons turned into points";
}

TEST_F(StageScenario, DigTrapAndBuryScoresMoreTheSoonerTheAlienIsBuried) {
  struct Case {
    int wait;  // frames the alien spends in the hole before the fill starts
    int32_t points;
  };
  // Filling at once scores 600, while waiting 150 frames first scores 400.
  for (const Case& c : {Case{0, 600}, Case{150, 400}}) {
    Start("s5");
    RunToPlay();
    std::vector<Alien*> aliens;
    for (Alien* live : LiveAliens()) {
      // Kind 3 is the Mars alien. The other two live aliens are shooters, which are not used here.
      if (live->kind == 3) aliens.push_back(live);
    }
    ASSERT_EQ(aliens.size(), 3u) << "the three Mars aliens of stage 5's line-up (beside two shooters)";
    Alien* a = aliens[0];
    KeepOnly({a});
    Park(a, 0);  // while the player digs below itself
    // The hole tile is the one 40 pixels below the player, and it must be floor before digging.
    const int hole = play_test::FieldTileIndex(Player()->x, Player()->y + 40);  // below the player
    ASSERT_EQ(Layer().TileClassOf(hole), kTileFloor);
    size_t mark = SoundMark();
    H().PressKey(KeyCode::X);
    // X is held until the hole depth reaches 70, which the test treats as a full hole.
    RunUntil([&] { return Layer().holeDepth[hole] >= 70; }, 100, "the hole is dug");
    H().ReleaseKey(KeyCode::X);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Dig), 3) << "digging, deeper, a hole";
    EXPECT_EQ(Layer().tiles[hole], 15);

    // It walks into the hole.
    a->x = Player()->x;
    a->y = Player()->y + 40;
    a->vx = a->vy = 0;
    a->phase = 0;
    mark = SoundMark();
    Run(1);
    ASSERT_EQ(a->state, AlienInHole);
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Fall), 1);
    Run(c.wait);
    const int scoreBefore = RunState.score;
    mark = SoundMark();
    H().PressKey(KeyCode::C);
    // The test also stops if the alien was removed from the list instead of being left marked
    // dead.
    RunUntil([&] { return a->dead == 1 || Aliens().empty(); }, 120, "the alien is buried");
    H().ReleaseKey(KeyCode::C);
    EXPECT_EQ(RunState.score - scoreBefore, c.points) << "waited " << c.wait;
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Defeat), 1);
    EXPECT_EQ(StageState.aliensLeft, 0);
    Run(1);
    EXPECT_EQ(StageFlow()->phase, StageClear);
    RunUntil([] { return SceneRequest == kSceneLoadMap; }, 500, "the next map");
    EXPECT_STREQ(NextMapName, "s6");
    EXPECT_EQ(H().CloseAndWait(), 0);
  }
}

TEST_F(StageScenario, ATrappedAlienClimbsOutAfter400FramesAndARescuerFreesItSooner) {
  Start("s5");
  RunToPlay();
  std::vector<Alien*> aliens = LiveAliens();
  ASSERT_GE(aliens.size(), 2u);
  Alien* lone = aliens[0];
  Alien* other = aliens[1];
  KeepOnly({lone, other});
  Park(other, 0);

  // The tile is column 4, row 12 of a 21-wide field, so its index is 12 × 21 + 4 = 256.
  DropIntoNewHole(lone, 4, 12);
  Run(398);
  EXPECT_EQ(lone->state, AlienInHole);
  // At frame 398 of 400, the alien is inside the last 60 frames and blinks its warning.
  EXPECT_EQ(lone->escapeBlink, 1) << "the warning in the last 60 frames";
  Run(2);
  EXPECT_EQ(lone->state, AlienClimbOut) << "out after 400 frames";
  // After the climb-out, the tile holds value 1 again, the same value the time-up test writes to
  // fill a hole.
  EXPECT_EQ(Layer().tiles[12 * 21 + 4], 1);

  // A hole partly filled: alone it would need 1,200 frames; a comrade on the tile frees it in 30.
  RunUntil([&] { return lone->state == AlienWalk; }, 40, "climbed out");
  DropIntoNewHole(lone, 4, 12);
  // Depth 20 with tile value 13 stands for a partly filled hole.
  Layer().holeDepth[12 * 21 + 4] = 20;
  Layer().tiles[12 * 21 + 4] = 13;
  // The point (160, 480) is 4 × 40 by 12 × 40, which puts the comrade on the trapped alien's tile.
  other->x = 160;
  other->y = 480;
  other->vx = other->vy = 0;
  other->phase = 0;
  other->state = AlienWalk;
  Run(1);
  EXPECT_EQ(other->state, AlienRescue);
  RunUntil([&] { return lone->state == AlienClimbOut; }, 31, "the rescue");
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageScenario, TimeUpDrivesEveryAlienMadAndBurialsScoreNothing) {
  Start("s1");
  RunToPlay();
  ParkAll();
  TimeUpCountTask* timer = play_test::TasksOf<TimeUpCountTask>(8).front();
  // 1802 frames are left. The alarm sounds within three frames of this.
  timer->framesLeft = 1802;
  size_t mark = SoundMark();
  Run(3);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Alarm), 1);
  RunUntil([] { return StageState.scoreShown == 0; }, 200, "the bar takes the score's place");
  // 1802 − 3 − 120 = 1679, so the score display gave way to the bar 120 frames after those first
  // three.
  EXPECT_EQ(timer->framesLeft, 1679);
  for (Alien* a : LiveAliens()) {
    // 1.5 is the walk speed before madness, as in the count test. 3.0 after time-up is the mad
    // speed.
    EXPECT_EQ(a->walkSpeed, 1.5);
  }
  RunUntil([] { return StageState.timeUp == 1; }, 1700, "the time runs out");
  EXPECT_EQ(timer->x, 660);
  EXPECT_EQ(timer->y, 8);
  // The threshold is raised to 100, so any count left is at or below it and every walking alien
  // goes mad.
  EXPECT_EQ(StageState.madnessThreshold, 100);
  Run(1);
  for (Alien* a : LiveAliens()) {
    if (a->state == AlienWalk) {
      EXPECT_EQ(a->walkSpeed, 3.0);
    }
  }
  EXPECT_EQ(StageFlow()->phase, StagePlay) << "TIME UP does not end the stage";
  // A burial now scores nothing.
  Alien* a = LiveAliens().front();
  DropIntoNewHole(a, 4, 12);
  Run(2);
  const int scoreBefore = RunState.score;
  // The hole is filled directly by setting depth 0 and tile 1, so the burial happens without the
  // fill key.
  Layer().holeDepth[12 * 21 + 4] = 0;
  Layer().tiles[12 * 21 + 4] = 1;
  Run(1);
  EXPECT_EQ(a->dead, 1);
  EXPECT_EQ(RunState.score, scoreBefore);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageScenario, TheLastAlienGoesMadWhenTheCountFallsToTheThreshold) {
  Start("s1");
  RunToPlay();
  std::vector<Alien*> aliens = LiveAliens();
  ASSERT_EQ(aliens.size(), 3u);
  ParkAll();
  ShootDown(aliens[0]);
  Run(1);
  // With two aliens left and a threshold of 1, the last one still walks at 1.5.
  EXPECT_EQ(aliens[2]->walkSpeed, 1.5) << "two left, threshold 1";
  ShootDown(aliens[1]);
  Run(1);
  EXPECT_EQ(StageState.aliensLeft, 1);
  RunUntil([&] { return aliens[2]->state == AlienWalk; }, 60, "walking");
  Run(1);
  // One alien left meets the threshold of 1, so its speed doubles to 3.0 on its next walking
  // frame.
  EXPECT_EQ(aliens[2]->walkSpeed, 3.0);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageScenario, AMissWithLivesLeftReplaysTheSameMapKeepingTheScore) {
  Start("s5");
  RunToPlay();
  ParkAll();
  RunState.score = 1234;
  Alien* a = LiveAliens().front();
  const PlayerTask* p = Player();
  size_t mark = SoundMark();
  // Placing the alien on the player brings the catch within two frames. hp drops below 1 and the
  // flow enters the miss phase.
  a->x = p->x;  // onto the player
  a->y = p->y;
  Run(2);
  EXPECT_EQ(a->state, AlienCatchPlayer);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Eat), 1);
  EXPECT_LT(StageState.hp, 1);
  EXPECT_EQ(StageFlow()->phase, StageMiss);
  EXPECT_EQ(RunState.missedKind, 5);
  EXPECT_EQ(RunState.restartKind, 5);
  RunUntil([] { return std::strcmp(SoundEffect::currentTune, "./bgm/miss.ptcop") == 0; }, 100, "the miss tune");
  const int64_t tune = H().FramesRun();
  RunUntil([] { return SceneRequest == kSceneLoadMap; }, 400, "the stage is replayed");
  EXPECT_TRUE(testing_support::GeneratedTune("miss").SoundsAt(static_cast<double>(H().FramesRun() - tune) / 60))
      << "the miss tune, played once, lasts until the stage starts again";
  // One of the three lives is spent, and the same map is requested again.
  EXPECT_EQ(RunState.lives, 2);
  EXPECT_STREQ(NextMapName, "s5");
  Run(2);
  ASSERT_NE(StageFlow(), nullptr);
  EXPECT_STREQ(StageFlow()->map->name, "s5");
  EXPECT_EQ(StageFlow()->phase, StageIntro);
  EXPECT_EQ(RunState.score, 1234);
  // The replay keeps the score and missedKind but restores hp to 3.
  EXPECT_EQ(StageState.hp, 3);
  EXPECT_EQ(RunState.missedKind, 5);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageScenario, GameOverWaitsForADecidePressThenReturnsToTheTitle) {
  Start("s1");
  RunToPlay();
  RunState.lives = 0;
  RunState.score = 4321;
  Alien* a = LiveAliens().front();
  a->x = Player()->x;
  a->y = Player()->y;
  RunUntil([] { return StageFlow()->gameOverAlpha == 255; }, 500, "GAME OVER shows");
  Run(200);
  // 200 frames without a key press leave the flow in the miss phase with no scene request.
  EXPECT_EQ(StageFlow()->phase, StageMiss) << "no key, no change";
  EXPECT_EQ(SceneRequest, kSceneNone);
  size_t mark = SoundMark();
  H().PressKey(KeyCode::Z);
  Run(1);
  H().ReleaseKey(KeyCode::Z);
  EXPECT_EQ(StageFlow()->phase, StageGameOver);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Defeat), 1);
  // The fade steps down by 8 from 255 and ends at 0 or below, 32 frames on.
  Run(31);
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_EQ(RunState.score, 4321);
  H().RunFrames(1);
  EXPECT_EQ(SceneRequest, kSceneToTitle);
  // The title request clears the score, and two frames later the logo scene has reset lives to 3.
  EXPECT_EQ(RunState.score, 0);
  H().RunFrames(2);
  EXPECT_EQ(LoopState.inPlay, 0) << "the logo scene";
  EXPECT_EQ(RunState.lives, 3);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageScenario, CrossingTenThousandOnAStoryStageGivesALife) {
  Start("s1");
  RunToPlay();
  ParkAll();
  // 9900 plus one alien's 100 points is exactly 10000, which gives one life and one OneUp sound.
  RunState.score = 9900;
  const int livesBefore = RunState.lives;
  size_t mark = SoundMark();
  ShootDown(LiveAliens().front());
  EXPECT_EQ(RunState.score, 10000);
  EXPECT_EQ(RunState.lives, livesBefore + 1);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::OneUp), 1);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

}  // namespace
