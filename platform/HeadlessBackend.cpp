// The headless back end: scripted input, a clock that jumps to each deadline, no window or device.
#include "platform/HeadlessBackend.h"

#include <cstdio>
#include <cstring>

namespace platform {

HeadlessBackend::HeadlessBackend(const HeadlessConfig& cfg) : config(cfg) {
  for (int32_t& hat : dpad.pov) hat = -1;
}

bool HeadlessBackend::Start(const std::string& titleUtf8, bool w, AudioMixer&) {
  title = titleUtf8;
  windowed = w;
  started_ = true;
  return true;
}

void HeadlessBackend::Shutdown() { started_ = false; }

bool HeadlessBackend::Pump() {
  ++pumpCount;
  if (onPump) onPump();
  return !closed;
}

void HeadlessBackend::Present(const uint32_t*) { ++presentCount; }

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
  if (!config.directInputPad || config.xinputPad) {
    std::memset(state, 0, sizeof *state);
    for (int32_t& hat : state->pov) hat = -1;
    return -1;
  }
  *state = dpad;
  return 0;
}

void HeadlessBackend::WaitUntil(int64_t deadline) {
  if (deadline > clock) clock = deadline;
}

void HeadlessBackend::ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) {
  messages.push_back(textUtf8);
  std::fprintf(stderr, "[message] %s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
}

}  // namespace platform
