// The arcade mode's cutscenes on the real loop, headless, on the generated arcade chain: each plays from
// its first step to its end with its texts read on, and leads where the chain says; the landing skipped goes
// straight to the first stage; the farewell and the ending cannot be skipped, and the ending's "THE END"
// waits for the player's press; one frame of the ending's flight is checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "play/Effects.h"
#include "play/PlayerTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/ShootingWalkers.h"
#include "screens/CorvantisLogoTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/EndingGoldTask.h"
#include "screens/cutscenes/EndingTimeShipTask.h"
#include "screens/cutscenes/LessonFixture.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/StaffRollArcadeTask.h"
#include "screens/cutscenes/TimeShipTask.h"

namespace cutscene_test {
namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255u; }
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>(Channel(a, shift)) - static_cast<int>(Channel(b, shift))) > tolerance) return false;
  }
  return true;
}
uint32_t Scaled(uint32_t c, int brightness) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) out |= (Channel(c, shift) * static_cast<uint32_t>(brightness) / 255u) << shift;
  return out;
}

// The ending as the script draws it while the ship flies off: the ship cell shrunk about the screen centre
// and darkened with its scale, the nested rings around it, and the white streaks over the rings.
void ExpectFlightFrame(const ScenarioHarness& h, const EndingTimeShipTask& ship) {
  ASSERT_EQ(ship.phase, 2);
  ASSERT_LT(ship.scale, 0.9);
  ASSERT_GT(ship.scale, 0.6);
  const int b = static_cast<int>(ship.brightness);
  ASSERT_LT(b, 230) << "darkened";
  const double halfW = 80 * ship.scale, halfH = 95 * ship.scale;

  // The ship: each sampled pixel is the darkened colour of the source texel under it (or a neighbour, for
  // the sampling's rounding), where no key green lies near.
  int shipPoints = 0, darkened = 0;
  for (int py = static_cast<int>(300 - halfH) + 3; py < 300 + halfH - 3; py += 3) {
    for (int px = static_cast<int>(400 - halfW) + 3; px < 400 + halfW - 3; px += 3) {
      const int u = static_cast<int>(std::floor(80 + (px + 0.5 - 400) / ship.scale));
      const int v = static_cast<int>(std::floor(95 + (py + 0.5 - 300) / ship.scale));
      std::vector<uint32_t> around;
      bool keyed = false;
      for (int dv = -1; dv <= 1; ++dv) {
        for (int du = -1; du <= 1; ++du) {
          const uint32_t t = platform::ReadPixel(ship.picture, std::clamp(u + du, 0, 159), std::clamp(v + dv, 0, 189)) &
                             0xFFFFFFu;
          keyed |= t == 0x00FF00u;
          around.push_back(t);
        }
      }
      if (keyed) continue;
      const uint32_t p = h.Pixel(px, py);
      const bool matches =
          std::any_of(around.begin(), around.end(), [&](uint32_t t) { return Near(p, Scaled(t, b), 2); });
      EXPECT_TRUE(matches) << px << "," << py;
      darkened += Near(p, around[4], 2) ? 0 : 1;
      ++shipPoints;
    }
  }
  EXPECT_GT(shipPoints, 150);
  EXPECT_GT(darkened, shipPoints / 2) << "most of the ship is darker than its picture";

  // The rings: outside the ship, on rays from the centre, each point away from the streaks shows the colour
  // of the newest full-colour disc over it.
  std::vector<EndingCircleTask*> rings;
  for (int i = 0; i < DrawLists[15].count; ++i) {
    if (auto* r = dynamic_cast<EndingCircleTask*>(DrawLists[15].entries[i])) rings.push_back(r);
  }
  ASSERT_GE(rings.size(), 4u);
  std::vector<EndingLightLineTask*> streaks;
  for (int i = 0; i < DrawLists[14].count; ++i) {
    if (auto* l = dynamic_cast<EndingLightLineTask*>(DrawLists[14].entries[i])) streaks.push_back(l);
  }
  auto nearStreak = [&](int x, int y) {
    for (const EndingLightLineTask* l : streaks) {
      const double ax = l->x - 6 * l->vx, ay = l->y - 6 * l->vy, bx = l->x + l->vx, by = l->y + l->vy;
      const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
      if (l->alpha > 0 && std::hypot(x - (ax + t * dx), y - (ay + t * dy)) < 12) return true;
    }
    return false;
  };
  auto ringColour = [&](int x, int y, uint32_t* colour) {
    bool found = false;
    for (const EndingCircleTask* r : rings) {
      const int64_t radius = r->width - 30, dx = x - 400, dy = y - 300;
      if (radius > 2 && dx * dx + dy * dy <= (radius - 2) * (radius - 2)) {
        *colour = (static_cast<uint32_t>(r->red) << 16) | (static_cast<uint32_t>(r->green) << 8) |
                  static_cast<uint32_t>(r->blue);
        found = true;
      }
    }
    return found;
  };
  int ringPoints = 0;
  std::vector<uint32_t> bands;
  for (int d = static_cast<int>(halfH) + 20; d < 420; d += 5) {
    for (const auto& [ux, uy] : {std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}}) {
      const int x = 400 + ux * d, y = 300 + uy * d;
      if (x < 0 || x >= 800 || y < 0 || y >= 600 || nearStreak(x, y)) continue;
      uint32_t expected = 0;
      if (!ringColour(x, y, &expected)) continue;
      EXPECT_EQ(h.Pixel(x, y), expected) << x << "," << y;
      if (std::find(bands.begin(), bands.end(), expected) == bands.end()) bands.push_back(expected);
      ++ringPoints;
    }
  }
  EXPECT_GE(ringPoints, 40);
  EXPECT_GE(bands.size(), 3u) << "nested bands of different colours";

  // The streaks: their heads are lighter than the ring beneath by about their opacity.
  int heads = 0;
  for (const EndingLightLineTask* l : streaks) {
    const int x = static_cast<int>(l->x), y = static_cast<int>(l->y);
    if (l->alpha < 6 || l->speed <= 6 || x < 2 || x > 797 || y < 2 || y > 597) continue;
    if (std::abs(x - 400) < halfW + 10 && std::abs(y - 300) < halfH + 10) continue;
    uint32_t ring = 0;
    if (!ringColour(x, y, &ring)) continue;
    const uint32_t p = h.Pixel(x, y);
    EXPECT_GE(static_cast<int>(Channel(p, 16)), std::min(255, static_cast<int>(Channel(ring, 16)) + l->alpha - 1));
    EXPECT_GE(static_cast<int>(Channel(p, 8)), std::min(255, static_cast<int>(Channel(ring, 8)) + l->alpha - 1));
    ++heads;
  }
  EXPECT_GE(heads, 2);
}

