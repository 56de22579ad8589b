// The pacing's spin margin: short while wake-ups are punctual, longer after late ones, within its bounds,
// and back to short once the machine is quiet again.
#include <gtest/gtest.h>

#include "platform/SpinMargin.h"

namespace {

using platform::SpinMargin;

TEST(SpinMarginTest, FollowsLateWakeUpsAndShrinksBackWhenTheyArePunctual) {
  SpinMargin margin;
  EXPECT_EQ(margin.Microseconds(), 200);
  margin.Woke(1000, 1060);  // 60 us late: the usual timer delay
  EXPECT_EQ(margin.Microseconds(), 200);
  margin.Woke(1000, 990);  // early (a spurious wake-up): no lateness
  EXPECT_EQ(margin.Microseconds(), 200);

  margin.Woke(1000, 1400);  // 400 us late
  EXPECT_EQ(margin.Microseconds(), 800);
  margin.Woke(1000, 1050);
  EXPECT_EQ(margin.Microseconds(), 790) << "one punctual frame shrinks it by 10 us";
  margin.Woke(1000, 4000);  // 3 ms late: as long as it gets
  EXPECT_EQ(margin.Microseconds(), 2000);
  margin.Woke(1000, 1700);  // still late, but less than the margin already covers
  EXPECT_EQ(margin.Microseconds(), 1990);

  for (int frame = 0; frame < 178; ++frame) margin.Woke(1000, 1050);
  EXPECT_EQ(margin.Microseconds(), 210);
  margin.Woke(1000, 1050);
  EXPECT_EQ(margin.Microseconds(), 200);
  margin.Woke(1000, 1050);
  EXPECT_EQ(margin.Microseconds(), 200) << "never below 200 us";
}

}  // namespace
