// The shooting walkers: Zakolien Shooter, Marslien Shooter and Virusien.
#include "play/aliens/ShootingWalkers.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/aliens/WalkVariants.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

// Update layer that Regist passes to RegisterOrDestroy for every alien made in this file.
constexpr int kAlienLayer = 2;
// Speed given to EnemyBulletTask::Spawn for each bullet of any fan.
constexpr double kVolleySpeed = 4.0;

// Offsets from the aim: 25 degrees either side for the two shooters, 12 and 24 for the Virusien.
constexpr double kShooterFan[3] = {+0.4363323129985824, 0.0, -0.4363323129985824};
// Both tables run from the positive offset to the negative one with 0.0 in the middle, so each fan
// is symmetric and its middle bullet heads straight at the target; FireFan reads `count` entries,
// so the counts passed with these tables (3 and 5) must match their sizes.
constexpr double kVirusFan[5] = {+0.41887902047863906, +0.20943951023931953, 0.0, -0.20943951023931953,
                                 -0.41887902047863906};

// A null map gives sheet 0 instead of a lookup.
int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

// Registers an alien in update layer 2, or destroys it when the layer is full (nullptr).
template <typename T>
T* Regist(T* alien) {
  // On refusal the alien is already destroyed, so callers must keep only the returned pointer,
  // never the one they passed in.
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

// Registers a cutscene alien; a refused one answers its script as deleted, so nothing waits on it.
template <typename T>
T* RegistScripted(T* alien, int32_t* command) {
  T* kept = Regist(alien);
  // The deletion word is written only on refusal; a kept alien leaves the word as its script set
  // it.
  if (kept == nullptr && command != nullptr) *command = kAlienCommandDeleted;
  return kept;
}

}  // namespace

// The +20 moves from the alien's corner to its centre, and subtracting ViewOffset turns field
// coordinates into screen ones; e.g. an alien at x 200 with the view at x 120 is drawn centred at
// screen x 100.
void DrawChargeCircle(const Alien& alien, double radius, int32_t alpha, int red, int green, int blue) {
  // Alpha stays 0 until an attack raises it, so an idle alien never touches the blend mode.
  if (alpha < 1) return;
  SetBlendMode(kBlendAdd, alpha);
  PaintCircle(static_cast<int>(alien.x) - ViewOffset.x + 20, static_cast<int>(alien.y) - ViewOffset.y + 20,
              static_cast<int>(radius), MakeColor(red, green, blue), 1, 1);
  // Blending is switched off again so later draws in the frame are not added.
  SetBlendMode(kBlendNone, 0);
}

// ---- What the three share ---------------------------------------------------------------------------

ShootingWalker::ShootingWalker(int32_t kindValue, int x, int y, MapData* m, const char* sheet,
                               uint8_t shootableValue, int red, int green, int blue)
    : Alien(kindValue, x, y), chargeRed_(red), chargeGreen_(green), chargeBlue_(blue) {
  SetUpCommon(m);
  picture = FindSheet(m, sheet);
  shootable = shootableValue;
}

// Called before registration, so the first update already sees the scripted flag and the Walk
// state instead of the stage form's Appear.
void ShootingWalker::BecomeScripted(int32_t* cmd) {
  scripted = 1;
  command = cmd;
  state = AlienWalk;
}

void ShootingWalker::HoleWaryBehave() {
  // A false return from the prologue ends the frame; only when it lets the walk go on does the
  // walk-and-attack step run.
  if (WalkPrologueAnimationFirst()) HoleWaryWalkAndAttack();
}

void ShootingWalker::HoleWaryWalkAndAttack() {
  // In phase 0 the alien stands on a tile centre: frame 0 goes straight to the junction, otherwise
  // a corridor step that moves it skips the attack test, so only junctions bring an attack nearer.
  if (phase == 0) {
    if (scripted) {
      ScriptedStep();
    } else if ((frame == 0 || !WalkVariants::HoleWaryCorridor(*this)) && !AttackTest()) {
      // AttackTest has just returned false, so steps is below 5 and a move is chosen here.
      WalkVariants::HoleWaryJunction(*this);
      CountMove();
    }
  } else if (phase == kAttackPhase) {
    // Phase 1 (moving between tiles) matches neither branch, so only the arrival and the stop
    // below run.
    AttackStep();
  }
  ArrivalStep();
  // Cutscene aliens skip the stop, so only their script decides where they halt.
  if (!scripted) WalkVariants::TileAheadStop(*this, tileAhead, true);
}

