// The later story: the UFO comes back over the buried Baltalien (kind 207), burns the capital and the fire
// lesson (208), hovers over the heroes until Molly brings the ship's gun (209), and falls to it, its pilot
// scattering into lights (210).
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "platform/Platform.h"
#include "play/StatusDispTask.h"
#include "play/aliens/Teleporters.h"
#include "screens/cutscenes/BunshinLightTask.h"
#include "screens/cutscenes/DemoBeamCannonTask.h"
#include "screens/cutscenes/DemoTask.h"
#include "screens/cutscenes/DemoUfoTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/TutorialGunTask.h"

using namespace ScriptWord;

namespace {

constexpr int kSkip = 5, kKyo = 8, kMolly = 9, kKebiishi = 10;

// The UFO comes in from above the middle of the view.
double UfoStartX() { return ViewOffset.x + 340; }

}  // namespace

// ---- Kind 207: the UFO comes back -----------------------------------------------------------------------

void DemoTask::Demo7(DemoTask& d) {
  constexpr int kBaltalien = 0, kUfo = 1;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        RunState.digUnlocked = 1;
        // The hole Kyo's shots knock the Baltalien into, in front of Kebiishi.
        if (LayerData* layer = d.map != nullptr ? d.map->PlayingLayer() : nullptr) {
          layer->AddDig(500 - ViewOffset.x, 340 - ViewOffset.y, 70);
        }
        d.AddPlayer(Kyo, 280, 320, kDirRight, kKyo);
        d.AddPlayer(Kebiishi, 520, 320, kDirLeft, kKebiishi);
        BaltalienTask::SpawnScripted(400, 320, d.map, 0, 0, &s[kBaltalien]);
        d.Music("./bgm/demo1.ptcop");
        d.StartSkipBanner();
      }
      d.FadeIn();
      break;
    case 1:
      s[kKyo] = (f == 2 || f == 12) ? KeyConfig.padShot : Stand;
      if (f == 35) {
        s[kKebiishi] = KeyConfig.padFill;
      } else if (d.ClassAt(500, 340) == kTileFloor) {
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f >= 41 && f <= 65) {
        s[kKyo] = WalkRight;
        s[kKebiishi] = WalkLeft;
      }
      if (f == 66) {
        s[kKyo] = s[kKebiishi] = Stand;
        d.LoadText("demo7");
      }
      if (f > 66 && d.TextDone()) {
        s[kKyo] = s[kKebiishi] = FaceUp;
        d.Music("./bgm/demo2.ptcop");
        d.MoveTo(3);
      }
      break;
    case 3:
      if (f == 20) new DemoUfoTask(UfoStartX(), -80, d.slots, kUfo, d.map);
      if (s[kUfo] == 1) {
        // The text runs on while the UFO hangs there, until Kebiishi's cue.
        d.GoOn();
        if (d.CueSet(2)) {
          s[kKebiishi] = WalkUp;
          d.MoveTo(4);
        }
      }
      break;
    case 4:
      if (f == 13) {
        s[kKebiishi] = Stand;
      } else if (d.TextDone() && s[kUfo] < 4) {
        s[kUfo] = 4;  // the UFO leaves
      } else if (s[kUfo] == 5) {
        d.MoveTo(15);
      }
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// ---- Kind 208: the fire lesson --------------------------------------------------------------------------

