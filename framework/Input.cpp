// The per-frame input word from the first pad and the keyboard, the menu edges and the prompt labels.
#include "framework/Input.h"

#include <cstdio>
#include <cstring>

#include "framework/GameState.h"
#include "framework/Settings.h"

namespace {

// Key codes come from the settings file and the options screen; anything outside 1..255 is no key.
bool ValidKey(int32_t code) { return code > 0 && code <= 255; }

// A code outside 1..255 reads as not held instead of indexing `keys`.
bool KeyHeld(int32_t code) { return ValidKey(code) && InputState.keys[code] != 0; }

// A key is newly pressed when it is held in this poll and was not held in the one before.
bool KeyNewlyPressed(int32_t code) {
  return ValidKey(code) && InputState.keys[code] != 0 && InputState.previousKeys[code] == 0;
}

// Menu keys that the player has bound to movement are passed over, so one key never both moves and
// confirms.
bool IsDirectionKey(int32_t code) {
  return code == KeyConfig.keyLeft || code == KeyConfig.keyRight || code == KeyConfig.keyUp ||
         code == KeyConfig.keyDown;
}

// A DirectInput button counts as down only at exactly 0x80.
bool DirectButtonDown(uint8_t value) { return value == 0x80; }

bool XButtonNewly(int button) {
  return InputState.xpad.buttons[button] != 0 && InputState.previousXpad.buttons[button] == 0;
}

bool DirectButtonNewly(int button) {
  return DirectButtonDown(InputState.dpad.buttons[button]) &&
         !DirectButtonDown(InputState.previousDpad.buttons[button]);
}

// The digital pad and the left stick set the same direction bits. The stick needs about half its
// travel, so thumbLY 20000 gives Up, and a trigger needs more than 5.
int32_t MapXInput(const XInputPadState& pad) {
  int32_t word = 0;
  if (pad.buttons[XInputButton::Up]) word |= InputBits::Up;
  if (pad.buttons[XInputButton::Down]) word |= InputBits::Down;
  if (pad.buttons[XInputButton::Left]) word |= InputBits::Left;
  if (pad.buttons[XInputButton::Right]) word |= InputBits::Right;
  if (pad.thumbLY > 16383) word |= InputBits::Up;
  if (pad.thumbLY < -16384) word |= InputBits::Down;
  if (pad.thumbLX < -16384) word |= InputBits::Left;
  if (pad.thumbLX > 16383) word |= InputBits::Right;
  struct ButtonBit {
    int button;
    int32_t bit;
  };
  static constexpr ButtonBit kButtons[] = {
      {XInputButton::A, InputBits::A},
      {XInputButton::B, InputBits::B},
      {XInputButton::X, InputBits::X},
      {XInputButton::Y, InputBits::Y},
      {XInputButton::LeftShoulder, InputBits::LB},
      {XInputButton::RightShoulder, InputBits::RB},
      {XInputButton::LeftThumb, InputBits::LS},
      {XInputButton::RightThumb, InputBits::RS},
      {XInputButton::Start, InputBits::Start},
      {XInputButton::Back, InputBits::Back},
  };
  for (const ButtonBit& b : kButtons) {
    if (pad.buttons[b.button]) word |= b.bit;
  }
  if (pad.leftTrigger > 5) word |= InputBits::LT;
  if (pad.rightTrigger > 5) word |= InputBits::RT;
  return word;
}

// Each axis needs to pass ±100. Button i sets 0x10 << i, so button 0 gives 0x10 and button 19
// gives 0x800000, which PadButtonNumber turns back into a number.
int32_t MapDirectInput(const DirectInputPadState& pad) {
  int32_t word = 0;
  if (pad.x < -100) word |= InputBits::Left;
  if (pad.x > 100) word |= InputBits::Right;
  if (pad.y < -100) word |= InputBits::Up;
  if (pad.y > 100) word |= InputBits::Down;
  // Only the eight exact hat angles count; anything between, and centred (-1), gives nothing.
  switch (pad.pov[0]) {
    case 0: word |= InputBits::Up; break;
    case 4500: word |= InputBits::Up | InputBits::Right; break;
    case 9000: word |= InputBits::Right; break;
    case 13500: word |= InputBits::Right | InputBits::Down; break;
    case 18000: word |= InputBits::Down; break;
    case 22500: word |= InputBits::Down | InputBits::Left; break;
    case 27000: word |= InputBits::Left; break;
    case 31500: word |= InputBits::Left | InputBits::Up; break;
    default: break;
  }
  for (int i = 0; i < 20; ++i) {
    if (DirectButtonDown(pad.buttons[i])) word |= int32_t{0x10} << i;
  }
  return word;
}

// Action keys carry the pad bits configured for the same action, so a key acts like the pad button
// bound to that action. `anyKey` is set when any bound key is held.
int32_t MapKeyboard(bool* anyKey) {
  const KeyConfigGroup& k = KeyConfig;
  struct KeyBits {
    int32_t key;
    int32_t bits;
  };
  const KeyBits keys[] = {
      {k.keyDown, InputBits::Down},   {k.keyLeft, InputBits::Left},     {k.keyRight, InputBits::Right},
      {k.keyUp, InputBits::Up},       {k.keyShot, k.padShot},           {k.keyDig, k.padDig},
      {k.keyFill, k.padFill},         {k.keyShield, k.padShield},       {k.keyTeleport, k.padTeleport},
      {k.keyFlash, k.padFlash},       {k.keyPause, k.padPause},
  };
  int32_t word = 0;
  *anyKey = false;
  for (const KeyBits& kb : keys) {
    if (KeyHeld(kb.key)) {
      word |= kb.bits;
      *anyKey = true;
    }
  }
  return word;
}

// snprintf cuts an overlong label and always ends it with a terminator.
void CopyLabel(char* buffer, size_t size, const char* text) { std::snprintf(buffer, size, "%s", text); }

}  // namespace