class ArcadeScenesTest : public LessonFixture {
 protected:
  // Plays the scene, reading its texts on, until it writes its request; records the steps in the order
  // the runner entered them and the frames spent in the end step.
  struct Played {
    std::vector<int32_t> steps;
    int endFrames = 0;
    int32_t endRed = -1;
  };
  Played PlayToEnd(int maxFrames) {
    Played p;
    DemoTask* runner = Runner();
    if (runner == nullptr) return p;
    for (int i = 0; i < maxFrames && SceneRequest == kSceneNone; ++i) {
      if (p.steps.empty() || p.steps.back() != runner->phase) p.steps.push_back(runner->phase);
      if (runner->phase == 15) {
        ++p.endFrames;
        p.endRed = runner->fadeRed;
      }
      if (Texts::pageState == 1) {
        H().TapKey(KeyCode::Return);
      } else {
        Run(1);
      }
    }
    return p;
  }
  static int PlayersOf(int32_t character) {
    int n = 0;
    for (UpdateLayer& layer : UpdateLayers) {
      for (int i = 0; i < layer.count; ++i) {
        auto* p = dynamic_cast<PlayerTask*>(layer.tasks[i]);
        n += p != nullptr && p->dead == 0 && p->character == character ? 1 : 0;
      }
    }
    return n;
  }
};

