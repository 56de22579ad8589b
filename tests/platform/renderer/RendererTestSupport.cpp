// Shared helpers of the renderer tests.
#include "RendererTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "platform/PlatformInternal.h"
#include "platform/SoftwareRenderer.h"

namespace renderer_test {

// Releases the same two things as TearDown, so a test does not depend on the fonts or graphics
// that the test before it left behind.
void RendererTest::SetUp() {
  platform::ReleaseAllFonts();
  platform::ReleaseAllGraphics();
}

void RendererTest::TearDown() {
  platform::ReleaseAllFonts();
  platform::ReleaseAllGraphics();
}

GraphicHandle MakePicture(int width, int height, const std::vector<uint32_t>& pixels) {
  return platform::Renderer().AddPicture(width, height, pixels, false);
}

uint32_t CoordinateColour(int x, int y) {
  // Red is bits 16 and up, green bits 8 to 15, and blue is 7. For example, (2, 1) gives red 50,
  // green 30 and blue 7, which is 0x321E07. Each channel fits in its byte only while x and y stay
  // at 12 or below.
  return (static_cast<uint32_t>(10 + 20 * x) << 16) | (static_cast<uint32_t>(10 + 20 * y) << 8) | 7u;
}

GraphicHandle MakeCoordinatePicture(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    // The 0xFF000000 makes every pixel opaque. Pixels are pushed with y as the outer loop, which
    // is the row-after-row order MakePicture expects.
    for (int x = 0; x < width; ++x) pixels.push_back(0xFF000000u | CoordinateColour(x, y));
  }
  return MakePicture(width, height, pixels);
}

uint32_t Back(int x, int y) { return platform::ReadPixel(kBackBuffer, x, y); }

void FillBack(uint32_t rgb) {
  // Selecting the target, disabling blending and restoring full brightness make the rectangle
  // write rgb as given. The back buffer stays selected with blending off afterwards.
  SelectDrawTarget(kBackBuffer);
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
  PaintFilledRectangle(0, 0, kScreenWidth, kScreenHeight, rgb);
}

namespace {
// This is libpng's write callback. The I/O pointer is the std::string that EncodePng registered,
// so the file builds up in memory.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
void Flush(png_structp) {}
// A fixture that libpng refuses is a broken test: stop at once.
void OnError(png_structp, png_const_charp message) {
  std::fprintf(stderr, "test PNG encoder: %s\n", message);
  // There is no setjmp recovery point, so ending the process here keeps libpng from continuing
  // after an error.
  std::abort();
}
void OnWarning(png_structp, png_const_charp) {}
}  // namespace

std::string EncodePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnError, &OnWarning);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, &AppendBytes, &Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height),
               spec.bitDepth, spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) {
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  }
  // Palette alpha is used first; the key colour is written only when no palette alpha was given.
  if (!spec.paletteAlpha.empty()) {
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  } else if (spec.hasKeyColour) {
    png_color_16 key = spec.keyColour;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  // The row length comes from the buffer. For example, a 2 by 2 RGBA 8-bit image has 16 bytes, so
  // 16 / 2 gives 8 bytes a row. rows must hold exactly height whole rows, and height must be
  // positive.
  const size_t rowBytes = spec.rows.size() / static_cast<size_t>(spec.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < spec.height; ++y) {
    rows.push_back(const_cast<png_bytep>(spec.rows.data() + static_cast<size_t>(y) * rowBytes));
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace renderer_test
