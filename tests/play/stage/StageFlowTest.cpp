// The stage flow's variants, run by the real program: an empty line-up, the end of story stage 12, the
// final story stage waiting for its bonus, the fire-UFO pause, the boss stage's wait, the intro's message,
// random and free-play stages, arcade and story records (cheats included), and the hint bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Cp932.h"
#include "play/PlacementSlots.h"
#include "play/PlayTestSupport.h"
#include "play/StageFixture.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"

namespace {

using play_test::Aliens;
using play_test::StageFlow;
using play_test::TasksOf;
using testing_support::MapFixture;

// Builds a map fixture with the given kind and the name of the map that follows it. Every fixture
// uses the tune bgm3 and has all alien pictures, so any stage written in SetUp can be started by
// name.
MapFixture StageMap(const std::string& name, int32_t kind, const std::string& next) {
  MapFixture m;
  m.name = name;
  m.kind = kind;
  m.next = next;
  m.music = "bgm3";
  m.pictures = play_test::AllAlienPictures();
  return m;
}

class StageFlowScenario : public play_test::StageFixture {
 protected:
  void SetUp() override {
    // x28 and x131 lead to the ending and the others to the next numbered map. The tests then
    // check where the flow actually sends the run, which for x12 is not the map named here.
    data_.Write(StageMap("x12", 12, "x13"));
    data_.Write(StageMap("x22", 22, "x23"));
    data_.Write(StageMap("x28", 28, "ending"));
    data_.Write(StageMap("x29", 29, "x30"));
    data_.Write(StageMap("x131", 131, "ending"));
    data_.Write(StageMap("x2", 2, "x3"));
  }

