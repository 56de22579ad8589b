// The later story's cutscenes and the story ending on the real loop, headless, played as a player plays
// them: texts read on with the return key, the fire lesson answered by digging the fires out with the
// player's own keys. Each scene runs through its steps to its own end and names the map it leads to; the
// gray alien's scene skipped jumps to the ending; the mended ship cannot be skipped at first; the ending
// cannot be skipped at all and returns to the title.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StatusDispTask.h"
#include "play/aliens/Alien.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/Teleporters.h"
#include "play/projectiles/FireTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/EndingsFixture.h"
#include "screens/cutscenes/EndScrollTask.h"
#include "screens/cutscenes/GrayAlienDemoTask.h"
#include "screens/cutscenes/LessonFixture.h"
#include "screens/cutscenes/SakuraTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/StaffRollTask.h"
#include "screens/cutscenes/TimeShipTask.h"
#include "support/GeneratedTune.h"

namespace cutscene_test {
namespace {

template <class T>
int LiveCount() {
  int n = 0;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      const T* t = dynamic_cast<T*>(layer.tasks[i]);
      n += t != nullptr && t->dead == 0 ? 1 : 0;
    }
  }
  return n;
}

PlayerTask* Actor(int32_t character) {
  for (PlayerTask* p : play_test::TasksOf<PlayerTask>(1)) {
    if (p->character == character) return p;
  }
  return nullptr;
}

class LaterStoryTest : public LessonFixture {
 protected:
  // The ending starts its tune once, in the update of its frame 120, and the tune must still be heard
  // when the closing words, read on at once, end the scene.
  static constexpr int64_t kEndingTuneStarted = 121;
  void ExpectTheEndingTuneHeardToTheEnd() {
    const testing_support::GeneratedTune tune("ending");
    ASSERT_TRUE(tune.Loaded());
    const double seconds = static_cast<double>(H().FramesRun() - kEndingTuneStarted) / 60.0;
    EXPECT_TRUE(tune.SoundsAt(seconds)) << "silent after " << tune.Seconds() << " s of a scene of " << seconds
                                        << " s";
  }

  // Plays on, reading texts, until the scene writes its request; returns the steps the runner went
  // through, in order.
  std::vector<int32_t> PlayToTheEnd(int maxFrames) {
    std::vector<int32_t> steps;
    PlayUntil(
        [&steps] {
          const DemoTask* r = Runner();
          if (r != nullptr && (steps.empty() || steps.back() != r->phase)) steps.push_back(r->phase);
          return SceneRequest != kSceneNone;
        },
        maxFrames, "the scene's end");
    // Whatever aliens the scene made are drawn from sheets its map names.
    for (const Alien* a : play_test::TasksOf<Alien>(2)) {
      EXPECT_GT(a->picture, 0) << "an alien of kind " << a->kind << " without its sheet";
    }
    return steps;
  }
};

// ---- Kinds 207 and 209 to 212, played to their ends ------------------------------------------------------

struct PlayedScene {
  const char* map;
  int32_t kind;
  const char* next;
  std::vector<int32_t> steps;
  std::function<void(const DemoTask&)> atEnd;  // what the scene leaves behind
};

