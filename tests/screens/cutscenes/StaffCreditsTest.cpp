// The credit entries of both rolls in both languages: headings as the game gives them, this game's makers
// under them, the story roll's indent, the shared closing lines, and entries that fit their 64 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/BoundedText.h"
#include "framework/Settings.h"
#include "platform/Cp932.h"
#include "screens/cutscenes/StaffCredits.h"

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

}  // namespace
