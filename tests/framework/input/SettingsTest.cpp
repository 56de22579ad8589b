// "setting.dat": the 88-byte round trip, short and missing files, values the file cannot be trusted with,
// the effect level in single precision, and a save that cannot complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "platform/WholeFileWriter.h"
#include "support/TempFolder.h"

namespace input_test {
namespace {

using testing_support::TempFolder;

// The 22 fields as the file holds them.
struct Fields {
  // These starting values are what TheDefaultsSaveAsTheDefaultFile expects a default save to
  // write.
  int32_t language = 0;
  float music = 0.6f;
  int32_t level = 10;
  int32_t windowMode = 1;
  // The pad masks map in order to padShot first, padFill third, padFlash sixth and padPause
  // seventh, as the tests below read them back.
  int32_t pads[7] = {0x10, 0x40, 0x20, 0x100, 0x80, 0x200, 0x2000};
  // The key codes map to keyLeft first, keyDown fourth, keyShot fifth and keyPause last.
  int32_t keys[11] = {203, 205, 200, 208, 44, 45, 46, 30, 31, 32, 57};

  // Each field goes out as four little-endian bytes, so 22 fields make 88 bytes and 1 becomes
  // "\x01\x00\x00\x00".
  std::string Bytes() const {
    std::string out;
    auto put = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    uint32_t musicBits;
    // memcpy takes the float's bit pattern unchanged, whereas a cast to uint32_t would turn 0.6
    // into 0.
    std::memcpy(&musicBits, &music, 4);
    put(static_cast<uint32_t>(language));
    put(musicBits);
    put(static_cast<uint32_t>(level));
    put(static_cast<uint32_t>(windowMode));
    for (int32_t p : pads) put(static_cast<uint32_t>(p));
    for (int32_t k : keys) put(static_cast<uint32_t>(k));
    return out;
  }
};

class SettingsTest : public InputFixture {
 protected:
  TempFolder folder_{true};

