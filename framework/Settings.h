// The settings file "setting.dat": language, volumes, window mode, key and pad assignment.
#pragma once

#include <cstdint>

// The key and pad assignment (key codes are keyboard scan codes; pad fields are input-word masks).
struct KeyConfigGroup {
  int32_t padShot = 0x10;
  int32_t padDig = 0x40;
  int32_t padFill = 0x20;
  int32_t padShield = 0x100;
  int32_t padTeleport = 0x80;
  int32_t padFlash = 0x200;
  int32_t padPause = 0x2000;
  int32_t keyLeft = 203;
  int32_t keyRight = 205;
  int32_t keyUp = 200;
  int32_t keyDown = 208;
  int32_t keyShot = 44;
  int32_t keyDig = 45;
  int32_t keyFill = 46;
  int32_t keyShield = 30;
  int32_t keyTeleport = 31;
  int32_t keyFlash = 32;
  int32_t keyPause = 57;
};

struct SettingsGroup {
  int32_t language = 0;      // 0 Japanese, 1 English
  float musicVolume = 0.6f;  // 0..1
  int32_t windowMode = 1;    // nonzero windowed, 0 full screen
  KeyConfigGroup keys;
  uint8_t settingsRead = 0;  // the file was opened at start-up
};
inline SettingsGroup Settings;
// The key assignment is part of the settings.
inline KeyConfigGroup& KeyConfig = Settings.keys;

void LoadSettings();
void SaveSettings();
