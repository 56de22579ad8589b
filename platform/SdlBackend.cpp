// The real back end: an SDL window with the 800 x 600 picture scaled into it, the keyboard, the first
// game pad (as a game controller, or as a plain joystick), the audio device and the system clock.
#include <SDL.h>
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/AudioMixer.h"
#include "platform/Backend.h"
#include "platform/ScanCodes.h"

namespace platform {
namespace {

constexpr int64_t kSpinMarginUs = 200;

int64_t MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void AudioCallback(void* userdata, Uint8* stream, int length) {
  static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream),
                                          length / static_cast<int>(sizeof(int16_t) * AudioMixer::kChannels));
}

int16_t ClampAxis(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// SDL axes run -32768..32767; the plain-joystick reading uses -1000..1000.
int32_t JoystickAxis(SDL_Joystick* joystick, int axis) {
  if (axis >= SDL_JoystickNumAxes(joystick)) return 0;
  const int v = SDL_JoystickGetAxis(joystick, axis);
  return std::clamp(v * 1000 / 32767, -1000, 1000);
}

int32_t HatToHundredths(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
  }
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override { Shutdown(); }

  bool Start(const std::string& titleUtf8, bool windowed, AudioMixer& mixer) override {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
      return false;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    windowed_ = windowed;
    window_ = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                               kScreenHeight, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window_ == nullptr) {
      std::fprintf(stderr, "SDL window could not open: %s\n", SDL_GetError());
      SDL_Quit();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                   kScreenHeight);
    }
    if (texture_ == nullptr) {
      std::fprintf(stderr, "SDL renderer could not start: %s\n", SDL_GetError());
      Shutdown();
      return false;
    }
    OpenAudio(mixer);
    OpenPad();
    started_ = true;
    return true;
  }

  void Shutdown() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    ClosePad();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (started_) SDL_Quit();
    started_ = false;
  }

  bool Started() const override { return started_; }

  void SetTitle(const std::string& titleUtf8) override {
    if (window_) SDL_SetWindowTitle(window_, titleUtf8.c_str());
  }

  void SetWindowed(bool windowed) override {
    windowed_ = windowed;
    if (window_) SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  bool Pump() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
          ClosePad();
          OpenPad();
          break;
        default: break;
      }
    }
    return !closed_;
  }

  void Present(const uint32_t* pixels) override {
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * 4);
    int outW = kScreenWidth, outH = kScreenHeight;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Fit with the aspect ratio kept and black bars; whole multiples stay sharp (nearest neighbour).
    const double scale = std::min(outW / double(kScreenWidth), outH / double(kScreenHeight));
    const bool whole = std::fabs(scale - std::round(scale)) < 1e-9;
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_Rect dest;
    dest.w = static_cast<int>(kScreenWidth * scale);
    dest.h = static_cast<int>(kScreenHeight * scale);
    dest.x = (outW - dest.w) / 2;
    dest.y = (outH - dest.h) / 2;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  void ReadKeys(uint8_t keys[256]) override {
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
      if (!state[sc]) continue;
      const int code = KeyCodeFromScancode(static_cast<SDL_Scancode>(sc));
      if (code > 0 && code < 256) keys[code] = 1;
    }
  }

  int ReadXInput(XInputPadState* s) override {
    std::memset(s, 0, sizeof *s);
    if (controller_ == nullptr) return -1;
    auto button = [&](SDL_GameControllerButton b) {
      return static_cast<uint8_t>(SDL_GameControllerGetButton(controller_, b) ? 1 : 0);
    };
    s->buttons[0] = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s->buttons[1] = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s->buttons[2] = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s->buttons[3] = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s->buttons[4] = button(SDL_CONTROLLER_BUTTON_START);
    s->buttons[5] = button(SDL_CONTROLLER_BUTTON_BACK);
    s->buttons[6] = button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    s->buttons[7] = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    s->buttons[8] = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s->buttons[9] = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s->buttons[12] = button(SDL_CONTROLLER_BUTTON_A);
    s->buttons[13] = button(SDL_CONTROLLER_BUTTON_B);
    s->buttons[14] = button(SDL_CONTROLLER_BUTTON_X);
    s->buttons[15] = button(SDL_CONTROLLER_BUTTON_Y);
    auto trigger = [&](SDL_GameControllerAxis a) {
      const int v = SDL_GameControllerGetAxis(controller_, a);
      return static_cast<uint8_t>(std::clamp(v * 255 / 32767, 0, 255));
    };
    s->leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s->rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's vertical axes grow downward; the reading's grow upward.
    s->thumbLX = ClampAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    s->thumbLY = ClampAxis(-SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    s->thumbRX = ClampAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX));
    s->thumbRY = ClampAxis(-SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY));
    return 0;
  }

  int ReadDirectInput(DirectInputPadState* s) override {
    std::memset(s, 0, sizeof *s);
    for (int32_t& hat : s->pov) hat = -1;
    if (joystick_ == nullptr) return -1;
    s->x = JoystickAxis(joystick_, 0);
    s->y = JoystickAxis(joystick_, 1);
    s->z = JoystickAxis(joystick_, 2);
    s->rx = JoystickAxis(joystick_, 3);
    s->ry = JoystickAxis(joystick_, 4);
    s->rz = JoystickAxis(joystick_, 5);
    s->sliders[0] = JoystickAxis(joystick_, 6);
    s->sliders[1] = JoystickAxis(joystick_, 7);
    const int hats = std::min(SDL_JoystickNumHats(joystick_), 4);
    for (int i = 0; i < hats; ++i) s->pov[i] = HatToHundredths(SDL_JoystickGetHat(joystick_, i));
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
    for (int i = 0; i < buttons; ++i) s->buttons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
    return 0;
  }

  int64_t NowMicroseconds() override { return MonotonicMicroseconds(); }

  void WaitUntil(int64_t deadline) override {
    // Sleep to an absolute time a little before the deadline, so that no error adds up across frames,
    // then spin the last stretch for an exact frame edge. The margin covers the wake-up delay of a
    // loaded machine; a longer one only burns the processor.
    const int64_t wake = deadline - kSpinMarginUs;
    if (wake > MonotonicMicroseconds()) {
      const timespec at{static_cast<time_t>(wake / 1000000), static_cast<long>((wake % 1000000) * 1000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
      }
    }
    while (MonotonicMicroseconds() < deadline) {
    }
  }

  void LocalTime(LocalDateTime* t) override {
    const time_t now = ::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    *t = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }

  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(), window_) != 0) {
      std::fprintf(stderr, "%s%s%s\n", captionUtf8.c_str(), captionUtf8.empty() ? "" : ": ", textUtf8.c_str());
    }
  }

  void* WindowToken() override { return window_; }

  uint64_t RandomSeed() override {
    return static_cast<uint64_t>(MonotonicMicroseconds()) ^ (static_cast<uint64_t>(::getpid()) << 32) ^
           static_cast<uint64_t>(::time(nullptr));
  }

 private:
  void OpenAudio(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ == 0) {
      std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
      return;
    }
    SDL_PauseAudioDevice(audio_, 0);
  }

  void OpenPad() {
    if (SDL_NumJoysticks() <= 0) return;
    if (SDL_IsGameController(0)) {
      controller_ = SDL_GameControllerOpen(0);
    } else {
      joystick_ = SDL_JoystickOpen(0);
    }
  }

  void ClosePad() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  bool windowed_ = true;
  bool closed_ = false;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