// Each of the four scenes that lead on, played to its end without a skip: the steps it goes through, the
// request and the map it leads to, its closing fade, and what stays behind.
TEST_F(ArcadeScenesTest, EachSceneThatLeadsOnPlaysEveryStepAndGoesToItsNextMap) {
  struct Case {
    const char* map;
    int32_t kind;
    const char* next;
    std::vector<int32_t> steps;
    bool banner;
    int endFrames;  // frames in the end step until the request: 255 at 5 or at 2 a frame
    int32_t endRed;
    std::function<void()> check;  // at the scene's end, before the next scene is built
  };
  const Case cases[] = {
      {"ademo0", 250, "ademo1", {0, 1, 2, 3, 4, 5, 15}, true, 51, 0,
       [] {
         // The tune broke off on the clash, played at 160 of 255 for the rest of the scene.
         EXPECT_EQ(SoundEffect::effectVolume[SoundEffect::Clash], 160);
         EXPECT_NE(FindTask<TimeShipTask>(), nullptr);
         EXPECT_EQ(FindTask<TimeShipTask>()->phase, TimeShipPhase::Landed);
       }},
      {"ademo1", 251, "a1", {0, 1, 2, 3, 4, 15}, true, 51, 0,
       [] {
         // The UFO and its five aliens are still on the map.
         DemoUfoTask* ufo = FindTask<DemoUfoTask>();
         ASSERT_NE(ufo, nullptr);
         EXPECT_EQ(ufo->picture, Runner()->map->FindGraphic("ufo2"));
         EXPECT_EQ(Runner()->slots[0], 3) << "aliens dropped, beam closed";
         EXPECT_EQ(CountTasks<BasicAlienTask>(), 3);
         EXPECT_EQ(CountTasks<ViraslienTask>(), 2);
         EXPECT_EQ(ProgressFlags.tuneHeard[8], 1);
       }},
      {"aend1", 261, "aend2", {0, 1, 15}, true, 128, 0,
       [] {
         EXPECT_EQ(FindTask<EndingGoldTask>(), nullptr) << "burst and gone";
         EXPECT_EQ(Runner()->slots[0], 2);
       }},
      {"aend2", 262, "aend3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}, false, 128, 255,
       [] {
         EXPECT_EQ(FindTask<TimeShipTask>(), nullptr) << "the ship has left";
         EXPECT_EQ(Runner()->slots[0], 15);
         EXPECT_EQ(ProgressFlags.tuneHeard[11], 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Start(c.map);
    ASSERT_NE(Runner(), nullptr);
    ASSERT_EQ(Runner()->map->kind, c.kind);
    EXPECT_NE(Runner()->script, nullptr);
    const Played p = PlayToEnd(6000);
    EXPECT_EQ(SceneRequest, kSceneLoadMap);
    EXPECT_STREQ(NextMapName, c.next);
    EXPECT_EQ(p.steps, c.steps);
    EXPECT_NEAR(p.endFrames, c.endFrames, 1);
    EXPECT_EQ(p.endRed, c.endRed) << "the colour of the closing fade";
    EXPECT_EQ(Runner()->fadeAlpha, 255);
    EXPECT_EQ(Banner() != nullptr, c.banner);
    if (Banner() != nullptr) {
      EXPECT_EQ(Banner()->phase, 0) << "played, not skipped";
    }
    EXPECT_STREQ(SoundEffect::currentTune, "") << "the tune is stopped at the end";
    c.check();
    if (HasFatalFailure()) return;
    Run(1);
    const MapData* built = Runner() != nullptr ? Runner()->map
                           : play_test::StageFlow() != nullptr ? play_test::StageFlow()->map
                                                               : nullptr;
    ASSERT_NE(built, nullptr);
    EXPECT_STREQ(built->name, c.next) << "the next scene is built";
    harness_.reset();
  }
}

// The landing's break: at step 4's frame 60 the tune stops and releases, the clash plays at 160 of 255 scaled
// by the effect level, and the screen shakes; the two turn down and walk off once the text is read.
TEST_F(ArcadeScenesTest, TheLandingBreaksOffItsTuneOnAClashAtVolume160AndAShake) {
  Start("ademo0");
  DemoTask* d = Runner();
  ASSERT_NE(d, nullptr);
  PlayUntil([&] { return d->phase == 4 && d->frame == 60; }, 2000, "step 4's frame 60");
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/demo1.ptcop");
  EXPECT_EQ(CountTasks<ShakeScreenTask>(), 0);
  platform::RecordedSounds().Clear();
  SoundEffect::masterEffectVolume = 0.7f;  // the effect level at 7 of 10
  Run(1);
  EXPECT_STREQ(SoundEffect::currentTune, "");
  EXPECT_EQ(platform::RecordedSounds().Of(platform::SoundCall::TuneStop).size(), 1u);
  EXPECT_EQ(platform::RecordedSounds().Of(platform::SoundCall::TuneRelease).size(), 1u);
  const int clash = SoundEffect::effectHandles[SoundEffect::Clash];
  const auto gains = platform::RecordedSounds().Of(platform::SoundCall::SetSoundGain);
  ASSERT_EQ(gains.size(), 1u);
  EXPECT_EQ(gains[0].handle, clash);
  EXPECT_EQ(gains[0].value, 112) << "160 scaled by the effect level";
  const auto starts = platform::RecordedSounds().Of(platform::SoundCall::StartSound);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].handle, clash);
  EXPECT_EQ(CountTasks<ShakeScreenTask>(), 1);
  Run(40);
  EXPECT_EQ(d->slots[8], ScriptWord::FaceDown);
  EXPECT_EQ(d->slots[9], ScriptWord::FaceDown);
  PlayUntil([&] { return d->phase == 5; }, 2000, "the last section read");
  EXPECT_EQ(d->slots[8], ScriptWord::WalkDown);
  EXPECT_EQ(d->slots[9], ScriptWord::WalkDown);
}

// The UFO's scene: the UFO waits with its hatch shut until step 2, its wide beam brings the five aliens,
// and Kebiishi backs away from it still looking up.
TEST_F(ArcadeScenesTest, TheUfoOpensOnlyOnItsWordAndKebiishiBacksAwayFromTheWideBeam) {
  Start("ademo1");
  DemoTask* d = Runner();
  ASSERT_NE(d, nullptr);
  Run(1);
  DemoUfoTask* ufo = FindTask<DemoUfoTask>();
  ASSERT_NE(ufo, nullptr);
  EXPECT_EQ(ufo->x, ViewOffset.x + 340);
  EXPECT_EQ(ufo->y, ViewOffset.y + 120);
  PlayUntil([&] { return d->phase == 2 && d->frame == 10; }, 2000, "step 2's frame 10");
  EXPECT_EQ(ufo->phase, UfoPhase::Waiting);
  EXPECT_EQ(ufo->doorHeight, 40) << "shut until its word";
  Run(1);
  EXPECT_EQ(d->slots[0], 1);
  PlayUntil([&] { return ufo->phase == UfoPhase::AwaitOrder; }, 200, "the hatch opens");
  EXPECT_EQ(ufo->doorHeight, 0);

  PlayUntil([&] { return d->phase == 3 && d->frame == 61; }, 2000, "Kebiishi's step back");
  PlayerTask* kebiishi = nullptr;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      auto* p = dynamic_cast<PlayerTask*>(layer.tasks[i]);
      if (p != nullptr && p->character == Kebiishi) kebiishi = p;
    }
  }
  ASSERT_NE(kebiishi, nullptr);
  const double startY = kebiishi->y;
  for (int i = 0; i < 11; ++i) {
    Run(1);
    EXPECT_EQ(kebiishi->srcY, 120) << "he looks up while he backs away";
  }
  EXPECT_GT(kebiishi->y, startY) << "he walks down";
  int widest = 0;
  PlayUntil(
      [&] {
        widest = std::max(widest, ufo->beamWidth);
        return d->slots[0] == 3;
      },
      300, "the aliens dropped");
  EXPECT_EQ(widest, 106) << "the wide beam";
  EXPECT_EQ(CountTasks<BasicAlienTask>(), 3);
  EXPECT_EQ(CountTasks<ViraslienTask>(), 2);
}

