// The tutorial panel and the tutorial-skipped bar, stepped like the frame loop without drawing: each
// lesson's page sequence driven by its word and the pause control, the pages' sounds, pop and control
// names, and the skipped bar's texts and motion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Cp932.h"
#include "play/PlayTestSupport.h"
#include "screens/TutorialSkippedMessageTask.h"
#include "screens/cutscenes/TutorialGunTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;

// Runs in the data folder, where "./data/key.txt" names the keys.
class TutorialTest : public ::testing::Test {
 protected:
  // SetUp saves the current directory so TearDown can return to it, then moves into the run
  // directory. A failed getcwd or chdir is fatal here, so no panel is ever built in the wrong
  // folder, where the key names could not be read.
  void SetUp() override {
    char cwd[PATH_MAX];
    // getcwd writes at most PATH_MAX bytes into cwd and returns null when it cannot, which
    // ASSERT_NE turns into a fatal failure.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(KURUVANE_RUN_DIR), 0);
  }
  // TearDown runs after every test body, so each test leaves the process in the directory it
  // started from.
  void TearDown() override { EXPECT_EQ(chdir(previous_.c_str()), 0); }

  // One frame with this input word (the previous frame's word kept for edge tests).
  static void Frame(FieldWorld& w, int32_t input = 0) {
    // Moving the old word into previous before writing the new one is what lets the code under
    // test see a press as a change between frames. The tests put an idle frame between two pauses
    // so that the second one is a fresh press and not a held key.
    InputState.previous = InputState.word;
    InputState.word = input;
    // InputState is already set when the world steps, so this frame's update reads the new word.
    w.Step();
  }
  // Idle frames carry the word 0, so after the first of them both previous and word are 0.
  static void Idle(FieldWorld& w, int frames) {
    for (int i = 0; i < frames; ++i) Frame(w);
  }
  // Presses only the pad pause bit configured in KeyConfig, so the test follows whatever binding
  // the key file gives.
  static void Pause(FieldWorld& w) { Frame(w, KeyConfig.padPause); }

  // The directory SetUp left, restored by TearDown.
  std::string previous_;
};

// One beat of a lesson: the script writes a word (or not), the player presses pause (or not); then the
// page the panel is on, or the end of the panel.
struct Beat {
  // The loop writes only non-negative values, so -1 leaves the script's word as the last beat left
  // it.
  int32_t write;  // -1 writes nothing
  bool pause;
  // When it is 0 or more it is compared with t->phase and the panel must still be alive; when it
  // is -1, dead must be 1.
  int32_t page;  // -1: the panel has ended
};

// Traced for kind 200: the panel opens on Shot. After 12 idle frames the script writes 1, and the
// next frame moves the panel to ShotGauge. After 12 more idle frames a pause ends the panel, which
// has written 2 into the word.
TEST_F(TutorialTest, EachLessonWalksItsPagesOnItsWordsAndAnswersTheScript) {
  using namespace TutorialPage;
  const struct {
    int32_t kind;
    int32_t firstPage;
    std::vector<Beat> beats;
    int32_t finalWord;
  } lessons[] = {
      {200, Shot, {{1, false, ShotGauge}, {-1, true, -1}}, 2},
      {202, Dig, {{1, false, Fill}, {2, false, -1}}, 3},
      {203, KnockBack, {{-1, true, -1}}, 2},
      {204, Shield, {{1, false, ShieldGauge}, {-1, true, -1}}, 2},
      {205, Teleport, {{1, false, TeleportHidden}, {2, false, TeleportNotes}, {3, false, -1}}, 3},
      {206, FlashFill, {{1, false, -1}}, 1},
      {208, Fire, {{1, false, FireAdvance}, {-1, true, -1}}, 2},
      {201, Shot, {}, 0},
  };
  // Each lesson gets a fresh FieldWorld, so no task from one lesson runs in the next.
  for (const auto& lesson : lessons) {
    SCOPED_TRACE(lesson.kind);
    FieldWorld w;
    w.map.kind = lesson.kind;
    // Set to 1 before construction so that the check after it shows the constructor clears the
    // flag.
    RunState.tutorialSkipped = 1;
    int32_t word = 0;
    // The word is shared by address. The test plays the script by writing to it, and the panel
    // answers by writing back, which finalWord checks.
    TutorialGunTask* t = new TutorialGunTask(&word, &w.map);
    EXPECT_EQ(RunState.tutorialSkipped, 0);
    EXPECT_EQ(t->phase, lesson.firstPage);
    // FirstPage is static, so it can be checked without an instance, and it must agree with the
    // page the constructor chose.
    EXPECT_EQ(TutorialGunTask::FirstPage(lesson.kind), lesson.firstPage);
    for (const Beat& b : lesson.beats) {
      // Twelve idle frames before each beat carry the page past the first eleven updates in which
      // an advance page ignores the pause control, so a pause on the beat's frame is taken.
      Idle(w, 12);
      // ASSERT stops this lesson if the panel died early, because the later beats would be
      // checking a dead task.
      ASSERT_EQ(t->dead, 0);
      // Written before the frame, so this frame's update reads it.
      if (b.write >= 0) word = b.write;
      if (b.pause) {
        Pause(w);
      } else {
        Frame(w);
      }
      if (b.page < 0) {
        EXPECT_EQ(t->dead, 1);
      } else {
        EXPECT_EQ(t->phase, b.page);
        EXPECT_EQ(t->dead, 0);
      }
    }
    // For 201 there are no beats and no frames, so the word keeps the 0 it started with.
    EXPECT_EQ(word, lesson.finalWord);
  }
}

