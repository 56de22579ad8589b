// Fonts from memory: lookup by family name, drawing with edges and blending, measuring, and text or
// buffers that are broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"

namespace renderer_test {
namespace {

// Tests for fonts registered from memory: lookup by family name, drawing lines with and without an
// edge, measuring, broken text, bad handles, and blending and brightness. The font file is read
// once for the whole run, and every test is skipped when it is absent. Each test first calls
// Register, which registers a scratch copy of the bytes and then zeroes and frees that copy, so
// every later draw and measure happens after the original buffer is gone. FindInk then scans the
// back buffer to check where drawing landed and which colours it used.
constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf";

// A file that cannot be opened gives an empty string, which SetUp treats as missing.
std::string ReadFontFile() {
  std::ifstream in(kFontPath, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The function-local static reads the file only on first use; all tests share the same bytes.
const std::string& FontBytes() {
  static const std::string bytes = ReadFontFile();
  return bytes;
}

class FontTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // GTEST_SKIP in SetUp skips the test body, so no test runs against an absent font.
    if (FontBytes().empty()) GTEST_SKIP() << "font file missing: " << kFontPath;
  }
  // Registers the font from a scratch copy that is wiped and freed at once, as the game does.
  void Register() {
    std::vector<char> buffer(FontBytes().begin(), FontBytes().end());
    uint32_t count = 0;
    ASSERT_NE(AddFontMemResourceEx(buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr, &count), nullptr);
    // The file holds a single face, so the call reports exactly one font added.
    EXPECT_EQ(count, 1u);
    std::fill(buffer.begin(), buffer.end(), 0);
  }
  // CreateFontToHandle takes cp932 names, so the Japanese family name is converted from UTF-8
  // first.
  static std::string MinchoName() { return platform::Utf8ToCp932("IPAex明朝"); }
};

struct Ink {
  // The extremes start past any pixel position, so the first ink pixel sets all four; callers
  // check count before trusting them.
  int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  int bodyPixels = 0, edgePixels = 0;
};

// Everything not black on the back buffer, with pixels of exactly the body and edge colours counted.
Ink FindInk(uint32_t body, uint32_t edge) {
  Ink ink;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = Back(x, y);
      if (p == 0) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.bodyPixels += p == body;
      ink.edgePixels += p == edge;
    }
  }
  return ink;
}

TEST_F(FontTest, FacesAreFoundByAnyFamilyName) {
  // This checks that lookup fails before anything is registered, so the later successes must come
  // from Register.
  EXPECT_EQ(CreateFontToHandle(MinchoName().c_str(), 24, -1, kFontTypeAntialiased, -1, -1, 0, -1), -1)
      << "nothing registered yet";
  Register();
  // Only whole names match, and case matters: a prefix, the empty name, the other family and the
  // lower-case spelling all fail, while both the cp932 and the Latin family name succeed.
  const std::pair<std::string, bool> cases[] = {
      {MinchoName(), true},
      {"IPAexMincho", true},
      {"IPAex", false},
      {"", false},
      {platform::Utf8ToCp932("IPAexゴシック"), false},
      {"ipaexmincho", false},
  };
  for (const auto& [name, found] : cases) {
    SCOPED_TRACE(name);
    const FontHandle font = CreateFontToHandle(name.c_str(), 24, -1, kFontTypeAntialiased, -1, -1, 0, -1);
    if (found) {
      EXPECT_GT(font, 0);
      EXPECT_EQ(ReleaseFont(font), 0);
    } else {
      EXPECT_EQ(font, -1);
    }
  }
  EXPECT_EQ(CreateFontToHandle(nullptr, 24, -1, kFontTypeAntialiased, -1, -1, 0, -1), -1);
  // A size of zero is refused even for a registered name.
  EXPECT_EQ(CreateFontToHandle("IPAexMincho", 0, -1, kFontTypeAntialiased, -1, -1, 0, -1), -1);
}

