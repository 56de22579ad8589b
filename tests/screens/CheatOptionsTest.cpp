// The cheat options as the title opens them (back from a viewed cutscene): the six switches, the
// 50-lives start that reads the first, Back, the viewer's choice of cutscene, its fade into the cutscene
// and the way back through the logo to this screen; and the picture of one frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ScreenTestSupport.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/UiText.h"
#include "screens/CheatOptionScreenTask.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/cutscenes/DemoSkipTask.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

CheatOptionScreenTask* Cheats() { return FindTask<CheatOptionScreenTask>(); }

// Both keys pressed in one frame, then let go.
void TapBoth(ScenarioHarness& h, int a, int b) {
  h.PressKey(a);
  h.PressKey(b);
  h.RunFrames(1);
  h.ReleaseKey(a);
  h.ReleaseKey(b);
  h.RunFrames(1);
}

class CheatOptionsTest : public ::testing::Test {
 protected:
  // The program as it starts the scene after a viewed cutscene: the logo hands over to the title, which
  // opens the cheat options.
  void Open(int32_t viewerIndex, int32_t language = 0) {
    ScenarioHarness::Options o;
    o.beforeStart = [=] {
      RunState.cheatViewerReturn = 1;
      RunState.viewerIndex = viewerIndex;
      Settings.language = language;
    };
    h_ = std::make_unique<ScenarioHarness>(o);
    h_->Start();
    ASSERT_TRUE(h_->RunUntil([] { return Cheats() != nullptr; }, 30));
    h_->RunFrames(1);
    ClearSounds();
  }
  void TapTimes(int key, int n) {
    for (int i = 0; i < n; ++i) h_->TapKey(key);
  }
  // From the moment the viewer row is confirmed to the scene of the cutscene.
  void StartViewedCutscene() {
    RunState.character = Kebiishi;
    h_->PressKey(KeyCode::Z);
    h_->RunFrames(1);
    h_->ReleaseKey(KeyCode::Z);
    ASSERT_EQ(Cheats()->phase, CheatOptionMode::FadeToCutscene);
    h_->RunFrames(22);
    ASSERT_EQ(SceneRequest, kSceneNone);
    h_->RunFrames(1);
    ASSERT_EQ(SceneRequest, kSceneNewRun) << "in the 23rd frame of the fade";
  }

  std::unique_ptr<ScenarioHarness> h_;
};

TEST_F(CheatOptionsTest, EachSwitchTogglesItsFlagAndTheFiftyLivesStartUsesTheFirst) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  CheatOptionScreenTask* c = Cheats();
  EXPECT_EQ(c->cursor, kCheatViewerRow);
  EXPECT_EQ(Title()->optionsDone, 0);
  TapTimes(KeyCode::Up, 6);
  ASSERT_EQ(c->cursor, 0);
  int changes = 0;
  for (int row = 0; row < 6; ++row) {
    if (row > 0) h_->TapKey(KeyCode::Down);
    ASSERT_EQ(c->cursor, row);
    h_->TapKey(KeyCode::Right);
    EXPECT_EQ(CheatFlags[row], 1) << "row " << row;
    h_->TapKey(KeyCode::Left);
    EXPECT_EQ(CheatFlags[row], 0) << "left flips too";
    TapBoth(*h_, KeyCode::Left, KeyCode::Right);
    EXPECT_EQ(CheatFlags[row], 1) << "both in one frame flip once";
    changes += 3;
    EXPECT_EQ(EffectPlays(SoundEffect::Fall), changes);
    h_->TapKey(KeyCode::Z);
    EXPECT_EQ(c->phase, CheatOptionMode::Menu) << "confirm does nothing on a switch";
    if (row > 0) {
      h_->TapKey(KeyCode::Right);
      ++changes;
    }
  }
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 0);
  EXPECT_TRUE(AnyCheatOn());
  // Back: nothing moves on its row; confirming it closes the screen and forgets the viewer.
  TapTimes(KeyCode::Down, 2);
  ASSERT_EQ(c->cursor, kCheatBackRow);
  h_->TapKey(KeyCode::Right);
  h_->TapKey(KeyCode::X);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), changes);
  RunState.viewerIndex = 5;
  h_->TapKey(KeyCode::Z);
  EXPECT_EQ(Cheats(), nullptr);
  EXPECT_EQ(Title()->optionsDone, 1);
  EXPECT_EQ(RunState.viewerIndex, 0);
  EXPECT_EQ(RunState.cheatViewerReturn, 0);
  EXPECT_EQ(TitlePhase(), TitleState::Menu);
  // The story started from the title now begins with 50 lives.
  Title()->cursor = MainMenuItem::Story;
  h_->TapKey(KeyCode::Z);
  ASSERT_TRUE(h_->RunUntil([] { return SceneRequest == kSceneNewRun; }, 100));
  EXPECT_EQ(RunState.lives, 50);
}

