// How long before a frame's edge the real back end's pacing stops sleeping and spins to the edge.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// 200 us on a quiet machine. Where the scheduler wakes the game later than that (a machine busy with other
// work, where a woken thread may wait out another's time slice), a late frame edge would push every later
// frame back, so the margin follows the lateness seen lately, up to 2 ms, and shrinks back by 10 us a frame
// once the wake-ups are punctual again.
class SpinMargin {
 public:
  static constexpr int64_t kShortestUs = 200;
  static constexpr int64_t kLongestUs = 2000;
  static constexpr int64_t kShrinkPerFrameUs = 10;

  int64_t Microseconds() const { return margin_; }

  // A sleep meant to end at `wake` ended at `woke` (microseconds on one clock).
  void Woke(int64_t wake, int64_t woke) {
    const int64_t late = std::max<int64_t>(0, woke - wake);
    // Twice the lateness seen, since a machine that wakes the game late once soon does so by more.
    margin_ = std::clamp(std::max(margin_ - kShrinkPerFrameUs, 2 * late), kShortestUs, kLongestUs);
  }

 private:
  int64_t margin_ = kShortestUs;
};

}  // namespace platform