TEST_F(LaterStoryTest, EachLaterSceneRunsThroughEveryStepToItsEndAndLeadsToItsNextMap) {
  const PlayedScene scenes[] = {
      {"demo7", 207, "demo8", {0, 1, 2, 3, 4, 15},
       [](const DemoTask& d) {
         EXPECT_EQ(d.slots[0], ScriptWord::AlienGone) << "Kebiishi buried the Baltalien in the hole";
         EXPECT_EQ(d.slots[1], 5) << "the UFO flew off";
         EXPECT_EQ(LiveCount<DemoUfoTask>(), 0);
         EXPECT_EQ(RunState.digUnlocked, 1);
       }},
      {"demo9", 209, "demo10", {0, 1, 2, 3, 4, 5, 6, 7, 15},
       [](const DemoTask& d) {
         EXPECT_EQ(d.slots[1], 3) << "the UFO dropped its aliens";
         EXPECT_EQ(d.slots[2], 1) << "the cannon holds its height";
         EXPECT_NE(Actor(Molly), nullptr);
         // The five dropped aliens beside the UFO, which sits among them.
         int aliens = 0;
         for (Alien* a : play_test::TasksOf<Alien>(2)) aliens += a->dead == 0 ? 1 : 0;
         EXPECT_EQ(aliens, 5);
         EXPECT_EQ(ProgressFlags.tuneHeard[8], 1);
         // Kyo's four shots glance off the UFO, which answers each with its sound and nothing else.
         EXPECT_EQ(play_test::CountOf(play_test::EffectsStartedSince(0), SoundEffect::Invalid), 4);
       }},
      {"demo10", 210, "end1", {0, 1, 2, 3, 4, 5, 15},
       [](const DemoTask& d) {
         EXPECT_EQ(d.slots[1], 4) << "the beam is off";
         EXPECT_EQ(d.slots[2], 7) << "the pilot is out";
         // The pilot from the wreck and the four lights that land as Flyliens; the fifth light has none.
         EXPECT_EQ(LiveCount<FlyerlienTask>(), 5);
         EXPECT_EQ(d.fadeRed, 0) << "the white flash gave way to the black end";
         const std::vector<int> sounds = play_test::EffectsStartedSince(0);
         EXPECT_EQ(play_test::CountOf(sounds, SoundEffect::DemoBeam), 1);
         EXPECT_EQ(play_test::CountOf(sounds, SoundEffect::Clash), 1);
         EXPECT_EQ(play_test::CountOf(sounds, SoundEffect::Charge2), 1) << "the lights scatter";
       }},
      {"end1", 211, "end2", {0, 1, 15},
       [](const DemoTask& d) {
         EXPECT_EQ(d.slots[1], 2) << "the gray alien burst";
         EXPECT_EQ(LiveCount<GrayAlienDemoTask>(), 0);
         const DemoUfoTask* ufo = FindTask<DemoUfoTask>();
         ASSERT_NE(ufo, nullptr);
         EXPECT_EQ(ufo->phase, UfoPhase::Idle);
         EXPECT_EQ(d.slots[0], 0) << "the idle UFO writes nothing";
       }},
      {"end2", 212, "end3", {0, 1, 2, 3, 4, 5, 6, 15},
       [](const DemoTask&) {
         EXPECT_EQ(StageState.walkThroughUp, 1);
         EXPECT_EQ(LiveCount<TimeShip2Task>(), 1);
         ASSERT_NE(Actor(Kebiishi), nullptr);
         EXPECT_LT(Actor(Kebiishi)->y, 600) << "Kebiishi came up from below the field";
       }},
  };
  for (const PlayedScene& scene : scenes) {
    SCOPED_TRACE(scene.map);
    Start(scene.map);
    ASSERT_NE(Runner(), nullptr);
    ASSERT_EQ(Runner()->Kind(), scene.kind);
    const std::vector<int32_t> steps = PlayToTheEnd(12000);
    EXPECT_EQ(steps, scene.steps);
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_STREQ(NextMapName, scene.next);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_EQ(Banner()->phase, 0) << "played, not skipped";
    EXPECT_EQ(Runner()->fadeAlpha, 255) << "ended covered";
    scene.atEnd(*Runner());
    harness_.reset();
  }
}

// ---- Kind 208: the fire lesson ----------------------------------------------------------------------------

class FireLessonTest : public LaterStoryTest {
 protected:
  // A burning tile next to Kyo's, with the arrow that turns him to it; key 0 when none is next to him.
  struct Reach {
    int key = 0;
    int tile = -1;
  };
  static Reach ANeighbouringFire() {
    const PlayerTask* kyo = Actor(Kyo);
    const LayerData* layer = Runner()->map->PlayingLayer();
    if (kyo == nullptr || layer == nullptr) return {};
    const int kyoTile = layer->TileIndex(static_cast<int>(kyo->x) + 20 - ViewOffset.x,
                                         static_cast<int>(kyo->y) + 20 - ViewOffset.y);
    for (FireTask* fire : play_test::TasksOf<FireTask>(6)) {
      if (fire->dead != 0 || fire->phase == FireTask::kDying || fire->tileIndex < 0) continue;
      const int dc = fire->tileIndex % kLayerTilesWide - kyoTile % kLayerTilesWide;
      const int dr = fire->tileIndex / kLayerTilesWide - kyoTile / kLayerTilesWide;
      if (dc == 0 && dr == -1) return {KeyCode::Up, fire->tileIndex};
      if (dc == 0 && dr == 1) return {KeyCode::Down, fire->tileIndex};
      if (dr == 0 && dc == -1) return {KeyCode::Left, fire->tileIndex};
      if (dr == 0 && dc == 1) return {KeyCode::Right, fire->tileIndex};
    }
    return {};
  }
  // As a player does: turns Kyo to each fire beside him with its arrow and digs until it goes out.
  void DigOutTheFiresBesideKyo() {
    for (int fires = 0; fires < 8; ++fires) {
      const Reach reach = ANeighbouringFire();
      if (reach.key == 0 || Runner()->phase != 7) return;
      const double kyoX = Actor(Kyo)->x, kyoY = Actor(Kyo)->y;
      H().PressKey(reach.key);
      Run(3);
      H().ReleaseKey(reach.key);
      Run(1);
      EXPECT_EQ(Actor(Kyo)->x, kyoX) << "the arrows turn Kyo; he does not walk";
      EXPECT_EQ(Actor(Kyo)->y, kyoY);
      const LayerData* layer = Runner()->map->PlayingLayer();
      HoldUntil(KeyCode::X, [&] { return layer->burning[reach.tile] == 0; }, 60, "the fire dug out");
      if (HasFatalFailure()) return;
      Play([] { return false; }, 10);
    }
  }
};