  // The null check is needed because the stage flow task may not exist yet in the first frames
  // after Start. Without it, the predicate would read through a null pointer.
  void RunToPhase(int32_t phase, int maxFrames) {
    RunUntil([&] { return StageFlow() != nullptr && StageFlow()->phase == phase; }, maxFrames, "the state");
  }
};

TEST_F(StageFlowScenario, AnEmptyLineupGoesStraightToPlayAndClearsInTheTwentyFirstFrame) {
  Start("x29");
  // x29 places no alien. Entry still lasts 40 frames: the phase is unchanged after 39 frames and
  // turns to play on the 40th.
  RunToPhase(StageEntry, 300);
  Run(39);
  EXPECT_EQ(StageFlow()->phase, StageEntry);
  Run(1);
  EXPECT_EQ(StageFlow()->phase, StagePlay) << "at the first act, entry frame 40";
  // Play sets stageGo in its 20th frame, when the count is already 0. The clear is only seen one
  // frame later, in the 21st.
  Run(20);
  EXPECT_EQ(StageState.stageGo, 1);
  EXPECT_EQ(StageState.aliensLeft, 0);
  EXPECT_EQ(StageFlow()->phase, StagePlay);
  Run(1);
  EXPECT_EQ(StageFlow()->phase, StageClear);
  // This is a clear, not a time-up, and the score display stays on.
  EXPECT_EQ(StageState.timeUp, 0);
  EXPECT_EQ(StageState.scoreShown, 1);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, AfterStoryStageTwelveTheRunGoesToTheTrialMap) {
  Start("x12");
  RunToPlay();
  // Keeping no alien empties the field, so the stage clears as soon as play opens.
  KeepOnly({});
  RunUntil([] { return SceneRequest == kSceneLoadMap; }, 500, "the next map");
  // x12's map names x13 as its next map, yet the flow sends the run to the trial map.
  EXPECT_STREQ(NextMapName, "trial");
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, TheFinalStoryStageWaitsForItsBonusThenRecordsTheClear) {
  // The same stage runs once honest and once with cheat flag 4 set, so that only the records
  // differ between the two passes.
  for (bool cheat : {false, true}) {
    Start("x28");
    RunToPlay();
    // The flag is set after Start, since the start-up clears the cheats (see the story-record
    // test).
    CheatFlags[4] = cheat ? 1 : 0;
    KeepOnly({});
    RunUntil([] { return StageState.victoryPose == 1; }, 200, "the clear");
    // This marks the frame of the victory pose, so the test can measure how long the flow holds
    // before StageNextMap.
    const int64_t victory = H().FramesRun();
    RunToPhase(StageNextMap, 3000);
    EXPECT_EQ(StageFlow()->bonusDone, 1) << "the status display said the bonus counts are over";
    EXPECT_GT(H().FramesRun() - victory, 200) << "the flow waited for them";
    EXPECT_EQ(RunState.round, 1) << "no round on the final stage";
    // Cheat flag 4 blocks both story records, while the menu unlock below is written either way.
    EXPECT_EQ(PlayRecords.storyCleared, cheat ? 0 : 1);
    EXPECT_EQ(PlayRecords.storyNoMiss, cheat ? 0 : 1);
    EXPECT_EQ(ProgressFlags.menuUnlocked[1], 1) << "cheats or not";
    RunUntil([] { return SceneRequest == kSceneLoadMap; }, 300, "the next map");
    EXPECT_STREQ(NextMapName, "ending");
    EXPECT_EQ(H().CloseAndWait(), 0);
  }
}

TEST_F(StageFlowScenario, FireStagesHoldTheFlow180FramesForTheFireUfo) {
  Start("x22");
  // freePlayUfo is set as soon as the fire-UFO phase begins, and the free-play unlock follows two
  // frames later.
  RunToPhase(StageFireUfo, 1000);
  EXPECT_EQ(RunState.freePlayUfo, 1);
  Run(2);
  EXPECT_EQ(ProgressFlags.freePlayUnlocked[3], 1);
  // After 2 + 177 = 179 frames the phase still holds. The 180th frame returns it to play.
  Run(177);
  EXPECT_EQ(StageFlow()->phase, StageFireUfo);
  Run(1);
  EXPECT_EQ(StageFlow()->phase, StagePlay);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, TheBossStagePlacesNoLineupAndWaitsForTheBossToSignalPlay) {
  Start("x131");
  RunToPhase(StageEntry, 300);
  // With an empty line-up, entry ended after 40 frames in the first test. Here it is still entry
  // after 200 frames, because the flow waits for a nonzero alien count.
  Run(200);
  EXPECT_EQ(StageFlow()->phase, StageEntry) << "still waiting for the boss";
  EXPECT_TRUE(Aliens().empty());
  StageState.aliensLeft = 1000;  // what the boss writes when it is ready
  // Once the count is nonzero, play follows within one 40-frame act plus a frame.
  RunToPhase(StagePlay, 41);
  RunUntil([] { return StageState.stageGo == 1; }, 30, "play opens");
  EXPECT_EQ(StageState.aliensLeft, 1000) << "the boss keeps the count";
  EXPECT_EQ(StageState.madnessThreshold, 2);
  // The boss stage's counter starts at a fixed 18000 frames, not a count-based StageTimeLimit, and
  // has counted down once.
  EXPECT_EQ(TasksOf<TimeUpCountTask>(8).front()->framesLeft, 18000 - 1);
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, AStoryIntroShowsAHintUnlessAnAbilityMessageReplacesIt) {
  struct Case {
    const char* map;
    bool tutorialSkipped;
    size_t hints;
  };
  // x2 shows one hint either way. x22 shows none only when the tutorial was skipped.
  for (const Case& c : {Case{"x2", false, 1}, Case{"x2", true, 1}, Case{"x22", false, 1}, Case{"x22", true, 0}}) {
    // The lambda runs inside Start, so the flag is in place when the stage is set up (the random
    // test relies on this to set the round before the banner is made).
    Start(c.map, [&] { RunState.tutorialSkipped = c.tutorialSkipped ? 1 : 0; });
    // By the second frame the intro has made its hint task, if there is one.
    Run(2);
    EXPECT_EQ(TasksOf<HintMessageTask>(8).size(), c.hints) << c.map << " skipped " << c.tutorialSkipped;
    EXPECT_EQ(H().CloseAndWait(), 0);
  }
}

TEST_F(StageFlowScenario, ARandomStageStartsWithoutSpareLivesAndBuildsItsOwnPictureTable) {
  ASSERT_TRUE(data_.HasMap("r1"));
  Start("r1", [] { RunState.round = 7; });
  CheatFlags[0] = 1;  // the 50-lives cheat does not block this mode's records
  Run(1);
  // Random mode starts with no spare lives, whatever the lives were before.
  EXPECT_EQ(RunState.lives, 0);
  EXPECT_EQ(StageFlow()->mode, 2);
  EXPECT_STREQ(StageFlow()->banner, "STAGE 7");
  const std::string music = StageFlow()->map->musicPath;
  // The tune file is bgm1 to bgm6, picked by freePlayTune plus one. For example, a freePlayTune of
  // 4 gives bgm5, as in the free-play test.
  EXPECT_EQ(music, "./bgm/bgm" + std::to_string(RunState.freePlayTune + 1) + ".ptcop");
  EXPECT_LE(RunState.freePlayTune, 5);
  RunToPlay();
  MapData* map = Map();
  // Round 7 gives (7 - 1) / 3 + 5 = 2 + 5 = 7 aliens.
  EXPECT_EQ(StageFlow()->alienTotal, 7) << "(round - 1) / 3 + 5";
  EXPECT_EQ(map->pictureCount, 7);
  std::set<std::string> names;
  // Empty picture names are skipped. For any other name, set::insert returns false on a repeat,
  // which means two entries share a picture.
  for (int i = 0; i < map->pictureCount; ++i) {
    if (map->pictures[i].name[0] != '\0') {
      EXPECT_TRUE(names.insert(map->pictures[i].name).second) << "shared";
    }
  }
  for (const Alien* a : Aliens()) {
    EXPECT_NE(a->picture, 0) << "each placed kind has its picture";
  }
  EXPECT_EQ(RunState.freePlayMadness, 2);
  EXPECT_EQ(StageState.madnessThreshold, 2);
  // Round 7 is stored as the best random round even though cheat 0 is on.
  EXPECT_EQ(PlayRecords.randomBestRound[0], 7);
  EXPECT_EQ(H().CloseAndWait(), 0);

  // Round 9 with cheat 1 on leaves the best round at 0, not 9, so this cheat keeps the write from
  // happening.
  Start("r1", [] { RunState.round = 9; });
  CheatFlags[1] = 1;
  RunToPlay();
  EXPECT_EQ(PlayRecords.randomBestRound[0], 0) << "the other cheats block it";
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, AFreePlayStagePlacesTheEditorsSlotsAndEndsItsGameOverInTheEditor) {
  ASSERT_TRUE(data_.HasMap("fpstage"));
  Start("fpstage", [] {
    RunState.freePlayCharacter = 1;
    RunState.freePlayTune = 4;
    RunState.freePlayMadness = 3;
  });
  // Start copies freePlayCharacter into the run's character.
  EXPECT_EQ(RunState.character, 1);
  // Every slot is emptied first, so the line-up is exactly the three slots filled below.
  for (int32_t& s : PlacementSlots) s = -1;
  PlacementSlots[0] = 0;   // a plain walker
  PlacementSlots[13] = 2;  // a Mars alien
  PlacementSlots[14] = 0;
  RunToPhase(StageWipeOut, 100);
  // With no banner, the wipe is reached by frame 22 instead of frame 122 as in story stage 1.
  EXPECT_EQ(H().FramesRun(), 22) << "no banner: the wipe starts after frame 20";
  EXPECT_EQ(StageFlow()->titleAlpha, 0);
  RunToPlay();
  EXPECT_EQ(Aliens().size(), 3u);
  EXPECT_EQ(Map()->pictureCount, 3);
  // freePlayTune 4 becomes bgm5, and freePlayMadness 3 becomes the madness threshold below.
  EXPECT_STREQ(Map()->musicPath, "./bgm/bgm5.ptcop") << "the editor's tune";
  EXPECT_EQ(StageState.madnessThreshold, 3);
  EXPECT_EQ(RunState.lives, 0);
  // With every alien parked and one placed on the player, the catch comes with 0 lives left, which
  // leads to GAME OVER.
  ParkAll();
  Alien* a = play_test::LiveAliens().front();
  a->x = Player()->x;
  a->y = Player()->y;
  RunUntil([] { return StageFlow()->gameOverAlpha == 255; }, 500, "GAME OVER");
  // The decide key is pressed for a single frame once GAME OVER is fully shown.
  H().PressKey(KeyCode::Z);
  Run(1);
  H().ReleaseKey(KeyCode::Z);
  RunUntil([] { return SceneRequest != kSceneNone; }, 40, "the end of GAME OVER");
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  // Free play ends its GAME OVER by loading the map fp rather than going to the title.
  EXPECT_STREQ(NextMapName, "fp");
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, ArcadeStagesRecordTheStageReachedAndOpenTheEditorsOptions) {
  ASSERT_TRUE(data_.HasMap("a1"));
  Start("a1");
  Run(1);
  EXPECT_EQ(StageFlow()->mode, 1);
  EXPECT_STREQ(StageFlow()->banner, "STAGE 1");
  RunToPlay();
  EXPECT_EQ(StageState.madnessThreshold, 2);
  // Reaching arcade stage 1 sets the best stage, record slot 0 and the arcade flag. It also opens
  // free-play options 0 and 1.
  EXPECT_EQ(ProgressFlags.bestArcadeStage, 1);
  EXPECT_EQ(PlayRecords.arcadeStageRecord[0], 1);
  EXPECT_EQ(ProgressFlags.arcadeReached, 1);
  EXPECT_EQ(ProgressFlags.freePlayUnlocked[0], 1);
  EXPECT_EQ(ProgressFlags.freePlayUnlocked[1], 1);
  EXPECT_EQ(ProgressFlags.kindMet[12], 1) << "the Neoliens of arcade stage 1 were met";
  EXPECT_EQ(H().CloseAndWait(), 0);
}

TEST_F(StageFlowScenario, AnHonestRunRecordsItsStoryStageAfterACheatedRunWentFurther) {
  struct Case {
    uint8_t cheat;
    int32_t bestBefore, recordBefore;
    int32_t bestAfter, recordAfter;
  };
  // Columns: the cheat flag 3 value, then the best story stage and story record before the run,
  // then both after it.
  const Case cases[] = {
      {0, 5, 0, 5, 1},  // a cheated run reached stage 5 before
      {0, 0, 0, 1, 1},
      {1, 0, 0, 1, 0},  // cheats raise the best stage but write no record
  };
  for (const Case& c : cases) {
    Start("s1");
    CheatFlags[3] = c.cheat;  // after the start-up, which clears the cheats
    // These values are written after the start-up, so the run compares against them instead of
    // whatever the start-up left.
    ProgressFlags.bestStoryStage = c.bestBefore;
    PlayRecords.storyStageRecord = c.recordBefore;
    RunToPlay();
    // The best stage only rises (5 stays 5), while the record is written as stage 1 whenever no
    // cheat is on.
    EXPECT_EQ(ProgressFlags.bestStoryStage, c.bestAfter);
    EXPECT_EQ(PlayRecords.storyStageRecord, c.recordAfter);
    EXPECT_EQ(H().CloseAndWait(), 0);
  }
}

// ---- The hint bar -------------------------------------------------------------------------------------

// Every text a hint can show, as UTF-8, with the key names of the dig and fill keys for hint 0.
std::set<std::string> HintTexts(bool english, const std::string& dig, const std::string& fill) {
  // Only hint 0's text is built from key names. Both lists are compared as sets, so their order
  // matters only in that hint 0 is the first entry.
  if (english) {
    return {"You can change your facing direction without moving during you hold the " + dig + " or " + fill +
                " keys.",
            "Aliens you hit with a shot have a high probability to come directly after you.",
            "If an alien touches another alien that is inside a hole, it will rescue its comrade.",
            "The sooner you bury an alien after it falls into a hole, the higher your score.",
            "If you hit an alien just as it is about to attack, you can stop that attack.",
            "An alien that is partially buried will take longer to climb out of the hole.",
            "The energy gauge also replenishes a small amount every time you hit an enemy with a shot.",
            "You become invulnerable for a short time directly after you teleport.",
            "When you teleport you emit a 1-tile shock wave that pushes enemies back in all four directions.",
            "You can extinguish fires with the teleport shock wave.",
            "You will automatically face the direction you push an alien into after teleporting.",
            "An alien you hit with a teleport attack will be momentarily immobilized."};
  }
  return {dig + "キーまたは" + fill + "キーを押しながら方向キーで移動せずに向きを変えられる",
          "エイリアンはショットを当てた直後に高確率でこちらに向かってくる",
          "穴に落ちたエイリアンは他のエイリアンに触れると救出されてしまう",
          "エイリアンが穴に落ちてから埋めるまでの時間が短いほど高得点",
          "エイリアンの攻撃の直前にショットを当てれば攻撃を阻止できる",
          "途中まで埋められたエイリアンは穴から出るのに時間がかかる",
          "テレポートは壁も越えて移動できる",
          "テレポートの直後はわずかの間無敵になる",
          "テレポートすると衝撃波が発生し、上下左右１マスにも吹き飛ばし判定が出る",
          "テレポートの衝撃波で炎も消せる",
          "テレポート直後は吹き飛ばしたエイリアンのいる方向を自動で向く",
          "テレポートアタックが当たったエイリアンはしばらく硬直する"};
}

class HintBar : public ::testing::Test {
 protected:
  // Each test gets a fresh temp folder whose data/key.txt links to the run directory's copy, so
  // the key names can be loaded there.
  HintBar() : folder_(true) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(folder_.Path()) / "data");
    fs::create_symlink(fs::path(KURUVANE_RUN_DIR) / "data" / "key.txt", fs::path(folder_.Path()) / "data" / "key.txt");
  }
  testing_support::TempFolder folder_;
};

