/*
 * Tells whether every pixel of a cell has alpha 255 and an RGB unlike the key, scanning each cell
 * once and storing its answer in a map keyed by the packed cell, with a shortcut for the cell
 * asked last; a new key empties the map.
 */
#include "platform/OpaqueCells.h"

#include <cstddef>

namespace platform {

bool OpaqueCells::Opaque(const uint32_t* pixels, int stride, int x, int y, int w, int h, uint32_t key) {
  if (key != key_) {
    known_.clear();
    key_ = key;
    lastCell_ = kNoCell;
  }
  // Sides are at most 16384, so 15 bits each.
  const uint64_t cell = static_cast<uint64_t>(x) | static_cast<uint64_t>(y) << 15 |
                        static_cast<uint64_t>(w) << 30 | static_cast<uint64_t>(h) << 45;
  if (cell == lastCell_) return lastOpaque_;
  lastCell_ = cell;
  const auto found = known_.find(cell);
  if (found != known_.end()) return lastOpaque_ = found->second;
  bool opaque = true;
  for (int row = y; row < y + h && opaque; ++row) {
    const uint32_t* p = pixels + static_cast<size_t>(row) * stride;
    for (int col = x; col < x + w; ++col) {
      // Alpha below 255, or low 24 bits equal to the key, makes the cell not opaque.
      if ((p[col] >> 24) != 255 || (p[col] & 0x00FFFFFFu) == key) {
        opaque = false;
        break;
      }
    }
  }
  known_.emplace(cell, opaque);
  return lastOpaque_ = opaque;
}

}  // namespace platform
