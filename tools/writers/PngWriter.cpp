// Pixel drawing, the built-in 5x7 font and PNG output through libpng's simplified writer.
#include "tools/writers/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "tools/writers/BinaryWriter.h"

namespace tools {

namespace {

// One character and its kGlyphHeight rows of text, where '#' is ink and '.' is blank.
struct GlyphSource {
  char c;
  const char* rows[kGlyphHeight];
};

// Drawn as text so the shapes can be read and mended by eye.
constexpr GlyphSource kGlyphSources[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
};

// Bit 4 is the leftmost column, so 0x1F is a full row and 0x11 lights only the two edges, giving a
// box outline.
constexpr std::array<uint8_t, kGlyphHeight> kHollowBox = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// The table is indexed by character code 0..127. Each row packs its columns with the leftmost in
// the highest bit, so ".###." becomes 0b01110.
struct Font {
  std::array<std::array<uint8_t, kGlyphHeight>, 128> rows{};
  // This starts all false, so only the codes listed in kGlyphSources are marked present.
  std::array<bool, 128> present{};
  Font() {
    for (const GlyphSource& g : kGlyphSources) {
      // All source characters are ASCII, so after the unsigned cast each index is below 128.
      const unsigned char c = static_cast<unsigned char>(g.c);
      for (int r = 0; r < kGlyphHeight; ++r) {
        uint8_t bits = 0;
        for (int col = 0; col < kGlyphWidth; ++col) {
          if (g.rows[r][col] == '#') bits |= static_cast<uint8_t>(1 << (kGlyphWidth - 1 - col));
        }
        rows[c][r] = bits;
      }
      present[c] = true;
    }
  }
};

// A function-local static, built once on first use, so the table is ready before any caller reads
// it.
const Font& TheFont() {
  static const Font font;
  return font;
}

// Lowercase letters fold to capitals because the table holds only capitals. A negative char
// becomes 128..255 and fails the i < 128 checks that callers make.
unsigned char FontIndex(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return static_cast<unsigned char>(c);
}

}  // namespace

// Negative sizes clamp to 0, giving an image with no pixels. Pixels are stored row-major, width *
// height of them, all starting as colour.
Image::Image(int w, int h, uint32_t colour)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), colour) {}

// Reads outside the image give 0, and Set ignores writes outside it.
uint32_t Image::Get(int x, int y) const {
  return Contains(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0;
}

void Image::Set(int x, int y, uint32_t colour) {
  if (Contains(x, y)) pixels[static_cast<size_t>(y) * width + x] = colour;
}

void Image::Fill(uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }

// The rectangle is clipped to the image before writing: with x = -3 and w = 5 only columns 0 and 1
// change. A zero or negative w or h writes nothing.
void Image::FillRect(int x, int y, int w, int h, uint32_t colour) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) pixels[static_cast<size_t>(yy) * width + xx] = colour;
  }
}

// Corner pixels are written twice, and w or h of 1 still draws a one-pixel line.
void Image::OutlineRect(int x, int y, int w, int h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  FillRect(x, y, w, 1, colour);
  FillRect(x, y + h - 1, w, 1, colour);
  FillRect(x, y, 1, h, colour);
  FillRect(x + w - 1, y, 1, h, colour);
}

// Every pixel whose offset satisfies dx² + dy² ≤ radius² is set, so radius 0 sets just the centre.
// long long keeps the squares from overflowing, and Set clips at the edges.
void Image::FillCircle(int cx, int cy, int radius, uint32_t colour) {
  if (radius < 0) return;
  const long long r2 = static_cast<long long>(radius) * radius;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy <= r2) Set(cx + dx, cy + dy, colour);
    }
  }
}

void Image::Line(int x0, int y0, int x1, int y1, uint32_t colour) {
  // Bresenham, both ends included.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // dy is held negative so that a single error term covers every octant; each step moves x, y or
  // both.
  int err = dx + dy;
  while (true) {
    Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Source pixels outside src are skipped, leaving the destination pixel unchanged; alpha is copied
// as it is, unlike Blit.
void Image::CopyRect(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (src.Contains(sx + x, sy + y)) Set(dx + x, dy + y, src.Get(sx + x, sy + y));
    }
  }
}

