// The arcade mode's cutscenes: the landing in the occupied capital (kind 250), the UFO beaming the first
// aliens down (251), the golden ruler's burst (261), the farewell at the time ship (262) and the arcade
// ending with its flight into the distance, staff roll and close (263).
#include <cstring>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "screens/cutscenes/DemoTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/EndingGoldTask.h"
#include "screens/cutscenes/EndingTimeShipTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/StaffRollArcadeTask.h"
#include "screens/cutscenes/TimeShipTask.h"

using namespace ScriptWord;

namespace {

// Slots shared by the arcade scenes: the prop's word first, the staff roll's after it, the players last.
constexpr int kProp = 0, kRoll = 1, kKyo = 8, kMolly = 9, kKebiishi = 10;

// The first arcade stage: a skip of the landing goes straight there, past the UFO's scene.
constexpr char kFirstArcadeStage[] = "a1";

}  // namespace

void DemoTask::Demo20(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        new TimeShipTask(&s[kProp], d.map);  // landed, its door open
        d.AddPlayer(Kyo, 480, 280, kDirLeft, kKyo);
        d.AddPlayer(Molly, 320, 280, kDirRight, kMolly);
        d.StartSkipBanner();
        d.Music("./bgm/demo1.ptcop");
      }
      d.FadeIn();
      if (d.phase == 1) d.LoadText("demo20");
      break;
    case 1:
      if (d.TextDone()) {
        s[kMolly] = WalkRight;
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f == 26) {
        s[kMolly] = Stand;
        d.GoOn();
        d.MoveTo(3);
      }
      break;
    case 3:
      if (d.TextDone()) d.MoveTo(4);
      break;
    case 4:
      if (f == 60) {
        // The tune breaks off on a clash from the heart of the capital.
        d.StopMusic();
        SetSeVolume(160, SoundEffect::Clash);
        PlaySe(SoundEffect::Clash);
        d.Shake(40, 5);
      }
      if (f == 100) s[kMolly] = s[kKyo] = FaceDown;
      if (f == 120) d.GoOn();
      if (f > 120 && d.TextDone()) {
        s[kKyo] = s[kMolly] = WalkDown;
        d.MoveTo(5);
      }
      break;
    case 5:
      if (f == 120) d.MoveTo(15);
      break;
    case 15:
      // A skip goes on to the first stage instead of the UFO's scene.
      if (d.SkipTaken()) std::memcpy(NextMapName, kFirstArcadeStage, sizeof kFirstArcadeStage);
      d.End(RunState.cheatViewerReturn && std::strncmp(NextMapName, kFirstArcadeStage, 2) == 0 ? kSceneToTitle
                                                                                               : kSceneLoadMap);
      break;
    default:
      break;
  }
}

void DemoTask::Demo21(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        new DemoUfoTask(ViewOffset.x + 340, ViewOffset.y + 120, d.slots, kProp, d.map);  // waits, hatch shut
        d.AddPlayer(Kyo, 440, 640, kDirUp, kKyo);
        d.AddPlayer(Kebiishi, 400, 320, kDirUp, kKebiishi);
        d.AddPlayer(Molly, 360, 640, kDirUp, kMolly);
        d.StartSkipBanner();
        d.Music("./bgm/demo2.ptcop");
      }
      d.FadeIn();
      if (d.phase == 1) s[kMolly] = s[kKyo] = WalkUp;  // they come up from below the screen
      break;
    case 1:
      if (f == 93 && !d.textShown) {
        s[kMolly] = s[kKyo] = Stand;
        d.LoadText("demo21");
      }
      if (d.textShown) {
        if (d.TextDone()) {
          Texts::actorDirection[1] = -1;
          d.MoveTo(2);
        } else if (d.CueSet(2)) {
          s[kKebiishi] = FaceDown;  // he turns to the others
        }
      }
      break;
    case 2:
      if (f == 10) s[kProp] = 1;  // the hatch opens
      if (f == 30) s[kKebiishi] = FaceUp;
      if (f == 60) d.GoOn();
      if (f > 60) {
        if (d.TextDone()) {
          d.MoveTo(3);
        } else {
          if (d.CueSet(1)) s[kKyo] = FaceLeft;
          if (d.CueSet(3)) s[kMolly] = FaceRight;
          if (d.CueSet(2)) s[kKebiishi] = FaceDown;
        }
      }
      break;
    case 3:
      if (f == 20) s[kProp] = 13;  // the wide beam brings five aliens down
      if (f == 40) s[kKyo] = s[kKebiishi] = s[kMolly] = FaceUp;
      if (f >= 60 && f <= 72) {
        // Kebiishi backs away from the beam, still looking up at it.
        s[kKebiishi] = WalkDown;
        StageState.scriptFacing[Kebiishi] = kDirUp;
      }
      if (f > 72) {
        s[kKebiishi] = FaceUp;
        if (s[kProp] == 3) {
          d.GoOn();
          d.MoveTo(4);
        }
      }
      break;
    case 4:
      if (d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      // The UFO and its aliens stay where they are until the scene ends.
      d.End();
      break;
    default:
      break;
  }
}

void DemoTask::Demo22(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 440, 320, kDirUp, kKyo);
        d.AddPlayer(Kebiishi, 400, 320, kDirUp, kKebiishi);
        d.AddPlayer(Molly, 360, 320, kDirUp, kMolly);
        new EndingGoldTask(d.map, &s[kProp]);
        d.StartSkipBanner();
      }
      d.FadeIn();
      if (d.phase == 1) d.LoadText("demo22");
      break;
    case 1:
      if (d.TextDone() && s[kProp] == 0) s[kProp] = 1;  // the golden alien bursts
      if (d.TextDone() && s[kProp] == 2) d.MoveTo(15);
      break;
    case 15:
      d.End(kSceneLoadMap, 2);
      break;
    default:
      break;
  }
}

