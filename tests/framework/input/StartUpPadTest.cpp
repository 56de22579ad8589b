// Start-up reads the settings file, and only without one chooses the pad masks by the kind of pad.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/SoundLog.h"
#include "support/ScenarioHarness.h"

namespace input_test {
namespace {

using testing_support::ScenarioHarness;

// Packs each value as four bytes, lowest first, so 0x100 becomes 00 01 00 00; going through
// uint32_t keeps the shift defined for negative values.
std::string LittleEndian(const std::vector<int32_t>& values) {
  std::string out;
  for (int32_t v : values) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  }
  return out;
}

// Writes setting.dat into the working directory, where start-up looks for it; a failed ASSERT here
// returns only from this helper.
void WriteSettingsFile(const std::string& bytes) {
  FILE* f = std::fopen("setting.dat", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

TEST(StartUpPadTest, PadMasksFollowThePadKindOnlyWithoutASettingsFile) {
  constexpr int32_t kMusic = 0x3f000000;  // 0.5f
  // Of these values the second is the music volume and the third becomes an effect level of 0.7.
  // The fifth to eleventh are the pad masks for shot, dig, fill, shield, teleport, flash and
  // pause, in that order.
  const std::string full = LittleEndian({0, kMusic, 7, 1, 0x80, 0x100, 0x200, 0x10, 0x20, 0x40, 0x400,
                                         203, 205, 200, 208, 44, 45, 46, 30, 31, 32, 57});
  struct Case {
    const char* what;
    bool xinput, directInput;
    std::string file;  // empty: no file
    int32_t shot, dig, fill, shield, teleport, flash, pause;
    int padIsXInput;  // -1: not chosen at start-up (the first poll tells)
  };
  // A 4-byte file still counts as read and stops the choice by pad kind, so its masks match the
  // plain-joystick ones and padIsXInput is left to the first poll.
  const std::vector<Case> cases = {
      {"no file, XInput pad", true, false, "", 0x40, 0x20, 0x10, 0x100, 0x80, 0x200, 0x800, 1},
      {"no file, plain joystick", false, true, "", 0x10, 0x40, 0x20, 0x100, 0x80, 0x200, 0x2000, 0},
      {"no file, no pad", false, false, "", 0x10, 0x40, 0x20, 0x100, 0x80, 0x200, 0x2000, 0},
      {"4-byte file, XInput pad", true, false, LittleEndian({1}), 0x10, 0x40, 0x20, 0x100, 0x80, 0x200, 0x2000,
       -1},
      {"full file, XInput pad", true, false, full, 0x80, 0x100, 0x200, 0x10, 0x20, 0x40, 0x400, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioHarness::Options options;
    options.headless.xinputPad = c.xinput;
    options.headless.directInputPad = c.directInput;
    const std::string file = c.file;
    // Runs before start-up so the file is on disk when the settings are read; the bytes are
    // captured by value, so the lambda holds its own copy.
    options.beforeStart = [file] {
      if (!file.empty()) WriteSettingsFile(file);
    };
    ScenarioHarness h(options);
    h.Start();
    ASSERT_FALSE(h.Finished());
    EXPECT_EQ(Settings.settingsRead, c.file.empty() ? 0 : 1);
    EXPECT_EQ(KeyConfig.padShot, c.shot);
    EXPECT_EQ(KeyConfig.padDig, c.dig);
    EXPECT_EQ(KeyConfig.padFill, c.fill);
    EXPECT_EQ(KeyConfig.padShield, c.shield);
    EXPECT_EQ(KeyConfig.padTeleport, c.teleport);
    EXPECT_EQ(KeyConfig.padFlash, c.flash);
    EXPECT_EQ(KeyConfig.padPause, c.pause);
    if (c.padIsXInput >= 0) {
      EXPECT_EQ(InputState.padIsXInput, c.padIsXInput);
    }
    if (c.file == full) {
      EXPECT_EQ(Settings.musicVolume, 0.5f);
      EXPECT_EQ(SoundEffect::masterEffectVolume, 0.7f);
      // The loaded effects take the file's level.
      int gains = 0;
      // Only SetSoundGain calls on the shot effect's handle count, and requiring at least one
      // below keeps the check from passing with no gain set at all.
      for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::SetSoundGain)) {
        if (e.handle == SoundEffect::effectHandles[SoundEffect::Shot]) {
          EXPECT_EQ(e.value, 178);
          ++gains;
        }
      }
      EXPECT_GT(gains, 0);
    }
    // Closes this run before the next case builds its own harness.
    h.CloseAndWait();
  }
}

}  // namespace
}  // namespace input_test
