// TrueType text through FreeType: fonts registered from memory, made by family name and pixel size,
// glyph bitmaps cached per font and blended into the current draw target by the software renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformPart.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform {

class FontRenderer {
 public:
  FontRenderer();
  ~FontRenderer();
  FontRenderer(const FontRenderer&) = delete;
  FontRenderer& operator=(const FontRenderer&) = delete;

  // Copies a font file into the registry. Returns a non-null token and the number of faces, or nullptr
  // when the bytes are not a font FreeType reads.
  void* AddMemoryFont(const void* data, uint32_t size, uint32_t* faceCount);
  // A font of the registered face one of whose family names equals faceUtf8; -1 when none does.
  // Type kFontTypeAntialiasedEdge draws an edge of edgeSize pixels (1 when below 1).
  FontHandle Create(const std::string& faceUtf8, int pixelSize, int type, int edgeSize);
  bool Release(FontHandle font);
  // Draws cp932 text with the top-left of its line box at (x, y); false for a bad font.
  bool Render(int x, int y, const char* text, uint32_t colour, FontHandle font, uint32_t edgeColour);
  // The width of the first `length` bytes (sum of advances); 0 for a bad font.
  int Measure(const char* text, int length, FontHandle font);
  // Frees every font and every registered file.
  void ReleaseAll();

 private:
  struct Glyph {
    int advance = 0;
    int left = 0;  // bitmap's left edge from the pen position
    int top = 0;   // bitmap's top row above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    std::vector<uint8_t> edge;  // coverage dilated by the edge size; (width + 2e) x (height + 2e)
  };
  struct Font {
    FT_FaceRec_* face = nullptr;
    int ascender = 0;
    int edge = 0;  // 0: no edge
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  // A registered file's bytes: mapped from an in-memory file where the system has one, else copied.
  class FontFile {
   public:
    FontFile(const void* data, size_t size);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    int faces = 0;

   private:
    const uint8_t* data_ = nullptr;  // FreeType reads the faces from here for as long as they live
    size_t size_ = 0;
    void* mapping_ = nullptr;
    std::vector<uint8_t> copy_;
  };

  bool EnsureLibrary();
  Font* Find(FontHandle font);
  const Glyph& GlyphOf(Font& font, char32_t codePoint);

  FT_LibraryRec_* library_ = nullptr;
  std::vector<std::unique_ptr<FontFile>> files_;
  std::vector<std::unique_ptr<Font>> fonts_;  // handle h is slot h - 1
  std::vector<int> freeSlots_;
};

// The font registry every text operation goes to, made on first use (std::bad_alloc when it cannot be).
using FontsPartType = PlatformPart<FontRenderer, PartName::Fonts>;
FontsPartType& FontsPart();
FontRenderer& Fonts();

}  // namespace platform
