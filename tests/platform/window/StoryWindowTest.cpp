// The game itself in a real window on an X server of the test's own, played through its keys: Story from
// the main menu opens the story with its red alarm text within five seconds, and three presses of the
// pause key skip the opening to stage 1's start banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "XvfbServer.h"
// Last: it brings in Xlib.
#include "GameProcess.h"

namespace {

using window_test::GameProcess;
using window_test::GrabWindow;
using window_test::WindowPicture;
using window_test::XvfbServer;
using Clock = std::chrono::steady_clock;

int RedOf(uint32_t p) { return static_cast<int>((p >> 16) & 255); }
int GreenOf(uint32_t p) { return static_cast<int>((p >> 8) & 255); }
int BlueOf(uint32_t p) { return static_cast<int>(p & 255); }

// The mean of the green and blue channels: the title's picture, while the opening's alarm is red alone.
double MeanGreenBlue(const WindowPicture& picture) {
  if (picture.pixels.empty()) return -1;
  double sum = 0;
  for (uint32_t p : picture.pixels) sum += GreenOf(p) + BlueOf(p);
  return sum / (2.0 * static_cast<double>(picture.pixels.size()));
}

// No green or blue anywhere: the title has faded out and the opening's overlay covers the screen.
bool WithoutGreenOrBlue(const WindowPicture& picture) {
  if (picture.pixels.empty()) return false;
  for (uint32_t p : picture.pixels) {
    if (GreenOf(p) >= 16 || BlueOf(p) >= 16) return false;
  }
  return true;
}

// Pixels of the opening's alarm text: red as the text is drawn, brighter than the alarm's red overlay.
int AlarmTextPixels(const WindowPicture& picture) {
  int n = 0;
  for (uint32_t p : picture.pixels) n += RedOf(p) >= 200 && GreenOf(p) <= 60 && BlueOf(p) <= 60 ? 1 : 0;
  return n;
}

// Near-white pixels of the stage's start banner, centred across the middle of the screen.
int BannerPixels(const WindowPicture& picture) {
  int n = 0;
  for (int y = 230; y < 340 && y < picture.height; ++y) {
    for (int x = 150; x < 650 && x < picture.width; ++x) {
      const uint32_t p = picture.At(x, y);
      n += RedOf(p) >= 230 && GreenOf(p) >= 230 && BlueOf(p) >= 230 ? 1 : 0;
    }
  }
  return n;
}

TEST(StoryWindowTest, StoryShowsTheRedAlarmTextWithinFiveSecondsAndThreePausePressesReachStageOne) {
  XvfbServer server({"-extension", "GLX"});
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";
  GameProcess game(server.Display());
  ASSERT_TRUE(game.Started());

  XSetErrorHandler(&window_test::IgnoreXError);
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window window = 0;
  const Clock::time_point shown = Clock::now() + std::chrono::seconds(120);
  while (window == 0 && Clock::now() < shown) {
    window = window_test::FindGameWindow(display);
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, 0u) << "the game's window never showed\n" << game.Output();
  XSetInputFocus(display, window, RevertToParent, CurrentTime);

  // Through the logo, the title's prompt and the menu with the decide key, one press at a time: the menu
  // opens on Story, and the press that chose it is the one after which the title fades out to the
  // opening's black (or red) screen. A press that only darkens the title a little (the logo leaving) is
  // followed by another.
  Clock::time_point story{}, black{};
  bool started = false;
  std::string trace;
  const Clock::time_point menuDeadline = Clock::now() + std::chrono::seconds(90);
  while (!started && Clock::now() < menuDeadline) {
    const double before = MeanGreenBlue(GrabWindow(display, window));
    const Clock::time_point tap = Clock::now();
    window_test::TapKey(display, XK_z);
    // The run's fade takes 85 frames; a fade that has begun is waited out.
    Clock::time_point wait = tap + std::chrono::milliseconds(2200);
    while (!started && Clock::now() < wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      const WindowPicture picture = GrabWindow(display, window);
      const double now = MeanGreenBlue(picture);
      started = before > 20 && WithoutGreenOrBlue(picture);
      if (before > 20 && now < before * 0.5) wait = std::max(wait, tap + std::chrono::seconds(5));
    }
    trace += std::to_string(static_cast<int>(before)) + " ";
    if (started) {
      story = tap;
      black = Clock::now();
    }
  }
  ASSERT_TRUE(started) << "Story never started (title brightness before each press: " << trace << ")\n"
                       << game.Output();

  // The red alarm text within five seconds of that press. On a machine too busy to give the game its 60
  // frames a second the bound stretches by the slowdown the title's fade showed (85 frames, 1.42 s).
  const double fadeSeconds = std::chrono::duration<double>(black - story).count();
  const double slowdown = std::max(1.0, fadeSeconds / (85.0 / 60.0 + 0.1));
  const double limit = 5.0 * slowdown;
  bool red = false;
  while (!red && Clock::now() < story + std::chrono::milliseconds(static_cast<int>(limit * 1000) + 15000)) {
    red = AlarmTextPixels(GrabWindow(display, window)) >= 40;
    if (!red) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - story).count();
  EXPECT_TRUE(red && seconds <= limit) << "the red alarm text " << (red ? "after " + std::to_string(seconds) + " s" : "never")
                                       << ", allowed " << limit << " s (the title's fade took " << fadeSeconds
                                       << " s; title brightness before each press: " << trace << ")\n"
                                       << game.Output();

  // Three presses of the pause key skip the opening; stage 1 opens with its banner.
  for (int press = 0; press < 3; ++press) {
    window_test::TapKey(display, XK_space, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  bool banner = false;
  const Clock::time_point bannerDeadline = Clock::now() + std::chrono::seconds(15);
  while (!banner && Clock::now() < bannerDeadline) {
    banner = BannerPixels(GrabWindow(display, window)) >= 150;
    if (!banner) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(banner) << "stage 1's banner never showed\n" << game.Output();
  // It is the banner's: the white goes once play opens.
  bool gone = false;
  const Clock::time_point playDeadline = Clock::now() + std::chrono::seconds(20);
  while (banner && !gone && Clock::now() < playDeadline) {
    gone = BannerPixels(GrabWindow(display, window)) < 50;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << "the white in the middle of the screen stayed";

  int status = 0;
  EXPECT_FALSE(game.Ended(&status)) << "the game ended on its own\n" << game.Output();
  game.Kill();
  XCloseDisplay(display);
}

}  // namespace
