// Memory running out anywhere in the game's own allocations: the program stops with its message and exit
// status -1, or goes on, and never aborts; on its way out it asks for no memory it could fail to get.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "platform/HeadlessBackend.h"
#include "platform/MusicPlayer.h"
#include "platform/Platform.h"
#include "platform/SoundLog.h"
#include "support/ChildProcess.h"
#include "support/ScenarioHarness.h"
#include "support/TempFolder.h"

namespace memory_test {
namespace {

using testing_support::ScenarioHarness;

constexpr int kFramesRun = 60;     // of the title's scene, before the window is closed
constexpr int kShares = 8;         // the sweep's shares, run side by side
constexpr int kRunsInAChild = 8;   // runs one after the other in one child, well within its hang limit

// One run of the program whose thread is granted `granted` allocations and refused every later one: it
// starts, runs kFramesRun frames and is closed, or stops on the way. Empty when it ended as it should:
// exit 0, or exit -1 with its message last on stderr.
std::string RunGranted(uint64_t granted) {
  ScenarioHarness::Options o;
  o.beforeStart = [granted] { FailAllocationsAfter(granted); };
  ScenarioHarness h(o);
  testing::internal::CaptureStderr();
  h.Start();
  h.RunFrames(kFramesRun);
  const int code = h.Finished() ? h.ExitCode() : h.CloseAndWait();
  const std::string said = testing::internal::GetCapturedStderr();
  const auto endsWith = [&said](const std::string& tail) {
    return said.size() >= tail.size() && said.compare(said.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (code == 0) return "";
  if (code == -1 && (endsWith("Kuruvane cannot start: there is not enough memory.\n") ||
                     endsWith("Kuruvane cannot go on: there is not enough memory.\n") ||
                     endsWith("there is not enough memory for its 800 x 600 frame picture.\n"))) {
    return "";
  }
  return "exit " + std::to_string(code) + ", saying \"" + said + "\"";
}

// The allocations the program's thread asks for from its start to the end of kFramesRun frames, when
// none fails.
uint64_t AllocationsOfARun() {
  const std::string counted = testing_support::InChild([] {
    const uint64_t* counter = nullptr;
    ScenarioHarness::Options o;
    o.beforeStart = [&counter] { counter = AllocationsAskedCounter(); };
    ScenarioHarness h(o);
    h.Start();
    h.RunFrames(kFramesRun);
    return std::to_string(*counter);
  });
  return std::stoull(counted);
}

class OutOfMemoryTest : public testing::TestWithParam<int> {};

// Every allocation of a run, from the first of start-up to the last of its frames, is in turn the first to
// fail, and with it all that follow, the shut-down's too: each run ends with the message or goes on to an
// orderly end, never in an abort. A share of those runs each, so that the shares run side by side; the
// runs of a share go a few to a child, which notes each run before it starts, so that a run that kills
// its child is known and the share goes on after it.
TEST_P(OutOfMemoryTest, TheProgramNeverAbortsWhereverMemoryRunsOut) {
  const uint64_t all = AllocationsOfARun();
  ASSERT_GT(all, 100u) << "the run asked for next to nothing: the counting is broken";
  testing_support::TempFolder notes;
  std::vector<std::string> faults;
  uint64_t next = static_cast<uint64_t>(GetParam());
  while (next <= all) {
    const uint64_t first = next;
    const std::string said = testing_support::InChild([&] {
      std::string wrong;
      for (uint64_t granted = first, runs = 0; granted <= all && runs < kRunsInAChild;
           granted += kShares, ++runs) {
        notes.Write("run", std::to_string(granted));
        const std::string run = RunGranted(granted);
        if (!run.empty()) wrong += "memory out after " + std::to_string(granted) + " allocations: " + run + "\n";
      }
      return wrong;
    });
    const uint64_t last = std::stoull(notes.Read("run"));
    const bool childLost = said.find("the child") != std::string::npos;
    if (!said.empty()) {
      faults.push_back(childLost ? "memory out after " + std::to_string(last) + " allocations: " + said : said);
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
         pxtone_Release();
         ShutdownPlatform();
         StopFailingAllocations();
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testing_support::InChild(c.run), "");
  }
}

}  // namespace
}  // namespace memory_test
