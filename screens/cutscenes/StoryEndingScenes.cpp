// The story's close: the gray alien's last words and burst (kind 211), the mended time ship and the choice
// to stay (212), and the ending under the cherry petals with its staff roll (213).
#include "framework/BoundedText.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "screens/cutscenes/DemoTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/EndScrollTask.h"
#include "screens/cutscenes/GrayAlienDemoTask.h"
#include "screens/cutscenes/SakuraTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/StaffRollTask.h"
#include "screens/cutscenes/TimeShipTask.h"

using namespace ScriptWord;

namespace {

constexpr int kKyo = 8, kMolly = 9, kKebiishi = 10;

}  // namespace

// ---- Kind 211: the gray alien -------------------------------------------------------------------------

void DemoTask::Demo11(DemoTask& d) {
  constexpr int kUfo = 0, kGray = 1;
  int32_t* s = d.slots;
  switch (d.phase) {
    case 0:
      if (d.frame == 0) {
        new DemoUfoTask(ViewOffset.x + 340, ViewOffset.y + 120, d.slots, kUfo, d.map);
        new GrayAlienDemoTask(&s[kGray], d.map);
        d.AddPlayer(Kyo, 400, 320, kDirUp, kKyo);
        d.AddPlayer(Kebiishi, 440, 360, kDirUp, kKebiishi);
        d.AddPlayer(Molly, 360, 360, kDirUp, kMolly);
        d.StartSkipBanner();
      }
      d.FadeIn();
      if (d.phase == 1) d.LoadText("demo11");
      break;
    case 1:
      if (d.TextDone() && s[kGray] == 0) s[kGray] = 1;  // it blinks and bursts
      if (s[kGray] == 2) d.MoveTo(15);
      break;
    case 15:
      d.End(kSceneLoadMap, 2);
      break;
    default:
      break;
  }
  // Skipped, the run jumps over the mended ship straight to the ending.
  if (d.SkipTaken()) FormatCp932(NextMapName, sizeof NextMapName, "%s", "end3");
}

// ---- Kind 212: the mended ship ------------------------------------------------------------------------

void DemoTask::Demo12(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      // The first 30 frames stay covered, and the banner comes only after them.
      if (f == 30) {
        new TimeShip2Task(0, 0, d.map);
        d.AddPlayer(Kyo, 480, 280, kDirLeft, kKyo);
        d.AddPlayer(Molly, 400, 280, kDirRight, kMolly);
        d.StartSkipBanner();
        d.Music("./bgm/demo1.ptcop");
      }
      if (f >= 30) {
        d.FadeIn();
        if (d.phase == 1) d.LoadText("demo12");
      }
      break;
    case 1:
      if (d.TextDone()) {
        s[kMolly] = WalkLeft;
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f == 13) s[kMolly] = Stand;
      if (f == 33) {
        // Kebiishi runs in from below the field.
        StageState.walkThroughUp = 1;
        d.AddPlayer(Kebiishi, 440, 640, kDirUp, kKebiishi);
        s[kKebiishi] = WalkUp;
      }
      if (f == 73) {
        s[kKebiishi] = Stand;
        d.GoOn();
        d.MoveTo(3);
      }
      break;
    case 3:
      if (d.TextDone()) {
        s[kKyo] = FaceDown;
        s[kKebiishi] = WalkUp;
        d.MoveTo(4);
      }
      break;
    case 4:
      if (f == 53) {
        s[kKebiishi] = Stand;
        d.GoOn();
        d.MoveTo(5);
      }
      break;
    case 5:
      if (d.CueSet(1)) s[kKyo] = FaceLeft;
      if (d.CueSet(3)) s[kMolly] = FaceRight;
      if (d.TextDone()) d.MoveTo(6);
      break;
    case 6:
      if (f > 39) d.MoveTo(15);
      break;
    case 15:
      d.End(kSceneLoadMap, 2);
      break;
    default:
      break;
  }
}

// ---- Kind 213: the story ending -----------------------------------------------------------------------

