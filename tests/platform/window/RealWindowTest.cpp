// The real SDL back end in a real window, on an X server of the test's own (Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XvfbServer.h"
#include "platform/Backend.h"
#include "platform/Platform.h"

// The real window loads X11, D-Bus and GL driver libraries that leak and are unloaded before the leak check,
// so their leaks cannot even be attributed; our own code is leak-checked by every other test program.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using window_test::XvfbServer;

TEST(RealWindowTest, OpensAn800By600WindowWithItsTitleAndSwitchesToFullScreen) {
  XvfbServer server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::InstallBackend(nullptr);  // the real back end

  // The title is code page 932 text; a Japanese title must arrive in UTF-8.
  SetWindowTitle("Kuruvane - \x83\x66\x83\x82");  // "デモ"
  ChangeWindowMode(1);
  ASSERT_EQ(StartPlatform(), 0);
  auto* window = static_cast<SDL_Window*>(QueryWindowHandle());
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Kuruvane - \xE3\x83\x87\xE3\x83\xA2");

  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(PresentFrame(), 0);
  }
  ChangeWindowMode(0);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  ChangeWindowMode(1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

  // The clock is monotonic and the pacing wait reaches its deadline.
  const int64_t start = ReadMicrosecondClock(0);
  WaitUntilMicroseconds(start + 5000);
  EXPECT_GE(ReadMicrosecondClock(0), start + 5000);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(PumpMessages(), -1) << "a closed window is reported";
  ShutdownPlatform();
}

}  // namespace
