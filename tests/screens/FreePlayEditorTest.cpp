// The free-play editor on its map in the real loop: opened from the title, placing and copying aliens,
// the refused start, the stage it starts and the way back; its rows, lists and paging; the settings it
// keeps; its help line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "play/Effects.h"
#include "play/PlacementSlots.h"
#include "play/PlayerTask.h"
#include "play/StageLineups.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/FreePlayMenuTask.h"

namespace screens_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

// Returns the editor task found by FindTask, or null while none exists; tests wait for it with
// RunUntil before they read through it.
FreePlayMenuTask* Editor() { return FindTask<FreePlayMenuTask>(); }

// Copies the game's first 15 placement slots into a vector, so EXPECT_EQ compares and prints a
// whole line-up at once.
std::vector<int32_t> Slots() { return std::vector<int32_t>(PlacementSlots, PlacementSlots + 15); }
// The editor's own 15 slots, read the same way; tests compare it with Slots() to check that the
// game's slots follow the editor.
std::vector<int32_t> EditorSlots() { return std::vector<int32_t>(Editor()->slots, Editor()->slots + 15); }
const std::vector<int32_t> kEmpty(15, -1);

// A line-up of a stage table, read through the placement slots (which are put back).
std::vector<int32_t> Lineup(void (*set)(int), int stage) {
  // The save and restore are both needed: without the restore, PlacementSlots would keep the
  // stage's line-up, and a later check such as Slots() == arcade1 would pass whatever the editor
  // did.
  const std::vector<int32_t> saved = Slots();
  set(stage);
  std::vector<int32_t> lineup = Slots();
  std::copy(saved.begin(), saved.end(), PlacementSlots);
  return lineup;
}

// Collects the tasks on update layer 2 that are Aliens; other tasks on that layer fail the
// dynamic_cast and are skipped.
std::vector<Alien*> Aliens() {
  std::vector<Alien*> found;
  for (int i = 0; i < UpdateLayers[2].count; ++i) {
    if (Alien* a = dynamic_cast<Alien*>(UpdateLayers[2].tasks[i])) found.push_back(a);
  }
  return found;
}

// One frame with a key held (the key is then let go for the next frame).
void Press(ScenarioHarness& h, int key) {
  // Runs exactly one frame with the key down and leaves the release to the next frame, so the test
  // sees the state in the frame the key acted, such as the single burst or the warning's red bar.
  h.PressKey(key);
  h.RunFrames(1);
  h.ReleaseKey(key);
}

// ---- From the title to the stage and back -----------------------------------------------------------

