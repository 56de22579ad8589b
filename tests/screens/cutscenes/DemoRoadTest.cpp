// The whole road of the demo edition on the real loop, headless: from the title's Story through the
// opening, the twelve stages and the cutscenes between them to the closing scene, the logo and the title.
// Stages are cleared through the game state once play opens. Once the cutscenes are played to their ends
// with their lessons done by the player's keys; once each is skipped with three presses of the pause key,
// and the stage after each skipped lesson names the control it unlocked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Texts.h"
#include "play/PlayTestSupport.h"
#include "play/StageStartTask.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/ScreensFixture.h"
#include "screens/TitleScreenTask.h"
#include "screens/TutorialSkippedMessageTask.h"
#include "screens/cutscenes/LessonFixture.h"

namespace cutscene_test {
namespace {

class DemoRoadTest : public LessonFixture {
 protected:
  // Skips a cutscene with three presses of the pause key, a while into it.
  void SkipCutscene() {
    EXPECT_EQ(RunState.tutorialSkipped, 1);
    ASSERT_NE(Runner()->script, nullptr);
    Run(5);
    for (int i = 0; i < 3; ++i) PressPause();
    RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the skipped cutscene's end");
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
  }
  // Plays a cutscene to its end, doing its lesson as a player would.
  void PlayCutscene(int32_t kind) {
    ASSERT_NE(Runner()->script, nullptr);
    switch (kind) {
      case 200:
        PlayShotLesson();
        break;
      case 202:
        PlayDigLesson();
        break;
      case 203:
        PlayKnockBackLesson();
        break;
      case 204:
        PlayShieldLesson();
        break;
      default:
        break;
    }
    if (HasFatalFailure()) return;
    PlayUntil([] { return SceneRequest != kSceneNone; }, 6000, "the cutscene's end");
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_EQ(Banner()->phase, 0) << "played, not skipped";
    EXPECT_EQ(RunState.tutorialSkipped, kind == 201 ? 1 : 0) << "only a lesson clears the flag";
  }

  void ClearStage(int32_t stage, bool lessonsSkipped) {
    Run(1);
    const bool skippedBefore = lessonsSkipped;
    const bool named = skippedBefore && (stage == 1 || stage == 4 || stage == 7 || stage == 10);
    EXPECT_EQ(CountTasks<TutorialSkippedMessageTask>(), named ? 1 : 0) << "stage " << stage;
    EXPECT_EQ(CountTasks<HintMessageTask>(), named ? 0 : 1) << "stage " << stage;
    // The abilities of the lessons before the stage are on.
    EXPECT_EQ(RunState.digUnlocked, stage >= 4 ? 1 : 0) << "stage " << stage;
    EXPECT_EQ(RunState.shieldUnlocked, stage >= 10 ? 1 : 0) << "stage " << stage;
    RunUntil([] { return StageState.stageGo == 1; }, 1500, "play opens");
    for (Alien* a : play_test::Aliens()) a->dead = 1;
    StageState.aliensLeft = 0;
    RunUntil([] { return SceneRequest != kSceneNone; }, 1500, "the stage's next map");
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
  }

  void PlayClosingScene() {
    RunUntil([] { return Texts::pageState == 1; }, 400, "the closing text's first wait");
    TapDecide();
    RunUntil([] { return Texts::pageState == 1; }, 400, "its second wait");
    TapDecide();
    RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the way back to the title");
    EXPECT_EQ(SceneRequest, kSceneToTitle);
  }

  // From the title's Story to the title again, each map kind checked in order.
  void WalkTheRoad(bool skipCutscenes) {
    Start("", {}, kSceneToTitle);
    screens_test::WalkToMenu(H());
    H().TapKey(KeyCode::Z);  // Story
    RunUntil([] { return SceneRequest == kSceneNewRun; }, 200, "the run starts");
    Run(1);

    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"demo0", 200}, {"s1", 1},      {"s2", 2},   {"s3", 3},      {"demo1", 201}, {"demo2", 202},
        {"s4", 4},      {"s5", 5},      {"s6", 6},   {"demo3", 203}, {"s7", 7},      {"s8", 8},
        {"s9", 9},      {"demo4", 204}, {"s10", 10}, {"s11", 11},    {"s12", 12},    {"trial", 270}};
    std::vector<std::pair<std::string, int32_t>> road;
    while (road.size() < expected.size()) {
      const MapData* map = nullptr;
      if (Runner() != nullptr) {
        map = Runner()->map;
      } else if (play_test::StageFlow() != nullptr) {
        map = play_test::StageFlow()->map;
      }
      ASSERT_NE(map, nullptr) << "after " << road.size() << " maps";
      road.emplace_back(map->name, map->kind);
      const int32_t kind = map->kind;
      SCOPED_TRACE(map->name);
      if (kind == 270) {
        PlayClosingScene();
      } else if (kind >= 200) {
        if (skipCutscenes) {
          SkipCutscene();
        } else {
          PlayCutscene(kind);
        }
      } else {
        ClearStage(kind, skipCutscenes);
      }
      if (HasFatalFailure()) return;
      Run(1);  // the scene ends and the next one is built
    }
    EXPECT_EQ(road, expected);
    EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
    RunUntil([] { return FindTask<TitleScreenTask>() != nullptr; }, 400, "the title");
    EXPECT_EQ(RunState.lives, 3) << "the run is over";
    EXPECT_EQ(RunState.score, 0);
  }
};

TEST_F(DemoRoadTest, StoryLeadsThroughEveryMapOfTheDemoInOrderWithEveryCutscenePlayedToItsEnd) { WalkTheRoad(false); }

TEST_F(DemoRoadTest, SkippedLessonsStillUnlockAndTheirStagesNameTheControlsOnTheWayBackToTheTitle) {
  WalkTheRoad(true);
}

}  // namespace
}  // namespace cutscene_test
