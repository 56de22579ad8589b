// Frames of the final boss stage (the generated arcade map a31) under a seeded random player, headless:
// input, the table passes, collisions, every update and the whole drawing, timed one by one from the moment
// the boss opens play. The stage is started again whenever it ends, and the player is kept alive so the
// fight goes on; a helping hand knocks an idle leg into a hole now and then and fills it, so the frames
// include the legs' chains blowing up, the hops, the defeat with its explosions and rubble, and the census. Reported: the 99th percentile and the mean of the frame time
// as shares of the 16,666 us frame budget (the target for the 99th percentile is below 1/8, 0.125).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchGame.h"
#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/ProgramEntry.h"
#include "framework/SceneTasks.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "framework/Collision.h"
#include "play/aliens/FinalUfoFootTask.h"
#include "play/aliens/FinalUfoTask.h"

namespace {

constexpr int kKeys[] = {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right, KeyCode::Z,
                         KeyCode::X,  KeyCode::C,    KeyCode::A,    KeyCode::S,     KeyCode::D};

struct BossStage {
  MapData map;
  platform::HeadlessBackend* backend = nullptr;
  std::mt19937 random{131};
  bool ready = false;

  BossStage() {
    platform::HeadlessConfig config;
    config.randomSeed = 131;
    backend = bench_game::StartHeadlessGame(config);
    if (backend == nullptr) return;
    LoadSoundEffects();
    ready = Begin();
  }

  ~BossStage() {
    DeleteAllCharacters();
    map.Reset();
    ShutdownPlatform();
  }

  // The stage from its banner until the boss has opened play.
  bool Begin() {
    DeleteAllCharacters();
    map.Reset();
    SceneRequest = kSceneNone;
    return bench_game::StartStage(map, "a31", 3000);
  }

  void Frame() { bench_game::Frame(map); }

  // Every 120 frames a complete hole left of an idle leg and a shock wave pushing it in; filled 90 frames
  // later while the leg is in it.
  void Help() {
    ++helpFrames;
    LayerData& layer = map.layers[0];
    if (pendingTile >= 0 && helpFrames >= fillAt) {
      if (layer.trapped[pendingTile]) {
        layer.holeDepth[pendingTile] = 0;
        layer.tiles[pendingTile] = layer.tiles[pendingTile] >= 28 ? 17 : 1;
      }
      pendingTile = -1;
    }
    if (helpFrames % 120 != 0 || pendingTile >= 0) return;
    for (int i = 0; i < UpdateLayers[2].count; ++i) {
      auto* leg = dynamic_cast<FinalUfoFootTask*>(UpdateLayers[2].tasks[i]);
      if (leg == nullptr || leg->state != AlienWalk || leg->phase != 0 || leg->lift != 0 || *leg->legCommand != 0) {
        continue;
      }
      const int t = layer.TileIndex(FloorToInt(leg->x - 20) - ViewOffset.x, FloorToInt(leg->y + 20) - ViewOffset.y);
      if (t < 0 || layer.TileClassOf(t) != kTileFloor || layer.presence[t] || layer.burning[t]) continue;
      layer.holeDepth[t] = 70;
      layer.tiles[t] = layer.tiles[t] == 17 ? 31 : 15;
      leg->hitResult = kHitByWave;
      leg->pushCode = 5;
      pendingTile = t;
      fillAt = helpFrames + 90;
      return;
    }
  }
  int64_t helpFrames = 0;
  int pendingTile = -1;
  int64_t fillAt = 0;

  // A restless player: a held direction changed now and then, the action keys tapped or held.
  void NextInput() {
    if (random() % 20 == 0) {
      for (int k = 0; k < 4; ++k) backend->keys[kKeys[k]] = 0;
      const int pick = static_cast<int>(random() % 5);
      if (pick < 4) backend->keys[kKeys[pick]] = 1;
    }
    for (int k = 4; k < 10; ++k) {
      if (random() % (k == 5 || k == 6 ? 40 : 10) == 0) backend->keys[kKeys[k]] ^= 1;
    }
  }
};

void BM_BossFrame(benchmark::State& state) {
  BossStage stage;
  if (!stage.ready) {
    state.SkipWithError("the boss stage a31 of the generated data set could not be started");
    return;
  }
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  double tasks = 0;
  int starts = 0, defeats = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (SceneRequest != kSceneNone) {
      ++starts;
      stage.pendingTile = -1;
      if (!stage.Begin()) {
        state.SkipWithError("the boss stage could not be started again");
        break;
      }
    }
    StageState.hp = 3;  // the fight goes on
    stage.NextInput();
    stage.Help();
    for (int i = 0; i < UpdateLayers[8].count; ++i) {
      const auto* body = dynamic_cast<const FinalUfoTask*>(UpdateLayers[8].tasks[i]);
      if (body != nullptr && body->phase == FinalUfoTask::kDefeat && body->frame == 240) ++defeats;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    stage.Frame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    micros.push_back(took.count());
    for (const UpdateLayer& l : UpdateLayers) tasks += l.count;
  }
  if (micros.empty()) return;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters["p99_us"] = p99;
  state.counters["p99_share_of_frame"] = p99 / 16666.0;
  state.counters["mean_share_of_frame"] = sum / static_cast<double>(micros.size()) / 16666.0;
  state.counters["tasks"] = tasks / static_cast<double>(micros.size());
  const FinalUfoTask* body = nullptr;
  for (int i = 0; i < UpdateLayers[8].count && body == nullptr; ++i) {
    body = dynamic_cast<const FinalUfoTask*>(UpdateLayers[8].tasks[i]);
  }
  state.counters["boss_legs_standing"] = body != nullptr ? body->legsStanding : -1;
  state.counters["boss_defeats"] = defeats;
  state.counters["restarts"] = starts;
}
BENCHMARK(BM_BossFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