TEST(FreePlayTest, FromTheTitleTheEditorPlacesCopiesRefusesAnEmptyStartAndItsStageClearsBackToIt) {
  // A plain harness starts at the logo and title, so the editor is reached the way a player
  // reaches it.
  ScenarioHarness h;
  h.Start();
  // What reaching story stage 1 and arcade stage 1 leaves behind.
  ProgressFlags.menuUnlocked[MainMenuItem::FreePlay] = 1;
  // Kinds 0, 12 and 13 are met; arcade stage 1 counts as reached, which the arcade copy below
  // needs.
  ProgressFlags.kindMet[0] = ProgressFlags.kindMet[12] = ProgressFlags.kindMet[13] = 1;
  ProgressFlags.bestArcadeStage = 1;
  ConfirmMenuItem(h, MainMenuItem::FreePlay);
  ASSERT_TRUE(h.RunUntil([] { return Editor() != nullptr; }, 40)) << "the title starts the editor map";
  // The editor exists before its fade-in ends; waiting for Edit keeps the keys below from reaching
  // the fade-in.
  ASSERT_TRUE(h.RunUntil([] { return Editor()->phase == EditorPhase::Edit; }, 20));
  EXPECT_EQ(EditorSlots(), kEmpty);
  // Clears the title's sounds so the effect counts below start at zero.
  ClearSounds();

  // Start with no alien: refused, with the warning in the help line and the bar blinking red.
  Tap(h, KeyCode::Up);
  // Up from the alien list, the first row, wraps to the last row, Start/Back.
  ASSERT_EQ(Editor()->row, EditorRow::StartBack);
  Press(h, KeyCode::Z);
  EXPECT_EQ(Editor()->phase, EditorPhase::Edit);
  EXPECT_EQ(Editor()->warning, 1);
  EXPECT_EQ(EffectPlays(SoundEffect::NoShot), 1);
  EXPECT_EQ(Utf8(Editor()->helpText), "エイリアンを１匹以上配置してください");
  // Pixel (4, 594) lies in the help bar, so comparing red with blue shows which colour the bar
  // has.
  EXPECT_GT(Red(h.Pixel(4, 594)), Blue(h.Pixel(4, 594))) << "red in the warning's first frames";
  h.RunFrames(45);
  EXPECT_LT(Red(h.Pixel(4, 594)), Blue(h.Pixel(4, 594))) << "blue again after 40 frames";
  // No scene was requested: the refused start leaves the editor in place.
  EXPECT_EQ(SceneRequest, kSceneNone);

  // Three aliens of the first kind in slots 0, 1 and 2, each with a burst.
  Tap(h, KeyCode::Down);
  ASSERT_EQ(Editor()->row, EditorRow::Aliens);
  Tap(h, KeyCode::Z);
  ASSERT_EQ(Editor()->phase, EditorPhase::Place);
  // The place cursor starts on slot 0, and each Down moves it one slot, so the three presses fill
  // slots 0, 1 and 2.
  for (int slot = 0; slot < 3; ++slot) {
    if (slot > 0) Tap(h, KeyCode::Down);
    Press(h, KeyCode::Z);
    // Exactly one burst, because the 20 frames after each placement let the previous one end.
    EXPECT_EQ(CountTasks<ExplodeEffectTask>(), 1) << "a burst at slot " << slot;
    h.RunFrames(20);  // the burst is over
  }
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(EffectPlays(SoundEffect::Appear), 3);
  Tap(h, KeyCode::X);
  EXPECT_EQ(Editor()->phase, EditorPhase::Edit);

  // Arcade stage 1's line-up replaces them.
  Tap(h, KeyCode::Down);
  Tap(h, KeyCode::Down);
  ASSERT_EQ(Editor()->row, EditorRow::ArcadeStages);
  Tap(h, KeyCode::Z);
  const std::vector<int32_t> arcade1 = Lineup(SetArcadeLineup, 1);
  EXPECT_EQ(EditorSlots(), arcade1);
  EXPECT_EQ(Slots(), arcade1);
  // One more Appear for the whole copy, not one per alien copied.
  EXPECT_EQ(EffectPlays(SoundEffect::Appear), 4);

  // Start: the stage the editor map names, with the editor's aliens (three Neoliens, two Harukalien Beyonds).
  for (int i = 0; i < 5; ++i) Tap(h, KeyCode::Down);
  ASSERT_EQ(Editor()->row, EditorRow::StartBack);
  Press(h, KeyCode::Z);
  EXPECT_EQ(Editor()->phase, EditorPhase::StartStage);
  ASSERT_TRUE(h.RunUntil([] { return SceneRequest == kSceneLoadMap; }, 20));
  ASSERT_TRUE(h.RunUntil([] { return StageState.stageGo == 1; }, 600)) << "the free-play stage reaches play";
  h.RunFrames(1);
  // Scans update layer 8 for the stage's start flow; if there were more than one, the last one
  // found would be kept.
  StageStartTask* flow = nullptr;
  for (int i = 0; i < UpdateLayers[8].count; ++i) {
    if (auto* f = dynamic_cast<StageStartTask*>(UpdateLayers[8].tasks[i])) flow = f;
  }
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->mode, 3);
  EXPECT_EQ(flow->map->kind, -2);
  // Five aliens in play, all of them placed, match the five of arcade stage 1's line-up.
  EXPECT_EQ(flow->alienTotal, 5);
  EXPECT_EQ(flow->notPlaced, 0);
  EXPECT_EQ(StageState.aliensLeft, 5);
  EXPECT_EQ(Aliens().size(), 5u);
  EXPECT_EQ(RunState.lives, 0) << "a free-play stage has no spare life";

  // The clear leads back to the editor, which still holds the line-up.
  for (Alien* a : Aliens()) {
    a->dead = 1;
    --StageState.aliensLeft;
  }
  ASSERT_TRUE(h.RunUntil([] { return Editor() != nullptr; }, 700)) << "the clear returns to the editor";
  EXPECT_EQ(EditorSlots(), arcade1);
  // The editor map names its stage again, so a second Start would play the same stage.
  EXPECT_STREQ(NextMapName, "fpstage");
}

// ---- The editor by itself ---------------------------------------------------------------------------

// The editor built by the scene loop on the editor map, past its fade-in.
class EditorTest : public ::testing::Test {
 protected:
  // The first request is a new run on map "fp", so the editor is built at Start without passing
  // through the title; beforeStart runs before that, so settings such as the language are already
  // in place when the editor builds its texts.
  void Start(const std::function<void()>& beforeStart = nullptr,
             const platform::HeadlessConfig& headless = platform::HeadlessConfig{}) {
    ScenarioHarness::Options o;
    o.firstRequest = kSceneNewRun;
    o.firstMap = "fp";
    o.beforeStart = beforeStart;
    o.headless = headless;
    h_ = std::make_unique<ScenarioHarness>(o);
    h_->Start();
    ASSERT_NE(Editor(), nullptr);
    // Waits past the fade-in, runs one more frame and clears sounds, so each test begins in Edit
    // with no effects counted.
    ASSERT_TRUE(h_->RunUntil([] { return Editor()->phase == EditorPhase::Edit; }, 30));
    h_->RunFrames(1);
    ClearSounds();
  }
  void Tap(int key) { h_->TapKey(key); }
  void TapTimes(int key, int n) {
    for (int i = 0; i < n; ++i) Tap(key);
  }
  ScenarioHarness& H() { return *h_; }

