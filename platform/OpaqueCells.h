// Which cells of a picture are wholly opaque with no pixel of the colour key. Drawing such a cell with
// transparency gives exactly what drawing it without gives, so it can take the plain copy, and it covers
// whatever lay underneath. Kept for pictures that never change (not render targets).
#pragma once

#include <cstdint>
#include <unordered_map>

namespace platform {

class OpaqueCells {
 public:
  // The cell of w x h pixels at (x, y) of a picture `stride` pixels wide; the cell lies inside it.
  bool Opaque(const uint32_t* pixels, int stride, int x, int y, int w, int h, uint32_t key);

 private:
  static constexpr uint64_t kNoCell = ~uint64_t{0};
  std::unordered_map<uint64_t, bool> known_;  // by cell, for key_
  uint32_t key_ = 0;
  uint64_t lastCell_ = kNoCell;  // the cell asked about last (tiles come many times over)
  bool lastOpaque_ = false;
};

}  // namespace platform
