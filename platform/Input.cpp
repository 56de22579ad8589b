// Keyboard and pad readings, by the back end in use.
#include <cstring>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

int IsKeyDown(int code) {
  // A code outside 0 to 255, or any code before the platform starts, reads as up.
  if (code < 0 || code > 255 || !platform::PlatformStarted()) return 0;
  uint8_t keys[256];
  platform::CurrentBackend().ReadKeys(keys);
  return keys[code] ? 1 : 0;
}

int ReadAllKeys(uint8_t keys[256]) {
  if (!platform::PlatformStarted()) {
    std::memset(keys, 0, 256);
    return -1;
  }
  platform::CurrentBackend().ReadKeys(keys);
  return 0;
}

int ReadXInputPad(int pad, XInputPadState* state) {
  // A null state gives -1 with nothing written.
  if (state == nullptr) return -1;
  // Only pad 1 is read; any other pad, or a platform not started, gives a zeroed state and -1.
  if (pad != 1 || !platform::PlatformStarted()) {
    std::memset(state, 0, sizeof *state);
    return -1;
  }
  return platform::CurrentBackend().ReadXInput(state);
}

int ReadDirectInputPad(int pad, DirectInputPadState* state) {
  if (state == nullptr) return -1;
  if (pad != 1 || !platform::PlatformStarted()) {
    std::memset(state, 0, sizeof *state);
    // Hats are set to -1, as the headless back end does for a pad it lacks.
    for (int32_t& hat : state->pov) hat = -1;
    return -1;
  }
  return platform::CurrentBackend().ReadDirectInput(state);
}
