// Reading "./data/key.txt": line endings, long lines, short and missing files, and the generated file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Input.h"
#include "platform/ScanCodes.h"
#include "support/TempFolder.h"

namespace input_test {
namespace {

using testing_support::TempFolder;

// Each of the 256 entries is 12 bytes, and every byte starts as '#', so the tests can tell the
// bytes LoadKeyNames wrote (zeros included) from the ones it left alone.
struct Table {
  char names[256][12];
  Table() { std::memset(names, '#', sizeof names); }
};

// Builds count lines "K0", "K1" and so on, each followed by ending, with line longLine replaced by
// longText; Lines(2, "\r\n") gives "K0\r\nK1\r\n".
std::string Lines(int count, const char* ending, int longLine = -1, const std::string& longText = "") {
  std::string text;
  for (int n = 0; n < count; ++n) text += (n == longLine ? longText : "K" + std::to_string(n)) + ending;
  return text;
}

TEST(KeyNamesTest, EachLineFillsItsEntry) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"LF", Lines(256, "\n")},
      {"CRLF", Lines(256, "\r\n")},
      {"no break after the last line", Lines(256, "\n").substr(0, Lines(256, "\n").size() - 1)},
  };
  // Each case gets a fresh folder and a fresh table, so one ending's result cannot carry into the
  // next.
  for (const Case& c : cases) {
    TempFolder folder(true);
    folder.Write("data/key.txt", c.text);
    Table t;
    ASSERT_TRUE(LoadKeyNames(t.names)) << c.what;
    for (int n = 0; n < 256; ++n) {
      ASSERT_STREQ(t.names[n], ("K" + std::to_string(n)).c_str()) << c.what << ", entry " << n;
    }
  }
}

TEST(KeyNamesTest, ElevenCharactersFitAndALongerLineIsCutWithoutShiftingTheNextEntries) {
  TempFolder folder(true);
  {
    // An 11-character name plus its terminator fills the 12-byte entry exactly.
    folder.Write("data/key.txt", Lines(256, "\r\n", 3, "ABCDEFGHIJK"));
    Table t;
    ASSERT_TRUE(LoadKeyNames(t.names));
    EXPECT_STREQ(t.names[3], "ABCDEFGHIJK");
    EXPECT_STREQ(t.names[4], "K4");
    EXPECT_STREQ(t.names[255], "K255");
  }
  {
    // The rest of a 15-character line is dropped: every later name stays on its own line.
    for (const char* ending : {"\n", "\r\n"}) {
      // Both endings are tried because the four cut characters must be skipped whether the line
      // ends in LF or CRLF.
      folder.Write("data/key.txt", Lines(256, ending, 3, "ABCDEFGHIJKLMNO"));
      Table t;
      ASSERT_TRUE(LoadKeyNames(t.names));
      EXPECT_STREQ(t.names[2], "K2");
      EXPECT_STREQ(t.names[3], "ABCDEFGHIJK");
      EXPECT_STREQ(t.names[4], "K4");
      EXPECT_STREQ(t.names[255], "K255");
    }
  }
}

TEST(KeyNamesTest, EntriesPastAShortFileAreEmpty) {
  TempFolder folder(true);
  for (const char* text : {"", "K0\nK1\nK2\nK3\nK4\nK5\nK6\nK7\nK8\nK9\n"}) {
    folder.Write("data/key.txt", text);
    Table t;
    ASSERT_TRUE(LoadKeyNames(t.names));
    // The empty string has no lines and the other text has ten, so entries from there to 255 must
    // come back fully zeroed rather than keeping the '#' fill.
    const int lines = text[0] == '\0' ? 0 : 10;
    for (int n = 0; n < lines; ++n) EXPECT_STREQ(t.names[n], ("K" + std::to_string(n)).c_str());
    for (int n = lines; n < 256; ++n) {
      for (int b = 0; b < 12; ++b) ASSERT_EQ(t.names[n][b], '\0') << "entry " << n << " byte " << b;
    }
  }
}

TEST(KeyNamesTest, AMissingFileLeavesTheTableAlone) {
  TempFolder folder(true);
  Table t;
  // With no file LoadKeyNames returns false, and the first and last bytes show it did not clear
  // the table either.
  EXPECT_FALSE(LoadKeyNames(t.names));
  EXPECT_EQ(t.names[0][0], '#');
  EXPECT_EQ(t.names[255][11], '#');
}

// The data set's file names every key the keyboard table can give, in code order, each within 11 bytes.
TEST(KeyNamesTest, TheGeneratedFileNamesEveryKeyThePlatformReports) {
  // Reading in binary keeps any carriage return in each line, so it counts toward the 11-byte
  // limit checked below.
  std::ifstream in(std::string(KURUVANE_RUN_DIR) + "/data/key.txt", std::ios::binary);
  ASSERT_TRUE(in) << "the data set is generated before the tests run";
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();

  // 256 lines that each fit an entry, so that no name shifts the ones after it.
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_FALSE(line.empty()) << "line " << count;
    EXPECT_LE(line.size(), 11u) << "line " << count << ": " << line;
    ++count;
  }
  EXPECT_EQ(count, 256);

  // The same text then goes through LoadKeyNames, so the spot checks below see the names as the
  // loader stores them.
  TempFolder folder(true);
  folder.Write("data/key.txt", text);
  Table t;
  ASSERT_TRUE(LoadKeyNames(t.names));

  struct Case {
    int code;
    const char* name;
  };
  // "---" marks codes with no key, such as 0, 84 and 255.
  const std::vector<Case> cases = {
      {0, "---"},    {1, "ESC"},      {2, "1"},       {11, "0"},      {16, "Q"},       {28, "ENTER"},
      {30, "A"},     {44, "Z"},       {56, "L-ALT"},  {57, "SPACE"},  {60, "F2"},      {84, "---"},
      {184, "R-ALT"}, {200, "UP"},    {203, "LEFT"},  {205, "RIGHT"}, {208, "DOWN"},   {255, "---"},
  };
  for (const Case& c : cases) EXPECT_STREQ(t.names[c.code], c.name) << "code " << c.code;

  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const int code = platform::KeyCodeFromScancode(static_cast<SDL_Scancode>(sc));
    // Scan codes that map to 0 or below have no key code and are skipped; every other code must
    // land inside the 256-entry table and carry a real name.
    if (code <= 0) continue;
    ASSERT_LT(code, 256);
    EXPECT_STRNE(t.names[code], "---") << "code " << code << " from scan code " << sc;
    EXPECT_STRNE(t.names[code], "") << "code " << code;
  }
}

}  // namespace
}  // namespace input_test
