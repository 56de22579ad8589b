// The pause menu over a real stage: what stands still under it, what it ignores, how it resumes, its
// options and its way back to the title, and the screenshot asked for while paused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "play/PlayerBulletTask.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/OptionScreenTask.h"
#include "screens/PauseMenuTask.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

// The first story stage of the generated data set, from its start to the moment play begins.
class PauseTest : public ::testing::Test {
 protected:
  // Harness options that begin with a new-run request on map "s1", so SetUp reaches a live stage
  // without walking through the logo and title.
  static ScenarioHarness::Options OnStage() {
    ScenarioHarness::Options o;
    o.firstRequest = kSceneNewRun;
    o.firstMap = "s1";
    return o;
  }

  PauseTest() : h_(OnStage()) {}

  // Waits at most 1200 frames for stageGo and inputEnabled both to reach 1, then runs 30 more
  // frames, and only then empties the sound log, so every sound count in a test starts from zero
  // once play is under way.
  void SetUp() override {
    h_.Start();
    ASSERT_TRUE(h_.RunUntil([] { return StageState.stageGo == 1 && StageState.inputEnabled == 1; }, 1200))
        << "play never began";
    ASSERT_NE(FindTask<Alien>(), nullptr) << "the stage has aliens";
    h_.RunFrames(30);
    ClearSounds();
  }

  // Returns nullptr once the menu task has left the registry; the tests use that to tell that the
  // menu closed.
  PauseMenuTask* Menu() { return FindTask<PauseMenuTask>(); }

  // Presses the pause key (its pad mask through the keyboard) for one frame and lets it go.
  void TapPause() { Tap(h_, KeyConfig.keyPause); }

  // Leaves the menu open and past its input-ignoring updates, so the next tap is the first press
  // it acts on; the three frames match the count checked in TheFirstThreeUpdatesIgnoreInput.
  void OpenMenu() {
    TapPause();
    ASSERT_NE(Menu(), nullptr);
    h_.RunFrames(3);  // past the updates that ignore input
  }

  std::vector<std::string> BmpFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(h_.WorkFolder().Path())) {
      if (e.path().extension() == ".bmp") names.push_back(e.path().filename().string());
    }
    return names;
  }

  ScenarioHarness h_;
};

// Holds everything the pause must freeze; the defaulted == compares each member, so a single alien
// that moved or changed frame fails the comparison.
struct Snapshot {
  std::vector<std::pair<double, double>> aliens;
  std::vector<int32_t> alienFrames;
  double playerX = 0, playerY = 0;
  int32_t timeLeft = 0;
  bool operator==(const Snapshot&) const = default;
};

// Aliens are gathered in layer and slot order, so two snapshots line up pair by pair only while no
// alien was added or removed; a missing player or time task leaves its fields at zero.
Snapshot Take() {
  Snapshot s;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      if (auto* a = dynamic_cast<Alien*>(layer.tasks[i])) {
        s.aliens.emplace_back(a->x, a->y);
        s.alienFrames.push_back(a->frame);
      }
    }
  }
  if (PlayerTask* p = FindTask<PlayerTask>()) {
    s.playerX = p->x;
    s.playerY = p->y;
  }
  if (TimeUpCountTask* t = FindTask<TimeUpCountTask>()) s.timeLeft = t->framesLeft;
  return s;
}

TEST_F(PauseTest, ThePauseHaltsAliensThePlayerAndTheTimeAndResumingFreesThem) {
  // Right stays held through the pause, so a leak in the halt would show up as a changed player
  // position in the snapshot.
  h_.PressKey(KeyCode::Right);  // the player would walk
  TapPause();
  PauseMenuTask* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // Layer 0 keeps updating while updateHalted is 1, which is how the menu runs over the halted
  // stage.
  EXPECT_EQ(menu->updateLayer, 0);
  EXPECT_EQ(StageState.paused, 1);
  EXPECT_EQ(StageState.updateHalted, 1);
  const Snapshot frozen = Take();
  ASSERT_FALSE(frozen.aliens.empty());
  h_.RunFrames(100);
  EXPECT_EQ(Take(), frozen) << "nothing below layer 0 moves while paused";
  // The cursor starts on resume (row 0), so the pause key, acting as decide, closes the menu.
  TapPause();  // a second press on "resume" closes the menu
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_EQ(StageState.paused, 0);
  EXPECT_EQ(StageState.updateHalted, 0);
  h_.RunFrames(10);
  const Snapshot after = Take();
  // Animation frames and the countdown are compared rather than positions, since these 10 frames
  // are enough to change them.
  EXPECT_NE(after.alienFrames, frozen.alienFrames) << "aliens run again";
  EXPECT_NE(after.timeLeft, frozen.timeLeft) << "the time runs again";
  h_.ReleaseKey(KeyCode::Right);
}

