// The software renderer: the picture table, draw targets, the drawing state, blits and shapes.
//
// Pixels are 0xAARRGGBB with straight alpha. Render targets are opaque (alpha 255); the back buffer keeps
// its alpha byte at 0, since the presenter reads it as 0x00RRGGBB.
//
// The frame's last step, a plain 1:1 copy of a whole picture onto the back buffer, is only noted: the
// presenter shows that picture's own pixels, and the copy is made only if something reads the back buffer
// or draws on it or on the picture before the next such copy. Clearing the whole picture (the next
// frame's first step) swaps the two pixel stores instead of copying. The clear itself is owed too (see
// OwedClear): a frame drawn over by opaque pictures first writes each pixel once.
//
// Blending is integer arithmetic, so a frame is the same bit for bit everywhere. Per channel, with s the
// source channel, d the destination channel and pa the source pixel's alpha (255 when drawn without
// transparency, the coverage for text):
//   brightness   s' = (s * v + 127) / 255                      (v = 255 leaves s unchanged)
//   strength     a  = pa (mode 0), a = (param * pa + 127) / 255 (modes 1 to 3; param clamped to 0..255)
//   mode 0 and 1 out = (s' * a + d * (255 - a) + 127) / 255      (a = 255 gives s' exactly)
//   mode 2       out = min(255, d + (s' * a + 127) / 255)
//   mode 3       out = max(0, d - (s' * a + 127) / 255)
// Drawing with transparency skips source pixels whose colour equals the colour key exactly and pixels of
// alpha 0; without it every source pixel counts as opaque.
//
// Geometry, all exact integer rules except where angles come in:
//   turned cells  a target pixel shows the cell pixel under its centre, mapped back through the turn
//                 (16.16 fixed point); the centre (x, y) is a pixel corner when the drawn extent is even
//                 and the middle of pixel x when it is odd, so quarter turns are exact
//   stretching    target pixel i of n shows cell pixel (2i + 1) * size / 2n (nearest to its centre)
//   gauges        a pixel is drawn when the direction of its centre from the picture's centre lies in
//                 the sector (percent of a clockwise turn from 12 o'clock)
//   circles       pixel (x + dx, y + dy) is in the disc of radius r when dx^2 + dy^2 <= r^2 + r; a ring
//                 of thickness t is the disc of r without the disc of r - t; a radius of 0 or less draws
//                 nothing
//   lines         thin lines step along the longer axis, rounding the other coordinate (halves up), both
//                 ends drawn; thick lines are the band of the given width centred on the segment, ends
//                 cut square (an even width has its extra row above or column left)
//   triangles     the pixels on or inside the three edges; no area draws nothing
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/OpaqueCells.h"
#include "platform/OwedClear.h"
#include "platform/PlatformPart.h"
#include "platform/Platform.h"
#include "platform/RowKernels.h"

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  bool target = false;           // made by CreateRenderTarget: opaque and selectable as a draw target
  std::vector<uint32_t> pixels;  // row after row; those of an owed clear are not written yet
  OwedClear owed;                // targets only
  OpaqueCells opaqueCells;       // other pictures only
};

// Blends into rows of the current target, settling first what the target's owed clear owes them.
struct RowBlender {
  RowFunction function = nullptr;  // nullptr: the draw changes nothing
  BlendParams params{};
  Picture* owing = nullptr;  // the target, while part of its clear is owed
  bool overwrites = false;   // every pixel blended is written whatever lay underneath
  void operator()(uint32_t* dst, const uint32_t* src, int n) const { Rows(dst, 0, src, 0, n, 1); }
  void Rows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows) const {
    if (owing != nullptr) SettleUnder(dst, dstStride, n, rows);
    function(dst, dstStride, src, srcStride, n, rows, params);
  }
  explicit operator bool() const { return function != nullptr; }

 private:
  void SettleUnder(uint32_t* dst, ptrdiff_t dstStride, int n, int rows) const;
};

class SoftwareRenderer {
 public:
  SoftwareRenderer();

  // ---- Pictures
  GraphicHandle AddPicture(int width, int height, std::vector<uint32_t> pixels, bool target);
  GraphicHandle LoadPicture(const char* path);
  GraphicHandle CreateTarget(int width, int height);
  bool ReleasePicture(GraphicHandle handle);
  // The picture behind a handle, the back buffer for kBackBuffer; nullptr for a bad handle.
  const Picture* Find(GraphicHandle handle) const;

  // ---- Draw target and state
  bool SelectTarget(GraphicHandle handle);
  void SetClip(int x1, int y1, int x2, int y2);
  void ClearTarget();
  void SetBlend(int mode, int param);
  void SetBrightness(int red, int green, int blue);
  void SetColorKey(int red, int green, int blue);
  // Frees every picture and restores target, clip, blend, brightness and key.
  void Reset();