TEST_F(FireLessonTest, PuttingOutEveryFireEndsTheLessonUnconfirmedAndTheSceneGoesOnToItsNextMap) {
  Start("demo8");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::Fire, 9000);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Runner()->phase, 7);
  EXPECT_EQ(RunState.digUnlocked, 1);
  ASSERT_NE(FindTask<StatusDispTask>(), nullptr) << "the gauges show for the lesson";
  ASSERT_GE(StageState.fireCount, 1) << "the volley left fires that Kebiishi did not reach";
  // Left alone, the lesson waits on the fires.
  const int32_t fires = StageState.fireCount;
  Play([] { return false; }, 200);
  EXPECT_EQ(Runner()->phase, 7);
  EXPECT_EQ(StageState.fireCount, fires) << "fires do not burn out by themselves";

  DigOutTheFiresBesideKyo();
  ASSERT_FALSE(HasFatalFailure());
  PlayUntil([] { return Runner()->phase >= 8; }, 60, "the lesson's end once the last fire is out");
  EXPECT_EQ(StageState.fireCount, 0);
  EXPECT_EQ(Runner()->slots[3], 15) << "the panel closed without its confirming press";
  EXPECT_EQ(Runner()->slots[4], 1) << "the gauges go";
  EXPECT_EQ(Runner()->slots[5], 0) << "the skip word no longer waits for a confirming press";
  Run(2);
  EXPECT_EQ(Panel(), nullptr);

  // The UFO brings its five aliens, and the scene runs to its end.
  std::vector<int32_t> steps = PlayToTheEnd(6000);
  EXPECT_EQ(steps, (std::vector<int32_t>{8, 9, 10, 15}));
  EXPECT_EQ(Runner()->slots[1], 3);
  int aliens = 0;
  for (Alien* a : play_test::TasksOf<Alien>(2)) aliens += a->dead == 0 ? 1 : 0;
  EXPECT_EQ(aliens, 5) << "the UFO's aliens stay on the map";
  EXPECT_EQ(LiveCount<DemoUfoTask>(), 1) << "and so does the UFO";
  EndsInto("demo9");
}

TEST_F(FireLessonTest, WithAFireOutOfReachTheLessonEndsOnTheConfirmingPress) {
  Start("demo8");
  ASSERT_NE(Runner(), nullptr);
  ReachPanel(TutorialPage::Fire, 9000);
  ASSERT_FALSE(HasFatalFailure());
  // One more fire, two tiles above Kyo, which he cannot reach without walking.
  const PlayerTask* kyo = Actor(Kyo);
  ASSERT_NE(kyo, nullptr);
  ASSERT_NE(FireTask::Start(static_cast<int>(kyo->x), static_cast<int>(kyo->y) - 80, Runner()->map), nullptr);
  DigOutTheFiresBesideKyo();
  ASSERT_FALSE(HasFatalFailure());
  PlayUntil([] { return Panel()->phase == TutorialPage::FireAdvance; }, 60, "the prompt once few fires burn");
  EXPECT_EQ(Runner()->slots[3], 1);
  EXPECT_EQ(Runner()->slots[5], 1) << "the next pause press is the lesson's";
  EXPECT_GE(StageState.fireCount, 1);
  ConfirmPage();
  PlayUntil([] { return Runner()->phase >= 8; }, 60, "the lesson's end on the press");
  EXPECT_EQ(Runner()->slots[3], 2) << "the prompt confirmed";
  EXPECT_EQ(Runner()->slots[4], 1) << "the gauges go";
  EXPECT_GE(StageState.fireCount, 1) << "the fire out of reach still burns";
  Run(2);
  EXPECT_EQ(Panel(), nullptr);
  EndsInto("demo9");
}