TEST_F(PauseTest, ThePauseKeyCannotOpenASecondMenu) {
  OpenMenu();
  h_.ReleaseAllKeys();
  // Down moves the cursor from resume (0) to options (1), so the next pause press confirms options
  // instead of opening another menu.
  Tap(h_, KeyCode::Down);
  TapPause();  // confirms "options" instead
  EXPECT_EQ(CountTasks<PauseMenuTask>(), 1);
  EXPECT_EQ(Menu()->phase, PauseMenuPhase::OptionsOpen);
}

TEST_F(PauseTest, AHeldDecideIsIgnoredAndResumingDoesNotFireTheHeldShot) {
  // Z both decides and shoots: held from before the pause, then pressed anew to resume.
  h_.PressKey(KeyCode::Z);
  h_.RunFrames(2);
  const int shotsBefore = CountTasks<PlayerBulletTask>();
  TapPause();
  // Five updates with Z still down: the menu treats a press held since it opened as no press at
  // all.
  h_.RunFrames(5);
  EXPECT_NE(Menu(), nullptr) << "a press held as the menu opens does nothing";
  h_.ReleaseKey(KeyCode::Z);
  // One frame with Z up, so the next press is a new edge for both the menu and the stage.
  h_.RunFrames(1);
  const int32_t gauge = StageState.shotGauge;
  ClearSounds();
  h_.PressKey(KeyCode::Z);
  h_.RunFrames(1);
  EXPECT_EQ(StageState.paused, 0) << "decide on resume closes the menu";
  ASSERT_NE(Menu(), nullptr);
  // The dead flag is set in the resume frame, but the task stays in the registry until the next
  // frame removes it, so Menu() still finds it here.
  EXPECT_EQ(Menu()->dead, 1) << "destroyed at the start of the next frame";
  // The stage runs again in the same frame as the resume; an unchanged gauge shows it did not take
  // the Z that resumed as a fresh shot.
  EXPECT_EQ(StageState.shotGauge, gauge) << "the stage did not see the press as new";
  h_.RunFrames(3);
  EXPECT_EQ(StageState.shotGauge, gauge);
  // Older bullets may have gone, but none may have been added.
  EXPECT_LE(CountTasks<PlayerBulletTask>(), shotsBefore);
  EXPECT_EQ(EffectPlays(SoundEffect::Shot), 0);
  h_.ReleaseKey(KeyCode::Z);
}

TEST_F(PauseTest, TheFirstThreeUpdatesIgnoreInput) {
  TapPause();
  ASSERT_NE(Menu(), nullptr);  // update 1 ran
  Tap(h_, KeyCode::Down);      // update 2 sees the press, update 3 the release
  EXPECT_EQ(Menu()->cursor, 0);
  // Update 4 sees this press, the first one the menu acts on, so the cursor moves from 0 to 1.
  Tap(h_, KeyCode::Down);
  EXPECT_EQ(Menu()->cursor, 1);
  Tap(h_, KeyCode::Up);
  // Up twice goes from 1 to 0 and then wraps from 0 to 2, the last of the three rows.
  Tap(h_, KeyCode::Up);
  EXPECT_EQ(Menu()->cursor, 2) << "up from resume wraps to the title row";
  // Three Dig plays, one for each cursor move; the press ignored in update 2 plays nothing.
  EXPECT_EQ(EffectPlays(SoundEffect::Dig), 3);
}

