// Window and frame, time, chance and the message box: the operations that go through the back end.
#include <atomic>
#include <memory>
#include <random>
#include <string>

#include "platform/AudioMixer.h"
#include "platform/Backend.h"
#include "platform/Cp932.h"
#include "platform/FontRenderer.h"
#include "platform/HeadlessBackend.h"
#include "platform/MusicPlayer.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/PlatformPart.h"
#include "platform/SoftwareRenderer.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend();  // SdlBackend.cpp

namespace {

struct CoreState {
  std::unique_ptr<Backend> backend;
  HeadlessBackend* headless = nullptr;
  std::string titleUtf8;
  bool windowed = true;
  bool started = false;
  std::mt19937_64 random{0x6b75727576616e65ULL};
};

CoreState& Core() {
  static CoreState state;
  return state;
}

}  // namespace

Backend& CurrentBackend() {
  CoreState& core = Core();
  if (!core.backend) core.backend = MakeSdlBackend();
  return *core.backend;
}

void InstallBackend(Backend* backend) {
  CoreState& core = Core();
  core.backend.reset(backend);
  core.headless = dynamic_cast<HeadlessBackend*>(backend);
  core.started = false;
}

HeadlessBackend& UseHeadlessBackend(const HeadlessConfig& config) {
  auto* backend = new HeadlessBackend(config);
  InstallBackend(backend);
  Core().random.seed(config.randomSeed);
  return *backend;
}

HeadlessBackend* CurrentHeadlessBackend() { return Core().headless; }

bool PlatformStarted() { return Core().started; }

namespace {
std::atomic<PartName> failingPart{PartName::None};
}  // namespace

void FailMakingPart(PartName part) { failingPart.store(part, std::memory_order_relaxed); }

PartName PartFailingToBeMade() { return failingPart.load(std::memory_order_relaxed); }

const std::string& WindowTitleUtf8() { return Core().titleUtf8; }

}  // namespace platform

using platform::Core;
using platform::CurrentBackend;

int EnableLogFile(int) { return 0; }  // the layer keeps no log file

int SelectScreenMode(int width, int height, int, int) {
  return width == kScreenWidth && height == kScreenHeight ? 0 : -1;
}

int ChangeWindowMode(int windowed) {
  Core().windowed = windowed != 0;
  if (Core().started) CurrentBackend().SetWindowed(windowed != 0);
  return 0;
}

int StartPlatform() {
  auto& core = Core();
  if (core.started) return 0;
  platform::Backend& backend = CurrentBackend();
  if (!backend.Start(core.titleUtf8, core.windowed, platform::Mixer())) return -1;
  core.random.seed(backend.RandomSeed());
  core.started = true;
  return 0;
}

int SetWindowTitle(const char* cp932Text) {
  auto& core = Core();
  core.titleUtf8 = platform::Cp932ToUtf8(cp932Text);
  if (core.started) CurrentBackend().SetTitle(core.titleUtf8);
  return 0;
}

void* QueryWindowHandle() { return Core().started ? CurrentBackend().WindowToken() : nullptr; }

int PumpMessages() {
  if (!Core().started) return -1;
  platform::PollTuneDecoding();
  return CurrentBackend().Pump() ? 0 : -1;
}

// Takes down only the parts that were made, and makes none: it also ends a start-up that ran out of memory
// making one of them. The mixer goes once the device has stopped pulling from it; each part is made anew
// should the platform start again.
int ShutdownPlatform() {
  auto& core = Core();
  platform::ResetMusicLayer();
  platform::ReleaseAllSounds();
  if (core.started) CurrentBackend().Shutdown();
  core.started = false;
  platform::FontsPart().Unmake();
  platform::RendererPart().Unmake();
  platform::MixerPart().Unmake();
  return 0;
}

int PresentFrame() {
  if (!Core().started) return -1;
  CurrentBackend().Present(platform::PresentedPixels());
  return 0;
}

int ClearScreenLog() { return 0; }  // the layer draws no on-screen log

int64_t ReadMicrosecondClock(int) { return CurrentBackend().NowMicroseconds(); }

void WaitUntilMicroseconds(int64_t deadline) { CurrentBackend().WaitUntil(deadline); }

int ReadLocalDateTime(LocalDateTime* time) {
  if (time == nullptr) return -1;
  CurrentBackend().LocalTime(time);
  return 0;
}

int RandomInt(int n) {
  if (n <= 0) return 0;
  // Rejection keeps it uniform; written out (not a std distribution) so a seed gives the same draws
  // with every standard library.
  const uint64_t bound = static_cast<uint64_t>(n) + 1;
  const uint64_t threshold = (0 - bound) % bound;
  uint64_t r;
  do {
    r = Core().random();
  } while (r < threshold);
  return static_cast<int>(r % bound);
}

int MessageBoxA(void*, const char* text, const char* caption, unsigned) {
  CurrentBackend().ShowMessage(platform::Cp932ToUtf8(text), platform::Cp932ToUtf8(caption));
  return 1;
}
