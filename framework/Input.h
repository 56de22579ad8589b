// The input word of each frame from the keyboard and the first game pad, and the menu helpers.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// Bits of the input word.
namespace InputBits {
constexpr int32_t Down = 0x1, Left = 0x2, Right = 0x4, Up = 0x8;
constexpr int32_t Directions = Down | Left | Right | Up;
constexpr int32_t A = 0x10, B = 0x20, X = 0x40, Y = 0x80, LB = 0x100, RB = 0x200, Back = 0x400, Start = 0x800,
                  LS = 0x1000, RS = 0x2000, LT = 0x20000000, RT = 0x40000000;
}  // namespace InputBits

struct InputStateGroup {
  int32_t word = 0;
  int32_t previous = 0;
  uint8_t keys[256] = {};
  uint8_t previousKeys[256] = {};
  XInputPadState xpad{};
  XInputPadState previousXpad{};
  DirectInputPadState dpad{};
  DirectInputPadState previousDpad{};
  uint8_t padIsXInput = 0;
  uint8_t lastInputFromKeyboard = 0;
  uint8_t padConnected = 0;  // pad 1 answered, as either kind, in the last poll
};
inline InputStateGroup InputState;

// True when the mask is set in this frame's word and clear in the previous one.
inline bool NewlyPressed(int32_t mask) { return (InputState.word & mask) != 0 && (InputState.previous & mask) == 0; }
inline bool Held(int32_t mask) { return (InputState.word & mask) != 0; }

// Builds this frame's input word; called once per frame before any update.
void PollInput();
// Reads both pads once into their current and previous copies (start-up).
void PrimeInputState();
bool DecidePressed();
bool CancelPressed();
bool StartPressed();
// Whether prompts name keys rather than pad buttons: the last input came from the keyboard, or no pad is
// connected (a player who has pressed nothing, or only keys outside the configured eleven, has no pad
// whose buttons a prompt could name).
bool PromptsNameKeys();
// Writes the label of a pad mask into a 12-byte buffer.
void PadButtonName(int32_t mask, char buffer[12]);
// The DirectInput button number of a single-bit pad mask from 0x10 up (0x10 is button 1); 0 for any other
// mask, which names no single button.
int PadButtonNumber(int32_t mask);
// The display name of a key code in a table read by LoadKeyNames; empty for a code outside 0..255.
const char* KeyNameOf(const char table[256][12], int32_t code);
// Writes the key label a prompt shows (0 decide, 1 cancel, 2 and 3 the editor's two extra keys).
void PromptKeyName(int which, char buffer[24]);
// The largest key-name file taken: 256 lines of at most 11 bytes and a line break come to 3,328 bytes, and
// twice that leaves room for names a little too long, which are cut when read. A larger file is no key
// table and reads as a missing one, before any of it is read.
constexpr int64_t kMaxKeyNamesFileBytes = 2 * 256 * (11 + 2);
// Reads "./data/key.txt" into a table of 256 names of 12 bytes; false (the table untouched) when the file
// cannot be opened or is larger than the bound above.
bool LoadKeyNames(char table[256][12]);
