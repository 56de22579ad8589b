// The story's lesson cutscenes on the real loop, headless, played as a player plays them: the texts are
// read on with the return key, and once a lesson's panel shows, the player's own keys steer the scripted
// player until the lesson is done. Each lesson ends the scene into its next map with the ability on, and
// without counting the confirming pause press toward a skip.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/StatusDispTask.h"
#include "play/aliens/Alien.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "screens/ScreenTestSupport.h"
#include "screens/TutorialSkippedMessageTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/LessonFixture.h"

namespace cutscene_test {
namespace {

using LessonScenesTest = LessonFixture;

TEST_F(LessonScenesTest, TheOpeningsShotLessonEndsWhenTheShotHitsItsAlien) {
  Start("demo0");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::Shot, 9000);
  ASSERT_NE(FindTask<StatusDispTask>(), nullptr) << "the gauges show for the lesson";
  // Nothing but the shot moves Kyo: the arrows are not the lesson's.
  const PlayerTask* kyo = nullptr;
  for (PlayerTask* p : play_test::TasksOf<PlayerTask>(1)) kyo = p->character == Kyo ? p : kyo;
  ASSERT_NE(kyo, nullptr);
  const double kyoX = kyo->x;
  H().PressKey(KeyCode::Left);
  Run(30);
  H().ReleaseKey(KeyCode::Left);
  EXPECT_EQ(kyo->x, kyoX);
  EXPECT_EQ(Panel()->phase, TutorialPage::Shot) << "waiting for a hit";
  TapUntil(KeyCode::Z, [] { return Panel()->phase == TutorialPage::ShotGauge; }, 20, 30, "the shot lesson's hit");
  ConfirmPage();
  EndsInto("s1");
  EnterStage(1);
}

// A player who knows nothing but Space, which reads a text on and is also the pause key that counts toward
// a skip, and who presses it only when the screen asks for it: a brisk reader, a fifth of a second after
// the wait cursor shows.
class SpaceReaderTest : public LessonFixture {
 protected:
  bool WaitCursorShown() const {
    if (Texts::pageState != 1) return false;  // the cursor cannot show otherwise; this spares the pixel checks
    for (int cell = 0; cell < 4; ++cell) {
      if (screens_test::CellShown(*harness_, UiPictures::frame, 60 + 40 * cell, 180, 40, 40, 712, 533) > 0.95) {
        return true;
      }
    }
    return false;
  }
  // Plays until the condition holds; false when the scene ends or maxFrames pass first.
  bool ReadWithSpace(const std::function<bool()>& condition, int maxFrames) {
    constexpr int kReadingFrames = 12;
    int cursorFor = 0;
    for (int i = 0; i < maxFrames && !H().Finished() && SceneRequest == kSceneNone; ++i) {
      if (condition()) return true;
      cursorFor = WaitCursorShown() ? cursorFor + 1 : 0;
      if (cursorFor > kReadingFrames) {
        H().TapKey(KeyCode::Space);
        cursorFor = 0;
        ++i;
      } else {
        H().RunFrames(1);
      }
    }
    return condition();
  }
};

TEST_F(SpaceReaderTest, TheOpeningReadWithSpaceAloneReachesTheShotLessonWithItsAlienAndGauge) {
  for (const int32_t language : {0, 1}) {
    SCOPED_TRACE(language == 0 ? "Japanese" : "English");
    Start("demo0");
    ASSERT_NE(Runner(), nullptr);
    Settings.language = language;
    ASSERT_EQ(KeyConfig.keyPause, KeyCode::Space);
    // The red alarm shows no cursor, so it must go on by itself into the landing.
    EXPECT_TRUE(ReadWithSpace([] { return Runner()->phase >= 1; }, 1500)) << "the alarm text stands still";
    ASSERT_TRUE(ReadWithSpace([] { return Panel() != nullptr; }, 6000))
        << "the shot lesson, step " << Runner()->phase << ", request " << SceneRequest;
    EXPECT_EQ(Banner()->phase, 0) << "not skipped";
    EXPECT_EQ(Panel()->phase, TutorialPage::Shot);
    EXPECT_EQ(RunState.tutorialSkipped, 0);
    Run(2);
    ASSERT_NE(FindTask<StatusDispTask>(), nullptr) << "the gauges";
    EXPECT_EQ(Runner()->slots[2], 0) << "the lesson's alien is there, not yet shot";
    EXPECT_GE(static_cast<int>(play_test::TasksOf<Alien>(2).size()), 1);
    harness_.reset();
  }
}

// Read on with Return alone, which is none of the configured keys: without a pad the lesson names the shot
// key; with a pad connected and no key used, the pad's button.
TEST_F(LessonScenesTest, ReadOnWithReturnAloneTheShotLessonNamesTheKeyUnlessAPadIsConnected) {
  using Pad = testing_support::HeadlessPad;
  const struct {
    Pad pad;
    int32_t language;
    const char* text;
  } cases[] = {
      {Pad::None, 1, "Press the Z key to fire a shot!"},
      {Pad::None, 0, "Zキーでショットを発射！"},
      {Pad::XInput, 1, "Press the X button to fire a shot!"},  // the XInput pad's shot without a settings file
      {Pad::DirectInput, 0, "1ボタンでショットを発射！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int32_t language = c.language;
    Start("demo0", testing_support::WithPad(c.pad), kSceneLoadMap, [language] { Settings.language = language; });
    ReachPanel(TutorialPage::Shot, 9000);
    ASSERT_NE(Panel(), nullptr);
    Run(1);
    EXPECT_EQ(InputState.lastInputFromKeyboard, 0) << "only Return was pressed";
    EXPECT_EQ(platform::Cp932ToUtf8(Panel()->text), c.text);
    harness_.reset();
  }
}

TEST_F(LessonScenesTest, TheOpeningShowsItsAlarmTextInRedOnBlackAndTheUfoOverTheField) {
  Start("demo0");
  ASSERT_NE(Runner(), nullptr);
  // The alarm text, typed in red and centred from y 160 over the covering overlay.
  Run(181 + 6 * 12);
  int red = 0, other = 0;
  for (int y = 160; y < 200; ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint32_t p = H().Pixel(x, y);
      red += screens_test::Red(p) >= 200 && screens_test::Green(p) < 40 && screens_test::Blue(p) < 40 ? 1 : 0;
      other += screens_test::Green(p) >= 40 || screens_test::Blue(p) >= 40 ? 1 : 0;
    }
  }
  EXPECT_GE(red, 40) << "red text";
  EXPECT_EQ(other, 0) << "nothing but red under the overlay";
  // Once its hatch is open, the UFO hangs over the field, its body and beacon drawn from its picture.
  PlayUntil([] { return Runner()->slots[1] == 1; }, 4000, "the UFO's open hatch");
  Run(1);
  const DemoUfoTask* ufo = FindTask<DemoUfoTask>();
  ASSERT_NE(ufo, nullptr);
  const int sx = static_cast<int>(ufo->x) - ViewOffset.x;
  const int sy = static_cast<int>(ufo->y) - ViewOffset.y;
  EXPECT_EQ(Runner()->fadeAlpha, 0);
  // The parts nothing else is drawn over: the beacon's top and the body's left end.
  EXPECT_GE(screens_test::CellShown(H(), ufo->picture, 120, 80, 40, 30, sx + 40, sy - 10), 0.9) << "the beacon";
  EXPECT_GE(screens_test::CellShown(H(), ufo->picture, 0, ufo->srcY, 30, 80, sx, sy), 0.9) << "the body";
}

TEST_F(LessonScenesTest, TheDigLessonEndsOnlyOnceTheAlienLiesBuriedInTheDugHole) {
  Start("demo2");
  ASSERT_NE(Runner(), nullptr);
  EXPECT_EQ(RunState.digUnlocked, 0);
  ReachPanel(TutorialPage::Dig, 4000);
  EXPECT_EQ(RunState.digUnlocked, 1);
  // Digging the tile ahead of Kyo until it is a hole moves the lesson on; the Mars alien walks into it.
  HoldUntil(KeyCode::X, [] { return Runner()->phase >= 6; }, 600, "a finished hole at the lesson's tile");
  PlayUntil([] { return Panel()->phase == TutorialPage::Fill; }, 900, "the alien trapped and the fill page");
  EXPECT_NE(Runner()->slots[3], kAlienCommandDeleted) << "the alien is still in the hole";
  HoldUntil(KeyCode::C, [] { return Panel() == nullptr; }, 600, "the alien buried");
  EXPECT_EQ(Runner()->phase, 8);
  EndsInto("s4");
  EnterStage(4);
  EXPECT_EQ(RunState.digUnlocked, 1);
}

TEST_F(LessonScenesTest, TheBuryingLessonShowsKebiishiBuryingAndEndsOnTheConfirmingPress) {
  Start("demo3");
  ASSERT_NE(Runner(), nullptr);
  PlayKnockBackLesson();
  EndsInto("s7");
  EnterStage(7);
}

TEST_F(LessonScenesTest, TheShieldLessonEndsWhenTheShieldBlocksABullet) {
  Start("demo4");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::Shield, 6000);
  EXPECT_EQ(RunState.shieldUnlocked, 1);
  // A volley that Kyo takes without the shield leaves the lesson waiting; a bullet blocked ends its page.
  PlayUntil([] { return !play_test::TasksOf<EnemyBulletTask>(6).empty(); }, 400, "the shooter's first volley");
  Play([] { return false; }, 150);
  EXPECT_EQ(Panel()->phase, TutorialPage::Shield);
  EXPECT_EQ(StageState.shieldBlocked, 0);
  BlockABullet();
  ConfirmPage();
  EndsInto("s10");
  EnterStage(10);
  EXPECT_EQ(RunState.shieldUnlocked, 1);
}

