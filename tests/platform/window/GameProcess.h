// The game itself, as built, run on an X server of the test's own: started in a folder that shows the
// generated data set, found by its window, fed keys through XTest, looked at through the window's pixels
// and timed in the frames it shows, counted through the server's DAMAGE extension.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

// Last: Xlib defines macros (None, Bool, Status) that would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

namespace window_test {

inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }  // a window may go away while it is looked at

// The viewable top-level window whose name starts with "Kuruvane", or 0.
inline Window FindGameWindow(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::strncmp(name, "Kuruvane", 8) == 0 && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The built game started on the display in a folder of its own (so nothing it writes lands in the shared
// data set), its output collected in a file of that folder. With an empty display name it starts with no
// display at all and no video driver asked for. The destructor kills it if it still runs.
class GameProcess {
 public:
  explicit GameProcess(const std::string& display) {
    std::filesystem::create_directory_symlink(std::string(KURUVANE_RUN_DIR) + "/data", folder_.File("data"));
    std::filesystem::create_directory_symlink(std::string(KURUVANE_RUN_DIR) + "/bgm", folder_.File("bgm"));
    output_ = folder_.File("game-output.txt");
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder_.Path().c_str()) != 0) _exit(126);
      const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      if (display.empty()) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
      } else {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
      }
      setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card in CI
      execl(KURUVANE_GAME, KURUVANE_GAME, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // True once the game has ended; its wait status in `status`.
  bool Ended(int* status) {
    if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    if (status != nullptr) *status = status_;
    return ended_;
  }
  void Kill() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      ended_ = true;
    }
  }
  std::string Output() const { return ReadWhole(output_); }

 private:
  testing_support::TempFolder folder_;
  std::string output_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// The window's picture as 0x00RRGGBB pixels, width × height; empty when it cannot be read.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline WindowPicture GrabWindow(Display* display, Window window) {
  WindowPicture picture;
  XWindowAttributes attributes;
  if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0) return picture;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return picture;
}

// The frames the game has shown in its window. Each frame's present draws the picture into the window
// once, and the server reports every drawing to this connection as it carries it out, in order with the
// replies to the test's own requests. So the count read right after a request that waited for its reply
// (a picture grabbed, a sync) is the number of frames shown before the server carried that request out,
// however slowly the game or the test runs. What it asks of the server goes away with the connection.
class FrameCounter {
 public:
  FrameCounter(Display* display, Window window) : display_(display) {
    int errorBase = 0;
    if (XDamageQueryExtension(display, &eventBase_, &errorBase) == 0) return;
    damage_ = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  bool Counting() const { return damage_ != 0; }
  // Frames shown before the last request whose reply has come; only the reports already received count.
  int64_t Shown() {
    for (int n = XEventsQueued(display_, QueuedAlready); n > 0; --n) {
      XEvent event;
      XNextEvent(display_, &event);
      // One drawing may be reported as several rectangles; its last one says there are no more.
      if (event.type == eventBase_ + XDamageNotify && !reinterpret_cast<const XDamageNotifyEvent&>(event).more) {
        ++shown_;
      }
    }
    return shown_;
  }
  // Frames shown until now.
  int64_t ShownNow() {
    XSync(display_, False);
    return Shown();
  }
  // Waits until the game has shown `frames` frames in all; false when `deadline` came first.
  bool WaitUntil(int64_t frames, std::chrono::steady_clock::time_point deadline) {
    while (ShownNow() < frames) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  Display* display_;
  int eventBase_ = 0;
  Damage damage_ = 0;
  int64_t shown_ = 0;
};

// Presses and releases a key through XTest: held for at least `holdMilliseconds` and until the game has
// shown three frames since the press, so that a frame reads it down however slowly the game runs, then
// released until three more frames have shown, so that the next press is a new one. Returns the frames
// shown when the press reached the server.
inline int64_t TapKey(Display* display, KeySym key, FrameCounter& frames,
                      std::chrono::steady_clock::time_point deadline, int holdMilliseconds = 80) {
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, 0);
  const int64_t pressed = frames.ShownNow();
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
  frames.WaitUntil(pressed + 3, deadline);
  XTestFakeKeyEvent(display, code, False, 0);
  frames.WaitUntil(frames.ShownNow() + 3, deadline);
  return pressed;
}

}  // namespace window_test
