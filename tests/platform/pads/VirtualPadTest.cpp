// Game pads through SDL itself: SDL's virtual joysticks, attached as a game controller or as a plain
// joystick, drive the real SDL back end (dummy video and audio drivers, no display), and the game's input
// word is read after each frame's message pump and input poll, as the frame loop does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "platform/Backend.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "screens/TutorialSkippedMessageTask.h"

namespace {

// Layout of SDL's virtual game controller: buttons and axes in SDL's own order.
constexpr int kControllerButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
// The virtual controller gets every SDL controller axis and buttons up to and including the
// d-pad's right, so each SDL_CONTROLLER_BUTTON_* and axis index used below is a real virtual
// button or axis.
constexpr int kControllerAxes = SDL_CONTROLLER_AXIS_MAX;
// The plain joystick's axis 0 is X and axis 1 is Y. The tests give its button b the bit 0x10 << b
// and read its one hat as directions.
constexpr int kJoystickButtons = 20, kJoystickAxes = 2, kJoystickHats = 1;

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A dummy window never has the keyboard focus, and SDL drops pad presses of unfocused programs.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    platform::InstallBackend(nullptr);  // the real back end
    ChangeWindowMode(1);
    ASSERT_EQ(StartPlatform(), 0);
    // The input state is global and outlives the previous test, so each test starts from an empty
    // one.
    InputState = InputStateGroup{};
    StageState.inputEnabled = 1;
  }
  // Pulls pads from the last attached back, so each virtual device is detached before the platform
  // shuts down and the next test starts with none.
  void TearDown() override {
    while (!attached_.empty()) Pull();
    ShutdownPlatform();
  }

  // Attaches a virtual pad; returns it opened, so that the test can move its buttons and axes.
  SDL_Joystick* Plug(SDL_JoystickType type) {
    // A game controller gets the controller layout and no hat. Anything else gets two axes, twenty
    // buttons and one hat.
    const bool controller = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    const int index = SDL_JoystickAttachVirtual(type, controller ? kControllerAxes : kJoystickAxes,
                                                controller ? kControllerButtons : kJoystickButtons,
                                                controller ? 0 : kJoystickHats);
    // SDL_JoystickAttachVirtual gives the new device's index, or -1 when it fails, with the reason
    // in SDL_GetError.
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    // The instance id is kept because device indices move as pads come and go. Pull finds the
    // device again by this id.
    attached_.push_back({pad, SDL_JoystickInstanceID(pad)});
    // A virtual axis starts at 0, the middle of its range, so a controller is put at rest at once;
    // this is why the first Frame after Plug reads 0. Tests rest plain joysticks themselves.
    if (controller) Rest(pad);
    return pad;
  }
  // Pulls out the pad attached last.
  void Pull() {
    const Attached last = attached_.back();
    attached_.pop_back();
    // The test's handle is closed first. Then every device index is searched for the saved id,
    // since the index at Plug time may no longer hold this pad.
    SDL_JoystickClose(last.pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == last.id) {
        EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0);
      }
    }
  }
  // A controller at rest: triggers report their lowest value, sticks centred, no button down.
  static void Rest(SDL_Joystick* pad) {
    // Every axis goes to 0 first, and then the triggers go to -32768, the bottom of the Sint16
    // range, which here is "not pulled".
    for (int b = 0; b < SDL_JoystickNumButtons(pad); ++b) SDL_JoystickSetVirtualButton(pad, b, 0);
    for (int a = 0; a < SDL_JoystickNumAxes(pad); ++a) SDL_JoystickSetVirtualAxis(pad, a, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    for (int h = 0; h < SDL_JoystickNumHats(pad); ++h) SDL_JoystickSetVirtualHat(pad, h, SDL_HAT_CENTERED);
  }
  // One frame's start, as the frame loop runs it: the message pump, then the input poll.
  int32_t Frame() {
    // The pump runs before the poll, as in the frame loop; the tests expect each Apply to show in
    // the word of the very next Frame.
    EXPECT_EQ(PumpMessages(), 0);
    PollInput();
    return InputState.word;
  }

  struct Attached {
    SDL_Joystick* pad;
    SDL_JoystickID id;
  };
  std::vector<Attached> attached_;
};

// value is 1 or 0 for a button, an Sint16 for an axis, and an SDL_HAT_* mask for a hat. Hats use
// index 0 only.
struct Move {
  enum Kind { kButton, kAxis, kHat } kind;
  int index;
  int value;
};
struct Case {
  const char* what;
  std::vector<Move> moves;
  // The whole input word expected after the moves, built from InputBits.
  int32_t word;
};

// Moves are applied in order and stay set until Rest. A case's moves all land before a single
// Frame, so combinations read together.
void Apply(SDL_Joystick* pad, const std::vector<Move>& moves) {
  for (const Move& m : moves) {
    switch (m.kind) {
      case Move::kButton: SDL_JoystickSetVirtualButton(pad, m.index, static_cast<Uint8>(m.value)); break;
      case Move::kAxis: SDL_JoystickSetVirtualAxis(pad, m.index, static_cast<Sint16>(m.value)); break;
      case Move::kHat: SDL_JoystickSetVirtualHat(pad, m.index, static_cast<Uint8>(m.value)); break;
    }
  }
}

