// 24-bit BMP output: a 14-byte file header, a 40-byte info header, then BGR rows padded to 4 bytes,
// the bottom row first.
#include "platform/BmpWriter.h"

#include <vector>

#include "platform/WholeFileWriter.h"

namespace platform {
namespace {

// Stores the low 16 bits of v little-endian, low byte first, which is the byte order of every BMP
// header field.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes a 32-bit little-endian field as two 16-bit halves, so 0x00012345 becomes the bytes 45 23
// 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

bool WriteBmp24(const char* path, const uint32_t* pixels, int stride, int width, int height) {
  // The rows are read `stride` pixels apart, so `pixels` must hold `height` rows of `stride`
  // pixels each.
  if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0 || stride < width) return false;
  // Each row of 3-byte pixels is rounded up to a multiple of 4: width 5 gives 15 bytes, and (15 +
  // 3) & ~3 = 16, so one pad byte.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  constexpr uint32_t kHeaderBytes = 14 + 40;
  constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // The file-size field, followed by a reserved zero, the offset of the pixel data and the info
  // header's size.
  Put32(out, kHeaderBytes + imageBytes);
  Put32(out, 0);
  Put32(out, kHeaderBytes);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  // Both palette counts are zero, so there is no colour table and the pixels start right at offset
  // 54.
  Put32(out, 0);
  Put32(out, 0);
  // The source is top-down and the file is bottom-up, so the last source row is written first.
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      // Bytes go out low byte first: 0x00112233 is written as 33 22 11, which gives BMP's blue,
      // green, red order and drops the top byte.
      out.push_back(static_cast<uint8_t>(row[x]));
      out.push_back(static_cast<uint8_t>(row[x] >> 8));
      out.push_back(static_cast<uint8_t>(row[x] >> 16));
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  // The whole file is built in memory and handed over in one call, and its result is the
  // function's result.
  return WriteNewFile(path, out.data(), out.size());
}

}  // namespace platform
