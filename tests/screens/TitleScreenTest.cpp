// The logo scene of the real program: the start-up logo and its skip, the title's intro and key prompt,
// the main menu, and what starting the story or quitting writes.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "screens/CheatOptionScreenTask.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/OptionScreenTask.h"
#include "screens/TitleDecorations.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

TEST(LogoTest, HandsOverToTheTitleInItsUpdate314WithTheLogoSoundAtFrame10) {
  ScenarioHarness h;
  h.Start();
  ClearSounds();
  // The character is set away from Kyo so that building the title can be seen to switch it.
  RunState.character = Kebiishi;
  // Ten updates pass without the logo sound, which then starts in the 11th.
  h.RunFrames(10);
  EXPECT_EQ(EffectPlays(SoundEffect::CvLogo), 0);
  h.RunFrames(1);
  EXPECT_EQ(EffectPlays(SoundEffect::CvLogo), 1) << "the logo sound plays at frame 10, the 11th update";
  // After 10 + 1 + 302 = 313 updates there is still no title; the 314th builds it.
  h.RunFrames(302);
  EXPECT_EQ(Title(), nullptr);
  h.RunFrames(1);
  ASSERT_NE(Title(), nullptr) << "title built in update 314";
  EXPECT_NE(FindTask<TitleBackTask>(), nullptr);
  EXPECT_EQ(RunState.character, Kyo) << "building the title picks Kyo";
  // The logo task removes itself one update after the hand-over, and its sound never plays a
  // second time.
  h.RunFrames(1);
  EXPECT_EQ(FindTask<CorvantisLogoTask>(), nullptr) << "the logo deleted itself";
  EXPECT_EQ(EffectPlays(SoundEffect::CvLogo), 1);
}

// The key, the update in which it goes down, and how many logo sounds play in all.
struct SkipCase {
  int key;
  int pressedInUpdate;
  int logoSoundsPlayed;
};

class LogoSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(LogoSkipTest, ASkipHidesTheLogoAtOnceAndBringsTheTitleTenUpdatesLater) {
  const SkipCase c = GetParam();
  ScenarioHarness h;
  h.Start();
  ClearSounds();
  // pressedInUpdate - 1 frames run first, so the key is down in update pressedInUpdate itself.
  h.RunFrames(c.pressedInUpdate - 1);
  h.PressKey(c.key);
  h.RunFrames(1);
  h.ReleaseKey(c.key);
  CorvantisLogoTask* logo = FindTask<CorvantisLogoTask>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->drawLayer, 0) << "no longer drawn";
  EXPECT_EQ(logo->phase, LogoPhase::Handover);
  EXPECT_EQ(EffectHalts(SoundEffect::CvLogo), 1) << "the logo sound is cut";
  // Nine updates pass without a title and the tenth builds it, whichever update the skip came in.
  h.RunFrames(9);
  EXPECT_EQ(Title(), nullptr);
  h.RunFrames(1);
  EXPECT_NE(Title(), nullptr);
  h.RunFrames(30);
  EXPECT_EQ(EffectPlays(SoundEffect::CvLogo), c.logoSoundsPlayed);
}

// Z in update 5 skips before the sound's 11th update, so the sound never plays; X in update 30 and
// Return in update 200 come after it has played once.
INSTANTIATE_TEST_SUITE_P(DecideOrCancel, LogoSkipTest,
                         ::testing::Values(SkipCase{KeyCode::Z, 5, 0}, SkipCase{KeyCode::X, 30, 1},
                                           SkipCase{KeyCode::Return, 200, 1}));

