// The story's opening (kind 200): the alarm, the time ship's landing under fire, the UFO that beams its
// aliens down and the shot lesson; and the short walk back to the parked ship (kind 201).
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/StatusDispTask.h"
#include "screens/cutscenes/DemoTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/TimeShipTask.h"
#include "screens/cutscenes/TutorialGunTask.h"

using namespace ScriptWord;

namespace {

// Slots of the opening.
constexpr int kShip = 0, kUfo = 1, kTarget = 2, kTutorial = 3, kStatus = 4, kSkip = 5, kKyo = 8, kMolly = 9;

// The alarm's red: up to 120 and back once a second.
int32_t AlarmRed(int32_t f) {
  int32_t b = f % 60;
  if (b >= 30) b = 60 - b;
  return 4 * b;
}

}  // namespace

void DemoTask::Demo0(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) d.StartSkipBanner();
      if (f < 180) {
        d.fadeRed = AlarmRed(f);
        if (IsSoundPlaying(SoundEffect::effectHandles[SoundEffect::Alart]) != 1) PlaySe(SoundEffect::Alart);
      } else {
        d.fadeRed = d.fadeRed > 4 ? d.fadeRed - 4 : 0;
      }
      if (f == 180) d.LoadText("demo0", 6, SoundEffect::Type);
      if (f > 180 && d.TextDone()) {
        d.fadeAlpha -= 3;
        d.textShown = 0;
        if (d.fadeAlpha <= 0) {
          d.fadeAlpha = 0;
          d.MoveTo(1);
        }
      }
      break;
    case 1:
      if (f == 60) new TimeShipTask(&s[kShip], d.map);
      if (s[kShip] == 2) {
        d.Music("./bgm/demo1.ptcop");
        d.AddPlayer(Kyo, 300, 280, kDirDown, kKyo);
        d.AddPlayer(Molly, 300, 280, kDirDown, kMolly);
        d.MoveTo(2);
      }
      break;
    case 2:
      // They step out of the ship, Molly a little behind.
      s[kKyo] = f < 53 ? WalkRight : FaceDown;
      if (f >= 15) s[kMolly] = f < 54 ? WalkRight : FaceDown;
      if (f > 70) {
        s[kKyo] = s[kMolly] = Stand;
        d.GoOn();
        d.textShown = 1;
        d.MoveTo(3);
      }
      break;
    case 3:
      if (d.TextDone()) {
        if (s[kShip] < 3) s[kShip] = 3;  // the ship comes under fire
        d.MoveTo(4);
      }
      break;
    case 4:
      if (f == 42 || f == 60 || f == 84 || f == 120 || f == 126) {
        PlaySe(SoundEffect::Explode);
        d.Shake(15, 4);
        s[kKyo] = s[kMolly] = FaceLeft;
      }
      if (f == 160) {
        PlaySe(SoundEffect::Clash);
        d.Flash();
        d.Shake(50, 10);
      }
      if (f == 161) s[kShip] = 4;  // the damaged ship
      if (f > 161) {
        d.fadeAlpha = d.fadeAlpha > 2 ? d.fadeAlpha - 2 : 0;
        if (d.fadeAlpha == 0) {
          d.GoOn();
          d.Music("./bgm/demo2.ptcop");
          d.MoveTo(5, true);
        }
      }
      break;
    case 5:
      if (d.TextDone()) {
        new DemoUfoTask(620, -80, d.slots, kUfo, d.map);
        d.MoveTo(6);
      }
      break;
    case 6:
      if (s[kUfo] == 1 && d.TextDone()) {
        d.GoOn();
        s[kKyo] = s[kMolly] = FaceUp;
        d.MoveTo(7);
      }
      break;
    case 7:
      if (d.TextDone()) {
        s[kUfo] = 2;  // the beam: four aliens, the third on the target's word
        d.MoveTo(8, true);
      }
      break;
    case 8:
      if (s[kUfo] == 3) d.MoveTo(9);
      break;
    case 9:
      if (f <= 25) {
        // They back away from the aliens, still looking up at them.
        s[kKyo] = s[kMolly] = WalkDown;
        StageState.scriptFacing[Kyo] = StageState.scriptFacing[Molly] = kDirUp;
      } else {
        s[kKyo] = s[kMolly] = FaceUp;
        d.GoOn();
        d.MoveTo(10);
      }
      break;
    case 10:
      if (d.TextDone()) {
        s[kUfo] = 4;  // the UFO leaves
        d.MoveTo(11, true);
      }
      break;
    case 11:
      if (s[kUfo] != 5) {
        d.frame = 0;  // waits for the UFO to be gone
      } else if (f <= 25) {
        s[kMolly] = WalkLeft;
      } else {
        s[kMolly] = Stand;
        s[kKyo] = FaceLeft;
        d.GoOn();
        d.MoveTo(12, true);
      }
      break;
    case 12:
      if (d.TextDone() && s[kTarget] == 0) {
        s[kKyo] = s[kMolly] = FaceUp;
        s[kTarget] = WalkDown;  // the target steps one tile down, into Kyo's line
        d.MoveTo(13);
      }
      break;
    case 13:
      if (f == 40) {
        new TutorialGunTask(&s[kTutorial], d.map);
        new StatusDispTask(d.map != nullptr ? d.map->kind : 0, 1, &s[kStatus]);
      }
      if (f > 40) {
        d.PassInput(kKyo, KeyConfig.padShot);
        if (s[kTarget] == AlienGone) {
          s[kTutorial] = 1;
          s[kTarget] = 0;
          s[kSkip] = 1;  // the next pause press confirms the lesson, it does not skip
        }
        if (s[kTutorial] == 2) {
          s[kStatus] = 1;
          d.MoveTo(14);
        }
      }
      break;
    case 14:
      if (f == 30) d.GoOn();
      if (f > 30 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

void DemoTask::Demo1(DemoTask& d) {
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 480, 360, kDirUp, kKyo);
        d.AddPlayer(Molly, 400, 360, kDirUp, kMolly);
        new TimeShip2Task(0, 0, d.map);
        d.StartSkipBanner();
        d.Music("./bgm/demo1.ptcop");
      }
      d.FadeIn();
      break;
    case 1:
      if (f == 20) {
        s[kMolly] = FaceRight;
        s[kKyo] = FaceLeft;
      }
      if (f == 30) d.LoadText("demo1");
      if (f > 30 && d.TextDone()) {
        s[kKyo] = s[kMolly] = FaceDown;
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f <= 92) {
        s[kKyo] = WalkDown;
        if (f == 30) s[kMolly] = WalkDown;
        if (f == 32) s[kMolly] = Stand;
      } else {
        s[kKyo] = Stand;
        d.GoOn();
        d.MoveTo(3);
      }
      break;
    case 3:
      if (d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}