// Copying the first reading into the previous one means a button already held at start-up is not
// taken as a new press.
void PrimeInputState() {
  std::memset(InputState.keys, 0, sizeof InputState.keys);
  std::memset(InputState.previousKeys, 0, sizeof InputState.previousKeys);
  ReadXInputPad(1, &InputState.xpad);
  InputState.previousXpad = InputState.xpad;
  ReadDirectInputPad(1, &InputState.dpad);
  InputState.previousDpad = InputState.dpad;
}

// Each copy into a previous field is taken just before its device is read, so edge tests compare
// two consecutive reads.
void PollInput() {
  InputStateGroup& s = InputState;
  s.previous = s.word;
  s.word = 0;
  if (StageState.inputEnabled == 0) return;  // devices unread; the previous copies keep their values

  s.previousXpad = s.xpad;
  const bool xinput = ReadXInputPad(1, &s.xpad) == 0;
  s.previousDpad = s.dpad;
  s.padIsXInput = xinput ? 1 : 0;
  // DirectInput is read only when the XInput read fails.
  const bool direct = !xinput && ReadDirectInputPad(1, &s.dpad) == 0;
  s.padConnected = xinput || direct ? 1 : 0;

  std::memcpy(s.previousKeys, s.keys, sizeof s.keys);
  ReadAllKeys(s.keys);

  int32_t word = 0;
  // Only the pad that answered this frame is mapped: a DirectInput reading left over from before an
  // XInput pad appeared would otherwise hold its buttons down for good.
  if (xinput) {
    word |= MapXInput(s.xpad);
  } else {
    word |= MapDirectInput(s.dpad);
  }
  bool anyKey = false;
  word |= MapKeyboard(&anyKey);

  s.word = word;
  // A frame with no input keeps the last source. A frame with both keyboard and pad input counts
  // as keyboard.
  if (word != 0) s.lastInputFromKeyboard = anyKey ? 1 : 0;
}

// The pad's A button, or DirectInput button 0, counts first. Then Z and Space count unless they
// are bound to movement, and Return always counts.
bool DecidePressed() {
  bool pad = InputState.padIsXInput ? XButtonNewly(XInputButton::A) : DirectButtonNewly(0);
  if (pad) return true;
  if (!IsDirectionKey(KeyCode::Z) && KeyNewlyPressed(KeyCode::Z)) return true;
  if (!IsDirectionKey(KeyCode::Space) && KeyNewlyPressed(KeyCode::Space)) return true;
  return KeyNewlyPressed(KeyCode::Return);
}

