// The options screen opened from the title: values that change at once, the settings file written only
// through "Back", and the pad and keyboard assignment taken press by press.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "screens/OptionScreenTask.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

int32_t FieldOf(const std::string& file, int index) {
  int32_t v = 0;
  std::memcpy(&v, file.data() + 4 * index, 4);
  return v;
}

float FloatFieldOf(const std::string& file, int index) {
  float v = 0;
  std::memcpy(&v, file.data() + 4 * index, 4);
  return v;
}

class OptionsTest : public ::testing::Test {
 protected:
  explicit OptionsTest(bool xinputPad = false) : h_(MakeOptions(xinputPad)) {}

  static ScenarioHarness::Options MakeOptions(bool xinputPad) {
    ScenarioHarness::Options o;
    o.headless.xinputPad = xinputPad;
    return o;
  }

  void SetUp() override {
    h_.Start();
    WalkToMenu(h_);
    Tap(h_, KeyCode::Down);
    Tap(h_, KeyCode::Return);
    ASSERT_NE(Screen(), nullptr);
    ClearSounds();
  }

  OptionScreenTask* Screen() { return FindTask<OptionScreenTask>(); }
  bool SettingsFileWritten() { return h_.WorkFolder().Exists("setting.dat"); }

  // Moves the cursor down to an item from item 0.
  void GoToItem(int item) {
    for (int i = 0; i < item; ++i) Tap(h_, KeyCode::Down);
    ASSERT_EQ(Screen()->cursor, item);
  }

  ScenarioHarness h_;
};

TEST_F(OptionsTest, ChangesTakeEffectAtOnceAndBackSavesThem) {
  Tap(h_, KeyCode::Right);  // language
  EXPECT_EQ(Settings.language, 1) << "live at once";
  Tap(h_, KeyCode::Down);
  Tap(h_, KeyCode::Right);  // music 6 -> 7
  EXPECT_EQ(Screen()->musicLevel, 7);
  EXPECT_EQ(Settings.musicVolume, 0.7f);
  ASSERT_FALSE(RecordedSounds().Of(SoundCall::TuneSetVolume).empty());
  EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneSetVolume).back().volume, 0.7f);
  Tap(h_, KeyCode::Down);
  for (int i = 0; i < 3; ++i) Tap(h_, KeyCode::Left);  // effects 10 -> 7
  EXPECT_EQ(Screen()->effectLevel, 7);
  EXPECT_EQ(SoundEffect::masterEffectVolume, 0.7f);
  Tap(h_, KeyCode::Down);
  Tap(h_, KeyCode::Left);  // display mode: stored only
  EXPECT_EQ(Settings.windowMode, 0);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 6) << "every change sounds";
  EXPECT_FALSE(SettingsFileWritten()) << "nothing is written before Back";

  for (int i = 0; i < 3; ++i) Tap(h_, KeyCode::Down);
  ASSERT_EQ(Screen()->cursor, 6);
  uint8_t* done = Screen()->done;
  ASSERT_NE(done, nullptr);
  Tap(h_, KeyCode::Z);
  EXPECT_EQ(*done, 1);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  const std::string file = h_.WorkFolder().Read("setting.dat");
  ASSERT_EQ(file.size(), 88u);
  EXPECT_EQ(FieldOf(file, 0), 1);
  EXPECT_EQ(FloatFieldOf(file, 1), 0.7f);
  EXPECT_EQ(FieldOf(file, 2), 7);
  EXPECT_EQ(FieldOf(file, 3), 0);
  EXPECT_EQ(FieldOf(file, 4), KeyConfig.padShot);
  EXPECT_EQ(FieldOf(file, 21), KeyConfig.keyPause);
}

TEST_F(OptionsTest, TheDisplayModeIsOnlyStoredAndTakesEffectAtTheNextStart) {
  ASSERT_TRUE(h_.Backend().windowed);
  GoToItem(3);
  Tap(h_, KeyCode::Right);
  EXPECT_EQ(Settings.windowMode, 0);
  h_.RunFrames(5);
  EXPECT_TRUE(h_.Backend().windowed) << "the running window is left as it is";
  Tap(h_, KeyCode::Up);
  Tap(h_, KeyCode::Up);
  Tap(h_, KeyCode::Up);
  Tap(h_, KeyCode::Up);
  ASSERT_EQ(Screen()->cursor, 6);
  Tap(h_, KeyCode::Z);
  const std::string saved = h_.WorkFolder().Read("setting.dat");
  ASSERT_EQ(saved.size(), 88u);
  EXPECT_EQ(h_.CloseAndWait(), 0);

  ScenarioHarness::Options o;
  // The program's working folder is the current one by then.
  o.beforeStart = [saved] { std::ofstream("setting.dat", std::ios::binary) << saved; };
  ScenarioHarness next(o);
  next.Start();
  EXPECT_FALSE(next.Backend().windowed) << "the next start opens the desktop full screen";
}