void DemoTask::Demo8(DemoTask& d) {
  constexpr int kUfo = 1, kTutorial = 3, kStatus = 4;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  // This scene reads the finished flag as it stood when the update began.
  const bool done = d.TextDone();
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 360, 320, kDirUp, kKyo);
        d.AddPlayer(Kebiishi, 440, 320, kDirUp, kKebiishi);
        d.Music("./bgm/demo2.ptcop");
        d.StartSkipBanner();
      }
      d.FadeIn();
      break;
    case 1:
      if (f == 20) new DemoUfoTask(UfoStartX(), -80, d.slots, kUfo, d.map);
      if (s[kUfo] == 1 && !d.textShown) d.LoadText("demo8");
      if (d.textShown && d.CueSet(4)) {
        s[kUfo] = 5;  // the UFO charges its laser
        d.MoveTo(2);
      }
      break;
    case 2:
    case 3: {
      const bool inStep3 = d.phase == 3;
      // The four lasers aim at Kyo, Kebiishi, Kyo and Kebiishi in turn.
      if (done && s[kUfo] < 6) {
        StageState.publishedActor = Kyo;
        s[kUfo] = 6;
      } else if (s[kUfo] == 7 || s[kUfo] == 9) {
        StageState.publishedActor = Kebiishi;
        if (d.phase == 2) d.MoveTo(3);
      } else if (s[kUfo] == 8) {
        StageState.publishedActor = Kyo;
      }
      if (!inStep3) break;  // step 3's own beats start in its first update
      if (f % 25 == 5) s[kKyo] = s[kKebiishi] = Stand;
      // They sidestep the lasers and come back.
      if (f == 25) s[kKyo] = WalkLeft;
      if (f == 50) s[kKebiishi] = WalkRight;
      if (f == 75) s[kKyo] = WalkRight;
      if (f == 100) s[kKebiishi] = WalkLeft;
      if (f == 110) s[kKyo] = s[kKebiishi] = FaceUp;
      if (f == 140) d.GoOn();
      if (f > 140 && done) {
        s[kUfo] = 11;  // the fire volley
        d.MoveTo(4);
      }
      break;
    }
    case 4:
      if (s[kUfo] == 12 && done) {
        d.GoOn();
        RunState.digUnlocked = 1;
        d.MoveTo(5);
      }
      break;
    case 5:
      if (done) d.MoveTo(6);
      break;
    case 6:
      // Kebiishi shows how: he digs out the fires on his four sides.
      if (f == 20 || f == 60 || f == 100 || f == 140) s[kKebiishi] = KeyConfig.padDig;
      if (f == 30 || f == 70 || f == 110 || f == 150) s[kKebiishi] = Stand;
      if (f == 40) s[kKebiishi] = FaceRight;
      if (f == 80) s[kKebiishi] = FaceDown;
      if (f == 120) s[kKebiishi] = FaceLeft;
      if (f == 160) s[kKebiishi] = FaceUp;
      if (f == 180) d.GoOn();
      if (f > 180 && done) d.MoveTo(7);
      break;
    case 7:
      if (f == 20) {
        new TutorialGunTask(&s[kTutorial], d.map);
        new StatusDispTask(d.Kind(), 1, &s[kStatus]);
      }
      if (f > 20) {
        // The player turns Kyo and digs or fills, never walking.
        s[kKyo] = Face(InputState.word & (InputBits::Directions | KeyConfig.padDig | KeyConfig.padFill));
        if (StageState.fireCount < 3 && s[kTutorial] == 0) {
          s[kTutorial] = 1;
          s[kSkip] = 1;  // the next pause press confirms the lesson, it does not skip
        } else if (s[kTutorial] == 2) {
          s[kKyo] = Stand;
          s[kStatus] = 1;
          d.MoveTo(8);
        } else if (StageState.fireCount == 0) {
          // Every fire is out: the lesson ends whether or not it was confirmed.
          s[kKyo] = Stand;
          s[kStatus] = 1;
          s[kSkip] = 0;
          s[kTutorial] = 15;
          d.MoveTo(8);
        }
      }
      break;
    case 8:
      if (f == 20) {
        d.GoOn();
        s[kKyo] = FaceUp;
      }
      if (f > 20 && done) {
        s[kUfo] = 13;  // the wide beam and five aliens
        d.MoveTo(9);
      }
      break;
    case 9:
      if (s[kUfo] == 3 && done) {
        d.GoOn();
        d.MoveTo(10);
      }
      break;
    case 10:
      if (done) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// ---- Kind 209: the hovering UFO and the beam cannon -----------------------------------------------------