void DemoTask::Demo13(DemoTask& d) {
  constexpr int kPetals = 0, kScroll = 1;
  // Until the three walk off, the runner's overlay lies under the petals and the roll's belt edge.
  constexpr int kOverlayUnderPetals = 5, kOverlayOnTop = 2;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        new EndScrollTask(d.map, &s[kScroll]);  // in draw list 15, behind everything
        d.AddPlayer(Kebiishi, 400, 240, kDirRight, kKebiishi);
        d.AddPlayer(Kyo, 400, 280, kDirRight, kKyo);
        d.AddPlayer(Molly, 400, 320, kDirRight, kMolly);
        d.drawLayer = kOverlayUnderPetals;
      }
      if (f == 120) {
        s[kPetals] = 1;
        PlayTune("./bgm/ending.ptcop", 0);
        ProgressFlags.tuneHeard[9] = 1;
      }
      if (f > 420) {
        d.fadeAlpha -= 2;
        if (d.fadeAlpha <= 0) {
          d.fadeAlpha = 0;
          d.MoveTo(1);
          new StaffRollTask(0, d.map);
        }
      }
      break;
    case 1:
      if (f == 3150) {
        d.LoadText("demo13");
        Texts::autoMode = 1;  // its pages turn by themselves under the roll
      }
      if (f > 3150 && d.TextDone()) {
        s[kScroll] = 1;  // the closing picture comes in; the backdrop answers 2 once it stands
        d.MoveTo(2);
      }
      break;
    case 2:
      if (s[kScroll] == 2) {
        s[kKyo] = s[kMolly] = s[kKebiishi] = FaceUp;
        d.GoOn();
        d.MoveTo(3);
      }
      break;
    case 3:
      if (d.TextDone()) {
        s[kMolly] = WalkRight;
        s[kKebiishi] = WalkUp;
        d.MoveTo(4);
      }
      break;
    case 4:
      if (f == 13) {
        s[kMolly] = WalkUp;
        s[kKyo] = FaceDown;
      }
      if (f == 53) s[kKebiishi] = FaceDown;
      if (f == 66) s[kMolly] = FaceDown;
      if (f > 185) {
        d.GoOn();
        d.MoveTo(5);
      }
      break;
    case 5:
      if (d.CueSet(2)) {
        s[kKebiishi] = WalkDown;
        d.MoveTo(6);
      }
      break;
    case 6:
      if (f == 13) s[kKebiishi] = FaceDown;
      if (d.CueSet(1)) s[kKyo] = FaceUp;
      if (d.CueSet(3)) {
        // They leave through the top of the field, under the gate.
        StageState.walkThroughUp = 1;
        d.MoveTo(7);
      }
      break;
    case 7:
      if (f == 20) {
        s[kKyo] = WalkUp;
        s[kMolly] = FaceUp;
      }
      if (f == 60) {
        s[kKebiishi] = WalkUp;
        s[kMolly] = WalkLeft;
      }
      if (f == 73) {
        s[kMolly] = WalkUp;
        StageState.publishedActor = Molly;
      }
      if (d.TextDone() && StageState.playerY <= 0) {
        s[kKyo] = s[kMolly] = s[kKebiishi] = Stand;
        d.drawLayer = kOverlayOnTop;
        d.MoveTo(8);
      }
      break;
    case 8:
      d.fadeAlpha += 2;
      if (d.fadeAlpha > 254) {
        d.fadeAlpha = 255;
        d.MoveTo(9);
      }
      break;
    case 9:
      if (f == 60) {
        // The last lines are typed slowly, centred on black, and wait for the player.
        Texts::autoMode = 0;
        Texts::typingFrames = 10;
        d.GoOn();
      }
      if (f > 60 && d.TextDone()) {
        StopTune();
        SceneRequest = kSceneToTitle;
        d.dead = 1;
      }
      break;
    default:
      break;
  }
  if (s[kPetals] >= 1 && (f % 23 == 15 || f % 31 == 10)) SakuraTask::Drop(d.map);
}
