// PNG decoding with libpng into 0xAARRGGBB pixels with straight alpha.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row after row
};

// Decodes a PNG of any colour type and bit depth (palettes, grey and transparency expanded, 16-bit
// channels scaled to 8). False when the file is missing, cut short, damaged or not a PNG.
bool LoadPngFile(const char* path, PngImage* image);

}  // namespace platform
