// The lesson cutscenes of the story: digging and filling (kind 202), knocking an alien into a hole (203),
// the shield (204), the teleport attack (205) and the flash fill (206). Each stages its lesson with
// scripted actors, then hands the player's own buttons to a scripted player until the lesson is done.
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "play/StatusDispTask.h"
#include "play/aliens/Alien.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/ShootingWalkers.h"
#include "screens/cutscenes/DemoScopTask.h"
#include "screens/cutscenes/DemoTask.h"
#include "screens/cutscenes/ScriptWords.h"
#include "screens/cutscenes/TutorialGunTask.h"

using namespace ScriptWord;

namespace {

// Slot indices into d.slots: the skip word and the input words of Kyo, Molly and Kebiishi.
constexpr int kSkip = 5, kKyo = 8, kMolly = 9, kKebiishi = 10;

// Gives the map's kind, or 0 without a map. It is handed to StatusDispTask.
int32_t KindOf(const DemoTask& d) { return d.map != nullptr ? d.map->kind : 0; }

// A cue of the text turns an actor to the way it names, without walking; false when the text gives none.
bool FaceCue(const DemoTask& d, int slot, int32_t& word) {
  // Nothing is written unless the cue is set. actorDirection is read at slot - 1, so cue 1 reads
  // entry 0.
  if (!d.CueSet(slot)) return false;
  const int32_t direction = Texts::actorDirection[slot - 1];
  // A zero direction, or one that carries any bit outside the direction bits, is refused and
  // leaves the word as it was.
  if (direction <= 0 || (direction & InputBits::Directions) != direction) return false;
  word = Face(direction);
  return true;
}

}  // namespace

// ---- Kind 202: the dig lesson ---------------------------------------------------------------------------

