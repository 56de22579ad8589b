// The stage soak: the real program, headless, plays each story stage of the generated chain for a long
// run of seeded random input, checking the play invariants after every frame. Whenever the scene leaves
// the stage (a clear, a replay, GAME OVER, a cutscene) the stage is started again.
//
// Usage: stage_soak [first stage] [last stage] [frames per stage]   (defaults: 1 12 100000)
//        stage_soak fire [frames]   (the free-play stage with the fire UFO and a line-up of walkers)
//        stage_soak map <name> [frames]   (any stage map of the generated set, e.g. the arcade stage a20)
//        stage_soak lineup <frames> <list index>...   (the free-play stage with that line-up, slot by slot)
//        stage_soak arcade [first] [last] [frames]   (arcade stages; defaults: 22 30 100000)
//        stage_soak bombs [frames]  (the free-play stage with the bomb and laser aliens)
//        stage_soak golems [frames]   (the free-play stage with golems and gray aliens)
//        stage_soak random [frames]   (the random-mode stage from round 31, fifteen aliens of any kind)
//        stage_soak boss [frames]   (the final boss stage a31, its invariants checked too; soak/BossSoak.h)
// Prints, per stage, the frames run, the frames per second, and how the play went; exits with 1 at the
// first broken invariant.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/FireUfoTask.h"
#include "play/PlayTestSupport.h"
#include "play/PlacementSlots.h"
#include "play/PlayerTask.h"
#include "play/projectiles/BomberlienBombTask.h"
#include "play/projectiles/CrabLaserTask.h"
#include "soak/BossSoak.h"
#include "support/StageSoak.h"

