// The frame loop's table passes with 2,000 tasks spread over the layers: deletion, collisions and
// updates, reported as a share of the 16,666 us frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "framework/Character.h"
#include "framework/Collision.h"
#include "framework/GameState.h"

namespace {

// A task that moves a little, bounces inside the field and now and then dies and is replaced.
class WanderingTask : public Character {
 public:
  WanderingTask(int layer, int x, int y, double dx, double dy) : Character(layer == 1 ? 0 : 1, x, y), layer_(layer) {
    vx = dx;
    vy = dy;
    hitX = hitY = 10;
    hitW = hitH = 20;
    drawLayer = 11;
  }
  void Update() override {
    x += vx;
    y += vy;
    if (x < 0 || x > 800) vx = -vx;
    if (y < 0 || y > 600) vy = -vy;
    hitResult = -1;
    if (++frame % 97 == 0) {
      dead = 1;
      (new WanderingTask(layer_, static_cast<int>(x), static_cast<int>(y), vy, vx))->CharRegist(layer_);
    }
    DrawRegist();
  }
  void Draw() override {}

 private:
  int layer_;
};

void Populate() {
  DeleteAllCharacters();
  // As on a crowded stage: one player, aliens, shots, waves, a shield, bullets, hazards, many effects.
  const int perLayer[kUpdateLayerCount] = {1, 1, 60, 20, 5, 1, 300, 12, 700, 400, 300, 200, 0};
  uint32_t seed = 1;
  for (int layer = 0; layer < kUpdateLayerCount; ++layer) {
    for (int i = 0; i < perLayer[layer]; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>((seed >> 8) % 800), y = static_cast<int>((seed >> 12) % 600);
      const double dx = (static_cast<int>((seed >> 4) % 5) - 2) * 0.7;
      const double dy = (static_cast<int>((seed >> 6) % 5) - 2) * 0.7;
      auto* task = new WanderingTask(layer, x, y, dx, dy);
      task->frame = static_cast<int>(seed % 97);  // deaths spread over the frames, as in play
      task->CharRegist(layer);
    }
  }
}

void BM_TablePasses(benchmark::State& state) {
  Populate();
  StageState = StageStateGroup{};
  double ratioSum = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ClearDrawLists();
    RunDeletionPass();
    CheckAllCollisions();
    RunUpdatePass();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    ratioSum += took.count() / 16666.0;
  }
  int tasks = 0;
  for (const UpdateLayer& l : UpdateLayers) tasks += l.count;
  state.counters["tasks"] = tasks;
  // Time per frame over the 16,666 us budget: 0.01 means the passes take 1 % of a frame.
  state.counters["share_of_frame"] = benchmark::Counter(ratioSum, benchmark::Counter::kAvgIterations);
  DeleteAllCharacters();
}
BENCHMARK(BM_TablePasses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