// The landing skipped: the run goes straight to the first stage, leaving out the UFO's scene; under the
// cutscene viewer the skip returns to the title, while the scene played through goes on to its next map.
TEST_F(ArcadeScenesTest, TheLandingSkippedGoesToTheFirstStageOrUnderTheViewerToTheTitle) {
  Start("ademo0");
  Run(120);
  for (int i = 0; i < 3; ++i) PressPause();
  RunUntil([] { return SceneRequest != kSceneNone; }, 60, "the skipped scene's end");
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  EXPECT_STREQ(NextMapName, "a1");
  Run(1);
  ASSERT_NE(play_test::StageFlow(), nullptr);
  EXPECT_EQ(play_test::StageFlow()->map->kind, 101);
  harness_.reset();

  Start("ademo0");
  RunState.cheatViewerReturn = 1;
  Run(120);
  for (int i = 0; i < 3; ++i) PressPause();
  RunUntil([] { return SceneRequest != kSceneNone; }, 60, "the skipped scene's end");
  EXPECT_EQ(SceneRequest, kSceneToTitle);
  Run(1);
  EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
  harness_.reset();

  Start("ademo0");
  RunState.cheatViewerReturn = 1;
  PlayToEnd(3000);
  EXPECT_EQ(SceneRequest, kSceneLoadMap) << "played through, it goes on to the UFO's scene";
  EXPECT_STREQ(NextMapName, "ademo1");
}

