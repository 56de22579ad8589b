// The headless back end: scripted input, a clock that jumps to each deadline, no window or device.
#include "platform/HeadlessBackend.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/AudioMixer.h"

namespace platform {

HeadlessBackend::HeadlessBackend(const HeadlessConfig& cfg) : config(cfg) {
  for (int32_t& hat : dpad.pov) hat = -1;
}

// Closing the sound device here joins its thread before the members it uses are destroyed.
HeadlessBackend::~HeadlessBackend() { CloseSoundDevice(); }

bool HeadlessBackend::Start(const std::string& titleUtf8, bool w, AudioMixer& mixer) {
  title = titleUtf8;
  windowed = w;
  // The thread is made only once: a second Start while it runs keeps the first thread and the
  // mixer it was given.
  if (config.soundDevice && !soundThread_.joinable()) {
    soundClosing_ = false;
    soundThread_ = std::thread(&HeadlessBackend::PullSound, this, &mixer);
  }
  started_ = true;
  return true;
}

void HeadlessBackend::Shutdown() {
  CloseSoundDevice();
  started_ = false;
}

void HeadlessBackend::PullSound(AudioMixer* mixer) {
  // Holds one frame's worth at 60 frames a second: at 44,100 Hz stereo, 735 frames or 1,470
  // samples.
  std::vector<int16_t> samples(AudioMixer::kSampleRate / 60 * AudioMixer::kChannels);
  std::unique_lock<std::mutex> lock(soundMutex_);
  for (;;) {
    soundAsked_.wait(lock, [this] { return pullsAsked_ > 0 || soundClosing_; });
    // Closing adds one last pull, so that pull is mixed before the thread returns on the next
    // pass.
    if (pullsAsked_ == 0) return;
    --pullsAsked_;
    // The lock is dropped while mixing, so Present and CloseSoundDevice can ask for pulls without
    // waiting on a mix.
    lock.unlock();
    mixer->Mix(samples.data(), AudioMixer::kSampleRate / 60);
    soundPulls.fetch_add(1, std::memory_order_relaxed);
    lock.lock();
  }
}

// Asks the device for its last pull and waits for its thread's end.
void HeadlessBackend::CloseSoundDevice() {
  if (!soundThread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(soundMutex_);
    ++pullsAsked_;
    soundClosing_ = true;
  }
  soundAsked_.notify_one();
  soundThread_.join();
}

bool HeadlessBackend::Pump() {
  ++pumpCount;
  if (onPump) onPump();
  return !closed;
}

void HeadlessBackend::Present(const uint32_t*) {
  ++presentCount;
  // Without a sound device, a presented frame asks for no pull.
  if (!soundThread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(soundMutex_);
    ++pullsAsked_;
  }
  soundAsked_.notify_one();
}

void HeadlessBackend::ReadKeys(uint8_t out[256]) { std::memcpy(out, keys, 256); }

int HeadlessBackend::ReadXInput(XInputPadState* state) {
  if (!config.xinputPad) {
    std::memset(state, 0, sizeof *state);
    return -1;
  }
  *state = xpad;
  return 0;
}

int HeadlessBackend::ReadDirectInput(DirectInputPadState* state) {
  // With both pads configured, pad 1 answers only as XInput, and this read fails with its hats at
  // -1.
  if (!config.directInputPad || config.xinputPad) {
    std::memset(state, 0, sizeof *state);
    for (int32_t& hat : state->pov) hat = -1;
    return -1;
  }
  *state = dpad;
  return 0;
}

void HeadlessBackend::WaitUntil(int64_t deadline) {
  // The clock never goes back: an earlier deadline returns at once and leaves it unchanged.
  if (deadline > clock) clock = deadline;
}

void HeadlessBackend::ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) {
  // Kept for tests to read and printed to stderr, so nothing waits on a box.
  messages.push_back(textUtf8);
  std::fprintf(stderr, "[message] %s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
}

}  // namespace platform
