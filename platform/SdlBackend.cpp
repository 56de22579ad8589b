// The real back end: an SDL window with the 800 x 600 picture fitted into it, the keyboard, the first
// game pad (as a game controller, or as a plain joystick), the audio device and the system clock.
//
// The picture is drawn in software already, so it goes straight into the window's own surface: SDL would
// otherwise back that surface (and any renderer) with an OpenGL texture, which on a machine without a
// GPU costs several times the drawing itself. Scaled full screen stays in software too: a nearest blit
// at whole multiples (sharp), a linear stretch otherwise; without a GPU either is far cheaper than
// OpenGL's upload, filtered draw and swap.
#include <SDL.h>
#include <errno.h>
#include <malloc.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "platform/AudioMixer.h"
#include "platform/Backend.h"
#include "platform/ScanCodes.h"
#include "platform/SpinMargin.h"
#include "platform/X11WindowSize.h"

namespace platform {
namespace {

// SDL's account of what failed; where memory ran out it may have none to give.
const char* SdlError() {
  const char* error = SDL_GetError();
  return error != nullptr ? error : "unknown";
}

int64_t MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The processor's hint that this is a wait loop (it spends less power and leaves its core's sibling
// more room); a no-op elsewhere.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// What sched_setattr takes (its first version). For a normal thread, Linux 6.12 and later read
// runtimeNs as the thread's time slice; earlier kernels ignore it.
struct SchedulerAttributes {
  uint32_t size = sizeof(SchedulerAttributes);
  uint32_t policy = SCHED_OTHER;
  uint64_t flags = 0;
  int32_t nice = 0;
  uint32_t priority = 0;
  uint64_t runtimeNs = 0;
  uint64_t deadlineNs = 0;
  uint64_t periodNs = 0;
};
static_assert(sizeof(SchedulerAttributes) == 48);

// Frames start on time when the game's thread wakes on time. The timer slack (50 us by default) lets
// the kernel end a sleep up to that much late, so it goes down to 1 ns. A short time slice (0.3 ms, the
// usual being 3 ms) lets the woken thread take a processor sooner from work that runs long slices on
// a busy machine. Both leave the thread's share of the processor as it is. A thread that was given
// another policy or a nice value keeps them.
void AskForPunctualWakeUps() {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  if (sched_getscheduler(0) != SCHED_OTHER) return;
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (errno != 0) return;
  SchedulerAttributes attributes;
  attributes.nice = nice;  // kept as it is
  attributes.runtimeNs = 300000;
  syscall(SYS_sched_setattr, 0, &attributes, 0U);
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

// SDL falls back to drivers that open no window at all when it finds no display; the game would then
// run unseen until killed.
bool DriverShowsAnything(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* hidden : {"offscreen", "dummy", "evdev"}) {
    if (std::strcmp(driver, hidden) == 0) return false;
  }
  return true;
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override { Shutdown(); }

  bool Start(const std::string& titleUtf8, bool windowed, AudioMixer& mixer) override {
    // Freed memory stays with the program for the next allocation instead of going back to the system and
    // faulting in afresh, page by page: start-up frees large passing buffers (the font file, files read
    // whole) that the pictures and sounds loaded after them reuse.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    AskForPunctualWakeUps();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL video could not start: %s\n", SdlError());
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* askedFor = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // SDL_VIDEODRIVER, when set
    if (!DriverShowsAnything(driver) && (askedFor == nullptr || *askedFor == '\0')) {
      std::fprintf(stderr,
                   "Kuruvane found no display to open its window on: it needs an X11 or Wayland display "
                   "(DISPLAY or WAYLAND_DISPLAY). To run it anyway, choose a video driver in SDL_VIDEODRIVER.\n");
      SDL_Quit();
      return false;
    }
    // Read when the window's surface is first made. X11 has a surface of its own; drivers without one
    // (Wayland) keep SDL's choice, a texture, which is the only surface they can give.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    windowed_ = windowed;
    window_ = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                               kScreenHeight, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
      std::fprintf(stderr, "SDL window could not open: %s\n", SdlError());
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
      SDL_Quit();
      return false;
    }
    MeasureWindow();
    OpenAudio(mixer);
    OpenPad();
    started_ = true;
    return true;
  }

