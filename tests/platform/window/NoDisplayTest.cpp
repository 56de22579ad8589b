// The game itself, as built, started where there is no display at all: it stops at once with a message
// saying so and a failing exit status, instead of running unseen in a window nobody can see.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

// Last: it brings in Xlib.
#include "GameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(NoDisplayTest, TheGameStartedWithoutADisplayStopsAtOnceWithAMessage) {
  window_test::GameProcess game("");
  ASSERT_TRUE(game.Started());
  int status = 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (!game.Ended(&status) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(game.Ended(&status)) << "still running after 20 s; its output:\n" << game.Output();
  ASSERT_TRUE(WIFEXITED(status)) << game.Output();
  // The start-up's own failure (-1 from the program entry), not a sanitizer's report.
  EXPECT_EQ(WEXITSTATUS(status), 255) << game.Output();
  EXPECT_NE(game.Output().find("found no display"), std::string::npos) << game.Output();
}

}  // namespace