// The farewell: the pause key does nothing; the tune fades on the text's first cue and the farewell tune
// starts on the second, Kebiishi turns on the third; the morning after is typed slowly on black with the
// two standing in new places; the scene ends in white once the ship is gone.
TEST_F(ArcadeScenesTest, TheFarewellCannotBeSkippedFollowsItsCuesAndEndsInWhite) {
  Start("aend2");
  DemoTask* d = Runner();
  ASSERT_NE(d, nullptr);
  Run(30);
  EXPECT_EQ(d->fadeAlpha, 255) << "half a second on the closed overlay";
  EXPECT_EQ(FindTask<TimeShipTask>(), nullptr);
  Run(1);
  EXPECT_NE(FindTask<TimeShipTask>(), nullptr);
  for (int i = 0; i < 3; ++i) PressPause();
  EXPECT_EQ(Banner(), nullptr);

  PlayUntil([&] { return d->phase == 2; }, 2000, "the second section");
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/demo1.ptcop");
  PlayUntil([&] { return d->phase == 3; }, 2000, "the first cue");
  EXPECT_STREQ(SoundEffect::currentTune, "") << "fading";
  EXPECT_EQ(ProgressFlags.tuneHeard[11], 0);
  PlayUntil([&] { return d->phase == 4; }, 2000, "the second cue");
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/ending2.ptcop");
  EXPECT_EQ(ProgressFlags.tuneHeard[11], 1);
  EXPECT_EQ(d->slots[10], ScriptWord::FaceDown) << "Kebiishi still faces the others";
  PlayUntil([&] { return d->phase == 5; }, 2000, "the third cue");
  EXPECT_EQ(d->slots[10], ScriptWord::FaceLeft) << "Kebiishi turns left";

  PlayUntil([&] { return d->phase == 6; }, 2000, "the black interlude");
  EXPECT_EQ(d->fadeAlpha, 255);
  EXPECT_EQ(Texts::typingFrames, 10);
  Run(2);
  EXPECT_EQ(PlayersOf(Kebiishi) + PlayersOf(Molly), 0) << "removed for the night";
  PlayUntil([&] { return d->phase == 7; }, 2000, "the morning");
  EXPECT_EQ(Texts::typingFrames, 2);
  EXPECT_EQ(d->fadeAlpha, 0);
  EXPECT_EQ(PlayersOf(Kebiishi), 1);
  EXPECT_EQ(PlayersOf(Molly), 1);
  EXPECT_EQ(PlayersOf(Kyo), 1);

  PlayUntil([&] { return d->phase == 13; }, 2000, "the two go aboard");
  Run(2);
  EXPECT_EQ(PlayersOf(Kyo) + PlayersOf(Molly), 0);
  EXPECT_EQ(PlayersOf(Kebiishi), 1) << "Kebiishi stays behind";
  PlayUntil([&] { return d->phase == 15; }, 1000, "the ship is gone");
  Run(1);
  EXPECT_EQ(d->fadeRed, 255);
  EXPECT_EQ(d->fadeGreen, 255);
  EXPECT_EQ(d->fadeBlue, 255);
  PlayUntil([] { return SceneRequest != kSceneNone; }, 200, "the white fade");
  EXPECT_EQ(SceneRequest, kSceneLoadMap);
  EXPECT_STREQ(NextMapName, "aend3");
}

