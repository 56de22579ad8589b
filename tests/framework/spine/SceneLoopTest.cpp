// The real program, headless: scene requests and what each resets, the frame order seen by tasks, the
// title and pause keys, screenshots and the ways the program ends.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/PlatformInternal.h"
#include "platform/PlatformPart.h"
#include "platform/SoftwareRenderer.h"
#include "play/PlacementSlots.h"
#include "support/MapFixture.h"
#include "support/ChildProcess.h"
#include "support/OpenDescriptors.h"
#include "support/ScenarioHarness.h"
#include "support/TempFolder.h"

namespace {

using testing_support::MapFixture;
using testing_support::ScenarioHarness;
using testing_support::TempFolder;

// A data folder with a chain of two stage maps and a cutscene map.
class SceneLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFixture s1;
    s1.name = "s1";
    s1.kind = 1;
    s1.next = "s2";
    testing_support::WriteMapFixture(data_.Path(), s1);
    MapFixture s2 = s1;
    s2.name = "s2";
    s2.kind = 2;
    s2.next = "cut";
    testing_support::WriteMapFixture(data_.Path(), s2);
    MapFixture cut = s1;
    cut.name = "cut";
    cut.kind = 201;
    cut.next = "s1";
    testing_support::WriteMapFixture(data_.Path(), cut);
  }

  ScenarioHarness::Options On(int32_t request, const std::string& map) {
    ScenarioHarness::Options o;
    o.dataRoot = data_.Path();
    o.firstRequest = request;
    o.firstMap = map;
    return o;
  }

  TempFolder data_;
};

TEST_F(SceneLoopTest, LoadingAMapWithinARunKeepsTheRunAndResetsTheScene) {
  ScenarioHarness h(On(3, "s1"));
  h.Start();
  h.RunFrames(2);
  EXPECT_STREQ(NextMapName, "s2") << "the load puts the next map's name in place";
  EXPECT_EQ(LoopState.inPlay, 1);
  EXPECT_EQ(LoopState.titleKeyEnabled, 1);

  RunState.lives = 2;
  RunState.score = 1234;
  RunState.digUnlocked = 1;
  RunState.missedKind = 1;
  StageState.hp = 1;
  StageState.shotGauge = 2;
  StageState.energy = 50;
  StageState.aliensLeft = 4;
  StageState.madnessThreshold = 7;
  SceneRequest = kSceneLoadMap;
  h.RunFrames(2);
  EXPECT_STREQ(NextMapName, "cut");
  EXPECT_EQ(RunState.lives, 2);
  EXPECT_EQ(RunState.score, 1234);
  EXPECT_EQ(RunState.digUnlocked, 1);
  EXPECT_EQ(RunState.missedKind, 1);
  EXPECT_EQ(StageState.hp, 3);
  EXPECT_EQ(StageState.shotGauge, 6);
  EXPECT_EQ(StageState.energy, 0);
  EXPECT_EQ(StageState.aliensLeft, 0);
  EXPECT_EQ(StageState.madnessThreshold, 7) << "kept across scenes";

  // A cutscene scene: not in play, the tutorial flag set, walking through tiles allowed.
  SceneRequest = kSceneLoadMap;
  h.RunFrames(2);
  EXPECT_EQ(LoopState.inPlay, 0);
  EXPECT_EQ(RunState.tutorialSkipped, 1);
  EXPECT_EQ(StageState.walkThroughDown, 1);

  // A new run (request 7) resets only the scene part: the writer set the lives.
  RunState.lives = 50;
  StageState.aliensLeft = 5;
  std::strcpy(NextMapName, "cut");
  SceneRequest = kSceneNewRun;
  h.RunFrames(2);
  EXPECT_EQ(RunState.lives, 50);
  EXPECT_EQ(RunState.score, 1234);
  EXPECT_EQ(StageState.aliensLeft, 5);

  // Back to the title resets the run.
  SceneRequest = kSceneToTitle;
  h.RunFrames(2);
  EXPECT_EQ(RunState.lives, 3);
  EXPECT_EQ(RunState.score, 0);
  EXPECT_EQ(RunState.round, 1);
  EXPECT_EQ(RunState.digUnlocked, 0);
  EXPECT_EQ(RunState.missedKind, 0);
  EXPECT_EQ(LoopState.inPlay, 0);
  EXPECT_EQ(LoopState.titleKeyEnabled, 0);
  EXPECT_EQ(h.CloseAndWait(), 0);
}