  std::unique_ptr<ScenarioHarness> h_;
};

// Runs without the EditorTest fixture because it checks the frames before Edit, which the
// fixture's Start skips.
TEST(EditorStartTest, TheEditorStartsAFreshRunDimsTheMapAndFadesInOver17Frames) {
  ScenarioHarness::Options o;
  o.firstRequest = kSceneNewRun;
  o.firstMap = "fp";
  o.beforeStart = [] {
    RunState.score = 1234;
    RunState.shieldUnlocked = 1;
  };
  ScenarioHarness h(o);
  h.Start();
  FreePlayMenuTask* e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->updateLayer, 8);
  EXPECT_EQ(e->drawLayer, 13);
  // Score and shield were set before start and are cleared, which shows the editor's run begins
  // fresh.
  EXPECT_EQ(RunState.score, 0);
  EXPECT_EQ(RunState.shieldUnlocked, 0);
  ASSERT_GE(e->map->layerCount, 2);
  EXPECT_EQ(e->map->layers[0].tintR, 180);
  EXPECT_EQ(e->map->layers[1].tintB, 180);
  EXPECT_EQ(e->map->layers[0].scrollX, 20);
  EXPECT_EQ(e->map->layers[0].scrollY, 30);
  EXPECT_STREQ(NextMapName, "fpstage") << "Start plays the stage the editor map names";
  ClearSounds();
  // Start already ran the first frame; 16 more leave it in FadeIn and the 17th brings Edit with
  // the fade at 0.
  h.RunFrames(16);
  EXPECT_EQ(e->phase, EditorPhase::FadeIn);
  h.RunFrames(1);
  EXPECT_EQ(e->phase, EditorPhase::Edit);
  EXPECT_EQ(e->fade, 0);
  // One tune load in the whole fade-in.
  const std::vector<platform::SoundEvent> loads = RecordedSounds().Of(SoundCall::TuneLoad);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, "./bgm/demo1.ptcop");
  EXPECT_EQ(Utf8(e->choiceText[0]), "［ザコリアン］を配置します。");
  // No pad: the keys are named from the start.
  EXPECT_EQ(Utf8(e->helpText), "↑↓←→：配置項目選択　　A/S：左右スクロール　　Z：決定");
}

// Ten Rights put the cursor on entry 10; with eight entries shown, the top moves to 3 so entries 3
// to 10 are in view.
TEST_F(EditorTest, RowsWrapAndEnteringTheListsFromBelowOrAboveLandsOnTheFirstVisibleEntry) {
  Start();
  FreePlayMenuTask* e = Editor();
  TapTimes(KeyCode::Right, 10);
  ASSERT_EQ(e->listCursor, 10);
  ASSERT_EQ(e->scrollTop, 3) << "a move past the eight shown scrolls by one";
  ClearSounds();
  // Leaving the list for Start/Back sets the list cursor to 0, but scrollTop stays at 3, which the
  // next Down relies on.
  Tap(KeyCode::Up);
  EXPECT_EQ(e->row, EditorRow::StartBack);
  EXPECT_EQ(e->backSelected, 0) << "Start selected";
  EXPECT_EQ(e->listCursor, 0);
  EXPECT_EQ(EffectPlays(SoundEffect::Dig), 1);
  Tap(KeyCode::Right);
  EXPECT_EQ(e->backSelected, 1);
  EXPECT_EQ(e->cursorX, 265);
  // Down from Start/Back lands on scrollTop, entry 3, not on entry 0 where the cursor had been
  // put.
  Tap(KeyCode::Down);
  EXPECT_EQ(e->row, EditorRow::Aliens);
  EXPECT_EQ(e->listCursor, 3) << "the first visible entry";
  EXPECT_EQ(e->backSelected, 0);
  EXPECT_EQ(e->cursorY, 40);
  Tap(KeyCode::Right);
  ClearSounds();
  // Moving from the alien list to the story list keeps the list cursor at 4, since 4 is within the
  // 28 story stages.
  Tap(KeyCode::Down);
  EXPECT_EQ(e->row, EditorRow::StoryStages);
  EXPECT_EQ(e->listCursor, 4) << "kept between the lists";
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 1);
  TapTimes(KeyCode::Down, 2);
  EXPECT_EQ(e->row, EditorRow::Player);
  EXPECT_EQ(e->cursorY, 320);
  Tap(KeyCode::Up);
  EXPECT_EQ(e->row, EditorRow::ArcadeStages);
  EXPECT_EQ(e->listCursor, 3) << "up from the player row lands on the first visible entry too";
}

