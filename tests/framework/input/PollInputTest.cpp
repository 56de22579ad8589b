// The input word: keyboard with its assignment, both pad kinds with their thresholds, the disabled intro,
// priming at start-up and which device the last input came from.
#include <cstring>
#include <string>
#include <vector>

#include "InputFixture.h"

namespace input_test {
namespace {

using namespace InputBits;

class PollInputTest : public InputFixture {};

TEST_F(PollInputTest, EachDefaultKeyGivesItsDirectionBitOrItsActionsPadMask) {
  struct Case {
    int key;
    int32_t word;
  };
  // By default the arrows give the direction bits and Z, X, C, A, S, D and Space give their
  // actions' pad masks; Q, Return and F2 are assigned to nothing and give 0.
  const std::vector<Case> cases = {
      {KeyCode::Down, Down}, {KeyCode::Left, Left}, {KeyCode::Right, Right}, {KeyCode::Up, Up},
      {KeyCode::Z, 0x10},    {KeyCode::X, 0x40},    {KeyCode::C, 0x20},      {KeyCode::A, 0x100},
      {KeyCode::S, 0x80},    {KeyCode::D, 0x200},   {KeyCode::Space, 0x2000},
      {KeyCode::Q, 0},       {KeyCode::Return, 0},  {KeyCode::F2, 0},
  };
  for (const Case& c : cases) {
    ReleaseAll();
    Hold(c.key);
    EXPECT_EQ(Poll(), c.word) << "key " << c.key;
  }
  // Several held keys OR their bits into one word.
  ReleaseAll();
  Hold(KeyCode::Down);
  Hold(KeyCode::Z);
  Hold(KeyCode::Space);
  EXPECT_EQ(Poll(), Down | 0x10 | 0x2000);
}

TEST_F(PollInputTest, RemappedKeysAndMasksFollowTheAssignment) {
  KeyConfig.keyShot = KeyCode::Q;
  KeyConfig.padShot = RT;
  KeyConfig.keyUp = KeyCode::E;
  KeyConfig.keyPause = KeyCode::Return;
  KeyConfig.padPause = Start;

  struct Case {
    int key;
    int32_t word;
  };
  // After the remap the old keys Z, Up and Space (the default pause key) give nothing, since each
  // action answers only to its assigned key; Return gives Start because the pause mask was changed
  // with it.
  const std::vector<Case> cases = {
      {KeyCode::Q, RT}, {KeyCode::Z, 0}, {KeyCode::E, Up}, {KeyCode::Up, 0}, {KeyCode::Return, Start},
      {KeyCode::Space, 0},
  };
  for (const Case& c : cases) {
    ReleaseAll();
    Hold(c.key);
    EXPECT_EQ(Poll(), c.word) << "key " << c.key;
  }
}

TEST_F(PollInputTest, TwoActionsSharingAMaskGiveOneBit) {
  // With dig sharing shot's mask, Z (shot) and X (dig) both set 0x10, and their OR is a single
  // bit.
  KeyConfig.padDig = KeyConfig.padShot;
  Hold(KeyCode::Z);
  Hold(KeyCode::X);
  EXPECT_EQ(Poll(), 0x10);
}

TEST_F(PollInputTest, KeyCodesOutsideTheKeyTableAreNoKey) {
  // Each case holds Z (44) for two frames, so that entry 44 of the previous keyboard state is set too: a
  // code read past the current state lands there (300 - 256 = 44). Right trigger in the first frame puts
  // a nonzero byte just before the key table.
  struct Case {
    int32_t code;
  };
  for (const Case c : {Case{300}, Case{-1}, Case{256}, Case{-256}, Case{0}}) {
    Settings = SettingsGroup{};
    InputState = InputStateGroup{};
    UseXInputPad();
    // Moving shot off Z means holding Z sets no bit itself, so any bit in the word could only come
    // from reading keyDig's bad code.
    KeyConfig.keyShot = KeyCode::F2;
    KeyConfig.keyDig = c.code;
    ReleaseAll();
    Hold(KeyCode::Z);
    device_->xpad.rightTrigger = 255;
    Poll();
    // The trigger is released before the checked frame, so RT cannot account for a nonzero word.
    device_->xpad.rightTrigger = 0;
    const int32_t word = Poll();
    EXPECT_EQ(word & KeyConfig.padDig, 0) << "code " << c.code;
    EXPECT_EQ(word, 0) << "code " << c.code;
  }
}

TEST_F(PollInputTest, XInputThresholdsAndButtons) {
  UseXInputPad();
  struct Case {
    const char* what;
    void (*set)(XInputPadState&);
    int32_t word;
  };
  // Stick axes count from 16384 upward but only from -16385 downward, so 16384 trips and -16384
  // does not; positive LY is Up. Triggers count from 6, and the right stick and button bytes 10
  // and 11 add nothing.
  const std::vector<Case> cases = {
      {"LY 16383", [](XInputPadState& p) { p.thumbLY = 16383; }, 0},
      {"LY 16384", [](XInputPadState& p) { p.thumbLY = 16384; }, Up},
      {"LY -16384", [](XInputPadState& p) { p.thumbLY = -16384; }, 0},
      {"LY -16385", [](XInputPadState& p) { p.thumbLY = -16385; }, Down},
      {"LX -16384", [](XInputPadState& p) { p.thumbLX = -16384; }, 0},
      {"LX -16385", [](XInputPadState& p) { p.thumbLX = -16385; }, Left},
      {"LX 16383", [](XInputPadState& p) { p.thumbLX = 16383; }, 0},
      {"LX 16384", [](XInputPadState& p) { p.thumbLX = 16384; }, Right},
      {"LX 32767 LY -32768", [](XInputPadState& p) { p.thumbLX = 32767, p.thumbLY = -32768; }, Right | Down},
      {"right stick", [](XInputPadState& p) { p.thumbRX = 32767, p.thumbRY = -32768; }, 0},
      {"LT 5", [](XInputPadState& p) { p.leftTrigger = 5; }, 0},
      {"LT 6", [](XInputPadState& p) { p.leftTrigger = 6; }, LT},
      {"RT 5", [](XInputPadState& p) { p.rightTrigger = 5; }, 0},
      {"RT 6", [](XInputPadState& p) { p.rightTrigger = 6; }, RT},
      {"pad up", [](XInputPadState& p) { p.buttons[XInputButton::Up] = 1; }, Up},
      {"pad down", [](XInputPadState& p) { p.buttons[XInputButton::Down] = 1; }, Down},
      {"pad left", [](XInputPadState& p) { p.buttons[XInputButton::Left] = 1; }, Left},
      {"pad right", [](XInputPadState& p) { p.buttons[XInputButton::Right] = 1; }, Right},
      {"START", [](XInputPadState& p) { p.buttons[XInputButton::Start] = 1; }, Start},
      {"BACK", [](XInputPadState& p) { p.buttons[XInputButton::Back] = 1; }, Back},
      {"LS", [](XInputPadState& p) { p.buttons[XInputButton::LeftThumb] = 1; }, LS},
      {"RS", [](XInputPadState& p) { p.buttons[XInputButton::RightThumb] = 1; }, RS},
      {"LB", [](XInputPadState& p) { p.buttons[XInputButton::LeftShoulder] = 1; }, LB},
      {"RB", [](XInputPadState& p) { p.buttons[XInputButton::RightShoulder] = 1; }, RB},
      {"byte 10", [](XInputPadState& p) { p.buttons[10] = 1; }, 0},
      {"byte 11", [](XInputPadState& p) { p.buttons[11] = 1; }, 0},
      {"A", [](XInputPadState& p) { p.buttons[XInputButton::A] = 1; }, A},
      {"B", [](XInputPadState& p) { p.buttons[XInputButton::B] = 1; }, B},
      {"X", [](XInputPadState& p) { p.buttons[XInputButton::X] = 1; }, X},
      {"Y", [](XInputPadState& p) { p.buttons[XInputButton::Y] = 1; }, Y},
      {"pad up and stick up", [](XInputPadState& p) { p.buttons[XInputButton::Up] = 1, p.thumbLY = 30000; }, Up},
  };
  for (const Case& c : cases) {
    ReleaseAll();
    // ReleaseAll resets the whole pad, so each case sees only the fields it sets.
    c.set(device_->xpad);
    EXPECT_EQ(Poll(), c.word) << c.what;
    EXPECT_EQ(InputState.padIsXInput, 1) << c.what;
  }
}

TEST_F(PollInputTest, DirectInputThresholdsHatAndButtons) {
  UseDirectInputPad();
  struct Case {
    const char* what;
    void (*set)(DirectInputPadState&);
    int32_t word;
  };
  // Unlike XInput, negative y is Up here. Axes count only past 100 either way, and the first hat
  // gives directions only at exact multiples of 4500 from 0 to 31500, with diagonals setting two
  // bits. 4501, 36000, -1, the second hat and a button byte of 0x01 give nothing.
  const std::vector<Case> cases = {
      {"x -100", [](DirectInputPadState& p) { p.x = -100; }, 0},
      {"x -101", [](DirectInputPadState& p) { p.x = -101; }, Left},
      {"x 100", [](DirectInputPadState& p) { p.x = 100; }, 0},
      {"x 101", [](DirectInputPadState& p) { p.x = 101; }, Right},
      {"y -100", [](DirectInputPadState& p) { p.y = -100; }, 0},
      {"y -101", [](DirectInputPadState& p) { p.y = -101; }, Up},
      {"y 100", [](DirectInputPadState& p) { p.y = 100; }, 0},
      {"y 101", [](DirectInputPadState& p) { p.y = 101; }, Down},
      {"other axes", [](DirectInputPadState& p) { p.z = p.rx = p.ry = p.rz = 1000; }, 0},
      {"hat 0", [](DirectInputPadState& p) { p.pov[0] = 0; }, Up},
      {"hat 4500", [](DirectInputPadState& p) { p.pov[0] = 4500; }, Up | Right},
      {"hat 9000", [](DirectInputPadState& p) { p.pov[0] = 9000; }, Right},
      {"hat 13500", [](DirectInputPadState& p) { p.pov[0] = 13500; }, Right | Down},
      {"hat 18000", [](DirectInputPadState& p) { p.pov[0] = 18000; }, Down},
      {"hat 22500", [](DirectInputPadState& p) { p.pov[0] = 22500; }, Down | Left},
      {"hat 27000", [](DirectInputPadState& p) { p.pov[0] = 27000; }, Left},
      {"hat 31500", [](DirectInputPadState& p) { p.pov[0] = 31500; }, Left | Up},
      {"hat 4501", [](DirectInputPadState& p) { p.pov[0] = 4501; }, 0},
      {"hat 36000", [](DirectInputPadState& p) { p.pov[0] = 36000; }, 0},
      {"hat centred", [](DirectInputPadState& p) { p.pov[0] = -1; }, 0},
      {"second hat", [](DirectInputPadState& p) { p.pov[1] = 9000; }, 0},
      {"hat 4500 and x left", [](DirectInputPadState& p) { p.pov[0] = 4500, p.x = -1000; }, Up | Right | Left},
      {"button byte 0x01", [](DirectInputPadState& p) { p.buttons[0] = 0x01; }, 0},
      {"button 20", [](DirectInputPadState& p) { p.buttons[20] = 0x80; }, 0},
      {"button 31", [](DirectInputPadState& p) { p.buttons[31] = 0x80; }, 0},
  };
  for (const Case& c : cases) {
    ReleaseAll();
    c.set(device_->dpad);
    EXPECT_EQ(Poll(), c.word) << c.what;
    EXPECT_EQ(InputState.padIsXInput, 0) << c.what;
  }
  // Buttons 0 to 19 map to 0x10 shifted by their index, so button 3 gives 0x80; buttons 20 and 31
  // in the table above give nothing.
  for (int i = 0; i < 20; ++i) {
    ReleaseAll();
    device_->dpad.buttons[i] = 0x80;
    EXPECT_EQ(Poll(), int32_t{0x10} << i) << "button " << i;
  }
}

TEST_F(PollInputTest, KeyAndPadForTheSameActionGiveOneBit) {
  UseXInputPad();
  // The XInput A button and the Z key both mean 0x10, so together they still give one bit.
  device_->xpad.buttons[XInputButton::A] = 1;
  Hold(KeyCode::Z);
  EXPECT_EQ(Poll(), 0x10);
}

TEST_F(PollInputTest, NoPadLeavesOnlyTheKeyboard) {
  Hold(KeyCode::Left);
  // With no pad configured only the keyboard is read, and the pad is not taken as XInput.
  EXPECT_EQ(Poll(), Left);
  EXPECT_EQ(InputState.padIsXInput, 0);
}

// A plain joystick's last reading must not stay mapped once pad 1 answers as an XInput pad.
TEST_F(PollInputTest, AStaleDirectInputReadingIsNotMappedWhileTheXInputPadAnswers) {
  UseDirectInputPad();
  device_->dpad.buttons[0] = 0x80;
  device_->dpad.pov[0] = 9000;
  // Button 0 gives A and hat 9000 gives Right.
  EXPECT_EQ(Poll(), A | Right);

  UseXInputPad();
  // The DirectInput button and hat are still set on the device, yet the word is 0 once the XInput
  // pad answers.
  EXPECT_EQ(Poll(), 0);
  // padIsXInput turns to 1 on the first frame the XInput pad answers.
  EXPECT_EQ(InputState.padIsXInput, 1);
  device_->xpad.buttons[XInputButton::B] = 1;
  EXPECT_EQ(Poll(), B);
}

TEST_F(PollInputTest, WhileInputIsDisabledTheWordIsZeroAndNoDeviceIsRead) {
  UseXInputPad();
  Hold(KeyCode::Z);
  device_->xpad.buttons[XInputButton::A] = 1;
  EXPECT_EQ(Poll(), 0x10);
  EXPECT_EQ(Poll(), 0x10);

  StageState.inputEnabled = 0;
  const InputStateGroup before = InputState;
  Release(KeyCode::Z);
  Hold(KeyCode::X);
  device_->xpad.buttons[XInputButton::A] = 0;
  device_->xpad.buttons[XInputButton::Y] = 1;
  // While input is disabled the word is 0 but the history still moves on: the first disabled frame
  // keeps 0x10 as previous, and the second has the disabled frame's 0.
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(InputState.previous, 0x10);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(InputState.previous, 0);
  // The keyboard and pad snapshots stay as they were when input was turned off, which shows that
  // no device was read.
  EXPECT_EQ(std::memcmp(InputState.keys, before.keys, 256), 0);
  EXPECT_EQ(std::memcmp(InputState.previousKeys, before.previousKeys, 256), 0);
  EXPECT_EQ(std::memcmp(&InputState.xpad, &before.xpad, sizeof before.xpad), 0);
  EXPECT_EQ(std::memcmp(&InputState.previousXpad, &before.previousXpad, sizeof before.xpad), 0);
  EXPECT_FALSE(NewlyPressed(0x10));

  // Back on: the first frame compares with the state read before the intro.
  StageState.inputEnabled = 1;
  // X's 0x40 and the pad's Y combine, while Z, released during the intro, still shows as held in
  // previousKeys.
  EXPECT_EQ(Poll(), 0x40 | Y);
  EXPECT_TRUE(NewlyPressed(Y));
  // X was not held in the snapshot from before the intro, so it cancels on this frame.
  EXPECT_TRUE(CancelPressed());
  EXPECT_EQ(InputState.previousKeys[KeyCode::Z], 1);
}

TEST_F(PollInputTest, TheLastInputsDeviceIsKeptAcrossFramesWithoutInput) {
  UseXInputPad();
  struct Step {
    const char* what;
    int key;         // held this frame (0 for none)
    bool padButton;  // XInput A held this frame
    int expected;
  };
  // lastInputFromKeyboard is 1 after a configured key and 0 after a pad button, and it keeps its
  // value through frames with no input or only unassigned keys; when a key and the pad come
  // together, the keyboard wins.
  const std::vector<Step> steps = {
      {"nothing at first", 0, false, 0},
      {"a configured key", KeyCode::Left, false, 1},
      {"nothing", 0, false, 1},
      {"an unassigned key", KeyCode::F2, false, 1},
      {"a pad button", 0, true, 0},
      {"nothing again", 0, false, 0},
      {"an unassigned key again", KeyCode::Return, false, 0},
      {"key and pad together", KeyCode::Z, true, 1},
      {"the pad alone", 0, true, 0},
  };
  for (const Step& s : steps) {
    ReleaseAll();
    if (s.key != 0) Hold(s.key);
    // The button is set on every step, so it is released wherever the step does not hold it.
    device_->xpad.buttons[XInputButton::A] = s.padButton ? 1 : 0;
    Poll();
    EXPECT_EQ(InputState.lastInputFromKeyboard, s.expected) << s.what;
  }
}

// Prompts name keys while no pad is connected, whatever was pressed; with a pad, the last input decides.
TEST_F(PollInputTest, PromptsNameKeysWithoutAPadAndOtherwiseFollowTheLastInput) {
  enum class Pad { None, XInput, DirectInput };
  struct Step {
    const char* what;
    Pad pad;
    int key;         // held this frame (0 for none)
    bool padButton;  // the pad's first button held this frame
    bool keyNames;
  };
  // Plugging in a pad switches prompts to pad names before anything is pressed; Return, assigned
  // to nothing, does not switch them back, but a configured key does, and unplugging returns to
  // key names.
  const std::vector<Step> steps = {
      {"nothing pressed, no pad", Pad::None, 0, false, true},
      {"only Return, no pad", Pad::None, KeyCode::Return, false, true},
      {"an XInput pad plugged in, nothing pressed on it", Pad::XInput, 0, false, false},
      {"only Return, with the pad", Pad::XInput, KeyCode::Return, false, false},
      {"a configured key, with the pad", Pad::XInput, KeyCode::Z, false, true},
      {"nothing, with the pad", Pad::XInput, 0, false, true},
      {"the pad's button", Pad::XInput, 0, true, false},
      {"the pad pulled out", Pad::None, 0, false, true},
      {"a plain joystick plugged in", Pad::DirectInput, 0, false, false},
      {"its button", Pad::DirectInput, 0, true, false},
      {"the joystick pulled out", Pad::None, 0, false, true},
  };
  for (const Step& s : steps) {
    ReleaseAll();
    device_->config.xinputPad = s.pad == Pad::XInput;
    device_->config.directInputPad = s.pad == Pad::DirectInput;
    if (s.key != 0) Hold(s.key);
    if (s.padButton) {
      // Both pad kinds get their first button, so the step works whichever kind is connected.
      device_->xpad.buttons[XInputButton::A] = 1;
      device_->dpad.buttons[0] = 0x80;
    }
    Poll();
    // padConnected follows whichever pad is configured this frame.
    EXPECT_EQ(InputState.padConnected, s.pad == Pad::None ? 0 : 1) << s.what;
    EXPECT_EQ(PromptsNameKeys(), s.keyNames) << s.what;
  }
}

TEST_F(PollInputTest, PrimingCopiesEachPadIntoItsPreviousState) {
  UseXInputPad();
  device_->xpad.buttons[XInputButton::A] = 1;
  device_->xpad.buttons[XInputButton::Start] = 1;
  // Both keyboard snapshots are set to 1 and the DirectInput state to 0x55 bytes, so priming must
  // overwrite all of them.
  std::memset(InputState.keys, 1, 256);
  std::memset(InputState.previousKeys, 1, 256);
  std::memset(&InputState.dpad, 0x55, sizeof InputState.dpad);

  PrimeInputState();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(InputState.keys[i], 0) << i;
    ASSERT_EQ(InputState.previousKeys[i], 0) << i;
  }
  // The held A comes from reading the XInput pad, not from the zeroed start.
  EXPECT_EQ(InputState.xpad.buttons[XInputButton::A], 1);
  EXPECT_EQ(std::memcmp(&InputState.xpad, &InputState.previousXpad, sizeof InputState.xpad), 0);
  // The failed DirectInput read gives a centred, released pad.
  EXPECT_EQ(InputState.dpad.pov[0], -1);
  EXPECT_EQ(InputState.dpad.buttons[0], 0);
  EXPECT_EQ(std::memcmp(&InputState.dpad, &InputState.previousDpad, sizeof InputState.dpad), 0);

  // Buttons held through start-up are not newly pressed in the first frame.
  Poll();
  // Priming copied A and Start into the previous XInput state, so the first poll sees them as held
  // rather than as new presses.
  EXPECT_FALSE(DecidePressed());
  EXPECT_FALSE(StartPressed());
}

}  // namespace
}  // namespace input_test
