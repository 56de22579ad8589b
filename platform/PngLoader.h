// PNG decoding with libpng into 0xAARRGGBB pixels with straight alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row after row
};

// Memory one load held at its peak: libpng's own allocations and the pixel buffer with its row table.
struct PngLoadMemory {
  size_t peakBytes = 0;
};

// Decodes a PNG of any colour type and bit depth (palettes, grey and transparency expanded, 16-bit
// channels scaled to 8). False when the file is missing, not a regular file, cut short, damaged or not a
// PNG, or larger than any picture the game uses (the bounds are in the loader). Ancillary chunks are
// skipped unread, and a file whose chunks claim more bytes than it holds, or whose header claims more
// pixels than its image data could fill or than the bounds allow, is refused before anything of that size
// is allocated. memory, when given, receives what the load held at its peak.
bool LoadPngFile(const char* path, PngImage* image, PngLoadMemory* memory = nullptr);

}  // namespace platform
