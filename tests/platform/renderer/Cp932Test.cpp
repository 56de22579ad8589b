// Decoding the game's cp932 text: one-byte katakana, kanji, the code page's own characters, and broken
// bytes, which become U+FFFD (a lead byte cut off at the end is dropped).
#include <gtest/gtest.h>

#include <string>

#include "platform/Cp932.h"

namespace {

struct DecodeCase {
  std::string bytes;
  std::u32string expected;
};

TEST(Cp932Test, DecodesAndReplacesBrokenBytes) {
  const DecodeCase cases[] = {
      {"Agent 7", U"Agent 7"},
      {"\xB1\xDD", U"\uFF71\uFF9D"},                // half-width katakana, one byte each
      {"\x93\xFA\x96\x7B", U"\u65E5\u672C"},         // kanji
      {"\x81\x5F\x87\x40\x5C", U"\uFF3C\u2460\\"},   // code page forms: full-width backslash, circled one
      {"\x81", U""},                                 // lone lead byte at the end
      {"A\x82", U"A"},
      {"\x80\xA0\xFD\xFE\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\x81\x20Z", U"\uFFFD Z"},                    // a lead byte before a byte that cannot follow it
      {"\x81\x7F", U"\uFFFD\u007F"},
      {"\x85\x40X", U"\uFFFDX"},                     // a well-formed pair with no character
      {std::string("\x81\0", 2), std::u32string(U"\uFFFD") + U'\0'},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(platform::DecodeCp932(c.bytes.data(), c.bytes.size()), c.expected);
  }
  EXPECT_EQ(platform::Cp932ToUtf8("\x93\xFA\x81\x20"), "日\xEF\xBF\xBD ");
  EXPECT_EQ(platform::Utf8ToCp932("IPAex明朝"), "IPAex\x96\xBE\x92\xA9");
}

}  // namespace
