// The software renderer: every blit and shape comes down to spans of a target row blended from a row of
// source pixels.
#include "platform/SoftwareRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <numbers>

#include "platform/BmpWriter.h"
#include "platform/PngLoader.h"
#include "platform/RowKernels.h"

namespace platform {
namespace {

// Pictures and targets larger than this on a side are refused (a broken file, not a game picture).
constexpr int kMaxSide = 16384;
// Shapes with coordinates beyond this draw nothing, which keeps their integer arithmetic exact.
constexpr int64_t kMaxShapeCoordinate = int64_t{1} << 24;

// Byte limit on a new target's pixel store, above which CreateTarget acts as if memory ran out;
// zero means no limit. FailTargetAllocationsAbove sets it and CreateTarget reads it, both with
// relaxed ordering, since it guards no other data.
std::atomic<size_t> targetAllocationLimit{0};

// C++ division truncates toward zero, so one is taken off when there is a remainder and the signs
// differ. Example: -7 / 2 gives -3 with remainder -1, and the signs differ, so the result is -4.
// The divisor must not be zero; Narrow only calls it with m != 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// ceil(a / b) is -floor(-a / b). Example: 7 / 2 gives -FloorDiv(-7, 2) = -(-4) = 4.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [xmin, xmax] to the integers X with lo <= m * X + k <= hi.
void Narrow(int64_t m, int64_t k, int64_t lo, int64_t hi, int64_t& xmin, int64_t& xmax) {
  // With no slope every X gives k, so the range either stays whole or is emptied by putting xmax
  // below xmin.
  if (m == 0) {
    if (k < lo || k > hi) xmax = xmin - 1;
    return;
  }
  // For m > 0, lo <= mX + k gives X >= ceil((lo - k) / m), and mX + k <= hi gives X <= floor((hi -
  // k) / m). Example: m = 2, k = 1, lo = 0, hi = 9 gives X in [0, 4], and 2 * 4 + 1 = 9 is still
  // inside.
  if (m > 0) {
    xmin = std::max(xmin, CeilDiv(lo - k, m));
    xmax = std::min(xmax, FloorDiv(hi - k, m));
  } else {
    // Dividing by a negative m flips both inequalities, so hi gives the lower end and lo the
    // upper. Example: m = -1, k = 10, lo = 0, hi = 5 gives X in [5, 10].
    xmin = std::max(xmin, CeilDiv(hi - k, m));
    xmax = std::min(xmax, FloorDiv(lo - k, m));
  }
}

// The real-valued form of Narrow, for a first estimate.
void NarrowEstimate(int64_t m, int64_t k, int64_t lo, int64_t hi, double& from, double& to) {
  // As in Narrow, a zero slope either keeps the range or empties it.
  if (m == 0) {
    if (k < lo || k > hi) to = from - 1;
    return;
  }
  // The real-valued ends, left unrounded. The caller rounds them inward and then checks them
  // exactly.
  double a = static_cast<double>(lo - k) / static_cast<double>(m);
  double b = static_cast<double>(hi - k) / static_cast<double>(m);
  // A negative m reverses which bound gives the lower end.
  if (m < 0) std::swap(a, b);
  // The result is intersected with the range already narrowed, so successive calls combine their
  // constraints.
  from = std::max(from, a);
  to = std::min(to, b);
}

// Largest r with r * r <= n (n >= 0).
int64_t IntSqrt(int64_t n) {
  // Zero and negative inputs give 0.
  if (n <= 0) return 0;
  // The double square root can be off by one once n exceeds double precision, so the two loops
  // after it correct the guess in either direction.
  auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The same square root for the 128-bit products of ThickLine. The conversion to double is only a
// first guess that the loops then correct.
unsigned __int128 IntSqrt128(unsigned __int128 n) {
  if (n == 0) return 0;
  auto r = static_cast<unsigned __int128>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Keeping every coordinate within 2^24 keeps differences within 2^25. Products such as the
// triangle's cross product then stay near 2^50 and never overflow int64. ThickLine's product with
// the squared width is the one that needs 128 bits.
bool ShapeCoordinatesOk(std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    if (v > kMaxShapeCoordinate || v < -kMaxShapeCoordinate) return false;
  }
  return true;
}

// Colour channels given as int are forced into 0..255 rather than rejected.
int ClampByte(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// The back buffer is always the screen's size and starts all zero. Reset then selects it as the
// target and sets the default blend, brightness and key.
SoftwareRenderer::SoftwareRenderer() {
  backBuffer_.width = kScreenWidth;
  backBuffer_.height = kScreenHeight;
  backBuffer_.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  Reset();
}

// Handed straight to the row kernels; the renderer keeps no state of its own for this.
void SoftwareRenderer::AllowWideRows(bool allowed) { AllowWideRowKernels(allowed); }

bool SoftwareRenderer::WideRowsAvailable() { return WideRowKernelsAvailable(); }

// constinit makes the part's initialisation constant, done before any dynamic initialiser, so
// other static objects can reach it while they are being constructed.
RendererPartType& RendererPart() {
  static constinit RendererPartType part;
  return part;
}

// The renderer that the shared part's Get returns.
SoftwareRenderer& Renderer() { return RendererPart().Get(); }

// Recovers the blend's position from its offset into the owing picture's store. Example: width 800
// and offset 805 give row 1, column 5. It settles the pending clear over the area about to be
// drawn, passing on overwrites, which Blender sets for plain opaque copies.
void RowBlender::SettleUnder(uint32_t* dst, ptrdiff_t dstStride, int n, int rows) const {
  const int width = owing->width;
  const ptrdiff_t at = dst - owing->pixels.data();
  const int y = static_cast<int>(at / width), x = static_cast<int>(at % width);
  // A single row, or rows that lie one picture row apart, form one rectangle and need one call.
  if (rows == 1 || dstStride == width) {
    owing->owed.Settle(owing->pixels.data(), width, x, x + n, y, y + rows, overwrites);
    return;
  }
  // With any other stride the rows do not stack into one rectangle, so each row's column and row
  // come from its own offset.
  for (int r = 0; r < rows; ++r) {
    const ptrdiff_t rowAt = at + r * dstStride;
    owing->owed.Settle(owing->pixels.data(), width, static_cast<int>(rowAt % width), static_cast<int>(rowAt % width) + n,
                       static_cast<int>(rowAt / width), static_cast<int>(rowAt / width) + 1, overwrites);
  }
}

// ---- Pictures ------------------------------------------------------------------------------------

GraphicHandle SoftwareRenderer::AddPicture(int width, int height, std::vector<uint32_t> pixels, bool target) {
  // Handles are slot index + 1, so Slot rejects 0 and negatives. The side limit keeps width *
  // height within 2^28, which fits an int.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return -1;
  // The pixel count must match the size exactly, or later row arithmetic would read past the
  // store.
  if (pixels.size() != static_cast<size_t>(width) * height) return -1;
  auto picture = std::make_unique<Picture>();
  picture->width = width;
  picture->height = height;
  picture->target = target;
  picture->pixels = std::move(pixels);
  // A freed slot is reused before the vector grows, the most recently freed first, so a released
  // handle's number comes back for a later picture.
  if (!freeSlots_.empty()) {
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    pictures_[slot] = std::move(picture);
    return slot + 1;
  }
  // Room is made here for every slot to be noted free one day, so that releasing a picture, which runs in
  // destructors and on the way out after memory ran out, never asks for memory.
  if (pictures_.size() == pictures_.capacity()) pictures_.reserve(pictures_.size() * 2 + 16);
  // Room for every slot the vector can hold, so the push_back in ReleasePicture needs no memory.
  freeSlots_.reserve(pictures_.capacity());
  pictures_.push_back(std::move(picture));
  // The new slot's index + 1.
  return static_cast<GraphicHandle>(pictures_.size());
}

// A null path and a failed load both give -1. Loaded pictures are never draw targets.
GraphicHandle SoftwareRenderer::LoadPicture(const char* path) {
  PngImage image;
  if (path == nullptr || !LoadPngFile(path, &image)) return -1;
  return AddPicture(image.width, image.height, std::move(image.pixels), false);
}

// A target that memory has no room for is no target (-1), as a picture that fails to load is none: what
// that means is for the caller to decide.
GraphicHandle SoftwareRenderer::CreateTarget(int width, int height) {
  // The same size rules as AddPicture, checked before anything is allocated.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return -1;
  const size_t count = static_cast<size_t>(width) * height;
  try {
    // A limit of zero means none is set.
    const size_t limit = targetAllocationLimit.load(std::memory_order_relaxed);
    // Over the set limit, the same bad_alloc path runs as a real allocation failure, so both give
    // -1.
    if (limit != 0 && count * sizeof(uint32_t) > limit) throw std::bad_alloc();
    // A target's pixels all start as kOpaqueAlpha.
    return AddPicture(width, height, std::vector<uint32_t>(count, kOpaqueAlpha), true);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Returns false for an unknown or already released handle.
bool SoftwareRenderer::ReleasePicture(GraphicHandle handle) {
  Picture* picture = Slot(handle);
  if (picture == nullptr) return false;
  // If the back buffer is currently standing in for this picture, its pixels are copied into the
  // back buffer first, so the screen keeps the image after the picture is gone.
  if (picture == shown_) ResolveBackBuffer();
  // Drawing that was aimed at the released picture goes to the back buffer from now on.
  if (picture == target_) SelectTarget(kBackBuffer);
  pictures_[handle - 1].reset();
  // Needs no allocation, since AddPicture reserved room for every slot.
  freeSlots_.push_back(handle - 1);  // within the room AddPicture made
  return true;
}

// Null for handles out of range and for released slots.
Picture* SoftwareRenderer::Slot(GraphicHandle handle) const {
  if (handle <= 0 || static_cast<size_t>(handle) > pictures_.size()) return nullptr;
  return pictures_[handle - 1].get();
}

// Settles any pending clear first, so the caller reads the picture's real pixels.
Picture* SoftwareRenderer::Source(GraphicHandle handle) const {
  Picture* picture = Slot(handle);
  if (picture != nullptr) SettleClear(*picture);
  return picture;
}

// kBackBuffer maps to the back buffer, resolved and settled. Any other handle is looked up as a
// picture.
const Picture* SoftwareRenderer::Find(GraphicHandle handle) const {
  return handle == kBackBuffer ? &ReadableBackBuffer() : Source(handle);
}

// Only transparent draws can be keyed. Targets and empty areas always use keyed rows. For loaded
// pictures, opaqueCells is asked, with the current key, whether the cell's area can take the
// faster opaque rows.
SourceKind SoftwareRenderer::KindOf(Picture& picture, bool transparent, int64_t x, int64_t y, int64_t w,
                                    int64_t h) const {
  if (!transparent) return SourceKind::kOpaque;
  if (picture.target || w <= 0 || h <= 0) return SourceKind::kKeyed;
  return picture.opaqueCells.Opaque(picture.pixels.data(), picture.width, static_cast<int>(x), static_cast<int>(y),
                                    static_cast<int>(w), static_cast<int>(h), key_)
             ? SourceKind::kOpaque
             : SourceKind::kKeyed;
}

// Nothing is copied. While a picture stands in for the back buffer its own store is returned,
// alpha bits included, since only ResolveBackBuffer masks them.
const uint32_t* SoftwareRenderer::ShownPixels() const {
  Picture& shown = shown_ != nullptr ? *shown_ : backBuffer_;
  SettleClear(shown);
  return shown.pixels.data();
}

const Picture& SoftwareRenderer::ReadableBackBuffer() const {
  ResolveBackBuffer();
  SettleClear(backBuffer_);
  return backBuffer_;
}

// Carries out the whole pending clear on the picture's pixels.
void SoftwareRenderer::SettleClear(Picture& picture) { picture.owed.SettleAll(picture.pixels.data(), picture.width); }

// Counts only the live pictures and the back buffer; released slots add nothing.
uint64_t SoftwareRenderer::ClearedPixels() const {
  uint64_t n = backBuffer_.owed.FilledPixels();
  for (const auto& picture : pictures_) {
    if (picture) n += picture->owed.FilledPixels();
  }
  return n;
}

// Unknown handles and positions outside the picture read as 0. The alpha bits are masked off.
uint32_t SoftwareRenderer::ReadPixel(GraphicHandle handle, int x, int y) const {
  const Picture* picture = Find(handle);
  if (picture == nullptr || x < 0 || y < 0 || x >= picture->width || y >= picture->height) return 0;
  return picture->pixels[static_cast<size_t>(y) * picture->width + x] & kRgbMask;
}

// ---- Draw target and state ---------------------------------------------------------------------

bool SoftwareRenderer::SelectTarget(GraphicHandle handle) {
  // The back buffer is drawn with alpha 0 and targets with kOpaqueAlpha. Blends and clears carry
  // this value through targetAlpha_.
  Picture* picture = nullptr;
  uint32_t alpha = 0;
  if (handle == kBackBuffer) {
    picture = &backBuffer_;
  } else {
    picture = Source(handle);
    // Loaded pictures are refused as targets; only those made by CreateTarget qualify.
    if (picture == nullptr || !picture->target) return false;
    alpha = kOpaqueAlpha;
  }
  target_ = picture;
  targetHandle_ = handle;
  targetAlpha_ = alpha;
  // Selecting a target resets the clip to the whole target.
  clip_ = Rect{0, 0, picture->width, picture->height};
  return true;
}

// Each edge is clamped into the target, and the far edge is never let below the near one, so a
// reversed rectangle becomes empty. Example: x1 = 50, x2 = 10 gives x0 = x1 = 50, an empty clip.
void SoftwareRenderer::SetClip(int x1, int y1, int x2, int y2) {
  clip_.x0 = std::clamp(x1, 0, target_->width);
  clip_.y0 = std::clamp(y1, 0, target_->height);
  clip_.x1 = std::clamp(x2, clip_.x0, target_->width);
  clip_.y1 = std::clamp(y2, clip_.y0, target_->height);
}

void SoftwareRenderer::ClearTarget() {
  if (target_ == &backBuffer_) {
    shown_ = nullptr;
    backAlphaStale_ = false;
  } else if (target_ == shown_) {
    // The back buffer takes the picture's pixels as they are; the picture gets the old store to clear.
    SettleClear(*shown_);
    // The swap moves the image without copying it. The back buffer keeps the picture's alpha bits
    // until ResolveBackBuffer masks them.
    backBuffer_.pixels.swap(shown_->pixels);
    shown_ = nullptr;
    backAlphaStale_ = true;
  }
  // The clear is only recorded over every row, to be settled when the pixels are next read or
  // drawn over.
  target_->owed.Owe(target_->height, targetAlpha_);
}

void SoftwareRenderer::ResolveBackBuffer() const {
  if (shown_ != nullptr) {
    SettleClear(*shown_);
    const uint32_t* src = shown_->pixels.data();
    uint32_t* dst = backBuffer_.pixels.data();
    for (size_t i = 0, n = backBuffer_.pixels.size(); i < n; ++i) dst[i] = src[i] & kRgbMask;
  } else if (backAlphaStale_) {
    for (uint32_t& pixel : backBuffer_.pixels) pixel &= kRgbMask;
  }
  shown_ = nullptr;
  backAlphaStale_ = false;
}

// True only for a full-strength, untinted, unkeyed, unmirrored copy of a whole picture of the back
// buffer's exact size, at the origin, under a full clip. Such a copy replaces every pixel, so
// BlitCell can let the picture stand in instead.
bool SoftwareRenderer::CoversBackBuffer(const Picture& picture, int x, int y, int srcX, int srcY, int width,
                                        int height, bool transparent, bool mirrorX, bool mirrorY) const {
  const bool plainCopy = (mode_ == kBlendNone || (mode_ == kBlendAlpha && param_ == 255)) && !brightOn_ &&
                         !transparent && !mirrorX && !mirrorY;
  return plainCopy && target_ == &backBuffer_ && x == 0 && y == 0 && srcX == 0 && srcY == 0 &&
         width == picture.width && height == picture.height && width == backBuffer_.width &&
         height == backBuffer_.height && clip_.x0 == 0 && clip_.y0 == 0 && clip_.x1 == backBuffer_.width &&
         clip_.y1 == backBuffer_.height;
}

// An unknown mode falls back to kBlendNone, and the strength is held to 0..255.
void SoftwareRenderer::SetBlend(int mode, int param) {
  mode_ = (mode >= kBlendNone && mode <= kBlendSubtract) ? mode : kBlendNone;
  param_ = std::clamp(param, 0, 255);
}

// Brightness is only applied when some channel is below 255.
void SoftwareRenderer::SetBrightness(int red, int green, int blue) {
  bright_[0] = ClampByte(red);
  bright_[1] = ClampByte(green);
  bright_[2] = ClampByte(blue);
  brightOn_ = bright_[0] != 255 || bright_[1] != 255 || bright_[2] != 255;
}

// The key is packed as 0xRRGGBB, with no alpha bits, and compared against the pictures' pixels.
void SoftwareRenderer::SetColorKey(int red, int green, int blue) {
  key_ = (static_cast<uint32_t>(ClampByte(red)) << 16) | (static_cast<uint32_t>(ClampByte(green)) << 8) |
         static_cast<uint32_t>(ClampByte(blue));
}

// Every picture is dropped, so all handles become invalid and the next one made is handle 1. The
// back buffer is zeroed, with nothing owed.
void SoftwareRenderer::Reset() {
  shown_ = nullptr;
  backAlphaStale_ = false;
  pictures_.clear();
  freeSlots_.clear();
  std::fill(backBuffer_.pixels.begin(), backBuffer_.pixels.end(), 0u);
  backBuffer_.owed.Drop();
  SelectTarget(kBackBuffer);
  SetBlend(kBlendNone, 255);
  SetBrightness(255, 255, 255);
  SetColorKey(0, 255, 0);
}

// False once the clip has no width or no height.
bool SoftwareRenderer::Drawable() const { return clip_.x0 < clip_.x1 && clip_.y0 < clip_.y1; }

// Only ever grows. The pointer holds until a later call asks for more.
uint32_t* SoftwareRenderer::Scratch(size_t n) {
  if (scratch_.size() < n) scratch_.resize(n);
  return scratch_.data();
}

RowBlender SoftwareRenderer::Blender(SourceKind kind) {
  if (target_ == &backBuffer_ || target_ == shown_) ResolveBackBuffer();
  RowBlender blender;
  // An empty blender is returned for an empty clip or a zero-strength blend. Callers test it and
  // draw nothing.
  if (!Drawable() || (mode_ != kBlendNone && param_ == 0)) return blender;  // nothing would change
  blender.params = BlendParams{key_,
                               static_cast<uint32_t>(param_),
                               static_cast<uint32_t>(bright_[0]),
                               static_cast<uint32_t>(bright_[1]),
                               static_cast<uint32_t>(bright_[2]),
                               targetAlpha_};
  // Alpha at full strength gives exactly what mode 0 gives, with its faster loops.
  const int mode = mode_ == kBlendAlpha && param_ == 255 ? kBlendNone : mode_;
  // PickRow chooses the row function from the mode, the source kind and whether brightness
  // applies.
  blender.function = PickRow(mode, kind, brightOn_);
  // Set only while the target owes a clear, so the blender settles the area it draws over first.
  if (target_->owed.Owing()) blender.owing = target_;
  // Only a plain opaque copy replaces every pixel it touches.
  blender.overwrites = mode == kBlendNone && kind == SourceKind::kOpaque;
  return blender;
}

// ---- Blits ---------------------------------------------------------------------------------------

bool SoftwareRenderer::BlitCell(int x, int y, GraphicHandle handle, int srcX, int srcY, int width, int height,
                                bool transparent, bool mirrorX, bool mirrorY) {
  // False means an unknown handle. Empty or fully clipped draws still count as done.
  Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  if (width <= 0 || height <= 0 || !Drawable()) return true;
  // The picture stands in for the back buffer instead of being copied.
  if (CoversBackBuffer(*picture, x, y, srcX, srcY, width, height, transparent, mirrorX, mirrorY)) {
    shown_ = picture;  // the copy is owed, see the header
    backAlphaStale_ = false;
    backBuffer_.owed.Drop();  // every pixel is the picture's now
    return true;
  }
  // The part of the cell inside the picture, in cell coordinates.
  const int64_t u0 = std::max<int64_t>(0, -int64_t{srcX});
  const int64_t u1 = std::min<int64_t>(width, int64_t{picture->width} - srcX);
  const int64_t v0 = std::max<int64_t>(0, -int64_t{srcY});
  const int64_t v1 = std::min<int64_t>(height, int64_t{picture->height} - srcY);
  if (u0 >= u1 || v0 >= v1) return true;
  // Where that part lands, clipped.
  const int64_t dx0 = std::max<int64_t>(mirrorX ? int64_t{x} + width - u1 : int64_t{x} + u0, clip_.x0);
  const int64_t dx1 = std::min<int64_t>(mirrorX ? int64_t{x} + width - u0 : int64_t{x} + u1, clip_.x1);
  const int64_t dy0 = std::max<int64_t>(mirrorY ? int64_t{y} + height - v1 : int64_t{y} + v0, clip_.y0);
  const int64_t dy1 = std::min<int64_t>(mirrorY ? int64_t{y} + height - v0 : int64_t{y} + v1, clip_.y1);
  if (dx0 >= dx1 || dy0 >= dy1) return true;
  // The kind is judged from the part of the cell that is actually inside the picture.
  const RowBlender blend = Blender(KindOf(*picture, transparent, srcX + u0, srcY + v0, u1 - u0, v1 - v0));
  if (!blend) return true;
  const int n = static_cast<int>(dx1 - dx0);
  const uint32_t* pixels = picture->pixels.data();
  const int64_t pw = picture->width;
  if (!mirrorX) {
    // The whole rectangle in one call; a picture mirrored on y is read bottom row first.
    const int64_t v = mirrorY ? int64_t{y} + height - 1 - dy0 : dy0 - y;
    // A negative source stride walks the picture's rows upward for a y mirror.
    blend.Rows(TargetRow(static_cast<int>(dy0)) + dx0, target_->width, pixels + ((srcY + v) * pw + srcX + (dx0 - x)),
               mirrorY ? -pw : pw, n, static_cast<int>(dy1 - dy0));
    return true;
  }
  // Mirrored on x: each row is turned round into the scratch row first.
  uint32_t* buffer = Scratch(static_cast<size_t>(n));
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    const int64_t v = mirrorY ? int64_t{y} + height - 1 - dy : dy - y;
    // The rightmost source pixel for this span is cell column x + width - 1 - dx0. The loop then
    // reads leftward from it.
    const uint32_t* src = pixels + ((srcY + v) * pw + srcX + (int64_t{x} + width - 1 - dx0));
    for (int i = 0; i < n; ++i) buffer[i] = *(src - i);
    blend(TargetRow(static_cast<int>(dy)) + dx0, buffer, n);
  }
  return true;
}

// The whole picture as one cell, never mirrored on y.
bool SoftwareRenderer::BlitWhole(int x, int y, GraphicHandle handle, bool transparent, bool mirrorX) {
  const Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  return BlitCell(x, y, handle, 0, 0, picture->width, picture->height, transparent, mirrorX, false);
}

bool SoftwareRenderer::BlitRotated(int x, int y, int srcX, int srcY, int width, int height, double scale,
                                   double angle, GraphicHandle handle, bool transparent, bool mirrorX,
                                   bool mirrorY) {
  Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  if (width <= 0 || height <= 0 || !Drawable()) return true;
  // A negative scale keeps its sign in the inverse map below, turning the picture half round.
  const double size = std::fabs(scale);
  // Non-finite input, scales below 1/1024 and drawings wider than 1e7 pixels draw nothing.
  if (!std::isfinite(scale) || !std::isfinite(angle) || size < 1.0 / 1024 ||
      size * std::max(width, height) > 1e7)
    return true;
  // The same in-picture part of the cell as in BlitCell.
  const int64_t u0 = std::max<int64_t>(0, -int64_t{srcX});
  const int64_t u1 = std::min<int64_t>(width, int64_t{picture->width} - srcX);
  const int64_t v0 = std::max<int64_t>(0, -int64_t{srcY});
  const int64_t v1 = std::min<int64_t>(height, int64_t{picture->height} - srcY);
  if (u0 >= u1 || v0 >= v1) return true;

  const double c = std::cos(angle), s = std::sin(angle);
  // The centre sits on a pixel corner when the drawn extent is even and on a pixel centre when it is
  // odd, so that a quarter turn samples every source pixel at its middle and comes out exact.
  const bool quarter = std::fabs(s) > std::fabs(c);
  const int64_t drawnW = std::llround(width * size), drawnH = std::llround(height * size);
  const bool oddX = ((quarter ? drawnH : drawnW) & 1) != 0;
  const bool oddY = ((quarter ? drawnW : drawnH) & 1) != 0;
  // Example: width 3 at scale 1 is drawn 3 wide, which is odd, so the centre is x + 0.5, the
  // middle of pixel x.
  const double cx = x + (oddX ? 0.5 : 0.0), cy = y + (oddY ? 0.5 : 0.0);
  // Half the extents of the rotated box's bounding rectangle.
  const double halfW = 0.5 * size * (width * std::fabs(c) + height * std::fabs(s));
  const double halfH = 0.5 * size * (width * std::fabs(s) + height * std::fabs(c));
  // Padded by one pixel each way against rounding, then clipped.
  const int64_t bx0 = static_cast<int64_t>(std::max<double>(clip_.x0, std::floor(cx - halfW) - 1));
  const int64_t bx1 = static_cast<int64_t>(std::min<double>(clip_.x1, std::ceil(cx + halfW) + 1));
  const int64_t by0 = static_cast<int64_t>(std::max<double>(clip_.y0, std::floor(cy - halfH) - 1));
  const int64_t by1 = static_cast<int64_t>(std::min<double>(clip_.y1, std::ceil(cy + halfH) + 1));
  if (bx0 >= bx1 || by0 >= by1) return true;

  // Inverse map from a target pixel centre to cell coordinates, stepped in 16.16 fixed point.
  constexpr double kOne = 65536.0;
  const double mx = mirrorX ? -1.0 : 1.0, my = mirrorY ? -1.0 : 1.0;
  // The inverse of rotating and scaling, with a mirror flipping the sign of a cell axis.
  const double ux = mx * c / scale, uy = mx * s / scale;
  const double vx = -my * s / scale, vy = my * c / scale;
  // The first box pixel's centre relative to the centre of rotation.
  const double ox = bx0 + 0.5 - cx, oy = by0 + 0.5 - cy;
  // Cell coordinates are measured from the cell's corner, so the centre maps to (width / 2, height
  // / 2).
  const int64_t startU = std::llround((width * 0.5 + ux * ox + uy * oy) * kOne);
  const int64_t startV = std::llround((height * 0.5 + vx * ox + vy * oy) * kOne);
  // Steps per target column and row in 16.16 fixed point.
  const int64_t stepUx = std::llround(ux * kOne), stepUy = std::llround(uy * kOne);
  const int64_t stepVx = std::llround(vx * kOne), stepVy = std::llround(vy * kOne);

  const RowBlender blend = Blender(KindOf(*picture, transparent, srcX + u0, srcY + v0, u1 - u0, v1 - v0));
  if (!blend) return true;
  const int64_t span = bx1 - bx0;
  uint32_t* buffer = Scratch(static_cast<size_t>(span));
  const uint32_t* pixels = picture->pixels.data();
  const int64_t pw = picture->width;
  // Each row starts from the fixed-point position of its first pixel.
  for (int64_t row = 0; row < by1 - by0; ++row) {
    const int64_t rowU = startU + row * stepUy, rowV = startV + row * stepVy;
    auto inside = [&](int64_t i) {
      // The right shift floors negative positions, so samples just left of or above the cell stay
      // outside.
      const int64_t iu = (rowU + i * stepUx) >> 16, iv = (rowV + i * stepVx) >> 16;
      return iu >= u0 && iu < u1 && iv >= v0 && iv < v1;
    };
    // The pixels of the row that sample inside the cell form one run, since the map is linear. Its ends
    // are estimated in floating point, then settled by the exact test.
    double from = 0, to = static_cast<double>(span - 1);
    // The allowed fixed-point range is [u0 << 16, (u1 << 16) - 1], whose integer part lies in [u0,
    // u1).
    NarrowEstimate(stepUx, rowU, u0 << 16, (u1 << 16) - 1, from, to);
    NarrowEstimate(stepVx, rowV, v0 << 16, (v1 << 16) - 1, from, to);
    // Rounded inward, then kept inside the row's pixels.
    int64_t first = static_cast<int64_t>(std::ceil(from)), last = static_cast<int64_t>(std::floor(to));
    first = std::clamp<int64_t>(first, 0, span);
    last = std::clamp<int64_t>(last, -1, span - 1);
    while (first <= last && !inside(first)) ++first;
    while (first > 0 && inside(first - 1)) --first;
    while (last >= first && !inside(last)) --last;
    while (last + 1 < span && inside(last + 1)) ++last;
    // No pixel of this row samples the cell.
    if (first > last) continue;
    const int count = static_cast<int>(last - first + 1);
    int64_t u = rowU + first * stepUx, v = rowV + first * stepVx;
    for (int i = 0; i < count; ++i, u += stepUx, v += stepVx) {
      // Safe to index, since every pixel from first to last passed the exact test.
      buffer[i] = pixels[(srcY + (v >> 16)) * pw + srcX + (u >> 16)];
    }
    // The run is blended at its own first pixel, not the box's.
    blend(TargetRow(static_cast<int>(by0 + row)) + bx0 + first, buffer, count);
  }
  return true;
}

bool SoftwareRenderer::Stretch(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                               GraphicHandle handle, bool transparent) {
  Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  if (width <= 0 || height <= 0 || !Drawable()) return true;
  // Corners given in reverse order mirror the picture on that axis.
  const bool mirrorX = x2 < x1, mirrorY = y2 < y1;
  const int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  const int64_t outW = std::llabs(int64_t{x2} - x1), outH = std::llabs(int64_t{y2} - y1);
  // A zero or over-large output size draws nothing.
  if (outW == 0 || outH == 0 || outW > std::numeric_limits<int>::max() ||
      outH > std::numeric_limits<int>::max())
    return true;
  // At the cell's own size the plain blit is exact, so it is used instead.
  if (outW == width && outH == height) {
    return BlitCell(static_cast<int>(left), static_cast<int>(top), handle, srcX, srcY, width, height,
                    transparent, mirrorX, mirrorY);
  }
  const int64_t dx0 = std::max<int64_t>(left, clip_.x0), dx1 = std::min<int64_t>(left + outW, clip_.x1);
  const int64_t dy0 = std::max<int64_t>(top, clip_.y0), dy1 = std::min<int64_t>(top + outH, clip_.y1);
  if (dx0 >= dx1 || dy0 >= dy1) return true;
  // Nearest sampling at target pixel centres: target pixel i of n shows cell pixel (2i + 1) * size / 2n.
  auto sample = [](int64_t i, int64_t n, int64_t size, bool mirror) {
    // Example: three target pixels over two cell pixels take columns 2/6 = 0, 6/6 = 1 and 10/6 =
    // 1.
    const int64_t u = (2 * i + 1) * size / (2 * n);
    return mirror ? size - 1 - u : u;
  };
  const int n = static_cast<int>(dx1 - dx0);
  // The samples run in one direction, so the in-picture columns form one run. The loop stops where
  // that run ends.
  std::vector<int64_t> columns;
  int64_t firstColumn = -1;
  for (int64_t dx = dx0; dx < dx1; ++dx) {
    const int64_t sx = srcX + sample(dx - left, outW, width, mirrorX);
    if (sx >= 0 && sx < picture->width) {
      if (firstColumn < 0) firstColumn = dx;
      columns.push_back(sx);
    } else if (firstColumn >= 0) {
      break;
    }
  }
  if (columns.empty()) return true;
  // Every sample lies in the part of the cell inside the picture.
  const int64_t cellX0 = std::max<int64_t>(srcX, 0), cellX1 = std::min<int64_t>(int64_t{srcX} + width, picture->width);
  const int64_t cellY0 = std::max<int64_t>(srcY, 0), cellY1 = std::min<int64_t>(int64_t{srcY} + height, picture->height);
  const RowBlender blend = Blender(KindOf(*picture, transparent, cellX0, cellY0, cellX1 - cellX0, cellY1 - cellY0));
  if (!blend) return true;
  uint32_t* buffer = Scratch(static_cast<size_t>(n));
  const int count = static_cast<int>(columns.size());
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    const int64_t sy = srcY + sample(dy - top, outH, height, mirrorY);
    // Rows whose sample falls outside the picture are skipped.
    if (sy < 0 || sy >= picture->height) continue;
    const uint32_t* row = picture->pixels.data() + sy * picture->width;
    for (int i = 0; i < count; ++i) buffer[i] = row[columns[i]];
    // Blended from the run's first column.
    blend(TargetRow(static_cast<int>(dy)) + firstColumn, buffer, count);
  }
  return true;
}

bool SoftwareRenderer::StretchWhole(int x1, int y1, int x2, int y2, GraphicHandle handle, bool transparent) {
  const Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  return Stretch(x1, y1, x2, y2, 0, 0, picture->width, picture->height, handle, transparent);
}

// Draws the picture centred on x, y, keyed, only where the clockwise angle from 12 o'clock lies
// between the two percentages.
bool SoftwareRenderer::Gauge(int x, int y, double endPercent, GraphicHandle handle, double startPercent) {
  Picture* picture = Source(handle);
  if (picture == nullptr) return false;
  // NaN percentages draw nothing.
  if (!Drawable() || std::isnan(startPercent) || std::isnan(endPercent)) return true;
  // Clamped to -100..200, so an end below the start still draws nothing.
  const double start = std::clamp(startPercent, -100.0, 200.0);
  const double end = std::clamp(endPercent, -100.0, 200.0);
  if (start >= end) return true;
  const int64_t left = int64_t{x} - picture->width / 2, top = int64_t{y} - picture->height / 2;
  // A span of a full turn or more is the whole picture.
  if (end - start >= 100.0) {
    return BlitCell(static_cast<int>(left), static_cast<int>(top), handle, 0, 0, picture->width,
                    picture->height, true, false, false);
  }
  const int64_t dx0 = std::max<int64_t>(left, clip_.x0), dx1 = std::min<int64_t>(left + picture->width, clip_.x1);
  const int64_t dy0 = std::max<int64_t>(top, clip_.y0), dy1 = std::min<int64_t>(top + picture->height, clip_.y1);
  if (dx0 >= dx1 || dy0 >= dy1) return true;
  const double cx = left + picture->width * 0.5, cy = top + picture->height * 0.5;
  // Always keyed, since the cut-away pixels are drawn with alpha 0.
  const RowBlender blend = Blender(SourceKind::kKeyed);
  if (!blend) return true;
  const double span = end - start;
  const int n = static_cast<int>(dx1 - dx0);
  uint32_t* buffer = Scratch(static_cast<size_t>(n));
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    // Since dy0 >= top, the row index is never negative.
    const uint32_t* row = picture->pixels.data() + (dy - top) * picture->width;
    const double oy = dy + 0.5 - cy;
    for (int i = 0; i < n; ++i) {
      const int64_t dx = dx0 + i;
      const double ox = dx + 0.5 - cx;
      // Percent of a clockwise turn from 12 o'clock (y grows downwards).
      double turn = std::atan2(ox, -oy);
      if (turn < 0) turn += 2 * std::numbers::pi;
      // q is the percentage past the start, wrapped into [0, 100). Example: start 75, a pixel at 3
      // o'clock is at 25, so q = 25 - 75 + 100 = 50. With end 150 the span is 75, so the pixel is
      // drawn.
      double q = turn * (100.0 / (2 * std::numbers::pi)) - start;
      q -= 100.0 * std::floor(q / 100.0);
      buffer[i] = q < span ? row[dx - left] : 0;  // alpha 0: not drawn
    }
    blend(TargetRow(static_cast<int>(dy)) + dx0, buffer, n);
  }
  return true;
}

// ---- Shapes --------------------------------------------------------------------------------------

bool SoftwareRenderer::BeginShape(uint32_t colour) {
  // Shapes draw solid colour, so they use the opaque row functions. False means the blend would
  // change nothing.
  shapeBlender_ = Blender(SourceKind::kOpaque);
  if (!shapeBlender_) return false;
  const size_t width = static_cast<size_t>(target_->width);
  // One row as wide as the target, so any clipped span can read its colour from it.
  shapeRow_.assign(width, (colour & kRgbMask) | kOpaqueAlpha);
  return true;
}

void SoftwareRenderer::FillSpan(int y, int64_t x0, int64_t x1) {
  // Every span goes through this clip, so the shape code may pass out-of-range rows and columns.
  if (y < clip_.y0 || y >= clip_.y1) return;
  x0 = std::max<int64_t>(x0, clip_.x0);
  x1 = std::min<int64_t>(x1, clip_.x1);
  if (x0 >= x1) return;
  shapeBlender_(TargetRow(y) + x0, shapeRow_.data(), static_cast<int>(x1 - x0));
}

void SoftwareRenderer::Rectangle(int x1, int y1, int x2, int y2, uint32_t colour, bool filled) {
  if (!Drawable()) return;
  // The corners are treated as half-open: right and bottom are outside the rectangle.
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right || top == bottom) return;
  if (!BeginShape(colour)) return;
  const int64_t rowFrom = std::max<int64_t>(top, clip_.y0), rowTo = std::min<int64_t>(bottom, clip_.y1);
  // With two or fewer rows or columns the outline already covers everything, so it is drawn solid.
  const bool solid = filled || right - left <= 2 || bottom - top <= 2;
  for (int64_t y = rowFrom; y < rowTo; ++y) {
    if (solid || y == top || y == bottom - 1) {
      FillSpan(static_cast<int>(y), left, right);
    } else {
      FillSpan(static_cast<int>(y), left, left + 1);
      FillSpan(static_cast<int>(y), right - 1, right);
    }
  }
}

void SoftwareRenderer::Circle(int x, int y, int radius, uint32_t colour, bool filled, int thickness) {
  // A disc without a positive radius has no area: nothing, not even its centre pixel.
  if (!Drawable() || radius <= 0) return;
  if (!BeginShape(colour)) return;
  // A pixel belongs to the disc of radius r when dx^2 + dy^2 <= r^2 + r (its centre lies inside r + 1/2).
  const int64_t r = radius;
  // Rows within inner of the centre leave a hole, giving a ring max(thickness, 1) pixels wide; a
  // filled disc uses -1. Example: r = 5 and thickness 2 give inner 3. Row 0 then spans columns x-5
  // to x-4 and x+4 to x+5.
  const int64_t inner = filled ? -1 : r - std::max(thickness, 1);
  const int64_t rowFrom = std::max<int64_t>(int64_t{y} - r, clip_.y0);
  const int64_t rowTo = std::min<int64_t>(int64_t{y} + r + 1, clip_.y1);
  for (int64_t row = rowFrom; row < rowTo; ++row) {
    const int64_t dy = row - y;
    // The widest offset within radius r + 1/2 on this row.
    const int64_t outerHalf = IntSqrt(r * r + r - dy * dy);
    // Rows past the hole's top and bottom are spans through the full width.
    if (inner < 0 || dy * dy > inner * inner + inner) {
      FillSpan(static_cast<int>(row), int64_t{x} - outerHalf, int64_t{x} + outerHalf + 1);
    } else {
      const int64_t innerHalf = IntSqrt(inner * inner + inner - dy * dy);
      FillSpan(static_cast<int>(row), int64_t{x} - outerHalf, int64_t{x} - innerHalf);
      FillSpan(static_cast<int>(row), int64_t{x} + innerHalf + 1, int64_t{x} + outerHalf + 1);
    }
  }
}

void SoftwareRenderer::ThinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool lastPoint) {
  // Steps along the longer axis; the other coordinate is rounded from the exact line (halves up).
  const int64_t dx = x2 - x1, dy = y2 - y1;
  // Ties go to x, so a 45-degree line steps along x.
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) {
    if (lastPoint) FillSpan(static_cast<int>(y1), x1, x1 + 1);
    return;
  }
  // Without the last point the end pixel is left out, so joined segments share no pixel.
  const int64_t lastStep = lastPoint ? steps : steps - 1;
  const int64_t major0 = alongX ? x1 : y1;
  const int64_t direction = (alongX ? dx : dy) > 0 ? 1 : -1;
  const int64_t minorDelta = alongX ? dy : dx;
  // Only the steps whose major coordinate lies inside the clip.
  const int64_t lo = alongX ? clip_.x0 : clip_.y0, hi = (alongX ? clip_.x1 : clip_.y1) - 1;
  int64_t kFrom = 0, kTo = lastStep;
  Narrow(direction, major0, lo, hi, kFrom, kTo);
  for (int64_t k = kFrom; k <= kTo; ++k) {
    const int64_t major = major0 + direction * k;
    // round(k * minorDelta / steps), with halves rounded up. Example: k = 1, minorDelta = 1, steps
    // = 2 gives floor(4 / 4) = 1 for the exact 0.5.
    const int64_t minor = (alongX ? y1 : x1) + FloorDiv(2 * k * minorDelta + steps, 2 * steps);
    if (alongX) {
      FillSpan(static_cast<int>(minor), major, major + 1);
    } else {
      FillSpan(static_cast<int>(major), minor, minor + 1);
    }
  }
}

