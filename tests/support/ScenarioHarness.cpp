// The scenario harness: the program on a second thread, handing control back and forth at every frame.
#include "support/ScenarioHarness.h"

#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/ProgramEntry.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/PlatformInternal.h"
#include "play/aliens/WarpReservations.h"
#include "tools/writers/PngWriter.h"

namespace testing_support {

// Puts back every global the program touches, so that each scenario starts as a fresh process
// would; Start calls it before the program thread begins.
void RestoreWholeProgramState() {
  RestoreProgramStartState();
  Settings = SettingsGroup{};
  InputState = InputStateGroup{};
  std::memset(SoundEffect::effectHandles, 0, sizeof SoundEffect::effectHandles);
  std::memset(SoundEffect::effectVolume, 0, sizeof SoundEffect::effectVolume);
  SoundEffect::masterEffectVolume = 1.0f;
  SoundEffect::currentTune[0] = '\0';
  GameFonts::DefaultFont = GameFonts::EdgeFont = GameFonts::LargeFont = GameFonts::SmallFont = 0;
  CommonPictures::common = CommonPictures::kyo = CommonPictures::kebiishi = CommonPictures::molly = 0;
  CommonPictures::frame = 0;
  UiPictures::font10 = UiPictures::font20 = UiPictures::frame = 0;
  std::memset(UiPictures::portraits, 0, sizeof UiPictures::portraits);
  std::memset(UiPictures::portraitWidths, 0, sizeof UiPictures::portraitWidths);
  std::memset(UiPictures::faces, 0, sizeof UiPictures::faces);
  DeleteAllCharacters();
  ClearDrawLists();
  std::memset(WarpReservations, 0, sizeof WarpReservations);
}

ScenarioHarness::ScenarioHarness() : ScenarioHarness(Options{}) {}

ScenarioHarness::ScenarioHarness(Options options) : options_(std::move(options)) {}

ScenarioHarness::~ScenarioHarness() {
  if (started_ && !finished_) CloseAndWait();
  if (thread_.joinable()) thread_.join();
}

// Builds a run folder, resets the globals, sets the first scene and map, and installs the headless
// backend. It then starts the program thread and blocks until the program parks at its first frame
// boundary or ends. A second call throws.
void ScenarioHarness::Start() {
  if (started_) throw std::logic_error("the program is already running");
  folder_ = std::make_unique<TempFolder>(true);
  namespace fs = std::filesystem;
  for (const char* sub : {"data", "bgm"}) {
    const fs::path target = fs::path(options_.dataRoot) / sub;
    // Only folders that exist under the data root are linked, so a root without bgm still runs.
    if (fs::exists(target)) fs::create_directory_symlink(target, fs::path(folder_->Path()) / sub);
  }
  RestoreWholeProgramState();
  SceneRequest = options_.firstRequest;
  std::strncpy(NextMapName, options_.firstMap.c_str(), sizeof NextMapName - 1);
  backend_ = &platform::UseHeadlessBackend(options_.headless);
  // onPump runs on the program thread at each frame boundary, where OnPump holds it until
  // RunFrames lets it go.
  backend_->onPump = [this] { OnPump(); };
  started_ = true;
  // started_ is already set here, so the destructor closes a program that is running.
  thread_ = std::thread([this] { ProgramThread(); });
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait(lock, [this] { return programParked_ || finished_; });
}

// Runs the program to its end, then under the lock records the exit code and marks it finished,
// waking a Start or RunFrames that is waiting.
void ScenarioHarness::ProgramThread() {
  if (options_.beforeStart) options_.beforeStart();
  const int code = WinMain();
  std::lock_guard<std::mutex> lock(mutex_);
  exitCode_ = code;
  finished_ = true;
  programParked_ = false;
  cv_.notify_all();
}

namespace {

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace

// Clock readings come before the lock is taken, so time spent waiting for the lock is not charged
// to the frame. A frame runs from the last release to this boundary, in wall time and in this
// thread's CPU time.
void ScenarioHarness::OnPump() {
  const auto frameEnd = std::chrono::steady_clock::now();
  const double frameEndCpu = ThreadCpuMicros();
  std::unique_lock<std::mutex> lock(mutex_);
  lastFrameMicros_ = std::chrono::duration<double, std::micro>(frameEnd - frameStart_).count();
  lastFrameCpuMicros_ = frameEndCpu - frameStartCpuMicros_;
  programParked_ = true;
  // Clearing programMayRun_ is what RunFrames waits for: it shows the program reached a new
  // boundary, not the one it was just released from.
  programMayRun_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return programMayRun_; });
  programParked_ = false;
  frameStart_ = std::chrono::steady_clock::now();
  frameStartCpuMicros_ = ThreadCpuMicros();
}

// Gives the number of frames that ran, fewer than n once the program ends; each completed frame
// also adds one to frames_.
int ScenarioHarness::RunFrames(int n) {
  int run = 0;
  for (; run < n; ++run) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_) break;
    programMayRun_ = true;
    cv_.notify_all();
    // Wait until the program has left this boundary and parked at the next one (or ended).
    cv_.wait(lock, [this] { return (!programMayRun_ && programParked_) || finished_; });
    if (finished_) break;
    ++frames_;
  }
  return run;
}

// The condition is checked before each frame and once more at the end. It gives true as soon as
// the condition holds, and the last check when the program ends or maxFrames frames have run.
bool ScenarioHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    if (RunFrames(1) == 0) return condition();
  }
  return condition();
}

// Marks the backend closed under the lock, then steps frames until the program notices and
// returns, joins its thread and gives its exit code.
int ScenarioHarness::CloseAndWait() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    backend_->closed = true;
  }
  while (!finished_) RunFrames(1);
  if (thread_.joinable()) thread_.join();
  return exitCode_;
}

// Ends the program through its Escape handling instead of a window close, stepping frames until it
// returns.
int ScenarioHarness::EscapeAndWait() {
  PressKey(KeyCode::Escape);
  while (!finished_) RunFrames(1);
  if (thread_.joinable()) thread_.join();
  return exitCode_;
}

void ScenarioHarness::ReleaseAllKeys() { std::memset(backend_->keys, 0, sizeof backend_->keys); }

// One frame with the key down and one with it up, so the program sees it pressed and then
// released.
void ScenarioHarness::TapKey(int code) {
  PressKey(code);
  RunFrames(1);
  ReleaseKey(code);
  RunFrames(1);
}

uint32_t ScenarioHarness::Pixel(int x, int y) const { return platform::ReadPixel(kBackBuffer, x, y); }

bool ScenarioHarness::SavePicture(const std::string& path) const {
  int w = 0, h = 0;
  const uint32_t* pixels = platform::GraphicPixels(kBackBuffer, &w, &h);
  if (pixels == nullptr) return false;
  tools::Image image(w, h);
  // Every pixel is written with full alpha whatever its top byte holds, so the saved PNG is
  // opaque.
  for (int i = 0; i < w * h; ++i) image.pixels[static_cast<size_t>(i)] = pixels[i] | 0xFF000000u;
  return tools::WritePng(path, image);
}

// Only the chosen pad kind is enabled, and neither is enabled for any other value.
platform::HeadlessConfig WithPad(HeadlessPad pad) {
  platform::HeadlessConfig config;
  config.xinputPad = pad == HeadlessPad::XInput;
  config.directInputPad = pad == HeadlessPad::DirectInput;
  return config;
}

}  // namespace testing_support