  void Shutdown() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    ClosePad();
    if (source_) SDL_FreeSurface(source_);
    if (window_) SDL_DestroyWindow(window_);
    source_ = nullptr;
    window_ = nullptr;
    shown_ = Layout{};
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
    MeasureWindow();
  }

  bool Pump() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT: MeasureWindow(); break;  // resized, shown, uncovered: paint it all again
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
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    // Only the part of the surface that the window really covers is seen.
    const int outW = std::min(surface->w, realWidth_), outH = std::min(surface->h, realHeight_);
    const Layout layout = Fit(surface, outW, outH);
    const bool repaint = layout != shown_;
    if (repaint) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars, once
      shown_ = layout;
    }
    const SDL_Rect& dest = layout.picture;
    if (dest.w == kScreenWidth && dest.h == kScreenHeight) {
      auto* out = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(dest.y) * surface->pitch +
                  static_cast<ptrdiff_t>(dest.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(kScreenWidth, kScreenHeight, SDL_PIXELFORMAT_RGB888, pixels, kScreenWidth * 4,
                        surface->format->format, out, surface->pitch);
    } else if (SDL_Surface* source = Source(pixels)) {
      SDL_Rect to = dest;
      const bool whole = dest.w % kScreenWidth == 0 && dest.w / kScreenWidth == dest.h / kScreenHeight;
      if (whole || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_BlitScaled(source, nullptr, surface, &to);  // nearest neighbour
      } else {
        SDL_SoftStretchLinear(source, nullptr, surface, &to);
      }
    }
    const SDL_Rect all{0, 0, outW, outH};
    SDL_UpdateWindowSurfaceRects(window_, repaint ? &all : &dest, 1);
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
    // then spin the last stretch for an exact frame edge.
    const int64_t wake = deadline - margin_.Microseconds();
    if (wake > MonotonicMicroseconds()) {
      const timespec at{static_cast<time_t>(wake / 1000000), static_cast<long>((wake % 1000000) * 1000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
      }
      margin_.Woke(wake, MonotonicMicroseconds());
    }
    while (MonotonicMicroseconds() < deadline) SpinPause();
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
      std::fprintf(stderr, "No sound: %s\n", SdlError());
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
      std::fprintf(stderr, "No sound: %s\n", SdlError());
      return;
    }
    SDL_PauseAudioDevice(audio_, 0);
  }

  struct Layout {
    SDL_Surface* surface = nullptr;
    SDL_Rect picture{0, 0, 0, 0};
    int generation = 0;  // window events since start
    bool operator!=(const Layout& o) const {
      return surface != o.surface || generation != o.generation || picture.x != o.picture.x ||
             picture.y != o.picture.y || picture.w != o.picture.w || picture.h != o.picture.h;
    }
  };

  // The picture fitted into w x h with its aspect kept, centred between black bars.
  Layout Fit(SDL_Surface* surface, int w, int h) const {
    const double scale = std::min(w / double(kScreenWidth), h / double(kScreenHeight));
    Layout layout;
    layout.surface = surface;
    layout.generation = windowEvents_;
    layout.picture.w = std::max(1, static_cast<int>(kScreenWidth * scale));
    layout.picture.h = std::max(1, static_cast<int>(kScreenHeight * scale));
    layout.picture.x = std::max(0, (w - layout.picture.w) / 2);
    layout.picture.y = std::max(0, (h - layout.picture.h) / 2);
    return layout;
  }

  // The game's picture as an SDL surface, for the scaled blits; made again only if its memory moves.
  SDL_Surface* Source(const uint32_t* pixels) {
    if (source_ != nullptr && source_->pixels != pixels) {
      SDL_FreeSurface(source_);
      source_ = nullptr;
    }
    if (source_ == nullptr) {
      source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), kScreenWidth, kScreenHeight, 32,
                                                   kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    }
    return source_;
  }

  // The window's real size (see X11WindowSize), and a full repaint at the next frame.
  void MeasureWindow() {
    ++windowEvents_;
    SDL_GetWindowSizeInPixels(window_, &realWidth_, &realHeight_);
    X11WindowSize(window_, &realWidth_, &realHeight_);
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
  SDL_Surface* source_ = nullptr;  // wraps the game's picture
  Layout shown_;                   // what the surface holds outside the picture
  int windowEvents_ = 0;
  int realWidth_ = kScreenWidth, realHeight_ = kScreenHeight;
  SpinMargin margin_;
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
