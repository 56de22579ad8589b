// The text files of the generated data set: every cutscene script in both languages is valid cp932, uses
// only well-formed commands, has the sections its cutscene waits for and the actor cues it reads in the
// right sections and order, and keeps every page inside the window; the sections drawn without a window
// never wait for a press they cannot show; the alien descriptions have the line counts and lengths the
// editor reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TextsFixture.h"

namespace texts_test {
namespace {

const std::string kRun = KURUVANE_RUN_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ValidCp932(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (platform::IsCp932LeadByte(b)) {
      if (i + 1 >= bytes.size()) return false;
      ++i;
    }
    ++i;
  }
  const std::u32string decoded = platform::DecodeCp932(bytes.data(), bytes.size());
  return decoded.find(U'\uFFFD') == std::u32string::npos;
}

// A cue the cutscene reads: actor slot k (1..4) set, to `value` unless it is 0 (any direction).
struct Cue {
  int slot;
  int value;
};

struct ScriptNeeds {
  const char* name;
  int sections;
  // Sections drawn without window, lines centred (1-based), with the typing period in frames they are
  // typed at. No wait cursor shows there, so they go on by themselves.
  std::map<int, int> centred;
  // Per section (1-based): the cues that must come, in this order, and the slots the cutscene reads there.
  std::map<int, std::vector<Cue>> cues;
  std::map<int, std::set<int>> readSlots;
  // The centred section whose last line waits for the press that ends the scene (the story's last words).
  int endsOnAPress = 0;
};

constexpr int U = 8, D = 1, L = 2, R = 4;

const ScriptNeeds kNeeds[] = {
    {"demo0", 7, {{1, 6}}, {}, {}},
    {"demo1", 2, {}, {}, {}},
    {"demo2", 5, {}, {}, {}},
    {"demo3", 4, {}, {}, {}},
    {"demo4", 4, {}, {{2, {{1, 0}, {2, 0}}}}, {{2, {1, 2}}}},
    {"demo5", 5, {}, {{4, {{3, 0}}}}, {{4, {3}}}},
    {"demo6", 2, {}, {{1, {{3, 0}}}}, {{1, {3}}}},
    {"demo7", 2, {}, {{2, {{2, 0}}}}, {{2, {2}}}},
    {"demo8", 6, {}, {{1, {{4, 0}}}}, {{1, {4}}}},
    {"demo9", 3, {}, {{2, {{1, 0}}}, {3, {{1, 0}}}}, {{2, {1}}, {3, {1}}}},
    {"demo10", 4, {}, {}, {}},
    {"demo11", 1, {}, {}, {}},
    {"demo12", 3, {}, {{3, {{1, 0}, {3, 0}}}}, {{3, {1, 3}}}},
    {"demo13", 4, {{4, 10}}, {{3, {{2, 0}, {1, 0}, {3, 0}}}}, {{3, {1, 2, 3}}}, 4},
    {"demo20", 3, {}, {}, {}},
    {"demo21", 3, {}, {{1, {{2, 0}}}, {2, {{2, 0}, {1, 0}, {3, 0}}}}, {{1, {2}}, {2, {1, 2, 3}}}},
    {"demo22", 1, {}, {}, {}},
    {"demo23", 5, {{3, 10}}, {{2, {{3, R}, {3, L}, {2, L}, {1, R}}}}, {{2, {1, 2, 3}}}},
    {"demo24", 1, {}, {}, {}},
    {"demo25", 1, {}, {{1, {{1, D}}}}, {{1, {1}}}},
};

// ---- The files as text: encoding, commands, pages ---------------------------------------------------------

struct Page {
  std::vector<std::string> lines;  // the text of each line
  bool endsWithWait = false;       // its last line ends with "$b"
};

struct Section {
  std::vector<Page> pages;
  std::vector<std::string> names;
  int waits = 0;  // its "$b"s
  // Typing steps after its last visible character: blanks and new lines (a step is two bytes).
  int trailingBlankSteps = 0;
};

// Splits a script (line breaks removed) as the runner walks it; adds a failure for any malformed command.
std::vector<Section> Parse(const std::string& text, const std::string& where) {
  std::vector<Section> sections(1);
  Page page;
  std::string line;
  int blankBytes = 0;  // since the last visible character
  auto endLine = [&](bool wait) {
    page.lines.push_back(line);
    line.clear();
    page.endsWithWait = wait;
    sections.back().waits += wait ? 1 : 0;
    blankBytes += 2;
  };
  auto endPage = [&] {
    if (!line.empty()) endLine(false);
    if (!page.lines.empty()) sections.back().pages.push_back(page);
    page = Page{};
  };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (platform::IsCp932LeadByte(c)) {
      const bool blank = text.compare(i, 2, "\x81\x40") == 0;  // the full-width space
      blankBytes = blank ? blankBytes + 2 : 0;
      line += text.substr(i, 2);
      i += 2;
      continue;
    }
    if (c != '$') {
      blankBytes = c == ' ' ? blankBytes + 1 : 0;
      line += text[i++];
      continue;
    }
    const std::string at = where + " at byte " + std::to_string(i);
    if (i + 1 >= text.size()) {
      ADD_FAILURE() << "a lone $ at the end, " << at;
      break;
    }
    const char cmd = text[i + 1];
    auto arg = [&](size_t k) { return i + k < text.size() ? text[i + k] : '\0'; };
    switch (cmd) {
      case 'n':
      case 'b':
        endLine(cmd == 'b');
        i += 2;
        continue;
      case 'r':
        endPage();
        blankBytes = 0;
        i += 2;
        continue;
      case 'e':
        endPage();
        sections.back().trailingBlankSteps = blankBytes / 2;
        blankBytes = 0;
        sections.emplace_back();
        i += 2;
        continue;
      case 'N':
      case 'm': {
        const size_t close = text.find('$', i + 2);
        if (close == std::string::npos) {
          ADD_FAILURE() << "an unclosed $" << cmd << ", " << at;
          return sections;
        }
        const std::string argument = text.substr(i + 2, close - i - 2);
        blankBytes = 0;
        EXPECT_LE(argument.size(), 63u) << at;
        if (cmd == 'N') sections.back().names.push_back(argument);
        if (cmd == 'm') {
          EXPECT_TRUE(argument == "0" || argument.rfind("1./bgm/", 0) == 0 || argument.rfind("2./bgm/", 0) == 0) << at;
        }
        endPage();
        i = close + 1;
        continue;
      }
      case 'd':
        EXPECT_TRUE(arg(2) >= '1' && arg(2) <= '4' && std::string("UDLR").find(arg(3)) != std::string::npos) << at;
        break;
      case 'f':
        EXPECT_TRUE(arg(2) >= '0' && arg(2) <= '2' && (arg(3) == 'L' || arg(3) == 'R')) << at;
        break;
      case 'i': {
        const char k = arg(2), x = arg(3);
        if (k == '0') {
          EXPECT_NE(std::string("LCRIA").find(x), std::string::npos) << at;
        } else if (x == 'I') {
          EXPECT_TRUE(k >= '1' && k <= '9') << at;
          EXPECT_TRUE(std::filesystem::exists(kRun + "/data/graphics/item_" + std::string(1, k) + ".png")) << at;
        } else {
          EXPECT_TRUE(k >= '1' && k <= '4' && std::string("LCR").find(x) != std::string::npos)
              << "a portrait that exists in a slot, " << at;
        }
        break;
      }
      case 's':
        EXPECT_TRUE(arg(2) >= '0' && arg(2) <= '2' && std::string("LCR").find(arg(3)) != std::string::npos) << at;
        break;
      default:
        ADD_FAILURE() << "$" << cmd << " is no command (it would show as text), " << at;
        i += 1;
        continue;
    }
    EXPECT_LE(i + 4, text.size()) << at;
    endPage();
    blankBytes = 0;
    i += 4;
  }
  endPage();
  return sections;
}