void DemoTask::Demo2(DemoTask& d) {
  // kAlien and kSecond first hold the two walkers. kSecond is later reused for the shovel's word.
  constexpr int kStatus = 1, kTutorial = 2, kAlien = 3, kSecond = 4;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  // Only these three buttons reach Kyo when the player's input is passed through.
  const int32_t actions = KeyConfig.padShot | KeyConfig.padDig | KeyConfig.padFill;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kyo, 360, 280, kDirLeft, kKyo);
        d.StartSkipBanner();
        d.Music("./bgm/demo2.ptcop");
      }
      d.FadeIn();
      // Tested right after FadeIn, so the walkers appear in the same update in which FadeIn leaves
      // the scene in phase 1.
      if (d.phase == 1) {
        new BasicAlienTask(-40, 280, d.map, &s[kAlien]);
        new BasicAlienTask(840, 280, d.map, &s[kSecond]);
      }
      break;
    case 1:
      // Kyo shoots down the two walkers, left then right.
      if (f < 80) s[kAlien] = WalkRight;
      if (f > 20 && f < 140) s[kSecond] = WalkLeft;
      // Three shots to the left at 70, 80 and 90, a turn right at 110, then three shots at 130,
      // 140 and 150. Every other frame writes Stand.
      if (f == 70 || f == 80 || f == 90 || f == 130 || f == 140 || f == 150) {
        s[kKyo] = KeyConfig.padShot;
      } else if (f == 110) {
        s[kKyo] = FaceRight;
      } else {
        s[kKyo] = Stand;
      }
      if (f == 180) d.LoadText("demo2");
      // Both slots are cleared before the Mars alien takes kAlien, so no stale word reaches the
      // new task.
      if (f > 180 && d.TextDone()) {
        StageState.shotGauge = 6;
        s[kAlien] = s[kSecond] = 0;
        new MarsAlienTask(840, 280, d.map, &s[kAlien]);
        d.MoveTo(2);
      }
      break;
    case 2:
      // The Mars alien shrugs the shots off.
      if (f < 270) s[kAlien] = WalkLeft;
      s[kKyo] = (f == 90 || f == 100 || f == 110 || f == 200 || f == 220) ? KeyConfig.padShot : Stand;
      if (f == 280) d.GoOn();
      if (f > 280 && d.TextDone()) {
        d.AddPlayer(Kebiishi, 400, -40, kDirDown, kKebiishi);
        d.MoveTo(3);
      }
      break;
    case 3:
      // Kebiishi walks down from y -40 for updates 0 to 79, then lands on the next one.
      if (f <= 79) {
        s[kKebiishi] = WalkDown;
      } else {
        s[kKebiishi] = Stand;
        PlaySe(SoundEffect::Land);
        // The shovel takes kSecond, which the second walker no longer uses.
        new DemoScopTask(&s[kSecond], d.map);  // the shovel
        d.MoveTo(4);
      }
      break;
    case 4:
      if (f == 80) d.GoOn();
      if (f > 100 && d.TextDone()) d.MoveTo(5);
      break;
    case 5:
      // Kyo walks right for updates 21 to 32, that is 12 updates, then stands on the shovel.
      if (f > 20 && f < 33) s[kKyo] = WalkRight;
      if (f >= 33) {
        s[kSecond] = 1;  // Kyo picks the shovel up
        s[kKyo] = Stand;
      }
      if (f == 60) {
        new TutorialGunTask(&s[kTutorial], d.map);
        new StatusDispTask(KindOf(d), 1, &s[kStatus]);
        RunState.digUnlocked = 1;
      }
      // From update 61 the player drives Kyo with shot, dig and fill until a hole stands at (460,
      // 300).
      if (f > 60) {
        if (d.ClassAt(460, 300) == kTileHole) {
          d.MoveTo(6);
        } else {
          d.PassInput(kKyo, actions);
        }
      }
      break;
    case 6:
      // The Mars alien keeps walking left until it is trapped in the player's hole.
      if (d.TrappedAt(460, 300)) {
        d.MoveTo(7);
      } else {
        s[kAlien] = WalkLeft;  // into the finished hole
      }
      break;
    case 7:
      // Sets the panel word to 1 at update 20. From then on, the player's input runs until the
      // alien's word reads AlienGone.
      if (f == 20) s[kTutorial] = 1;
      if (f > 20) {
        s[kKyo] = Stand;
        if (s[kAlien] == AlienGone) {
          s[kTutorial] = 2;
          s[kStatus] = 1;
          d.StopMusic();
          d.MoveTo(8);
        } else {
          d.PassInput(kKyo, actions);
        }
      }
      break;
    case 8:
      if (f == 20 && d.TextDone()) d.GoOn();
      if (f > 20 && d.TextDone()) d.MoveTo(9);
      break;
    case 9:
      // Kyo faces up, then at update 30 the music changes and the text goes on.
      if (f == 20) s[kKyo] = FaceUp;
      if (f == 30) {
        d.Music("./bgm/demo1.ptcop");
        d.GoOn();
      }
      if (f > 30 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// ---- Kind 203: knocking an alien into a hole ------------------------------------------------------------

void DemoTask::Demo3(DemoTask& d) {
  constexpr int kMars = 1, kFlyer = 2, kTutorial = 3;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  // In phases 0 and 1 the fade drops by 5 per update and is clamped at 0. For example, an alpha of
  // 100 reaches 0 after 20 updates.
  if (d.phase <= 1) d.fadeAlpha = d.fadeAlpha > 5 ? d.fadeAlpha - 5 : 0;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        d.AddPlayer(Kebiishi, 400, 280, kDirDown, kKebiishi);
        RunState.digUnlocked = 1;
        d.StartSkipBanner();
        d.Music("./bgm/demo2.ptcop");
      }
      // Kebiishi walks left for 40 updates, then digs. The Mars alien enters from the left edge on
      // the same update.
      if (f < 40) {
        s[kKebiishi] = WalkLeft;
      } else {
        s[kKebiishi] = KeyConfig.padDig;
        new MarsAlienTask(-40, 280, d.map, &s[kMars]);
        d.MoveTo(1);
      }
      break;
    case 1:
      s[kMars] = WalkRight;
      // The alien walks right until it is trapped at (260, 300), the hole Kebiishi dug.
      if (d.TrappedAt(260, 300)) d.MoveTo(2);
      break;
    case 2:
      if (f == 10) {
        s[kKebiishi] = KeyConfig.padFill;
      } else if (d.ClassAt(260, 300) == kTileFloor) {
        d.MoveTo(3);
      }
      break;
    case 3:
      if (f < 20) {
        s[kKebiishi] = Stand;
      } else if (f < 100) {
        s[kKebiishi] = WalkRight;
      } else {
        // Dig is held until the hole at (580, 300) exists. Only then does the flyer enter from the
        // right.
        s[kKebiishi] = KeyConfig.padDig;
        if (d.ClassAt(580, 300) == kTileHole) {
          FlyerlienTask::SpawnScripted(840, 280, d.map, &s[kFlyer]);
          d.MoveTo(4);
        }
      }
      break;
    case 4:
      if (f < 20) {
        s[kKebiishi] = KeyConfig.padDig;
      } else if (f <= 45) {
        s[kKebiishi] = WalkLeft;
      } else {
        s[kKebiishi] = FaceRight;
      }
      if (f < 80) s[kFlyer] = WalkLeft;
      if (f == 140) d.LoadText("demo3");
      if (f > 140 && d.TextDone()) {
        d.AddPlayer(Kyo, -40, 280, kDirRight, kKyo);
        s[kKyo] = WalkRight;
        d.MoveTo(5);
      }
      break;
    case 5:
      if (f == 66) {
        s[kKyo] = Stand;
        d.GoOn();
      }
      if (f > 66 && d.TextDone()) d.MoveTo(6);
      break;
    case 6:
      // Kyo's shots knock the hopper back into the hole.
      s[kFlyer] = WalkLeft;
      // For 13 updates the walk-up word runs while the script facing is held down, so Kebiishi
      // steps up while still facing down.
      if (f < 13) {
        s[kKebiishi] = WalkUp;
        StageState.scriptFacing[Kebiishi] = kDirDown;
      } else {
        s[kKebiishi] = FaceDown;
      }
      // Four shots, at 50, 60, 70 and 80. The phase ends once the hopper is trapped at (580, 300).
      s[kKyo] = (f == 50 || f == 60 || f == 70 || f == 80) ? KeyConfig.padShot : Stand;
      if (d.TrappedAt(580, 300)) d.MoveTo(7);
      break;
    case 7:
      if (f == 20) s[kKebiishi] = WalkDown;
      if (f == 30) s[kKebiishi] = WalkRight;
      if (f == 70) s[kKebiishi] = KeyConfig.padFill;
      // Kyo walks right for updates 41 to 132.
      s[kKyo] = f >= 41 && f <= 132 ? WalkRight : Stand;
      if (d.ClassAt(580, 300) == kTileFloor) {
        d.StopMusic();
        // StopMusic is called on every update the tile reads floor. The phase moves on only once
        // Kyo's word reads 0.
        if (s[kKyo] == 0) d.MoveTo(8);
      }
      break;
    case 8:
      if (f == 90) {
        d.Music("./bgm/demo1.ptcop");
        d.GoOn();
      }
      if (f > 90 && d.TextDone()) d.MoveTo(9);
      break;
    case 9:
      if (f == 20) {
        new TutorialGunTask(&s[kTutorial], d.map);
        s[kSkip] = 1;
      }
      // The lesson ends when the panel's word reads 2.
      if (s[kTutorial] == 2) d.MoveTo(10);
      break;
    case 10:
      if (f == 10) s[kKebiishi] = FaceLeft;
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

// ---- Kind 204: the shield lesson ------------------------------------------------------------------------

void DemoTask::Demo4(DemoTask& d) {
  constexpr int kFirst = 1, kSecond = 2, kTutorial = 3;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        RunState.shieldUnlocked = 1;
        d.AddPlayer(Kyo, 360, 280, kDirLeft, kKyo);
        d.AddPlayer(Kebiishi, 440, 200, kDirRight, kKebiishi);
        MarsAlienShooterTask::SpawnScripted(-40, 240, d.map, &s[kFirst]);
        RunState.digUnlocked = 1;
        d.StartSkipBanner();
        d.Music("./bgm/demo2.ptcop");
      }
      // The same 5-per-update fade as kind 203, here kept only in phase 0.
      d.fadeAlpha = d.fadeAlpha > 5 ? d.fadeAlpha - 5 : 0;
      // The shooter walks right for updates 0 to 53, then fires and hands the view to Kyo.
      if (f <= 53) {
        s[kFirst] = WalkRight;
      } else {
        StageState.publishedActor = Kyo;
        s[kFirst] = KeyConfig.padShot;  // the shooter fires
        d.MoveTo(1);
      }
      break;
    case 1:
      // Kyo steps up for updates 41 to 52 and faces left until 64. At update 65 nothing is
      // written, so the facing stays. From 66 he digs.
      if (f >= 41 && f <= 52) {
        s[kKyo] = WalkUp;
      } else if (f < 65) {
        s[kKyo] = FaceLeft;
      } else if (f > 65) {
        s[kKyo] = KeyConfig.padDig;
      }
      if (f == 63) MarsAlienShooterTask::SpawnScripted(840, 240, d.map, &s[kSecond]);
      // The first shooter walks right whenever (340, 260) is not floor, which takes it into Kyo's
      // hole.
      if (d.ClassAt(340, 260) != kTileFloor) s[kFirst] = WalkRight;
      // The second shooter enters at update 63 and walks left until 116, then fires at Kebiishi
      // from 117.
      if (f > 63 && f <= 116) s[kSecond] = WalkLeft;
      if (f >= 117) {
        s[kSecond] = KeyConfig.padShot;
        StageState.publishedActor = Kebiishi;
        d.MoveTo(2);
      }
      break;
    case 2:
      s[kFirst] = WalkRight;
      if (f >= 41 && f <= 52) {
        s[kKebiishi] = WalkDown;
      } else if (f < 65) {
        s[kKebiishi] = FaceRight;
      } else if (f > 65) {
        s[kKebiishi] = KeyConfig.padDig;
      }
      if (d.ClassAt(500, 260) != kTileFloor) s[kSecond] = WalkLeft;
      // Kyo fills once the first shooter occupies the hole, but not before update 36 of this
      // phase.
      if (f >= 36 && d.ClassAt(340, 260) == kTileOccupied) s[kKyo] = KeyConfig.padFill;
      if (d.ClassAt(500, 260) == kTileOccupied) d.MoveTo(3);
      break;
    case 3:
      if (f == 16) s[kKebiishi] = KeyConfig.padFill;
      // Before update 180, the music is stopped on every update the refilled tile reads floor.
      if (f < 180 && d.ClassAt(500, 260) == kTileFloor) d.StopMusic();
      if (f == 180) {
        d.LoadText("demo4");
        d.Music("./bgm/demo1.ptcop");
      }
      if (f > 180 && d.TextDone()) {
        d.AddPlayer(Molly, 400, 640, kDirUp, kMolly);
        s[kMolly] = WalkUp;
        d.MoveTo(4);
      }
      break;
    case 4:
      // Kebiishi and Kyo turn as the text names Molly.
      FaceCue(d, 2, s[kKebiishi]);
      FaceCue(d, 1, s[kKyo]);
      if (f == 106) s[kMolly] = Stand;
      if (f == 126) d.GoOn();
      if (f > 126 && d.TextDone()) {
        s[kMolly] = WalkUp;
        d.MoveTo(5);
      }
      break;
    case 5:
      if (f == 26) {
        s[kMolly] = s[kKebiishi] = FaceLeft;
        s[kKyo] = FaceRight;
      }
      if (f == 56) {
        PlaySe(SoundEffect::Land);
        d.GoOn();
      }
      if (f > 56 && d.TextDone()) {
        // The slot is cleared before the new shooter reuses it.
        s[kFirst] = 0;
        MarsAlienShooterTask::SpawnScripted(-40, 240, d.map, &s[kFirst]);
        s[kKyo] = FaceLeft;
        d.Music("./bgm/demo2.ptcop");
        d.MoveTo(6);
      }
      break;
    case 6:
      if (f <= 53) s[kFirst] = WalkRight;
      if (f >= 74) {
        StageState.publishedActor = Kyo;
        s[kTutorial] = 0;
        new TutorialGunTask(&s[kTutorial], d.map);
        d.MoveTo(7);
      }
      break;
    case 7:
    case 8:
      d.PassInput(kKyo, KeyConfig.padShield);
      // The shooter fires with its aim 20 pixels off, so only the shield's reach matters.
      if (f % 180 == 120) s[kFirst] = KeyConfig.padShot | KeyConfig.padDig;
      if (d.phase == 7) {
        // Phase 7 lasts until the shield has blocked a shot.
        if (StageState.shieldBlocked) d.MoveTo(8);
      } else {
        // At update 30 of phase 8 the panel shows and the skip word is raised. Panel word 2 ends
        // the lesson.
        if (f == 30) {
          s[kTutorial] = 1;
          s[kSkip] = 1;
        }
        if (f > 30 && s[kTutorial] == 2) d.MoveTo(9);
      }
      break;
    case 9:
      // Kyo digs from update 21. The shooter walks right from 51 into that hole, and its occupying
      // the hole moves the scene on.
      if (f > 20) s[kKyo] = KeyConfig.padDig;
      if (f > 50) s[kFirst] = WalkRight;
      if (d.ClassAt(340, 260) == kTileOccupied) d.MoveTo(10);
      break;
    case 10:
      if (f == 20) s[kKyo] = KeyConfig.padFill;
      // As in phase 3, the music stops while the refilled tile reads floor before update 180.
      if (f < 180 && d.ClassAt(340, 260) == kTileFloor) d.StopMusic();
      if (f == 180) d.GoOn();
      if (f > 180 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}

// ---- Kind 205: the teleport lesson ----------------------------------------------------------------------

void DemoTask::Demo5(DemoTask& d) {
  constexpr int kFirst = 1, kSecond = 2, kTutorial = 3;
  // Once the shooters are gone, the same two slots carry the virus alien and the status display.
  constexpr int kVirus = kFirst, kStatus = kSecond;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  // The phase is captured before the switch so the clamp at the end follows the phase the update
  // began in. The update that moves from 7 to 8 still zeroes energy, while phase 8's own energy of
  // 60 stands.
  const int32_t stepAtStart = d.phase;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        RunState.shieldUnlocked = RunState.digUnlocked = RunState.teleportUnlocked = 1;
        StageState.publishedActor = Kyo;
        d.AddPlayer(Kyo, 440, 280, kDirRight, kKyo);
        d.AddPlayer(Kebiishi, 360, 280, kDirLeft, kKebiishi);
        MarsAlienShooterTask::SpawnScripted(840, 280, d.map, &s[kFirst]);
        MarsAlienShooterTask::SpawnScripted(-40, 280, d.map, &s[kSecond]);
        d.Music("./bgm/demo2.ptcop");
        d.StartSkipBanner();
      }
      d.fadeAlpha = d.fadeAlpha > 5 ? d.fadeAlpha - 5 : 0;
      if (f > 0) {
        s[kFirst] = WalkLeft;
        if (f > 20) s[kKyo] = KeyConfig.padDig;
        if (f > 80) s[kSecond] = WalkRight;
        if (f == 100) s[kKebiishi] = KeyConfig.padDig;
        // Moves on once the first shooter fills Kyo's hole at (500, 300).
        if (d.ClassAt(500, 300) == kTileOccupied) d.MoveTo(1);
      }
      break;
    case 1:
      s[kSecond] = WalkRight;
      if (f == 20) s[kKyo] = KeyConfig.padFill;
      if (d.ClassAt(340, 300) == kTileOccupied) d.MoveTo(2);
      break;
    case 2:
      if (f == 20) s[kKebiishi] = KeyConfig.padFill;
      if (d.ClassAt(340, 300) == kTileFloor) {
        // The slot is cleared before the virus alien reuses it.
        s[kVirus] = 0;
        ViraslienTask::SpawnScripted(840, 280, d.map, &s[kVirus]);
        d.MoveTo(3);
      }
      break;
    case 3:
      if (f > 20 && f < 100) s[kVirus] = WalkLeft;
      if (f == 30) {
        s[kKebiishi] = FaceRight;
        s[kKyo] = KeyConfig.padDig;
      }
      if (f > 100) {
        s[kVirus] = KeyConfig.padShot;  // the virus alien attacks
        d.MoveTo(4);
      }
      break;
    case 4:
      if (f == 50) s[kKyo] = KeyConfig.padShield;
      if (f == 80) s[kKyo] = Stand;
      // If the alien's word has returned to 0 by update 20, it is sent walking up.
      if (f == 20 && s[kVirus] == 0) s[kVirus] = WalkUp;
      // After update 200 the attack is given again, frame restarts at 0 and aux marks the repeat.
      if (f > 200) {
        s[kVirus] = KeyConfig.padShot;  // the attack comes once more
        d.frame = 0;
        d.aux = 1;
      }
      // d.frame is read rather than f, because f still holds the value from before the reset. For
      // example, the update at f 201 sets frame to 0, and about 100 updates later frame passes 100
      // with aux at 1.
      if (d.frame > 100 && d.aux > 0.5) d.MoveTo(5);
      break;
    case 5:
      if (f == 20) d.LoadText("demo5");
      if (f > 20 && d.TextDone()) {
        d.AddPlayer(Molly, 400, -40, kDirDown, kMolly);
        s[kMolly] = WalkDown;
        d.MoveTo(6);
      }
      break;
    case 6:
      if (f == 80) s[kMolly] = Stand;
      if (f == 100 && d.TextDone()) {
        s[kKebiishi] = s[kKyo] = FaceUp;
        // The top bit is ORed in, keeping the rest of the alien's word.
        s[kVirus] |= static_cast<int32_t>(0x80000000u);  // it stops on its next pass of the middle row
        d.GoOn();
      }
      if (f > 100 && d.TextDone()) {
        s[kMolly] = WalkDown;
        d.MoveTo(7);
      }
      break;
    case 7:
      if (f == 26) {
        s[kMolly] = s[kKebiishi] = FaceRight;
        s[kKyo] = FaceLeft;
      }
      if (f > 35) {
        PlaySe(SoundEffect::Land);
        d.GoOn();
        d.MoveTo(8);
      }
      break;
    case 8:
      if (d.TextDone()) {
        s[kStatus] = 0;
        s[kKyo] = FaceRight;
        new TutorialGunTask(&s[kTutorial], d.map);
        new StatusDispTask(KindOf(d), 1, &s[kStatus]);
        // Energy of 60 lets the player teleport. From phase 8 on, the clamp at the end no longer
        // zeroes it.
        StageState.energy = 60;
        d.MoveTo(9);
      }
      break;
    case 9:
      // Only a shock wave's push of the virus alien ends the lesson.
      if (s[kVirus] == kAlienCommandPushed) {
        s[kKyo] = Stand;
        d.MoveTo(10);
      } else {
        d.PassInput(kKyo, KeyConfig.padTeleport);
      }
      break;
    case 10:
      if (f == 60) {
        s[kKyo] = WalkLeft;
        s[kTutorial] = 1;
      }
      if (f > 85) s[kKyo] = KeyConfig.padFill;
      if (d.ClassAt(500, 300) == kTileFloor) {
        s[kKyo] = Stand;
        d.StopMusic();
        // Setting aliensLeft to 0 here sticks, because the clamp below applies only up to step 7.
        StageState.aliensLeft = 0;
        d.MoveTo(11);
      }
      break;
    case 11:
      if (f == 90) {
        d.Music("./bgm/demo1.ptcop");
        d.GoOn();
      }
      if (f > 90) {
        // Cue 3 turns Molly.
        FaceCue(d, 3, s[kMolly]);
        if (d.TextDone()) {
          PlaySe(SoundEffect::Land);
          d.MoveTo(12);
        }
      }
      break;
    case 12:
      if (f == 20) {
        s[kTutorial] = 2;
        // aux starts at the energy given, so that a fall in energy can be seen.
        d.aux = 60;
        StageState.energy = 60;
        StageState.publishedActor = Kebiishi;
        s[kKebiishi] = FaceLeft;
      }
      if (f > 20) {
        d.PassInput(kKebiishi, KeyConfig.padTeleport);
        // Held every update while Kebiishi's turn lasts. aliensLeft drops to 0 only once a
        // teleport has been spent.
        StageState.walkThroughDown = 0;
        StageState.aliensLeft = 1;
        // aux holds the previous update's energy. For example, aux 60 against energy 40 means a
        // teleport was spent, while any rise in energy only refreshes aux.
        if (d.aux > StageState.energy) {  // a teleport was spent
          StageState.aliensLeft = 0;
          d.MoveTo(13);
        }
        d.aux = StageState.energy;
      }
      break;
    case 13:
      if (f == 50) s[kTutorial] = 3;  // the panel closes
      if (f == 80) d.GoOn();
      if (f > 80 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
  // With stepAtStart at 7 or less, even the update that leaves step 7 keeps energy at 0 and at
  // least one alien.
  if (stepAtStart <= 7) {
    // No teleport before the lesson, and never a field without aliens to teleport to.
    StageState.energy = 0;
    if (StageState.aliensLeft == 0) StageState.aliensLeft = 1;
  }
}

// ---- Kind 206: the flash-fill lesson --------------------------------------------------------------------

void DemoTask::Demo6(DemoTask& d) {
  constexpr int kLeftFlyer = 1, kRightFlyer = 2, kTutorial = 3, kStatus = 4;
  // pushCode is set to this value to mark that the landing sound has played, so it plays only
  // once.
  constexpr int kCueSoundPlayed = 8;
  int32_t* s = d.slots;
  const int32_t f = d.frame;
  switch (d.phase) {
    case 0:
      if (f == 0) {
        RunState.digUnlocked = RunState.shieldUnlocked = RunState.teleportUnlocked = RunState.flashUnlocked = 1;
        StageState.publishedActor = Kyo;
        if (LayerData* layer = d.map != nullptr ? d.map->PlayingLayer() : nullptr) {
          // Three holes left of the centre and three mirrored on the right, about x 420.
          static constexpr int kHoles[6][2] = {{300, 220}, {260, 300}, {300, 380}, {540, 220}, {580, 300}, {540, 380}};
          // Field positions are turned into view positions by subtracting ViewOffset, each with
          // size 70.
          for (const auto& h : kHoles) layer->AddDig(h[0] - ViewOffset.x, h[1] - ViewOffset.y, 70);
        }
        d.AddPlayer(Kyo, 400, 280, kDirDown, kKyo);
        d.AddPlayer(Kebiishi, 360, 240, kDirDown, kKebiishi);
        d.AddPlayer(Molly, 400, 640, kDirUp, kMolly);
        d.Music("./bgm/demo1.ptcop");
        d.StartSkipBanner();
      }
      d.FadeIn();
      // As in kind 202, Molly starts walking up in the same update the fade leaves the scene in
      // phase 1.
      if (d.phase == 1) s[kMolly] = WalkUp;
      break;
    case 1:
      if (f == 106) {
        s[kMolly] = Stand;
        d.LoadText("demo6");
      }
      // The sound plays on the first update from 106 on in which cue 3 is set.
      if (d.pushCode != kCueSoundPlayed && f >= 106 && d.CueSet(3)) {
        PlaySe(SoundEffect::Land);  // Molly sets the unit down
        d.pushCode = kCueSoundPlayed;
      }
      if (f > 106 && d.TextDone()) {
        s[kKyo] = FaceLeft;
        FlyerlienTask::SpawnScripted(-40, 280, d.map, &s[kLeftFlyer]);
        FlyerlienTask::SpawnScripted(840, 280, d.map, &s[kRightFlyer]);
        d.MoveTo(2);
      }
      break;
    case 2:
      if (f < 80) s[kLeftFlyer] = WalkRight;
      if (f > 40 && f < 120) s[kRightFlyer] = WalkLeft;
      // Shots at 130 and 170, with a turn right at 140 in between.
      if (f == 130 || f == 170) s[kKyo] = KeyConfig.padShot;
      if (f == 140) s[kKyo] = FaceRight;
      if (f == 190) {
        new TutorialGunTask(&s[kTutorial], d.map);
        new StatusDispTask(KindOf(d), 1, &s[kStatus]);
        StageState.energy = 60;
      }
      if (f > 210) {
        d.PassInput(kKyo, KeyConfig.padFlash);
        // Only the hole at (260, 300) is checked as the sign that the flash fill has worked.
        if (d.ClassAt(260, 300) == kTileFloor) d.MoveTo(3);  // the flash fill closed the holes
      }
      break;
    case 3:
      if (f == 20) {
        // At update 20 both the panel word and the status word are set to 1.
        s[kTutorial] = 1;
        s[kStatus] = 1;
      }
      if (f == 60) {
        d.GoOn();
        s[kKyo] = FaceDown;
      }
      if (f > 60 && d.TextDone()) d.MoveTo(15);
      break;
    case 15:
      d.End();
      break;
    default:
      break;
  }
}
