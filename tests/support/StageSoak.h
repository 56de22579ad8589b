// The stage soak's driver, shared by the soak program and the soak-frame benchmark: the real program,
// headless, plays one stage map under seeded random input; whenever the scene leaves the stage (a clear, a
// miss that ends the run, a cutscene) a new run starts on the same map.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "support/ScenarioHarness.h"

class MapData;
class StageStartTask;

namespace testing_support {

// Random input with held directions, tapped shots and held dig and fill, like a restless player: arrows,
// shot, dig, fill, shield, teleport and flash (no pause, no F2, no Escape).
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : random_(seed) {}
  void Next(ScenarioHarness& h);

 private:
  bool Chance(int oneIn) { return Below(oneIn) == 0; }
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  void Tap(ScenarioHarness& h, int key, int oneIn, bool& held);
  void Hold(ScenarioHarness& h, int key, int& frames);

  std::mt19937 random_;
  bool shotHeld_ = false, shieldHeld_ = false, teleportHeld_ = false, flashHeld_ = false;
  int digFrames_ = 0, fillFrames_ = 0;
};

// The stage flow of the running scene, if any.
StageStartTask* RunningStageFlow();

// What the driver reports after every frame.
struct SoakFrame {
  int64_t index = 0;
  MapData* stage = nullptr;  // the soaked stage's map while the scene plays it, otherwise nullptr
  bool restarted = false;    // the first frame on the stage after the driver started a new run
  bool sceneBuilt = false;   // the frame built the stage's scene (a new run, or the stage again after a miss)
  double micros = 0;         // the frame's time on the program's thread: input, update and drawing
  double cpuMicros = 0;      // the program thread's processor time in that frame
};

// Plays map `name` (a map of the folder `dataRoot`) for `frames` frames from a new run. `beforeEachStart`
// (if any) sets the game up before the first start and before every start again. `afterFrame` returns
// false to stop at once. False when the map is missing, the program ended or `afterFrame` stopped.
bool PlayStageSoak(const std::string& dataRoot, const std::string& name, uint32_t seed, int64_t frames,
                   void (*beforeEachStart)(), const std::function<bool(const SoakFrame&)>& afterFrame);

}  // namespace testing_support