void ShootingWalker::ShooterUpdate(bool whilePlayerDown) {
  CommonUpdate();
  CalcScore(600);
  // Resetting attackFrame to 0 makes the next AttackCycle start the charge over, with its sound,
  // instead of resuming part-way through.
  if (state != AlienWalk || (whilePlayerDown && StageState.hp < 1)) {
    attackFrame = 0;
    chargeAlpha = 0;
  }
  FinishUpdate();
}

void ShootingWalker::CountMove() {
  // Walled in, no move was chosen: it stands, and nothing brings its next attack nearer.
  if (phase == 1) ++steps;
}

bool ShootingWalker::AttackTest() {
  // steps starts at 4, so the first counted move brings it to 5 and the next junction attacks;
  // after that, five counted moves are needed from 0.
  if (steps < 5) return false;
  steps = 0;
  // Velocity is cleared so the alien stands on the tile centre for the whole attack.
  vx = vy = 0;
  phase = kAttackPhase;
  return true;
}

void ShootingWalker::AttackCycle() {
  // Frame 0 sets the circle up; the branch below applies its first step on the same frame, so
  // nothing is ever drawn at radius 40.
  if (attackFrame == 0) {
    chargeRadius = 40.0;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge);
  }
  if (attackFrame >= 0 && attackFrame < kVolleyFrame) {
    // The circle shrinks from 39 to 10 while it brightens from 8 to 240.
    chargeRadius -= 1;
    chargeAlpha += 8;
    // Facing follows the player through the charge; the volley aims at the player's position on
    // frame 30.
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame == kVolleyFrame) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Bullet);
    FireVolley();
  } else if (attackFrame == kAttackEnd) {
    // attackFrame becomes -1 so the increment below leaves it at 0 for the next attack's set-up
    // frame; phase 0 returns the alien to the junction choice on the same tile.
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}

void ShootingWalker::FireFan(const double* offsets, int count, int colourRow, double targetX, double targetY) {
  // Measured from the centre the bullets leave from; with y growing downward, positive angles turn
  // clockwise on screen.
  const double aim = std::atan2(targetY - (y + 20), targetX - (x + 20));
  for (int i = 0; i < count; ++i) {
    // Each bullet gets the aim plus its own offset, all at the same speed and colour row.
    EnemyBulletTask::Spawn(static_cast<int>(x) + 20, static_cast<int>(y) + 20, aim + offsets[i], map, colourRow,
                           kVolleySpeed);
  }
}

void ShootingWalker::Draw() {
  // The circle is drawn after the sprite so it lies on top of it.
  Alien::Draw();
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, chargeRed_, chargeGreen_, chargeBlue_);
}

// ---- BasicAlienShooterTask --------------------------------------------------------------------------

BasicAlienShooterTask* BasicAlienShooterTask::Spawn(int x, int y, MapData* map) {
  return Regist(new BasicAlienShooterTask(x, y, map));
}

// Of the three shooters only this one passes shootable 1; the other two pass 0.
BasicAlienShooterTask::BasicAlienShooterTask(int x, int y, MapData* m)
    : ShootingWalker(2, x, y, m, "alien2", 1, 231, 24, 57) {}

// false: the charge is not dropped while the player's hit points are below 1, unlike the other two
// shooters.
void BasicAlienShooterTask::Update() { ShooterUpdate(false); }

void BasicAlienShooterTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if ((frame == 0 || !CorridorStep()) && !AttackTest()) {
      // Same order as HoleWaryWalkAndAttack, but with the plain corridor and junction steps and
      // WallStopStep instead of the stored tile ahead.
      JunctionStep(&Alien::PlainWeights);
      CountMove();
    }
  } else if (phase == kAttackPhase) {
    AttackCycle();
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
}

// Colour row 20, the true aim: the Marslien's fan without its shift.
void BasicAlienShooterTask::FireVolley() { FireFan(kShooterFan, 3, 20, PlayerCentreX(), PlayerCentreY()); }

// ---- MarsAlienShooterTask ---------------------------------------------------------------------------

MarsAlienShooterTask* MarsAlienShooterTask::Spawn(int x, int y, MapData* map) {
  return Regist(new MarsAlienShooterTask(x, y, map));
}

MarsAlienShooterTask* MarsAlienShooterTask::SpawnScripted(int x, int y, MapData* map, int32_t* cmd) {
  auto* alien = new MarsAlienShooterTask(x, y, map);
  // Scripted before registration; RegistScripted writes the deletion word if the layer refuses it.
  alien->BecomeScripted(cmd);
  return RegistScripted(alien, cmd);
}

MarsAlienShooterTask::MarsAlienShooterTask(int x, int y, MapData* m)
    : ShootingWalker(4, x, y, m, "alien4", 0, 231, 24, 57) {}

