// The clear a render target still owes. Clearing a target only notes the clear; each row is filled when
// something first reads or blends over it, and a draw that writes every pixel it covers, whatever lay
// underneath, stands in for the clear of those pixels. A frame whose first draws cover the whole target
// (an opaque picture, or opaque tiles laid row by row from the left) then writes each pixel once.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class OwedClear {
 public:
  // The whole target, `height` rows, owes `value`.
  void Owe(int height, uint32_t value);
  // Nothing is owed any more (the whole target is overwritten by other means).
  void Drop();
  bool Owing() const { return owingRows_ > 0; }

  // Settles what a draw over columns [x0, x1) of rows [y0, y1) needs: the owed pixels it would read,
  // and those left of it (each row owes one run up to its end). When the draw `overwrites` every pixel
  // of its span, the span itself is not filled.
  void Settle(uint32_t* pixels, int width, int x0, int x1, int y0, int y1, bool overwrites);
  // Settles the whole target, for reading it.
  void SettleAll(uint32_t* pixels, int width);

  // Pixels the clears have really written so far.
  uint64_t FilledPixels() const { return filled_; }

 private:
  std::vector<int> owedFrom_;  // row y owes the columns [owedFrom_[y], width)
  int owingRows_ = 0;
  uint32_t value_ = 0;
  uint64_t filled_ = 0;
};

}  // namespace platform