void SoftwareRenderer::ThickLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t thickness) {
  // Half the width, rounded down, sits before the centre line.
  const int64_t half = thickness / 2;
  // One direction for both ways round, so that an even width puts its extra row above (column left).
  if (x2 < x1 || (x2 == x1 && y2 > y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) {
    // A zero-length line is a thickness-sided square with its top-left at (x1 - half, y1 - half).
    // Example: thickness 4 covers rows y1 - 2 to y1 + 1.
    for (int64_t y = y1 - half; y < y1 - half + thickness; ++y) {
      if (y >= clip_.y0 && y < clip_.y1) FillSpan(static_cast<int>(y), x1 - half, x1 - half + thickness);
    }
    return;
  }
  // The quad of the given width along the segment, taken at pixel positions: with c the cross product
  // of (P - A) and the direction and d the dot product, c / |dir| in (-w/2, w/2] and 0 <= d <= |dir|^2.
  const int64_t length2 = dx * dx + dy * dy;
  // w^2 |dir|^2 can exceed int64 at the coordinate and width limits, so it is kept in 128 bits.
  const unsigned __int128 bound =
      static_cast<unsigned __int128>(thickness * thickness) * static_cast<unsigned __int128>(length2);
  const auto lowC = -static_cast<int64_t>(IntSqrt128((bound - 1) / 4));  // 4c^2 <  w^2 |dir|^2
  const auto highC = static_cast<int64_t>(IntSqrt128(bound / 4));         // 4c^2 <= w^2 |dir|^2
  // Rows are padded by the full width, which is at least the quad's reach beyond its ends.
  const int64_t rowFrom = std::max<int64_t>(std::min(y1, y2) - thickness, clip_.y0);
  const int64_t rowTo = std::min<int64_t>(std::max(y1, y2) + thickness + 1, clip_.y1);
  for (int64_t y = rowFrom; y < rowTo; ++y) {
    int64_t xmin = clip_.x0, xmax = clip_.x1 - 1;
    // c(X) = (X - x1) * dy - (y - y1) * dx
    Narrow(dy, -x1 * dy - (y - y1) * dx, lowC, highC, xmin, xmax);
    // d(X) = (X - x1) * dx + (y - y1) * dy
    Narrow(dx, -x1 * dx + (y - y1) * dy, 0, length2, xmin, xmax);
    // What is left of the clip row after both constraints is the span.
    if (xmin <= xmax) FillSpan(static_cast<int>(y), xmin, xmax + 1);
  }
}

void SoftwareRenderer::Line(int x1, int y1, int x2, int y2, uint32_t colour, int thickness) {
  // Coordinates outside the shape limit draw nothing at all.
  if (!Drawable() || !ShapeCoordinatesOk({x1, y1, x2, y2})) return;
  if (!BeginShape(colour)) return;
  if (thickness <= 1) {
    ThinLine(x1, y1, x2, y2, true);
  } else {
    // Widths above 4096 are drawn at 4096.
    ThickLine(x1, y1, x2, y2, std::min(thickness, 4096));
  }
}

void SoftwareRenderer::Triangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, bool filled) {
  if (!Drawable() || !ShapeCoordinatesOk({x1, y1, x2, y2, x3, y3})) return;
  if (!BeginShape(colour)) return;
  if (!filled) {
    // Each edge leaves out its end point, so every corner is drawn once.
    ThinLine(x1, y1, x2, y2, false);
    ThinLine(x2, y2, x3, y3, false);
    ThinLine(x3, y3, x1, y1, false);
    // All three corners equal make three zero-length edges that draw nothing, so the point is
    // drawn once here.
    if (x1 == x2 && x2 == x3 && y1 == y2 && y2 == y3) ThinLine(x1, y1, x1, y1, true);
    return;
  }
  int64_t ax = x1, ay = y1, bx = x2, by = y2, cx = x3, cy = y3;
  // Twice the signed area. Its sign gives the corners' winding.
  const int64_t area2 = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area2 == 0) return;  // no area, nothing to fill
  // Swapping two corners makes the winding positive, so one inside test suits every edge.
  if (area2 < 0) {
    std::swap(bx, cx);
    std::swap(by, cy);
  }
  // Pixel positions on the inner side of all three edges (edges included).
  constexpr int64_t kNoLimit = int64_t{1} << 62;
  const int64_t edges[3][4] = {{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, ax, ay}};
  const int64_t rowFrom = std::max<int64_t>(std::min({ay, by, cy}), clip_.y0);
  const int64_t rowTo = std::min<int64_t>(std::max({ay, by, cy}) + 1, clip_.y1);
  for (int64_t y = rowFrom; y < rowTo; ++y) {
    int64_t xmin = clip_.x0, xmax = clip_.x1 - 1;
    for (const auto& e : edges) {
      // (B - A) x (P - A) >= 0, linear in X.
      const int64_t ex = e[2] - e[0], ey = e[3] - e[1];
      // The cross product is -ey * X + ex * (y - ay) + ey * ax. Keeping it >= 0 includes pixels on
      // the edges, so edges shared by triangles are drawn by both.
      Narrow(-ey, ex * (y - e[1]) + ey * e[0], 0, kNoLimit, xmin, xmax);
    }
    if (xmin <= xmax) FillSpan(static_cast<int>(y), xmin, xmax + 1);
  }
}