  // ---- Blits; false for a bad handle
  bool BlitCell(int x, int y, GraphicHandle handle, int srcX, int srcY, int width, int height,
                bool transparent, bool mirrorX, bool mirrorY);
  bool BlitWhole(int x, int y, GraphicHandle handle, bool transparent, bool mirrorX);
  bool BlitRotated(int x, int y, int srcX, int srcY, int width, int height, double scale, double angle,
                   GraphicHandle handle, bool transparent, bool mirrorX, bool mirrorY);
  bool Stretch(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
               GraphicHandle handle, bool transparent);
  bool StretchWhole(int x1, int y1, int x2, int y2, GraphicHandle handle, bool transparent);
  bool Gauge(int x, int y, double endPercent, GraphicHandle handle, double startPercent);

  // ---- Shapes; colour is 0x00RRGGBB
  void Rectangle(int x1, int y1, int x2, int y2, uint32_t colour, bool filled);
  void Circle(int x, int y, int radius, uint32_t colour, bool filled, int thickness);
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int thickness);
  void Triangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, bool filled);

  // Blends a coverage map (0..255 per pixel, `pitch` bytes per row) in one colour; used for text.
  void DrawCoverage(int x, int y, int width, int height, const uint8_t* coverage, int pitch, uint32_t colour);

  // Writes a rectangle of the current target as a BMP file; false when empty or not written.
  bool SaveTargetRect(int x1, int y1, int x2, int y2, const char* path) const;

  // The row kernels' choice of AVX2 rows where the processor has them (RowKernels.h); false keeps to the
  // rows built for every processor, so that tests can check both.
  static void AllowWideRows(bool allowed);
  static bool WideRowsAvailable();

  // ---- Test and presenter access
  const uint32_t* BackBuffer() const { return ReadableBackBuffer().pixels.data(); }
  // What the back buffer shows, for the presenter: its own pixels or those of the picture whose copy is
  // still owed (alpha bytes not meaningful). Valid until the next drawing call.
  const uint32_t* ShownPixels() const;
  uint32_t ReadPixel(GraphicHandle handle, int x, int y) const;
  // Pixels that clears have written so far, on every target.
  uint64_t ClearedPixels() const;

 private:
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  };
  // The picture behind a handle as it is, or nullptr.
  Picture* Slot(GraphicHandle handle) const;
  // The picture behind a handle with its owed clear settled, for reading; nullptr for a bad handle.
  Picture* Source(GraphicHandle handle) const;
  // The kind a source cell is drawn as: a transparent draw of a wholly opaque cell is a plain one.
  SourceKind KindOf(Picture& picture, bool transparent, int64_t x, int64_t y, int64_t w, int64_t h) const;
  uint32_t* TargetRow(int y) { return target_->pixels.data() + static_cast<size_t>(y) * target_->width; }
  uint32_t* Scratch(size_t n);
  // The row blend for the current state and a kind of source.
  // Draws onto the back buffer or onto the picture it shows first settle the owed copy.
  RowBlender Blender(SourceKind kind);
  // Fills the target columns [x0, x1) of row y with the shape colour, clipped.
  void FillSpan(int y, int64_t x0, int64_t x1);
  bool BeginShape(uint32_t colour);  // false when the shape would change nothing
  void ThinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool lastPoint);
  void ThickLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t thickness);
  bool Drawable() const;
  // True when the blit is a plain copy of the whole picture over the whole back buffer.
  bool CoversBackBuffer(const Picture& picture, int x, int y, int srcX, int srcY, int width, int height,
                        bool transparent, bool mirrorX, bool mirrorY) const;
  // Carries out the owed copy, or sets the alpha bytes back to 0 after a swap. Logically const: the back
  // buffer's content does not change.
  void ResolveBackBuffer() const;
  // The back buffer resolved and its owed clear settled, for reading.
  const Picture& ReadableBackBuffer() const;
  // Writes what a picture's clear still owes (logically const too).
  static void SettleClear(Picture& picture);

  mutable Picture backBuffer_;
  mutable Picture* shown_ = nullptr;     // the picture whose copy the back buffer owes
  mutable bool backAlphaStale_ = false;  // the back buffer's pixels came by a swap, with alpha 255
  std::vector<std::unique_ptr<Picture>> pictures_;  // handle h is slot h - 1; empty slots are free
  std::vector<int> freeSlots_;
  Picture* target_ = nullptr;
  GraphicHandle targetHandle_ = kBackBuffer;
  uint32_t targetAlpha_ = 0;  // alpha bits every written pixel of the target gets
  Rect clip_;
  int mode_ = kBlendNone;
  int param_ = 255;
  int bright_[3] = {255, 255, 255};
  bool brightOn_ = false;
  uint32_t key_ = 0x00FF00;
  std::vector<uint32_t> scratch_;
  std::vector<uint32_t> shapeRow_;
  RowBlender shapeBlender_;
};

// The renderer every drawing operation goes to, made on first use (std::bad_alloc when it cannot be).
using RendererPartType = PlatformPart<SoftwareRenderer, PartName::Renderer>;
RendererPartType& RendererPart();
SoftwareRenderer& Renderer();

}  // namespace platform
