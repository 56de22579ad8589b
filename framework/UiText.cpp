// The four game fonts, the interface pictures, font and bitmap text, numbers and framed boxes.
#include "framework/UiText.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Cp932.h"

namespace {

// "IPAex明朝" and "フォント読込失敗" in cp932: the face and the message are compared and shown as cp932.
constexpr char kFaceName[] = "IPAex\x96\xbe\x92\xa9";
constexpr char kFontFailedMessage[] = "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xc7\x8d\x9e\x8e\xb8\x94\x73";
constexpr char kFontPath[] = "data/ipaexm.ttf";

// Bitmap texts draw at most this many glyphs. DrawBitmapNumber also caps its digits here, so its
// buffer of this size plus one always holds the terminator.
constexpr int kBitmapTextLimit = 120;

// Only positive handles are released. The handle is then zeroed, so a second LoadGameFonts finds
// nothing left to release twice.
void ReleaseFontHandle(FontHandle& font) {
  if (font > 0) ReleaseFont(font);
  font = 0;
}

// Same rule for pictures: a nonzero handle is released and then zeroed, so LoadUiGraphics can run
// again without a double release.
void ReleasePicture(GraphicHandle& picture) {
  if (picture != 0) ReleaseGraphic(picture);
  picture = 0;
}

// 0 means no limit. FailFontBuffersAbove writes it and ReadFontFile reads it before sizing the
// buffer.
std::atomic<size_t> fontBufferLimit{0};

// Reads the whole font file; false (and no read at all) when it cannot be opened, is empty or is larger
// than any font. The file is closed however this is left, also when there is no room for its bytes.
bool ReadFontFile(std::vector<char>& bytes) {
  const FileHandle file = OpenDataFile(kFontPath, 0);
  if (file == 0) return false;
  // The destructor closes the file on every way out: the early returns, the thrown bad_alloc, and
  // a bad_alloc from resize.
  struct Closer {
    FileHandle file;
    ~Closer() { CloseDataFile(file); }
  } closer{file};
  const int64_t size = GetOpenDataFileSize(file);
  if (size <= 0 || size > kMaxFontFileBytes) return false;
  const size_t limit = fontBufferLimit.load(std::memory_order_relaxed);
  if (limit != 0 && static_cast<size_t>(size) > limit) throw std::bad_alloc();  // as the resize would
  bytes.resize(static_cast<size_t>(size));
  // A short read counts as failure, so a truncated file never gets registered as a font.
  return ReadDataBytes(bytes.data(), bytes.size(), file) == bytes.size();
}

// `large` wins over `edge`: with both nonzero the 96 px font is chosen.
FontHandle PickFont(int large, int edge) {
  if (large) return GameFonts::LargeFont;
  if (edge) return GameFonts::EdgeFont;
  return GameFonts::DefaultFont;
}

ColorCode TextColour() { return MakeColor(kTextRed, kTextGreen, kTextBlue); }

// Blits a w by h rectangle of the frame sheet from (srcX, srcY). The bar's left end passes
// `mirror` so it reuses the right end's piece.
void Piece(int x, int y, int srcX, int srcY, int w, int h, bool mirror = false) {
  BlitGraphicRect(x, y, srcX, srcY, w, h, UiPictures::frame, 1, mirror ? 1 : 0, 0);
}

}  // namespace

// Releasing first lets start-up run this again. On failure the four handles stay 0, and the draw
// calls on them then draw nothing.
void LoadGameFonts() {
  ReleaseFontHandle(GameFonts::DefaultFont);
  ReleaseFontHandle(GameFonts::EdgeFont);
  ReleaseFontHandle(GameFonts::LargeFont);
  ReleaseFontHandle(GameFonts::SmallFont);

  std::vector<char> bytes;
  uint32_t faces = 0;
  // A missing or empty file goes straight to the message: nothing is read from a handle that is not there.
  if (!ReadFontFile(bytes) ||
      AddFontMemResourceEx(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, &faces) == nullptr) {
    MessageBoxA(nullptr, kFontFailedMessage, "", 0);
    return;
  }
  GameFonts::DefaultFont = CreateFontToHandle(kFaceName, 24, -1, kFontTypeAntialiased, -1, -1, 0, -1);
  GameFonts::EdgeFont = CreateFontToHandle(kFaceName, 24, -1, kFontTypeAntialiasedEdge, -1, -1, 0, -1);
  GameFonts::LargeFont = CreateFontToHandle(kFaceName, 96, -1, kFontTypeAntialiasedEdge, -1, -1, 0, -1);
  GameFonts::SmallFont = CreateFontToHandle(kFaceName, 18, -1, kFontTypeAntialiased, -1, -1, 0, -1);
  // The platform keeps its own copy of the file, so the buffer goes with this scope.
}

