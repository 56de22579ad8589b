// The game itself, as built, started on an X server of the test's own and ended by holding Escape: it
// exits with status 0, so the sanitizer build's leak check finds nothing of the game's (the leaks of
// system libraries are suppressed through the repository's suppressions file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "XvfbServer.h"
// Last: it brings in Xlib.
#include "GameProcess.h"

namespace {

using window_test::FindGameWindow;
using window_test::IgnoreXError;
using window_test::ReadWhole;
using window_test::XvfbServer;
using Clock = std::chrono::steady_clock;

TEST(GameEscapeTest, TheGameStartedOnXvfbAndEndedWithEscapeExitsWithStatusZero) {
  // Without GLX the window is drawn without a GL driver: the driver leaks at exit and is unloaded before the
  // leak check, so no suppression could name its leaks. The game draws its frames in software either way.
  XvfbServer server({"-extension", "GLX"});
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";

  // The game runs in a folder of its own that shows the generated data set, so nothing it might write
  // lands in the shared one.
  testing_support::TempFolder folder;
  std::filesystem::create_directory_symlink(std::string(KURUVANE_RUN_DIR) + "/data", folder.File("data"));
  std::filesystem::create_directory_symlink(std::string(KURUVANE_RUN_DIR) + "/bgm", folder.File("bgm"));
  const std::string output = folder.File("game-output.txt");

  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    if (chdir(folder.Path().c_str()) != 0) _exit(126);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card in CI
    execl(KURUVANE_GAME, KURUVANE_GAME, static_cast<char*>(nullptr));
    _exit(127);
  }

  XSetErrorHandler(&IgnoreXError);
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  const KeyCode escape = XKeysymToKeycode(display, XK_Escape);

  // The window shows at start-up; Escape is held from then on (the game tests it once a frame, after
  // loading its pictures and sounds) until the game has ended.
  int status = 0;
  bool ended = false;
  bool holding = false;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(150);
  while (!ended && Clock::now() < deadline) {
    if (!holding) {
      const Window window = FindGameWindow(display);
      if (window != 0) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XTestFakeKeyEvent(display, escape, True, 0);
        holding = true;
      }
    }
    XSync(display, False);
    ended = waitpid(game, &status, WNOHANG) == game;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (holding) XTestFakeKeyEvent(display, escape, False, 0);
  XCloseDisplay(display);
  if (!ended) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }

  const std::string said = ReadWhole(output);
  EXPECT_TRUE(holding) << "the game's window never showed\n" << said;
  ASSERT_TRUE(ended) << "the game did not end with Escape held\n" << said;
  ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status) << "\n" << said;
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace
