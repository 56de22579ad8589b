// The menu edges (decide, cancel, start) with remapped keys and both pad kinds, and the prompt labels.
#include <string>
#include <vector>

#include "InputFixture.h"

namespace input_test {
namespace {

class MenuKeysTest : public InputFixture {
 protected:
  // Runs frames holding the given keys and reports the edges seen in each.
  struct Edges {
    bool decide, cancel, start;
  };
  // Each call is one poll, so its edges compare with whatever the previous Frame or Poll saw.
  Edges Frame(const std::vector<int>& keys) {
    ReleaseKeys();
    for (int k : keys) Hold(k);
    Poll();
    return {DecidePressed(), CancelPressed(), StartPressed()};
  }
  // Unlike ReleaseAll this leaves xpad and dpad untouched, which the pad tests rely on to keep a
  // button held across two frames.
  void ReleaseKeys() {
    for (uint8_t& k : device_->keys) k = 0;
  }
};

TEST_F(MenuKeysTest, KeysDecideAndCancelOnTheirFirstFrameOnly) {
  struct Case {
    const char* what;
    void (*config)();
    std::vector<std::vector<int>> frames;  // keys held in each frame
    std::vector<int> decide;               // expected per frame
    std::vector<int> cancel;
  };
  // Z, Space and Return each decide on the frame they go down unless assigned as a direction, and
  // a key already down gives no second edge; Alt cancels only once X is a direction.
  const std::vector<Case> cases = {
      {"Z", [] {}, {{KeyCode::Z}, {KeyCode::Z}, {}, {KeyCode::Z}}, {1, 0, 0, 1}, {0, 0, 0, 0}},
      {"Z and Space together", [] {}, {{KeyCode::Z, KeyCode::Space}, {KeyCode::Z, KeyCode::Space}}, {1, 0}, {0, 0}},
      {"Space after Z", [] {}, {{KeyCode::Z}, {KeyCode::Z, KeyCode::Space}}, {1, 1}, {0, 0}},
      {"Return held", [] {}, {{KeyCode::Return}, {KeyCode::Return}, {KeyCode::Return}}, {1, 0, 0}, {0, 0, 0}},
      {"X", [] {}, {{KeyCode::X}, {KeyCode::X}}, {0, 0}, {1, 0}},
      {"Alt without X as a direction", [] {}, {{KeyCode::LeftAlt}, {KeyCode::RightAlt}}, {0, 0}, {0, 0}},
      {"Z as a direction", [] { KeyConfig.keyLeft = KeyCode::Z; }, {{KeyCode::Z}, {}, {KeyCode::Space}}, {0, 0, 1},
       {0, 0, 0}},
      {"Z and Space as directions", [] { KeyConfig.keyUp = KeyCode::Z, KeyConfig.keyDown = KeyCode::Space; },
       {{KeyCode::Z}, {KeyCode::Space}, {KeyCode::Return}}, {0, 0, 1}, {0, 0, 0}},
      {"X as a direction", [] { KeyConfig.keyRight = KeyCode::X; },
       {{KeyCode::X}, {}, {KeyCode::LeftAlt}, {}, {KeyCode::RightAlt}, {KeyCode::RightAlt}}, {0, 0, 0, 0, 0, 0},
       {0, 0, 1, 0, 1, 0}},
      {"Z moved to another action still decides", [] { KeyConfig.keyShot = KeyCode::Q; }, {{KeyCode::Z}}, {1}, {0}},
      {"an action key on Z's mask does not decide", [] { KeyConfig.keyShot = KeyCode::Q; }, {{KeyCode::Q}}, {0}, {0}},
  };
  for (const Case& c : cases) {
    // State and assignment are reset per case, so the last frame of one case cannot hide the first
    // edge of the next and a remap does not leak into it.
    InputState = InputStateGroup{};
    KeyConfig = KeyConfigGroup{};
    c.config();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      const Edges e = Frame(c.frames[f]);
      EXPECT_EQ(e.decide, c.decide[f] != 0) << c.what << ", frame " << f;
      EXPECT_EQ(e.cancel, c.cancel[f] != 0) << c.what << ", frame " << f;
      EXPECT_FALSE(e.start) << c.what << ", frame " << f;
    }
    // Releasing every key and polling once leaves the device with nothing held before the next
    // case.
    ReleaseKeys();
    Poll();
  }
}

TEST_F(MenuKeysTest, XInputPadButtonsGiveTheEdges) {
  UseXInputPad();
  struct Case {
    int button;
    Edges edges;
  };
  const std::vector<Case> cases = {
      {XInputButton::A, {true, false, false}},   {XInputButton::B, {false, true, false}},
      {XInputButton::Start, {false, false, true}}, {XInputButton::X, {false, false, false}},
      {XInputButton::Back, {false, false, false}},
  };
  for (const Case& c : cases) {
    // Clearing the pad and polling first makes the released state the previous frame, so the press
    // in the next Frame is a fresh edge.
    device_->xpad = XInputPadState{};
    Poll();
    device_->xpad.buttons[c.button] = 1;
    Edges e = Frame({});
    EXPECT_EQ(e.decide, c.edges.decide) << "button " << c.button;
    EXPECT_EQ(e.cancel, c.edges.cancel) << "button " << c.button;
    EXPECT_EQ(e.start, c.edges.start) << "button " << c.button;
    e = Frame({});  // still held
    EXPECT_FALSE(e.decide || e.cancel || e.start) << "button " << c.button;
  }
}

TEST_F(MenuKeysTest, DirectInputButtonsGiveDecideAndCancelButNeverStart) {
  UseDirectInputPad();
  struct Case {
    int button;
    Edges edges;
  };
  // On a DirectInput pad, button 0 decides and button 1 cancels; 7 and 2 give neither, and none of
  // these gives start.
  const std::vector<Case> cases = {
      {0, {true, false, false}}, {1, {false, true, false}}, {7, {false, false, false}}, {2, {false, false, false}},
  };
  for (const Case& c : cases) {
    for (uint8_t& b : device_->dpad.buttons) b = 0;
    Poll();
    // A DirectInput button counts as down with 0x80 in its byte.
    device_->dpad.buttons[c.button] = 0x80;
    Edges e = Frame({});
    EXPECT_EQ(e.decide, c.edges.decide) << "button " << c.button;
    EXPECT_EQ(e.cancel, c.edges.cancel) << "button " << c.button;
    EXPECT_EQ(e.start, c.edges.start) << "button " << c.button;
    e = Frame({});
    EXPECT_FALSE(e.decide || e.cancel) << "button " << c.button;
  }
}

TEST_F(MenuKeysTest, TheEdgesReadThePadStatesNotTheWord) {
  UseXInputPad();
  // A keyboard key on pad A's mask sets the bit, yet no pad button was pressed.
  KeyConfig.keyShot = KeyCode::Q;
  EXPECT_FALSE(Frame({KeyCode::Q}).decide);
  // The word still carries the A mask, so NewlyPressed sees the edge that DecidePressed ignores.
  EXPECT_TRUE(NewlyPressed(InputBits::A));
  // The keyboard pause key on START's mask is not a pad START.
  KeyConfig.keyPause = KeyCode::E;
  KeyConfig.padPause = InputBits::Start;
  EXPECT_FALSE(Frame({KeyCode::E}).start);
  EXPECT_TRUE(NewlyPressed(InputBits::Start));
}

TEST_F(MenuKeysTest, PadButtonNames) {
  struct Case {
    int32_t mask;
    const char* name;
  };
  // Only the twelve single masks listed have names; 0, -1, a combination such as 0x30 and unnamed
  // bits such as 0x4000 all give "NONE".
  const std::vector<Case> cases = {
      {0x10, "A"},     {0x20, "B"},      {0x40, "X"},     {0x80, "Y"},     {0x100, "LB"},
      {0x200, "RB"},   {0x400, "BACK"},  {0x800, "START"}, {0x1000, "LS"}, {0x2000, "RS"},
      {0x20000000, "LT"}, {0x40000000, "RT"}, {0, "NONE"}, {0x1, "NONE"}, {0x30, "NONE"},
      {0x4000, "NONE"},   {0x800000, "NONE"}, {-1, "NONE"},
  };
  for (const Case& c : cases) {
    char buffer[12];
    // Filling the buffer with 'z' makes the check also prove that PadButtonName writes its own
    // terminator.
    std::fill(buffer, buffer + 12, 'z');
    PadButtonName(c.mask, buffer);
    EXPECT_STREQ(buffer, c.name) << "mask " << std::hex << c.mask;
  }
  // A DirectInput pad's fifth button (index 4) takes the label of its bit.
  char buffer[12];
  // 0x10 << 4 is 0x100, the LB mask.
  PadButtonName(int32_t{0x10} << 4, buffer);
  EXPECT_STREQ(buffer, "LB");
}

TEST_F(MenuKeysTest, PromptKeyNamesFallBackAroundTheDirectionKeys) {
  struct Case {
    const char* what;
    std::vector<int> directions;  // up to four direction keys; the rest keep the arrows
    const char* names[4];
  };
  // Z's label falls back to SPACE and then ENTER, and X's to ALT; A or S moves the last two labels
  // to Q and E and then to O and P, and once those are taken too the labels are empty.
  const std::vector<Case> cases = {
      {"arrows", {}, {"Z", "X", "A", "S"}},
      {"Z", {KeyCode::Z}, {"SPACE", "X", "A", "S"}},
      {"Space only", {KeyCode::Space}, {"Z", "X", "A", "S"}},
      {"Z and Space", {KeyCode::Z, KeyCode::Space}, {"ENTER", "X", "A", "S"}},
      {"X", {KeyCode::X}, {"Z", "ALT", "A", "S"}},
      {"A", {KeyCode::A}, {"Z", "X", "Q", "E"}},
      {"S", {KeyCode::S}, {"Z", "X", "Q", "E"}},
      {"A and E", {KeyCode::A, KeyCode::E}, {"Z", "X", "O", "P"}},
      {"S and Q", {KeyCode::S, KeyCode::Q}, {"Z", "X", "O", "P"}},
      {"Q only", {KeyCode::Q}, {"Z", "X", "A", "S"}},
      {"A, Q and O", {KeyCode::A, KeyCode::Q, KeyCode::O}, {"Z", "X", "", ""}},
      {"S, E and P", {KeyCode::S, KeyCode::E, KeyCode::P}, {"Z", "X", "", ""}},
      {"Z, Space, X and A", {KeyCode::Z, KeyCode::Space, KeyCode::X, KeyCode::A}, {"ENTER", "ALT", "Q", "E"}},
  };
  for (const Case& c : cases) {
    KeyConfig = KeyConfigGroup{};
    // The listed keys go to left, right, up and down in that order.
    int32_t* slots[4] = {&KeyConfig.keyLeft, &KeyConfig.keyRight, &KeyConfig.keyUp, &KeyConfig.keyDown};
    for (size_t i = 0; i < c.directions.size(); ++i) *slots[i] = c.directions[i];
    for (int which = 0; which < 4; ++which) {
      // Starting from "leftover" proves that an empty label is written as an empty string rather
      // than left as old text.
      char buffer[24] = "leftover";
      PromptKeyName(which, buffer);
      EXPECT_STREQ(buffer, c.names[which]) << c.what << ", entry " << which;
    }
  }
  // Indices outside 0 to 3 give an empty label.
  for (int which : {-1, 4}) {
    char buffer[24] = "leftover";
    PromptKeyName(which, buffer);
    EXPECT_STREQ(buffer, "") << which;
  }
}

}  // namespace
}  // namespace input_test