// Traced: the switch to ShotGauge comes on the frame after three idle frames. Nine more idle
// frames make t->frame 10, and a pause on that frame is ignored. One idle frame releases the key,
// and a pause on page frame 12 closes the panel and writes 2.
TEST_F(TutorialTest, AdvancePagesTakeThePauseControlOnlyAfterTheirFirstElevenUpdatesAndCloseOn15) {
  FieldWorld w;
  w.map.kind = 200;
  int32_t word = 0;
  TutorialGunTask* t = new TutorialGunTask(&word, &w.map);
  Idle(w, 3);
  word = 1;
  Frame(w);
  ASSERT_EQ(t->phase, TutorialPage::ShotGauge);
  Idle(w, 9);
  // Pins the page frame count so that the two pauses land on frames 10 and 12.
  ASSERT_EQ(t->frame, 10);
  Pause(w);  // seen at page frame 10
  EXPECT_EQ(t->dead, 0);
  EXPECT_EQ(word, 1);
  // Resets the word to 0, so the next Pause is a new press.
  Frame(w);
  Pause(w);  // page frame 12
  EXPECT_EQ(t->dead, 1);
  EXPECT_EQ(word, 2);

  // The script takes an advance page away with 15; values a page does not wait for change nothing.
  for (int32_t kind : {203, 204, 208}) {
    SCOPED_TRACE(kind);
    FieldWorld v;
    v.map.kind = kind;
    // 7 is in the word from the first update, so the 20 idle frames show that a word no page waits
    // for leaves the page unchanged.
    int32_t closeWord = 7;
    TutorialGunTask* panel = new TutorialGunTask(&closeWord, &v.map);
    const int32_t first = panel->phase;
    Idle(v, 20);
    EXPECT_EQ(panel->phase, first) << "7 is no page's word";
    if (kind != 203) {
      closeWord = 1;
      Frame(v);
    }
    closeWord = 15;
    Frame(v);
    EXPECT_EQ(panel->dead, 1);
    // The pause path writes 2, but closing by 15 leaves the word untouched.
    EXPECT_EQ(closeWord, 15) << "closed without an answer";
  }
}