void DemoTask::Demo23(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      // Half a second on the closed overlay first; no skip banner: this farewell is always seen whole.
      if (f == 30) {
        new TimeShipTask(&s[kProp], d.map);  // landed, its door open
        d.AddPlayer(Kyo, 400, 240, kDirRight, kKyo);
        d.AddPlayer(Kebiishi, 480, 240, kDirLeft, kKebiishi);
        d.AddPlayer(Molly, 320, 280, kDirRight, kMolly);
        d.Music("./bgm/demo1.ptcop");
      }
      if (f >= 30) {
        d.fadeAlpha -= 5;
        if (d.fadeAlpha <= 0) {
          d.fadeAlpha = 0;
          if (!d.textShown) d.LoadText("demo23");
          if (d.TextDone()) {
            s[kMolly] = WalkRight;
            d.MoveTo(1);
          }
        }
      }
      break;
    case 1:
      if (f == 40) s[kMolly] = Stand;
      if (f == 50) {
        s[kKyo] = s[kKebiishi] = FaceDown;
        s[kMolly] = FaceUp;
        d.GoOn();
        d.MoveTo(2);
      }
      break;
    case 2:
      if (d.CueIs(3, InputBits::Right)) {
        FadeOutTune(2000);
        d.MoveTo(3, true);
      }
      break;
    case 3:
      if (d.CueIs(3, InputBits::Left)) {
        ProgressFlags.tuneHeard[11] = 1;
        PlayTune("./bgm/ending2.ptcop", 1);
        d.MoveTo(4, true);
      }
      break;
    case 4:
      if (d.CueIs(2, InputBits::Left)) {
        s[kKebiishi] = FaceLeft;
        d.MoveTo(5, true);
      }
      break;
    case 5:
      if (d.CueIs(1, InputBits::Right)) s[kKyo] = FaceRight;
      if (d.TextDone()) {
        // Black, and the morning of departure typed slowly on it.
        d.fadeRed = d.fadeGreen = d.fadeBlue = 0;
        d.fadeAlpha += 5;
        if (d.fadeAlpha > 254) {
          d.fadeAlpha = 255;
          Texts::typingFrames = 10;
          d.GoOn();
          s[kKyo] = FaceRight;
          s[kKebiishi] = s[kMolly] = Remove;
          d.MoveTo(6);
        }
      }
      break;
    case 6:
      if (d.TextDone()) {
        if (d.fadeAlpha == 255) {
          // The next morning: Kebiishi and Molly stand in new places.
          s[kKyo] = s[kKebiishi] = s[kMolly] = Stand;
          d.AddPlayer(Kebiishi, 480, 280, kDirLeft, kKebiishi);
          d.AddPlayer(Molly, 400, 320, kDirRight, kMolly);
        }
        d.fadeAlpha -= 5;
        if (d.fadeAlpha <= 0) {
          d.fadeAlpha = 0;
          Texts::typingFrames = 2;
          d.GoOn();
          d.MoveTo(7);
        }
      }
      break;
    case 7:
      if (d.TextDone()) {
        s[kMolly] = WalkUp;
        d.MoveTo(8);
      }
      break;
    case 8:
      if (f == 13) {
        s[kMolly] = WalkLeft;
        d.MoveTo(9);
      }
      break;
    case 9:
      if (f == 40) {
        s[kMolly] = Stand;
        s[kKyo] = WalkDown;
        d.MoveTo(10);
      }
      break;
    case 10:
      if (f == 13) {
        s[kKyo] = FaceRight;
        d.GoOn();
        d.MoveTo(11);
      }
      break;
    case 11:
      if (d.TextDone()) {
        s[kKyo] = WalkLeft;
        d.MoveTo(12);
      }
      break;
    case 12:
      if (f == 40) {
        s[kKyo] = s[kMolly] = Remove;  // aboard
        d.MoveTo(13);
      }
      break;
    case 13:
      if (f == 30) s[kProp] = 5;  // the ship closes and leaves
      if (f > 30 && s[kProp] == 15) d.MoveTo(15);
      break;
    case 15:
      d.End(kSceneLoadMap, 2, 255, 255, 255);
      break;
    default:
      break;
  }
}

void DemoTask::Demo24(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.fadeAlpha = 255;
        d.fadeRed = d.fadeGreen = d.fadeBlue = 255;
        new EndingTimeShipTask(d.map, &s[kProp]);
      }
      if (f > 59) {
        d.fadeAlpha -= 3;
        if (d.fadeAlpha <= 0) {
          d.fadeAlpha = 0;
          d.MoveTo(1);
          ProgressFlags.tuneHeard[12] = 1;
        }
      }
      if (f == 80) PlayTune("./bgm/ending3.ptcop", 1);
      break;
    case 1:
      if (f == 120) new StaffRollArcadeTask(d.map, &s[kRoll]);
      if (s[kRoll] == 1) {
        if (!d.textShown) d.LoadText("demo24");
        if (d.TextDone()) d.MoveTo(2);
      }
      break;
    case 2:
      if (f == 20) s[kProp] = 1;  // the ship flies off into the distance
      if (f > 20 && s[kProp] == 2) {
        s[kRoll] = 2;  // darken to the close
        FadeOutTune(4000);
        d.MoveTo(3);
      }
      break;
    case 3:
      // "THE END" stays until the player presses on.
      if (s[kRoll] == 3 && (DecidePressed() || StartPressed())) d.MoveTo(15);
      break;
    case 15:
      d.End(kSceneToTitle, 2);
      break;
    default:
      break;
  }
}