void DemoTask::Demo9(DemoTask& d) {
  constexpr int kUfo = 1, kCannon = 2;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 360, -40, kDirDown, kKyo);
        d.AddPlayer(Kebiishi, 440, -40, kDirDown, kKebiishi);
        StageState.publishedActor = Kyo;
        d.Music("./bgm/demo2.ptcop");
        d.StartSkipBanner();
      }
      d.FadeIn();
      break;
    case 1:
      if (f == 10) {
        new DemoUfoTask(UfoStartX(), static_cast<int>(StageState.playerY) - 240, d.slots, kUfo, d.map);
      }
      if (f == 20) s[kKyo] = s[kKebiishi] = WalkDown;
      if (f == 140) {
        s[kKyo] = s[kKebiishi] = FaceUp;
        s[kUfo] = 1;  // the UFO stops following and shooting
        d.MoveTo(2);
      }
      break;
    case 2:
      // The shots only glance off the UFO.
      s[kKyo] = (f == 10 || f == 20 || f == 30 || f == 40) ? KeyConfig.padShot : Stand;
      if (f == 70) {
        d.LoadText("demo9");
        d.AddPlayer(Molly, 400, 640, kDirUp, kMolly);
        StageState.publishedActor = Molly;
      }
      if (f > 70 && d.TextDone()) {
        s[kMolly] = WalkUp;
        new DemoBeamCannonTask(0, 0, d.map, &s[kCannon]);
        d.MoveTo(3);
      }
      break;
    case 3:
      if (f == 80) s[kMolly] = WalkLeft;
      if (f == 93) {
        s[kCannon] = 1;  // the cannon holds its height
        s[kMolly] = FaceUp;
      }
      if (f == 113) {
        StageState.publishedActor = Kyo;
        d.GoOn();
        d.MoveTo(4);
      }
      break;
    case 4:
      // The end of a section clears every cue, so the end is tested first: a text that failed to load gives
      // every cue and would otherwise hold the scene here.
      if (d.TextDone()) {
        s[kUfo] = -1;  // the UFO opens its hatch
        d.MoveTo(5);
      } else if (d.CueSet(1)) {
        s[kKyo] = s[kKebiishi] = FaceDown;
      }
      break;
    case 5:
      if (s[kUfo] == 1) {
        s[kUfo] = 13;  // the wide beam and five aliens
        s[kKyo] = s[kKebiishi] = FaceUp;
      }
      if (s[kUfo] == 3 && d.TextDone()) {
        d.GoOn();
        d.MoveTo(6);
      }
      break;
    case 6:
      if (d.TextDone()) {
        d.MoveTo(7);
      } else if (d.CueSet(1)) {
        s[kKyo] = FaceDown;
      }
      break;
    case 7:
      // The end's fade starts here already and goes on in step 15.
      d.End();
      if (f > 20) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// ---- Kind 210: the UFO falls ----------------------------------------------------------------------------

void DemoTask::Demo10(DemoTask& d) {
  constexpr int kCannon = 1, kUfo = 2;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 360, 320, kDirUp, kKyo);
        d.AddPlayer(Kebiishi, 440, 320, kDirUp, kKebiishi);
        d.AddPlayer(Molly, 400, 400, kDirUp, kMolly);
        new DemoBeamCannonTask(0, 0, d.map, &s[kCannon]);
        new DemoUfoTask(UfoStartX(), ViewOffset.y + 80, d.slots, kUfo, d.map);
        StageState.publishedActor = Molly;
        d.Music("./bgm/demo2.ptcop");
        d.StartSkipBanner();
      }
      d.FadeIn();
      if (d.phase == 1) {
        s[kCannon] = 2;  // the cannon charges
        d.LoadText("demo10");
      }
      break;
    case 1:
      if (d.TextDone()) {
        s[kKyo] = WalkLeft;
        s[kKebiishi] = WalkRight;
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f == 2) PlaySe(SoundEffect::Charge);
      if (f == 13) s[kKyo] = s[kKebiishi] = FaceUp;
      if (f == 60) {
        s[kCannon] = 3;  // the beam fires
        s[kUfo] = 1;     // the UFO shakes
        PlaySe(SoundEffect::DemoBeam);
      }
      if (f == 180) s[kUfo] = 2;  // explosions with their sound
      if (f == 380) {
        s[kCannon] = 4;  // beam off
        s[kUfo] = 3;     // explosions without sound
        d.StopMusic();
        PlaySe(SoundEffect::Clash);
        d.Flash();
        d.Shake(50, 10);
      }
      if (f == 390) s[kUfo] = 4;  // the UFO crashes
      if (f >= 391) {
        d.fadeAlpha -= 2;
        if (d.fadeAlpha < 0) {
          d.fadeAlpha = 0;
          d.GoOn();
          d.MoveTo(3);
        }
      }
      break;
    case 3:
      if (d.TextDone()) d.MoveTo(4);
      break;
    case 4:
      if (f == 30) s[kUfo] = 5;  // the wreck breaks open
      if (f > 30 && s[kUfo] == 6) {
        d.GoOn();
        s[kUfo] = 7;
      }
      if (f > 30 && s[kUfo] == 7 && d.TextDone()) {
        // The pilot splits into lights that land as Flyliens; one fades without an alien.
        PlaySe(SoundEffect::Charge2);
        constexpr int kLightTargets[] = {380, 340, 460, 500};
        for (int targetX : kLightTargets) new BunshinLightTask(0, 0, targetX, 0, d.map, 0);
        new BunshinLightTask(0, 0, 420, 0, d.map, 1);
        d.MoveTo(5);
      }
      break;
    case 5:
      if (f == 160) {
        d.GoOn();
        d.Music("./bgm/demo2.ptcop");
      }
      if (f > 160 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}
