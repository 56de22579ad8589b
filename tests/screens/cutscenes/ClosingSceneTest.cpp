// The demo's closing scene (map "trial", kind 270) on the real loop: open at once, its text at frame 180,
// the tune on the text's cue rather than at its end, the fade to the logo and the title; it cannot be
// skipped, and a missing text does not leave it hanging.
#include <gtest/gtest.h>

#include <string>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/TitleScreenTask.h"
#include "screens/cutscenes/CutsceneFixture.h"

namespace cutscene_test {
namespace {

class ClosingSceneTest : public CutsceneFixture {
 protected:
  static int Fadeouts(int32_t milliseconds) {
    int n = 0;
    for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::TuneFadeout)) {
      n += e.value == milliseconds ? 1 : 0;
    }
    return n;
  }
  // From the end of the text: the fade at 2 a frame, the logo, then the title.
  void ExpectFadeToTitle() {
    DemoTask* runner = Runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->phase, 15);
    EXPECT_EQ(runner->textShown, 0);
    Run(127);
    EXPECT_EQ(runner->fadeAlpha, 254);
    EXPECT_EQ(SceneRequest, kSceneNone);
    Run(1);
    EXPECT_EQ(SceneRequest, kSceneToTitle);
    EXPECT_STREQ(SoundEffect::currentTune, "");
    Run(1);
    EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
    RunUntil([] { return FindTask<TitleScreenTask>() != nullptr; }, 400, "the title");
  }
};

TEST_F(ClosingSceneTest, OpensAtOnceTalksStartsItsTuneOnTheCueAndReturnsToTheTitle) {
  Start("trial");
  DemoTask* runner = Runner();
  ASSERT_NE(runner, nullptr);
  ASSERT_EQ(runner->map->kind, 270);
  Run(1);
  EXPECT_EQ(runner->fadeAlpha, 0) << "the overlay opens at once";
  const uint32_t open = H().Pixel(400, 540);
  EXPECT_NE(open, 0u) << "the map, not the black overlay";
  // Not skippable: no banner, and the pause control changes nothing.
  for (int i = 0; i < 3; ++i) PressPause();
  EXPECT_EQ(Banner(), nullptr);
  EXPECT_EQ(runner->phase, 0);
  Run(180 - 7);
  EXPECT_EQ(runner->textShown, 0);
  Run(1);
  EXPECT_EQ(runner->textShown, 1) << "the text comes at frame 180";
  RunUntil([] { return Texts::pageState == 1; }, 300, "the first wait");
  EXPECT_NE(H().Pixel(400, 540), open) << "the message window lies over the map";
  EXPECT_EQ(runner->phase, 0);
  EXPECT_STRNE(SoundEffect::currentTune, "./bgm/demo1.ptcop");

  platform::RecordedSounds().Clear();
  TapDecide();
  RunUntil([&] { return runner->phase == 1; }, 60, "the cue of the second page");
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/demo1.ptcop");
  EXPECT_EQ(Texts::finished, 0) << "the tune starts before the text ends";
  RunUntil([] { return Texts::pageState == 1; }, 300, "the second wait");
  TapDecide();
  RunUntil([&] { return runner->phase == 15; }, 10, "the end of the text");
  EXPECT_EQ(Fadeouts(1000), 1);
  ExpectFadeToTitle();
}

TEST_F(ClosingSceneTest, TheEndOfTheTextWithoutItsCueDoesNotEndTheScene) {
  data_.SetText("demo25", "$N???$Without a cue.$e");
  Start("trial");
  Run(600);
  EXPECT_EQ(Texts::finished, 1);
  EXPECT_EQ(Runner()->phase, 0);
  EXPECT_STRNE(SoundEffect::currentTune, "./bgm/demo1.ptcop");
  EXPECT_EQ(SceneRequest, kSceneNone);
}

// The text of the only scene that leads back to the title without a skip banner is missing: its error
// goes in the window title, and the scene plays on as if the text had been read to its end.
TEST_F(ClosingSceneTest, AMissingTextReportsInTheWindowTitleAndTheSceneStillEndsAtTheTitle) {
  data_.SetText("demo25", nullptr);
  Start("trial");
  platform::RecordedSounds().Clear();
  RunUntil([] { return Runner()->phase == 15; }, 190, "the end step without any input");
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Texts::LoadScript 00");
  EXPECT_STREQ(SoundEffect::currentTune, "") << "the tune started on the missing cue and is fading";
  EXPECT_EQ(Fadeouts(1000), 1);
  ExpectFadeToTitle();
}

}  // namespace
}  // namespace cutscene_test
