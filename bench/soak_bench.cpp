// The busiest frames of seeded stage soaks: the real program, headless, plays stages under the soak's
// random input, and every play frame's time on the program's thread (input, update and the whole drawing)
// is taken, as processor time and as wall-clock time. Reported as shares of the 16,666 us frame budget: the
// busiest frame, the 99th percentile and the mean, over every frame on the stage and (play_cpu) over the
// frames of play after the stage's tune has been loaded. Frames that build the stage's scene (loading its
// map) are left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "play/StageStartTask.h"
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

// Shares of the budget at the top and the 99th percentile of a set of frame times.
void Report(benchmark::State& state, const char* what, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters[std::string("busiest_") + what] = micros.back() / kBudgetMicros;
  state.counters[std::string("p99_") + what] = micros[micros.size() * 99 / 100] / kBudgetMicros;
  state.counters[std::string("mean_") + what] = sum / static_cast<double>(micros.size()) / kBudgetMicros;
}

// Tasks registered in every update layer.
int TasksAlive() {
  int n = 0;
  for (const UpdateLayer& l : UpdateLayers) n += l.count;
  return n;
}

void RunSoakFrames(benchmark::State& state, const SoakPlan& plan) {
  std::vector<double> cpu, wall, play;
  int mostTasks = -1;
  double mostTasksCpu = 0;
  bool ok = true;
  for (auto _ : state) {
    cpu.clear();
    wall.clear();
    play.clear();
    mostTasks = -1;
    for (size_t i = 0; i < plan.maps.size() && ok; ++i) {
      ok = testing_support::PlayStageSoak(KURUVANE_RUN_DIR, plan.maps[i], static_cast<uint32_t>(4000 + i),
                                          plan.framesPerMap, plan.beforeEachStart,
                                          [&](const testing_support::SoakFrame& f) {
                                            if (f.stage != nullptr && !f.sceneBuilt) {
                                              cpu.push_back(f.cpuMicros);
                                              wall.push_back(f.micros);
                                              if (TasksAlive() > mostTasks) {
                                                mostTasks = TasksAlive();
                                                mostTasksCpu = f.cpuMicros;
                                              }
                                              // Play itself: past the frame that loads and starts the
                                              // stage's tune.
                                              const StageStartTask* flow = testing_support::RunningStageFlow();
                                              if (flow != nullptr && flow->phase == StagePlay && flow->frame > 21) {
                                                play.push_back(f.cpuMicros);
                                              }
                                            }
                                            return true;
                                          });
    }
  }
  if (!ok || cpu.empty()) {
    state.SkipWithError("a soak map of the generated data set could not be played");
    return;
  }
  state.counters["play_frames"] = static_cast<double>(cpu.size());
  // The frame's processor time is the measure (the target is below 1/16 = 0.0625 of the budget for the
  // busiest frame); the wall-clock time is shown beside it, as a busy machine inflates it.
  Report(state, "cpu", cpu);
  Report(state, "wall", wall);
  if (!play.empty()) Report(state, "play_cpu", play);
  // The frame with the most tasks alive (the first such frame).
  state.counters["most_tasks"] = mostTasks;
  state.counters["most_tasks_cpu"] = mostTasksCpu / kBudgetMicros;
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
