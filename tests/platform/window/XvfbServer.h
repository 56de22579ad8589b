// An X server of the test's own (Xvfb) on a free display number, stopped when the object goes away.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace window_test {

class XvfbServer {
 public:
  // extraArguments go to Xvfb after the screen size (for one, "-extension", "GLX").
  explicit XvfbServer(const std::vector<std::string>& extraArguments = {}) {
    for (int display = 90 + getpid() % 50; display < 300; ++display) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
      struct stat st;
      if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      const std::string name = ":" + std::to_string(display);
      std::vector<std::string> words = {"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
      words.insert(words.end(), extraArguments.begin(), extraArguments.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      pid_ = fork();
      if (pid_ == 0) {
        execvp("Xvfb", argv.data());
        _exit(127);
      }
      // A server that lives is waited for, however busy the machine, up to a limit that only ends a hung
      // start; one that dies is given up at once.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::chrono::steady_clock::now() < deadline) {
        if (stat(socket.c_str(), &st) == 0) {
          display_ = name;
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
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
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

}  // namespace window_test