TEST_F(LessonScenesTest, TheTeleportLessonEndsOnlyWhenAShockWavePushesTheVirusAlien) {
  Start("demo5");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::Teleport, 8000);
  EXPECT_GE(StageState.energy, 60) << "a teleport's worth";
  TapUntil(KeyCode::S, [] { return Runner()->phase >= 10; }, 3, 40, "the shock wave's push");
  EXPECT_EQ(Runner()->slots[1], kAlienCommandPushed);
  PlayUntil([] { return Panel() != nullptr && Panel()->phase == TutorialPage::TeleportNotes; }, 3000,
            "the lesson's notes");
  // Kebiishi's turn: a teleport spent ends the lesson.
  TapUntil(KeyCode::S, [] { return Runner()->phase >= 13; }, 3, 40, "Kebiishi's teleport");
  EndsInto("demo6");
  EXPECT_EQ(RunState.teleportUnlocked, 1);
}

TEST_F(LessonScenesTest, TheFlashLessonEndsWhenEveryHoleIsClosed) {
  Start("demo6");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::FlashFill, 4000);
  // The six holes the scene dug are the only ones, and all of them close at once.
  const LayerData* layer = Runner()->map->PlayingLayer();
  const int holes[6][2] = {{300, 220}, {260, 300}, {300, 380}, {540, 220}, {580, 300}, {540, 380}};
  auto classes = [&] {
    std::vector<int> c;
    for (const auto& h : holes) c.push_back(layer->TileClassAt(h[0] - 20, h[1] - 20, 1));
    return c;
  };
  int dug = 0;
  for (int i = 0; i < kLayerTileCount; ++i) dug += layer->holeDepth[i] > 0 ? 1 : 0;
  EXPECT_EQ(dug, 6);
  // The two Flyliens come along the middle row, and one may be trapped in a hole by now.
  for (int c : classes()) EXPECT_TRUE(c == kTileHole || c == kTileOccupied) << c;
  Play([] { return false; }, 60);
  EXPECT_EQ(Runner()->phase, 2) << "the holes wait for the flash";
  TapUntil(KeyCode::D, [] { return Runner()->phase >= 3; }, 3, 120, "the flash fill");
  EXPECT_EQ(classes(), std::vector<int>(6, kTileFloor));
  EndsInto("demo7");
  EXPECT_EQ(RunState.flashUnlocked, 1);
}

}  // namespace
}  // namespace cutscene_test

