// The game itself in a real window on an X server of the test's own, played through its keys: Story from
// the main menu opens the story with its red alarm text within five seconds of the game's own frames, and
// three presses of the pause key skip the opening to stage 1's start banner. Every bound counts the frames
// the game has shown, so a machine too busy to give the game its 60 frames a second cannot fail it; the
// wall clock only ends a test whose game has hung.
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

using window_test::FrameCounter;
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
  // The game runs at 60 frames a second.
  constexpr int64_t kSecond = 60;
  const Clock::time_point hung = Clock::now() + std::chrono::seconds(240);
  XvfbServer server({"-extension", "GLX"});
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";
  GameProcess game(server.Display());
  ASSERT_TRUE(game.Started());

  XSetErrorHandler(&window_test::IgnoreXError);
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window window = 0;
  while (window == 0 && Clock::now() < hung) {
    window = window_test::FindGameWindow(display);
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(window, 0u) << "the game's window never showed\n" << game.Output();
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  FrameCounter frames(display, window);
  ASSERT_TRUE(frames.Counting()) << "the X server has no DAMAGE extension";
  // A picture of the window and the frames the game had shown when it was taken.
  int64_t frame = 0;
  auto look = [&] {
    WindowPicture picture = GrabWindow(display, window);
    frame = frames.Shown();
    return picture;
  };

  // Through the logo, the title's prompt and the menu with the decide key, one press at a time: the menu
  // opens on Story, and the press that chose it is the one after which the title fades out to the
  // opening's black (or red) screen. A press that only darkens the title a little (the logo leaving) is
  // followed by another.
  int64_t story = -1;  // frames shown when that press reached the game's X server
  std::string trace;
  for (int press = 0; story < 0 && press < 20 && Clock::now() < hung; ++press) {
    const double before = MeanGreenBlue(GrabWindow(display, window));
    const int64_t tap = window_test::TapKey(display, XK_z, frames, hung);
    // The run's fade takes 85 frames; a fade that has begun is waited out.
    bool started = false;
    frame = tap;
    for (int64_t wait = tap + 130; !started && frame < wait && Clock::now() < hung;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      const WindowPicture picture = look();
      started = before > 20 && WithoutGreenOrBlue(picture);
      if (before > 20 && MeanGreenBlue(picture) < before * 0.5) wait = std::max(wait, tap + 5 * kSecond);
    }
    trace += std::to_string(static_cast<int>(before)) + " ";
    if (started) story = tap;
  }
  ASSERT_GE(story, 0) << "Story never started (title brightness before each press: " << trace << ")\n"
                      << game.Output();

  // The red alarm text within five seconds of that press: no picture taken 300 frames or more after it may
  // lack the text. Pictures come as often as the test gets to run; a slow test sees fewer, never a wrong one.
  int64_t lastWithout = story;  // the frame of the last picture without the text
  bool red = false;
  while (!red && lastWithout - story < 5 * kSecond && Clock::now() < hung) {
    red = AlarmTextPixels(look()) >= 40;
    if (!red) {
      lastWithout = frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  EXPECT_TRUE(red) << "no red alarm text " << lastWithout - story << " frames after the press (title brightness"
                   << " before each press: " << trace << ")\n"
                   << game.Output();

  // Three presses of the pause key skip the opening; stage 1 opens with its banner.
  int64_t skipped = 0;
  for (int press = 0; press < 3; ++press) skipped = window_test::TapKey(display, XK_space, frames, hung, 100);
  bool banner = false;
  frame = skipped;
  while (!banner && frame - skipped < 15 * kSecond && Clock::now() < hung) {
    banner = BannerPixels(look()) >= 150;
    if (!banner) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(banner) << "stage 1's banner never showed (" << frame - skipped << " frames after the last press)\n"
                      << game.Output();
  // It is the banner's: the white goes once play opens.
  bool gone = false;
  const int64_t shown = frame;
  while (banner && !gone && frame - shown < 20 * kSecond && Clock::now() < hung) {
    gone = BannerPixels(look()) < 50;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << "the white in the middle of the screen stayed " << frame - shown << " frames";

  int status = 0;
  EXPECT_FALSE(game.Ended(&status)) << "the game ended on its own\n" << game.Output();
  game.Kill();
  XCloseDisplay(display);
}

}  // namespace
