// The cutscene runner on the real loop: the frame it runs around a script, its fades and end request, the
// skip banner (three presses at any step, forgotten presses, the script's swallowed press, the control it
// names), the viewer's way back to the title, and every way a cutscene scene ends taking all its tasks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Cp932.h"
#include "play/Effects.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/StatusDispTask.h"
#include "play/aliens/GridWalkers.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/TutorialSkippedMessageTask.h"
#include "screens/cutscenes/CutsceneFixture.h"
#include "screens/cutscenes/DemoBeamCannonTask.h"
#include "screens/cutscenes/DemoBulletTask.h"
#include "screens/cutscenes/BunshinLightTask.h"
#include "screens/cutscenes/DemoScopTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/GrayAlienDemoTask.h"
#include "screens/cutscenes/TimeShipTask.h"
#include "screens/cutscenes/TutorialGunTask.h"

namespace cutscene_test {
namespace {

// The probe map's floor colour (tile 1 of the hand-made sheet).
constexpr uint32_t kFloor = 0x2583FE;

// Takes the 8-bit channel at the given shift. For kFloor, Channel(kFloor, 0) is 0xFE and
// Channel(kFloor, 16) is 0x25.
uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255; }

// Adds nothing to the fixture. Each test builds its own program with Start or StartProbe, and
// tests that loop over cases reset harness_ before the next one.
class CutsceneRunnerTest : public CutsceneFixture {};

TEST_F(CutsceneRunnerTest, TheRunnerActsThenCountsThenDrawsAndFadesInOverFiftyOneFrames) {
  // StartProbe writes the map probe230 of kind 230 and puts ProbeScript in place of the kind's own
  // script, so every update lands in ProbeLog.
  StartProbe(230);
  DemoTask* runner = Runner();
  // Before any frame the overlay is fully black.
  EXPECT_EQ(runner->fadeAlpha, 255);
  EXPECT_EQ(RunState.tutorialSkipped, 1) << "set when the scene loop builds a runner";
  // In one frame the script runs first and logs frame 0. The runner then counts the frame to 1,
  // and the fade takes 5 off the alpha, 255 to 250.
  Run(1);
  ASSERT_EQ(ProbeLog().size(), 1u);
  EXPECT_EQ(ProbeLog()[0].frame, 0) << "the first update of the scene sees frame 0";
  EXPECT_EQ(runner->frame, 1);
  EXPECT_EQ(runner->fadeAlpha, 250);
  ASSERT_NE(Banner(), nullptr) << "the script's banner, registered after the runner";
  EXPECT_LT(Channel(H().Pixel(400, 300), 0), 12u) << "covered by the black overlay";

  // After 50 frames the alpha is 255 - 5 * 50 = 5.
  Run(49);
  EXPECT_EQ(runner->phase, 0);
  EXPECT_EQ(runner->fadeAlpha, 5);
  // The 51st frame brings the alpha to 0. FadeIn moves to step 1 in that same frame, since 255 / 5
  // = 51.
  Run(1);
  EXPECT_EQ(runner->phase, 1) << "the fade-in takes 51 frames at 5";
  EXPECT_EQ(runner->fadeAlpha, 0);
  EXPECT_EQ(H().Pixel(400, 300), kFloor) << "the map shows once the overlay is open";
  Run(1);
  EXPECT_EQ(ProbeLog().back().step, 1);
  EXPECT_EQ(ProbeLog().back().frame, 1) << "a step entered with frame 0 sees 1 in its first update";

  // ProbeScript leaves step 1 at its frame 30, so 40 frames are enough.
  RunUntil([&] { return runner->phase == 2; }, 40, "step 2");
  // One more frame lets step 2 write the scripted players' words.
  Run(1);
  EXPECT_EQ(runner->slots[8], InputBits::Right);
  EXPECT_EQ(runner->slots[9], InputBits::Left);
}

TEST_F(CutsceneRunnerTest, ThreePausePressesSkipAtAnyStepAndTheSceneFadesOutToTheNextMap) {
  struct Case {
    int32_t step;
    int framesIn;
  };
  // Step 3 never moves on by itself, so 300 frames into it shows that a skip still works in a step
  // that waits for good.
  for (const Case c : {Case{0, 10}, Case{1, 5}, Case{2, 40}, Case{3, 300}}) {
    SCOPED_TRACE(c.step);
    StartProbe(231);
    DemoTask* runner = Runner();
    RunUntil([&] { return runner->phase == c.step; }, 400, "the step");
    Run(c.framesIn);
    PressPause();
    PressPause();
    EXPECT_EQ(Banner()->presses, 2);
    // Two presses alone leave the runner's skip word unset.
    EXPECT_EQ(runner->slots[5], 0);
    // The key is held but not released. The third press counts on the frame it goes down.
    SetPause(Device::Keyboard, true);
    Run(1);
    // The banner writes 2 into slots[5] to make the runner jump.
    EXPECT_EQ(runner->slots[5], 2) << "the third press";
    EXPECT_EQ(Banner()->phase, 1);
    // The runner updates before the banner, so it only sees the jump on the next frame.
    EXPECT_EQ(runner->phase, c.step) << "the runner updated before the banner";
    SetPause(Device::Keyboard, false);
    const size_t beats = ProbeLog().size();
    // On that next frame the old step's script is logged once more before the runner moves to 15
    // and counts its first frame.
    Run(1);
    EXPECT_EQ(ProbeLog()[beats].step, c.step) << "the old step acts once more, then the jump";
    EXPECT_EQ(runner->phase, 15);
    EXPECT_EQ(runner->frame, 1);
    EXPECT_EQ(runner->slots[5], 0);
    EXPECT_EQ(runner->slots[8], 0) << "the players' words are cleared in step 15";
    EXPECT_EQ(runner->slots[9], 0);
    const int32_t alphaAtSkip = runner->fadeAlpha;
    // This is the number of frames the fade-out takes to get from the current alpha to 255,
    // rounded up. With the overlay open at 0 it is (255 + 4) / 5 = 51. In step 0 the fade-in has
    // not finished, so there are fewer frames.
    const int endFrames = (255 - alphaAtSkip + 4) / 5;
    if (c.step > 0) {
      EXPECT_EQ(endFrames, 51);
    }
    // The request must not come early. It comes on exactly the frame the alpha reaches 255.
    Run(endFrames - 1);
    EXPECT_EQ(SceneRequest, kSceneNone) << "one frame before the end";
    EXPECT_LT(runner->fadeAlpha, 255);
    Run(1);
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_EQ(runner->fadeAlpha, 255);
    EXPECT_EQ(runner->dead, 1);
    // The scene switch happens one frame after the request.
    Run(1);  // the scene ends and the next one is built
    EXPECT_EQ(Runner(), nullptr);
    // WriteCutsceneMap's default next map is "s1", which loads as kind 1.
    ASSERT_NE(play_test::StageFlow(), nullptr) << "the next map of the probe, stage 1";
    EXPECT_EQ(play_test::StageFlow()->map->kind, 1);
    // The probe script builds no tutorial panel, so the flag set by the runner stays at 1.
    EXPECT_EQ(RunState.tutorialSkipped, 1) << "no tutorial was built";
    EXPECT_EQ(CountTasks<TutorialSkippedMessageTask>(), 0) << "the stage builds it in its first update";
    Run(1);
    ASSERT_NE(FindTask<TutorialSkippedMessageTask>(), nullptr) << "stage 1 names the shot control";
    EXPECT_EQ(RunState.tutorialSkipped, 0);
    // Tears down the program so the next case starts on a fresh one.
    harness_.reset();
  }
}

TEST_F(CutsceneRunnerTest, PressesNotFollowedWithin181FramesAreForgottenAndTheBannerLeaves) {
  StartProbe(232);
  // 60 frames puts the probe past its 51-frame fade-in, into step 1.
  Run(60);
  PressPause();
  PressPause();
  DemoSkipTask* banner = Banner();
  // Each counted press fills one circle, from the left.
  EXPECT_EQ(std::string(banner->circles), platform::Utf8ToCp932("●●〇"));
  Run(25);
  EXPECT_EQ(banner->x, 300) << "at rest in Japanese";
  // The count holds for 180 frames after the last counted press (made 26 frames ago, with its release).
  Run(180 - 26);
  EXPECT_EQ(banner->presses, 2);
  // On the 181st frame after the last counted press the count drops to 0.
  Run(1);
  EXPECT_EQ(banner->presses, 0);
  EXPECT_EQ(std::string(banner->circles), platform::Utf8ToCp932("〇〇〇"));
  EXPECT_EQ(banner->x, 330) << "sliding out";
  Run(20);
  // Twenty more frames move it off to x = 800.
  EXPECT_EQ(banner->x, 800);
  PressPause();
  EXPECT_EQ(banner->presses, 1) << "the next press counts as the first again";
  // The earlier presses were forgotten, so this fourth press does not skip. ProbeScript has
  // meanwhile reached its waiting step 3.
  EXPECT_EQ(Runner()->phase, 3);
}

TEST_F(CutsceneRunnerTest, APressTheScriptExpectsIsSwallowedAndTheOneAfterItCounts) {
  StartProbe(233);
  Run(60);
  // A 1 in slots[5] marks a press the script is waiting for.
  Runner()->slots[5] = 1;
  PressPause();
  // The banner takes that press for the script and does not count it.
  EXPECT_EQ(Banner()->presses, 0);
  EXPECT_EQ(Runner()->slots[5], 0) << "the banner hands the word back";
  PressPause();
  EXPECT_EQ(Banner()->presses, 1);
}

TEST_F(CutsceneRunnerTest, TheBannerNamesThePauseControlOfTheDeviceLastUsedAndRestsByLanguage) {
  struct Case {
    Device device;
    int32_t language;
    int32_t keyPause;  // 0 keeps the configured key
    const char* message;
    int restX;
  };
  const Case cases[] = {
      {Device::Keyboard, 1, 0, "Skip this cutscene by pressing the SPACE key 3 times", 200},
      {Device::Keyboard, 1, KeyCode::P, "Skip this cutscene by pressing the P key 3 times", 200},
      {Device::Keyboard, 0, 0, "SPACEキーを３回押すとデモをスキップ", 300},
      {Device::XInput, 1, 0, "Skip this cutscene by pressing the START button 3 times", 200},
      {Device::DirectInput, 1, 0, "Skip this cutscene by pressing the 10 button 3 times", 200},
      {Device::DirectInput, 0, 0, "10ボタンを３回押すとデモをスキップ", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    StartProbe(234, PadOf(c.device));
    // Language 1 gives the English message and a rest at x = 200. Language 0 gives the Japanese
    // one and a rest at x = 300.
    Settings.language = c.language;
    // A keyPause of 0 leaves the configured key unchanged.
    if (c.keyPause != 0) KeyConfig.keyPause = c.keyPause;
    Run(60);
    PressPause(c.device);
    DemoSkipTask* banner = Banner();
    EXPECT_EQ(std::string(banner->message), platform::Utf8ToCp932(c.message));
    EXPECT_EQ(std::string(banner->circles), platform::Utf8ToCp932("●〇〇"));
    // Twenty frames bring the banner to rest.
    Run(20);
    EXPECT_EQ(banner->x, c.restX);
    // The banner lies over the open map: its blue box shows at its left end.
    const uint32_t p = H().Pixel(c.restX + 40, 75);
    EXPECT_GT(Channel(p, 0), Channel(p, 16)) << std::hex << p;
    // Blue over red alone would also match the floor, since 0xFE > 0x25. This check rules the
    // floor out.
    EXPECT_NE(p, kFloor);
    harness_.reset();
  }
}

TEST_F(CutsceneRunnerTest, OnceThePadThatPressedIsPulledOutTheBannerNamesThePauseKey) {
  struct Case {
    Device device;
    int32_t language;
    const char* withPad;
    const char* withoutPad;
  };
  const Case cases[] = {
      {Device::XInput, 1, "Skip this cutscene by pressing the START button 3 times",
       "Skip this cutscene by pressing the SPACE key 3 times"},
      {Device::DirectInput, 0, "10ボタンを３回押すとデモをスキップ", "SPACEキーを３回押すとデモをスキップ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withPad);
    StartProbe(234, PadOf(c.device));
    Settings.language = c.language;
    Run(60);
    PressPause(c.device);
    DemoSkipTask* banner = Banner();
    EXPECT_EQ(platform::Cp932ToUtf8(banner->message), c.withPad);
    // Both pads go away at once. The next frame falls back to the keyboard's wording.
    H().Backend().config.xinputPad = H().Backend().config.directInputPad = false;
    Run(1);
    EXPECT_EQ(platform::Cp932ToUtf8(banner->message), c.withoutPad);
    EXPECT_EQ(banner->presses, 1) << "the press still counts";
    harness_.reset();
  }
}

// The teleport lesson's panel over an open map.
void TeleportLesson(DemoTask& d) {
  // At frame 0 this opens the overlay at once by setting the alpha, without FadeIn, and makes the
  // panel on slot 3. The script never changes step.
  if (d.frame == 0) {
    d.fadeAlpha = 0;
    new TutorialGunTask(&d.slots[3], d.map);
  }
}

TEST_F(CutsceneRunnerTest, TheTutorialPanelLiesAcrossTheBottomAndStepsAsideWhileTheTeleportIsTried) {
  Start(data_.WriteCutsceneMap(205));
  Runner()->script = &TeleportLesson;
  Run(2);
  EXPECT_NE(H().Pixel(400, 530), kFloor) << "the panel";
  EXPECT_EQ(H().Pixel(400, 300), kFloor);
  // A 1 in the panel's word hides it for the teleport try. A 2 brings it back.
  Runner()->slots[3] = 1;
  Run(2);
  EXPECT_EQ(FindTask<TutorialGunTask>()->phase, TutorialPage::TeleportHidden);
  EXPECT_EQ(H().Pixel(400, 530), kFloor) << "stepped aside";
  Runner()->slots[3] = 2;
  Run(2);
  EXPECT_NE(H().Pixel(400, 530), kFloor) << "back with its notes";
}

// The shared beats of music, flash and shake.
void MusicFlashAndShake(DemoTask& d) {
  // This runs only on the step's first frame. Music, flash and shake therefore each fire once.
  if (d.frame == 0) {
    d.Music("./bgm/demo2.ptcop");
    d.Flash();
    d.Shake(15, 4);
  }
}

TEST_F(CutsceneRunnerTest, TheSecondStoryTuneCountsAsHeardAndAFlashCoversTheScreenInWhite) {
  Start(data_.WriteCutsceneMap(236));
  Runner()->script = &MusicFlashAndShake;
  // Index 8 of tuneHeard is the flag for demo2.
  EXPECT_EQ(ProgressFlags.tuneHeard[8], 0);
  Run(1);
  EXPECT_EQ(ProgressFlags.tuneHeard[8], 1);
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/demo2.ptcop");
  // The flash fills the centre of the screen with pure white.
  EXPECT_EQ(H().Pixel(400, 300), 0xFFFFFFu);
  EXPECT_EQ(CountTasks<ShakeScreenTask>(), 1);
}

// Requests the next map on the first update, skipping step 15 and its fade. This leaves the
// viewer's handling to choose where the scene goes.
void EndAtOnce(DemoTask&) { SceneRequest = kSceneLoadMap; }

TEST_F(CutsceneRunnerTest, UnderTheViewerACutsceneReturnsToTheTitleExceptTheFiveThatGoOnIntoTheRun) {
  struct Case {
    int32_t kind;
    bool goesOn;
  };
  // Only 211, 212, 250, 261 and 262 go on into the run.
  const Case cases[] = {{200, false}, {201, false}, {202, false}, {203, false}, {204, false}, {205, false},
                        {206, false}, {207, false}, {208, false}, {209, false}, {210, false}, {211, true},
                        {212, true},  {213, false}, {250, true},  {251, false}, {261, true},  {262, true},
                        {263, false}, {270, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Start(data_.WriteCutsceneMap(c.kind));
    // Set after Start but before the first frame, so the runner's end sees the viewer's flag.
    RunState.cheatViewerReturn = 1;
    Runner()->script = &EndAtOnce;
    Run(1);
    EXPECT_EQ(SceneRequest, c.goesOn ? kSceneLoadMap : kSceneToTitle);
    // The next frame builds the chosen scene, either stage 1 of the probe's "s1" or the logo on
    // the way to the title.
    Run(1);
    if (c.goesOn) {
      ASSERT_NE(play_test::StageFlow(), nullptr);
      EXPECT_EQ(play_test::StageFlow()->map->kind, 1);
    } else {
      EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
    }
    harness_.reset();
  }
  // Outside the viewer every kind goes on.
  Start(data_.WriteCutsceneMap(201));
  Runner()->script = &EndAtOnce;
  Run(1);
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
}

// Every prop, actor and panel a script can make, each on its word.
void CrowdedScript(DemoTask& d) {
  // Each prop listens to its own slot: ship 0, cannon 1, scope 2, panel 3, status 4, the UFO on
  // the slots from 6, both aliens on 7, and the three players on 8 to 10.
  if (d.phase == 0 && d.frame == 0) {
    d.StartSkipBanner();
    new TimeShipTask(&d.slots[0], d.map);
    new TimeShip2Task(0, 0, d.map);
    new DemoBeamCannonTask(0, 0, d.map, &d.slots[1]);
    new DemoScopTask(&d.slots[2], d.map);
    new TutorialGunTask(&d.slots[3], d.map);
    new StatusDispTask(d.map->kind, 1, &d.slots[4]);
    new DemoBulletTask(700, 100, 300, 500, 4, d.map);
    new DemoUfoTask(620, -80, d.slots, 6, d.map);
    new GrayAlienDemoTask(&d.slots[7], d.map);
    new BunshinLightTask(0, 0, 300, 0, d.map, 1);
    new BasicAlienTask(-40, 280, d.map, &d.slots[7]);
    (new PlayerTask(320, 280, kDirDown, &d.slots[8], Kyo, d.map))->CharRegist(1);
    (new PlayerTask(400, 280, kDirDown, &d.slots[9], Molly, d.map))->CharRegist(1);
    (new PlayerTask(480, 280, kDirDown, &d.slots[10], Kebiishi, d.map))->CharRegist(1);
  }
  if (d.phase == 0) d.FadeIn();
  // Step 1 gives the tasks something to do: Kyo walks right, the cannon gets word 2 and the aliens
  // move right.
  if (d.phase == 1) {
    d.slots[8] = InputBits::Right;
    d.slots[1] = 2;
    d.slots[7] = InputBits::Right;
  }
  if (d.phase == 15) d.End();
}

TEST_F(CutsceneRunnerTest, EveryTaskOfACutsceneGoesWithItsSceneOnEveryWayTheSceneEnds) {
  enum class Way { TitleKey, Skip, Escape, WindowClosed };
  for (Way way : {Way::TitleKey, Way::Skip, Way::Escape, Way::WindowClosed}) {
    SCOPED_TRACE(static_cast<int>(way));
    Start(data_.WriteCutsceneMap(206));
    Runner()->script = &CrowdedScript;
    // Seventy frames is past the 51-frame fade-in, so step 1 has set the crowd moving.
    Run(70);
    EXPECT_GE(TaskCount(), 12);
    EXPECT_EQ(RunState.tutorialSkipped, 0) << "the tutorial was built";
    switch (way) {
      case Way::TitleKey:
        // F2 is held for a frame and released, and leads to the logo.
        H().PressKey(KeyCode::F2);
        Run(1);
        H().ReleaseKey(KeyCode::F2);
        Run(1);
        EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
        EXPECT_EQ(TaskCount(), 1) << "only the logo";
        break;
      case Way::Skip:
        for (int i = 0; i < 3; ++i) PressPause();
        RunUntil([] { return play_test::StageFlow() != nullptr; }, 60, "the next map");
        EXPECT_EQ(CountTasks<DemoTask>() + CountTasks<TimeShipTask>() + CountTasks<TutorialGunTask>() +
                      CountTasks<DemoUfoTask>() + CountTasks<GrayAlienDemoTask>(),
                  0);
        break;
      case Way::Escape:
        EXPECT_EQ(H().EscapeAndWait(), 0);
        break;
      case Way::WindowClosed:
        EXPECT_EQ(H().CloseAndWait(), 0);
        break;
    }
    harness_.reset();
    // However the scene ended, tearing the program down leaves no task behind.
    EXPECT_EQ(TaskCount(), 0);
  }
}

}  // namespace
}  // namespace cutscene_test
