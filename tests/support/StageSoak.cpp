/*
 * Plays one stage map under seeded random input through the scenario harness, one frame at a time.
 * Before each frame PlayStageSoak finds the map the scene plays (SceneMap, which asks
 * RunningStageFlow first and then a player task). On the stage, RandomPlayer sets the keys for
 * that frame. Anywhere else, the keys are released and a new run on the same map is requested
 * once. After each frame the caller's afterFrame gets the frame's times, whether the stage is
 * showing and whether its scene was just built. RandomPlayer keeps each key's held state from call
 * to call, so it must be asked once per frame.
 */
#include "support/StageSoak.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"

namespace testing_support {

namespace {

// The order fixes which arrow each pick of 0 to 3 in Next presses.
constexpr int kDirectionKeys[4] = {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right};

// The map the scene plays: the stage flow's, or the player's where a scene has no flow.
MapData* SceneMap() {
  // A running stage flow's map wins; only without one is layer 1 searched, and its first
  // PlayerTask gives the map.
  if (const StageStartTask* flow = RunningStageFlow()) return flow->map;
  const UpdateLayer& l = UpdateLayers[1];
  for (int i = 0; i < l.count; ++i) {
    if (auto* p = dynamic_cast<PlayerTask*>(l.tasks[i])) return p->map;
  }
  return nullptr;
}

}  // namespace

void RandomPlayer::Next(ScenarioHarness& h) {
  // About one frame in twenty, all four arrows are released and Below(5) chooses again: 0 to 3
  // holds one arrow (2 holds Left), 4 leaves all of them up. Between changes the chosen arrow
  // stays down.
  if (Chance(20)) {
    for (int k : kDirectionKeys) h.ReleaseKey(k);
    const int pick = Below(5);
    if (pick < 4) h.PressKey(kDirectionKeys[pick]);
  }
  Tap(h, KeyCode::Z, 8, shotHeld_);
  Hold(h, KeyCode::X, digFrames_);
  Hold(h, KeyCode::C, fillFrames_);
  Tap(h, KeyCode::A, 90, shieldHeld_);
  Tap(h, KeyCode::S, 240, teleportHeld_);
  Tap(h, KeyCode::D, 400, flashHeld_);
}

// A tap presses on a one-in-oneIn frame and releases on the very next call. So the key is never
// down two frames running, and at least one frame up lies between presses.
void RandomPlayer::Tap(ScenarioHarness& h, int key, int oneIn, bool& held) {
  if (held) {
    h.ReleaseKey(key);
    held = false;
  } else if (Chance(oneIn)) {
    h.PressKey(key);
    held = true;
  }
}

// `frames` counts down the rest of a hold, and the key is released on the call that brings it to
// zero. A new hold of 20 to 89 frames starts about once in ninety idle calls: a start value of 20
// keeps the key down for 20 frames.
void RandomPlayer::Hold(ScenarioHarness& h, int key, int& frames) {
  if (frames > 0) {
    if (--frames == 0) h.ReleaseKey(key);
  } else if (Chance(90)) {
    frames = 20 + Below(70);
    h.PressKey(key);
  }
}

// Only layer 8 is searched; the first StageStartTask there is returned, or nullptr if there is
// none.
StageStartTask* RunningStageFlow() {
  const UpdateLayer& l = UpdateLayers[8];
  for (int i = 0; i < l.count; ++i) {
    if (auto* flow = dynamic_cast<StageStartTask*>(l.tasks[i])) return flow;
  }
  return nullptr;
}

bool PlayStageSoak(const std::string& dataRoot, const std::string& name, uint32_t seed, int64_t frames,
                   void (*beforeEachStart)(), const std::function<bool(const SoakFrame&)>& afterFrame) {
  // Checked before the program starts, so a missing map fails at once with a message.
  if (!std::filesystem::exists(std::filesystem::path(dataRoot) / "data" / "map" / (name + ".dat"))) {
    std::fprintf(stderr, "stage soak: no map %s in %s\n", name.c_str(), dataRoot.c_str());
    return false;
  }
  ScenarioHarness::Options options;
  options.dataRoot = dataRoot;
  options.firstRequest = 3;
  options.firstMap = name;
  // Both the back end's seed and the player's seed are derived from `seed`, so one number sets the
  // game's randomness and the input.
  options.headless.randomSeed = 1000 + static_cast<uint64_t>(seed);
  options.headless.decodeTunesOnWorker = true;  // as the real back end does
  ScenarioHarness h(options);
  h.Start();
  // The program is parked before its first frame, its start-up done.
  if (beforeEachStart != nullptr) beforeEachStart();
  RandomPlayer player(seed * 7919u);

  // True from the request for a new run until the stage is reached again, so the request is issued
  // only once on the way back.
  bool restarting = false;
  const StageStartTask* lastFlow = nullptr;
  for (int64_t f = 0; f < frames; ++f) {
    MapData* map = SceneMap();
    // Matched by name, so another map does not count even while a stage flow runs.
    const bool onStage = map != nullptr && std::strcmp(map->name, name.c_str()) == 0;
    bool restarted = false;
    if (!onStage) {
      // Anything else (the next map, a cutscene, the title after GAME OVER): the stage again, a new run.
      if (!restarting) {
        // The keys are released first so that nothing held carries into the new run. NextMapName
        // names the stage for the new run, and snprintf cuts a name longer than the buffer.
        h.ReleaseAllKeys();
        std::snprintf(NextMapName, sizeof NextMapName, "%s", name.c_str());
        if (beforeEachStart != nullptr) beforeEachStart();
        RunState.lives = 3;
        SceneRequest = kSceneNewRun;
        restarting = true;
      }
    } else {
      // `restarted` is true only on the first frame back on the stage after the driver asked for a
      // new run.
      restarted = restarting;
      restarting = false;
      player.Next(h);
    }
    // RunFrames returns fewer than 1 once the program has ended.
    if (h.RunFrames(1) != 1) {
      std::fprintf(stderr, "stage soak: %s: the program ended at frame %lld\n", name.c_str(),
                   static_cast<long long>(f));
      return false;
    }
    SoakFrame frame;
    frame.index = f;
    frame.micros = h.LastFrameMicros();
    frame.cpuMicros = h.LastFrameCpuMicros();
    frame.restarted = restarted;
    // Read again after the frame, because the frame may have changed the scene.
    map = SceneMap();
    frame.stage = map != nullptr && std::strcmp(map->name, name.c_str()) == 0 ? map : nullptr;
    const StageStartTask* flow = RunningStageFlow();
    // A flow pointer unlike last frame's marks a new flow task. Phase 0 at frame 0 marks a flow
    // that has started over.
    frame.sceneBuilt = flow != nullptr && (flow != lastFlow || (flow->phase == 0 && flow->frame == 0));
    lastFlow = flow;
    // Returning here leaves the closing of the program to the harness's destructor.
    if (!afterFrame(frame)) return false;
  }
  h.CloseAndWait();
  return true;
}

}  // namespace testing_support