void FailFontBuffersAbove(size_t bytes) { fontBufferLimit.store(bytes, std::memory_order_relaxed); }

// Pictures are released before reloading. Index 0 of portraits and faces is never loaded and stays
// 0.
void LoadUiGraphics() {
  ReleasePicture(UiPictures::font10);
  ReleasePicture(UiPictures::font20);
  ReleasePicture(UiPictures::frame);
  for (GraphicHandle& portrait : UiPictures::portraits) ReleasePicture(portrait);
  for (auto& faces : UiPictures::faces)
    for (GraphicHandle& face : faces) ReleasePicture(face);

  UiPictures::font10 = LoadGraphicFile("./data/graphics/font10.png", 0);
  UiPictures::font20 = LoadGraphicFile("./data/graphics/font20.png", 0);
  UiPictures::frame = LoadGraphicFile("./data/graphics/frame.png", 0);
  UiPictures::portraits[1] = LoadGraphicFile("./data/graphics/tachie_kyo.png", 0);
  UiPictures::portraits[2] = LoadGraphicFile("./data/graphics/tachie_kebiishi.png", 0);
  UiPictures::portraits[3] = LoadGraphicFile("./data/graphics/tachie_molly.png", 0);
  UiPictures::portraits[4] = LoadGraphicFile("./data/graphics/tachie_alien1.png", 0);
  // Widths of portraits 1 to 4 come from the loaded pictures. Entry 5 has no picture of its own
  // and copies entry 4's width.
  for (int k = 1; k <= 4; ++k) {
    int width = 0, height = 0;
    QueryGraphicSize(UiPictures::portraits[k], &width, &height);
    UiPictures::portraitWidths[k] = width;
  }
  UiPictures::portraitWidths[5] = UiPictures::portraitWidths[4];
  UiPictures::faces[1][1] = LoadGraphicFile("./data/graphics/face_kyo1.png", 0);
  UiPictures::faces[1][2] = LoadGraphicFile("./data/graphics/face_kyo2.png", 0);
  UiPictures::faces[2][1] = LoadGraphicFile("./data/graphics/face_kebiishi1.png", 0);
  UiPictures::faces[2][2] = LoadGraphicFile("./data/graphics/face_kebiishi2.png", 0);
}

