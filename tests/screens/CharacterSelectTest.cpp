// The character select, opened by the title before an arcade or random run: the fade-in that reads no
// input, the choice, the pose and fade-out, the character reaching the run only at the end, the run that
// starts with it; and the picture of one frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "framework/GameState.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "play/PlayerTask.h"
#include "screens/CharacterSelectTask.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

CharacterSelectTask* Select() { return FindTask<CharacterSelectTask>(); }

PlayerTask* Player() {
  for (int i = 0; i < UpdateLayers[1].count; ++i) {
    if (auto* p = dynamic_cast<PlayerTask*>(UpdateLayers[1].tasks[i])) return p;
  }
  return nullptr;
}

// From the title, with the mode unlocked as the stage flow unlocks it, to the select screen's choice.
void OpenSelect(ScenarioHarness& h, int32_t item) {
  ProgressFlags.menuUnlocked[item] = 1;
  ASSERT_NO_FATAL_FAILURE(ConfirmMenuItem(h, item));
  ASSERT_EQ(TitlePhase(), TitleState::ToCharacterSelect);
  ASSERT_TRUE(h.RunUntil([] { return Select() != nullptr; }, 90)) << "the title fades out, then builds it";
  EXPECT_EQ(Title()->selectDone, 0);
}

struct RunCase {
  int32_t item;
  int rightPresses;
  int32_t character;
  const char* firstMap;
  // The arcade run starts with its cutscenes; its first stage follows them.
  const char* stageAfter;
};

class CharacterSelectRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CharacterSelectRunTest, TheChoiceReachesTheRunAtTheEndOfTheFadeAndTheRunPlaysWithIt) {
  const RunCase c = GetParam();
  ScenarioHarness h;
  h.Start();
  ASSERT_NO_FATAL_FAILURE(OpenSelect(h, c.item));
  CharacterSelectTask* s = Select();
  EXPECT_EQ(Texts::portraits[0].picture, UiPictures::portraits[1]) << "Kyo on the left";
  EXPECT_EQ(Texts::portraits[2].picture, UiPictures::portraits[2]) << "Kebiishi on the right";
  EXPECT_EQ(Texts::portraits[2].targetBrightness, 64);
  EXPECT_GT(Texts::portraits[0].width, 0);
  // Its first update ran in the frame that built it.
  ASSERT_FALSE(RecordedSounds().Of(SoundCall::TuneLoad).empty());
  EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneLoad).back().path, "./bgm/select.ptcop");

  ClearSounds();
  h.PressKey(KeyCode::Right);
  h.RunFrames(2);
  h.ReleaseKey(KeyCode::Right);
  EXPECT_EQ(s->selection, Kyo) << "the fade-in reads no input";
  ASSERT_TRUE(h.RunUntil([s] { return s->phase == CharacterSelectPhase::Choose; }, 40));
  EXPECT_EQ(s->fade, 0);
  EXPECT_EQ(ProgressFlags.tuneHeard[10], 1);
  EXPECT_EQ(LoopState.titleKeyEnabled, 1);

  Tap(h, KeyCode::X);
  EXPECT_EQ(s->phase, CharacterSelectPhase::Choose) << "cancel does nothing";
  for (int i = 0; i < c.rightPresses; ++i) Tap(h, KeyCode::Right);
  EXPECT_EQ(s->selection, c.character);
  EXPECT_EQ(EffectPlays(SoundEffect::Dig), c.rightPresses);

  h.PressKey(KeyCode::Z);
  h.RunFrames(1);
  h.ReleaseKey(KeyCode::Z);
  EXPECT_EQ(s->phase, CharacterSelectPhase::Chosen);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  h.RunFrames(89);
  EXPECT_EQ(RunState.character, Kyo) << "not before the 90th frame of the pose";
  EXPECT_EQ(Title()->selectDone, 0);
  EXPECT_EQ(s->fade, 255);
  const std::vector<platform::SoundEvent> fades = RecordedSounds().Of(SoundCall::TuneFadeout);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value, 1000);
  h.RunFrames(1);
  EXPECT_EQ(RunState.character, c.character);
  EXPECT_EQ(Title()->selectDone, 1);

  ASSERT_TRUE(h.RunUntil([] { return SceneRequest == kSceneNewRun; }, 5)) << "the title starts the run";
  EXPECT_STREQ(NextMapName, c.firstMap);
  h.RunFrames(1);
  EXPECT_EQ(RunState.character, c.character) << "the new run keeps the choice";
  if (c.stageAfter != nullptr) {
    // Where the opening cutscenes end, the run goes on to its first stage.
    std::strcpy(NextMapName, c.stageAfter);
    SceneRequest = kSceneLoadMap;
    h.RunFrames(1);
  }
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->character, c.character);
  EXPECT_EQ(Player()->picture, c.character == Kebiishi ? CommonPictures::kebiishi : CommonPictures::kyo);
}