// The arcade ending from its white opening to the title: the ship zooms in as the white clears, the roll
// rises, the text comes on the roll's word, the ship flies off, the screen darkens to "THE END" and stays
// there, whatever the pause key does, until the decide key is pressed.
TEST_F(ArcadeScenesTest, TheEndingRunsItsRollAndItsTheEndWaitsForADecidePress) {
  Start("aend3");
  DemoTask* d = Runner();
  ASSERT_NE(d, nullptr);
  Run(1);
  EXPECT_EQ(H().Pixel(400, 50), 0xFFFFFFu) << "white";
  EndingTimeShipTask* ship = FindTask<EndingTimeShipTask>();
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->word, &d->slots[0]);
  Run(80);
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/ending3.ptcop");
  EXPECT_EQ(ProgressFlags.tuneHeard[12], 0);
  RunUntil([&] { return d->phase == 1; }, 100, "the white has cleared");
  EXPECT_EQ(d->fadeAlpha, 0);
  EXPECT_EQ(ProgressFlags.tuneHeard[12], 1);
  EXPECT_EQ(FindTask<StaffRollArcadeTask>(), nullptr);
  Run(120);
  StaffRollArcadeTask* roll = FindTask<StaffRollArcadeTask>();
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->word, &d->slots[1]);
  EXPECT_EQ(d->textShown, 0);
  // No skip: the pause key (also a decide key) does nothing while the roll rises.
  for (int i = 0; i < 3; ++i) PressPause();
  EXPECT_EQ(Banner(), nullptr);
  EXPECT_EQ(d->phase, 1);

  RunUntil([&] { return d->slots[1] == 1; }, 3000, "the roll's last lines are gone");
  Run(1);
  EXPECT_EQ(d->textShown, 1);
  PlayUntil([&] { return d->phase == 2; }, 2000, "the closing words");
  EXPECT_EQ(ship->phase, 1) << "full size until the script's word";
  Run(20);
  EXPECT_EQ(d->slots[0], 1);
  // A quarter of the way into the flight: one frame checked for its pixels.
  RunUntil([&] { return ship->scale <= 0.75; }, 100, "the ship shrinks");
  ExpectFlightFrame(H(), *ship);
  PlayUntil([&] { return d->phase == 3; }, 200, "the ship is far away");
  EXPECT_EQ(d->slots[1], 2);
  EXPECT_EQ(SoundEffect::currentTune[0], '\0') << "fading out";

  // A press while the screen darkens is too early.
  Run(100);
  TapDecide();
  EXPECT_EQ(d->phase, 3);
  RunUntil([&] { return d->slots[1] == 3; }, 400, "THE END");
  Run(300);
  EXPECT_EQ(d->phase, 3) << "waits for the press";
  EXPECT_EQ(SceneRequest, kSceneNone);
  EXPECT_EQ(H().Pixel(10, 10), 0u) << "black around the close";
  TapDecide();
  EXPECT_EQ(d->phase, 15);
  RunUntil([] { return SceneRequest != kSceneNone; }, 200, "the fade to the title");
  EXPECT_EQ(SceneRequest, kSceneToTitle);
  Run(1);
  EXPECT_NE(FindTask<CorvantisLogoTask>(), nullptr);
}

}  // namespace
}  // namespace cutscene_test
