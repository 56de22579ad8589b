// Shared by the cutscene tests: the real program on the generated data set with hand-made cutscene maps
// beside it, lookups of the runner and its tasks, a probe script that exercises the runner's frame, and
// input taps for the keyboard and both kinds of pad.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "play/PlayTestSupport.h"
#include "screens/cutscenes/DemoSkipTask.h"
#include "screens/cutscenes/DemoTask.h"
#include "support/MapFixture.h"
#include "support/ScenarioHarness.h"

namespace cutscene_test {

using testing_support::ScenarioHarness;

template <class T>
T* FindTask() {
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      if (T* t = dynamic_cast<T*>(layer.tasks[i])) return t;
    }
  }
  return nullptr;
}

template <class T>
int CountTasks() {
  int n = 0;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) n += dynamic_cast<T*>(layer.tasks[i]) != nullptr ? 1 : 0;
  }
  return n;
}

inline int TaskCount() {
  int n = 0;
  for (UpdateLayer& layer : UpdateLayers) n += layer.count;
  return n;
}

inline DemoTask* Runner() { return FindTask<DemoTask>(); }
inline DemoSkipTask* Banner() { return FindTask<DemoSkipTask>(); }

// What the probe script saw in each of its updates.
struct ProbeBeat {
  int32_t step;
  int32_t frame;
};
inline std::vector<ProbeBeat>& ProbeLog() {
  static std::vector<ProbeBeat> log;
  return log;
}

// A skippable script in the common shape: banner and default fade-in in step 0, a 30-frame step 1, a step 2
// that keeps a scripted player's word busy, a step 3 that waits for good, and the default end.
inline void ProbeScript(DemoTask& d) {
  ProbeLog().push_back({d.phase, d.frame});
  switch (d.phase) {
    case 0:
      if (d.frame == 0) d.StartSkipBanner();
      d.FadeIn();
      break;
    case 1:
      if (d.frame == 30) d.MoveTo(2);
      break;
    case 2:
      d.slots[8] = InputBits::Right;
      d.slots[9] = InputBits::Left;
      if (d.frame == 100) d.MoveTo(3);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// A data root of the generated set where tests may add cutscene maps of any kind and replace or remove
// texts (the text folder is a real folder of links to the generated texts).
class CutsceneData {
 public:
  CutsceneData() {
    namespace fs = std::filesystem;
    const fs::path text = fs::path(data_.Path()) / "data" / "text";
    fs::remove(text);
    fs::create_directory(text);
    for (const auto& entry : fs::directory_iterator(fs::path(KURUVANE_RUN_DIR) / "data" / "text")) {
      fs::create_symlink(entry.path(), text / entry.path().filename());
    }
  }

  // A cutscene map of the kind, all floor, named "probe<kind>", leading to `next`.
  std::string WriteCutsceneMap(int32_t kind, const std::string& next = "s1") {
    testing_support::MapFixture m;
    m.name = "probe" + std::to_string(kind);
    m.kind = kind;
    m.next = next;
    m.music = "demo1";
    m.pictures = {"timeship", "cannon", "ufo"};
    m.tiles.assign(kLayerTileCount, 1);
    data_.Write(m);
    return m.name;
  }

  // Replaces a text in both languages (cp932 bytes), or removes it when `bytes` is null.
  void SetText(const std::string& name, const char* bytes) {
    namespace fs = std::filesystem;
    const fs::path text = fs::path(data_.Path()) / "data" / "text";
    for (const std::string& file : {name + ".txt", name + "_e.txt"}) {
      fs::remove(text / file);
      if (bytes != nullptr) {
        std::FILE* f = std::fopen((text / file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
      }
    }
  }

  ScenarioHarness::Options On(int32_t request, const std::string& map) const { return data_.On(request, map); }
  const std::string& Path() const { return data_.Path(); }

 private:
  play_test::StageDataRoot data_;
};

// Runs the real program on a cutscene map, with input helpers.
class CutsceneFixture : public ::testing::Test {
 protected:
  void Start(const std::string& map, platform::HeadlessConfig headless = {}, int32_t request = kSceneLoadMap,
             std::function<void()> beforeStart = nullptr) {
    ScenarioHarness::Options o = data_.On(request, map);
    o.headless = headless;
    o.beforeStart = std::move(beforeStart);
    harness_ = std::make_unique<ScenarioHarness>(o);
    harness_->Start();
  }
  // Starts a probe map of the kind with the probe script in place of the kind's own.
  void StartProbe(int32_t kind, platform::HeadlessConfig headless = {}) {
    ProbeLog().clear();
    Start(data_.WriteCutsceneMap(kind), headless);
    ASSERT_NE(Runner(), nullptr);
    Runner()->script = &ProbeScript;
  }

  ScenarioHarness& H() { return *harness_; }
  void Run(int frames) { ASSERT_EQ(H().RunFrames(frames), frames); }
  void RunUntil(const std::function<bool()>& condition, int maxFrames, const char* what) {
    ASSERT_TRUE(H().RunUntil(condition, maxFrames)) << what << " within " << maxFrames << " frames";
  }

  // One press of the pause control by the device in use: a frame held, a frame released.
  enum class Device { Keyboard, XInput, DirectInput };
  // The headless back end with the device's pad (none for the keyboard).
  static platform::HeadlessConfig PadOf(Device device) {
    using testing_support::HeadlessPad;
    return testing_support::WithPad(device == Device::XInput        ? HeadlessPad::XInput
                                    : device == Device::DirectInput ? HeadlessPad::DirectInput
                                                                    : HeadlessPad::None);
  }
  void PressPause(Device device = Device::Keyboard) {
    SetPause(device, true);
    Run(1);
    SetPause(device, false);
    Run(1);
  }
  void SetPause(Device device, bool down) {
    platform::HeadlessBackend& b = H().Backend();
    switch (device) {
      case Device::Keyboard:
        if (down) {
          H().PressKey(KeyConfig.keyPause);
        } else {
          H().ReleaseKey(KeyConfig.keyPause);
        }
        break;
      case Device::XInput:
        b.xpad.buttons[XInputButton::Start] = down ? 1 : 0;
        break;
      case Device::DirectInput:
        b.dpad.buttons[9] = down ? 0x80 : 0;  // mask 0x2000, the tenth button
        break;
    }
  }
  void TapDecide() { H().TapKey(KeyCode::Z); }

  CutsceneData data_;
  std::unique_ptr<ScenarioHarness> harness_;
};

}  // namespace cutscene_test