TEST_F(EditorTest, TheListEndsHoldTheCursorSilentlyAndTheShorterStoryListTakesItBack) {
  Start();
  FreePlayMenuTask* e = Editor();
  Tap(KeyCode::Left);
  EXPECT_EQ(e->listCursor, 0);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 0);
  // Twenty-nine Rights reach entry 29, the alien list's last, so the list has 30 entries;
  // scrollTop 22 shows 22 to 29.
  TapTimes(KeyCode::Right, 29);
  EXPECT_EQ(e->listCursor, 29);
  EXPECT_EQ(e->scrollTop, 22);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 29);
  Tap(KeyCode::Right);
  EXPECT_EQ(e->listCursor, 29);
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 29) << "no sound at the end";
  // The story list ends at 27, so the cursor is brought back to it, while scrollTop stays 22.
  Tap(KeyCode::Down);
  EXPECT_EQ(e->row, EditorRow::StoryStages);
  EXPECT_EQ(e->listCursor, 27) << "28 story stages";
  EXPECT_EQ(e->scrollTop, 22) << "entries 28 and 29 stay in view, empty";
}

// Down to the story list, then twenty Rights: cursor 20, top 13, which shows 13 to 20.
TEST_F(EditorTest, PagingMovesEightAndStopsAtTheStoryListsEnd) {
  Start();
  FreePlayMenuTask* e = Editor();
  Tap(KeyCode::Down);
  TapTimes(KeyCode::Right, 20);
  ASSERT_EQ(e->listCursor, 20);
  ASSERT_EQ(e->scrollTop, 13);
  ClearSounds();
  // A page right would give 28, past the last story stage, so the cursor stops at 27 and the top
  // at 20.
  Tap(KeyCode::S);
  EXPECT_EQ(e->listCursor, 27);
  EXPECT_EQ(e->scrollTop, 20) << "entries 20 to 27 shown";
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 1);
  Tap(KeyCode::S);
  EXPECT_EQ(e->listCursor, 27) << "at the end a page does nothing";
  EXPECT_EQ(EffectPlays(SoundEffect::Fall), 1);
  // Paging left moves both by eight, 27 to 19 and 20 to 12; three more pages give 11, 3 and then
  // 0, with the top 4 and then 0.
  Tap(KeyCode::A);
  EXPECT_EQ(e->listCursor, 19);
  EXPECT_EQ(e->scrollTop, 12);
  TapTimes(KeyCode::A, 3);
  EXPECT_EQ(e->listCursor, 0);
  EXPECT_EQ(e->scrollTop, 0);
}

// The page keys give way to direction keys: A/S, then Q/E, then O/P, then none.
TEST_F(EditorTest, PageKeysAreThoseTheDirectionKeysLeaveFree) {
  struct Case {
    int32_t up, left, right;
    int pageRight;  // 0: no key pages
  };
  // Each case takes one more of S, E and P for a direction key; 200, 203 and 205 stand as
  // direction codes apart from these three.
  const Case cases[] = {{200, 203, 205, KeyCode::S},
                        {KeyCode::A, 203, 205, KeyCode::E},
                        {KeyCode::A, KeyCode::E, 205, KeyCode::P},
                        {KeyCode::A, KeyCode::Q, KeyCode::O, 0}};
  Start();
  FreePlayMenuTask* e = Editor();
  for (const Case& c : cases) {
    KeyConfig.keyUp = c.up;
    KeyConfig.keyLeft = c.left;
    KeyConfig.keyRight = c.right;
    // Keys now used as directions are skipped, since tapping them would move the cursor as a
    // direction; the cursor and top are reset before each try, so a page reads as a cursor of 8.
    for (int key : {KeyCode::S, KeyCode::E, KeyCode::P}) {
      if (key == c.up || key == c.left || key == c.right) continue;
      e->listCursor = e->scrollTop = 0;
      Tap(key);
      EXPECT_EQ(e->listCursor, key == c.pageRight ? 8 : 0)
          << "key " << key << " with up " << c.up << ", left " << c.left << ", right " << c.right;
    }
  }
}

TEST_F(EditorTest, TheShoulderButtonsOfAnXInputPadPage) {
  platform::HeadlessConfig pad;
  pad.xinputPad = true;
  Start(nullptr, pad);
  FreePlayMenuTask* e = Editor();
  // The pad button is set straight in the headless backend for one frame and let go, then one more
  // frame runs.
  H().Backend().xpad.buttons[XInputButton::RightShoulder] = 1;
  H().RunFrames(1);
  H().Backend().xpad.buttons[XInputButton::RightShoulder] = 0;
  H().RunFrames(1);
  EXPECT_EQ(e->listCursor, 8);
  EXPECT_EQ(Utf8(e->helpText), "↑↓←→：配置項目選択　　LB/RBボタン：左右スクロール　　Aボタン：決定")
      << "the help line follows the pad";
  H().Backend().xpad.buttons[XInputButton::LeftShoulder] = 1;
  H().RunFrames(1);
  EXPECT_EQ(e->listCursor, 0);
}