void MarsAlienShooterTask::Update() { ShooterUpdate(true); }

void MarsAlienShooterTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0) {
    if (scripted) {
      ScriptedCommandStep();
    } else if ((frame == 0 || !CorridorStep()) && !AttackTest()) {
      JunctionStep(&Alien::PlainWeights);
      CountMove();
    }
  } else if (phase == kAttackPhase) {
    AttackCycle();
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
}

void MarsAlienShooterTask::ScriptedCommandStep() {
  // Velocity is cleared every frame, so the alien moves only on frames whose word holds a
  // direction.
  vx = vy = 0;
  if (command == nullptr) return;
  // On the map of kind 202 it walks left by itself until it has passed x 600.
  if (map != nullptr && map->kind == 202 && x > 600) *command = 2;
  // Read after the map-202 override, so the forced word 2 is what gets decoded.
  const int32_t word = *command;
  // Dig is tested first, so a word holding both masks sets missAim.
  if (word & KeyConfig.padDig) {
    missAim = 1;
  } else if (word & KeyConfig.padFill) {
    missAim = 0;
  }
  // A negative result means no direction bit; a direction wins over the shot mask in the same
  // word.
  const int dir = CommandDirection(word);
  if (dir >= 0) {
    // The word is marked taken so the script can send the next command; each direction moves one
    // tile.
    SetWalkVelocity(dir, walkSpeed);
    *command = kAlienCommandTaken;
  } else if (word & KeyConfig.padShot) {
    // Entering the attack phase here bypasses AttackTest, so steps is left as it was.
    phase = kAttackPhase;
    *command = kAlienCommandTaken;
  }
}

void MarsAlienShooterTask::FireVolley() {
  // Only the target's y shifts; x stays the player's centre, so the whole fan passes above or
  // below.
  double targetY = PlayerCentreY();
  if (missAim) targetY += RandomInt(1) * 40 - 20;  // one draw for the whole volley
  FireFan(kShooterFan, 3, 20, PlayerCentreX(), targetY);
}

// ---- ViraslienTask ----------------------------------------------------------------------------------

ViraslienTask* ViraslienTask::Spawn(int x, int y, MapData* map) {
  return Regist(new ViraslienTask(x, y, map, "alien8"));
}

ViraslienTask* ViraslienTask::SpawnScripted(int x, int y, MapData* map, int32_t* cmd) {
  // A null map falls back to "alien8", as the stage form uses.
  auto* alien = new ViraslienTask(x, y, map, map != nullptr && map->kind == 251 ? "alien23" : "alien8");
  alien->BecomeScripted(cmd);
  return RegistScripted(alien, cmd);
}

// Blue charge circle and shootable 0.
ViraslienTask::ViraslienTask(int x, int y, MapData* m, const char* sheet)
    : ShootingWalker(8, x, y, m, sheet, 0, 24, 57, 231) {}

void ViraslienTask::Update() { ShooterUpdate(true); }

void ViraslienTask::Behave() { HoleWaryBehave(); }

void ViraslienTask::PatrolStep() {
  vx = vy = 0;
  if (command == nullptr) return;
  // A zero word skips the band check, so an idle Virusien never starts walking by itself.
  int32_t word = *command;
  if (word != 0) {
    // Kept within the band of rows 220 to 340; the top bit (stop on the middle row) is kept.
    const int32_t top = word & kAlienCommandDeleted;
    // E.g. at y 210 a word of top|4 becomes top|1, at y 350 it becomes top|8; between 220 and 340
    // the word is left as it is.
    if (y < 220) {
      word = top | 1;
    } else if (y > 340) {
      word = top | 8;
    }
    *command = word;
  }
  // Unlike the Marslien, a move leaves the word untaken, so the same direction repeats at each
  // tile centre.
  const int dir = CommandDirection(word);
  if (dir >= 0) {
    SetWalkVelocity(dir, walkSpeed);  // the word keeps its bits: the next tile follows
  } else if (word & KeyConfig.padShot) {
    phase = kAttackPhase;
    *command = kAlienCommandTaken;
  }
  // A negative word means the top bit is set; on a row strictly between 260 and 300 this overrides
  // any move chosen above.
  if (*command < 0 && y > 260 && y < 300) {
    vx = vy = 0;
    *command = kAlienCommandTaken;
    facing = kDirLeft;
  }
}

// Five bullets on colour row 40, aimed true.
void ViraslienTask::FireVolley() { FireFan(kVirusFan, 5, 40, PlayerCentreX(), PlayerCentreY()); }