void Image::Copy(const Image& src, int dx, int dy) { CopyRect(src, 0, 0, src.width, src.height, dx, dy); }

// Alpha acts as on or off: any non-zero top byte overwrites the destination, and a zero top byte
// leaves it alone. There is no blending.
void Image::Blit(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      const uint32_t p = src.Get(x, y);
      if (p >> 24) Set(dx + x, dy + y, p);
    }
  }
}

// Any part of the rectangle that lies outside this image keeps the new image's starting colour.
Image Image::Cut(int sx, int sy, int w, int h) const {
  Image out(w, h);
  out.CopyRect(*this, sx, sy, w, h, 0, 0);
  return out;
}

// The pointer goes into the static table, so it stays valid for the whole run; a character the
// font lacks gets the hollow box.
const uint8_t* GlyphRows(char c) {
  const Font& font = TheFont();
  const unsigned char i = FontIndex(c);
  return i < 128 && font.present[i] ? font.rows[i].data() : kHollowBox.data();
}

// A lowercase letter counts as present whenever its capital is present.
bool FontHasGlyph(char c) {
  const unsigned char i = FontIndex(c);
  return i < 128 && TheFont().present[i];
}

// A newline sends the pen back to x and moves it down kLineAdvance * scale. Every other character,
// including an unknown one drawn as a box, moves it right by kGlyphAdvance * scale.
void Image::DrawText(int x, int y, const std::string& text, uint32_t colour, int scale) {
  if (scale < 1) return;
  int penX = x, penY = y;
  for (char c : text) {
    if (c == '\n') {
      penX = x;
      penY += kLineAdvance * scale;
      continue;
    }
    const uint8_t* rows = GlyphRows(c);
    for (int r = 0; r < kGlyphHeight; ++r) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        // Tests the same bit layout that Font builds, leftmost column in the highest bit.
        if (rows[r] & (1 << (kGlyphWidth - 1 - col))) {
          FillRect(penX + col * scale, penY + r * scale, scale, scale, colour);
        }
      }
    }
    penX += kGlyphAdvance * scale;
  }
}

// Integer division drops the odd pixel: in a box 20 wide, text 11 wide starts at x + 4.
void Image::DrawTextCentered(int x, int y, int w, int h, const std::string& text, uint32_t colour, int scale) {
  DrawText(x + (w - TextWidth(text, scale)) / 2, y + (h - TextHeight(text, scale)) / 2, text, colour, scale);
}

// Counts the longest line in characters. The last glyph adds its width rather than its advance, so
// there is no gap on the right: "AB" at scale 1 is kGlyphAdvance + kGlyphWidth.
int TextWidth(const std::string& text, int scale) {
  size_t longest = 0, current = 0;
  for (char c : text) {
    current = c == '\n' ? 0 : current + 1;
    longest = std::max(longest, current);
  }
  // An empty string, or one made only of newlines, has width 0.
  if (longest == 0) return 0;
  return static_cast<int>((longest - 1) * kGlyphAdvance + kGlyphWidth) * scale;
}

// The line count is the number of newlines plus one, so a trailing '\n' adds a line; the last line
// adds glyph height rather than line advance.
int TextHeight(const std::string& text, int scale) {
  if (text.empty()) return 0;
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return ((lines - 1) * kLineAdvance + kGlyphHeight) * scale;
}

// Rejects empty images and any pixel vector whose size has drifted from width * height, since the
// fields can be changed after construction.
bool WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return false;
  }
  const std::filesystem::path p(path);
  if (p.has_parent_path() && !MakeFolders(p.parent_path().string())) return false;

  // Pixels are held as 0xAARRGGBB and unpacked into the R, G, B, A byte order that PNG_FORMAT_RGBA
  // expects: 0x80FF0000 becomes FF 00 00 80.
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t v = image.pixels[i];
    rgba[4 * i + 0] = static_cast<uint8_t>(v >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(v >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(v);
    rgba[4 * i + 3] = static_cast<uint8_t>(v >> 24);
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng the rows are packed at width * 4 bytes; no colour map is used.
  const int ok = png_image_write_to_file(&out, path.c_str(), 0, rgba.data(), 0, nullptr);
  // Frees libpng's internal state whether or not the write succeeded.
  png_image_free(&out);
  return ok != 0;
}

}  // namespace tools
