// The makers of this game as the staff rolls credit them.
#include "screens/cutscenes/StaffCredits.h"

#include <cstring>
#include <string>

#include "framework/BoundedText.h"
#include "framework/Settings.h"
#include "platform/Cp932.h"

namespace {

struct Credit {
  const char* headingJapanese;
  const char* headingEnglish;
  const char* nameJapanese;
  const char* nameEnglish;
};

// Written in UTF-8 here and formatted as cp932. The names are kept short: in the story roll a name and
// its indent must clear the next name, which starts 351 pixels behind it, and in the arcade roll a name
// starts at the middle of the screen and must end before its right edge.
constexpr Credit kMakers[5] = {
    {"■ゲームデザイン", "■ Game Design", "クルヴァネ制作班", "The Kuruvane team"},
    {"■プログラム", "■ Programming", "制作班　コード組", "The code crew"},
    {"■ドット絵", "■ Pixel Art", "制作班　ドット組", "The pixel crew"},
    {"■キャラ立ち絵", "■ Character Art", "制作班　絵描き組", "The drawing crew"},
    {"■音楽", "■ Music", "制作班　音楽組", "The sound crew"},
};
constexpr char kCongratulations[] = "ＣＯＮＧＲＡＴＵＬＡＴＩＯＮＳ！！";
constexpr char kThanks[] = "ＴＨＡＮＫ　ＹＯＵ　ＦＯＲ　ＰＬＡＹＩＮＧ！！";
constexpr char kNameIndent[] = "　　　";

const char* InLanguage(const char* japanese, const char* english) {
  if (Settings.language == 0) return japanese;
  if (Settings.language == 1) return english;
  return "";
}

void Put(char entry[kCreditEntryBytes], const char* indent, const char* utf8) {
  const std::string text = platform::Utf8ToCp932(std::string(indent) + utf8);
  FormatCp932(entry, kCreditEntryBytes, "%s", text.c_str());
}

}  // namespace

int FillStaffCredits(StaffRoll roll, char headings[kCreditEntryCapacity][kCreditEntryBytes],
                     char names[kCreditEntryCapacity][kCreditEntryBytes]) {
  std::memset(headings, 0, sizeof(char) * kCreditEntryCapacity * kCreditEntryBytes);
  std::memset(names, 0, sizeof(char) * kCreditEntryCapacity * kCreditEntryBytes);
  const bool story = roll == StaffRoll::Story;
  int entry = 0;
  for (const Credit& c : kMakers) {
    const char* name = InLanguage(c.nameJapanese, c.nameEnglish);
    Put(headings[entry], "", InLanguage(c.headingJapanese, c.headingEnglish));
    Put(names[entry], story && name[0] != '\0' ? kNameIndent : "", name);
    ++entry;
  }
  if (!story) Put(headings[entry++], "", kCongratulations);
  Put(headings[entry++], "", kThanks);
  return entry;
}
