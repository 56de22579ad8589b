// The whole road of the demo edition on the real loop, headless: from the title's Story through the
// opening, the twelve stages and the cutscenes between them to the closing scene, the logo and the title.
// Stages are cleared through the game state once play opens. A cutscene whose script is not part of the
// game yet ends by the scene request its script would write; one with a script is skipped by its banner.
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
#include "screens/cutscenes/CutsceneFixture.h"

namespace cutscene_test {
namespace {

class DemoRoadTest : public CutsceneFixture {
 protected:
  // Ends a cutscene of the story's lessons: its request where it runs nothing, else three pause presses.
  void EndLessonCutscene() {
    DemoTask* runner = Runner();
    EXPECT_EQ(RunState.tutorialSkipped, 1);
    if (runner->script == nullptr) {
      Run(30);
      EXPECT_EQ(SceneRequest, kSceneNone) << "a cutscene without its script never ends by itself";
      SceneRequest = kSceneLoadMap;
    } else {
      Run(5);
      for (int i = 0; i < 3; ++i) PressPause();
      RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the skipped cutscene's end");
    }
  }

  void ClearStage(int32_t stage) {
    Run(1);
    const bool named = stage == 1 || stage == 4 || stage == 7 || stage == 10;
    EXPECT_EQ(CountTasks<TutorialSkippedMessageTask>(), named ? 1 : 0) << "stage " << stage;
    EXPECT_EQ(CountTasks<HintMessageTask>(), named ? 0 : 1) << "stage " << stage;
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
};

TEST_F(DemoRoadTest, StoryLeadsThroughEveryMapOfTheDemoInOrderAndBackToTheTitle) {
  Start("", {}, kSceneToTitle);
  screens_test::WalkToMenu(H());
  H().TapKey(KeyCode::Z);  // Story
  RunUntil([] { return SceneRequest == kSceneNewRun; }, 200, "the run starts");
  Run(1);

  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"demo0", 200}, {"s1", 1},      {"s2", 2},   {"s3", 3},   {"demo1", 201}, {"demo2", 202}, {"s4", 4},
      {"s5", 5},      {"s6", 6},      {"demo3", 203}, {"s7", 7}, {"s8", 8},      {"s9", 9},      {"demo4", 204},
      {"s10", 10},    {"s11", 11},    {"s12", 12}, {"trial", 270}};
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
      EndLessonCutscene();
    } else {
      ClearStage(kind);
    }
    Run(1);  // the scene ends and the next one is built
  }
  EXPECT_EQ(road, expected);
  EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
  RunUntil([] { return FindTask<TitleScreenTask>() != nullptr; }, 400, "the title");
  EXPECT_EQ(RunState.lives, 3) << "the run is over";
  EXPECT_EQ(RunState.score, 0);
}

}  // namespace
}  // namespace cutscene_test