TEST_F(SceneLoopTest, AMapThatFailsToLoadRunsNoFrameAndLeadsToTheTitle) {
  ScenarioHarness h(On(3, "missing"));
  h.Start();
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : MapData::Load() : File not found");
  EXPECT_EQ(LoopState.inPlay, 0) << "the first frame already belongs to the logo scene";
  EXPECT_EQ(LoopState.titleKeyEnabled, 0);
  EXPECT_EQ(h.CloseAndWait(), 0);
}

TEST_F(SceneLoopTest, StartUpEmptiesThePlacementSlots) {
  // A cutscene scene, so that no stage line-up fills the slots again before the check.
  ScenarioHarness::Options o = On(3, "cut");
  o.beforeStart = [] {
    for (int i = 0; i < 15; ++i) PlacementSlots[i] = i;
  };
  ScenarioHarness h(o);
  h.Start();
  h.RunFrames(1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(PlacementSlots[i], -1) << "slot " << i;
  EXPECT_EQ(h.CloseAndWait(), 0);
}

TEST_F(SceneLoopTest, TheTitleKeyWorksOnlyWhereItIsEnabled) {
  ScenarioHarness h(On(1, ""));
  h.Start();
  h.RunFrames(1);
  RunState.score = 999;
  h.PressKey(KeyCode::F2);
  h.RunFrames(3);
  EXPECT_EQ(RunState.score, 999) << "F2 does nothing in the logo scene";
  h.ReleaseKey(KeyCode::F2);

  LoopState.titleKeyEnabled = 1;  // as the character select does once it has faded in
  h.PressKey(KeyCode::F2);
  h.RunFrames(2);
  h.ReleaseKey(KeyCode::F2);
  EXPECT_EQ(RunState.score, 0) << "F2 returned to the title and reset the run";
  EXPECT_EQ(LoopState.titleKeyEnabled, 0);
  EXPECT_EQ(h.CloseAndWait(), 0);
}

TEST_F(SceneLoopTest, EscapeAndTheWindowCloseEndTheProgramWithExitZero) {
  {
    ScenarioHarness h(On(3, "s1"));
    h.Start();
    h.RunFrames(3);
    EXPECT_EQ(h.EscapeAndWait(), 0);
  }
  {
    ScenarioHarness h(On(1, ""));
    h.Start();
    h.RunFrames(3);
    EXPECT_EQ(h.CloseAndWait(), 0);
  }
  for (const UpdateLayer& l : UpdateLayers) EXPECT_EQ(l.count, 0);
}

// A sound device pulls from the mixer up to the moment it is closed. The platform's shut-down closes it
// before it takes the mixer down, so that no pull reaches a mixer that is gone: the device pulls at every
// frame and once more as it closes, and the program ends well. In a child, so that a pull from a mixer
// that is gone (where the sanitizer build stops the program, or which waits for good on the lock the
// freed memory seems to hold) fails the test.
TEST_F(SceneLoopTest, TheSoundDevicePullsUntilItIsClosedAndNeverFromAMixerTakenDown) {
  EXPECT_EQ(testing_support::InChild([&] {
              ScenarioHarness::Options o = On(1, "");
              o.headless.soundDevice = true;
              ScenarioHarness h(o);
              h.Start();
              if (h.RunFrames(30) != 30) return std::string("the program ended early");
              const int code = h.CloseAndWait();
              const uint64_t pulls = h.Backend().soundPulls.load(), frames = h.Backend().presentCount;
              if (code != 0) return "exit " + std::to_string(code);
              if (pulls != frames + 1) {
                return std::to_string(pulls) + " pulls in " + std::to_string(frames) +
                       " frames: not one a frame and a last one";
              }
              return std::string();
            }),
            "");
}

// Memory runs out at start-up, as the 800 x 600 picture that every frame is drawn into is made or as the
// font file is read: the program stops there, before its first frame, with a message on stderr saying
// why, and shuts the platform down.
TEST_F(SceneLoopTest, NoMemoryAtStartUpStopsTheProgramWithAMessage) {
  struct Case {
    const char* what;
    void (*fail)(size_t bytes);
    size_t bytes;
    const char* message;
  };
  const Case cases[] = {
      {"the frame picture", platform::FailTargetAllocationsAbove, 800 * 600 * 4 - 1,
       "Kuruvane cannot start: there is not enough memory for its 800 x 600 frame picture.\n"},
      {"the font file's bytes", FailFontBuffersAbove, 1, "Kuruvane cannot start: there is not enough memory.\n"},
  };
  // Only its size counts: memory runs out before any of it is read.
  data_.Write("data/ipaexm.ttf", std::string(1000, 'f'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct NoRoom {
      const Case& c;
      explicit NoRoom(const Case& room) : c(room) { c.fail(c.bytes); }
      ~NoRoom() { c.fail(0); }
    } noRoom(c);
    const int openBefore = testing_support::OpenDescriptorCount();
    ScenarioHarness h(On(1, ""));
    testing::internal::CaptureStderr();
    h.Start();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(h.Finished());
    EXPECT_EQ(h.ExitCode(), -1);
    EXPECT_EQ(h.Backend().pumpCount, 0u) << "no frame ran";
    EXPECT_FALSE(platform::PlatformStarted()) << "the platform was shut down";
    EXPECT_EQ(said, c.message);
    EXPECT_EQ(testing_support::OpenDescriptorCount(), openBefore) << "the font file was left open";
  }
}

// Memory runs out as a part of the platform is first made: the renderer with its 800 x 600 back buffer,
// the font renderer (as the font file is registered), the mixer (as the platform starts) or the tune
// player (as the music is readied). Start-up stops with the message, and shut-down takes down what was
// made without making that part again, which would fail once more on the way out and abort the program.
// In a child, which starts with no part made, as a program does.
TEST_F(SceneLoopTest, NoMemoryToMakeAPartOfThePlatformStopsTheProgramWithAMessage) {
  using platform::PartName;
  std::filesystem::create_directories(data_.File("data"));
  std::filesystem::copy_file(std::string(KURUVANE_RUN_DIR) + "/data/ipaexm.ttf", data_.File("data/ipaexm.ttf"));
  for (const PartName part : {PartName::Renderer, PartName::Fonts, PartName::Mixer, PartName::TunePlayer}) {
    SCOPED_TRACE(static_cast<int>(part));
    const std::string wrong = testing_support::InChild([&] {
      ShutdownPlatform();  // no part made, however the tests before left them
      platform::FailMakingPart(part);
      ScenarioHarness h(On(1, ""));
      testing::internal::CaptureStderr();
      h.Start();
      const std::string said = testing::internal::GetCapturedStderr();
      platform::FailMakingPart(PartName::None);
      std::string what;
      if (!h.Finished()) return std::string("the program went on without the part");
      if (h.ExitCode() != -1) what += "exit " + std::to_string(h.ExitCode()) + "; ";
      if (said != "Kuruvane cannot start: there is not enough memory.\n") what += "said \"" + said + "\"; ";
      if (platform::PlatformStarted()) what += "the platform was not shut down; ";
      return what;
    });
    EXPECT_EQ(wrong, "");
  }
}

// Memory runs out in a frame, as a task's update asks for more: the program stops at that update with a
// message on stderr, destroys its tasks and shuts the platform down.
TEST_F(SceneLoopTest, NoMemoryDuringPlayStopsTheProgramWithAMessage) {
  struct Greedy : Character {
    Greedy() : Character(0, 0, 0) {}
    void Update() override { throw std::bad_alloc(); }
  };
  ScenarioHarness h(On(3, "s1"));
  h.Start();
  ASSERT_EQ(h.RunFrames(3), 3);
  (new Greedy())->CharRegist(8);
  testing::internal::CaptureStderr();
  h.RunFrames(1);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(h.Finished());
  EXPECT_EQ(h.ExitCode(), -1);
  EXPECT_FALSE(platform::PlatformStarted()) << "the platform was shut down";
  for (const UpdateLayer& l : UpdateLayers) EXPECT_EQ(l.count, 0) << "the tasks were destroyed";
  EXPECT_EQ(said, "Kuruvane cannot go on: there is not enough memory.\n");
  // The scene's map, freed after the platform, releases its pictures without making a renderer again,
  // which would need the memory that just ran out.
  EXPECT_EQ(platform::RendererPart().IfMade(), nullptr);
}

TEST_F(SceneLoopTest, FramesArePacedAtTheFramePeriodWithoutCatchingUp) {
  ScenarioHarness h(On(3, "s1"));
  h.Start();
  platform::HeadlessBackend& b = h.Backend();
  const int64_t before = b.clock;
  h.RunFrames(10);
  EXPECT_EQ(b.clock - before, 10 * 16666);
  b.clock += 100000;  // a slow frame: the next period counts from the end of its wait
  const int64_t late = b.clock;
  h.RunFrames(1);
  EXPECT_EQ(b.clock, late) << "the deadline had passed, so the frame does not wait";
  h.RunFrames(1);
  EXPECT_EQ(b.clock, late + 16666);
  const int64_t last = b.clock;
  EXPECT_EQ(h.CloseAndWait(), 0);
  EXPECT_EQ(b.clock, last + 100000) << "shut-down waits 100,000 us after the last frame's wait";
}

TEST_F(SceneLoopTest, AScreenshotRequestedWhilePausedIsSavedAfterThePause) {
  ScenarioHarness h(On(3, "s1"));
  h.Start();
  h.RunFrames(2);
  StageState.inputEnabled = 1;  // skip the stage intro, which holds the input word at 0
  h.PressKey(KeyCode::Space);  // the pause key, by the default key assignment
  h.RunFrames(1);
  h.ReleaseKey(KeyCode::Space);
  ASSERT_EQ(StageState.paused, 1);
  ASSERT_EQ(StageState.updateHalted, 1);
  LoopState.screenshotRequested = 1;
  h.RunFrames(5);
  const std::string name = "2026_12_12_10_20_30.bmp";
  EXPECT_FALSE(h.WorkFolder().Exists(name));
  EXPECT_EQ(LoopState.screenshotRequested, 1);
  StageState.paused = 0;  // what the pause menu does when it closes
  StageState.updateHalted = 0;
  h.RunFrames(1);
  EXPECT_TRUE(h.WorkFolder().Exists(name));
  EXPECT_EQ(LoopState.screenshotRequested, 0);
  const std::string bmp = h.WorkFolder().Read(name);
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(h.CloseAndWait(), 0);
}

TEST_F(SceneLoopTest, ThePauseKeyOpensThePauseOnlyInPlayWithHitPointsLeft) {
  struct Case {
    const char* what;
    std::string map;
    int32_t hp;
    uint8_t expectPaused;
  };
  const Case cases[] = {
      {"a stage", "s1", 3, 1},
      {"a stage with no hit points", "s1", 0, 0},
      {"a cutscene", "cut", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioHarness h(On(3, c.map));
    h.Start();
    h.RunFrames(1);
    StageState.inputEnabled = 1;  // skip the stage intro, which holds the input word at 0
    StageState.hp = c.hp;
    h.PressKey(KeyCode::Space);
    h.RunFrames(2);  // held: only the first frame is a new press
    EXPECT_EQ(StageState.paused, c.expectPaused);
    if (c.expectPaused) {
      StageState.paused = 0;
      StageState.updateHalted = 0;
      h.RunFrames(1);
      EXPECT_EQ(StageState.paused, 0) << "a held key is not pressed anew";
    }
    EXPECT_EQ(h.CloseAndWait(), 0);
  }
}

// Tasks that log when they update and draw, to check the frame order.
struct Log {
  std::vector<std::string> lines;
};
Log* taskLog = nullptr;

class LoggingTask : public Character {
 public:
  LoggingTask(std::string name, int list) : Character(-1, 0, 0), name_(std::move(name)) { drawLayer = list; }
  void Update() override {
    taskLog->lines.push_back("u " + name_ + " " + std::to_string(LoopState.frameClock));
    OnUpdate();
    DrawRegist();
  }
  void Draw() override { taskLog->lines.push_back("d " + name_ + " " + std::to_string(LoopState.frameClock)); }
  virtual void OnUpdate() {}

 protected:
  std::string name_;
};

class Spawner : public LoggingTask {
 public:
  Spawner() : LoggingTask("spawner", 11) {}
  void OnUpdate() override {
    if (frame++ != 0) return;
    (new LoggingTask("later", 3))->CharRegist(8);    // updates this frame
    (new LoggingTask("earlier", 9))->CharRegist(1);  // first updates next frame
    dead = 1;                                        // drawn this frame, never updated again
  }
};

TEST_F(SceneLoopTest, TasksSeeTheFrameOrder) {
  Log log;
  taskLog = &log;
  ScenarioHarness h(On(3, "cut"));
  h.Start();
  h.RunFrames(1);
  const uint32_t f = LoopState.frameClock + 1;  // the coming frame
  (new Spawner())->CharRegist(2);
  h.RunFrames(2);
  const std::string n = std::to_string(f), n1 = std::to_string(f + 1);
  const std::vector<std::string> want = {
      "u spawner " + n, "u later " + n,
      // drawn from list 29 down to 1: the spawner (11) before the later task (3)
      "d spawner " + n, "d later " + n,
      "u earlier " + n1, "u later " + n1, "d earlier " + n1, "d later " + n1,
  };
  EXPECT_EQ(log.lines, want);
  EXPECT_EQ(h.CloseAndWait(), 0);
  taskLog = nullptr;
}

}  // namespace