TEST_F(FontTest, BuffersThatAreNoFontAreRefused) {
  // count starts at 99 so the test can see failure reset it to 0.
  uint32_t count = 99;
  std::string garbage(4096, 'x');
  std::string truncated = FontBytes().substr(0, 64);
  EXPECT_EQ(AddFontMemResourceEx(garbage.data(), 0, nullptr, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(AddFontMemResourceEx(nullptr, 100, nullptr, &count), nullptr);
  EXPECT_EQ(AddFontMemResourceEx(garbage.data(), static_cast<uint32_t>(garbage.size()), nullptr, &count), nullptr);
  EXPECT_EQ(AddFontMemResourceEx(truncated.data(), static_cast<uint32_t>(truncated.size()), nullptr, &count),
            nullptr);
  // None of the refused buffers may leave a family behind.
  EXPECT_EQ(CreateFontToHandle("IPAexMincho", 24, -1, kFontTypeAntialiased, -1, -1, 0, -1), -1);
}

struct LineCase {
  std::string text;  // cp932
  int type;
  int edgeSize;
  // This is also the tolerance that the box checks allow around the measured width; edge size -1
  // means one pixel.
  int expectedEdge;  // pixels of edge around the glyphs
};

// The ink of a line lies in its box: from x - edge to x + measured width + edge, and from y - edge down
// to about y + size + edge; the body colour shows on top of the edge colour.
TEST_F(FontTest, LinesDrawInsideTheirMeasuredBox) {
  Register();
  const int size = 24, x = 100, y = 200;
  const uint32_t body = 0xFFFFFF, edge = 0xFF0000;
  const LineCase cases[] = {
      {platform::Utf8ToCp932("江戸の町を守れ！"), kFontTypeAntialiasedEdge, -1, 1},
      {"Bury the aliens, Agent.", kFontTypeAntialiasedEdge, -1, 1},
      {"Bury the aliens, Agent.", kFontTypeAntialiasedEdge, 3, 3},
      {platform::Utf8ToCp932("穴を掘れ"), kFontTypeAntialiased, -1, 0},
      {"Quit (y/n)?", kFontTypeAntialiased, 2, 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << platform::Cp932ToUtf8(c.text.c_str()) << " type " << c.type);
    const FontHandle font = CreateFontToHandle(MinchoName().c_str(), size, -1, c.type, -1, c.edgeSize, 0, -1);
    ASSERT_GT(font, 0);
    const int width = MeasureText(c.text.c_str(), static_cast<int>(c.text.size()), font, 0);
    // The width must exceed a third of an em per decoded character (characters, not bytes). For
    // eight characters at size 24 that is 24 * 8 / 3 = 64.
    EXPECT_GT(width, size * static_cast<int>(platform::DecodeCp932(c.text.data(), c.text.size()).size()) / 3);
    FillBack(0);
    ASSERT_EQ(RenderText(x, y, c.text.c_str(), body, font, edge, 0), 0);
    const Ink ink = FindInk(body, edge);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, x - c.expectedEdge);
    // The first glyph starts within half an em of x: at most 100 + 12 + 1 = 113 for the edged
    // cases.
    EXPECT_LE(ink.left, x + size / 2 + c.expectedEdge);
    EXPECT_LT(ink.right, x + width + c.expectedEdge);
    // The last glyph's ink reaches within one em of the measured end.
    EXPECT_GT(ink.right, x + width - size);
    EXPECT_GE(ink.top, y - c.expectedEdge);
    EXPECT_LE(ink.bottom, y + size + size / 4 + c.expectedEdge);  // descenders and brackets reach below
    EXPECT_GT(ink.bodyPixels, 0);
    if (c.expectedEdge > 0) {
      EXPECT_GT(ink.edgePixels, 0);
    } else {
      EXPECT_EQ(ink.edgePixels, 0);
    }
    ReleaseFont(font);
  }
}

TEST_F(FontTest, MeasuringCountsBytes) {
  Register();
  const FontHandle font = CreateFontToHandle(MinchoName().c_str(), 24, -1, kFontTypeAntialiased, -1, -1, 0, -1);
  ASSERT_GT(font, 0);
  // length is a byte count, not a character count.
  auto measure = [&](const std::string& text, int length) { return MeasureText(text.c_str(), length, font, 0); };
  const std::string kanji = platform::Utf8ToCp932("日本");
  EXPECT_EQ(measure(kanji, 4), 48);  // full-width characters are one em
  EXPECT_EQ(measure(kanji, 2), 24);
  // Three bytes are one kanji plus a cut lead byte, and the cut byte adds no width.
  EXPECT_EQ(measure(kanji, 3), 24);  // a cut lead byte adds nothing
  EXPECT_EQ(measure("AB", 2), measure("A", 1) + measure("B", 1));
  EXPECT_EQ(measure("ABC", 2), measure("AB", 2));
  // A length past the terminator stops at the end of the text.
  EXPECT_EQ(measure("AB", 100), measure("AB", 2));  // never past the end of the text
  EXPECT_EQ(measure("AB", 0), 0);
  EXPECT_EQ(measure("AB", -3), 0);
  EXPECT_GT(measure(" ", 1), 0);
  EXPECT_EQ(measure("\x01\x02", 2), 0);  // control characters take no room
  // Half-width katakana is a single byte.
  EXPECT_EQ(measure("\xB1\xB2", 2), 2 * measure("\xB1", 1));
  EXPECT_LT(measure("\xB1", 1), 24);
}

TEST_F(FontTest, BrokenTextNeverFails) {
  Register();
  const FontHandle font = CreateFontToHandle(MinchoName().c_str(), 18, -1, kFontTypeAntialiasedEdge, -1, -1, 0, -1);
  ASSERT_GT(font, 0);
  const std::string cases[] = {"\x81", "A\x82", "\xFF\xFE", "\x81\x20", "\x80\xA0\xFD", "\xEF\x7F\xFC\xFC"};
  for (const std::string& text : cases) {
    FillBack(0);
    EXPECT_EQ(RenderText(10, 10, text.c_str(), 0xFFFFFF, font, 0, 0), 0);
    EXPECT_GE(MeasureText(text.c_str(), static_cast<int>(text.size()), font, 0), 0);
  }
  // A trailing lone lead byte measures as if it were absent, matching DecodeCp932 dropping it.
  EXPECT_EQ(MeasureText("A\x82", 2, font, 0), MeasureText("A", 1, font, 0));
  EXPECT_EQ(RenderText(10, 10, nullptr, 0xFFFFFF, font, 0, 0), 0);
  EXPECT_EQ(MeasureText(nullptr, 5, font, 0), 0);
  // Far off the screen is fine too.
  EXPECT_EQ(RenderText(-2000000000, 2000000000, "far", 0xFFFFFF, font, 0, 0), 0);
}

TEST_F(FontTest, BadFontHandlesDrawNothing) {
  Register();
  const FontHandle released = CreateFontToHandle("IPAexMincho", 24, -1, kFontTypeAntialiased, -1, -1, 0, -1);
  ASSERT_GT(released, 0);
  ASSERT_EQ(ReleaseFont(released), 0);
  // Releasing a handle twice fails the second time.
  EXPECT_EQ(ReleaseFont(released), -1);
  FillBack(0);
  // Zero, negative, released and never-issued handles must all fail without drawing.
  for (FontHandle bad : {0, -1, released, 777}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RenderText(10, 10, "Visible?", 0xFFFFFF, bad, 0xFF0000, 0), -1);
    EXPECT_EQ(MeasureText("Visible?", 8, bad, 0), 0);
    if (bad > 0) {
      EXPECT_EQ(ReleaseFont(bad), -1);
    }
  }
  // With body and edge both 0, only the count matters: any non-black pixel would show that a bad
  // handle drew.
  EXPECT_EQ(FindInk(0, 0).count, 0);
}