  // The names in the folder, to see that a save leaves no temporary file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // Sorting makes the comparison with an expected list independent of directory order.
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectDefaults(const char* what) {
    const SettingsGroup defaults;
    EXPECT_EQ(Settings.language, defaults.language) << what;
    EXPECT_EQ(Settings.musicVolume, defaults.musicVolume) << what;
    EXPECT_EQ(Settings.windowMode, defaults.windowMode) << what;
    EXPECT_EQ(std::memcmp(&Settings.keys, &defaults.keys, sizeof defaults.keys), 0) << what;
  }
};

TEST_F(SettingsTest, AFullFileIsTakenWholeAndSavedBackByteForByte) {
  Fields f;
  f.language = 1;
  f.music = 0.35f;
  f.level = 7;
  f.windowMode = 0;
  int32_t pads[7] = {0x40, 0x20, 0x10, 0x1000, 0x400, 0x20000000, 0x800};
  int32_t keys[11] = {30, 32, 17, 31, 36, 37, 38, 16, 18, 19, 28};
  std::memcpy(f.pads, pads, sizeof pads);
  std::memcpy(f.keys, keys, sizeof keys);
  folder_.Write("setting.dat", f.Bytes());

  LoadSettings();
  EXPECT_EQ(Settings.settingsRead, 1);
  EXPECT_EQ(Settings.language, 1);
  EXPECT_EQ(Settings.musicVolume, 0.35f);
  EXPECT_EQ(Settings.windowMode, 0);
  // Level 7 in the file becomes a master effect volume of 0.7.
  EXPECT_EQ(SoundEffect::masterEffectVolume, 0.7f);
  EXPECT_EQ(KeyConfig.padShot, 0x40);
  EXPECT_EQ(KeyConfig.padFlash, 0x20000000);
  EXPECT_EQ(KeyConfig.padPause, 0x800);
  EXPECT_EQ(KeyConfig.keyLeft, 30);
  EXPECT_EQ(KeyConfig.keyDown, 31);
  EXPECT_EQ(KeyConfig.keyShot, 36);
  EXPECT_EQ(KeyConfig.keyPause, 28);

  // Removing the file first makes the comparison show SaveSettings writing every byte from memory
  // rather than keeping the file it read.
  std::filesystem::remove(folder_.File("setting.dat"));
  SaveSettings();
  EXPECT_EQ(folder_.Read("setting.dat"), f.Bytes());
}

TEST_F(SettingsTest, EveryEffectLevelRoundTripsInSinglePrecision) {
  for (int32_t level = 0; level <= 10; ++level) {
    Fields f;
    f.level = level;
    folder_.Write("setting.dat", f.Bytes());
    LoadSettings();
    // Level n loads as n times 0.1f in float, so 3 gives 0.3f, and saving turns that back into
    // exactly 3.
    EXPECT_EQ(SoundEffect::masterEffectVolume, static_cast<float>(level) * 0.1f) << level;
    SaveSettings();
    EXPECT_EQ(folder_.Read("setting.dat"), f.Bytes()) << "level " << level;
  }
}

TEST_F(SettingsTest, TheEffectLevelIsClampedThroughTheMasterVolume) {
  struct Case {
    int32_t fileLevel;
    float master;
    int32_t savedLevel;
  };
  // Levels above 10 load as 1.0 and save as 10; negative levels, down to the lowest int32_t, load
  // as 0.0 and save as 0.
  const std::vector<Case> cases = {
      {11, 1.0f, 10}, {1000000, 1.0f, 10}, {-1, 0.0f, 0}, {std::numeric_limits<int32_t>::min(), 0.0f, 0},
  };
  for (const Case& c : cases) {
    Fields f;
    f.level = c.fileLevel;
    folder_.Write("setting.dat", f.Bytes());
    LoadSettings();
    EXPECT_EQ(SoundEffect::masterEffectVolume, c.master) << c.fileLevel;
    SaveSettings();
    Fields saved = f;
    saved.level = c.savedLevel;
    EXPECT_EQ(folder_.Read("setting.dat"), saved.Bytes()) << c.fileLevel;
  }
}

TEST_F(SettingsTest, AShortFileGivesItsWholeFieldsAndKeepsTheRest) {
  Fields f;
  f.language = 1;
  f.music = 0.25f;
  f.level = 3;
  f.windowMode = 0;
  f.pads[0] = 0x80;
  const std::string full = f.Bytes();
  struct Case {
    size_t size;
    int32_t language;
    float music;
    float master;
    int32_t windowMode;
    int32_t padShot;
  };
  // Only whole four-byte fields are taken. 3 bytes change nothing, 4 give the language, 8 the
  // music, 12 the level (master 0.3), 16 the window mode and 20 the first pad mask, while 19 still
  // stops at the window mode; keyPause keeps its default of 57.
  const std::vector<Case> cases = {
      {0, 0, 0.6f, 1.0f, 1, 0x10},   {3, 0, 0.6f, 1.0f, 1, 0x10},    {4, 1, 0.6f, 1.0f, 1, 0x10},
      {6, 1, 0.6f, 1.0f, 1, 0x10},   {7, 1, 0.6f, 1.0f, 1, 0x10},    {8, 1, 0.25f, 1.0f, 1, 0x10},
      {12, 1, 0.25f, 0.3f, 1, 0x10}, {19, 1, 0.25f, 0.3f, 0, 0x10},  {20, 1, 0.25f, 0.3f, 0, 0x80},
  };
  for (const Case& c : cases) {
    // Settings are reset per case, so a longer earlier file cannot leave its values behind.
    Settings = SettingsGroup{};
    folder_.Write("setting.dat", full.substr(0, c.size));
    LoadSettings();
    EXPECT_EQ(Settings.settingsRead, 1) << c.size << " bytes";
    EXPECT_EQ(Settings.language, c.language) << c.size << " bytes";
    EXPECT_EQ(Settings.musicVolume, c.music) << c.size << " bytes";
    EXPECT_EQ(SoundEffect::masterEffectVolume, c.master) << c.size << " bytes";
    EXPECT_EQ(Settings.windowMode, c.windowMode) << c.size << " bytes";
    EXPECT_EQ(KeyConfig.padShot, c.padShot) << c.size << " bytes";
    EXPECT_EQ(KeyConfig.keyPause, 57) << c.size << " bytes";
  }
}

TEST_F(SettingsTest, LongerFilesGiveTheirFirst22Fields) {
  Fields f;
  f.language = 1;
  f.keys[10] = 28;
  // Bytes past the 88th are ignored, so the 40 extra bytes change nothing.
  folder_.Write("setting.dat", f.Bytes() + std::string(40, '\x7f'));
  LoadSettings();
  EXPECT_EQ(Settings.language, 1);
  EXPECT_EQ(KeyConfig.keyPause, 28);
}

// Whether the file was read is what tells start-up to choose the pad masks by the kind of pad.
TEST_F(SettingsTest, AMissingFileKeepsTheDefaultsAndLeavesThePadKindToStartUp) {
  for (bool xinput : {false, true}) {
    Settings = SettingsGroup{};
    // Setting 0.2 beforehand shows that the missing-file path resets the master effect volume to
    // 1.0 rather than leaving it.
    SoundEffect::masterEffectVolume = 0.2f;
    device_->config.xinputPad = xinput;
    LoadSettings();
    EXPECT_EQ(Settings.settingsRead, 0) << "xinput " << xinput;
    ExpectDefaults(xinput ? "XInput pad" : "no pad");
    EXPECT_EQ(SoundEffect::masterEffectVolume, 1.0f);
  }
  // A 4-byte file holding 1: English, the other defaults, and the flag that keeps start-up's pad choice off.
  folder_.Write("setting.dat", std::string("\x01\x00\x00\x00", 4));
  Settings = SettingsGroup{};
  LoadSettings();
  EXPECT_EQ(Settings.settingsRead, 1);
  EXPECT_EQ(Settings.language, 1);
  EXPECT_EQ(KeyConfig.padShot, 0x10);
  EXPECT_EQ(KeyConfig.padPause, 0x2000);
}

TEST_F(SettingsTest, AFolderNamedLikeTheFileIsNoFile) {
  std::filesystem::create_directory(folder_.File("setting.dat"));
  LoadSettings();
  EXPECT_EQ(Settings.settingsRead, 0);
  ExpectDefaults("folder");
}

TEST_F(SettingsTest, ValuesThatWouldMisleadTheGameAreReplaced) {
  struct Case {
    const char* what;
    void (*edit)(Fields&);
    void (*check)();
  };
  // Key codes outside 0 to 255 become 0, and music that is NaN, infinite or outside 0 to 1 goes
  // back to 0.6; languages 7 and -1 become 0, while pad masks and the window mode are taken as
  // they are.
  const std::vector<Case> cases = {
      {"key code 300", [](Fields& f) { f.keys[4] = 300; }, [] { EXPECT_EQ(KeyConfig.keyShot, 0); }},
      {"key code 256", [](Fields& f) { f.keys[0] = 256; }, [] { EXPECT_EQ(KeyConfig.keyLeft, 0); }},
      {"key code -5", [](Fields& f) { f.keys[10] = -5; }, [] { EXPECT_EQ(KeyConfig.keyPause, 0); }},
      {"key code 255 stays", [](Fields& f) { f.keys[3] = 255; }, [] { EXPECT_EQ(KeyConfig.keyDown, 255); }},
      {"music NaN", [](Fields& f) { f.music = std::numeric_limits<float>::quiet_NaN(); },
       [] { EXPECT_EQ(Settings.musicVolume, 0.6f); }},
      {"music infinity", [](Fields& f) { f.music = std::numeric_limits<float>::infinity(); },
       [] { EXPECT_EQ(Settings.musicVolume, 0.6f); }},
      {"music 1.5", [](Fields& f) { f.music = 1.5f; }, [] { EXPECT_EQ(Settings.musicVolume, 0.6f); }},
      {"music -0.1", [](Fields& f) { f.music = -0.1f; }, [] { EXPECT_EQ(Settings.musicVolume, 0.6f); }},
      {"music 0 stays", [](Fields& f) { f.music = 0.0f; }, [] { EXPECT_EQ(Settings.musicVolume, 0.0f); }},
      {"music 1 stays", [](Fields& f) { f.music = 1.0f; }, [] { EXPECT_EQ(Settings.musicVolume, 1.0f); }},
      {"language 7", [](Fields& f) { f.language = 7; }, [] { EXPECT_EQ(Settings.language, 0); }},
      {"language -1", [](Fields& f) { f.language = -1; }, [] { EXPECT_EQ(Settings.language, 0); }},
      {"pad masks as they are", [](Fields& f) { f.pads[2] = 0x7fffffff; },
       [] { EXPECT_EQ(KeyConfig.padFill, 0x7fffffff); }},
      {"window mode as it is", [](Fields& f) { f.windowMode = 5; }, [] { EXPECT_EQ(Settings.windowMode, 5); }},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE names the case in any failure raised inside check.
    SCOPED_TRACE(c.what);
    Settings = SettingsGroup{};
    Fields f;
    c.edit(f);
    folder_.Write("setting.dat", f.Bytes());
    LoadSettings();
    EXPECT_EQ(Settings.settingsRead, 1);
    c.check();
  }
}

TEST_F(SettingsTest, TheDefaultsSaveAsTheDefaultFile) {
  LoadSettings();
  SaveSettings();
  EXPECT_EQ(folder_.Read("setting.dat"), Fields{}.Bytes());
  // The folder holds only setting.dat afterwards, so the save left no temporary file.
  EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"});
}

// A save that cannot be finished must leave the old settings file as it was.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile) {
  Fields old;
  old.language = 1;
  old.level = 4;
  const std::string oldBytes = old.Bytes();
  // Language 0 and key 99 differ from the old file, so a save that went through would change its
  // bytes.
  Settings.language = 0;
  KeyConfig.keyShot = 99;

