// Any bytes as "setting.dat": loading keeps every value usable, saving writes 88 bytes, and what was saved
// loads back to the same settings.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/Settings.h"
#include "framework/Sound.h"

namespace {

// Aborting makes the fuzzer record this input as a crash; the message says which rule failed.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
  }
}

// Fails on open, short write or close; the file is closed even after a short write.
bool WriteFile(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// Reads the whole file in 256-byte chunks; a file that cannot be opened reads as an empty string.
std::string ReadFile(const char* path) {
  std::string out;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return out;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

// The ranges any load must leave: key codes index a 256-entry table, both volumes stay within
// 0..1, and the language is 0 or 1.
void CheckUsable() {
  const KeyConfigGroup& k = KeyConfig;
  for (int32_t code : {k.keyLeft, k.keyRight, k.keyUp, k.keyDown, k.keyShot, k.keyDig, k.keyFill, k.keyShield,
                       k.keyTeleport, k.keyFlash, k.keyPause}) {
    Check(code >= 0 && code <= 255, "key code outside the key table");
  }
  Check(Settings.musicVolume >= 0.0f && Settings.musicVolume <= 1.0f, "music volume outside 0..1");
  Check(Settings.language == 0 || Settings.language == 1, "language neither 0 nor 1");
  Check(SoundEffect::masterEffectVolume >= 0.0f && SoundEffect::masterEffectVolume <= 1.0f,
        "master effect volume outside 0..1");
}

// mkdtemp replaces the X's in place, so afterward this array holds the real folder name that
// cleanup removes.
char workFolder[] = "/tmp/kuruvane-settings-fuzz-XXXXXX";

// Removes the one file this target writes, leaves the folder, then removes it.
void RemoveWorkFolder() {
  ::unlink("setting.dat");
  ::chdir("/");
  ::rmdir(workFolder);
}

}  // namespace

// Runs once before any input. Entering the folder makes the relative "setting.dat" land inside it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Check(::mkdtemp(workFolder) != nullptr, "cannot make a work folder");
  Check(::chdir(workFolder) == 0, "cannot enter the work folder");
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Resets the state from the previous input, including the master effect volume, which lives
  // outside Settings.
  Settings = SettingsGroup{};
  SoundEffect::masterEffectVolume = 1.0f;
  Check(WriteFile("setting.dat", data, size), "cannot write the input");

  LoadSettings();
  // Any bytes, even an empty file, must count as read.
  Check(Settings.settingsRead == 1, "the file was not read");
  CheckUsable();
  SaveSettings();
  const std::string saved = ReadFile("setting.dat");
  Check(saved.size() == 88, "the saved file is not 88 bytes");

  // Copies are kept before resetting; the saved file is then reloaded and must give exactly equal
  // keys, fields and float levels.
  const SettingsGroup first = Settings;
  const float master = SoundEffect::masterEffectVolume;
  Settings = SettingsGroup{};
  LoadSettings();
  CheckUsable();
  Check(std::memcmp(&Settings.keys, &first.keys, sizeof first.keys) == 0, "the keys changed in a round trip");
  Check(Settings.language == first.language && Settings.windowMode == first.windowMode &&
            Settings.musicVolume == first.musicVolume,
        "a setting changed in a round trip");
  Check(SoundEffect::masterEffectVolume == master, "the effect level changed in a round trip");
  return 0;
}