// ---- Skipping --------------------------------------------------------------------------------------------

TEST_F(LaterStoryTest, TheGrayAliensSceneSkippedLeadsToTheEndingOverTheMendedShip) {
  Start("end1");
  ASSERT_NE(Runner(), nullptr);
  Run(80);
  for (int i = 0; i < 3; ++i) PressPause();
  RunUntil([] { return Runner()->phase == 15; }, 3, "the jump to the end");
  EXPECT_STREQ(NextMapName, "end3") << "not the map's own next, end2";
  const int64_t from = H().FramesRun();
  RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the skipped scene's end");
  EXPECT_GE(H().FramesRun() - from, 120) << "a black fade of 2 a frame";
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  EXPECT_STREQ(NextMapName, "end3");
  Run(2);
  ASSERT_NE(Runner(), nullptr);
  EXPECT_EQ(Runner()->Kind(), 213) << "the ending plays next";
}

// Skipped at any step, a scene fades out and goes on to its map's next map; the gray alien's scene goes
// to the ending instead. A press the fire lesson expects as its confirmation is not counted.
TEST_F(LaterStoryTest, ThreePausePressesSkipEachLaterSceneAtAnyStep) {
  const struct {
    const char* map;
    const char* next;
    int framesBefore;
    int32_t step;  // the step the scene has reached by then
  } cases[] = {
      {"demo7", "demo8", 60, 1},    {"demo7", "demo8", 300, 2},   {"demo8", "demo9", 200, 1},
      {"demo8", "demo9", 800, 6},   {"demo8", "demo9", 1100, 7},  {"demo9", "demo10", 400, 3},
      {"demo9", "demo10", 650, 5},  {"demo10", "end1", 600, 2},   {"demo10", "end1", 1000, 5},
      {"end1", "end3", 30, 0},      {"end1", "end3", 200, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " after " + std::to_string(c.framesBefore));
    Start(c.map);
    ASSERT_NE(Runner(), nullptr);
    Play([] { return SceneRequest != kSceneNone; }, c.framesBefore);
    ASSERT_EQ(SceneRequest, kSceneNone);
    EXPECT_EQ(Runner()->phase, c.step);
    const int32_t word5 = Runner()->slots[5];
    for (int i = 0; i < 3; ++i) PressPause();
    if (word5 == 1) PressPause();  // the lesson's own confirming press is not counted
    RunUntil([] { return SceneRequest != kSceneNone; }, 200, "the skipped scene's end");
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_STREQ(NextMapName, c.next);
    EXPECT_EQ(Banner()->phase, 1);
    EXPECT_EQ(Runner()->slots[8] | Runner()->slots[9] | Runner()->slots[10], 0) << "the actors stand";
    harness_.reset();
  }
}

TEST_F(LaterStoryTest, TheMendedShipCannotBeSkippedInItsFirstThirtyFramesButCanAfterThem) {
  Start("end2");
  ASSERT_NE(Runner(), nullptr);
  for (int i = 0; i < 3; ++i) PressPause();
  Run(10);
  EXPECT_EQ(Banner(), nullptr) << "no banner before frame 30";
  EXPECT_EQ(Runner()->fadeAlpha, 255) << "still covered";
  RunUntil([] { return Banner() != nullptr; }, 20, "the banner at frame 30");
  EXPECT_EQ(Runner()->phase, 0);
  EXPECT_EQ(Runner()->frame, 31);
  EXPECT_EQ(Banner()->presses, 0) << "the early presses counted for nothing";
  EXPECT_EQ(Actor(Kyo)->x, 480);
  for (int i = 0; i < 3; ++i) PressPause();
  RunUntil([] { return SceneRequest != kSceneNone; }, 400, "the skipped scene's end");
  EXPECT_EQ(Banner()->phase, 1);
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  EXPECT_STREQ(NextMapName, "end3");
}

// ---- Kind 213: the story ending ----------------------------------------------------------------------------