namespace {

struct Tally {
  int64_t frames = 0;
  int starts = 0;
  int clears = 0;
  int misses = 0;
  int gameOvers = 0;
  int64_t aliensDefeated = 0;
  int64_t firesLit = 0;
  int ufoReturns = 0;
  int64_t warps = 0;  // teleporter landings
  int64_t bombsLaid = 0, crabBeams = 0;
  uint32_t kindsPlaced = 0;  // bit k: list index k stood in a line-up when play began
};

// Plays the map `name` for `frames` frames from a new run, checking the play invariants after every frame on
// the stage; `beforeEachStart` (if any) sets the game up before the first start and before every start again.
bool SoakMap(const std::string& name, uint32_t seed, int64_t frames, Tally* tally,
             void (*beforeEachStart)() = nullptr) {
  play_test::StageDataRoot data;
  int32_t lastPhase = -100;
  int32_t lastLeft = 0;
  int32_t lastFires = 0;
  bool ufoReturned = false;
  return testing_support::PlayStageSoak(
      data.Path(), name, seed, frames, beforeEachStart, [&](const testing_support::SoakFrame& frame) {
        ++tally->frames;
        if (frame.restarted) {
          ++tally->starts;
          lastLeft = 0;
          lastPhase = -100;
        }
        MapData* map = frame.stage;
        if (map == nullptr) return true;
        const std::string violation = play_test::PlayInvariantViolation(map, play_test::OrdinaryPlay(map));
        if (!violation.empty()) {
          std::fprintf(stderr, "stage_soak: %s, frame %lld: %s\n", name.c_str(),
                       static_cast<long long>(frame.index), violation.c_str());
          return false;
        }
        if (!boss_soak::AfterFrame(map, name, frame.index)) return false;
        if (const StageStartTask* flow = play_test::StageFlow()) {
          if (flow->phase != lastPhase) {
            if (flow->phase == StageClear) ++tally->clears;
            if (flow->phase == StageMiss) ++tally->misses;
            if (flow->phase == StageGameOver) ++tally->gameOvers;
            if (flow->phase == StagePlay) {
              for (int32_t k : PlacementSlots) tally->kindsPlaced |= k >= 0 ? 1u << k : 0u;
            }
            lastPhase = flow->phase;
          }
          if (StageState.stageGo && StageState.aliensLeft < lastLeft) {
            tally->aliensDefeated += lastLeft - StageState.aliensLeft;
          }
          lastLeft = StageState.aliensLeft;
        }
        for (const Alien* a : play_test::Aliens()) {
          const auto* w = dynamic_cast<const WarpingAlien*>(a);
          if (w != nullptr && w->phase == WarpingAlien::kReappear && w->cycleFrame == 1 && StageState.hp > 0) {
            ++tally->warps;
          }
        }
        if (StageState.fireCount > lastFires) tally->firesLit += StageState.fireCount - lastFires;
        lastFires = StageState.fireCount;
        const std::vector<FireUfoTask*> ufos = play_test::TasksOf<FireUfoTask>(8);
        const bool returned = !ufos.empty() && ufos.front()->secondVisit;
        if (returned && !ufoReturned) ++tally->ufoReturns;
        ufoReturned = returned;
        // A bomb in its first frame of ticking, a crab's beam in its first frame of warming up.
        for (const BomberlienBombTask* b : play_test::TasksOf<BomberlienBombTask>(7)) {
          tally->bombsLaid += b->phase == BomberlienBombTask::kTicking && b->frame == 1 ? 1 : 0;
        }
        for (const CrabLaserTask* c : play_test::TasksOf<CrabLaserTask>(7)) {
          tally->crabBeams += c->phase == CrabLaserTask::kWarmingUp && c->frame == 1 ? 1 : 0;
        }
        return true;
      });
}

bool SoakStage(int stage, int64_t frames, Tally* tally) {
  return SoakMap("s" + std::to_string(stage), static_cast<uint32_t>(stage), frames, tally);
}

// A free-play stage with the fire UFO on, set up as the editor would, with walkers of the kinds the factory
// builds. The starts take turns: eight walkers (the UFO comes back at four left), then two (back at one
// left, which the random player reaches far more often).
void SetUpFreePlayFire() {
  static int starts = 0;
  static const int32_t kLineups[2][15] = {
      {0, -1, 2, -1, 0, 12, -1, 15, -1, 12, 2, -1, 0, -1, 15},
      {0, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  const int32_t* lineup = kLineups[starts++ % 2];
  for (int s = 0; s < 15; ++s) PlacementSlots[s] = lineup[s];
  RunState.freePlayUfo = 1;
  RunState.freePlayMadness = 2;
  RunState.freePlayCharacter = 0;
}

// The free-play line-up of the lineup mode, without the fire UFO.
int32_t gLineup[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
void SetUpFreePlayLineup() {
  for (int s = 0; s < 15; ++s) PlacementSlots[s] = gLineup[s];
  RunState.freePlayUfo = 0;
  RunState.freePlayMadness = 2;
  RunState.freePlayCharacter = 0;
}

// A free-play stage with the bomb and laser aliens: Bombaliens, Bomberlien Nights, Borgliens and crab aliens
// among plain walkers; the starts take turns between the full line-up and a pair of bombers.
void SetUpFreePlayBombs() {
  static int starts = 0;
  static const int32_t kLineups[2][15] = {
      {17, -1, 25, -1, 9, 19, -1, 0, -1, 19, 17, -1, 25, -1, 9},
      {17, -1, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  const int32_t* lineup = kLineups[starts++ % 2];
  for (int s = 0; s < 15; ++s) PlacementSlots[s] = lineup[s];
  RunState.freePlayUfo = 0;
  RunState.freePlayMadness = 2;
  RunState.freePlayCharacter = 0;
}

// A free-play stage of golems and gray aliens. The starts take turns: all five kinds together (the
// Golemien and Golemien Dark with their arms, the Greylien Gray, Goldo and Shadow with their rings and
// lasers), then the two golems alone, which the random player buries now and then.
void SetUpFreePlayGolems() {
  static int starts = 0;
  static const int32_t kLineups[2][15] = {
      {20, -1, 26, -1, 11, -1, 24, -1, 28, -1, -1, -1, -1, -1, -1},
      {20, -1, -1, -1, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  const int32_t* lineup = kLineups[starts++ % 2];
  for (int s = 0; s < 15; ++s) PlacementSlots[s] = lineup[s];
  RunState.freePlayUfo = 0;
  RunState.freePlayMadness = 1;
  RunState.freePlayCharacter = 0;
}

// A random-mode stage from round 31 on, where all fifteen slots draw any of the random mode's 29 kinds.
void SetUpRandomRounds() {
  static int starts = 0;
  RunState.round = 31 + starts++ % 10;
}

// Prints a stage's tally; false when it failed.
bool Report(const char* label, const Tally& tally, double seconds, bool ok) {
  std::printf("%-4s %8lld frames %7.1f s %7.0f frames/s  restarts %d clears %d misses %d game overs %d "
              "aliens defeated %lld fires %lld UFO returns %d%s\n",
              label, static_cast<long long>(tally.frames), seconds, tally.frames / seconds, tally.starts,
              tally.clears, tally.misses, tally.gameOvers, static_cast<long long>(tally.aliensDefeated),
              static_cast<long long>(tally.firesLit), tally.ufoReturns, ok ? "" : "  FAILED");
  if (tally.warps > 0) std::printf("     teleporter landings %lld\n", static_cast<long long>(tally.warps));
  if (tally.kindsPlaced != 0) {
    std::printf("     kinds placed (list indices):");
    for (int k = 0; k < 32; ++k) {
      if ((tally.kindsPlaced >> k) & 1u) std::printf(" %d", k);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "fire") == 0) {
    // The free-play stage with the fire UFO (the story's fire stages are stages 22 to 27).
    const int64_t frames = argc > 2 ? std::atoll(argv[2]) : 100000;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("fpstage", 500, frames, &tally, SetUpFreePlayFire);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Report("fp", tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 2 && std::strcmp(argv[1], "map") == 0) {
    const int64_t frames = argc > 3 ? std::atoll(argv[3]) : 100000;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap(argv[2], 600, frames, &tally);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Report(argv[2], tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 3 && std::strcmp(argv[1], "lineup") == 0) {
    const int64_t frames = std::atoll(argv[2]);
    for (int s = 0; s < 15 && s + 3 < argc; ++s) gLineup[s] = std::atoi(argv[s + 3]);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("fpstage", 700, frames, &tally, SetUpFreePlayLineup);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Report("fp", tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "arcade") == 0) {
    // The arcade stages from 22 on hold the Bandeliens and the Zauzulien, which no story stage of this
    // edition has.
    const int firstArcade = argc > 2 ? std::atoi(argv[2]) : 22;
    const int lastArcade = argc > 3 ? std::atoi(argv[3]) : 30;
    const int64_t frames = argc > 4 ? std::atoll(argv[4]) : 100000;
    for (int stage = firstArcade; stage <= lastArcade; ++stage) {
      Tally tally;
      const auto start = std::chrono::steady_clock::now();
      const std::string name = "a" + std::to_string(stage);
      const bool ok = SoakMap(name, static_cast<uint32_t>(100 + stage), frames, &tally);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!Report(name.c_str(), tally, seconds, ok)) return 1;
    }
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "bombs") == 0) {
    const int64_t frames = argc > 2 ? std::atoll(argv[2]) : 100000;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("fpstage", 501, frames, &tally, SetUpFreePlayBombs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bombs laid %lld, crab beams %lld\n", static_cast<long long>(tally.bombsLaid),
                static_cast<long long>(tally.crabBeams));
    return Report("fpb", tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "golems") == 0) {
    const int64_t frames = argc > 2 ? std::atoll(argv[2]) : 100000;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("fpstage", 501, frames, &tally, SetUpFreePlayGolems);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Report("fpg", tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "random") == 0) {
    const int64_t frames = argc > 2 ? std::atoll(argv[2]) : 100000;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("r1", 800, frames, &tally, SetUpRandomRounds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Report("r1", tally, seconds, ok) ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "boss") == 0) {
    const int64_t frames = argc > 2 ? std::atoll(argv[2]) : 100000;
    Tally tally;
    boss_soak::helping = true;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakMap("a31", 131, frames, &tally);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("boss beams %lld, legs lost %lld, boss defeats %lld\n", static_cast<long long>(boss_soak::tally.beams),
                static_cast<long long>(boss_soak::tally.legsLost), static_cast<long long>(boss_soak::tally.defeats));
    return Report("a31", tally, seconds, ok) ? 0 : 1;
  }
  const int first = argc > 1 ? std::atoi(argv[1]) : 1;
  const int last = argc > 2 ? std::atoi(argv[2]) : 12;
  const int64_t frames = argc > 3 ? std::atoll(argv[3]) : 100000;
  int64_t allFrames = 0;
  double allSeconds = 0;
  for (int stage = first; stage <= last; ++stage) {
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SoakStage(stage, frames, &tally);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allFrames += tally.frames;
    allSeconds += seconds;
    const std::string label = "s" + std::to_string(stage);
    if (!Report(label.c_str(), tally, seconds, ok)) return 1;
  }
  std::printf("all  %8lld frames %7.1f s %7.0f frames/s\n", static_cast<long long>(allFrames), allSeconds,
              allFrames / allSeconds);
  return 0;
}
