// Any bytes as a PNG file: the loader either refuses them or gives a whole picture, and what it holds at
// its peak stays bounded by the file: its image data cannot inflate past 1032 bytes per byte, and libpng
// needs little beside the pixels.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/PngLoader.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "png fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterWorkFolder("kuruvane_png_fuzz");
  fuzz_support::WriteInput("picture.png", data, size);
  platform::PngImage image;
  platform::PngLoadMemory memory;
  const bool loaded = platform::LoadPngFile("picture.png", &image, &memory);
  if (loaded) {
    Check(image.width > 0 && image.height > 0, "a loaded picture without pixels");
    Check(image.pixels.size() == static_cast<size_t>(image.width) * image.height, "pixel count and size differ");
  }
  // At least one bit per pixel came out of at most 1032 bytes per byte of the file, four bytes a pixel.
  const uint64_t pixelBound = uint64_t{size} * 1032 * 8 * 4;
  Check(memory.peakBytes <= pixelBound + (2u << 20), "the load held more than the file could need");
  return 0;
}
