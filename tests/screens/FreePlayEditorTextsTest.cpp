// The free-play editor's texts: the help line by context, input form and language; the madness and
// choice texts; the cp932-safe cut; and the reader of the alien descriptions with long, missing and CRLF
// lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Settings.h"
#include "platform/Cp932.h"
#include "platform/PlatformInternal.h"
#include "screens/FreePlayEditorTexts.h"
#include "screens/FreePlayMenuTask.h"
#include "support/OversizedFiles.h"
#include "support/TempFolder.h"

namespace screens_test {
namespace {

using testing_support::TempFolder;

// Converts the cp932 bytes the code under test produces to UTF-8, so the expectations can be
// written as readable literals.
std::string Utf8(const char* cp932) { return platform::Cp932ToUtf8(cp932); }

std::string HelpLine(KeyHelpContext context, KeyHelpForm form, int32_t language, const KeyHelpLabels& labels) {
  char line[256];
  // Pre-filling with non-zero bytes means an expected empty line passes only if BuildKeyHelpLine
  // itself writes the terminator.
  std::memset(line, '#', sizeof line);
  BuildKeyHelpLine(context, form, language, labels, line, sizeof line);
  return Utf8(line);
}

// Distinct labels with two-character names show which key fills each place and that the
// KeyboardOther form joins the direction labels with "/".
TEST(EditorTextsTest, TheHelpLineFillsTheKeysOfItsFormInOrder) {
  KeyHelpLabels keys;
  keys.up = "W";
  keys.down = "S2";
  keys.left = "A2";
  keys.right = "D2";
  keys.pageLeft = "Q";
  keys.pageRight = "E";
  keys.decide = "Z";
  keys.cancel = "X";
  using C = KeyHelpContext;
  using F = KeyHelpForm;
  struct Case {
    C context;
    F form;
    int32_t language;
    const char* expected;
  };
  // Arrow keys and pads show arrow glyphs for directions, while KeyboardOther uses the labels.
  // Language 2 and context None both give an empty line.
  const Case cases[] = {
      {C::Lists, F::KeyboardArrows, 0, "↑↓←→：配置項目選択　　Q/E：左右スクロール　　Z：決定"},
      {C::Lists, F::KeyboardOther, 1, "W/S2/A2/D2：Item Selection　　Q/E：Horizontal Scroll　　Z：Confirm"},
      {C::Lists, F::DirectInputPad, 1, "↑↓←→：Item Selection　　btn5/6：Horizontal Scroll　　btn1：Confirm"},
      {C::Placing, F::KeyboardOther, 0, "W/S2/A2/D2：配置位置選択　　Z：配置・配置削除　　X：戻る"},
      {C::Placing, F::XInputPad, 1, "↑↓←→：Location Selection　　A：Place/Remove　　B：Back"},
      {C::Player, F::XInputPad, 0, "←→：プレイヤーキャラ選択"},
      {C::Madness, F::KeyboardOther, 1, "A2/D2：Aliens will enter madness when this number of aliens remain"},
      {C::Ufo, F::KeyboardArrows, 1, "←→：Select whether the UFO will appear to rain down fire"},
      {C::Music, F::KeyboardOther, 0, "A2/D2：BGM選択　　Z：BGM再生"},
      {C::Music, F::DirectInputPad, 0, "←→：BGM選択　　1ボタン：BGM再生"},
      {C::Back, F::KeyboardArrows, 1, "←→：Item select　　Z：Return to title"},
      {C::Start, F::KeyboardOther, 0, "A2/D2：項目選択　　Z：プレイ開始"},
      {C::Start, F::XInputPad, 2, ""},
      {C::None, F::KeyboardArrows, 0, ""},
  };
  for (const Case& c : cases) {
    // On failure, the context, form and language are printed as numbers so the failing row can be
    // found.
    EXPECT_EQ(HelpLine(c.context, c.form, c.language, keys), c.expected)
        << static_cast<int>(c.context) << "/" << static_cast<int>(c.form) << "/" << c.language;
  }
  // A label that looks like a format is put in as it stands.
  keys.decide = "%s%n";
  // If the label were used as a format string, "%s%n" would read or write through missing
  // arguments; the expectation pins it as plain text.
  EXPECT_EQ(HelpLine(C::Back, F::KeyboardArrows, 1, keys), "←→：Item select　　%s%n：Return to title");
}

TEST(EditorTextsTest, MadnessChoiceAndTuneTexts) {
  struct Case {
    int32_t madness;
    bool english;
    const char* expected;
  };
  // 0 and 15 are the two ends with fixed texts. Values between name the remaining count, and
  // English uses the singular for 1 ("When 1 alien") and the plural for 14.
  const Case cases[] = {{0, false, "発狂しない"},    {15, false, "常時発狂"},      {3, false, "残り3匹で発狂"},
                        {0, true, "No madness"},     {15, true, "Always madness"}, {1, true, "When 1 alien"},
                        {14, true, "When 14 aliens"}};
  for (const Case& c : cases) {
    char text[32];
    FormMadnessText(c.madness, c.english, text, sizeof text);
    EXPECT_EQ(Utf8(text), c.expected) << c.madness;
  }
  EXPECT_EQ(Utf8(AlienChoiceText(0, false)), "［ザコリアン］を配置します。");
  EXPECT_EQ(Utf8(AlienChoiceText(15, true)), "Place [ Neolien Charger ].");
  // Indexes outside the table (30 and -1) give nullptr rather than text.
  EXPECT_EQ(AlienChoiceText(30, true), nullptr);
  EXPECT_EQ(AlienChoiceText(-1, false), nullptr);
  EXPECT_STREQ(TuneTitle(0), "Suzaku Avenue");
  EXPECT_STREQ(TuneTitle(13), "Title Theme");
  // Tune indexes run 0 to 13; 14 is past the end.
  EXPECT_EQ(TuneTitle(14), nullptr);
}

TEST(EditorTextsTest, ACutNeverSplitsATwoByteCharacter) {
  // "\x82\xa0" is one two-byte character.
  struct Case {
    const char* text;
    size_t size;
    const char* expected;
  };
  // The size includes the terminator. "abcdefgh" at size 4 keeps 3 bytes. For "ab\x82\xa0c" at
  // size 4, only 3 bytes fit, and the third would be the first half of the pair, so just "ab" is
  // kept. At size 5 the whole pair fits.
  const Case cases[] = {{"abc", 8, "abc"},
                        {"abcdefgh", 4, "abc"},
                        {"ab\x82\xa0"
                         "c",
                         4, "ab"},
                        {"ab\x82\xa0"
                         "c",
                         5, "ab\x82\xa0"},
                        {"", 1, ""}};
  for (const Case& c : cases) {
    char out[16];
    CopyCp932(c.text, out, c.size);
    EXPECT_STREQ(out, c.expected);
  }
}

// ---- The alien descriptions -------------------------------------------------------------------------

// The editor built outside a scene on a description file of our own (no map: no pictures, no camera).
class AlienTextTest : public ::testing::Test {
 protected:
  // The language is set before construction because the constructor reads the description file for
  // it. A nullptr text writes nothing, so the file is missing unless an earlier call in the same
  // test wrote it. The task is not deleted here; the tests and TearDown call DeleteAllCharacters.
  FreePlayMenuTask* Build(int32_t language, const std::string* japanese, const std::string* english) {
    Settings.language = language;
    if (japanese != nullptr) folder_.Write("data/text/fptxt.txt", *japanese);
    if (english != nullptr) folder_.Write("data/text/fptxt_e.txt", *english);
    return new FreePlayMenuTask(nullptr);
  }
  // Resets the global characters, program state and settings so the next test starts from
  // defaults.
  void TearDown() override {
    DeleteAllCharacters();
    RestoreProgramStartState();
    Settings = SettingsGroup{};
  }