std::string Stripped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

bool Blank(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ') continue;
    if (line.compare(i, 2, "\x81\x40") != 0) return false;
    ++i;
  }
  return true;
}

size_t VisibleLines(const Page& page) {
  size_t n = page.lines.size();
  while (n > 0 && Blank(page.lines[n - 1])) --n;
  return n;
}

// A section drawn without a window shows no wait cursor: it never waits for a press (but for the story's
// last words, which wait at their very end for the press that ends the scene), and it holds its last
// words on screen for a second's reading before it ends and they go.
void ExpectGoesOnByItself(const Section& section, int typingFrames, bool endsOnAPress) {
  if (endsOnAPress) {
    EXPECT_EQ(section.waits, 1) << "a wait with no cursor before the last line";
    ASSERT_FALSE(section.pages.empty());
    EXPECT_TRUE(section.pages.back().endsWithWait) << "the last line waits";
    return;
  }
  EXPECT_EQ(section.waits, 0) << "a wait with no cursor to show it";
  EXPECT_GE(section.trailingBlankSteps * typingFrames, 60) << "the last words go as soon as they are typed";
}

class GeneratedScriptsTest : public TextsFixture {
 public:
  void SetUp() override {
    TextsFixture::SetUp();
    std::filesystem::create_symlink(kRun + "/data", folder_.File("data"));
    LoadGameFonts();
    ASSERT_GT(GameFonts::DefaultFont, 0);
  }
  int Width(const std::string& text) const {
    return MeasureText(text.c_str(), static_cast<int>(text.size()), GameFonts::DefaultFont, 0);
  }
};