namespace cutscene_test {
namespace {

// Three presses of the pause key skip a lesson cutscene whatever step it is in; the flag that makes the
// next stage name the unlocked controls stays set unless the lesson's panel was already up.
TEST_F(LessonFixture, ThreePausePressesSkipEachLessonCutsceneAtAnyStep) {
  const struct {
    const char* map;
    const char* next;
    int framesBefore;
  } cases[] = {
      {"demo0", "s1", 3},     {"demo0", "s1", 700},   {"demo0", "s1", 1600}, {"demo0", "s1", 2600},
      {"demo1", "demo2", 40}, {"demo2", "s4", 200},   {"demo2", "s4", 900},  {"demo4", "s10", 120},
      {"demo4", "s10", 1000}, {"demo5", "demo6", 60}, {"demo6", "demo7", 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " after " + std::to_string(c.framesBefore));
    Start(c.map);
    ASSERT_NE(Runner(), nullptr);
    Play([] { return SceneRequest != kSceneNone; }, c.framesBefore);
    ASSERT_EQ(SceneRequest, kSceneNone);
    const int32_t step = Runner()->phase;
    const bool lessonStarted = Panel() != nullptr || RunState.tutorialSkipped == 0;
    const int32_t word5 = Runner()->slots[5];
    for (int i = 0; i < 3; ++i) PressPause();
    if (word5 == 1) PressPause();  // the lesson's own confirming press is not counted
    RunUntil([] { return SceneRequest != kSceneNone; }, 200, "the skipped scene's end");
    EXPECT_EQ(SceneRequest, kSceneLoadMap) << "step " << step;
    EXPECT_STREQ(NextMapName, c.next);
    EXPECT_EQ(Banner()->phase, 1);
    EXPECT_EQ(RunState.tutorialSkipped, lessonStarted ? 0 : 1) << "step " << step;
    harness_.reset();
  }
}

}  // namespace
}  // namespace cutscene_test
