// Bounded formatting of cp932 texts: what fits is kept whole, and an overlong text is cut only between
// two characters, also where a trail byte has the value of a lead byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/BoundedText.h"

namespace {

struct CutCase {
  const char* name;
  std::string text;
  size_t size;
  std::string expected;
};

TEST(BoundedTextTest, FormatsAndCutsOnlyOnCharacterBoundaries) {
  const std::string a = "\x82\xa0";       // a hiragana: lead byte 0x82
  const std::string leadTrail = "\x81\x81";  // a symbol whose trail byte is itself a lead-byte value
  const std::string space = "\x81\x40";    // the full-width space
  const CutCase cases[] = {
      {"fits", "credits", 64, "credits"},
      {"exactly fills", std::string(63, 'x'), 64, std::string(63, 'x')},
      {"ascii cut", std::string(70, 'y'), 64, std::string(63, 'y')},
      {"two-byte fits", a + a + a, 7, a + a + a},
      {"two-byte cut whole", a + a + a, 6, a + a},
      {"lead byte would be last", "x" + a + a, 5, "x" + a},
      {"trail with a lead value", leadTrail + space, 4, leadTrail},
      {"trail with a lead value kept", leadTrail + space, 5, leadTrail + space},
      {"half-width katakana are one byte", "\xb1\xb2\xb3", 3, "\xb1\xb2"},
      {"room for the terminator only", a, 1, ""},
      {"lead byte alone at the end", "ab\x82", 64, "ab"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    const int n = FormatCp932(buffer, c.size, "%s", c.text.c_str());
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer";
  }
}

TEST(BoundedTextTest, FormatsArgumentsAndLeavesAZeroSizedBufferAlone) {
  char buffer[16];
  EXPECT_EQ(FormatCp932(buffer, sizeof buffer, "%s %d", "stage", 12), 8);
  EXPECT_STREQ(buffer, "stage 12");
  EXPECT_EQ(FormatCp932(buffer, 6, "%s %d", "stage", 12), 5);
  EXPECT_STREQ(buffer, "stage");
  buffer[0] = 'k';
  EXPECT_EQ(FormatCp932(buffer, 0, "%s", "anything"), 0);
  EXPECT_EQ(buffer[0], 'k');
  EXPECT_EQ(Cp932FittingLength(nullptr, 10), 0u);
}

}  // namespace
