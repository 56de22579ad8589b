// A back end without window, devices or real time, for tests: frames run as fast as the CPU allows,
// input is scripted, the clock advances only when waited on, and the random generator is seeded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Backend.h"

namespace platform {

struct HeadlessConfig {
  uint64_t randomSeed = 12345;
  LocalDateTime dateTime{2026, 12, 12, 10, 20, 30};
  bool xinputPad = false;        // pad 1 answers as an XInput pad
  bool directInputPad = false;   // pad 1 answers as a plain joystick
  // Tests decode tunes at once, so a tune plays from the call that starts it; soaks and benchmarks decode
  // them on a worker as the real back end does.
  bool decodeTunesOnWorker = false;
  // A sound device: a thread of its own pulls a frame's worth of samples from the mixer at each presented
  // frame, and a last one as it is shut down, as a real device may pull up to the moment it is closed.
  bool soundDevice = false;
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessConfig& config = {});
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  bool Start(const std::string& titleUtf8, bool windowed, AudioMixer& mixer) override;
  void Shutdown() override;
  bool Started() const override { return started_; }
  void SetTitle(const std::string& titleUtf8) override { title = titleUtf8; }
  void SetWindowed(bool w) override { windowed = w; }
  bool Pump() override;
  void Present(const uint32_t* pixels) override;
  void ReadKeys(uint8_t out[256]) override;
  int ReadXInput(XInputPadState* state) override;
  int ReadDirectInput(DirectInputPadState* state) override;
  int64_t NowMicroseconds() override { return clock; }
  void WaitUntil(int64_t deadline) override;
  void LocalTime(LocalDateTime* time) override { *time = config.dateTime; }
  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override;
  void* WindowToken() override { return this; }
  uint64_t RandomSeed() override { return config.randomSeed; }
  bool DecodeTunesOnWorker() override { return config.decodeTunesOnWorker; }

  // What tests set and read.
  HeadlessConfig config;
  uint8_t keys[256] = {};
  XInputPadState xpad{};
  DirectInputPadState dpad{};
  bool closed = false;          // Pump reports a closed window
  int64_t clock = 0;            // microseconds; advances only in WaitUntil
  std::string title;
  bool windowed = true;
  uint64_t pumpCount = 0;
  uint64_t presentCount = 0;
  std::vector<std::string> messages;  // message boxes shown
  // Called at the start of every Pump, before the closed flag is read: the scenario harness hands
  // control to the test there, between two frames.
  std::function<void()> onPump;
  // The pulls the sound device has made, each of a frame's worth of samples.
  std::atomic<uint64_t> soundPulls{0};

 private:
  void PullSound(AudioMixer* mixer);  // the sound device's thread
  void CloseSoundDevice();

  bool started_ = false;
  std::thread soundThread_;
  std::mutex soundMutex_;
  std::condition_variable soundAsked_;
  int pullsAsked_ = 0;
  bool soundClosing_ = false;
};

// Installs a new headless back end and returns it; the platform owns it until another is installed.
HeadlessBackend& UseHeadlessBackend(const HeadlessConfig& config = {});
// The installed headless back end, or nullptr when the real one is in use.
HeadlessBackend* CurrentHeadlessBackend();

}  // namespace platform