  {
    SCOPED_TRACE("every temporary name blocked by a folder");
    folder_.Write("setting.dat", oldBytes);
    // The random parts the save draws, known beforehand: 1 to kReplaceAttempts.
    platform::SetReplacementRandomSource([drawn = uint64_t{0}]() mutable { return ++drawn; });
    for (uint64_t i = 1; i <= platform::kReplaceAttempts; ++i) {
      // Each temporary name the save can draw is taken by a directory, so no attempt can create
      // its file.
      std::filesystem::create_directory(platform::ReplacementName("setting.dat", i));
    }
    SaveSettings();
    // The default random source is restored before checking, so the later blocks draw normally.
    platform::SetReplacementRandomSource({});
    EXPECT_EQ(folder_.Read("setting.dat"), oldBytes);
    for (uint64_t i = 1; i <= platform::kReplaceAttempts; ++i) {
      std::filesystem::remove(platform::ReplacementName("setting.dat", i));
    }
  }
  {
    SCOPED_TRACE("a folder in the settings file's place");
    std::filesystem::remove(folder_.File("setting.dat"));
    // A non-empty directory stands at the file's path, so nothing can replace it; it stays a
    // directory and no temporary file is left beside it.
    std::filesystem::create_directories(folder_.File("setting.dat/inside"));
    SaveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("setting.dat")));
    EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"});
    std::filesystem::remove_all(folder_.File("setting.dat"));
  }
  {
    // No save holds its lock, so it is what a save killed half-way left: cleared away.
    SCOPED_TRACE("a leftover temporary file from an interrupted save");
    folder_.Write("setting.dat", oldBytes);
    const std::string leftover = platform::ReplacementName("setting.dat", 0);
    folder_.Write(leftover, std::string(200, 'x'));
    SaveSettings();
    Fields now;
    // The saved file holds the settings in memory: key 99 in the shot slot, language 0, and level
    // 10 from the fixture's master volume of 1.0.
    now.keys[4] = 99;
    now.level = 10;
    EXPECT_EQ(folder_.Read("setting.dat"), now.Bytes());
    EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"}) << "a temporary file left behind";
  }
}

TEST_F(SettingsTest, AReadOnlyFolderKeepsTheOldFile) {
  Fields old;
  old.language = 1;
  folder_.Write("setting.dat", old.Bytes());
  // Mode 0555 takes write permission away from everyone.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0555), 0);
  // The superuser writes into read-only folders, so it saves as an ordinary user here.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  // faccessat with AT_EACCESS checks the effective user, confirming that the folder really is
  // read-only before saving.
  const bool writable = ::faccessat(AT_FDCWD, folder_.Path().c_str(), W_OK, AT_EACCESS) == 0;
  if (!writable) {
    KeyConfig.keyShot = 99;
    SaveSettings();
  }
  // The effective user goes back to root before the folder's mode is restored.
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::chmod(folder_.Path().c_str(), 0755);
  // Permissions are restored before this assertion, so a failure here does not leave the folder
  // read-only.
  ASSERT_FALSE(writable) << "the folder stayed writable";
  EXPECT_EQ(folder_.Read("setting.dat"), old.Bytes());
  // No temporary file could be made, so the folder's listing is unchanged.
  EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"});
}

}  // namespace
}  // namespace input_test