// Kinds 0 and 2 are met and kind 1 is not, so the list's second entry is refused.
TEST_F(EditorTest, PlacingMovesOnTheSlotGridWithoutWrappingAndTogglesOrReplacesAKind) {
  Start();
  ProgressFlags.kindMet[0] = ProgressFlags.kindMet[2] = 1;
  FreePlayMenuTask* e = Editor();
  Tap(KeyCode::Right);
  ClearSounds();
  Tap(KeyCode::Z);
  EXPECT_EQ(e->phase, EditorPhase::Edit) << "kind 1 not met";
  EXPECT_EQ(EffectPlays(SoundEffect::NoShot), 1);
  Tap(KeyCode::Left);
  Tap(KeyCode::Z);
  ASSERT_EQ(e->phase, EditorPhase::Place);
  EXPECT_EQ(Utf8(e->helpText), "↑↓←→：配置位置選択　　Z：配置・配置削除　　X：戻る");
  struct Move {
    int key;
    int32_t slot;
  };
  // The trace shows the grid: Left adds five and Right takes five, Up and Down move by one within
  // a column of five, and none of them wraps; from 14, Right gives 9.
  const Move moves[] = {{KeyCode::Up, 0},    {KeyCode::Right, 0}, {KeyCode::Left, 5},  {KeyCode::Left, 10},
                        {KeyCode::Left, 10}, {KeyCode::Down, 11}, {KeyCode::Down, 12}, {KeyCode::Down, 13},
                        {KeyCode::Down, 14}, {KeyCode::Down, 14}, {KeyCode::Right, 9}};
  for (const Move& m : moves) {
    Tap(m.key);
    EXPECT_EQ(e->slotCursor, m.slot) << "key " << m.key;
  }
  // Three confirms on slot 9 place kind 0, remove it and place it again before X leaves the grid.
  Tap(KeyCode::Z);
  EXPECT_EQ(e->slots[9], 0);
  Tap(KeyCode::Z);
  EXPECT_EQ(e->slots[9], -1) << "placing the kind a slot holds removes it";
  Tap(KeyCode::Z);
  Tap(KeyCode::X);
  EXPECT_EQ(e->phase, EditorPhase::Edit);
  // Two Rights move the list cursor from kind 0 to kind 2.
  TapTimes(KeyCode::Right, 2);
  Tap(KeyCode::Z);
  ASSERT_EQ(e->phase, EditorPhase::Place);
  EXPECT_EQ(e->slotCursor, 9) << "the slot cursor stays where it was";
  Tap(KeyCode::Z);
  EXPECT_EQ(e->slots[9], 2) << "another kind replaces it";
  Tap(KeyCode::Up);
  Tap(KeyCode::Z);
  EXPECT_EQ(e->slots[8], 2) << "one kind may stand in several slots";
  EXPECT_EQ(Slots(), EditorSlots()) << "the game's slots follow";
}

// Only story stage 1 counts as reached, so the first story entry can be copied and the second
// cannot.
TEST_F(EditorTest, CopyingAStageReachedReplacesEverySlotAndAStageBeyondIsRefused) {
  Start();
  ProgressFlags.kindMet[0] = 1;
  ProgressFlags.bestStoryStage = 1;
  FreePlayMenuTask* e = Editor();
  // Z on kind 0 opens the grid at slot 0; two Lefts give slot 5 and then slot 10.
  Tap(KeyCode::Z);
  TapTimes(KeyCode::Left, 2);
  Tap(KeyCode::Z);  // kind 0 into slot 10
  Tap(KeyCode::X);
  ASSERT_EQ(e->slots[10], 0);
  // Down to the story list, then Right to its second entry, story stage 2.
  Tap(KeyCode::Down);
  Tap(KeyCode::Right);
  ClearSounds();
  Tap(KeyCode::Z);
  EXPECT_EQ(EffectPlays(SoundEffect::NoShot), 1) << "story stage 2 not reached";
  EXPECT_EQ(e->slots[10], 0);
  Tap(KeyCode::Left);
  EXPECT_EQ(Utf8(e->choiceText[0]), "ストーリーモードの1面と同じ配置にします。");
  Press(H(), KeyCode::Z);
  EXPECT_EQ(EffectPlays(SoundEffect::Appear), 1);
  EXPECT_EQ(EditorSlots(), Lineup(SetStoryLineup, 1));
  EXPECT_EQ(e->slots[10], -1) << "slots the stage does not use are emptied too";
  EXPECT_EQ(CountTasks<ExplodeEffectTask>(), 3) << "a burst at each alien copied";
}