TEST_F(TutorialTest, PagesPlayTheInfoSoundAtTheirFrameOneAndPopExceptTheQuietOnes) {
  // The teleport lesson: its panel steps aside after the first teleport and comes back with the notes.
  FieldWorld w;
  w.map.kind = 205;
  int32_t word = 0;
  TutorialGunTask* t = new TutorialGunTask(&word, &w.map);
  size_t mark = SoundMark();
  // The new page's frame 0 starts no Info sound, and its frame 1 starts exactly one.
  Frame(w);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Info), 0) << "frame 0";
  Frame(w);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Info), 1) << "frame 1";
  // Eight updates in, popping is 0 and popScale sits at its peak of 2.0. After six more it is
  // still above 1.0, and the seventh brings it back to exactly 1.0.
  Idle(w, 6);
  EXPECT_EQ(t->popping, 0) << "8 updates up";
  EXPECT_DOUBLE_EQ(t->popScale, 2.0);
  Idle(w, 6);
  EXPECT_GT(t->popScale, 1.0);
  Frame(w);
  EXPECT_DOUBLE_EQ(t->popScale, 1.0) << "7 updates down";
  // 3 is the layer the panel draws on while shown; TeleportHidden sets 0 and TeleportNotes sets 3
  // again.
  EXPECT_EQ(t->drawLayer, 3);
  word = 1;
  mark = SoundMark();
  // Five frames with word 1: the switch to TeleportHidden and the hidden page itself start no Info
  // sound, as the count from the fresh mark shows.
  Idle(w, 5);
  EXPECT_EQ(t->phase, TutorialPage::TeleportHidden);
  EXPECT_EQ(t->drawLayer, 0) << "the panel steps aside";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Info), 0);
  word = 2;
  // Within two frames on word 2, the notes page is reached, pops again and plays one Info sound.
  Idle(w, 2);
  EXPECT_EQ(t->phase, TutorialPage::TeleportNotes);
  EXPECT_EQ(t->drawLayer, 3);
  EXPECT_EQ(t->popping, 1) << "the notes pop";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Info), 1);

  // The fire page becomes its prompt quietly, counting on from frame 2.
  FieldWorld f;
  f.map.kind = 208;
  int32_t fireWord = 0;
  TutorialGunTask* fire = new TutorialGunTask(&fireWord, &f.map);
  // Thirty idle frames keep the panel on the Fire page. Writing 1 then moves it to FireAdvance at
  // frame 3 rather than 0, so frame 1's sound never comes, and with popping 0 the page neither
  // sounds nor pops over the next 20 frames.
  Idle(f, 30);
  fireWord = 1;
  mark = SoundMark();
  Frame(f);
  EXPECT_EQ(fire->phase, TutorialPage::FireAdvance);
  EXPECT_EQ(fire->frame, 3);
  EXPECT_EQ(fire->popping, 0);
  Idle(f, 20);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Info), 0);
}