TEST(TitleTest, BackFromAViewedCutsceneTheTitleSkipsItsIntroAndTune) {
  ScenarioHarness::Options o;
  // With cheatViewerReturn set before the program starts, the logo begins already in its hand-over
  // phase.
  o.beforeStart = [] { RunState.cheatViewerReturn = 1; };
  ScenarioHarness h(o);
  h.Start();
  ClearSounds();
  CorvantisLogoTask* logo = FindTask<CorvantisLogoTask>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->phase, LogoPhase::Handover);
  ASSERT_TRUE(h.RunUntil([] { return Title() != nullptr; }, 21));
  EXPECT_EQ(h.FramesRun(), 21) << "the logo stays for its hand-over";
  h.RunFrames(1);
  // The title's cursor is placed on Options, and the cheat option screen is open over it.
  EXPECT_EQ(Title()->cursor, MainMenuItem::Options);
  EXPECT_EQ(FindTask<TitleLogoTask>(), nullptr) << "no intro";
  // The title waits on the cheat options, which open on the viewer row; the title tune comes back once,
  // started by that screen since nothing plays.
  CheatOptionScreenTask* cheats = FindTask<CheatOptionScreenTask>();
  ASSERT_NE(cheats, nullptr);
  EXPECT_EQ(cheats->cursor, kCheatViewerRow);
  EXPECT_EQ(RunState.cheatViewerReturn, 0) << "the screen took the return";
  // Thirty frames later the title is still waiting on that screen.
  h.RunFrames(30);
  EXPECT_EQ(TitlePhase(), TitleState::OptionsOpen);
  EXPECT_EQ(Title()->optionsDone, 0);
  // Exactly one tune load since the log was cleared: the title tune.
  const std::vector<platform::SoundEvent> loads = RecordedSounds().Of(SoundCall::TuneLoad);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, "./bgm/title.ptcop");
}

TEST(TitleTest, IntroStartsTheTuneAndWaitsForTheLogoBeforeThePrompt) {
  ScenarioHarness h;
  h.Start();
  // The tap skips the logo; the log is cleared afterwards, so only the title's own tune calls are
  // counted.
  Tap(h, KeyCode::Z);
  ClearSounds();
  ASSERT_TRUE(h.RunUntil([] { return Title() != nullptr; }, 20));
  const std::vector<platform::SoundEvent> loads = RecordedSounds().Of(SoundCall::TuneLoad);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, "./bgm/title.ptcop");
  // The tune's loop is set once, to 1.
  ASSERT_EQ(RecordedSounds().Of(SoundCall::TuneSetLoop).size(), 1u);
  EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneSetLoop)[0].value, 1);
  // The fade is gone after 17 updates but the logo settles only in its 30th.
  h.RunFrames(20);
  EXPECT_EQ(Title()->fade, 0);
  EXPECT_EQ(TitlePhase(), TitleState::Intro);
  // The prompt comes within 20 more updates, with logoState at 1.
  ASSERT_TRUE(h.RunUntil([] { return TitlePhase() == TitleState::PressAnyKey; }, 20));
  EXPECT_EQ(Title()->logoState, 1);
}

// The prompt ignores fill (neither decide nor cancel) and the directions, then leaves on the key.
class PromptTest : public ::testing::TestWithParam<int> {};

TEST_P(PromptTest, OnlyDecideCancelAndTheShieldTeleportAndFlashInputsLeaveThePrompt) {
  ScenarioHarness h;
  h.Start();
  Tap(h, KeyCode::Z);
  ASSERT_TRUE(h.RunUntil([] { return TitlePhase() == TitleState::PressAnyKey; }, 200));
  ClearSounds();
  // C, which is neither decide nor cancel, and the four directions each leave the prompt in place
  // and play no Defeat.
  for (int key : {KeyCode::C, KeyCode::Down, KeyCode::Up, KeyCode::Left, KeyCode::Right}) {
    Tap(h, key);
    EXPECT_EQ(TitlePhase(), TitleState::PressAnyKey) << "key " << key;
  }
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 0);
  // The parameter key moves the title to LogoLeaving with logoState 2 and one Defeat; the menu
  // follows within 60 updates, with logoState 3.
  Tap(h, GetParam());
  EXPECT_EQ(TitlePhase(), TitleState::LogoLeaving);
  EXPECT_EQ(Title()->logoState, 2);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  ASSERT_TRUE(h.RunUntil([] { return TitlePhase() == TitleState::Menu; }, 60));
  EXPECT_EQ(Title()->logoState, 3);
}

