// Reading and writing "setting.dat": 22 little-endian 32-bit fields, nothing else.
#include "framework/Settings.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "framework/Sound.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWriter.h"

namespace {

constexpr const char* kFileName = "setting.dat";
constexpr int kFieldCount = 22;
constexpr size_t kFileSize = kFieldCount * 4;

// The file's fields in order. Field 2 (index 1) is the music volume as a float; field 3 (index 2) is the
// effect level, which lives in memory as the master effect volume and is handled by the callers.
int32_t* IntField(int index) {
  KeyConfigGroup& k = Settings.keys;
  int32_t* const fields[kFieldCount] = {
      &Settings.language, nullptr,        nullptr,       &Settings.windowMode,
      &k.padShot,         &k.padDig,      &k.padFill,    &k.padShield,
      &k.padTeleport,     &k.padFlash,    &k.padPause,   &k.keyLeft,
      &k.keyRight,        &k.keyUp,       &k.keyDown,    &k.keyShot,
      &k.keyDig,          &k.keyFill,     &k.keyShield,  &k.keyTeleport,
      &k.keyFlash,        &k.keyPause,
  };
  return fields[index];
}

uint32_t DecodeLittleEndian(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void EncodeLittleEndian(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Codes beyond the 256-entry key tables become 0, a code no key gives.
void NormaliseKeyCode(int32_t* code) {
  if (*code < 0 || *code > 255) *code = 0;
}

void NormaliseLoaded() {
  KeyConfigGroup& k = Settings.keys;
  for (int32_t* code : {&k.keyLeft, &k.keyRight, &k.keyUp, &k.keyDown, &k.keyShot, &k.keyDig, &k.keyFill,
                        &k.keyShield, &k.keyTeleport, &k.keyFlash, &k.keyPause}) {
    NormaliseKeyCode(code);
  }
  // The volume goes straight to the music player, and texts are chosen by language == 1 or not.
  if (!(Settings.musicVolume >= 0.0f && Settings.musicVolume <= 1.0f)) Settings.musicVolume = 0.6f;
  if (Settings.language != 1) Settings.language = 0;
}

float MasterFromLevel(int32_t level) {
  const float master = static_cast<float>(level) * 0.1f;
  if (master < 0.0f) return 0.0f;
  if (master > 1.0f) return 1.0f;
  return master;
}

}  // namespace

void LoadSettings() {
  int32_t level = 10;
  // A pipe, a device or a folder named setting.dat counts as no file.
  const int fd = platform::OpenRegularFile(kFileName);
  if (fd >= 0) {
    uint8_t bytes[kFileSize];
    // A short file gives its whole fields only; a field cut by the end of the file is dropped.
    const int fields = static_cast<int>(platform::ReadUpTo(fd, bytes, kFileSize) / 4);
    for (int i = 0; i < fields; ++i) {
      const uint32_t raw = DecodeLittleEndian(bytes + 4 * i);
      if (i == 1) {
        std::memcpy(&Settings.musicVolume, &raw, 4);
      } else if (i == 2) {
        level = static_cast<int32_t>(raw);
      } else {
        *IntField(i) = static_cast<int32_t>(raw);
      }
    }
    NormaliseLoaded();
    Settings.settingsRead = 1;
    ::close(fd);
  }
  SoundEffect::masterEffectVolume = MasterFromLevel(level);
  ApplySeVolume();
}

void SaveSettings() {
  // Single precision on both sides, so that every level 0..10 comes back unchanged (0.7f * 10 is 7).
  const float scaled = SoundEffect::masterEffectVolume * 10.0f;
  int32_t level = 0;
  if (scaled >= 10.0f) {
    level = 10;
  } else if (scaled > 0.0f) {
    level = static_cast<int32_t>(scaled);
  }

  uint8_t bytes[kFileSize];
  for (int i = 0; i < kFieldCount; ++i) {
    uint32_t raw;
    if (i == 1) {
      std::memcpy(&raw, &Settings.musicVolume, 4);
    } else if (i == 2) {
      raw = static_cast<uint32_t>(level);
    } else {
      raw = static_cast<uint32_t>(*IntField(i));
    }
    EncodeLittleEndian(raw, bytes + 4 * i);
  }

  // Written whole beside the old file and renamed over it, so a save that fails or is cut short leaves the
  // old settings in place; the failure itself goes unreported, as the settings stay in force in memory.
  platform::ReplaceFile(kFileName, bytes, kFileSize);
}
