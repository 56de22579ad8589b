/*
 * Keeps per row the first column still owing the clear and fills owed runs only when a draw
 * touches those rows; once every row is settled to its end, the row table is dropped.
 */
#include "platform/OwedClear.h"

#include <algorithm>
#include <cstddef>

namespace platform {

void OwedClear::Owe(int height, uint32_t value) {
  owedFrom_.assign(static_cast<size_t>(std::max(height, 0)), 0);
  owingRows_ = std::max(height, 0);
  value_ = value;
}

void OwedClear::Drop() {
  owedFrom_.clear();
  owingRows_ = 0;
}

void OwedClear::Settle(uint32_t* pixels, int width, int x0, int x1, int y0, int y1, bool overwrites) {
  if (owingRows_ == 0) return;
  for (int y = y0; y < y1; ++y) {
    int& from = owedFrom_[static_cast<size_t>(y)];
    if (from >= x1) continue;
    // Example: from 0, x0 40, x1 72, overwriting, so 0..40 is filled and from becomes 72.
    const int fillTo = overwrites ? std::max(from, x0) : x1;
    uint32_t* row = pixels + static_cast<size_t>(y) * width;
    std::fill(row + from, row + fillTo, value_);
    filled_ += static_cast<uint64_t>(fillTo - from);
    from = x1;
    if (from >= width) --owingRows_;
  }
  if (owingRows_ == 0) owedFrom_.clear();
}

void OwedClear::SettleAll(uint32_t* pixels, int width) {
  // x0 and x1 at width fill each row's whole remaining run.
  Settle(pixels, width, width, width, 0, static_cast<int>(owedFrom_.size()), false);
}

}  // namespace platform
