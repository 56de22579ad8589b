// Every way a stage scene ends while bombs tick and flames burn on it: quitting, Escape, closing the window,
// F2, a miss and a clear. The bombs go with the scene's tasks before its map is freed (a bomb unmarks its
// tile as it goes, so a map freed first would be written after its end; the sanitizers catch that), and
// the next scene starts with no bomb and an unmarked grid.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/BomberlienTask.h"
#include "play/projectiles/BombFireTask.h"
#include "play/projectiles/BomberlienBombTask.h"

namespace {

using play_test::LiveAliens;
using play_test::StageFlow;
using play_test::TasksOf;

class BombSceneEnd : public play_test::StageFixture {
 protected:
  void StartWithBombs() {
    testing_support::MapFixture m;
    m.name = "bombend";
    m.kind = 1;
    m.next = "bombend";  // a clear loads the same map again
    m.pictures = play_test::AllAlienPictures();
    data_.Write(m);
    Start(m.name);
    RunToPlay();
    // A bomber in a run, a bomb ticking, and a bomb bursting with its arms out.
    auto* bomber = dynamic_cast<BomberlienTask*>(CreateAlien(3 * 40, 12 * 40, 26, Map(), 0));
    ASSERT_NE(bomber, nullptr);
    ++StageState.aliensLeft;
    bomber->laying = 1;
    ASSERT_NE(BomberlienBombTask::Lay(5 * 40, 11 * 40, Map(), 0), nullptr);
    BomberlienBombTask* bursting = BomberlienBombTask::Lay(14 * 40, 11 * 40, Map(), 1);
    ASSERT_NE(bursting, nullptr);
    Layer().bombed[bursting->tile] = 0;
    Run(6);
    ASSERT_EQ(TasksOf<BomberlienBombTask>(7).size(), 2u);
    ASSERT_FALSE(TasksOf<BombFireTask>(7).empty());
    ASSERT_EQ(Layer().bombed[11 * 21 + 5], 1);
  }

  // After the scene has changed: no bomb or flame is left, and a stage map (if any) has no marked tile.
  void ExpectCleanScene() {
    EXPECT_TRUE(TasksOf<BomberlienBombTask>(7).empty());
    EXPECT_TRUE(TasksOf<BombFireTask>(7).empty());
    if (MapData* map = Map()) {
      for (int t = 0; t < kLayerTileCount; ++t) EXPECT_EQ(map->layers[0].bombed[t], 0) << t;
    }
  }
};

TEST_F(BombSceneEnd, QuittingEndsTheProgramCleanly) {
  StartWithBombs();
  SceneRequest = kSceneQuit;
  H().RunFrames(2);
  EXPECT_TRUE(H().Finished());
  EXPECT_EQ(H().ExitCode(), 0);
}

TEST_F(BombSceneEnd, EscapeEndsTheProgramCleanly) {
  StartWithBombs();
  EXPECT_EQ(H().EscapeAndWait(), 0);
}

TEST_F(BombSceneEnd, ClosingTheWindowEndsTheProgramCleanly) {
  StartWithBombs();
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(BombSceneEnd, F2GoesBackToTheTitleWithoutTheBombs) {
  StartWithBombs();
  H().PressKey(KeyCode::F2);
  RunUntil([] { return StageFlow() == nullptr && play_test::TasksOf<PlayerTask>(1).empty(); }, 5, "the logo scene");
  H().ReleaseKey(KeyCode::F2);
  ExpectCleanScene();
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(BombSceneEnd, AMissReplaysTheStageWithoutTheBombs) {
  StartWithBombs();
  Alien* a = LiveAliens().front();
  a->x = Player()->x;  // onto the player
  a->y = Player()->y;
  RunUntil([] { return SceneRequest == kSceneLoadMap; }, 600, "the stage is replayed");
  Run(2);
  ASSERT_NE(StageFlow(), nullptr);
  EXPECT_EQ(StageFlow()->phase, StageIntro) << "a new scene on the same map";
  ExpectCleanScene();
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(BombSceneEnd, AClearLoadsTheNextMapWithoutTheBombs) {
  StartWithBombs();
  KeepOnly({});
  RunUntil([] { return SceneRequest == kSceneLoadMap; }, 900, "the stage is cleared");
  Run(2);
  ASSERT_NE(StageFlow(), nullptr);
  EXPECT_EQ(StageFlow()->phase, StageIntro);
  ExpectCleanScene();
  EXPECT_EQ(H().CloseAndWait(), 0);
}

}  // namespace
