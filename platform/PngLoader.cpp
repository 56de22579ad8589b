// PNG decoding through libpng's classic interface: the transforms below turn every colour type into
// BGRA bytes, which on a little-endian machine read as 0xAARRGGBB.
#include "platform/PngLoader.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>

namespace platform {
namespace {

// Far larger than any picture of the game; a header claiming more is treated as damaged.
constexpr png_uint_32 kMaxSide = 16384;

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp lives here. Only libpng's C frames lie between the
// two, and the objects written (the image and the row table) belong to the caller, so nothing is left
// half-destroyed when an error jumps back.
bool Decode(png_structp png, png_infop info, std::FILE* file, PngImage* image, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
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

}  // namespace

bool LoadPngFile(const char* path, PngImage* image) {
  static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");
  if (path == nullptr || image == nullptr) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  PngImage decoded;
  std::vector<png_bytep> rows;
  bool ok = false;
  if (info != nullptr) {
    try {
      ok = Decode(png, info, file, &decoded, &rows);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  std::fclose(file);
  if (!ok) return false;
  *image = std::move(decoded);
  return true;
}

}  // namespace platform
