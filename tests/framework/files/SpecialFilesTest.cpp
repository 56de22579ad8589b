// A named pipe, a folder or a device in a file's place reads as a missing file for every reader of outside
// data, with the message that reader gives for a missing file, and never blocks. A reader that waits on a
// pipe hangs here; the short time limit ctest gives this program turns that into a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "FilesFixture.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "support/TempFolder.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;

enum class StandIn { Pipe, Folder, Device };

const char* Describe(StandIn standIn) {
  switch (standIn) {
    case StandIn::Pipe: return "Pipe";
    case StandIn::Folder: return "Folder";
    case StandIn::Device: return "Device";
  }
  return "";
}
std::string Name(const testing::TestParamInfo<StandIn>& info) { return Describe(info.param); }
void PrintTo(StandIn standIn, std::ostream* out) { *out << Describe(standIn); }

class SpecialFilesTest : public FilesFixture<testing::TestWithParam<StandIn>> {
 protected:
  // Puts the stand-in at a path relative to the working directory, making its folders.
  void Place(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
    switch (GetParam()) {
      case StandIn::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
      case StandIn::Folder: ASSERT_TRUE(fs::create_directory(path)) << path; break;
      // A device that reads without end: nothing may take its bytes for the file's.
      case StandIn::Device: ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0) << path; break;
    }
  }
};

TEST_P(SpecialFilesTest, TheSettingsFileCountsAsMissing) {
  Place("setting.dat");
  Settings.language = 1;  // a value the defaults would not give, to see nothing was read over it
  LoadSettings();
  EXPECT_EQ(Settings.settingsRead, 0);
  EXPECT_EQ(Settings.language, 1);
  EXPECT_EQ(SoundEffect::masterEffectVolume, 1.0f);
}

TEST_P(SpecialFilesTest, PicturesSoundEffectsAndTunesCountAsMissing) {
  Place("data/graphics/common.png");
  Place("data/se/shot.ogg");
  Place("bgm/title.ogg");
  EXPECT_EQ(LoadGraphicFile("./data/graphics/common.png", 0), -1);
  EXPECT_EQ(LoadSoundFile("./data/se/shot.ogg", 3, -1), -1);
  LoadSoundEffects();
  EXPECT_EQ(SoundEffect::effectHandles[0], -1);
  ASSERT_TRUE(pxtone_Ready(QueryWindowHandle(), 1, 44100, 16, 0.1f, true, nullptr));
  EXPECT_FALSE(pxtone_Tune_Load(nullptr, nullptr, "./bgm/title.ptcop"));
  pxtone_Release();
}

TEST_P(SpecialFilesTest, DataFilesCountAsMissingWithTheirLoadersMessages) {
  Place("data/map/stage.dat");
  Place("data/text/story.txt");
  Place("data/key.txt");
  Place("data/ipaexm.ttf");

  std::strcpy(NextMapName, "stage");
  MapData map;
  EXPECT_FALSE(map.Load());
  EXPECT_EQ(backend_->title, "Error : MapData::Load() : File not found");
  map.Reset();

  Texts::LoadScript("story");
  EXPECT_EQ(backend_->title, "Error : Texts::LoadScript 00");

  static char keyNames[256][12];
  EXPECT_FALSE(LoadKeyNames(keyNames));
  EXPECT_EQ(GetDataFileSize("data/key.txt"), -1);
  EXPECT_EQ(OpenDataFile("./data/key.txt", 0), 0);

  LoadGameFonts();
  ASSERT_EQ(backend_->messages.size(), 1u);  // "the font could not be read"
  EXPECT_EQ(GameFonts::DefaultFont, 0);
}

INSTANTIATE_TEST_SUITE_P(InAFilesPlace, SpecialFilesTest,
                         testing::Values(StandIn::Pipe, StandIn::Folder, StandIn::Device), Name);

}  // namespace
}  // namespace files_test
