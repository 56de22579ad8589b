// The pacing's spin margin: it covers the last two seconds' wake-ups, follows a steady delay however
// long, stops short where wake-ups scatter and a longer spin would cost more than its budget, and forgets
// what it saw after two seconds.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/SpinMargin.h"

namespace {

using platform::SpinMargin;

// Wake-ups `late` us after the time asked for, `times` times.
void Wake(SpinMargin& margin, int64_t late, int times = 1) {
  for (int i = 0; i < times; ++i) margin.Woke(1000, 1000 + late);
}

TEST(SpinMarginTest, CoversTheRecentWakeUpsWithinItsSpinBudget) {
  struct Case {
    const char* what;
    int64_t expected;
    void (*wakeUps)(SpinMargin& margin);
  };
  const Case cases[] = {
      {"none yet", 20, [](SpinMargin&) {}},
      {"punctual: never below 20 us", 20, [](SpinMargin& m) { Wake(m, 5, 200); }},
      {"early (spurious) wake-ups count as punctual", 20, [](SpinMargin& m) { Wake(m, -300, 10); }},
      {"one steady delay, from the first wake-up on", 310, [](SpinMargin& m) { Wake(m, 300); }},
      {"a steady delay, however long", 2510, [](SpinMargin& m) { Wake(m, 2500, 120); }},
      {"a steady delay with a little scatter", 330, [](SpinMargin& m) {
         for (int i = 0; i < 60; ++i) {
           Wake(m, 300);
           Wake(m, 320);
         }
       }},
      {"the latest of two seconds", 70, [](SpinMargin& m) {
         Wake(m, 60);
         Wake(m, 10, 119);
       }},
      // Covering it would spin 890 us in 119 frames of 120.
      {"but not where that costs more than 80 us a frame", 90, [](SpinMargin& m) {
         Wake(m, 900);
         Wake(m, 10, 119);
       }},
      // Half the frames would spin the whole margin: 80 us a frame buys 160 us.
      {"scattered: as far as 80 us a frame of spinning reaches", 160, [](SpinMargin& m) {
         for (int i = 0; i < 60; ++i) {
           Wake(m, 0);
           Wake(m, 1000);
         }
       }},
      {"what is two seconds old is forgotten", 20, [](SpinMargin& m) {
         Wake(m, 900, 120);
         Wake(m, 5, 120);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpinMargin margin;
    c.wakeUps(margin);
    EXPECT_EQ(margin.Microseconds(), c.expected);
  }
}

}  // namespace
