// Control names in prompts, by the device of the last input.
#include "screens/ControlNames.h"

#include <cstdio>
#include <cstring>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "platform/Cp932.h"
#include "screens/MenuLook.h"

namespace Controls {
// Each binding is read from KeyConfig at the time of the call, so a rebinding shows up in the next
// prompt formatted.
ControlBinding Shot() { return {KeyConfig.keyShot, KeyConfig.padShot}; }
ControlBinding Dig() { return {KeyConfig.keyDig, KeyConfig.padDig}; }
ControlBinding Fill() { return {KeyConfig.keyFill, KeyConfig.padFill}; }
ControlBinding Shield() { return {KeyConfig.keyShield, KeyConfig.padShield}; }
ControlBinding Teleport() { return {KeyConfig.keyTeleport, KeyConfig.padTeleport}; }
ControlBinding Flash() { return {KeyConfig.keyFlash, KeyConfig.padFlash}; }
ControlBinding Pause() { return {KeyConfig.keyPause, KeyConfig.padPause}; }
}  // namespace Controls

namespace {

enum class Form { Key, ButtonName, ButtonNumber };

// The checks run in this order: a keyboard prompt wins whenever PromptsNameKeys says so. Otherwise
// an XInput pad gets button names, and any other pad gets button numbers.
Form CurrentForm() {
  if (PromptsNameKeys()) return Form::Key;
  if (InputState.padIsXInput) return Form::ButtonName;
  return Form::ButtonNumber;
}

// A name of the form that takes a string: the key's display name or the pad button's label.
void NameOf(Form form, const char keyNames[256][12], ControlBinding c, char name[12]) {
  if (form == Form::Key) {
    // The name goes through "%s", so it is copied and never read as a format. It is cut to 11
    // bytes plus the terminator.
    std::snprintf(name, 12, "%s", KeyNameOf(keyNames, c.keyCode));
  } else {
    PadButtonName(c.padMask, name);
    // This forces a terminator at the last byte, so a later "%s" never reads past the 12-byte
    // buffer.
    name[11] = '\0';
  }
}

// A cut made by snprintf may leave the first byte of a two-byte character at the end: drop it.
void TrimHalfCharacter(char* out) {
  // The scan runs from the start because a cp932 trail byte can look like a lead byte, and only a
  // walk in step finds the real character starts. For example, with "AB" followed by a lone lead
  // byte (n = 3), i goes 0, 1, 2. The lead byte at 2 has no partner before n, so it is cut.
  const size_t n = std::strlen(out);
  size_t i = 0;
  while (i < n) {
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(out[i]))) {
      if (i + 1 >= n) {
        out[i] = '\0';
        return;
      }
      i += 2;
    } else {
      ++i;
    }
  }
}

}  // namespace

void FormatControlText(char* out, int size, const ControlTextForms& forms, const char keyNames[256][12],
                       ControlBinding first) {
  // A size of zero or less leaves `out` untouched.
  if (size <= 0) return;
  const Form form = CurrentForm();
  if (form == Form::ButtonNumber) {
    // The number form takes the pad button number through the format's "%d" field.
    std::snprintf(out, static_cast<size_t>(size), ScreenText(forms.buttonNumber), PadButtonNumber(first.padMask));
  } else {
    char a[12];
    NameOf(form, keyNames, first, a);
    std::snprintf(out, static_cast<size_t>(size), ScreenText(form == Form::Key ? forms.key : forms.buttonName), a);
  }
  // snprintf may have cut the text inside a two-byte character, so the trim runs after every
  // format.
  TrimHalfCharacter(out);
}

void FormatControlText(char* out, int size, const ControlTextForms& forms, const char keyNames[256][12],
                       ControlBinding first, ControlBinding second) {
  if (size <= 0) return;
  const Form form = CurrentForm();
  if (form == Form::ButtonNumber) {
    // The two numbers fill the format's fields in order: first, then second.
    std::snprintf(out, static_cast<size_t>(size), ScreenText(forms.buttonNumber), PadButtonNumber(first.padMask),
                  PadButtonNumber(second.padMask));
  } else {
    char a[12], b[12];
    NameOf(form, keyNames, first, a);
    NameOf(form, keyNames, second, b);
    std::snprintf(out, static_cast<size_t>(size), ScreenText(form == Form::Key ? forms.key : forms.buttonName), a,
                  b);
  }
  TrimHalfCharacter(out);
}

void ReadKeyNames(char keyNames[256][12]) {
  // Zeroing first means any entry the loader does not fill reads as an empty name.
  std::memset(keyNames, 0, 256 * 12);
  LoadKeyNames(keyNames);
  // Every entry is terminated at byte 11, whatever the loader wrote.
  for (int i = 0; i < 256; ++i) keyNames[i][11] = '\0';
}
