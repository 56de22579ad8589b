// The credit entries of both rolls in both languages: headings as the game gives them, this game's makers
// under them, the story roll's indent, the shared closing lines, and entries that fit their 64 bytes; and
// every name fitting the room its roll gives it, in the font the roll draws it with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EndingsFixture.h"
#include "framework/BoundedText.h"
#include "framework/Settings.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "screens/cutscenes/StaffCredits.h"
#include "screens/cutscenes/StaffRollArcadeTask.h"
#include "screens/cutscenes/StaffRollTask.h"

namespace {

std::string Cp932(const char* utf8) { return platform::Utf8ToCp932(utf8); }

struct RollCase {
  StaffRoll roll;
  int32_t language;
  int count;
  const char* firstHeading;
  const char* firstName;
  const char* fifthHeading;
};

TEST(StaffCreditsTest, EachRollAndLanguageHasItsEntries) {
  const RollCase cases[] = {
      {StaffRoll::Story, 0, 6, "■ゲームデザイン", "　　　クルヴァネ制作班", "■音楽"},
      {StaffRoll::Story, 1, 6, "■ Game Design", "　　　The Kuruvane team", "■ Music"},
      {StaffRoll::Arcade, 0, 7, "■ゲームデザイン", "クルヴァネ制作班", "■音楽"},
      {StaffRoll::Arcade, 1, 7, "■ Game Design", "The Kuruvane team", "■ Music"},
  };
  const std::string congratulations = Cp932("ＣＯＮＧＲＡＴＵＬＡＴＩＯＮＳ！！");
  const std::string thanks = Cp932("ＴＨＡＮＫ　ＹＯＵ　ＦＯＲ　ＰＬＡＹＩＮＧ！！");
  for (const RollCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "arcade " << (c.roll == StaffRoll::Arcade) << " language " << c.language);
    Settings.language = c.language;
    char headings[kCreditEntryCapacity][kCreditEntryBytes];
    char names[kCreditEntryCapacity][kCreditEntryBytes];
    std::memset(headings, 'z', sizeof headings);
    std::memset(names, 'z', sizeof names);
    ASSERT_EQ(FillStaffCredits(c.roll, headings, names), c.count);
    EXPECT_EQ(std::string(headings[0]), Cp932(c.firstHeading));
    EXPECT_EQ(std::string(names[0]), Cp932(c.firstName));
    EXPECT_EQ(std::string(headings[4]), Cp932(c.fifthHeading));
    for (int k = 0; k < 5; ++k) EXPECT_GT(std::strlen(names[k]), 6u) << "a maker under heading " << k;
    if (c.roll == StaffRoll::Arcade) {
      EXPECT_EQ(std::string(headings[5]), congratulations);
      EXPECT_EQ(names[5][0], '\0');
    }
    EXPECT_EQ(std::string(headings[c.count - 1]), thanks);
    EXPECT_EQ(names[c.count - 1][0], '\0');
    for (int k = 0; k < kCreditEntryCapacity; ++k) {
      for (const char* entry : {headings[k], names[k]}) {
        const size_t length = strnlen(entry, kCreditEntryBytes);
        ASSERT_LT(length, static_cast<size_t>(kCreditEntryBytes)) << "terminated within its 64 bytes";
        EXPECT_EQ(Cp932FittingLength(entry, kCreditEntryBytes - 1), length) << "whole characters";
        if (k >= c.count) {
          EXPECT_EQ(length, 0u);
        }
      }
    }
  }
  Settings = SettingsGroup{};
}

int Width(const char* entry, FontHandle font) {
  return MeasureText(entry, static_cast<int>(Cp932FittingLength(entry, kCreditEntryBytes - 1)), font, 0);
}

// Measured through the font file of the generated data set, as the running game measures. The story roll
// starts an entry every sixth of its span and moves its lines a pixel a frame, so a name line (indent and
// all) has that many pixels before the next name line comes in behind it; the arcade roll puts its names at
// x 400, so a name has the right half of the screen. Each must leave at least a character's width spare,
// so that a name never touches the next one or the screen's edge.
TEST(StaffCreditsTest, EveryNameFitsItsRollInTheGameFont) {
  endings_test::EndingScene scene("end3");
  ASSERT_TRUE(scene.Loaded());
  ASSERT_GT(GameFonts::DefaultFont, 0);
  ASSERT_GT(GameFonts::EdgeFont, 0);
  constexpr int kSpare = 24;  // one full-width character of the 24-pixel font
  for (const int32_t language : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "language " << language);
    Settings.language = language;
    const auto* story = new StaffRollTask(0, &scene.map);
    const int spacing = (story->endFrame - story->startFrame) / 6;
    ASSERT_EQ(spacing, 351);
    const auto* arcade = new StaffRollArcadeTask(&scene.map, nullptr);
    const struct {
      const char* roll;
      const char (*names)[kCreditEntryBytes];
      FontHandle font;
      int room;
    } rolls[] = {
        {"story", story->names, GameFonts::DefaultFont, spacing},
        {"arcade", arcade->names, GameFonts::EdgeFont, kScreenWidth - 400},
    };
    for (const auto& r : rolls) {
      for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(::testing::Message() << r.roll << " name " << k << ": " << platform::Cp932ToUtf8(r.names[k]));
        const int width = Width(r.names[k], r.font);
        EXPECT_GT(width, 100) << "a name is there";
        EXPECT_LE(width + kSpare, r.room);
      }
    }
  }
  Settings = SettingsGroup{};
}

}  // namespace
