// Memory running out anywhere in the game's own allocations: the program stops with its message and exit
// status -1, or goes on, and never aborts; on its way out it asks for no memory it could fail to get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "platform/HeadlessBackend.h"
#include "platform/MusicPlayer.h"
#include "platform/Platform.h"
#include "platform/SoundLog.h"
#include "support/ChildProcess.h"
#include "support/OpenDescriptors.h"
#include "support/ScenarioHarness.h"
#include "support/TempFolder.h"

namespace memory_test {
namespace {

using testing_support::ScenarioHarness;

constexpr int kFramesRun = 60;     // of the title's scene, before the window is closed
constexpr int kShares = 8;         // the sweep's shares, run side by side
constexpr int kRunsInAChild = 8;   // runs one after the other in one child, well within its hang limit

// What RunGranted is granted for a run with no allocation refused.
constexpr uint64_t kNoneRefused = UINT64_MAX;

// One run of the program whose thread is granted `granted` allocations and refused every later one: it
// starts, runs kFramesRun frames and is closed, or stops on the way. Empty when it ended as it should:
// exit 0, or exit -1 with its message last on stderr, with no more descriptors open than before.
std::string RunGranted(uint64_t granted) {
  const int openBefore = testing_support::OpenDescriptorCount();
  int code = 0;
  std::string said;
  {
    ScenarioHarness::Options o;
    o.beforeStart = [granted] {
      if (granted != kNoneRefused) FailAllocationsAfter(granted);
    };
    ScenarioHarness h(o);
    testing::internal::CaptureStderr();
    h.Start();
    h.RunFrames(kFramesRun);
    code = h.Finished() ? h.ExitCode() : h.CloseAndWait();
    said = testing::internal::GetCapturedStderr();
  }
  const int openAfter = testing_support::OpenDescriptorCount();
  const auto endsWith = [&said](const std::string& tail) {
    return said.size() >= tail.size() && said.compare(said.size() - tail.size(), tail.size(), tail) == 0;
  };
  std::string wrong;
  if (openAfter != openBefore) {
    wrong = std::to_string(openAfter - openBefore) + " descriptors more open after it than before; ";
  }
  if (code == 0) return wrong;
  if (code == -1 && (endsWith("Kuruvane cannot start: there is not enough memory.\n") ||
                     endsWith("Kuruvane cannot go on: there is not enough memory.\n") ||
                     endsWith("there is not enough memory for its 800 x 600 frame picture.\n"))) {
    return wrong;
  }
  return wrong + "exit " + std::to_string(code) + ", saying \"" + said + "\"";
}

// The keys of the allocations the program's thread asks for in a whole run, from its start through its
// frames and its shut-down, none failing.
std::vector<uint64_t> AllocationsOfAWholeRun() {
  std::vector<uint64_t> keys(1 << 16);
  AllocationRecord record{keys.data(), keys.size(), 0};
  ScenarioHarness::Options o;
  o.beforeStart = [&record] { RecordAllocations(&record); };
  {
    ScenarioHarness h(o);
    h.Start();
    h.RunFrames(kFramesRun);
    h.CloseAndWait();
  }
  keys.resize(std::min<uint64_t>(record.count, keys.size()));
  return keys;
}

// The indices of the allocations of `first` that a longest run common to both leaves out: those only
// `first` makes.
std::vector<uint64_t> OnlyIn(const std::vector<uint64_t>& first, const std::vector<uint64_t>& later) {
  const size_t n = first.size(), m = later.size();
  std::vector<std::vector<uint32_t>> common(n + 1, std::vector<uint32_t>(m + 1, 0));  // of the tails
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      common[i][j] = first[i] == later[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::vector<uint64_t> only;
  size_t i = 0, j = 0;
  while (i < n) {
    if (j < m && first[i] == later[j]) {
      ++i;
      ++j;
    } else if (j < m && common[i][j + 1] >= common[i + 1][j]) {
      ++j;
    } else {
      only.push_back(i++);
    }
  }
  return only;
}

// A program's first run in a process and a run after it, matched allocation by allocation.
struct TwoRuns {
  // The indices, in the first run, of its one-time allocations: what a program makes once and keeps for
  // the process's life, which the later run does not make.
  std::vector<uint64_t> oneTime;
  uint64_t warm = 0;  // the allocations of the later run, shut-down's included
};

TwoRuns AllocationsOfTwoRuns() {
  const std::string said = testing_support::InChild([] {
    const std::vector<uint64_t> first = AllocationsOfAWholeRun();
    const std::vector<uint64_t> later = AllocationsOfAWholeRun();
    std::string counted = std::to_string(later.size());
    for (const uint64_t index : OnlyIn(first, later)) counted += " " + std::to_string(index);
    return counted;
  });
  TwoRuns runs;
  std::istringstream read(said);
  read >> runs.warm;
  for (uint64_t index; read >> index;) runs.oneTime.push_back(index);
  return runs;
}

class OutOfMemoryTest : public testing::TestWithParam<int> {};

// Every allocation of a run, from the first of start-up through its frames to the last of its shut-down, is
// in turn the first to fail, and with it all that follow, the shut-down's too: each run ends with the
// message or goes on to an orderly end, never in an abort, and leaves no descriptor open. A share of those
// runs each, so that the shares run side by side. Each one-time allocation is the first to fail in the
// first run of a child of its own; every other point, in a child that has run the program once already.
// Those runs go a few to a child, which notes each run before it starts, so that a run that kills its
// child is known and the share goes on after it.
TEST_P(OutOfMemoryTest, TheProgramNeverAbortsWhereverMemoryRunsOut) {
  const TwoRuns runs = AllocationsOfTwoRuns();
  ASSERT_GT(runs.warm, 100u) << "the run asked for next to nothing: the counting is broken";
  ASSERT_LT(runs.oneTime.size(), 64u) << "the runs could not be matched";
  std::vector<std::string> faults;
  for (size_t i = static_cast<size_t>(GetParam()); i < runs.oneTime.size(); i += kShares) {
    const uint64_t granted = runs.oneTime[i];
    const std::string said = testing_support::InChild([granted] { return RunGranted(granted); });
    if (!said.empty()) {
      faults.push_back("in a first run, memory out after " + std::to_string(granted) + " allocations: " + said);
    }
  }
  // Each child runs the program once with none refused, then a few runs with memory refused.
  testing_support::TempFolder notes;
  for (uint64_t next = static_cast<uint64_t>(GetParam()); next <= runs.warm;) {
    const uint64_t first = next;
    notes.Write("run", "");
    const std::string said = testing_support::InChild([&] {
      std::string wrong = RunGranted(kNoneRefused);
      if (!wrong.empty()) return "with none refused: " + wrong;
      for (uint64_t granted = first, run = 0; granted <= runs.warm && run < kRunsInAChild; granted += kShares, ++run) {
        notes.Write("run", std::to_string(granted));
        const std::string ran = RunGranted(granted);
        if (!ran.empty()) wrong += "memory out after " + std::to_string(granted) + " allocations: " + ran + "\n";
      }
      return wrong;
    });
    const std::string noted = notes.Read("run");
    const uint64_t last = noted.empty() ? first : std::stoull(noted);
    const bool childLost = said.find("the child") != std::string::npos;
    if (!said.empty()) {
      faults.push_back(!childLost     ? said
                       : noted.empty() ? "with none refused: " + said
                                       : "memory out after " + std::to_string(last) + " allocations: " + said);
    }
    next = last + kShares;
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shares, OutOfMemoryTest, testing::Range(0, kShares));

// On the way out after memory ran out, the music's releases ask for no memory they could fail to get: the
// log of sound calls drops the record it has no room for, and a tune still being decoded on its worker,
// which there is no room to set aside, is waited for. In a child, where the calls are made with every
// allocation refused.
TEST(NoMemoryOnTheWayOutTest, TheMusicIsReleasedWithoutAskingForMemory) {
  struct Case {
    const char* what;
    std::function<std::string()> run;  // what went wrong
  };
  const Case cases[] = {
      {"the log of sound calls full to its room",
       [] {
         platform::SoundLog& log = platform::RecordedSounds();
         log.Add(platform::SoundEvent(platform::SoundCall::TuneStop));
         while (log.events.size() < log.events.capacity()) log.Add(platform::SoundEvent(platform::SoundCall::TuneStop));
         const size_t before = log.events.size();
         FailAllocationsAfter(0);
         pxtone_Release();
         StopFailingAllocations();
         return log.events.size() == before ? std::string() : std::string("the log grew with no memory");
       }},
      {"a tune being decoded on its worker",
       [] {
         platform::HeadlessConfig config;
         config.decodeTunesOnWorker = true;
         platform::UseHeadlessBackend(config);
         if (StartPlatform() != 0) return std::string("no platform");
         int window = 0;
         pxtone_Ready(&window, 1, 44100, 16, 0.1f, true, nullptr);
         const std::string tune = std::string(KURUVANE_RUN_DIR) + "/bgm/title.ptcop";
         if (!pxtone_Tune_Load(nullptr, nullptr, tune.c_str()) || !platform::TuneDecodingPending()) {
           return std::string("no tune was being decoded");
         }
         FailAllocationsAfter(0);
         pxtone_Tune_Release();
         const bool pending = platform::TuneDecodingPending();
         pxtone_Release();
         ShutdownPlatform();
         StopFailingAllocations();
         return pending ? std::string("the decoding was neither set aside nor waited for") : std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testing_support::InChild(c.run), "");
  }
}

}  // namespace
}  // namespace memory_test
