// The play-records page, opened from the title's records item: what a played stage writes shows on it,
// its lines in both languages with their clear tags, locked modes, the scroll with its arrows, closing;
// and the picture of one frame.
#include <gtest/gtest.h>

#include <string>

#include "ScreenTestSupport.h"
#include "framework/GameState.h"
#include "framework/Settings.h"
#include "framework/UiText.h"
#include "play/StageFixture.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/PlayRecordScreenTask.h"

namespace screens_test {
namespace {

// Returns nullptr whenever the page is closed.
PlayRecordScreenTask* Records() { return FindTask<PlayRecordScreenTask>(); }

// The title's records item confirmed with the decide key; the page opens in that same frame.
void OpenRecords(ScenarioHarness& h) {
  // The cursor is set directly on the records item; Z held for one frame opens the page in that
  // frame, and the checks show the same press did not also close it.
  Title()->cursor = MainMenuItem::PlayRecords;
  h.PressKey(KeyCode::Z);
  h.RunFrames(1);
  h.ReleaseKey(KeyCode::Z);
  ASSERT_EQ(TitlePhase(), TitleState::RecordsOpen);
  ASSERT_NE(Records(), nullptr) << "the press that opened the page did not close it";
  EXPECT_EQ(Title()->recordsDone, 0);
  // One more frame with Z up before the caller reads the page or taps on it.
  h.RunFrames(1);
}

// Cancel closes the page within the tap's two frames and puts the title back in its menu phase.
void CloseRecords(ScenarioHarness& h) {
  Tap(h, KeyCode::X);
  ASSERT_EQ(Records(), nullptr);
  ASSERT_EQ(TitlePhase(), TitleState::Menu);
}

// Whether the orange scroll arrow shows in the 60 x 60 square about a point.
bool ArrowNear(const ScenarioHarness& h, int cx, int cy) {
  // Scans from the centre minus 30 to plus 29 on each axis; a pixel counts as the arrow when red
  // is at least 250, green lies between 140 and 245 and blue is at most 160, so 0xFFA040 (255,
  // 160, 64) passes.
  for (int y = cy - 30; y < cy + 30; ++y) {
    for (int x = cx - 30; x < cx + 30; ++x) {
      const uint32_t p = h.Pixel(x, y);
      if (Red(p) >= 250 && Green(p) >= 140 && Green(p) <= 245 && Blue(p) <= 160) return true;
    }
  }
  return false;
}

class RecordsAfterPlayTest : public play_test::StageFixture {};

TEST_F(RecordsAfterPlayTest, AStoryStagePlayedWritesTheHighScoreAndStageThePageShows) {
  Start("s1");
  RunToPlay();
  ASSERT_FALSE(play_test::LiveAliens().empty());
  ShootDown(play_test::LiveAliens().front());
  // Shooting one alien down gives a score within 120 frames, and the story high score already
  // equals it before the stage is left.
  ASSERT_TRUE(H().RunUntil([] { return RunState.score > 0; }, 120));
  const int32_t score = RunState.score;
  EXPECT_EQ(PlayRecords.storyHighScore, score);
  // Back to the title with the title key, then the records item.
  H().PressKey(KeyCode::F2);
  H().RunFrames(1);
  H().ReleaseKey(KeyCode::F2);
  ASSERT_TRUE(H().RunUntil([] { return FindTask<CorvantisLogoTask>() != nullptr; }, 5));
  ASSERT_NO_FATAL_FAILURE(WalkToMenu(H()));
  ASSERT_NO_FATAL_FAILURE(OpenRecords(H()));
  // The stage reached is 1 of 28, and one alien kind is counted as met.
  EXPECT_EQ(Utf8(Records()->storyScore), "ハイスコア：　" + std::to_string(score));
  EXPECT_EQ(Utf8(Records()->storyStage), "到達面数　：　1 / 28 ");
  EXPECT_EQ(Utf8(Records()->kindsLine), "遭遇したエイリアンの種類：　1 / 30");
}

// One combination of story flags, with the stage line expected in each language.
struct TagCase {
  uint8_t noMiss, cleared;
  const char* japaneseStage;
  const char* englishStage;
};

TEST(PlayRecordsTest, LinesFollowTheLanguageAndTheClearTags) {
  const TagCase cases[] = {
      {0, 0, "到達面数　：　12 / 28 ", "： 12 / 28 "},
      {0, 1, "到達面数　：　12 / 28 【クリア！】", "： 12 / 28 【Completed!】"},
      {1, 1, "到達面数　：　12 / 28 【ノーミスクリア！】", "： 12 / 28 【Completed!!!】"},
  };
  ScenarioHarness h;
  h.Start();
  ASSERT_NO_FATAL_FAILURE(WalkToMenu(h));
  // The records are written straight into the globals; each open below shows the values set before
  // it.
  PlayRecords.storyHighScore = 45600;
  PlayRecords.storyStageRecord = 12;
  PlayRecords.arcadeHighScore[1] = 777;
  PlayRecords.arcadeStageRecord[1] = 31;
  PlayRecords.arcadeNoMiss[1] = PlayRecords.arcadeCleared[1] = 1;
  PlayRecords.randomBestRound[0] = 9;
  // Two kinds met give 2 / 30.
  ProgressFlags.kindMet[3] = ProgressFlags.kindMet[29] = 1;
  for (int language : {0, 1}) {
    Settings.language = language;
    for (const TagCase& c : cases) {
      PlayRecords.storyNoMiss = c.noMiss;
      PlayRecords.storyCleared = c.cleared;
      ASSERT_NO_FATAL_FAILURE(OpenRecords(h));
      const PlayRecordScreenTask* r = Records();
      EXPECT_EQ(Utf8(r->storyStage), language == 0 ? c.japaneseStage : c.englishStage);
      // Values start at x 0 in Japanese and at x 180 in English.
      EXPECT_EQ(r->valueX, language == 0 ? 0 : 180);
      if (language == 0) {
        EXPECT_EQ(Utf8(r->storyScore), "ハイスコア：　45600");
        // Arcade mode 1, with stage record 31 and both flags set, gets the no-miss tag.
        EXPECT_EQ(Utf8(r->arcadeStage[1]), "到達面数　：　31 / 31 【ノーミスクリア！】");
        EXPECT_EQ(Utf8(r->randomRound[0]), "到達面数　：　9");
        EXPECT_EQ(Utf8(r->kindsLine), "遭遇したエイリアンの種類：　2 / 30");
      } else {
        EXPECT_EQ(Utf8(r->storyScore), "： 45600");
        EXPECT_EQ(Utf8(r->arcadeScore[1]), "： 777");
        EXPECT_EQ(Utf8(r->kindsLine), "Number of alien types encountered： 2 / 30");
      }
      ASSERT_NO_FATAL_FAILURE(CloseRecords(h));
    }
  }
}

TEST(PlayRecordsTest, HoldingUpOrDownScrollsBetweenItsEndsWithTheArrowsWhereThePageGoesOn) {
  ScenarioHarness h;
  h.Start();
  ASSERT_NO_FATAL_FAILURE(WalkToMenu(h));
  ASSERT_NO_FATAL_FAILURE(OpenRecords(h));
  PlayRecordScreenTask* r = Records();
  // At the top y is 20, with no up arrow near (40, 30) and arrows at both bottom corners.
  EXPECT_EQ(r->y, 20);
  EXPECT_FALSE(ArrowNear(h, 40, 30)) << "at the top no up arrow";
  EXPECT_TRUE(ArrowNear(h, 40, 570));
  EXPECT_TRUE(ArrowNear(h, 760, 570));
  h.PressKey(KeyCode::Down);
  h.RunFrames(1);
  // With Down held the page moves 15 pixels in its first frame, from 20 to 5, and 4 more frames
  // bring it to 5 - 60 = -55.
  EXPECT_EQ(r->y, 5);
  h.RunFrames(4);
  EXPECT_EQ(r->y, -55) << "15 pixels a frame";
  EXPECT_TRUE(ArrowNear(h, 760, 30));
  EXPECT_TRUE(ArrowNear(h, 40, 570));
  h.RunFrames(40);
  h.ReleaseKey(KeyCode::Down);
  h.RunFrames(1);
  // The bottom is -370, 390 pixels from the top, which 26 frames at 15 pixels reach; the 40 held
  // frames stop there.
  EXPECT_EQ(r->y, -370) << "the bottom";
  EXPECT_TRUE(ArrowNear(h, 40, 30));
  EXPECT_FALSE(ArrowNear(h, 760, 570)) << "at the bottom no down arrow";
  h.PressKey(KeyCode::Up);
  h.RunFrames(40);
  h.ReleaseKey(KeyCode::Up);
  h.RunFrames(1);
  EXPECT_EQ(r->y, 20) << "the top";
  ClearSounds();
  // Decide also closes the page, playing Defeat once and setting the title's recordsDone.
  Tap(h, KeyCode::Z);
  EXPECT_EQ(Records(), nullptr);
  EXPECT_EQ(EffectPlays(SoundEffect::Defeat), 1);
  EXPECT_EQ(Title()->recordsDone, 1);
  EXPECT_EQ(TitlePhase(), TitleState::Menu);
}

TEST(PlayRecordsTest, TheFrameShowsEachUnlockedModesCharactersAndHidesLockedOnes) {
  ScenarioHarness h;
  h.Start();
  ASSERT_NO_FATAL_FAILURE(WalkToMenu(h));
  ASSERT_NO_FATAL_FAILURE(OpenRecords(h));
  const int top = 20;
  // Glyphs in font20 are 20-pixel cells, 8 to a row, counted from character 33: 'P' (80) is cell
  // 47, at column 7 and row 5, so source (140, 100), drawn at (280, 20).
  EXPECT_GE(CellShown(h, UiPictures::font20, (('P' - 33) % 8) * 20, (('P' - 33) / 8) * 20, 20, 20, 280, top), 0.9)
      << "PLAY RECORDS";
  // With arcade locked, under half of the portrait cell at (110, 265) shows.
  EXPECT_LT(CellShown(h, CommonPictures::kyo, 40, 10, 40, 50, 110, top + 245), 0.5) << "arcade locked";
  EXPECT_LT(CellShown(h, CommonPictures::kebiishi, 40, 10, 40, 50, 110, top + 375), 0.5);
  ASSERT_NO_FATAL_FAILURE(CloseRecords(h));

  ProgressFlags.menuUnlocked[MainMenuItem::Arcade] = 1;
  ASSERT_NO_FATAL_FAILURE(OpenRecords(h));
  EXPECT_GE(CellShown(h, CommonPictures::kyo, 40, 10, 40, 50, 110, top + 245), 0.9) << "Kyo's arcade records";
  EXPECT_GE(CellShown(h, CommonPictures::kebiishi, 40, 10, 40, 50, 110, top + 375), 0.9);
  // Down at the bottom the random panel and the kinds met come into view.
  ProgressFlags.menuUnlocked[MainMenuItem::Random] = 1;
  h.PressKey(KeyCode::Down);
  // 30 frames of Down, 450 pixels, are more than the 390 pixels to the bottom, so the page rests
  // at -370.
  h.RunFrames(30);
  h.ReleaseKey(KeyCode::Down);
  h.RunFrames(1);
  const int bottom = -370;
  // Positions here are measured from the bottom offset: the random panel's portrait sits at -370 +
  // 715 = 345, and the kinds icon at 524.
  EXPECT_GE(CellShown(h, CommonPictures::kebiishi, 40, 10, 40, 50, 110, bottom + 715), 0.9) << "random records";
  EXPECT_GE(CellShown(h, CommonPictures::common, 360, 220, 40, 40, 110, bottom + 894), 0.9) << "the kinds icon";
}

}  // namespace
}  // namespace screens_test
