// The row kernels of the software renderer: the blend of one draw, carried out on a rectangle of rows.
// Every kernel follows the integer formulas of SoftwareRenderer.h, one pixel at a time or in vector
// registers, and all give the same bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The colour bits and the alpha byte of a 0xAARRGGBB pixel.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

// How a source pixel's alpha and the colour key count.
enum class SourceKind {
  kOpaque,  // every pixel opaque: no key, alpha ignored
  kKeyed,   // key colour skipped, alpha honoured
  kAlpha,   // alpha honoured, no key (text coverage)
};

// What one row blend needs, fixed for the whole of one draw call.
struct BlendParams {
  uint32_t key;
  uint32_t param;
  uint32_t br, bg, bb;
  uint32_t targetAlpha;
};
// Blends `rows` rows of n pixels; row r starts at dst + r * dstStride and src + r * srcStride.
using RowFunction = void (*)(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n,
                             int rows, const BlendParams& params);

// The rows for a draw in blend mode `mode` (kBlendNone to kBlendSubtract) from a source of `kind`, with
// the brightness applied when `bright`: the plain copy where nothing is blended.
RowFunction PickRow(int mode, SourceKind kind, bool bright);

// Rows are blended 8 pixels at a time: in one AVX2 register where the processor has it, else in two
// SSE2 registers (4 at a time with the compiler's vectors off x86). False keeps to the rows built for
// every processor, so that tests can check both.
void AllowWideRowKernels(bool allowed);
bool WideRowKernelsAvailable();

}  // namespace platform