// ---- Text coverage and screenshots -------------------------------------------------------------

void SoftwareRenderer::DrawCoverage(int x, int y, int width, int height, const uint8_t* coverage, int pitch,
                                    uint32_t colour) {
  // Coverage bytes become the alpha of the given colour.
  if (!Drawable() || coverage == nullptr || width <= 0 || height <= 0) return;
  const int64_t dx0 = std::max<int64_t>(x, clip_.x0), dx1 = std::min<int64_t>(int64_t{x} + width, clip_.x1);
  const int64_t dy0 = std::max<int64_t>(y, clip_.y0), dy1 = std::min<int64_t>(int64_t{y} + height, clip_.y1);
  if (dx0 >= dx1 || dy0 >= dy1) return;
  const RowBlender blend = Blender(SourceKind::kAlpha);
  if (!blend) return;
  const int n = static_cast<int>(dx1 - dx0), rows = static_cast<int>(dy1 - dy0);
  // The whole clipped block is built at once in scratch, so a single Rows call can blend it.
  uint32_t* buffer = Scratch(static_cast<size_t>(n) * rows);
  const uint32_t rgb = colour & kRgbMask;
  for (int r = 0; r < rows; ++r) {
    // pitch is the distance between coverage rows, counted in bytes.
    const uint8_t* row = coverage + (dy0 + r - y) * pitch + (dx0 - x);
    uint32_t* out = buffer + static_cast<size_t>(r) * n;
    // Coverage sits in the top byte, over the colour's RGB.
    for (int i = 0; i < n; ++i) out[i] = (static_cast<uint32_t>(row[i]) << 24) | rgb;
  }
  // The scratch block's rows are n apart.
  blend.Rows(TargetRow(static_cast<int>(dy0)) + dx0, target_->width, buffer, n, n, rows);
}

