// FreeType glyphs into cached coverage maps; edged fonts keep a dilated copy of each glyph that is
// drawn under the text in the edge colour.
#include "platform/FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Cp932.h"
#include "platform/SoftwareRenderer.h"
#include "platform/WholeFileWriter.h"

namespace platform {
namespace {

constexpr FT_UShort kNameFamily = 1;
constexpr FT_UShort kNameTypographicFamily = 16;
constexpr int kMaxEdge = 16;

std::string Utf16BeToUtf8(const FT_Byte* bytes, FT_UInt length) {
  std::string out;
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t unit = (static_cast<char32_t>(bytes[i]) << 8) | bytes[i + 1];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
      const char32_t low = (static_cast<char32_t>(bytes[i + 2]) << 8) | bytes[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

// True when one of the face's family names (the plain one or any localised name-table entry) is `name`.
bool HasFamilyName(FT_Face face, const std::string& name) {
  if (face->family_name != nullptr && name == face->family_name) return true;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName entry;
    if (FT_Get_Sfnt_Name(face, i, &entry) != 0) continue;
    if (entry.name_id != kNameFamily && entry.name_id != kNameTypographicFamily) continue;
    if (entry.platform_id != TT_PLATFORM_MICROSOFT && entry.platform_id != TT_PLATFORM_APPLE_UNICODE) continue;
    if (Utf16BeToUtf8(entry.string, entry.string_len) == name) return true;
  }
  return false;
}

// Every pixel within the edge distance of a covered pixel takes the strongest coverage it reaches.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& coverage, int width, int height, int edge) {
  const int outW = width + 2 * edge, outH = height + 2 * edge;
  std::vector<uint8_t> out(static_cast<size_t>(outW) * outH, 0);
  for (int dy = -edge; dy <= edge; ++dy) {
    for (int dx = -edge; dx <= edge; ++dx) {
      if (dx * dx + dy * dy > edge * edge + edge) continue;
      for (int y = 0; y < height; ++y) {
        const uint8_t* src = coverage.data() + static_cast<size_t>(y) * width;
        uint8_t* dst = out.data() + static_cast<size_t>(y + edge + dy) * outW + edge + dx;
        for (int x = 0; x < width; ++x) dst[x] = std::max(dst[x], src[x]);
      }
    }
  }
  return out;
}

}  // namespace

// The kernel copies the bytes into an in-memory file, which is then mapped: none of the program's own
// pages is touched for the copy, and FreeType later reads in only the tables it uses. A large font file
// registered at start-up costs a fraction of a plain copy that way, since every fresh page costs a fault.
FontRenderer::FontFile::FontFile(const void* data, size_t size) : size_(size) {
  const int fd = memfd_create("font", MFD_CLOEXEC);
  if (fd >= 0) {
    if (WriteAll(fd, data, size)) {
      void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapped != MAP_FAILED) {
        mapping_ = mapped;
        data_ = static_cast<const uint8_t*>(mapped);
      }
    }
    ::close(fd);
  }
  if (mapping_ == nullptr) {
    copy_.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    data_ = copy_.data();
  }
}

FontRenderer::FontFile::~FontFile() {
  if (mapping_ != nullptr) ::munmap(mapping_, size_);
}

FontRenderer::FontRenderer() = default;

FontRenderer::~FontRenderer() {
  ReleaseAll();
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

FontsPartType& FontsPart() {
  static constinit FontsPartType part;
  return part;
}

FontRenderer& Fonts() { return FontsPart().Get(); }

bool FontRenderer::EnsureLibrary() {
  if (library_ != nullptr) return true;
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return false;
  }
  // The thin horizontals of a Mincho face cover less than a pixel's height at 18 and 24 px; darkening
  // widens them enough to read as strokes, not as a faint grey line, on the game's dark windows.
  FT_Bool noStemDarkening = 0;
  FT_Property_Set(library_, "autofitter", "no-stem-darkening", &noStemDarkening);
  return true;
}

void* FontRenderer::AddMemoryFont(const void* data, uint32_t size, uint32_t* faceCount) {
  if (faceCount != nullptr) *faceCount = 0;
  if (data == nullptr || size == 0 || !EnsureLibrary()) return nullptr;
  auto file = std::make_unique<FontFile>(data, size);
  FT_Face probe = nullptr;
  if (FT_New_Memory_Face(library_, file->Data(), static_cast<FT_Long>(file->Size()), -1, &probe) != 0) {
    return nullptr;
  }
  file->faces = static_cast<int>(probe->num_faces);
  FT_Done_Face(probe);
  if (file->faces <= 0) return nullptr;
  if (faceCount != nullptr) *faceCount = static_cast<uint32_t>(file->faces);
  files_.push_back(std::move(file));
  return files_.back().get();
}

