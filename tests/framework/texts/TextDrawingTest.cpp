// Text, number and frame drawing read back from a render target: the 299-byte cut at character
// boundaries, font choice and centring with the data set's font, bitmap numbers and texts with a font
// picture whose glyph cells each have their own colour, and frame boxes drawn from a frame picture whose
// every pixel names its own source position. Also loading the fonts and the interface pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "TextsFixture.h"
#include "tools/writers/PngWriter.h"

namespace texts_test {
namespace {

using DrawingTest = TextsFixture;

std::string Cp932(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

// ---- Font text -----------------------------------------------------------------------------------------------

TEST(CopyFontTextTest, CutsAtCharacterBoundariesAndAt299Bytes) {
  const std::string hon = Cp932("本");  // two bytes
  struct Case {
    const char* what;
    std::string text;
    int count;
    std::string expected;
  };
  const Case cases[] = {
      {"part", "abc", 2, "ab"},
      {"count past the end", "abc", 10, "abc"},
      {"count 0", "abc", 0, ""},
      {"negative count", "abc", -3, ""},
      {"whole kanji", hon + hon, 3, hon},
      {"no half kanji", hon + hon, 1, ""},
      {"after one byte", "A" + hon, 2, "A"},
      {"half-width kana are one byte", "\xB1\xB2", 1, "\xB1"},
      {"lone lead byte at the end", "a\x96", 5, "a"},
      {"400 bytes", std::string(400, 'a'), 400, std::string(299, 'a')},
      {"kanji at odd offsets", "a" + [&] { std::string s; for (int i = 0; i < 200; ++i) s += hon; return s; }(), 1000,
       "a" + [&] { std::string s; for (int i = 0; i < 149; ++i) s += hon; return s; }()},
      {"kanji at even offsets", [&] { std::string s; for (int i = 0; i < 200; ++i) s += hon; return s; }(), 1000,
       [&] { std::string s; for (int i = 0; i < 149; ++i) s += hon; return s; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char buffer[kFontTextBufferSize];
    std::memset(buffer, 'z', sizeof buffer);
    const int n = CopyFontText(c.text.c_str(), c.count, buffer);
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  char buffer[kFontTextBufferSize];
  EXPECT_EQ(CopyFontText(nullptr, 5, buffer), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(DrawingTest, FontTextCountAndFontChoice) {
  LoadRealFonts();
  const std::string text = "Kuruvane";
  DrawFontText(100, 100, text.c_str(), 0, 0, 0);
  EXPECT_EQ(InkIn(0, 0, 800, 600), 0) << "a count of 0 draws nothing";

  DrawFontText(100, 100, text.c_str(), 0, 1000, 0);
  const std::vector<uint32_t> whole = Snapshot();
  ClearTarget();
  DrawFontText(100, 100, text.c_str(), 0, static_cast<int>(text.size()), 0);
  EXPECT_TRUE(whole == Snapshot()) << "a count past the end draws the whole text";
  EXPECT_GT(InkIn(100, 100, 300, 130), 0);
  EXPECT_EQ(InkIn(0, 135, 800, 600), 0) << "the default font is 24 pixels";

  ClearTarget();
  DrawFontText(100, 100, text.c_str(), 1, 1000, 0);
  EXPECT_GT(InkIn(0, 160, 800, 600), 0) << "the large font is 96 pixels";

  // The edged font draws the same glyphs with a dark rim, so it covers more pixels than the plain one.
  ClearTarget();
  DrawFontText(100, 100, text.c_str(), 0, 1000, 0);
  const int plain = InkIn(0, 0, 800, 600);
  ClearTarget();
  DrawFontText(100, 100, text.c_str(), 0, 1000, 1);
  EXPECT_GT(InkIn(0, 0, 800, 600), plain);

  // A text longer than the buffer draws its first 299 bytes.
  const std::string longText(400, 'W');
  ClearTarget();
  DrawFontText(0, 300, longText.c_str(), 0, 400, 0);
  const std::vector<uint32_t> cut = Snapshot();
  ClearTarget();
  DrawFontText(0, 300, longText.c_str(), 0, 299, 0);
  EXPECT_TRUE(cut == Snapshot());
}

// Ink columns of the target between two rows.
std::pair<int, int> InkColumns(const TextsFixture& f, int y0, int y1) {
  int left = 800, right = -1;
  for (int x = 0; x < 800; ++x) {
    if (f.InkIn(x, y0, x + 1, y1) > 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return {left, right};
}

TEST_F(DrawingTest, CentredTextIsCentredWithinOnePixel) {
  LoadRealFonts();
  // Full-width boxes: their ink sits in the middle of their advance.
  const std::string boxes = Cp932("■■■");
  DrawFontTextCentered(200, boxes.c_str(), 0, static_cast<int>(boxes.size()), 0, 0);
  auto [left, right] = InkColumns(*this, 190, 240);
  ASSERT_LT(left, right);
  EXPECT_LE(std::abs(left - (799 - right)), 1) << "ink from " << left << " to " << right;

  ClearTarget();
  DrawFontTextCentered(200, boxes.c_str(), 0, static_cast<int>(boxes.size()), 50, 0);
  auto [left50, right50] = InkColumns(*this, 190, 240);
  EXPECT_EQ(left50, left + 50);
  EXPECT_EQ(right50, right + 50);

  ClearTarget();
  DrawSmallTextCentered(300, boxes.c_str());
  auto [smallLeft, smallRight] = InkColumns(*this, 290, 330);
  ASSERT_LT(smallLeft, smallRight);
  EXPECT_LE(std::abs(smallLeft - (799 - smallRight)), 1);
  EXPECT_LT(smallRight - smallLeft, right - left) << "the small font is smaller";

  ClearTarget();
  DrawSmallTextRight(700, 300, boxes.c_str());
  auto [rightLeft, rightRight] = InkColumns(*this, 290, 330);
  EXPECT_LT(rightRight, 700);
  EXPECT_GE(rightRight, 696);
  EXPECT_EQ(rightRight - rightLeft, smallRight - smallLeft);
}

// The long horizontal strokes of one drawn glyph: bands of rows in each of which one run of lit pixels
// spans at least half the width of the lit ink. Lit means at least half way from the ground to the text
// colour, so a stroke that fades to a faint grey line counts as lost.
int LongHorizontalStrokes(const TextsFixture& f, int x0, int y0, int x1, int y1) {
  const auto lit = [&](int x, int y) {
    const uint32_t p = f.Pixel(x, y);
    const int red = static_cast<int>((p >> 16) & 0xFF), ground = static_cast<int>((kGround >> 16) & 0xFF);
    return 2 * (red - ground) >= 247 - ground;
  };
  int left = x1, right = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (lit(x, y)) left = std::min(left, x), right = std::max(right, x);
  if (right < left) return 0;
  const int inkWidth = right - left + 1;
  int strokes = 0;
  bool inStroke = false;
  for (int y = y0; y < y1; ++y) {
    int longest = 0, run = 0;
    for (int x = x0; x < x1; ++x) {
      run = lit(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    const bool stroke = 2 * longest >= inkWidth;
    strokes += stroke && !inStroke;
    inStroke = stroke;
  }
  return strokes;
}

// Characters defined by their horizontal strokes keep every one of them in each game font: 三 is three
// bars, not dots, and 十 is a cross, not a bare vertical bar. The Latin ones are those whose serifs stay
// shorter than half their width at every size, so the count means the same at 18 and at 96 px.
TEST_F(DrawingTest, EveryLongHorizontalStrokeIsDrawnInEachGameFont) {
  LoadRealFonts();
  const std::pair<const char*, int> characters[] = {
      {"一", 1}, {"二", 2}, {"三", 3}, {"十", 1}, {"大", 1}, {"天", 2}, {"夫", 2}, {"王", 3}, {"工", 2},
      {"土", 2}, {"五", 3}, {"面", 3}, {"百", 4}, {"千", 1}, {"丈", 1}, {"事", 6}, {"下", 1}, {"不", 1},
      {"日", 3}, {"H", 1}, {"T", 1}, {"Z", 2}, {"L", 2}, {"z", 2}, {"A", 1}, {"=", 2}, {"+", 1},
  };
  struct Font {
    const char* name;
    int size;
    void (*draw)(const char* text);
  };
  const Font fonts[] = {
      {"DefaultFont", 24, [](const char* t) { DrawFontText(100, 100, t, 0, 1000, 0); }},
      {"EdgeFont", 24, [](const char* t) { DrawFontText(100, 100, t, 0, 1000, 1); }},
      {"LargeFont", 96, [](const char* t) { DrawFontText(100, 100, t, 1, 1000, 0); }},
      {"SmallFont", 18, [](const char* t) { DrawSmallText(100, 100, t); }},
  };
  for (const Font& font : fonts) {
    for (const auto& [character, expected] : characters) {
      SCOPED_TRACE(::testing::Message() << font.name << " " << character);
      ClearTarget();
      font.draw(Cp932(character).c_str());
      const int margin = font.size / 4;
      EXPECT_EQ(LongHorizontalStrokes(*this, 100 - margin, 100 - margin, 100 + font.size + margin,
                                      100 + font.size + margin),
                expected);
    }
  }
}

// ---- Bitmap text and numbers ---------------------------------------------------------------------------------

class BitmapTest : public TextsFixture {
 protected:
  void SetUp() override {
    TextsFixture::SetUp();
    UiPictures::font10 = GlyphSheet(10);
    UiPictures::font20 = GlyphSheet(20);
    wide_ = CreateRenderTarget(1400, 60, 0);
    SelectDrawTarget(wide_);
    PaintFilledRectangle(0, 0, 1400, 60, kGround);
  }
  static uint32_t CellColour(int cell) { return MakeColor(20 + 3 * cell, 40 + cell, 200 - cell); }
  // Each glyph cell of one colour of its own, so the drawing says which glyph went where.
  GraphicHandle GlyphSheet(int size) {
    const GraphicHandle sheet = CreateRenderTarget(8 * size, 8 * size, 0);
    SelectDrawTarget(sheet);
    for (int cell = 0; cell < 64; ++cell) {
      const int x = (cell % 8) * size, y = (cell / 8) * size;
      PaintFilledRectangle(x, y, x + size, y + size, CellColour(cell));
    }
    SelectDrawTarget(target_);
    return sheet;
  }
  // Reads n character places of the bitmap text at (x, y) back; ' ' where nothing was drawn.
  std::string Read(int x, int y, int size, int n) const {
    std::string out;
    for (int j = 0; j < n; ++j) {
      const uint32_t p = platform::ReadPixel(wide_, x + j * size + size / 2, y + size / 2);
      char c = '?';
      if (p == kGround) c = ' ';
      for (int cell = 0; cell < 64; ++cell) {
        if (p == CellColour(cell)) c = static_cast<char>(33 + cell);
      }
      out += c;
    }
    return out;
  }
  void Clear() { PaintFilledRectangle(0, 0, 1400, 60, kGround); }
  GraphicHandle wide_ = 0;
};

TEST_F(BitmapTest, NumbersAreRightAlignedWithTheirPads) {
  struct Case {
    int64_t value;
    int digits;
    char pad;
    std::string expected;
  };
  const Case cases[] = {
      {0, 3, ' ', "  0"},
      {1234, 8, '0', "00001234"},
      {1234, 8, ' ', "    1234"},
      {1000, 4, ' ', "1000"},
      {5, 1, '0', "5"},
      {10, 1, ' ', "9"},           // clamped to the largest value the places hold
      {99999, 3, '0', "999"},
      {-5, 3, ' ', "  0"},         // clamped to 0
      {7, 25, '0', std::string(24, '0') + "7"},
      {INT64_MAX, 19, ' ', "9223372036854775807"},
      {INT64_MAX, 22, '0', "0009223372036854775807"},
      {5, 130, ' ', std::string(119, ' ') + "5"},  // at most 120 places
      {42, 0, '0', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " in " << c.digits);
    Clear();
    DrawBitmapNumber(c.value, c.digits, 0, 10, 0, c.pad);
    const int places = static_cast<int>(c.expected.size());
    EXPECT_EQ(Read(0, 10, 10, places), c.expected);
    EXPECT_EQ(Read(0, 10, 10, places + 1).back(), ' ') << "nothing after the last place";
  }
  Clear();
  DrawBitmapNumber(305, 5, 40, 20, 1, '0');
  EXPECT_EQ(Read(40, 20, 20, 6), "00305 ") << "the 20-pixel font";
}

TEST_F(BitmapTest, TextAdvancesOverCharactersWithoutGlyphs) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"a1", " 1"},
      {"!`", "!`"},
      {"A B", "A B"},
      {"\xA0\xC1Z", "  Z"},  // bytes above 0x7F have no glyph
      {std::string(121, '!'), std::string(120, '!') + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Clear();
    DrawBitmapText(c.text.c_str(), 0, 5, 0);
    EXPECT_EQ(Read(0, 5, 10, static_cast<int>(c.expected.size())), c.expected);
  }
}

// ---- Frame boxes ---------------------------------------------------------------------------------------------

// Every pixel of this frame picture names its own position: red = x, green and blue = y (blue 128 or 129, so
// never the colour key).
class FrameTest : public TextsFixture {
 protected:
  void SetUp() override {
    TextsFixture::SetUp();
    UiPictures::frame = CreateRenderTarget(240, 260, 0);
    SelectDrawTarget(UiPictures::frame);
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 240; ++x) PaintFilledRectangle(x, y, x + 1, y + 1, MakeColor(x, y & 255, 128 + (y >> 8)));
    SelectDrawTarget(target_);
  }
  struct Source {
    int x, y;
    bool operator==(const Source&) const = default;
  };
  Source From(int x, int y) const {
    const uint32_t p = Pixel(x, y);
    if (p == kGround) return {-1, -1};
    return {static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 255) + 256 * (static_cast<int>(p & 255) - 128)};
  }
  struct Probe {
    int x, y;
    Source from;
  };
  void Check(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      const Source s = From(p.x, p.y);
      EXPECT_TRUE(s == p.from) << "at (" << p.x << ", " << p.y << ") from (" << s.x << ", " << s.y
                               << "), expected (" << p.from.x << ", " << p.from.y << ")";
    }
  }
};

TEST_F(FrameTest, BoxPiecesLandInTheirPlaces) {
  struct Case {
    const char* what;
    int top, bottom, left, right;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"bar, height 40", 100, 140, 100, 300,
       {{100, 100, {119, 0}}, {139, 100, {80, 0}}, {140, 100, {70, 0}}, {259, 139, {89, 39}}, {260, 100, {80, 0}},
        {299, 139, {119, 39}}, {300, 100, {-1, -1}}, {100, 140, {-1, -1}}}},
      {"bar whose middles reach into its end", 100, 140, 100, 330,
       {{295, 100, {85, 0}}, {300, 100, {90, 0}}, {329, 120, {119, 20}}}},
      {"height 41: 25-pixel corners", 100, 141, 100, 300,
       {{100, 100, {0, 140}}, {100, 115, {0, 155}}, {100, 116, {0, 95}}, {100, 140, {0, 119}}, {240, 100, {60, 140}},
        {299, 140, {119, 119}}, {180, 100, {40, 140}}, {180, 121, {40, 100}}, {100, 141, {-1, -1}}}},
      {"height 50", 100, 150, 100, 300, {{100, 124, {0, 164}}, {100, 125, {0, 95}}, {100, 149, {0, 119}}}},
      {"height 51: 40-pixel corners", 100, 151, 100, 300,
       {{100, 110, {0, 150}}, {100, 111, {0, 80}}, {100, 150, {0, 119}}, {299, 150, {119, 119}}}},
      {"height 130: side edges", 100, 230, 100, 300,
       {{100, 140, {0, 70}}, {100, 189, {0, 79}}, {299, 140, {119, 70}}, {299, 189, {119, 79}}, {100, 190, {0, 80}},
        {150, 150, {-1, -1}}}},
      {"width 140: no top edge", 100, 200, 100, 240, {{179, 100, {79, 140}}, {180, 100, {60, 140}}}},
      {"width 141: one top edge over the right corner", 100, 200, 100, 241,
       {{180, 100, {40, 140}}, {199, 100, {59, 140}}, {200, 100, {79, 140}}, {180, 199, {40, 119}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearTarget();
    DrawFrameBox(c.top, c.bottom, c.left, c.right, 0, 0);
    Check(c.probes);
  }
}

TEST_F(FrameTest, FillPiecesAndTheNameBoxCorner) {
  DrawFramePieces(100, 230, 100, 300, true, false);
  Check({{100, 100, {120, 140}},
         {150, 150, {170, 60}},     // the inside
         {130, 130, {150, 170}},    // the top-left corner's own inside, not an inside piece
         {270, 205, {210, 95}},     // likewise the bottom-right corner's
         {299, 229, {239, 119}}});
  ClearTarget();
  DrawFramePieces(100, 230, 100, 300, false, true);
  Check({{100, 100, {0, 40}}, {179, 139, {79, 79}}, {240, 100, {60, 140}}});
  ClearTarget();
  DrawFramePieces(100, 140, 100, 300, true, false);
  Check({{100, 100, {239, 220}}, {140, 100, {180, 220}}, {299, 139, {239, 259}}});
}

TEST_F(FrameTest, FilledBoxesBlendAndPutTheStateBack) {
  DrawFrameBox(100, 230, 100, 300, 1, 0);
  const uint32_t translucent = Pixel(150, 150);
  EXPECT_NE(translucent, kGround);
  EXPECT_FALSE(From(150, 150) == (Source{170, 60})) << "the fill is blended, not copied";
  PaintFilledRectangle(0, 0, 10, 10, 0xFFFFFF);
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu) << "blending and brightness are reset";

  ClearTarget();
  DrawFrameBox(100, 230, 100, 300, 1, 1);
  const uint32_t dark = Pixel(150, 150);
  for (int shift : {0, 8, 16}) EXPECT_LE((dark >> shift) & 255, (kGround >> shift) & 255) << "subtractive";
  EXPECT_NE(dark, kGround);
  PaintFilledRectangle(0, 0, 10, 10, 0xFFFFFF);
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
}

TEST_F(FrameTest, MessageWindowWithNameBoxIconAndCursor) {
  WriteScript("ab$b$e");
  Texts::LoadScript("x");
  Texts::Run(1, 1, 0, -100, -100);
  Check({{100, 415, {70, 5}},      // the name box's left piece at (30, 410)
         {110, 410, {70, 0}},      // its middles from x 110
         {309, 449, {89, 39}},
         {310, 410, {90, 0}},      // its right piece
         {339, 449, {119, 39}},
         {340, 430, {-1, -1}},
         {40, 420, {10, 190}},     // the icon centred at (60, 440), not turned
         {95, 450, {65, 40}},      // the window corner under the name box
         {769, 579, {119, 119}},
         {700, 450, {50, 140}}});
  ClearTarget();
  Texts::Run(1, 0, 0, -100, -100);
  Check({{95, 450, {65, 140}}, {100, 415, {-1, -1}}});
  for (int i = 0; i < 20 && Texts::pageState != 1; ++i) Texts::Run(1, 1, 0, -100, -100);
  ASSERT_EQ(Texts::pageState, 1);
  ClearTarget();
  const int cell = Texts::cursorSrcX;
  Texts::Run(1, 1, 0, -100, -100);
  Check({{712, 533, {cell, 180}}, {751, 572, {cell + 39, 219}}});
}

// ---- Loading -------------------------------------------------------------------------------------------------

TEST_F(DrawingTest, FontLoadFailuresShowTheMessageAndLeaveNoFonts) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
  };
  const Case cases[] = {{"missing", false, ""}, {"empty", true, ""}, {"not a font", true, std::string(5000, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder_.File("data/ipaexm.ttf"));
    if (c.present) folder_.Write("data/ipaexm.ttf", c.bytes);
    device_->messages.clear();
    LoadGameFonts();
    ASSERT_EQ(device_->messages.size(), 1u);
    EXPECT_EQ(device_->messages[0], "フォント読込失敗");
    EXPECT_EQ(GameFonts::DefaultFont, 0);
    EXPECT_EQ(GameFonts::EdgeFont, 0);
    EXPECT_EQ(GameFonts::LargeFont, 0);
    EXPECT_EQ(GameFonts::SmallFont, 0);
    DrawFontText(10, 10, "text", 0, 4, 0);
    EXPECT_EQ(InkIn(0, 0, 800, 600), 0) << "texts without a font draw nothing";
  }
}

TEST_F(DrawingTest, FontLoadMakesFourSizes) {
  std::filesystem::remove(folder_.File("data/ipaexm.ttf"));
  LoadRealFonts();
  EXPECT_TRUE(device_->messages.empty());
  const FontHandle fonts[] = {GameFonts::DefaultFont, GameFonts::EdgeFont, GameFonts::LargeFont,
                              GameFonts::SmallFont};
  for (FontHandle f : fonts) EXPECT_GT(f, 0);
  const char* text = "MMMM";
  const int normal = MeasureText(text, 4, GameFonts::DefaultFont, 0);
  EXPECT_GT(normal, 0);
  EXPECT_NEAR(MeasureText(text, 4, GameFonts::LargeFont, 0), 4 * normal, 8);
  EXPECT_NEAR(MeasureText(text, 4, GameFonts::SmallFont, 0), normal * 3 / 4, 4);
}

TEST_F(DrawingTest, InterfacePicturesLoadWithWidthsAndFaces) {
  ASSERT_TRUE(tools::WritePng(folder_.File("data/graphics/tachie_kyo.png"), tools::Image(30, 50, 0xFF112233)));
  ASSERT_TRUE(tools::WritePng(folder_.File("data/graphics/tachie_alien1.png"), tools::Image(44, 10, 0xFF112233)));
  ASSERT_TRUE(tools::WritePng(folder_.File("data/graphics/face_kyo1.png"), tools::Image(30, 24, 0xFF112233)));
  ASSERT_TRUE(tools::WritePng(folder_.File("data/graphics/frame.png"), tools::Image(240, 260, 0xFF112233)));
  LoadUiGraphics();
  EXPECT_GT(UiPictures::portraits[1], 0);
  EXPECT_EQ(UiPictures::portraits[2], -1) << "a missing picture";
  EXPECT_GT(UiPictures::portraits[4], 0);
  EXPECT_EQ(UiPictures::portraits[5], 0);
  EXPECT_EQ(UiPictures::portraitWidths[1], 30);
  EXPECT_EQ(UiPictures::portraitWidths[2], 0);
  EXPECT_EQ(UiPictures::portraitWidths[4], 44);
  EXPECT_EQ(UiPictures::portraitWidths[5], 44) << "entry 5 repeats entry 4";
  EXPECT_GT(UiPictures::faces[1][1], 0);
  EXPECT_EQ(UiPictures::faces[1][2], -1);
  EXPECT_EQ(UiPictures::faces[3][1], 0);
  EXPECT_GT(UiPictures::frame, 0);
  EXPECT_EQ(UiPictures::font10, -1);

  // Loading again releases the pictures first: the portrait that is gone now is not kept.
  std::filesystem::remove(folder_.File("data/graphics/tachie_kyo.png"));
  const GraphicHandle oldKyo = UiPictures::portraits[1];
  LoadUiGraphics();
  EXPECT_EQ(UiPictures::portraits[1], -1);
  EXPECT_EQ(UiPictures::portraitWidths[1], 0);
  int w = 0, h = 0;
  if (oldKyo != UiPictures::frame && oldKyo != UiPictures::portraits[4] && oldKyo != UiPictures::faces[1][1]) {
    EXPECT_EQ(QueryGraphicSize(oldKyo, &w, &h), -1) << "the old picture was released";
  }
}

}  // namespace
}  // namespace texts_test