// Each case builds a panel and runs one frame so that its text is filled. The expected strings are
// written in UTF-8 and converted with Utf8ToCp932, because the panel's text is compared as Cp932
// bytes. With no pad connected the key is named whatever the other flags say. Keyboard input names
// the key. An XInput pad names A. Any other pad names the number of its padShot bit: 0x10 gives 1,
// 0x20 gives 2, 0x40 gives 3.
TEST_F(TutorialTest, ThePanelNamesTheControlOfTheDeviceLastUsedAndFollowsAChangeAtTheNextUpdate) {
  const struct {
    int32_t kind;
    bool keyboard, xinput;
    int32_t padShot;
    int32_t language;
    const char* text;
    // Defaults to true; only the first two cases take the pad out.
    bool padConnected = true;
  } cases[] = {
      // No pad: the key, though the last input was no configured key.
      {200, false, false, 0x10, 1, "Press the Z key to fire a shot!", false},
      {200, false, true, 0x10, 0, "Zキーでショットを発射！", false},
      {200, true, false, 0x10, 1, "Press the Z key to fire a shot!"},
      {200, false, true, 0x10, 1, "Press the A button to fire a shot!"},
      {200, false, false, 0x10, 1, "Press the 1 button to fire a shot!"},
      {200, false, false, 0x20, 1, "Press the 2 button to fire a shot!"},
      {200, false, false, 0x40, 1, "Press the 3 button to fire a shot!"},
      {200, true, false, 0x10, 0, "Zキーでショットを発射！"},
      {202, true, false, 0x10, 1, "Hold down the X key to dig a hole!"},
      {204, false, true, 0x10, 1, "holding down the LB button! While the shield is in use"},
      {205, true, false, 0x10, 0, "Sキーでエネルギーゲージを消費して"},
      {206, false, false, 0x10, 1, "Press the 6 button to expend the energy gauge and use"},
      {203, true, false, 0x10, 1, "Press the SPACE key to advance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FieldWorld w;
    w.map.kind = c.kind;
    // These globals outlive each case, so every case sets all five fields it depends on, and the
    // order of the cases does not matter.
    Settings.language = c.language;
    KeyConfig.padShot = c.padShot;
    InputState.lastInputFromKeyboard = c.keyboard ? 1 : 0;
    InputState.padIsXInput = c.xinput ? 1 : 0;
    InputState.padConnected = c.padConnected ? 1 : 0;
    int32_t word = 0;
    TutorialGunTask* t = new TutorialGunTask(&word, &w.map);
    Frame(w);
    EXPECT_EQ(std::string(t->text), platform::Utf8ToCp932(c.text));
  }
  // One panel, with the device changed between frames; the text follows at the very next update.
  FieldWorld w;
  w.map.kind = 200;
  int32_t word = 0;
  TutorialGunTask* t = new TutorialGunTask(&word, &w.map);
  Settings.language = 1;
  InputState.lastInputFromKeyboard = 1;
  InputState.padConnected = 1;
  Frame(w);
  EXPECT_STREQ(t->text, "Press the Z key to fire a shot!");
  InputState.lastInputFromKeyboard = 0;
  InputState.padIsXInput = 1;
  Frame(w);
  EXPECT_STREQ(t->text, "Press the A button to fire a shot!");
  // With padConnected 0 the key name comes back, even though the last input is still flagged as
  // from the pad.
  InputState.padConnected = 0;
  Frame(w);
  EXPECT_STREQ(t->text, "Press the Z key to fire a shot!") << "the pad pulled out";
}

// No frame runs: the bar's text is complete once the constructor returns, and the constructor
// clears tutorialSkipped as the panel does. The stage number picks the message: 1 shot, 4 digging
// and filling, 7 knock-back, 10 shield, 13 teleport, 16 flash fill, 22 fire.
TEST_F(TutorialTest, TheSkippedBarNamesTheUnlockedControlOfItsStage) {
  const struct {
    int32_t stage;
    bool keyboard, xinput;
    int32_t language;
    const char* text;
    bool padConnected = true;
  } cases[] = {
      {1, false, false, 1, "You can fire a shot by pressing the Z key.", false},
      {4, false, true, 0, "穴掘り（Xキー）・穴埋め（Cキー）が使えるようになりました", false},
      {1, true, false, 1, "You can fire a shot by pressing the Z key."},
      {1, false, true, 1, "You can fire a shot by pressing the A button."},
      {1, false, false, 1, "You can fire a shot by pressing the 1 button."},
      {1, true, false, 0, "Zキーでショットを発射"},
      {4, true, false, 1, "You can now use digging (X key) and filling (C key)."},
      {4, false, false, 1, "You can now use digging (3 button) and filling (2 button)."},
      {4, false, true, 0, "穴掘り（Xボタン）・穴埋め（Bボタン）が使えるようになりました"},
      {7, true, false, 1, "You can use a shot to knock an enemy back and into a hole."},
      {10, true, false, 1, "You can now use shield by pressing the A key."},
      {13, false, true, 1, "You can now use teleport by pressing the Y button."},
      {16, true, false, 0, "フラッシュ穴埋め（Dキー）が使えるようになりました"},
      {22, true, false, 1, "You can extinguish fires by digging a hole in the tile that contains the fire."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FieldWorld w;
    Settings.language = c.language;
    InputState.lastInputFromKeyboard = c.keyboard ? 1 : 0;
    InputState.padIsXInput = c.xinput ? 1 : 0;
    InputState.padConnected = c.padConnected ? 1 : 0;
    RunState.tutorialSkipped = 1;
    TutorialSkippedMessageTask* bar = new TutorialSkippedMessageTask(c.stage);
    EXPECT_EQ(RunState.tutorialSkipped, 0);
    EXPECT_EQ(bar->dead, 0);
    EXPECT_EQ(std::string(bar->text), platform::Utf8ToCp932(c.text));
  }
}

// Traced: the bar rises 2 pixels an update from 600 to 570 in 15 updates, holds there through
// update 450, and then sinks, dying at about update 465.
TEST_F(TutorialTest, TheSkippedBarRisesStaysAndSinksAndAStageWithoutAMessageShowsNone) {
  FieldWorld w;
  TutorialSkippedMessageTask* bar = new TutorialSkippedMessageTask(4);
  w.Step(15);
  EXPECT_EQ(bar->y, 570) << "2 pixels an update from 600";
  w.Step(435);
  EXPECT_EQ(bar->y, 570);
  EXPECT_EQ(bar->dead, 0);
  int updates = 450;
  // The 600 bound keeps a bar that never dies from hanging the test; the count is then held to
  // within 2 of 465.
  while (!bar->dead && updates < 600) {
    w.Step();
    ++updates;
  }
  EXPECT_EQ(bar->dead, 1);
  EXPECT_NEAR(updates, 465, 2);

  FieldWorld v;
  TutorialSkippedMessageTask* none = new TutorialSkippedMessageTask(2);
  // Stage 2 has no message, so the bar is dead as soon as it is constructed.
  EXPECT_EQ(none->dead, 1);
  EXPECT_EQ(RunState.tutorialSkipped, 0);
  v.Step();
  // After one update DrawLists[2] is still empty: the dead bar added nothing to it.
  EXPECT_EQ(DrawLists[2].count, 0) << "never drawn";
}

}  // namespace