bool SoftwareRenderer::SaveTargetRect(int x1, int y1, int x2, int y2, const char* path) const {
  if (path == nullptr) return false;
  // The back buffer is resolved so the file gets plain RGB. Other targets only have their pending
  // clears settled.
  if (target_ == &backBuffer_) {
    ReadableBackBuffer();
  } else {
    SettleClear(*target_);
  }
  // The corners may come in any order and are clamped into the target. An empty result writes
  // nothing and returns false.
  const int left = std::clamp(std::min(x1, x2), 0, target_->width);
  const int right = std::clamp(std::max(x1, x2), 0, target_->width);
  const int top = std::clamp(std::min(y1, y2), 0, target_->height);
  const int bottom = std::clamp(std::max(y1, y2), 0, target_->height);
  if (left >= right || top >= bottom) return false;
  const uint32_t* origin = target_->pixels.data() + static_cast<size_t>(top) * target_->width + left;
  // Rows are read a full target width apart, starting at the rectangle's top-left pixel.
  return WriteBmp24(path, origin, target_->width, right - left, bottom - top);
}

// Zero lifts the limit. Any other value makes larger CreateTarget calls return -1.
void FailTargetAllocationsAbove(size_t bytes) { targetAllocationLimit.store(bytes, std::memory_order_relaxed); }

}  // namespace platform