  TempFolder folder_{true};
};

// 30 entries of `lines` lines and a separator, line i of entry k reading "k.i".
std::string Entries(int lines, const char* ending, int entries = 30) {
  std::string text;
  for (int k = 0; k < entries; ++k) {
    // For example, entry 2 with ending "\n" starts "2.0\n2.1\n".
    for (int i = 0; i < lines; ++i) text += std::to_string(k) + "." + std::to_string(i) + ending;
    text += std::string("--") + ending;
  }
  return text;
}

TEST_F(AlienTextTest, EachLanguageReadsItsLinesPerEntryWithEitherLineBreak) {
  // Each ending is tried in both languages, so a stray '\r' left on a line would break the exact
  // string matches.
  for (const char* ending : {"\n", "\r\n"}) {
    const std::string japanese = Entries(8, ending), english = Entries(10, ending);
    for (int32_t language : {0, 1}) {
      FreePlayMenuTask* e = Build(language, &japanese, &english);
      // Japanese entries hold 8 lines and English ones 10, matching what Entries wrote for each
      // file.
      const int lines = language == 1 ? 10 : 8;
      EXPECT_STREQ(e->alienText[0][0], "0.0");
      EXPECT_STREQ(e->alienText[29][lines - 1], (std::to_string(29) + "." + std::to_string(lines - 1)).c_str());
      EXPECT_STREQ(e->alienText[7][3], "7.3");
      // For Japanese this checks alienText[5][8], the first slot after the entry's 8 lines.
      EXPECT_EQ(e->alienText[5][lines][0], '\0') << "slots past the entry's lines stay empty";
      // Releases this task before the next Build makes another.
      DeleteAllCharacters();
    }
  }
}

TEST_F(AlienTextTest, ALongLineIsCutWithoutShiftingTheRestAndMissingLinesStayEmpty) {
  std::string japanese = Entries(8, "\r\n", 3);
  // Entry 1, line 2: 80 bytes of two-byte characters; byte 63 would be the first half of one.
  std::string longLine;
  // 40 two-byte characters make 80 bytes. The expected cut keeps 31 whole characters (62 bytes),
  // because the next byte would start a split pair.
  for (int i = 0; i < 40; ++i) longLine += "\x82\xa0";
  japanese.replace(japanese.find("1.2"), 3, longLine);
  // A separator longer than its 4 bytes.
  japanese.replace(japanese.find("--"), 2, "----------");
  FreePlayMenuTask* e = Build(0, &japanese, nullptr);
  EXPECT_EQ(std::string(e->alienText[1][2]), longLine.substr(0, 62)) << "cut before the split character";
  EXPECT_STREQ(e->alienText[1][3], "1.3") << "the next line is still its own";
  EXPECT_STREQ(e->alienText[1][0], "1.0") << "the long separator did not move entry 1";
  EXPECT_STREQ(e->alienText[2][7], "2.7");
  // The file holds only 3 entries, so entries 3 to 29 stay empty.
  EXPECT_EQ(e->alienText[3][0][0], '\0') << "entries past the file's end are empty";
  EXPECT_EQ(e->alienText[29][7][0], '\0');
}

TEST_F(AlienTextTest, AMissingFileNamesTheErrorInTheWindowTitleAndTheEditorGoesOn) {
  const std::string japanese = Entries(8, "\n");
  // Language 1 needs fptxt_e.txt, which is never written here.
  FreePlayMenuTask* e = Build(1, &japanese, nullptr);
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : FreePlayMenuTask::LoadAlienText()");
  EXPECT_EQ(e->alienText[0][0][0], '\0');
  // updateLayer 8 shows the task was still set up after the failed load.
  EXPECT_EQ(e->updateLayer, 8) << "registered all the same";
  // Calling the loader again on the same missing file reports failure through its result.
  EXPECT_FALSE(e->LoadAlienText());
}

TEST_F(AlienTextTest, AFileLargerThanAnyDescriptionFileReadsAsAMissingOneAndTheEditorGoesOn) {
  for (const int32_t language : {0, 1}) {
    SCOPED_TRACE(language == 1 ? "English" : "Japanese");
    const std::string name = language == 1 ? "data/text/fptxt_e.txt" : "data/text/fptxt.txt";
    FreePlayMenuTask* e = nullptr;
    testing_support::ExpectOversizedFilesRefused(
        folder_, name, FreePlayMenuTask::kMaxAlienTextFileBytes, "0.0\r\n",
        [&] {
          // Clearing the title first means an error left by an earlier build cannot satisfy the
          // check.
          SetWindowTitle("");
          e = Build(language, nullptr, nullptr);
        },
        [&] {
          EXPECT_EQ(platform::WindowTitleUtf8(), "Error : FreePlayMenuTask::LoadAlienText()");
          EXPECT_EQ(e->alienText[0][0][0], '\0');
          EXPECT_EQ(e->updateLayer, 8) << "registered all the same";
          DeleteAllCharacters();
        });
    // If the refusal checks failed, e may not point at a usable task, so the padded case is
    // skipped.
    if (HasFailure()) return;

    // A file padded with blanks after its last entry up to the bound is still read.
    std::string text = Entries(language == 1 ? 10 : 8, "\r\n");
    // Padding to exactly kMaxAlienTextFileBytes shows a file of that size is still within the
    // bound.
    text += std::string(static_cast<size_t>(FreePlayMenuTask::kMaxAlienTextFileBytes) - text.size(), ' ');
    folder_.Write(name, text);
    SetWindowTitle("");
    e = Build(language, nullptr, nullptr);
    // An empty title means the load reported no error.
    EXPECT_EQ(platform::WindowTitleUtf8(), "");
    EXPECT_STREQ(e->alienText[29][0], "29.0");
    DeleteAllCharacters();
  }
}

}  // namespace
}  // namespace screens_test