TEST_F(EditorTest, TheMusicRowSkipsTunesNeverHeardAndPlaysTheChoice) {
  Start();
  // With no tune heard, the music row is closed and ignores the keys.
  std::memset(ProgressFlags.tuneHeard, 0, sizeof ProgressFlags.tuneHeard);
  FreePlayMenuTask* e = Editor();
  TapTimes(KeyCode::Up, 2);
  ASSERT_EQ(e->row, EditorRow::Music);
  Tap(KeyCode::Right);
  EXPECT_EQ(e->tune, 0) << "a closed row ignores the keys";
  for (int t : {0, 7, 13}) ProgressFlags.tuneHeard[t] = 1;
  struct Step {
    int key;
    int32_t tune;
    const char* title;
  };
  // Right steps to the next tune heard, 0, 7 and 13 here, wrapping from 13 to 0; Left walks the
  // same order back.
  const Step steps[] = {{KeyCode::Right, 7, "Miyabi Break"},
                        {KeyCode::Right, 13, "Title Theme"},
                        {KeyCode::Right, 0, "Suzaku Avenue"},
                        {KeyCode::Left, 13, "Title Theme"},
                        {KeyCode::Left, 7, "Miyabi Break"}};
  for (const Step& s : steps) {
    Tap(s.key);
    EXPECT_EQ(e->tune, s.tune);
    EXPECT_STREQ(e->tuneTitle, s.title);
  }
  // Only the first tune heard: a full round comes back to it.
  ProgressFlags.tuneHeard[7] = ProgressFlags.tuneHeard[13] = 0;
  Tap(KeyCode::Right);
  EXPECT_EQ(e->tune, 0);
  Tap(KeyCode::Right);
  EXPECT_EQ(e->tune, 0);
  ClearSounds();
  // Confirm on the music row loads the chosen tune, here tune 0.
  Tap(KeyCode::Z);
  const std::vector<platform::SoundEvent> loads = RecordedSounds().Of(SoundCall::TuneLoad);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, "./bgm/bgm1.ptcop");
}

TEST_F(EditorTest, MadnessWrapsBothWaysWithItsTexts) {
  // Language 1 is set before Start, so the madness texts are built in it.
  Start([] { Settings.language = 1; });
  FreePlayMenuTask* e = Editor();
  TapTimes(KeyCode::Down, 4);
  ASSERT_EQ(e->row, EditorRow::Madness);
  Tap(KeyCode::Left);
  EXPECT_EQ(e->madness, 1) << "closed until arcade stage 1 is reached";
  ProgressFlags.arcadeReached = 1;
  struct Step {
    int key;
    int32_t madness;
    const char* text;
  };
  // The values run 0 to 15 and wrap at both ends: Left from 0 gives 15 and Right from 15 gives 0.
  const Step steps[] = {{KeyCode::Left, 0, "No madness"},
                        {KeyCode::Left, 15, "Always madness"},
                        {KeyCode::Right, 0, "No madness"},
                        {KeyCode::Right, 1, "When 1 alien"},
                        {KeyCode::Right, 2, "When 2 aliens"}};
  for (const Step& s : steps) {
    Tap(s.key);
    EXPECT_EQ(e->madness, s.madness);
    EXPECT_STREQ(e->madnessText, s.text);
    EXPECT_EQ(RunState.freePlayMadness, s.madness) << "kept in the run state at once";
  }
}

TEST_F(EditorTest, TheSettingsLastThroughTheTitleToTheNextVisit) {
  Start();
  // freePlayUnlocked[1] and [3] open two rows, and kind 2 can be placed; the presses put kind 2
  // into slot 0.
  ProgressFlags.freePlayUnlocked[1] = ProgressFlags.freePlayUnlocked[3] = 1;
  ProgressFlags.kindMet[2] = 1;
  FreePlayMenuTask* e = Editor();
  TapTimes(KeyCode::Right, 2);
  Tap(KeyCode::Z);
  Tap(KeyCode::Z);
  Tap(KeyCode::X);
  // Three rows down from the alien list is the player row, where Right gives Kebiishi; two more
  // reach the row that sets freePlayUfo.
  TapTimes(KeyCode::Down, 3);
  Tap(KeyCode::Right);
  EXPECT_EQ(RunState.freePlayCharacter, Kebiishi);
  TapTimes(KeyCode::Down, 2);
  Tap(KeyCode::Left);
  EXPECT_EQ(RunState.freePlayUfo, 1);
  // Two more rows reach Start/Back, and Right selects Back.
  TapTimes(KeyCode::Down, 2);
  Tap(KeyCode::Right);
  ASSERT_EQ(e->backSelected, 1);
  ClearSounds();
  Press(H(), KeyCode::Z);
  EXPECT_EQ(e->phase, EditorPhase::LeaveToTitle);
  const std::vector<platform::SoundEvent> fades = RecordedSounds().Of(SoundCall::TuneFadeout);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value, 250);
  ASSERT_TRUE(H().RunUntil([] { return SceneRequest == kSceneToTitle; }, 20));
  ASSERT_TRUE(H().RunUntil([] { return FindTask<CorvantisLogoTask>() != nullptr; }, 5)) << "back to the title";
  // The menu item is unlocked again before it is confirmed, as in the first test.
  ProgressFlags.menuUnlocked[MainMenuItem::FreePlay] = 1;
  ASSERT_NO_FATAL_FAILURE(ConfirmMenuItem(H(), MainMenuItem::FreePlay));
  ASSERT_TRUE(H().RunUntil([] { return Editor() != nullptr; }, 40));
  e = Editor();
  // The new editor starts with the character, UFO and slots the last visit left.
  EXPECT_EQ(e->character, Kebiishi);
  EXPECT_EQ(e->ufo, 1);
  EXPECT_EQ(e->slots[0], 2);
}