// Button only presses; releasing is left to Rest.
Move Button(int b) { return {Move::kButton, b, 1}; }
Move Axis(int a, int v) { return {Move::kAxis, a, v}; }
Move Hat(int v) { return {Move::kHat, 0, v}; }

TEST_F(VirtualPadTest, AGameControllerGivesItsButtonsSticksAndTriggers) {
  SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  EXPECT_EQ(Frame(), 0) << "a pad at rest";
  EXPECT_EQ(InputState.padIsXInput, 1) << "a game controller answers as an XInput pad";

  using namespace InputBits;
  const Case cases[] = {
      {"A", {Button(SDL_CONTROLLER_BUTTON_A)}, A},
      {"B", {Button(SDL_CONTROLLER_BUTTON_B)}, B},
      {"X", {Button(SDL_CONTROLLER_BUTTON_X)}, X},
      {"Y", {Button(SDL_CONTROLLER_BUTTON_Y)}, Y},
      {"LB and RB", {Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)}, LB | RB},
      {"BACK", {Button(SDL_CONTROLLER_BUTTON_BACK)}, Back},
      {"START", {Button(SDL_CONTROLLER_BUTTON_START)}, Start},
      {"stick presses", {Button(SDL_CONTROLLER_BUTTON_LEFTSTICK), Button(SDL_CONTROLLER_BUTTON_RIGHTSTICK)}, LS | RS},
      {"d-pad up and left",
       {Button(SDL_CONTROLLER_BUTTON_DPAD_UP), Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)}, Up | Left},
      {"d-pad down and right",
       {Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, Down | Right},
      {"left stick pushed up (SDL's axis grows downward)", {Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, Up},
      {"left stick pushed down", {Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767)}, Down},
      {"left stick pushed left", {Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)}, Left},
      {"left stick pushed right", {Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, Right},
      {"left stick just past half way, up and right",
       {Axis(SDL_CONTROLLER_AXIS_LEFTY, -16385), Axis(SDL_CONTROLLER_AXIS_LEFTX, 16400)}, Up | Right},
      {"left stick short of half way",
       {Axis(SDL_CONTROLLER_AXIS_LEFTY, -12000), Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000)}, 0},
      {"the right stick gives no direction", {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, 0},
      {"d-pad and stick the same way: one bit",
       {Button(SDL_CONTROLLER_BUTTON_DPAD_UP), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, Up},
      {"both triggers pulled",
       {Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}, LT | RT},
      {"a trigger barely touched", {Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32000)}, 0},
  };
  // Each case is released and checked to read 0 before the next one, so a bit that sticks fails
  // its own case and not a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apply(pad, c.moves);
    EXPECT_EQ(Frame(), c.word);
    Rest(pad);
    EXPECT_EQ(Frame(), 0) << "released";
  }

  // The menu helpers read the same pad: A newly pressed decides, B cancels, START starts.
  Apply(pad, {Button(SDL_CONTROLLER_BUTTON_A)});
  // The first Frame sees A go down; the second still has it held, which DecidePressed must not
  // count again.
  Frame();
  EXPECT_TRUE(DecidePressed());
  Frame();
  EXPECT_FALSE(DecidePressed()) << "held, not newly pressed";
  Rest(pad);
  // B and START down in the same frame: each helper reads its own button.
  Apply(pad, {Button(SDL_CONTROLLER_BUTTON_B), Button(SDL_CONTROLLER_BUTTON_START)});
  Frame();
  EXPECT_TRUE(CancelPressed());
  EXPECT_TRUE(StartPressed());
}

TEST_F(VirtualPadTest, APlainJoystickGivesItsTwentyButtonsAxesAndHat) {
  SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_UNKNOWN);
  // Plug rests only controllers, so this plain joystick is rested here before the first read.
  Rest(pad);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(InputState.padIsXInput, 0) << "not a game controller: read as a DirectInput pad";

  using namespace InputBits;
  // Values of ±3000 fall in the dead zone, while the full ±32767/-32768 give a direction. Each hat
  // diagonal sets two direction bits.
  std::vector<Case> cases = {
      {"axis X left", {Axis(0, -32768)}, Left},
      {"axis X right", {Axis(0, 32767)}, Right},
      {"axis Y up", {Axis(1, -32768)}, Up},
      {"axis Y down", {Axis(1, 32767)}, Down},
      {"axes within the dead zone", {Axis(0, 3000), Axis(1, -3000)}, 0},
      {"hat up", {Hat(SDL_HAT_UP)}, Up},
      {"hat up and right", {Hat(SDL_HAT_RIGHTUP)}, Up | Right},
      {"hat right", {Hat(SDL_HAT_RIGHT)}, Right},
      {"hat down and right", {Hat(SDL_HAT_RIGHTDOWN)}, Down | Right},
      {"hat down", {Hat(SDL_HAT_DOWN)}, Down},
      {"hat down and left", {Hat(SDL_HAT_LEFTDOWN)}, Down | Left},
      {"hat left", {Hat(SDL_HAT_LEFT)}, Left},
      {"hat up and left", {Hat(SDL_HAT_LEFTUP)}, Up | Left},
  };
  // Button b expects 0x10 << b. Example: button 0 gives 0x10, and button 19 gives 0x10 << 19 =
  // 0x800000.
  for (int b = 0; b < kJoystickButtons; ++b) {
    cases.push_back({"a button", {Button(b)}, static_cast<int32_t>(0x10u << b)});
  }
  for (const Case& c : cases) {
    // The expected word is shown in hex, so a failing button case shows which bit it wanted.
    SCOPED_TRACE(::testing::Message() << c.what << " -> " << std::hex << c.word);
    Apply(pad, c.moves);
    EXPECT_EQ(Frame(), c.word);
    Rest(pad);
    EXPECT_EQ(Frame(), 0) << "released";
  }
  Apply(pad, {Button(0)});
  Frame();
  EXPECT_TRUE(DecidePressed()) << "button 0 decides";
}