// Decide, cancel, and the shield, teleport and flash keys (through their pad masks).
INSTANTIATE_TEST_SUITE_P(LeavingKeys, PromptTest,
                         ::testing::Values(KeyCode::Z, KeyCode::X, KeyCode::A, KeyCode::S, KeyCode::D));

// Each test starts from the main menu with an empty sound log.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.Start();
    WalkToMenu(h_);
    ClearSounds();
  }
  ScenarioHarness h_;
};

TEST_F(MenuTest, TheCursorWrapsOverTheThreeShownItemsAndDoesNotRepeatWhileHeld) {
  struct Step {
    int key;
    int32_t cursor;
    int barY;
  };
  // Down cycles Story, Options, Quit and wraps back to Story, and Up runs the same order
  // backwards; the bar sits at y 91, 167 and 243, 76 pixels apart, and each move plays Dig once.
  const Step steps[] = {
      {KeyCode::Down, MainMenuItem::Options, 167}, {KeyCode::Down, MainMenuItem::Quit, 243},
      {KeyCode::Down, MainMenuItem::Story, 91},    {KeyCode::Up, MainMenuItem::Quit, 243},
      {KeyCode::Up, MainMenuItem::Options, 167},   {KeyCode::Up, MainMenuItem::Story, 91},
  };
  int moves = 0;
  for (const Step& s : steps) {
    Tap(h_, s.key);
    ++moves;
    EXPECT_EQ(Title()->cursor, s.cursor);
    EXPECT_EQ(Title()->barY, s.barY);
    EXPECT_EQ(EffectPlays(SoundEffect::Dig), moves);
  }
  // Down held for 40 frames moves the cursor only once, from Story to Options, and plays one more
  // Dig.
  h_.PressKey(KeyCode::Down);
  h_.RunFrames(40);
  h_.ReleaseKey(KeyCode::Down);
  h_.RunFrames(1);
  EXPECT_EQ(Title()->cursor, MainMenuItem::Options) << "a held key moves once";
  EXPECT_EQ(EffectPlays(SoundEffect::Dig), moves + 1);
}

TEST_F(MenuTest, CancelDoesNothingAndALockedItemIsRefused) {
  // Cancel leaves both the menu and the cursor on Story.
  Tap(h_, KeyCode::X);
  EXPECT_EQ(TitlePhase(), TitleState::Menu);
  EXPECT_EQ(Title()->cursor, MainMenuItem::Story);
  // With Story locked, decide plays NoShot instead of Defeat, stays in the menu and requests no
  // scene even 100 frames later.
  ProgressFlags.menuUnlocked[MainMenuItem::Story] = 0;
  Tap(h_, KeyCode::Z);
  EXPECT_EQ(TitlePhase(), TitleState::Menu);
  EXPECT_EQ(EffectPlays(SoundEffect::NoShot), 1);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 0);
  h_.RunFrames(100);
  EXPECT_EQ(SceneRequest, kSceneNone);
}

class StoryStartTest : public ::testing::TestWithParam<bool> {};