// Before any configured key is pressed, and after Return alone, the line names the keys unless a pad is
// connected, whose buttons it then names.
TEST_F(EditorTest, TheHelpLineNamesTheKeysWithoutAPadAndThePadsButtonsWithOneUntilAKeyIsUsed) {
  using Pad = testing_support::HeadlessPad;
  // Each case starts its own harness with the pad and language given, checks the line before any
  // input, after Return and after X.
  const struct {
    Pad pad;
    int32_t language;
    const char* lists;    // before any input
    const char* placing;  // after Return chose the list's entry
  } cases[] = {
      {Pad::None, 0, "↑↓←→：配置項目選択　　A/S：左右スクロール　　Z：決定",
       "↑↓←→：配置位置選択　　Z：配置・配置削除　　X：戻る"},
      {Pad::None, 1, "↑↓←→：Item Selection　　A/S：Horizontal Scroll　　Z：Confirm",
       "↑↓←→：Location Selection　　Z：Place/Remove　　X：Back"},
      {Pad::XInput, 1, "↑↓←→：Item Selection　　LB/RB：Horizontal Scroll　　A：Confirm",
       "↑↓←→：Location Selection　　A：Place/Remove　　B：Back"},
      {Pad::DirectInput, 0, "↑↓←→：配置項目選択　　5/6ボタン：左右スクロール　　1ボタン：決定",
       "↑↓←→：配置位置選択　　1ボタン：配置・配置削除　　2ボタン：戻る"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lists);
    const int32_t language = c.language;
    // The language is captured by value into beforeStart, which Start runs while it builds the
    // harness.
    Start([language] { Settings.language = language; }, testing_support::WithPad(c.pad));
    ProgressFlags.kindMet[0] = 1;
    FreePlayMenuTask* e = Editor();
    EXPECT_EQ(Utf8(e->helpText), c.lists);
    // Return confirms as Z does, opening the grid on kind 0, which is met.
    Tap(KeyCode::Return);
    ASSERT_EQ(e->phase, EditorPhase::Place);
    EXPECT_EQ(Utf8(e->helpText), c.placing);
    Tap(KeyCode::X);  // the dig key cancels: after a configured key, keys whatever the pad
    ASSERT_EQ(e->phase, EditorPhase::Edit);
    EXPECT_EQ(Utf8(e->helpText), language == 0 ? "↑↓←→：配置項目選択　　A/S：左右スクロール　　Z：決定"
                                                : "↑↓←→：Item Selection　　A/S：Horizontal Scroll　　Z：Confirm");
    // Destroys this case's harness before the next Start builds another; assigning a new one alone
    // would build it while the old one still exists.
    h_.reset();
  }
}

TEST_F(EditorTest, TheHelpLineNamesRemappedDirectionKeys) {
  Start([] {
    Settings.language = 1;
    // With up remapped, the line names up by that key and then each other direction after it.
    KeyConfig.keyUp = 17;  // W
  });
  FreePlayMenuTask* e = Editor();
  // Left at entry 0 moves nothing but is a configured key, so the help line is rebuilt.
  Tap(KeyCode::Left);
  EXPECT_EQ(Utf8(e->helpText), "W/↓/←/→：Item Selection　　A/S：Horizontal Scroll　　Z：Confirm");
  TapTimes(KeyCode::Down, 3);
  EXPECT_EQ(Utf8(e->helpText), "") << "a closed row explains nothing";
  // Opening the player row makes Right take effect there, and the row's line appears.
  ProgressFlags.freePlayUnlocked[1] = 1;
  Tap(KeyCode::Right);
  EXPECT_EQ(Utf8(e->helpText), "←/→：Player Selection");
}