FontHandle FontRenderer::Create(const std::string& faceUtf8, int pixelSize, int type, int edgeSize) {
  if (faceUtf8.empty() || pixelSize <= 0 || !EnsureLibrary()) return -1;
  for (const auto& file : files_) {
    for (int index = 0; index < file->faces; ++index) {
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(library_, file->Data(), static_cast<FT_Long>(file->Size()), index,
                             &face) != 0) {
        continue;
      }
      if (!HasFamilyName(face, faceUtf8) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        continue;
      }
      auto font = std::make_unique<Font>();
      font->face = face;
      font->ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
      if (type == kFontTypeAntialiasedEdge) font->edge = std::clamp(edgeSize, 1, kMaxEdge);
      if (!freeSlots_.empty()) {
        const int slot = freeSlots_.back();
        freeSlots_.pop_back();
        fonts_[slot] = std::move(font);
        return slot + 1;
      }
      fonts_.push_back(std::move(font));
      return static_cast<FontHandle>(fonts_.size());
    }
  }
  return -1;
}

FontRenderer::Font* FontRenderer::Find(FontHandle font) {
  if (font <= 0 || static_cast<size_t>(font) > fonts_.size()) return nullptr;
  return fonts_[font - 1].get();
}

bool FontRenderer::Release(FontHandle font) {
  Font* f = Find(font);
  if (f == nullptr) return false;
  FT_Done_Face(f->face);
  fonts_[font - 1].reset();
  freeSlots_.push_back(font - 1);
  return true;
}

void FontRenderer::ReleaseAll() {
  for (auto& font : fonts_) {
    if (font) FT_Done_Face(font->face);
  }
  fonts_.clear();
  freeSlots_.clear();
  files_.clear();
}

const FontRenderer::Glyph& FontRenderer::GlyphOf(Font& font, char32_t codePoint) {
  auto found = font.glyphs.find(codePoint);
  if (found != font.glyphs.end()) return found->second;
  Glyph& glyph = font.glyphs[codePoint];
  if (codePoint < 0x20 || codePoint == 0x7F) return glyph;  // control characters: nothing, no width
  FT_Face face = font.face;
  // The font's own hinting instructions drop thin horizontal strokes at the game's sizes (三 turns into
  // dots, 十 into a bare bar). The auto-hinter's light target only moves outlines vertically, so each
  // horizontal stroke lands whole on a pixel row and the glyph keeps its shape.
  constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
  if (FT_Load_Char(face, codePoint, kLoadFlags) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch <= 0 || (!grey && !mono)) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<size_t>(y) * bitmap.pitch;
    uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
    for (int x = 0; x < glyph.width; ++x) {
      out[x] = grey ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
    }
  }
  if (font.edge > 0) glyph.edge = Dilate(glyph.coverage, glyph.width, glyph.height, font.edge);
  return glyph;
}

bool FontRenderer::Render(int x, int y, const char* text, uint32_t colour, FontHandle font, uint32_t edgeColour) {
  Font* f = Find(font);
  if (f == nullptr) return false;
  constexpr int kFar = 1 << 24;  // keeps the pen arithmetic far from overflow
  if (text == nullptr || x < -kFar || x > kFar || y < -kFar || y > kFar) return true;
  const std::u32string codePoints = DecodeCp932(text, std::strlen(text));
  SoftwareRenderer& renderer = Renderer();
  const int baseline = y + f->ascender;
  // All edges first, so that no edge covers a neighbouring glyph's body.
  for (int pass = f->edge > 0 ? 0 : 1; pass < 2; ++pass) {
    int64_t pen = x;
    for (char32_t c : codePoints) {
      const Glyph& g = GlyphOf(*f, c);
      if (g.width > 0 && pen > -65536 && pen < 65536) {
        const int left = static_cast<int>(pen) + g.left, top = baseline - g.top;
        if (pass == 0) {
          const int e = f->edge;
          renderer.DrawCoverage(left - e, top - e, g.width + 2 * e, g.height + 2 * e, g.edge.data(),
                                g.width + 2 * e, edgeColour);
        } else {
          renderer.DrawCoverage(left, top, g.width, g.height, g.coverage.data(), g.width, colour);
        }
      }
      pen += g.advance;
    }
  }
  return true;
}

int FontRenderer::Measure(const char* text, int length, FontHandle font) {
  Font* f = Find(font);
  if (f == nullptr || text == nullptr || length <= 0) return 0;
  // Never past the text's end, whatever the count says.
  const size_t bytes = strnlen(text, static_cast<size_t>(length));
  int width = 0;
  for (char32_t c : DecodeCp932(text, bytes)) width += GlyphOf(*f, c).advance;
  return width;
}

}  // namespace platform