TEST_F(HintBar, EveryHintReadsAsWrittenInBothLanguages) {
  // There are 256 names of up to 12 bytes each. Entries 45 and 46 are the ones passed to HintTexts
  // as the dig and fill key names.
  char keyNames[256][12] = {};
  ASSERT_TRUE(LoadKeyNames(keyNames));
  for (int language : {0, 1}) {
    // language 1 selects the English set and language 0 the Japanese one.
    const std::set<std::string> expected = HintTexts(language == 1, keyNames[45], keyNames[46]);
    std::set<std::string> seen;
    // Each seed gives a new FieldWorld and so a new draw. Over 120 seeds, every one of the twelve
    // hints should turn up.
    for (uint64_t seed = 1; seed <= 120; ++seed) {
      play_test::FieldWorld w(seed);
      Settings.language = language;
      InputState.lastInputFromKeyboard = 1;
      // The task stores its text in CP932, so the text is converted to UTF-8 before it is looked
      // up in the expected set.
      auto* hint = new HintMessageTask(13);
      const std::string text = platform::Cp932ToUtf8(hint->text);
      EXPECT_EQ(expected.count(text), 1u) << "language " << language << ": " << text;
      seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 12u) << "all twelve hints turn up from stage 13 on";
  }
  // Before stage 13 only the first six.
  std::set<int> hints;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    play_test::FieldWorld w(seed);
    // Tasks made for stage 12 draw their hint index only from 0 to 5.
    hints.insert((new HintMessageTask(12))->hint);
  }
  EXPECT_EQ(hints, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(HintBar, ThePadFormNamesButtonsAndOnlySingleBitMasksGetANumberAndWithoutAPadTheKeysAreNamed) {
  struct Case {
    int32_t dig, fill;
    const char* expected;
    bool padConnected = true;
  };
  // In these cases, a single-bit mask gives its bit position minus three. For example, 0x40 (bit
  // 6) gives 3, 0x20 gives 2, 0x10 gives 1 and 0x200 (bit 9) gives 6. The two-bit mask 0x30 gives
  // 0, and so does 0x8 (bit 3).
  const Case cases[] = {
      {0x40, 0x20, "hold the 3 or 2 buttons."},
      {0x10, 0x200, "hold the 1 or 6 buttons."},
      {0x30, 0x8, "hold the 0 or 0 buttons."},
      {0x40, 0x20, "hold the X or C keys.", false},
  };
  for (const Case& c : cases) {
    bool found = false;
    // Seeds are tried until hint 0 is drawn, since only that hint names the keys. The test then
    // checks that at least one seed drew it.
    for (uint64_t seed = 1; seed <= 60 && !found; ++seed) {
      play_test::FieldWorld w(seed);
      Settings.language = 1;
      // Keyboard input off and a connected non-XInput pad select the button form. With no pad
      // connected, the same masks yield the key names X and C instead.
      InputState.lastInputFromKeyboard = 0;
      InputState.padIsXInput = 0;
      InputState.padConnected = c.padConnected ? 1 : 0;
      KeyConfig.padDig = c.dig;
      KeyConfig.padFill = c.fill;
      auto* hint = new HintMessageTask(1);
      if (hint->hint != 0) continue;
      found = true;
      EXPECT_NE(std::string(hint->text).find(c.expected), std::string::npos) << hint->text;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(HintBar, TheBarRisesStaysAndSinksAway) {
  play_test::FieldWorld w;
  auto* hint = new HintMessageTask(3);
  // The bar starts at y 600 and rises 2 pixels a frame, reaching 570 after 15 frames. It stays
  // there through frame 449, then sinks 2 a frame: 570 + 14 × 2 = 598, and one more step reaches
  // the bottom and ends the task.
  EXPECT_EQ(hint->y, 600);
  w.Step(15);
  EXPECT_EQ(hint->y, 570);
  w.Step(435);  // frames 15..449
  EXPECT_EQ(hint->y, 570);
  EXPECT_EQ(hint->dead, 0);
  w.Step(14);
  EXPECT_EQ(hint->y, 598);
  EXPECT_EQ(hint->dead, 0);
  w.Step(1);
  EXPECT_EQ(hint->dead, 1) << "gone on reaching the bottom";
}

}  // namespace
