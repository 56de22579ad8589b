// The real SDL back end in a real window, on an X server of the test's own (Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Backend.h"
#include "platform/Platform.h"

// The real window loads X11, D-Bus and GL driver libraries that leak and are unloaded before the leak check,
// so their leaks cannot even be attributed; our own code is leak-checked by every other test program.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

// Starts Xvfb on a free display number and stops it at the end.
class XvfbServer {
 public:
  XvfbServer() {
    for (int display = 90 + getpid() % 50; display < 300; ++display) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
      struct stat st;
      if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      pid_ = fork();
      if (pid_ == 0) {
        const std::string name = ":" + std::to_string(display);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (stat(socket.c_str(), &st) == 0) {
          display_ = ":" + std::to_string(display);
          return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // it died (taken display, or not installed)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
  }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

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