TEST_F(GeneratedScriptsTest, ScriptsAreWellFormedAndFitTheWindow) {
  for (const ScriptNeeds& needs : kNeeds) {
    for (const bool english : {false, true}) {
      const std::string file = std::string(needs.name) + (english ? "_e" : "") + ".txt";
      SCOPED_TRACE(file);
      const std::string bytes = ReadFile(kRun + "/data/text/" + file);
      ASSERT_FALSE(bytes.empty());
      EXPECT_TRUE(ValidCp932(bytes));
      EXPECT_EQ(bytes.find('\xFF'), std::string::npos);
      std::vector<Section> sections = Parse(Stripped(bytes), file);
      ASSERT_FALSE(sections.empty());
      EXPECT_TRUE(sections.back().pages.empty()) << "nothing after the last $e";
      sections.pop_back();
      EXPECT_EQ(static_cast<int>(sections.size()), needs.sections);

      for (size_t s = 0; s < sections.size(); ++s) {
        const int number = static_cast<int>(s) + 1;
        const bool centred = needs.centred.count(number) > 0;
        SCOPED_TRACE(::testing::Message() << "section " << number);
        if (centred) {
          EXPECT_TRUE(sections[s].names.empty()) << "no name box without a window";
          ExpectGoesOnByItself(sections[s], needs.centred.at(number), needs.endsOnAPress == number);
        }
        for (const std::string& name : sections[s].names) EXPECT_LE(Width(name), 200) << "name box";
        for (const Page& page : sections[s].pages) {
          // Windowed: three lines from x 100 inside the frame; centred: lines down the screen from y 160 or 220
          // (the blank lines a hold types at the end show nothing).
          EXPECT_LE(VisibleLines(page), centred ? 9u : 3u);
          if (!centred) {
            EXPECT_TRUE(page.endsWithWait) << "every page in the window waits for the player before it goes: "
                                           << platform::Cp932ToUtf8(page.lines.back().c_str());
          }
          for (const std::string& line : page.lines) {
            EXPECT_LE(line.size(), 299u);
            EXPECT_LE(Width(line), centred ? 780 : 650) << platform::Cp932ToUtf8(line.c_str());
          }
        }
      }
    }
  }
}