// X cancels unless it is bound to movement, in which case either Alt key does.
bool CancelPressed() {
  bool pad = InputState.padIsXInput ? XButtonNewly(XInputButton::B) : DirectButtonNewly(1);
  if (pad) return true;
  if (!IsDirectionKey(KeyCode::X)) return KeyNewlyPressed(KeyCode::X);
  return KeyNewlyPressed(KeyCode::LeftAlt) || KeyNewlyPressed(KeyCode::RightAlt);
}

// Start is read only from an XInput pad.
bool StartPressed() { return InputState.padIsXInput != 0 && XButtonNewly(XInputButton::Start); }

// Prompts name keyboard keys after keyboard input, or whenever no pad answered the last poll.
bool PromptsNameKeys() { return InputState.lastInputFromKeyboard != 0 || InputState.padConnected == 0; }

// Only a single known bit gets a name. Combinations, direction bits and unknown masks give "NONE".
void PadButtonName(int32_t mask, char buffer[12]) {
  const char* label = "NONE";
  switch (mask) {
    case InputBits::A: label = "A"; break;
    case InputBits::B: label = "B"; break;
    case InputBits::X: label = "X"; break;
    case InputBits::Y: label = "Y"; break;
    case InputBits::LB: label = "LB"; break;
    case InputBits::RB: label = "RB"; break;
    case InputBits::Back: label = "BACK"; break;
    case InputBits::Start: label = "START"; break;
    case InputBits::LS: label = "LS"; break;
    case InputBits::RS: label = "RS"; break;
    case InputBits::LT: label = "LT"; break;
    case InputBits::RT: label = "RT"; break;
    default: break;
  }
  CopyLabel(buffer, 12, label);
}

// A single bit at or above 0x10 gives its 1-based DirectInput button number. Example: 0x40 shifts
// to 4, and counting down through 2 to 1 gives 3. Zero, negative masks and masks with several bits
// give 0.
int PadButtonNumber(int32_t mask) {
  if (mask < 0x10 || (mask & (mask - 1)) != 0) return 0;
  int n = 1;
  for (uint32_t m = static_cast<uint32_t>(mask) >> 4; m > 1; m >>= 1) ++n;
  return n;
}

// Codes outside 0..255 give an empty name, while code 0 reads table[0].
const char* KeyNameOf(const char table[256][12], int32_t code) {
  if (code < 0 || code > 255) return "";
  return table[code];
}

// The labels follow the same choices as DecidePressed and CancelPressed. For `which` 2 and 3, the
// first and second key of the first pair (A/S, Q/E, O/P) with neither key bound to movement are
// used. When all three pairs clash, the label stays empty.
void PromptKeyName(int which, char buffer[24]) {
  buffer[0] = '\0';
  const char* label = "";
  switch (which) {
    case 0:
      if (!IsDirectionKey(KeyCode::Z)) {
        label = "Z";
      } else if (!IsDirectionKey(KeyCode::Space)) {
        label = "SPACE";
      } else {
        label = "ENTER";
      }
      break;
    case 1:
      label = IsDirectionKey(KeyCode::X) ? "ALT" : "X";
      break;
    case 2:
    case 3: {
      static constexpr struct {
        int first, second;
        const char* names[2];
      } kPairs[] = {
          {KeyCode::A, KeyCode::S, {"A", "S"}},
          {KeyCode::Q, KeyCode::E, {"Q", "E"}},
          {KeyCode::O, KeyCode::P, {"O", "P"}},
      };
      for (const auto& pair : kPairs) {
        if (!IsDirectionKey(pair.first) && !IsDirectionKey(pair.second)) {
          label = pair.names[which - 2];
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  CopyLabel(buffer, 24, label);
}

// When the file cannot be opened or is too large, false is returned and the table is left
// untouched. Otherwise line n gives the name of key code n.
bool LoadKeyNames(char table[256][12]) {
  const FileHandle file = OpenDataFile("./data/key.txt", 0);
  if (file == 0) return false;
  if (GetOpenDataFileSize(file) > kMaxKeyNamesFileBytes) {
    CloseDataFile(file);
    return false;
  }
  // Entries past the file's last line stay empty; a name longer than 11 bytes is cut, and the next name
  // is still read from the next line.
  std::memset(table, 0, 256 * 12);
  for (int n = 0; n < 256; ++n) ReadDataLineCut(table[n], 12, file);
  CloseDataFile(file);
  return true;
}