TEST_F(VirtualPadTest, PadsPluggedInAndPulledOutWhileTheGameRuns) {
  EXPECT_EQ(Frame(), 0) << "no pad: only the keyboard";
  EXPECT_EQ(InputState.padIsXInput, 0);

  SDL_Joystick* controller = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  Apply(controller, {Button(SDL_CONTROLLER_BUTTON_A), Button(SDL_CONTROLLER_BUTTON_DPAD_UP)});
  EXPECT_EQ(Frame(), InputBits::A | InputBits::Up) << "the new controller is read at the next frame";
  EXPECT_EQ(InputState.padIsXInput, 1);

  // The controller is pulled while A and up are still held. The word must drop to 0, and the
  // controller must stop being read as an XInput pad.
  Pull();
  EXPECT_EQ(Frame(), 0) << "pulled out while held: nothing stays pressed";
  EXPECT_EQ(InputState.padIsXInput, 0);
  XInputPadState xpad;
  EXPECT_EQ(ReadXInputPad(1, &xpad), -1);

  SDL_Joystick* joystick = Plug(SDL_JOYSTICK_TYPE_UNKNOWN);
  Rest(joystick);
  Apply(joystick, {Button(2), Hat(SDL_HAT_LEFT)});
  // Button 2 reads as X, so this numbered button shares its bit with the controller's X.
  EXPECT_EQ(Frame(), InputBits::X | InputBits::Left) << "a plain joystick in its place";
  Pull();
  EXPECT_EQ(Frame(), 0);

  // Plugged in again, the controller answers as before.
  controller = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  Apply(controller, {Button(SDL_CONTROLLER_BUTTON_Y)});
  EXPECT_EQ(Frame(), InputBits::Y);
}

// A prompt as stage 1 shows it when its lesson was skipped, built in the data folder (for the key names).
std::string ShotPrompt(int32_t language) {
  // The working folder is saved and restored around the build, so the tests after this resolve
  // paths as before.
  char cwd[PATH_MAX];
  EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(chdir(KURUVANE_RUN_DIR), 0);
  Settings.language = language;
  // The text is converted from CP932 to UTF-8 so it compares with the UTF-8 literals below.
  const std::string text = platform::Cp932ToUtf8((new TutorialSkippedMessageTask(1))->text);
  DeleteAllCharacters();
  EXPECT_EQ(chdir(cwd), 0);
  return text;
}

TEST_F(VirtualPadTest, PromptsNameTheKeyWhileNoPadIsAttachedAndThePadsButtonOnceOneIs) {
  // Default key settings, so the prompt with no pad names the Z key.
  KeyConfig = KeyConfigGroup{};
  struct Expected {
    const char* english;
    const char* japanese;
  };
  const Expected key = {"You can fire a shot by pressing the Z key.", "Zキーでショットを発射"};
  const Expected buttonName = {"You can fire a shot by pressing the A button.", "Aボタンでショットを発射"};
  const Expected buttonNumber = {"You can fire a shot by pressing the 1 button.", "1ボタンでショットを発射"};
  auto expect = [](const Expected& e, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ShotPrompt(1), e.english);
    EXPECT_EQ(ShotPrompt(0), e.japanese);
  };

  // A Frame runs before each check, so an attach or detach has been polled before the prompt is
  // built.
  Frame();
  expect(key, "no pad, nothing pressed");
  SDL_Joystick* controller = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  // Attaching a controller is enough to switch the prompt to its button name, before any button is
  // pressed.
  Frame();
  expect(buttonName, "a game controller attached: its buttons, though nothing was pressed yet");
  Apply(controller, {Button(SDL_CONTROLLER_BUTTON_A)});
  Frame();
  expect(buttonName, "its A pressed");
  Pull();
  Frame();
  expect(key, "detached");

  SDL_Joystick* joystick = Plug(SDL_JOYSTICK_TYPE_UNKNOWN);
  Rest(joystick);
  // A plain joystick's buttons have no names, so its prompt gives a button number.
  Frame();
  expect(buttonNumber, "a plain joystick attached");
  Pull();
  Frame();
  expect(key, "detached again");
}

}  // namespace
