// The replaceable part of the platform: window, presentation, input devices, clock, audio device and
// message box. The real back end uses SDL; the headless one is driven by tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform {

class AudioMixer;

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the window and devices. windowed false means the desktop's full screen.
  virtual bool Start(const std::string& titleUtf8, bool windowed, AudioMixer& mixer) = 0;
  virtual void Shutdown() = 0;
  virtual bool Started() const = 0;
  virtual void SetTitle(const std::string& titleUtf8) = 0;
  virtual void SetWindowed(bool windowed) = 0;
  // Handles pending window events; false once the window was closed.
  virtual bool Pump() = 0;
  // Shows an 800 x 600 picture of 0xXXRRGGBB pixels (the top byte is not meaningful).
  virtual void Present(const uint32_t* pixels) = 0;
  virtual void ReadKeys(uint8_t keys[256]) = 0;
  virtual int ReadXInput(XInputPadState* state) = 0;
  virtual int ReadDirectInput(DirectInputPadState* state) = 0;
  virtual int64_t NowMicroseconds() = 0;
  virtual void WaitUntil(int64_t deadline) = 0;
  virtual void LocalTime(LocalDateTime* time) = 0;
  virtual void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) = 0;
  virtual void* WindowToken() = 0;
  // Seed for the random generator, taken once when the platform starts.
  virtual uint64_t RandomSeed() = 0;
  // Whether tunes are decoded on a worker thread, so that starting one never stalls a frame (the tune
  // then starts at the first frame after its decoding ends).
  virtual bool DecodeTunesOnWorker() { return true; }
};

// The back end in use; the SDL one unless a test installed the headless one.
Backend& CurrentBackend();
void InstallBackend(Backend* backend);  // takes ownership; nullptr restores the SDL back end

}  // namespace platform