TEST_F(PauseTest, F8HidesTheMenuAndF9AsksForAScreenshotSavedAfterThePause) {
  OpenMenu();
  struct Step {
    std::vector<int> held;
    uint8_t shown;
    uint8_t requested;
  };
  // Each step releases every key, holds its set for one frame, then checks the shown flag and the
  // screenshot request; F9 counts only when newly pressed while F8 is held, and once made the
  // request stays set (step 4 still expects 1).
  const std::vector<Step> steps = {
      {{KeyCode::F9}, 1, 0},                // F9 alone does nothing
      {{KeyCode::F9, KeyCode::F8}, 0, 0},   // F9 held from before F8: not new
      {{KeyCode::F8}, 0, 0},
      {{KeyCode::F8, KeyCode::F9}, 0, 1},   // pressed anew while F8 is held
      {{}, 1, 1},                           // F8 let go: the menu is back
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    h_.ReleaseAllKeys();
    for (int k : steps[i].held) h_.PressKey(k);
    h_.RunFrames(1);
    EXPECT_EQ(Menu()->shown, steps[i].shown) << "step " << i;
    EXPECT_EQ(LoopState.screenshotRequested, steps[i].requested) << "step " << i;
  }
  // Twenty more paused frames still write nothing, because the request waits for the pause to end.
  h_.RunFrames(20);
  EXPECT_TRUE(BmpFiles().empty()) << "no screenshot while paused";
  TapPause();
  ASSERT_EQ(Menu(), nullptr);
  const std::vector<std::string> files = BmpFiles();
  // The file exists right after the tap that closes the menu, so it is written at the end of the
  // first unpaused frame.
  ASSERT_EQ(files.size(), 1u) << "saved at the end of the first frame after the pause";
  EXPECT_EQ(files[0], "2026_12_12_10_20_30.bmp");
  EXPECT_EQ(LoopState.screenshotRequested, 0);
}

TEST_F(PauseTest, OptionsRunInLayerZeroAndBackSavesAndReturnsToTheMenu) {
  OpenMenu();
  Tap(h_, KeyCode::Down);
  Tap(h_, KeyCode::Z);
  ASSERT_EQ(Menu()->phase, PauseMenuPhase::OptionsOpen);
  OptionScreenTask* options = FindTask<OptionScreenTask>();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->updateLayer, 0) << "it runs while the game is halted";
  EXPECT_EQ(Menu()->optionsDone, 0);
  // Right on the row the options screen opens on changes the language to 1 at once, before any
  // save.
  Tap(h_, KeyCode::Right);
  EXPECT_EQ(Settings.language, 1);
  // Up wraps to "Back", and decide there writes setting.dat into the work folder in that same
  // frame.
  Tap(h_, KeyCode::Up);
  Tap(h_, KeyCode::Z);
  EXPECT_TRUE(h_.WorkFolder().Exists("setting.dat"));
  // The menu sees the finished screen one frame later: it returns to its Menu phase, the option
  // task is gone, and the stage stays paused.
  h_.RunFrames(1);
  EXPECT_EQ(Menu()->phase, PauseMenuPhase::Menu);
  EXPECT_EQ(StageState.paused, 1) << "still paused under the menu";
  EXPECT_EQ(FindTask<OptionScreenTask>(), nullptr);
}

TEST_F(PauseTest, ReturnToTitleStopsTheMusicFadesFor32UpdatesAndResetsTheRun) {
  // Lives and score are set away from their start values so that the reset made by returning to
  // the title can be seen.
  RunState.lives = 1;
  RunState.score = 4321;
  OpenMenu();
  Tap(h_, KeyCode::Up);
  // Z is held for exactly one frame and released by hand, so the checks below run right after the
  // confirming frame.
  h_.PressKey(KeyCode::Z);
  h_.RunFrames(1);
  h_.ReleaseKey(KeyCode::Z);
  ASSERT_EQ(Menu()->phase, PauseMenuPhase::ToTitle);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneStop).size(), 1u);
  EXPECT_EQ(SoundEffect::currentTune[0], '\0');
  // The backdrop rises by 3 each update from 160: after 31 more updates it is 160 + 93 = 253, and
  // no scene has been requested yet.
  h_.RunFrames(31);
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_EQ(Menu()->backdrop, 160 + 3 * 31);
  h_.RunFrames(1);
  EXPECT_EQ(SceneRequest, kSceneToTitle);
  // Two frames for the scene switch, after which the run is back to 3 lives and a score of 0.
  h_.RunFrames(2);
  EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr) << "back at the start-up logo";
  EXPECT_EQ(RunState.lives, 3);
  EXPECT_EQ(RunState.score, 0);
}

}  // namespace
}  // namespace screens_test