class ViewerTextTest : public CheatOptionsTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ViewerTextTest, TheViewerIndexWrapsWithItsValueTextAndTheRowsWrap) {
  const int32_t language = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(14, language));
  CheatOptionScreenTask* c = Cheats();
  const bool english = language == 1;
  EXPECT_EQ(c->cursor, kCheatViewerRow);
  EXPECT_EQ(c->valueX, english ? 600 : 500);
  EXPECT_STREQ(c->viewerText, english ? "Scene EX" : "DEMO EX") << "reopened after cutscene 14";
  h_->TapKey(KeyCode::Right);
  EXPECT_EQ(c->viewerIndex, 0);
  EXPECT_STREQ(c->viewerText, english ? "Scene 1" : "DEMO 1");
  h_->TapKey(KeyCode::Left);
  EXPECT_EQ(c->viewerIndex, 14);
  TapTimes(KeyCode::Right, 10);
  EXPECT_STREQ(c->viewerText, english ? "Scene 10" : "DEMO 10");
  h_->TapKey(KeyCode::X);
  EXPECT_EQ(c->phase, CheatOptionMode::Menu) << "cancel does nothing";
  TapTimes(KeyCode::Down, 2);
  EXPECT_EQ(c->cursor, 0) << "down from Back wraps to the first row";
  h_->TapKey(KeyCode::Up);
  EXPECT_EQ(c->cursor, kCheatBackRow);
}

INSTANTIATE_TEST_SUITE_P(JapaneseAndEnglish, ViewerTextTest, ::testing::Values(0, 1));

TEST_F(CheatOptionsTest, TheViewerPlaysCutscene3AndTheWayBackLeadsToThisScreenOnTheSameCutscene) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  h_->TapKey(KeyCode::Right);
  h_->TapKey(KeyCode::Right);
  ASSERT_STREQ(Cheats()->viewerText, "DEMO 3");
  ASSERT_NO_FATAL_FAILURE(StartViewedCutscene());
  EXPECT_STREQ(NextMapName, "demo2");
  EXPECT_EQ(RunState.viewerIndex, 2);
  EXPECT_EQ(RunState.cheatViewerReturn, 1);
  EXPECT_EQ(RunState.character, Kyo);
  EXPECT_EQ(RunState.lives, 3);
  EXPECT_EQ(h_->Pixel(400, 300), 0u) << "faded to black";
  const std::vector<platform::SoundEvent> fades = RecordedSounds().Of(SoundCall::TuneFadeout);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value, 300);
  h_->RunFrames(1);
  EXPECT_STREQ(NextMapName, "s4") << "the cutscene's map is loaded";
  // Leaving the cutscene for the title keeps the viewer's return: the logo hands over at once and the
  // title opens this screen again.
  h_->PressKey(KeyCode::F2);
  h_->RunFrames(1);
  h_->ReleaseKey(KeyCode::F2);
  ASSERT_TRUE(h_->RunUntil([] { return FindTask<CorvantisLogoTask>() != nullptr; }, 5));
  EXPECT_EQ(FindTask<CorvantisLogoTask>()->phase, LogoPhase::Handover);
  ASSERT_TRUE(h_->RunUntil([] { return Cheats() != nullptr; }, 30));
  EXPECT_EQ(Cheats()->cursor, kCheatViewerRow);
  EXPECT_EQ(Cheats()->viewerIndex, 2);
  EXPECT_STREQ(Cheats()->viewerText, "DEMO 3");
  EXPECT_EQ(TitlePhase(), TitleState::OptionsOpen);
}

TEST_F(CheatOptionsTest, TheViewedCutsceneEndsOnItsOwnBackAtThisScreen) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  h_->TapKey(KeyCode::Right);
  h_->TapKey(KeyCode::Right);
  ASSERT_NO_FATAL_FAILURE(StartViewedCutscene());
  h_->RunFrames(2);
  if (FindTask<DemoSkipTask>() == nullptr) GTEST_SKIP() << "this cutscene's script is not part of this build";
  // Skipped with three presses of the pause key, the cutscene ends and the viewer's return takes the
  // program back to this screen.
  for (int press = 0; press < 3; ++press) {
    h_->TapKey(KeyCode::Space);
    h_->RunFrames(5);
  }
  ASSERT_TRUE(h_->RunUntil([] { return Cheats() != nullptr; }, 600));
  EXPECT_EQ(Cheats()->cursor, kCheatViewerRow);
  EXPECT_EQ(Cheats()->viewerIndex, 2);
}

TEST_F(CheatOptionsTest, TheFrameShowsTheCursorAndTheValueArrowsOfTheRowUnderIt) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  const CheatOptionScreenTask* c = Cheats();
  struct Row {
    int32_t cursor;
    int barY;
    bool arrows;
  };
  const Row rows[] = {{kCheatViewerRow, 339, true}, {5, 281, true}, {kCheatBackRow, 397, false}};
  for (const Row& r : rows) {
    while (c->cursor != r.cursor) h_->TapKey(r.cursor < c->cursor ? KeyCode::Up : KeyCode::Down);
    h_->RunFrames(1);
    EXPECT_GE(CellShown(*h_, CommonPictures::frame, c->iconCellX, 180, 40, 40, 50, r.barY), 0.9) << r.cursor;
    const double arrow = CellShown(*h_, CommonPictures::common, c->arrowCellX, 320, 40, 40, 440, r.barY);
    if (r.arrows) {
      EXPECT_GE(arrow, 0.9) << "row " << r.cursor;
    } else {
      EXPECT_LT(arrow, 0.5) << "no arrows on Back";
    }
  }
}

}  // namespace
}  // namespace screens_test