// ---- The files as the runner plays them: sections and cues ------------------------------------------------

TEST_F(GeneratedScriptsTest, RunnerMeetsEverySectionAndCue) {
  for (const ScriptNeeds& needs : kNeeds) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(std::string(needs.name) + (english ? "_e" : ""));
      Settings.language = english ? 1 : 0;
      Texts::LoadScript(needs.name);
      ASSERT_NE(Texts::script, nullptr);
      if (needs.centred.count(1)) Texts::typingFrames = 6;

      std::vector<std::vector<Cue>> seen(1);
      int32_t previous[4] = {-1, -1, -1, -1};
      int frames = 0;
      while (frames < 20000) {
        const bool centred = needs.centred.count(static_cast<int>(seen.size())) > 0;
        Frame(Texts::pageState == 1, false, centred ? 0 : 1, centred ? 0 : 1, centred ? 1 : 0);
        ++frames;
        for (int k = 0; k < 4; ++k) {
          if (Texts::actorDirection[k] != previous[k] && Texts::actorDirection[k] != -1) {
            seen.back().push_back({k + 1, Texts::actorDirection[k]});
          }
          previous[k] = Texts::actorDirection[k];
        }
        if (Texts::finished) {
          if (Texts::page == Texts::script + Texts::scriptLength) break;
          seen.emplace_back();
          Texts::finished = 0;  // go on, as the cutscene does
        }
      }
      ASSERT_LT(frames, 20000) << "the script never ended";
      EXPECT_EQ(static_cast<int>(seen.size()), needs.sections);

      for (size_t s = 0; s < seen.size(); ++s) {
        const int section = static_cast<int>(s) + 1;
        SCOPED_TRACE(::testing::Message() << "section " << section);
        const auto read = needs.readSlots.find(section);
        for (const Cue& cue : seen[s]) {
          EXPECT_TRUE(read != needs.readSlots.end() && read->second.count(cue.slot))
              << "a cue for actor " << cue.slot << " where the cutscene does not read it";
        }
        // The needed cues, as a subsequence of what came.
        const auto wanted = needs.cues.find(section);
        if (wanted == needs.cues.end()) continue;
        size_t next = 0;
        for (const Cue& cue : seen[s]) {
          if (next < wanted->second.size() && cue.slot == wanted->second[next].slot &&
              (wanted->second[next].value == 0 || cue.value == wanted->second[next].value)) {
            ++next;
          }
        }
        EXPECT_EQ(next, wanted->second.size()) << "cues missing or out of order";
      }
    }
  }
}

// ---- The alien descriptions --------------------------------------------------------------------------------

TEST_F(GeneratedScriptsTest, AlienDescriptionsHaveTheirLines) {
  struct Case {
    const char* file;
    int linesPerEntry;
    int headWidth;  // lines 0..3
    int bodyWidth;  // the other lines
  };
  for (const Case c : {Case{"fptxt.txt", 8, 330, 420}, Case{"fptxt_e.txt", 10, 270, 420}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadFile(kRun + "/data/text/" + c.file);
    EXPECT_TRUE(ValidCp932(bytes));
    std::vector<std::string> lines;
    std::stringstream in(bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(static_cast<int>(lines.size()), 30 * (c.linesPerEntry + 1));
    for (int entry = 0; entry < 30; ++entry) {
      SCOPED_TRACE(entry);
      const int first = entry * (c.linesPerEntry + 1);
      EXPECT_FALSE(lines[first].empty()) << "the alien's name";
      for (int k = 0; k < c.linesPerEntry; ++k) {
        const std::string& line = lines[first + k];
        EXPECT_LE(line.size(), 63u);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_LE(Width(line), k < 4 ? c.headWidth : c.bodyWidth) << platform::Cp932ToUtf8(line.c_str());
      }
      EXPECT_LE(lines[first + c.linesPerEntry].size(), 3u) << "the separator";
    }
  }
}

}  // namespace
}  // namespace texts_test