TEST_P(StoryStartTest, StoryWritesDemo0AndRequest7InTheEightySixthUpdateAfterOneFadeOut) {
  const bool fiftyLives = GetParam();
  ScenarioHarness h;
  h.Start();
  WalkToMenu(h);
  // The parameter sets the first cheat flag, which turns the lives written from 3 into 50.
  CheatFlags[0] = fiftyLives ? 1 : 0;
  // The run state is set away from what starting the story writes, so each reset below is visible.
  RunState.lives = 7;
  RunState.cheatViewerReturn = 1;
  RunState.viewerIndex = 4;
  std::strcpy(NextMapName, "elsewhere");
  ClearSounds();
  // Z is pressed and left down; the first frame enters StartRun and plays one Defeat.
  h.PressKey(KeyCode::Z);
  h.RunFrames(1);
  EXPECT_EQ(TitlePhase(), TitleState::StartRun);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  // 85 updates after the confirming one, the fade has reached 255 with no request; the next update
  // writes it.
  h.RunFrames(85);
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_EQ(Title()->fade, 255);
  h.RunFrames(1);
  EXPECT_EQ(SceneRequest, kSceneNewRun);
  EXPECT_STREQ(NextMapName, "demo0");
  EXPECT_EQ(RunState.lives, fiftyLives ? 50 : 3);
  EXPECT_EQ(RunState.character, Kyo);
  EXPECT_EQ(RunState.cheatViewerReturn, 0);
  EXPECT_EQ(RunState.viewerIndex, 0);
  // The tune fades out once, with the value 1000, and the current tune name is emptied.
  const std::vector<platform::SoundEvent> fades = RecordedSounds().Of(SoundCall::TuneFadeout);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value, 1000);
  EXPECT_EQ(SoundEffect::currentTune[0], '\0');
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheLivesCheat, StoryStartTest, ::testing::Bool());

TEST_F(MenuTest, QuitLeavesTheMenuFor40FramesThenEndsTheProgramWithExitCode0) {
  // Up from Story wraps to Quit, and Return acts as decide.
  Tap(h_, KeyCode::Up);
  ASSERT_EQ(Title()->cursor, MainMenuItem::Quit);
  h_.PressKey(KeyCode::Return);
  h_.RunFrames(1);
  h_.ReleaseKey(KeyCode::Return);
  EXPECT_EQ(TitlePhase(), TitleState::Quitting);
  // For 39 updates after the confirm no scene is requested and the program goes on; the 40th
  // requests quit.
  h_.RunFrames(38);
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_FALSE(h_.Finished());
  h_.RunFrames(1);
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_FALSE(h_.Finished());
  h_.RunFrames(1);
  EXPECT_EQ(SceneRequest, kSceneQuit) << "in the 40th update after the confirm";
  // Within 5 more frames the harness has finished, with exit code 0.
  h_.RunFrames(5);
  EXPECT_TRUE(h_.Finished());
  EXPECT_EQ(h_.ExitCode(), 0);
}

TEST_F(MenuTest, OptionsOpenOverTheTitleAndLeadBackToTheMenu) {
  // Down and decide open options from the Options item.
  Tap(h_, KeyCode::Down);
  Tap(h_, KeyCode::Z);
  EXPECT_EQ(TitlePhase(), TitleState::OptionsOpen);
  OptionScreenTask* options = FindTask<OptionScreenTask>();
  ASSERT_NE(options, nullptr);
  // The title's options run in update layer 8, unlike the pause menu's options, which run in layer
  // 0.
  EXPECT_EQ(options->updateLayer, 8);
  EXPECT_EQ(Title()->optionsDone, 0);
  h_.RunFrames(10);
  EXPECT_EQ(TitlePhase(), TitleState::OptionsOpen) << "the title waits for the screen";
  Tap(h_, KeyCode::Up);  // onto "Back"
  Tap(h_, KeyCode::Z);
  // Confirming Back sets optionsDone in that frame; one frame later the title is back in Menu, the
  // screen is gone, and the cursor is still on Options.
  EXPECT_EQ(Title()->optionsDone, 1);
  h_.RunFrames(1);
  EXPECT_EQ(TitlePhase(), TitleState::Menu);
  EXPECT_EQ(FindTask<OptionScreenTask>(), nullptr);
  EXPECT_EQ(Title()->cursor, MainMenuItem::Options);
}

}  // namespace
}  // namespace screens_test
