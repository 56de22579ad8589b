// Writes pixels as an uncompressed 24-bit BMP file, rows bottom-up.
#pragma once

#include <cstdint>

namespace platform {

// `pixels` points at the top-left pixel (0x??RRGGBB, alpha ignored); `stride` is the pixels per source
// row. False when the file cannot be written whole, or when anything already has the name: that is left
// as it was.
bool WriteBmp24(const char* path, const uint32_t* pixels, int stride, int width, int height);

}  // namespace platform