TEST_F(LaterStoryTest, TheEndingPlaysUnskippableWithPetalsAndRollAndReturnsToTheTitle) {
  Start("end3");
  ASSERT_NE(Runner(), nullptr);
  Run(1);
  EXPECT_EQ(Runner()->drawLayer, 5) << "under the petals and the roll";
  ASSERT_NE(FindTask<EndScrollTask>(), nullptr);
  // Pause presses go nowhere: there is no banner.
  for (int i = 0; i < 3; ++i) PressPause();
  Run(100);
  EXPECT_EQ(Banner(), nullptr);
  EXPECT_EQ(LiveCount<SakuraTask>(), 0) << "the petals start at frame 120";
  RunUntil([] { return SoundEffect::currentTune[0] != '\0'; }, 40, "the tune");
  EXPECT_EQ(H().FramesRun(), kEndingTuneStarted);
  Run(25);
  EXPECT_EQ(Runner()->slots[0], 1);
  EXPECT_EQ(ProgressFlags.tuneHeard[9], 1);
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/ending.ptcop");
  EXPECT_GE(LiveCount<SakuraTask>(), 1);
  EXPECT_EQ(FindTask<StaffRollTask>(), nullptr);
  PlayUntil([] { return Runner()->phase == 1; }, 600, "the fade-in under the petals");
  EXPECT_EQ(Runner()->fadeAlpha, 0);
  ASSERT_NE(FindTask<StaffRollTask>(), nullptr) << "the roll starts with the fade-in's end";

  std::vector<int32_t> steps;
  bool overlayUnderPetals = true;
  PlayUntil(
      [&] {
        const DemoTask* r = Runner();
        if (steps.empty() || steps.back() != r->phase) steps.push_back(r->phase);
        if (r->phase <= 7 && r->drawLayer != 5) overlayUnderPetals = false;
        return r->phase == 9;
      },
      12000, "the closing lines on black");
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(overlayUnderPetals);
  EXPECT_EQ(Runner()->drawLayer, 2);
  EXPECT_EQ(Runner()->fadeAlpha, 255);
  EXPECT_EQ(Runner()->slots[1], 2) << "the closing picture stands";
  EXPECT_EQ(StageState.walkThroughUp, 1);
  EXPECT_LE(StageState.playerY, 0) << "Molly left through the top";
  EXPECT_EQ(Texts::autoMode, 1) << "the pages turned by themselves under the roll";
  EXPECT_EQ(Banner(), nullptr);

  // The closing lines go on by themselves and wait for the player only at their end, then the title.
  Play([] { return false; }, 80);
  EXPECT_EQ(Texts::autoMode, 0);
  EXPECT_EQ(Texts::typingFrames, 10);
  PlayUntil([] { return SceneRequest != kSceneNone; }, 3000, "the return to the title");
  EXPECT_EQ(SceneRequest, kSceneToTitle);
  ExpectTheEndingTuneHeardToTheEnd();
  EXPECT_STREQ(SoundEffect::currentTune, "") << "the tune stopped";
}

// The English pages are longer, and so is the scene; its tune still lasts it.
TEST_F(LaterStoryTest, TheEndingTuneIsHeardUntilTheClosingWordsInEnglishToo) {
  Start("end3");
  ASSERT_NE(Runner(), nullptr);
  Settings.language = 1;
  RunUntil([] { return SoundEffect::currentTune[0] != '\0'; }, 200, "the tune");
  EXPECT_EQ(H().FramesRun(), kEndingTuneStarted);
  PlayUntil([] { return SceneRequest != kSceneNone; }, 12000, "the closing words' press");
  ExpectTheEndingTuneHeardToTheEnd();
}