TEST_F(FontTest, TextObeysBlendAndBrightness) {
  Register();
  const FontHandle font = CreateFontToHandle("IPAexMincho", 40, -1, kFontTypeAntialiased, -1, -1, 0, -1);
  ASSERT_GT(font, 0);
  FillBack(0);
  SetBlendMode(kBlendAdd, 255);
  // Each draw adds 0x64 (100) per channel, so fully covered pixels reach 100 + 100 = 200 in blue.
  RenderText(10, 10, "Add", 0x646464, font, 0, 0);
  RenderText(10, 10, "Add", 0x646464, font, 0, 0);
  // This restores plain drawing, so the scan and later draws are not blended.
  SetBlendMode(kBlendNone, 0);
  uint32_t brightest = 0;
  // The 200 x 80 area covers the 40-pixel text drawn at (10, 10).
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 200; ++x) brightest = std::max(brightest, Back(x, y) & 0xFF);
  }
  EXPECT_EQ(brightest, 200u);  // full coverage added twice

  FillBack(0);
  // Brightness scales the white text per channel, so the brightest pixels should read red 0, green
  // 255, blue 128.
  SetBrightness(0, 255, 128);
  RenderText(10, 10, "Dim", 0xFFFFFF, font, 0, 0);
  SetBrightness(255, 255, 255);
  uint32_t red = 0, green = 0, blue = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 200; ++x) {
      red = std::max(red, Back(x, y) >> 16);
      green = std::max(green, (Back(x, y) >> 8) & 0xFF);
      blue = std::max(blue, Back(x, y) & 0xFF);
    }
  }
  EXPECT_EQ(red, 0u);
  EXPECT_EQ(green, 255u);
  EXPECT_EQ(blue, 128u);
}

}  // namespace
}  // namespace renderer_test