INSTANTIATE_TEST_SUITE_P(ArcadeAndRandom, CharacterSelectRunTest,
                         ::testing::Values(RunCase{MainMenuItem::Arcade, 3, Kebiishi, "ademo0", "a1"},
                                           RunCase{MainMenuItem::Random, 2, Kyo, "r1", nullptr}));

TEST(CharacterSelectTest, AConfirmDuringTheZoomFinishesItInThePoseAndTheFrameShowsTheScreen) {
  ScenarioHarness h;
  h.Start();
  ASSERT_NO_FATAL_FAILURE(OpenSelect(h, MainMenuItem::Arcade));
  CharacterSelectTask* s = Select();
  ASSERT_TRUE(h.RunUntil([s] { return s->phase == CharacterSelectPhase::Choose; }, 40));
  h.RunFrames(3);

  // One frame of the choice: Kyo walking at twice his size about (360, 240), Kebiishi standing at his own
  // size about (440, 240), the title, the arrows, the background colour between the tile rows.
  EXPECT_DOUBLE_EQ(s->kyoScale, 2.0);
  EXPECT_GE(CellShown(h, CommonPictures::kyo, s->kyoCell[0], s->kyoCell[1], 40, 60, 320, 180, 2), 0.9);
  EXPECT_GE(CellShown(h, CommonPictures::kebiishi, 40, 0, 40, 60, 420, 210), 0.9);
  EXPECT_GE(CellShown(h, UiPictures::font20, (('P' - 33) % 8) * 20, (('P' - 33) / 8) * 20, 20, 20, 270, 80), 0.9)
      << "PLAYER SELECT";
  EXPECT_GE(CellShown(h, s->picture, s->arrowCellX, 100, 60, 60, 240, 220), 0.9) << "the left arrow";
  EXPECT_GE(CellShown(h, CommonPictures::frame, s->iconCellX, 180, 40, 40, 280, 410), 0.9) << "an icon";
  int gapY = -1;
  for (int y = 310; y < 400 && gapY < 0; ++y) {
    const int inRow = ((y - static_cast<int>(s->gridY)) % 150 + 150) % 150;
    if (inRow >= 105 && inRow < 145) gapY = y;
  }
  ASSERT_GE(gapY, 0);
  EXPECT_EQ(h.Pixel(400, gapY), 0x213152u) << "the screen colour (33, 49, 82) between tile rows, y " << gapY;

  Tap(h, KeyCode::Right);
  EXPECT_NEAR(s->kebiishiScale, 1.4, 1e-9) << "zooming in";
  h.PressKey(KeyCode::Z);
  h.RunFrames(1);
  h.ReleaseKey(KeyCode::Z);
  ASSERT_EQ(s->phase, CharacterSelectPhase::Chosen);
  h.RunFrames(4);
  EXPECT_DOUBLE_EQ(s->kebiishiScale, 2.0);
  EXPECT_DOUBLE_EQ(s->kyoScale, 1.0);
  EXPECT_EQ(s->kebiishiCell[0], 40);
  EXPECT_EQ(s->kebiishiCell[1], 180) << "the chosen pose";
  EXPECT_EQ(s->kyoCell[1], 0);
  EXPECT_EQ(Texts::portraits[2].targetX, 580) << "Kebiishi's portrait steps forward";
  EXPECT_EQ(Texts::portraits[0].targetBrightness, 64) << "and Kyo's darkens";
  EXPECT_LT(CellShown(h, s->picture, s->arrowCellX, 100, 60, 60, 240, 220), 0.5) << "no arrows in the pose";
}

}  // namespace
}  // namespace screens_test
