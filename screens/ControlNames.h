// How a prompt names the control of an action: the configured key on the keyboard, the button's name on an
// XInput pad, or the button's number on any other pad, following the device of the last input (the key
// while no pad is connected).
#pragma once

#include <cstdint>

// One action's key code and pad mask.
struct ControlBinding {
  int32_t keyCode;
  int32_t padMask;
};

// The bindings of the actions prompts name, read from the key configuration when asked.
namespace Controls {
ControlBinding Shot();
ControlBinding Dig();
ControlBinding Fill();
ControlBinding Shield();
ControlBinding Teleport();
ControlBinding Flash();
ControlBinding Pause();
}  // namespace Controls

// The three forms of one prompt, UTF-8 format strings taking one "%s" or "%d" per control (key names,
// button names, button numbers).
struct ControlTextForms {
  const char* key;
  const char* buttonName;
  const char* buttonNumber;
};

// Formats the prompt in the form the last input asks for into `out` (at most size - 1 bytes, never
// ending in half a two-byte character), naming one or two controls in order.
void FormatControlText(char* out, int size, const ControlTextForms& forms, const char keyNames[256][12],
                       ControlBinding first);
void FormatControlText(char* out, int size, const ControlTextForms& forms, const char keyNames[256][12],
                       ControlBinding first, ControlBinding second);

// Fills a key-name table from "./data/key.txt"; every name stays empty when the file cannot be read.
void ReadKeyNames(char keyNames[256][12]);