TEST_F(OptionsTest, LeavingWithoutBackWritesNothing) {
  Tap(h_, KeyCode::Right);
  ASSERT_EQ(Settings.language, 1);
  EXPECT_EQ(h_.EscapeAndWait(), 0);
  EXPECT_FALSE(SettingsFileWritten());
}

TEST_F(OptionsTest, TheCursorWrapsBothWaysAndCancelDoesNothing) {
  Tap(h_, KeyCode::Up);
  EXPECT_EQ(Screen()->cursor, 6);
  Tap(h_, KeyCode::Down);
  EXPECT_EQ(Screen()->cursor, 0);
  EXPECT_EQ(EffectPlays(SoundEffect::Dig), 2);
  Tap(h_, KeyCode::X);
  EXPECT_EQ(Screen()->phase, 0);
  EXPECT_EQ(Screen()->dead, 0);
  EXPECT_FALSE(SettingsFileWritten());
}

TEST_F(OptionsTest, LevelsWrapAndRightWinsOverLeftInOneFrame) {
  GoToItem(1);
  struct Step {
    std::vector<int> keys;
    int32_t level;
  };
  const std::vector<Step> steps = {
      {{KeyCode::Right}, 7}, {{KeyCode::Right}, 8}, {{KeyCode::Right}, 9}, {{KeyCode::Right}, 10},
      {{KeyCode::Right}, 0}, {{KeyCode::Left}, 10}, {{KeyCode::Right, KeyCode::Left}, 0}, {{KeyCode::Left}, 10},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    for (int k : steps[i].keys) h_.PressKey(k);
    h_.RunFrames(1);
    for (int k : steps[i].keys) h_.ReleaseKey(k);
    h_.RunFrames(1);
    EXPECT_EQ(Screen()->musicLevel, steps[i].level) << "step " << i;
    EXPECT_EQ(Settings.musicVolume, steps[i].level * 0.1f) << "step " << i;
    EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneSetVolume).back().volume, steps[i].level * 0.1f) << "step " << i;
  }
}

TEST_F(OptionsTest, EffectLevelZeroSilencesTheChangeSound) {
  GoToItem(2);
  for (int i = 0; i < 9; ++i) Tap(h_, KeyCode::Left);
  ClearSounds();
  Tap(h_, KeyCode::Left);
  EXPECT_EQ(Screen()->effectLevel, 0);
  EXPECT_EQ(SoundEffect::masterEffectVolume, 0.0f);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 0);
  Tap(h_, KeyCode::Left);
  EXPECT_EQ(Screen()->effectLevel, 10);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 1);
}

TEST_F(OptionsTest, AForeignLanguageValueIsLeftAlone) {
  Settings.language = 7;
  Tap(h_, KeyCode::Right);
  EXPECT_EQ(Settings.language, 7);
  Tap(h_, KeyCode::Left);
  EXPECT_EQ(Settings.language, 7);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 0);
}

// Keyboard configuration, step by step: which held keys are taken and which refused.
TEST_F(OptionsTest, KeyboardConfigurationTakesOneNewKeyAtATimeAndRefusesKeysInUse) {
  GoToItem(5);
  h_.PressKey(KeyCode::Z);  // the decide key, still held as the configuration begins
  h_.RunFrames(1);
  ASSERT_EQ(Screen()->phase, 2);
  ASSERT_EQ(Screen()->configStep, 0);
  h_.RunFrames(3);
  EXPECT_EQ(Screen()->configStep, 0) << "the key that opened the configuration is not taken";
  h_.ReleaseKey(KeyCode::Z);
  ClearSounds();

  struct Step {
    std::vector<int> held;  // keys held in this frame
    int32_t stepAfter;
  };
  constexpr int W = 17, Q = 16, R = 19, T = 20, Y = 21, U = 22, I = 23, G = 34, H = 35, J = 36, K = 37;
  const std::vector<Step> steps = {
      {{}, 0},
      {{W}, 1},          // up: W
      {{W}, 1},          // still held: nothing new
      {{W, KeyCode::S}, 1},  // two keys: refused
      {{KeyCode::S}, 2},  // let go of all but one: down is S
      {{}, 2},
      {{W}, 2},          // W is up already
      {{}, 2},
      {{Q}, 3},          // left
      {{}, 3},
      {{R}, 4},          // right
      {{T}, 5},          // shot: a new single key right after another counts
      {{Y}, 6},          // dig
      {{T}, 6},          // shot's key again: refused
      {{U}, 7},          // fill
      {{I}, 8},          // shield
      {{G}, 9},          // teleport
      {{H}, 10},         // flash
      {{KeyCode::S}, 10},  // down's key: refused
      {{J}, 11},         // pause
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    h_.ReleaseAllKeys();
    for (int k : steps[i].held) h_.PressKey(k);
    h_.RunFrames(1);
    EXPECT_EQ(Screen()->configStep, steps[i].stepAfter) << "step " << i;
  }
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 11);
  const KeyConfigGroup& k = KeyConfig;
  EXPECT_EQ((std::vector<int32_t>{k.keyUp, k.keyDown, k.keyLeft, k.keyRight, k.keyShot, k.keyDig, k.keyFill,
                                  k.keyShield, k.keyTeleport, k.keyFlash, k.keyPause}),
            (std::vector<int32_t>{W, KeyCode::S, Q, R, T, Y, U, I, G, H, J}));
  h_.ReleaseAllKeys();
  h_.RunFrames(1);
  h_.PressKey(K);
  h_.RunFrames(1);
  EXPECT_EQ(Screen()->phase, 0) << "any key ends the finished pass";
  EXPECT_EQ(Screen()->cursor, 5);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  h_.ReleaseAllKeys();
  h_.RunFrames(1);
  h_.PressKey(W);  // the new up key moves the menu cursor at once
  h_.RunFrames(1);
  EXPECT_EQ(Screen()->cursor, 4);
  EXPECT_FALSE(SettingsFileWritten());
}