// Example: "A" then a two-byte character. With count 3, 'A' gives n=1; the lead byte at 1 has room
// (2 < 3), so n=3. With count 2 the lead byte's pair would end at the limit, so the copy stops at
// n=1.
int CopyFontText(const char* text, int count, char buffer[kFontTextBufferSize]) {
  buffer[0] = '\0';
  if (text == nullptr || count <= 0) return 0;
  // One byte is kept for the terminator, so a count of 1000 is cut to 299.
  const int limit = count < kFontTextBufferSize - 1 ? count : kFontTextBufferSize - 1;
  int n = 0;
  while (n < limit && text[n] != '\0') {
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(text[n]))) {
      if (n + 1 >= limit || text[n + 1] == '\0') break;  // its trail byte is cut off
      n += 2;
    } else {
      n += 1;
    }
  }
  std::memcpy(buffer, text, static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

void DrawFontText(int x, int y, const char* text, int large, int count, int edge) {
  char buffer[kFontTextBufferSize];
  // Null, empty or zero-count text returns here without drawing.
  if (CopyFontText(text, count, buffer) == 0) return;
  RenderText(x, y, buffer, TextColour(), PickFont(large, edge), MakeColor(0, 0, 0), 0);
}

void DrawFontTextCentered(int y, const char* text, int large, int count, int xOffset, int edge) {
  char buffer[kFontTextBufferSize];
  const int length = CopyFontText(text, count, buffer);
  if (length == 0) return;
  const FontHandle font = PickFont(large, edge);
  // The width is measured on the cut copy, so the centring matches the bytes actually drawn.
  const int width = MeasureText(buffer, length, font, 0);
  RenderText(xOffset + (kScreenWidth - width) / 2, y, buffer, TextColour(), font, MakeColor(0, 0, 0), 0);
}

void DrawSmallText(int x, int y, const char* text) {
  char buffer[kFontTextBufferSize];
  if (CopyFontText(text, kFontTextBufferSize, buffer) == 0) return;
  RenderText(x, y, buffer, TextColour(), GameFonts::SmallFont, MakeColor(0, 0, 0), 0);
}

namespace {
// Fills `buffer` as well as measuring it. The caller then draws exactly the measured text, and
// empty text measures 0.
int SmallTextWidth(const char* text, char buffer[kFontTextBufferSize]) {
  const int length = CopyFontText(text, kFontTextBufferSize, buffer);
  return length == 0 ? 0 : MeasureText(buffer, length, GameFonts::SmallFont, 0);
}
}  // namespace

void DrawSmallTextCentered(int y, const char* text) {
  char buffer[kFontTextBufferSize];
  const int width = SmallTextWidth(text, buffer);
  DrawSmallText((kScreenWidth - width) / 2, y, buffer);
}

void DrawSmallTextRight(int xRight, int y, const char* text) {
  char buffer[kFontTextBufferSize];
  const int width = SmallTextWidth(text, buffer);
  DrawSmallText(xRight - width, y, buffer);
}

// The sheet is 8 cells wide, and bytes 33 to 96 map to cells 0 to 63. For example, '0' (48) is
// cell 15: column 7, row 1, so size 10 reads from (70, 10). Space and every other byte still
// advance x by one cell.
void DrawBitmapText(const char* text, int x, int y, int big) {
  if (text == nullptr) return;
  const int size = big ? 20 : 10;
  const GraphicHandle font = big ? UiPictures::font20 : UiPictures::font10;
  for (int i = 0; i < kBitmapTextLimit && text[i] != '\0'; ++i) {
    // Unsigned: bytes of 0x80 and above are no glyph, never a negative cell.
    const int c = static_cast<unsigned char>(text[i]);
    if (c >= 33 && c <= 96) {
      const int cell = c - 33;
      BlitGraphicRect(x, y, (cell % 8) * size, (cell / 8) * size, size, size, font, 1, 0, 0);
    }
    x += size;
  }
}

// Example: value 42, 4 digits, pad ' '. Places 1000 and 100 exceed 42 while still leading, so they
// get the pad; 10 gives '4', leaving 2; 1 gives '2'. The result is "  42". Value 0 with 3 digits
// gives "  0", and 12345 with 3 digits is clamped to 999.
void DrawBitmapNumber(int64_t value, int digits, int x, int y, int big, char pad) {
  if (digits <= 0) return;
  if (pad == '\0') pad = ' ';  // a terminator would end the text early
  if (digits > kBitmapTextLimit) digits = kBitmapTextLimit;
  // 10^digits - 1 when it fits in 64 bits; beyond 18 digits every int64 value fits.
  if (value < 0) value = 0;
  int64_t power = 1;
  // At most 18 factors, since 10^18 still fits in int64.
  for (int k = 0; k < digits && k < 18; ++k) power *= 10;
  if (digits <= 18 && value > power - 1) value = power - 1;

  char text[kBitmapTextLimit + 1];
  bool leading = true;
  for (int i = 0; i < digits; ++i) {
    const int exponent = digits - 1 - i;
    int64_t p = 0;  // 0 stands for a place value beyond int64, which no value reaches
    // Exponents above 18 leave p at 0, so those places become the pad, or '0' once a digit has
    // appeared.
    if (exponent <= 18) {
      p = 1;
      for (int k = 0; k < exponent; ++k) p *= 10;
    }
    if (p != 0 && value >= p) {
      text[i] = static_cast<char>('0' + value / p);
      value %= p;
      leading = false;
    } else {
      // Once the first nonzero digit is out, `leading` is false and every later zero prints as
      // '0'. The last place is always a digit.
      text[i] = (leading && i != digits - 1) ? pad : '0';
    }
  }
  text[digits] = '\0';
  DrawBitmapText(text, x, y, big);
}

void DrawFramePieces(int top, int bottom, int left, int right, bool filled, bool nameBoxCorner) {
  const int w = right - left;
  const int h = bottom - top;
  const int e = filled ? 120 : 0;

  // Two 40-wide ends plus 20-wide middles starting at left+40 while offset < w-80. With w=130
  // there are three middles covering left+40 to left+100; the last one overlaps the right end,
  // which starts at left+90.
  if (h <= 40) {  // a bar
    const int endX = filled ? 200 : 80, midX = filled ? 180 : 70, rowY = filled ? 220 : 0;
    Piece(left, top, endX, rowY, 40, 40, true);
    Piece(right - 40, top, endX, rowY, 40, 40);
    for (int offset = 0; offset < w - 80; offset += 20) Piece(left + 40 + offset, top, midX, rowY, 20, 40);
    return;
  }

  // Windows taller than 50 use 40-high corners. Lower ones use 25-high corners, with their bottom
  // row read from 95.
  const int f = h > 50 ? 40 : 25;
  const int bottomRow = h > 50 ? 80 : 95;
  Piece(left, top, e, nameBoxCorner ? 40 : 140, 80, f);
  Piece(left, bottom - f, e, bottomRow, 80, f);
  Piece(right - 60, top, e + 60, 140, 60, f);
  Piece(right - 60, bottom - f, e + 60, bottomRow, 60, f);
  if (w > 140) {
    // Rounds up so the edge reaches the right corner: w=150 gives (10+19)/20 = 1 piece.
    const int pieces = (w - 140 + 19) / 20;
    for (int k = 0; k < pieces; ++k) {
      Piece(left + 80 + 20 * k, top, e + 40, 140, 20, 20);
      Piece(left + 80 + 20 * k, bottom - 20, e + 40, 100, 20, 20);
    }
  }
  if (h > 80) {
    // Rounds up the same way: h=100 gives (20+9)/10 = 2 side pieces of 10.
    const int pieces = (h - 80 + 9) / 10;
    for (int k = 0; k < pieces; ++k) {
      Piece(left, top + 40 + 10 * k, e, 70, 20, 10);
      Piece(right - 20, top + 40 + 10 * k, e + 100, 70, 20, 10);
    }
  }
  if (filled) {
    for (int j = 0; j < h - 40; j += 10) {
      for (int i = 0; i < w - 40; i += 20) {
        // Fill cells where the corner pieces already hold the inside are skipped.
        const bool topRows = j < 20, bottomRows = j >= h - 60;
        const bool leftCols = i < 60, rightCols = i >= w - 80;
        if ((topRows || bottomRows) && (leftCols || rightCols)) continue;  // the corners hold their own
        Piece(left + 20 + i, top + 20 + j, 160, 60, 20, 10);
      }
    }
  }
}

// Only the filled pass changes the blend state: dark subtracts at 160, the light fill blends at
// 160 with a blue tint. Afterwards the state is reset to no blend and full brightness, not to
// whatever the caller had set.
void DrawFrameBox(int top, int bottom, int left, int right, int filled, int dark) {
  if (filled) {
    if (dark) {
      SetBlendMode(kBlendSubtract, 160);
      SetBrightness(48, 48, 48);
    } else {
      SetBlendMode(kBlendAlpha, 160);
      SetBrightness(6, 12, 128);
    }
  }
  DrawFramePieces(top, bottom, left, right, filled != 0, false);
  if (filled) {
    SetBlendMode(kBlendNone, 0);
    SetBrightness(255, 255, 255);
  }
}