// One frame of the ending as the script stages it, before and after its fade-in: the petals lie over the
// runner's overlay, which covers the avenue and the three; once it has faded, the avenue and the three
// show under the falling petals.
class EndingPictureTest : public LaterStoryTest {
 protected:
  static uint32_t Picture(GraphicHandle picture, int x, int y) { return platform::ReadPixel(picture, x, y) & 0xFFFFFFu; }
  bool UnderAPetal(int x, int y) const {
    for (SakuraTask* p : endings_test::DrawnIn<SakuraTask>(4)) {
      const int px = static_cast<int>(p->x) - ViewOffset.x, py = static_cast<int>(p->y) - ViewOffset.y;
      if (x >= px && x < px + 20 && y >= py && y < py + 20) return true;
    }
    return false;
  }
  // Every petal on screen and clear of the others shows its cell, mirrored where flagged; returns how
  // many were checked.
  int PetalsShown() {
    const std::vector<SakuraTask*> petals = endings_test::DrawnIn<SakuraTask>(4);
    int checked = 0;
    for (SakuraTask* p : petals) {
      const int px = static_cast<int>(p->x) - ViewOffset.x, py = static_cast<int>(p->y) - ViewOffset.y;
      if (py < 0 || py > 580 || px < 0 || px > 780) continue;
      bool overlapped = false;
      for (SakuraTask* q : petals) {
        const int qx = static_cast<int>(q->x) - ViewOffset.x, qy = static_cast<int>(q->y) - ViewOffset.y;
        overlapped = overlapped || (q != p && std::abs(qx - px) < 20 && std::abs(qy - py) < 20);
      }
      if (overlapped) continue;
      int shown = 0;
      for (int cy = 0; cy < 20; ++cy) {
        for (int cx = 0; cx < 20; ++cx) {
          const uint32_t cell = Picture(p->picture, p->srcX + (p->flipX ? 19 - cx : cx), p->srcY + cy);
          if (cell == endings_test::kKeyGreen) continue;
          EXPECT_EQ(H().Pixel(px + cx, py + cy), cell) << "petal at " << px << "," << py;
          ++shown;
        }
      }
      EXPECT_GT(shown, 40) << "a petal, not a dot";
      ++checked;
    }
    return checked;
  }
  // The share of an actor's cell rows [fromRow, toRow) that the frame shows, petals aside.
  double ActorShown(const PlayerTask& a, int fromRow, int toRow) {
    const int sx = static_cast<int>(a.x) - ViewOffset.x, sy = static_cast<int>(a.y) - ViewOffset.y - 20;
    int opaque = 0, same = 0;
    for (int cy = fromRow; cy < toRow; ++cy) {
      for (int cx = 0; cx < 40; ++cx) {
        const uint32_t cell = Picture(a.picture, a.srcX + (a.flipX ? 39 - cx : cx), a.srcY + cy);
        if (cell == endings_test::kKeyGreen || UnderAPetal(sx + cx, sy + cy)) continue;
        ++opaque;
        same += H().Pixel(sx + cx, sy + cy) == cell ? 1 : 0;
      }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
  }
};

TEST_F(EndingPictureTest, PetalsFallOverTheCoveredSceneAndThenOverTheAvenueAndTheThree) {
  Start("end3");
  ASSERT_NE(Runner(), nullptr);
  Run(330);
  ASSERT_EQ(Runner()->phase, 0);
  ASSERT_EQ(Runner()->fadeAlpha, 255);
  // Covered: black wherever no petal lies, the petals whole over it.
  int black = 0;
  for (int y = 5; y < 600; y += 10) {
    for (int x = 5; x < 800; x += 10) {
      if (UnderAPetal(x, y)) continue;
      EXPECT_EQ(H().Pixel(x, y), 0u) << x << "," << y;
      ++black;
    }
  }
  EXPECT_GT(black, 4000);
  EXPECT_GE(PetalsShown(), 3);

  PlayUntil([] { return Runner()->phase == 1; }, 600, "the fade-in");
  Run(150);
  const EndScrollTask* scroll = FindTask<EndScrollTask>();
  ASSERT_NE(scroll, nullptr);
  const GraphicHandle ending = scroll->picture;
  ASSERT_GT(ending, 0);
  // The avenue, away from the roll's belt, the three and the petals.
  int avenue = 0;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {100, 300}, {250, 450}, {600, 400}, {700, 200}, {50, 560}, {790, 580}, {300, 180}, {520, 330}}) {
    if (UnderAPetal(x, y)) continue;
    const int cx = (x + scroll->scrollX) % 80, cy = y < 440 ? y : y - 440;
    EXPECT_EQ(H().Pixel(x, y), Picture(ending, cx, cy)) << x << "," << y;
    ++avenue;
  }
  EXPECT_GE(avenue, 6);
  // The three stand in a column facing right, Molly in front, Kebiishi's head above Kyo's.
  ASSERT_NE(Actor(Molly), nullptr);
  ASSERT_NE(Actor(Kebiishi), nullptr);
  EXPECT_GE(ActorShown(*Actor(Molly), 0, 60), 0.9) << "Molly";
  EXPECT_GE(ActorShown(*Actor(Kebiishi), 0, 40), 0.9) << "Kebiishi";
  EXPECT_GE(PetalsShown(), 3);
}

}  // namespace
}  // namespace cutscene_test
