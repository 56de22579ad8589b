// Runs the real program headless on its own thread, one frame at a time under the test's control:
// the test sets the first scene, feeds keyboard and pad states frame by frame, runs frames, and reads the
// game state and the picture between frames (the program is then parked at the top of its frame loop).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/HeadlessBackend.h"
#include "support/TempFolder.h"

namespace testing_support {

class ScenarioHarness {
 public:
  struct Options {
    platform::HeadlessConfig headless;
    // The folder whose data and bgm folders the program reads (linked into a fresh working folder).
    std::string dataRoot = KURUVANE_RUN_DIR;
    // The first scene: request 1 starts at the logo; 3 or 7 load `firstMap`.
    int32_t firstRequest = 1;
    std::string firstMap;
    // Called on the program's thread before WinMain (e.g. to write a settings file or set cheats).
    std::function<void()> beforeStart;
  };

  ScenarioHarness();
  explicit ScenarioHarness(Options options);
  ~ScenarioHarness();  // closes the window and waits for the program to end
  ScenarioHarness(const ScenarioHarness&) = delete;
  ScenarioHarness& operator=(const ScenarioHarness&) = delete;

  // Starts the program and parks it before its first frame.
  void Start();
  // Runs n frames (fewer if the program ends); returns the frames run.
  int RunFrames(int n);
  // Runs frames until the condition holds (checked between frames) or maxFrames pass; true if it held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);
  // Closes the window (like the window's close button) and waits for the program to end.
  int CloseAndWait();
  // Holds Escape and waits for the program to end.
  int EscapeAndWait();

  bool Finished() const { return finished_; }
  int ExitCode() const { return exitCode_; }
  int64_t FramesRun() const { return frames_; }
  // The last frame's time on the program's thread, from leaving one frame boundary to reaching the next.
  double LastFrameMicros() const { return lastFrameMicros_; }
  // The same frame's processor time on the program's thread (what the machine's other work cannot inflate).
  double LastFrameCpuMicros() const { return lastFrameCpuMicros_; }

  // Input for the coming frames.
  void PressKey(int code) { backend_->keys[code] = 1; }
  void ReleaseKey(int code) { backend_->keys[code] = 0; }
  void ReleaseAllKeys();
  // Presses a key for one frame, then releases it for one frame.
  void TapKey(int code);
  platform::HeadlessBackend& Backend() { return *backend_; }

  // Pixels of the picture the last frame presented (0x00RRGGBB).
  uint32_t Pixel(int x, int y) const;
  // Saves the last presented picture as a PNG file (for looking at it).
  bool SavePicture(const std::string& path) const;
  const TempFolder& WorkFolder() const { return *folder_; }

 private:
  void ProgramThread();
  void OnPump();  // on the program's thread, at the top of every frame

  Options options_;
  std::unique_ptr<TempFolder> folder_;
  platform::HeadlessBackend* backend_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool programParked_ = false;  // the program waits at a frame boundary
  bool programMayRun_ = false;
  bool finished_ = false;
  bool started_ = false;
  int exitCode_ = 0;
  int64_t frames_ = 0;
  std::chrono::steady_clock::time_point frameStart_;
  double lastFrameMicros_ = 0;
  double frameStartCpuMicros_ = 0;
  double lastFrameCpuMicros_ = 0;
};

// Every global of the game back to its value at program start, so a test can start the program again.
void RestoreWholeProgramState();

// What answers as pad 1 of the headless back end: nothing, an XInput pad or a plain joystick.
enum class HeadlessPad { None, XInput, DirectInput };
platform::HeadlessConfig WithPad(HeadlessPad pad);

}  // namespace testing_support
