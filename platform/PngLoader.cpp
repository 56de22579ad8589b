// PNG decoding through libpng's classic interface: the transforms below turn every colour type into
// BGRA bytes, which on a little-endian machine read as 0xAARRGGBB.
#include "platform/PngLoader.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/RegularFile.h"

namespace platform {
namespace {

// The largest picture taken. The game's biggest pictures hold under half a million pixels (the title,
// 760 x 560), its widest sheet is 1,400 pixels and its tallest pictures (the portraits) 840. 4,096 a side
// and 4 Mi pixels (16 MiB decoded) leave room several times over; a picture beyond them, which the game
// could not use, is refused before its pixels are allocated or inflated.
constexpr png_uint_32 kMaxSide = 4096;
constexpr uint64_t kMaxPixels = uint64_t{1} << 22;
// The largest file taken: the largest picture stored without compression at 16 bits a channel is 32 MiB
// and a little; twice that leaves room for the chunks the loader skips.
constexpr uint64_t kMaxFileBytes = 2 * kMaxPixels * 8;
// The most chunks a file may have. Encoders cut the image data into pieces of 8 KiB or more, about 4,000
// for the largest picture; 65,536 leaves room for pieces of 512 bytes. A file of more is damaged, and
// walking and decoding a flood of empty chunks would take seconds.
constexpr uint32_t kMaxChunks = 65536;
// Bound on what libpng may allocate for one ancillary chunk (or its decompressed text) and on how many it
// keeps; the chunks it would keep are skipped anyway, these hold should that ever change.
constexpr png_alloc_size_t kMaxAncillaryBytes = 1u << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 64;
// Deflate turns one compressed byte into at most 1032 bytes (two one-bit codes for a 258-byte match).
constexpr uint64_t kMaxInflateRatio = 1032;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Bytes held now and at the peak, by libpng and by the loader's own buffers.
struct MemoryUse {
  size_t held = 0;
  size_t peak = 0;
  void Take(size_t bytes) {
    held += bytes;
    if (held > peak) peak = held;
  }
  void Give(size_t bytes) { held -= bytes; }
};

// libpng's allocations go through these, so that what a load holds can be measured. Each block carries
// its size in front.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp CountedMalloc(png_structp png, png_alloc_size_t size) {
  auto* use = static_cast<MemoryUse*>(png_get_mem_ptr(png));
  if (size > SIZE_MAX - kBlockHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  if (use != nullptr) use->Take(size);
  return block + kBlockHeader;
}

void CountedFree(png_structp png, png_voidp pointer) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
  auto* use = static_cast<MemoryUse*>(png_get_mem_ptr(png));
  if (use != nullptr) use->Give(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

int SamplesPerPixel(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

// A chunk type is four ASCII letters.
bool ChunkTypeLetters(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = type[i] & 0xDF;  // upper case
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// Moves `bytes` on in the file: a short step through what the stream has buffered (a seek would throw the
// buffer away and read it again), a long one by seeking.
bool Skip(std::FILE* file, uint32_t bytes) {
  uint8_t scratch[4096];
  if (bytes <= sizeof scratch) return std::fread(scratch, 1, bytes, file) == bytes;
  return std::fseek(file, static_cast<long>(bytes), SEEK_CUR) == 0;
}

// Walks the chunk headers from the signature to IEND without reading their data, before libpng sees the
// file: libpng allocates a chunk's declared length before it reads the chunk, so a few damaged bytes could
// make it ask for gigabytes. False when a chunk claims more bytes than the file still holds, or when the
// header claims more pixel bytes than the file's image data could inflate to. Anything else (a bad
// signature, no IEND, a bad checksum) is left for libpng to refuse.
bool ChunkLengthsFitFile(std::FILE* file, uint64_t fileSize) {
  uint8_t signature[8];
  if (std::fread(signature, 1, 8, file) != 8) return true;
  for (int i = 0; i < 8; ++i) {
    if (signature[i] != kSignature[i]) return true;
  }
  uint64_t position = 8;
  uint64_t imageDataBytes = 0;
  uint64_t pixelBytes = 0;
  for (uint32_t chunks = 0;; ++chunks) {
    uint8_t header[8];
    if (std::fread(header, 1, 8, file) != 8) break;
    const uint32_t length = BigEndian32(header);
    const uint32_t type = BigEndian32(header + 4);
    position += 8;
    if (chunks == kMaxChunks || !ChunkTypeLetters(header + 4)) return false;  // libpng refuses the type too
    // The data and the checksum must both fit in what is left.
    if (length > PNG_UINT_31_MAX || uint64_t{length} + 4 > fileSize - position) return false;
    if (type == 0x49484452u && length == 13) {  // IHDR
      uint8_t fields[13];
      if (std::fread(fields, 1, 13, file) != 13) return false;
      const uint64_t width = BigEndian32(fields);
      const uint64_t height = BigEndian32(fields + 4);
      if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) return false;
      pixelBytes = width * height * static_cast<uint64_t>(fields[8] * SamplesPerPixel(fields[9])) / 8;
      if (!Skip(file, 4)) return false;
    } else {
      if (type == 0x49444154u) imageDataBytes += length;  // IDAT
      if (type == 0x49454E44u) break;                     // IEND
      if (!Skip(file, length + 4)) return false;
    }
    position += uint64_t{length} + 4;
  }
  return pixelBytes <= imageDataBytes * kMaxInflateRatio;
}

// Everything between setjmp and a possible longjmp lives here. Only libpng's C frames lie between the
// two, and the objects written (the image and the row table) belong to the caller, so nothing is left
// half-destroyed when an error jumps back.
bool Decode(png_structp png, png_infop info, std::FILE* file, MemoryUse* use, PngImage* image,
            std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxAncillaryBytes);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  // Only the header, palette, transparency and image data matter here; every other chunk is skipped
  // without being read into memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (uint64_t{width} * height > kMaxPixels) return false;
  if (bitDepth == 16) png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;

  use->Take(static_cast<size_t>(width) * height * sizeof(uint32_t) + height * sizeof(png_bytep));
  image->pixels.assign(static_cast<size_t>(width) * height, 0);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    (*rows)[y] = reinterpret_cast<png_bytep>(image->pixels.data() + static_cast<size_t>(y) * width);
  }
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  return true;
}

bool DecodeFile(std::FILE* file, MemoryUse* use, PngImage* decoded) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning, use,
                                             &CountedMalloc, &CountedFree);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  bool ok = false;
  if (info != nullptr) {
    try {
      ok = Decode(png, info, file, use, decoded, &rows);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace

bool LoadPngFile(const char* path, PngImage* image, PngLoadMemory* memory) {
  static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");
  if (memory != nullptr) *memory = PngLoadMemory{};
  if (path == nullptr || image == nullptr) return false;
  std::FILE* file = OpenRegularFileStream(path);
  if (file == nullptr) return false;
  MemoryUse use;
  PngImage decoded;
  bool ok = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    ok = size >= 0 && static_cast<uint64_t>(size) <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0 &&
         ChunkLengthsFitFile(file, static_cast<uint64_t>(size)) &&
         std::fseek(file, 0, SEEK_SET) == 0 && DecodeFile(file, &use, &decoded);
  }
  std::fclose(file);
  if (memory != nullptr) memory->peakBytes = use.peak;
  if (!ok) return false;
  *image = std::move(decoded);
  return true;
}

}  // namespace platform
