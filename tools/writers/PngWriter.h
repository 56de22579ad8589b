// RGBA pictures for the stand-in data set and test fixtures: a pixel buffer, a few drawing helpers, a tiny
// built-in pixel font for readable marks on sprite cells, and a PNG writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// 0xAARRGGBB.
constexpr uint32_t Argb(int r, int g, int b, int a = 255) {
  return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
         (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}
// The game's colour key: pure green pixels are not drawn by transparent blits.
constexpr uint32_t kColorKey = Argb(0, 255, 0);
constexpr uint32_t kClear = 0;

// Row-major pixels, 0xAARRGGBB. Every drawing helper clips to the picture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image() = default;
  Image(int w, int h, uint32_t colour = kClear);

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t Get(int x, int y) const;  // 0 outside the picture
  void Set(int x, int y, uint32_t colour);

  void Fill(uint32_t colour);
  void FillRect(int x, int y, int w, int h, uint32_t colour);
  // One pixel wide border inside the rectangle.
  void OutlineRect(int x, int y, int w, int h, uint32_t colour);
  void FillCircle(int cx, int cy, int radius, uint32_t colour);
  void Line(int x0, int y0, int x1, int y1, uint32_t colour);

  // Copies every pixel of src (alpha included) with its top-left at (dx, dy).
  void Copy(const Image& src, int dx, int dy);
  // Copies the w x h cell at (sx, sy) of src to (dx, dy).
  void CopyRect(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
  // Like Copy, but skips pixels of src whose alpha is 0.
  void Blit(const Image& src, int dx, int dy);
  // The w x h cell at (sx, sy) as a new picture.
  Image Cut(int sx, int sy, int w, int h) const;

  // Draws text in the built-in 5x7 font, each font pixel scale x scale, top-left at (x, y). Letters are
  // drawn upper case; '\n' starts a new line; a character the font lacks shows as a hollow box.
  void DrawText(int x, int y, const std::string& text, uint32_t colour, int scale = 1);
  // Draws text centred in the rectangle.
  void DrawTextCentered(int x, int y, int w, int h, const std::string& text, uint32_t colour, int scale = 1);
};

// Font metrics: each character advances 6 pixels and a line 8, times the scale.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;
constexpr int kLineAdvance = 8;
// Size of the text's ink box (without the gap after the last character).
int TextWidth(const std::string& text, int scale = 1);
int TextHeight(const std::string& text, int scale = 1);
// Whether the font has its own glyph for c (lower case letters count as their capitals).
bool FontHasGlyph(char c);
// The glyph's rows, bit 4 the leftmost column; the hollow box for characters the font lacks.
const uint8_t* GlyphRows(char c);

// Writes an 8-bit RGBA PNG, creating the folders; false on failure or an empty picture.
bool WritePng(const std::string& path, const Image& image);

}  // namespace tools
