// The busiest frames of seeded stage soaks: the real program, headless, plays stages under the soak's
// random input, and every play frame's time on the program's thread (input, update and the whole drawing)
// is taken. Reported as shares of the 16,666 us frame budget: the busiest frame, the 99th percentile and
// the mean. Frames that load a map are left out (they are not play frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "support/StageSoak.h"

namespace {

constexpr double kBudgetMicros = 16666.0;

struct SoakPlan {
  std::vector<std::string> maps;
  int64_t framesPerMap;
  void (*beforeEachStart)();
};

// Random mode from round 31 on: all fifteen slots draw any of the random mode's kinds.
void RandomRounds() {
  static int starts = 0;
  RunState.round = 31 + starts++ % 10;
}

void RunSoakFrames(benchmark::State& state, const SoakPlan& plan) {
  std::vector<double> micros;
  bool ok = true;
  for (auto _ : state) {
    micros.clear();
    for (size_t i = 0; i < plan.maps.size() && ok; ++i) {
      ok = testing_support::PlayStageSoak(KURUVANE_RUN_DIR, plan.maps[i], static_cast<uint32_t>(4000 + i),
                                          plan.framesPerMap, plan.beforeEachStart,
                                          [&](const testing_support::SoakFrame& f) {
                                            if (f.stage != nullptr && !f.restarted) micros.push_back(f.micros);
                                            return true;
                                          });
    }
  }
  if (!ok || micros.empty()) {
    state.SkipWithError("a soak map of the generated data set could not be played");
    return;
  }
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters["play_frames"] = static_cast<double>(micros.size());
  // The targets are shares of the frame budget (1/16 = 0.0625 for the busiest stage frame).
  state.counters["busiest_share"] = micros.back() / kBudgetMicros;
  state.counters["p99_share"] = micros[micros.size() * 99 / 100] / kBudgetMicros;
  state.counters["mean_share"] = sum / static_cast<double>(micros.size()) / kBudgetMicros;
}

void BM_SoakFramesStory(benchmark::State& state) {
  SoakPlan plan{{}, 5000, nullptr};
  for (int s = 1; s <= 12; ++s) plan.maps.push_back("s" + std::to_string(s));
  RunSoakFrames(state, plan);
}
BENCHMARK(BM_SoakFramesStory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SoakFramesRandomMode(benchmark::State& state) {
  RunSoakFrames(state, SoakPlan{{"r1"}, 30000, RandomRounds});
}
BENCHMARK(BM_SoakFramesRandomMode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SoakFramesArcade(benchmark::State& state) {
  SoakPlan plan{{}, 4000, nullptr};
  for (int s = 22; s <= 30; ++s) plan.maps.push_back("a" + std::to_string(s));
  RunSoakFrames(state, plan);
}
BENCHMARK(BM_SoakFramesArcade)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
