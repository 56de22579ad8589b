// One frame of story stage 12 in play with its whole line-up walking, headless: input, the table passes,
// collisions, every update and the whole drawing, reported as a share of the 16,666 us frame budget; the
// same frame under heavy enemy fire (300 small bullets with their trails, 20 lasers, 4 big balls).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "BenchGame.h"
#include "framework/Character.h"
#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/ProgramEntry.h"
#include "framework/SceneTasks.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"
#include "play/aliens/AlienFactory.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"

namespace {

using bench_game::Frame;

StageStartTask* Flow() {
  const UpdateLayer& l = UpdateLayers[8];
  for (int i = 0; i < l.count; ++i) {
    if (auto* flow = dynamic_cast<StageStartTask*>(l.tasks[i])) return flow;
  }
  return nullptr;
}

// Stage 12 from its banner to play, in the generated data set, with its whole line-up placed.
struct Stage12 {
  MapData map;
  bool ready = false;

  Stage12() {
    if (bench_game::StartHeadlessGame() == nullptr) return;
    ready = bench_game::StartStage(map, "s12", 2000) && Flow() != nullptr;
  }

  ~Stage12() {
    DeleteAllCharacters();
    map.Reset();
    ShutdownPlatform();
  }

  // Keeps the player alive: an alien about to reach it goes back to its slot.
  void KeepPlayerFree() {
    const UpdateLayer& aliens = UpdateLayers[2];
    for (int i = 0; i < aliens.count; ++i) {
      Character* a = aliens.tasks[i];
      if (std::fabs(a->x - StageState.playerX) + std::fabs(a->y - StageState.playerY) < 100) {
        a->x = SlotX(i % 15, &map);
        a->y = SlotY(i % 15, &map);
        a->vx = a->vy = 0;
        a->phase = 0;
      }
    }
  }
};

void BM_StageFrame(benchmark::State& state) {
  Stage12 stage;
  if (!stage.ready) {
    state.SkipWithError("story stage 12 of the generated data set could not be started");
    return;
  }
  double ratioSum = 0;
  for (auto _ : state) {
    stage.KeepPlayerFree();
    const auto start = std::chrono::steady_clock::now();
    Frame(stage.map);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    ratioSum += took.count() / 16666.0;
  }
  int walking = 0;
  for (int i = 0; i < UpdateLayers[2].count; ++i) {
    walking += UpdateLayers[2].tasks[i]->state == AlienWalk ? 1 : 0;
  }
  state.counters["aliens_walking"] = walking;
  state.counters["tasks"] = [] {
    int n = 0;
    for (const UpdateLayer& l : UpdateLayers) n += l.count;
    return n;
  }();
  // Time per frame over the 16,666 us budget; the target is below 1/16 (0.0625).
  state.counters["share_of_frame"] = benchmark::Counter(ratioSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

// Keeps at least this many of each projectile alive, made anywhere in the middle of the view flying any way.
struct Barrage {
  int bullets = 300;
  int lasers = 20;
  int balls = 4;
  std::mt19937 random{16666};

  void TopUp(MapData* map) {
    int haveBullets = 0, haveLasers = 0, haveBalls = 0;
    const UpdateLayer& l = UpdateLayers[6];
    for (int i = 0; i < l.count; ++i) {
      if (l.tasks[i]->dead) continue;
      haveBullets += dynamic_cast<EnemyBulletTask*>(l.tasks[i]) != nullptr ? 1 : 0;
      haveLasers += dynamic_cast<LaserBulletTask*>(l.tasks[i]) != nullptr ? 1 : 0;
      haveBalls += dynamic_cast<BigBulletTask*>(l.tasks[i]) != nullptr ? 1 : 0;
    }
    for (; haveBullets < bullets; ++haveBullets) EnemyBulletTask::Spawn(X(), Y(), Angle(), map, 20 + 20 * Coin(), 4.0);
    for (; haveLasers < lasers; ++haveLasers) LaserBulletTask::Spawn(X(), Y(), Angle(), map, Coin(), 5.0);
    for (; haveBalls < balls; ++haveBalls) BigBulletTask::Spawn(X(), Y(), Angle(), Angle(), map, 4.0);
  }
  int X() { return 120 + static_cast<int>(random() % 600); }
  int Y() { return 120 + static_cast<int>(random() % 400); }
  double Angle() { return (random() % 3600) * M_PI / 1800; }
  int Coin() { return static_cast<int>(random() % 2); }
};

void BM_StageFrameUnderFire(benchmark::State& state) {
  Stage12 stage;
  if (!stage.ready) {
    state.SkipWithError("story stage 12 of the generated data set could not be started");
    return;
  }
  Barrage barrage;
  // Fill the field and let the trails build up before measuring.
  for (int f = 0; f < 120; ++f) {
    stage.KeepPlayerFree();
    barrage.TopUp(&stage.map);
    Frame(stage.map);
  }
  double ratioSum = 0;
  double projectiles = 0, tasks = 0;
  for (auto _ : state) {
    stage.KeepPlayerFree();
    barrage.TopUp(&stage.map);
    // The player takes no hits, so the stage goes on.
    for (int i = 0; i < UpdateLayers[1].count; ++i) UpdateLayers[1].tasks[i]->hurtTimer = 100;
    const auto start = std::chrono::steady_clock::now();
    Frame(stage.map);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    ratioSum += took.count() / 16666.0;
    projectiles += UpdateLayers[6].count;
    for (const UpdateLayer& l : UpdateLayers) tasks += l.count;
  }
  state.counters["enemy_projectiles"] = benchmark::Counter(projectiles, benchmark::Counter::kAvgIterations);
  state.counters["tasks"] = benchmark::Counter(tasks, benchmark::Counter::kAvgIterations);
  // Time per frame over the 16,666 us budget; the target is below 1/16 (0.0625).
  state.counters["share_of_frame"] = benchmark::Counter(ratioSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrameUnderFire)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
