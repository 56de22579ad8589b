// A data file larger than its format allows is treated by its reader as a damaged one, with that reader's
// message, at once and without reading it: a sparse file of gigabytes costs no more than a missing one.
// A file at the bound itself is still read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FilesFixture.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "support/OversizedFiles.h"
#include "support/TempFolder.h"

namespace files_test {
namespace {

using testing_support::ExpectOversizedFilesRefused;

using OversizedFilesTest = FilesFixture<>;

TEST_F(OversizedFilesTest, ATextScriptIsRefusedAsOneWithoutASizeAndTheRunnerGoesOnWithoutIt) {
  // The huge file is the one of the report: two billion bytes ending in a name, a line and a wait.
  const std::string tail = "$Nx$hello$b";
  ExpectOversizedFilesRefused(
      folder_, "data/text/demo0.txt", Texts::kMaxScriptBytes, tail,
      [&] {
        backend_->title.clear();
        Texts::LoadScript("demo0");
      },
      [&] {
        ASSERT_EQ(backend_->title, "Error : Texts::LoadScript 01");
        EXPECT_EQ(Texts::script, nullptr);
        // As with a missing script: the window only, and never finished.
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(Texts::Run(1, 1, 0, -100, -100));
        EXPECT_EQ(Texts::speakerName[0], '\0');
      },
      2'000'000'000);

  folder_.WriteSparse("data/text/demo0.txt", Texts::kMaxScriptBytes, tail);
  backend_->title.clear();
  Texts::LoadScript("demo0");
  EXPECT_EQ(backend_->title, "");
  ASSERT_EQ(Texts::scriptLength, Texts::kMaxScriptBytes);
  EXPECT_EQ(std::string(Texts::script + Texts::scriptLength - tail.size()), tail);
}

TEST_F(OversizedFilesTest, AKeyNameFileReadsAsAMissingOneAndTheTableStaysAsItWas) {
  static char names[256][12];
  ExpectOversizedFilesRefused(
      folder_, "data/key.txt", kMaxKeyNamesFileBytes, "ESC\r\n",
      [&] {
        std::memset(names, '#', sizeof names);
        EXPECT_FALSE(LoadKeyNames(names));
      },
      [&] {
        for (int n = 0; n < 256; ++n) ASSERT_EQ(names[n][0], '#') << "entry " << n;
      });

  // A table whose last line is padded up to the bound is still read.
  std::string table;
  for (int n = 0; n < 255; ++n) table += "K" + std::to_string(n) + "\r\n";
  table += "K255" + std::string(static_cast<size_t>(kMaxKeyNamesFileBytes) - table.size() - 4, ' ');
  ASSERT_EQ(static_cast<int64_t>(table.size()), kMaxKeyNamesFileBytes);
  folder_.Write("data/key.txt", table);
  ASSERT_TRUE(LoadKeyNames(names));
  EXPECT_STREQ(names[0], "K0");
  EXPECT_STREQ(names[254], "K254");
  EXPECT_STREQ(names[255], "K255       ");
}

TEST_F(OversizedFilesTest, AMapFileFailsItsLoadAsADamagedOne) {
  MapData map;
  ExpectOversizedFilesRefused(
      folder_, "data/map/stage.dat", MapData::kMaxFileBytes, std::string(1, '\0'),
      [&] {
        map.Reset();
        std::strcpy(NextMapName, "stage");
        EXPECT_FALSE(map.Load());
      },
      [&] {
        EXPECT_EQ(backend_->title, "Error : MapData::Load()");
        EXPECT_EQ(map.layerCount, 0);
      });

  // All zeros up to the bound: an empty map with the rest of the file unread, which loads.
  map.Reset();
  folder_.WriteSparse("data/map/stage.dat", MapData::kMaxFileBytes, std::string(1, '\0'));
  std::strcpy(NextMapName, "stage");
  EXPECT_TRUE(map.Load());
}

TEST_F(OversizedFilesTest, AFontFileFailsAsAnUnreadableOne) {
  ExpectOversizedFilesRefused(
      folder_, "data/ipaexm.ttf", kMaxFontFileBytes, "glyf",
      [&] {
        backend_->messages.clear();
        LoadGameFonts();
      },
      [&] {
        EXPECT_EQ(backend_->messages.size(), 1u);  // "the font could not be read"
        EXPECT_EQ(GameFonts::DefaultFont, 0);
      });
}

}  // namespace
}  // namespace files_test