TEST_F(EditorTest, TheFrameShowsTheListsThePlacedAliensTheHelpBarAndTheDataPanel) {
  Start();
  // Kind 0 is met, story stage 1 and arcade stages 1 and 2 are reached; the presses place kind 0
  // in slot 0 and, after one Left, in slot 5.
  ProgressFlags.kindMet[0] = 1;
  ProgressFlags.bestStoryStage = 1;
  ProgressFlags.bestArcadeStage = 2;
  FreePlayMenuTask* e = Editor();
  Tap(KeyCode::Z);
  Tap(KeyCode::Z);
  Tap(KeyCode::Left);
  Tap(KeyCode::Z);
  Tap(KeyCode::X);
  ASSERT_EQ(e->slots[0], 0);
  ASSERT_EQ(e->slots[5], 0);
  H().RunFrames(20);  // the bursts are over

  const GraphicHandle aliens = e->alienPicture, select = e->picture;
  // Slot 0 is drawn in the right column at x 740 and slot 5 in the middle column at x 620,
  // matching the grid of columns of five.
  EXPECT_GE(CellShown(H(), aliens, 0, e->walkRow, 40, 50, 740, 40), 0.9) << "slot 0, right column";
  EXPECT_GE(CellShown(H(), aliens, 0, e->walkRow, 40, 50, 620, 40), 0.9) << "slot 5, middle column";
  EXPECT_GE(CellShown(H(), aliens, 0, 50, 40, 50, 55, 80), 0.9) << "the first kind, met";
  EXPECT_GE(CellShown(H(), select, 80, 160, 40, 40, 105, 90), 0.9) << "the second kind, not met";
  EXPECT_GE(CellShown(H(), select, 0, 160, 40, 40, 55, 140), 0.5) << "story stage 1 under its label";
  // The font is read as eight 10-pixel cells per row from character 33: 'S' - 33 is 50, so the
  // cell is column 2 and row 6, at (20, 60).
  EXPECT_GE(CellShown(H(), UiPictures::font10, (('S' - 33) % 8) * 10, (('S' - 33) / 8) * 10, 10, 10, 65, 145), 0.9);
  EXPECT_GE(CellShown(H(), select, 80, 160, 40, 40, 105, 140), 0.9) << "story stage 2 not reached";
  EXPECT_GE(CellShown(H(), select, 40, 160, 40, 40, 105, 190), 0.5) << "arcade stage 2 reached";
  EXPECT_GE(CellShown(H(), select, 80, 160, 40, 40, 155, 190), 0.9) << "arcade stage 3 not reached";
  // The corner cell is drawn cornerOffset up and left of the selected entry's position.
  const int c = e->cornerOffset;
  EXPECT_GE(CellShown(H(), select, 120, 160, 20, 20, 55 - c, 90 - c), 0.9) << "the selection's top-left corner";
  EXPECT_GE(CellShown(H(), CommonPictures::frame, e->iconCellX, 180, 40, 40, 35, 40), 0.9) << "the cursor icon";
  EXPECT_GT(Blue(H().Pixel(4, 594)), Red(H().Pixel(4, 594))) << "the help bar";

  // Three rows down is the player row; the lists dim there, so the first kind's picture no longer
  // matches.
  TapTimes(KeyCode::Down, 3);
  EXPECT_LT(CellShown(H(), aliens, 0, 50, 40, 50, 55, 80), 0.3) << "the lists stand back off their rows";
  TapTimes(KeyCode::Up, 3);
  ASSERT_EQ(e->row, EditorRow::Aliens);
  ASSERT_EQ(e->listCursor, 0);
  Tap(KeyCode::Z);
  ASSERT_EQ(e->phase, EditorPhase::Place);
  H().RunFrames(1);
  // In Place, the data panel draws the selected kind's walking frame at twice its size.
  EXPECT_GE(CellShown(H(), aliens, 0, e->walkRow, 40, 50, 50, 80, 2), 0.8) << "the data panel's picture, twice size";
  EXPECT_LT(CellShown(H(), select, 80, 160, 40, 40, 105, 90), 0.5) << "no lists while placing";
}

// The alien list picture is one 40-pixel column per kind, 35 of them, and three 50-pixel rows of
// frames.
TEST_F(EditorTest, TheAlienListPictureShowsEveryKindInThreeFrames) {
  Start();
  const GraphicHandle aliens = Editor()->alienPicture;
  int width = 0, height = 0;
  ASSERT_EQ(QueryGraphicSize(aliens, &width, &height), 0);
  EXPECT_EQ(width, 35 * 40);
  EXPECT_EQ(height, 150);
  for (int k = 0; k < 35; ++k) {
    for (int f = 0; f < 3; ++f) {
      // Per cell, it counts pixels other than 0x00FF00 and their distinct colours: at least 150 of
      // the 2000 must count and at least three colours must appear.
      int opaque = 0;
      std::vector<uint32_t> colours;
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 40; ++x) {
          const uint32_t p = platform::ReadPixel(aliens, 40 * k + x, 50 * f + y);
          if (p == 0x00FF00u) continue;
          ++opaque;
          if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
        }
      }
      EXPECT_GT(opaque, 150) << "kind cell " << k << ", frame " << f;
      EXPECT_GE(colours.size(), 3u) << "kind cell " << k << ", frame " << f << " is no flat box";
    }
  }
}

}  // namespace
}  // namespace screens_test