class PadOptionsTest : public OptionsTest {
 protected:
  PadOptionsTest() : OptionsTest(true) {}
  void SetPad(std::initializer_list<int> buttons, bool leftTrigger = false) {
    XInputPadState& pad = h_.Backend().xpad;
    pad = XInputPadState{};
    for (int b : buttons) pad.buttons[b] = 1;
    pad.leftTrigger = leftTrigger ? 255 : 0;
  }
};

TEST_F(PadOptionsTest, PadConfigurationTakesSingleNewButtonsNotYetUsed) {
  GoToItem(4);
  SetPad({XInputButton::A});  // the decide button, held as the configuration begins
  h_.RunFrames(1);
  ASSERT_EQ(Screen()->phase, 1);
  ASSERT_EQ(Screen()->configStep, 4);
  ClearSounds();

  struct Step {
    std::vector<int> buttons;
    bool leftTrigger;
    int32_t stepAfter;
  };
  const std::vector<Step> steps = {
      {{XInputButton::A}, false, 4},                     // still held from the decide: not new
      {{XInputButton::A, XInputButton::LeftShoulder}, false, 4},  // two buttons
      {{XInputButton::LeftShoulder}, false, 4},          // a single new button, but nothing released yet
      {{}, false, 4},                                    // all let go
      {{XInputButton::LeftShoulder}, false, 5},          // shot: LB
      {{}, false, 5},
      {{XInputButton::Up}, false, 5},                    // a direction
      {{XInputButton::LeftShoulder}, false, 5},          // LB is taken
      {{XInputButton::X, XInputButton::Y}, false, 5},    // two together
      {{XInputButton::B}, false, 6},                     // dig: B
      {{XInputButton::B}, false, 6},                     // held: not new
      {{}, true, 7},                                     // fill: the left trigger counts as a button
      {{XInputButton::Y}, false, 8},                     // shield
      {{XInputButton::X}, false, 9},                     // teleport
      {{XInputButton::RightShoulder}, false, 10},        // flash
      {{XInputButton::B}, false, 10},                    // dig's button
      {{XInputButton::Start}, false, 11},                // pause
      {{}, false, 11},
      {{XInputButton::Up}, false, 11},                   // a direction does not end the pass
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SetPad(std::initializer_list<int>(), steps[i].leftTrigger);
    for (int b : steps[i].buttons) h_.Backend().xpad.buttons[b] = 1;
    h_.RunFrames(1);
    EXPECT_EQ(Screen()->configStep, steps[i].stepAfter) << "step " << i;
    EXPECT_EQ(Screen()->phase, 1) << "step " << i;
  }
  const KeyConfigGroup& k = KeyConfig;
  EXPECT_EQ((std::vector<int32_t>{k.padShot, k.padDig, k.padFill, k.padShield, k.padTeleport, k.padFlash, k.padPause}),
            (std::vector<int32_t>{InputBits::LB, InputBits::B, InputBits::LT, InputBits::Y, InputBits::X, InputBits::RB,
                                  InputBits::Start}));
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 7);
  SetPad({XInputButton::A, XInputButton::B});  // two buttons together end the finished pass
  h_.RunFrames(1);
  EXPECT_EQ(Screen()->phase, 0);
  EXPECT_EQ(Screen()->cursor, 4);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
}

}  // namespace
}  // namespace screens_test
