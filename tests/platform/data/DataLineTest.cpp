// Reading text files line by line into fixed slots: line breaks of every kind, lines that do not fit
// (cut whole, never inside a two-byte character) and the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Every line the reader gives for the file, read into slots of `size` bytes, until it reports the end.
std::vector<std::string> ReadAll(const std::string& bytes, int size) {
  TempFolder folder(true);
  folder.Write("lines.txt", bytes);
  const FileHandle file = OpenDataFile("lines.txt", 0);
  EXPECT_NE(file, 0);
  std::vector<std::string> lines;
  std::vector<char> slot(static_cast<size_t>(size), '#');
  for (int guard = 0; guard < 100; ++guard) {
    if (ReadDataLineCut(slot.data(), size, file) != 0) {
      EXPECT_EQ(slot[0], '\0') << "the end leaves the slot empty";
      break;
    }
    lines.emplace_back(slot.data());
  }
  CloseDataFile(file);
  return lines;
}

TEST(DataLineTest, LinesOfEveryBreakAndLengthFillOneSlotEach) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    int size;
    Lines expected;
  };
  // "\x82\xa0" is one two-byte character (a kana).
  const Case cases[] = {
      {"LF", "ab\ncd\n", 8, {"ab", "cd"}},
      {"CRLF", "ab\r\ncd\r\n", 8, {"ab", "cd"}},
      {"lone CR", "ab\rcd\r", 8, {"ab", "cd"}},
      {"no break at the end", "ab\ncd", 8, {"ab", "cd"}},
      {"empty lines", "\n\r\nx\n", 8, {"", "", "x"}},
      {"empty file", "", 8, {}},
      {"exactly size - 1", "abcdefg\nz\n", 8, {"abcdefg", "z"}},
      {"too long, LF", "abcdefghijk\nz\n", 8, {"abcdefg", "z"}},
      {"too long, CRLF", "abcdefghijk\r\nz\r\n", 8, {"abcdefg", "z"}},
      {"too long at the end", "z\nabcdefghijk", 8, {"z", "abcdefg"}},
      {"a character across the cut", "abcdef\x82\xa0xyz\nz\n", 8, {"abcdef", "z"}},
      {"a character that ends at the cut", "abcde\x82\xa0xyz\nz\n", 8, {"abcde\x82\xa0", "z"}},
      {"characters only, cut", "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\nz\n", 6, {"\x82\xa0\x82\xa0", "z"}},
      {"one-byte slots", "ab\ncd\n", 1, {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes, c.size), c.expected) << c.what;
  }
}

TEST(DataLineTest, ABadHandleOrSlotReadsNothing) {
  char slot[4] = "xy";
  EXPECT_EQ(ReadDataLineCut(slot, 4, 0), -1);
  EXPECT_EQ(ReadDataLineCut(nullptr, 4, 1), -1);
  EXPECT_EQ(ReadDataLineCut(slot, 0, 1), -1);
}

}  // namespace
