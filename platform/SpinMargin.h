// How long before a frame's edge the real back end's pacing stops sleeping and spins to the edge.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

// The pacing sleeps with a timer slack of 1 ns, so on a machine with a processor to spare a sleep ends
// some tens of microseconds late. The margin covers the latest wake-up of the last two seconds, with
// 10 us to spare, but only as far as a spin of 80 us a frame on average (half a percent of a processor)
// reaches, and it is never below 20 us. A wake-up that comes at the margin's end spins for nothing, one
// that comes early spins to the edge: so a steady delay, however long, is followed cheaply, while
// wake-ups scattered over milliseconds (other work holding the processor, where a thread that is
// preempted spins in vain) leave the margin short.
class SpinMargin {
 public:
  static constexpr int64_t kShortestUs = 20;
  static constexpr int64_t kSpareUs = 10;
  static constexpr int64_t kSpinBudgetUs = 80;  // a frame, on average
  static constexpr int kRemembered = 120;       // wake-ups: two seconds of frames
  static constexpr int64_t kLatestCountedUs = 20000;

  int64_t Microseconds() const { return margin_; }

  // A sleep meant to end at `wake` ended at `woke` (microseconds on one clock).
  void Woke(int64_t wake, int64_t woke) {
    lateness_[next_] = std::clamp<int64_t>(woke - wake, 0, kLatestCountedUs);
    next_ = (next_ + 1) % kRemembered;
    if (seen_ < kRemembered) ++seen_;
    std::array<int64_t, kRemembered> sorted{};
    std::copy_n(lateness_.begin(), seen_, sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + seen_);
    const int64_t cover = sorted[seen_ - 1] + kSpareUs;
    // The spin a margin m costs, summed over the wake-ups remembered: m - l for each lateness l below it.
    // It grows with m; find where it reaches the budget.
    const int64_t budget = kSpinBudgetUs * seen_;
    int64_t affordable = cover, below = 0;
    for (int k = 0; k < seen_; ++k) {
      below += sorted[k];
      const int64_t next = k + 1 < seen_ ? sorted[k + 1] : kLatestCountedUs;
      // With k + 1 wake-ups below it, margin m costs (k + 1) m - below.
      const int64_t reach = (budget + below) / (k + 1);
      if (reach <= next) {
        affordable = reach;
        break;
      }
    }
    margin_ = std::max(kShortestUs, std::min(cover, affordable));
  }

 private:
  std::array<int64_t, kRemembered> lateness_{};
  int next_ = 0;
  int seen_ = 0;
  int64_t margin_ = kShortestUs;
};

}  // namespace platform
