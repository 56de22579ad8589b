// The generator's own hold notation in the cutscene scripts: every {hold <k>} becomes k typing steps, and
// a malformed one stops the generator with a message instead of running on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/datagen/TextScriptGenerator.h"

namespace {

TEST(TextScriptHolds, EachHoldBecomesItsStepsInTheLanguagesWay) {
  struct Case {
    const char* what;
    const char* text;
    bool english;
    const char* expanded;
  };
  const Case cases[] = {
      {"Japanese types a full-width space a step", "警告。{hold 2}$n次", false, "警告。\u3000\u3000$n次"},
      {"English types two spaces a step", "Alarm.{hold 2}$nNext", true, "Alarm.    $nNext"},
      {"a hold that ends a section types new lines", "Landing.{hold 3}$e", false, "Landing.$n$n$n$e"},
      {"several holds, the text between kept", "a{hold 1}b{hold 10}$e", true, "a  b$n$n$n$n$n$n$n$n$n$n$e"},
      {"text without a hold as it was", "$Nname$text}{hold$e", true, "$Nname$text}{hold$e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expanded, error;
    ASSERT_TRUE(datagen::ExpandHolds(c.text, c.english, &expanded, &error)) << error;
    EXPECT_EQ(expanded, c.expanded);
  }
}

TEST(TextScriptHolds, AHoldWithoutItsNumberOrClosingBraceOrWithTooManyStepsIsAnErrorNamingIt) {
  struct Case {
    const char* what;
    const char* text;
    const char* named;  // the part of the script the message quotes
  };
  const Case cases[] = {
      {"no closing brace before the end", "Landing.{hold 25", "{hold 25"},
      {"no closing brace before the next hold", "a{hold 25$e\nb{hold 3}$e", "{hold 25$e"},
      {"another character before the brace", "a{hold 2x}$e", "{hold 2x}$e"},
      {"no number", "a{hold }$e", "{hold }$e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expanded, error;
    EXPECT_FALSE(datagen::ExpandHolds(c.text, false, &expanded, &error));
    EXPECT_NE(error.find(std::string("\"") + c.named + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("closing brace"), std::string::npos) << error;
  }
  // A number too large for any scene, however many digits, is refused by name rather than read.
  for (const char* text : {"a{hold 1000}$e", "a{hold 99999999999999999999}$e"}) {
    SCOPED_TRACE(text);
    std::string expanded, error;
    EXPECT_FALSE(datagen::ExpandHolds(text, false, &expanded, &error));
    EXPECT_NE(error.find("more steps"), std::string::npos) << error;
  }
  std::string expanded, error;
  EXPECT_TRUE(datagen::ExpandHolds("a{hold 999}$e", true, &expanded, &error)) << error;
  EXPECT_EQ(expanded.size(), std::string("a$e").size() + 999 * 2);
}

TEST(TextScriptHolds, EveryScriptOfTheDataSetExpandsWithNoHoldLeft) {
  std::vector<datagen::TextFile> files;
  std::string error;
  ASSERT_TRUE(datagen::TextScriptFiles(&files, &error)) << error;
  ASSERT_FALSE(files.empty());
  for (const datagen::TextFile& file : files) {
    EXPECT_EQ(file.utf8.find("{hold"), std::string::npos) << file.name;
  }
}

}  // namespace
