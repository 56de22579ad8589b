// The walkers that stop every few junctions to charge and fire a fan of bullets at the player: the
// Zakolien Shooter (BasicAlienShooterTask: 3 bullets, shots hurt it), the Marslien Shooter
// (MarsAlienShooterTask: the same attack on an alien that shots only knock back; its cutscene form fires
// on command and can aim 20 pixels off) and the Virusien (ViraslienTask: 5 bullets on the hole-wary walk;
// its cutscene form patrols a band of rows). Five moves are chosen at junctions between two attacks
// (moves along corridors do not count); the first attack comes at the second junction.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

// The charge circle of a shooting alien: a filled circle about its centre in `colour`, drawn additively
// at `alpha` (nothing below 1). The red form is (231, 24, 57), the blue one (24, 57, 231).
void DrawChargeCircle(const Alien& alien, double radius, int32_t alpha, int red, int green, int blue);

// What the three shooting walkers share: their fields, the attack test, the attack cycle and the draw.
class ShootingWalker : public Alien {
 public:
  // Phase of the walk while attacking (0 at a tile centre, 1 moving to the next).
  static constexpr int32_t kAttackPhase = 2;
  // Frames of the attack cycle: the charge runs 0..29, the volley leaves at 30, the walk resumes at 40.
  static constexpr int32_t kVolleyFrame = 30, kAttackEnd = 40;

  // Alien::Draw, then the charge circle.
  void Draw() override;

  int32_t steps = 4;  // moves chosen at junctions since the last attack
  int32_t attackFrame = 0;
  double chargeRadius = 0.0;
  int32_t chargeAlpha = 0;
  uint8_t missAim = 0;   // Marslien Shooter: the volley passes 20 pixels above or below the player
  int32_t tileAhead = 0;  // Virusien: the class of the tile ahead, read while moving

 protected:
  // The common alien set-up on the sheet `sheet` of the map, stage form (Appear).
  ShootingWalker(int32_t kind, int x, int y, MapData* map, const char* sheet, uint8_t shootable, int chargeRed,
                 int chargeGreen, int chargeBlue);
  // The alien update with the attack cleared outside Walk (and, with `whilePlayerDown`, while the player's
  // hit points are below 1), so that a state change during the charge drops the volley.
  void ShooterUpdate(bool whilePlayerDown);
  // At a junction: with 5 moves chosen since the last attack, the alien stops and starts the attack (true).
  bool AttackTest();
  // After the junction choice: counts the move chosen (none when walled in).
  void CountMove();
  // One frame of the attack (phase 2).
  void AttackCycle();
  // The volley, at the attack's 30th frame.
  virtual void FireVolley() = 0;
  // Bullets from the centre toward the target point, one per offset from the aim, speed 4.0.
  void FireFan(const double* offsets, int count, int colourRow, double targetX, double targetY);
  // Makes the alien a cutscene's: driven by `command`, walking from the start.
  void BecomeScripted(int32_t* command);
  // The frame of the hole-wary shooters (Virusien, Borglien, Gingalien, Vaderlien): the walk prologue with
  // the animation first, then HoleWaryWalkAndAttack.
  void HoleWaryBehave();
  // After the prologue: in phase 0 the cutscene form's ScriptedStep, or along a corridor, and at a junction
  // the attack test or else the hole-wary choice, counted; in the attack phase AttackStep; then the arrival,
  // and the stop at a stored wall or hole ahead, which holds even while it stands and so drops an attack
  // chosen where such a stop left it.
  void HoleWaryWalkAndAttack();
  virtual void ScriptedStep() {}
  virtual void AttackStep() { AttackCycle(); }

 private:
  int chargeRed_, chargeGreen_, chargeBlue_;
};

class BasicAlienShooterTask : public ShootingWalker {
 public:
  // The stage form registered in update layer 2; nullptr when the layer is full.
  static BasicAlienShooterTask* Spawn(int x, int y, MapData* map);
  void Update() override;
  void Behave() override;

 protected:
  void FireVolley() override;

 private:
  BasicAlienShooterTask(int x, int y, MapData* map);
};

class MarsAlienShooterTask : public ShootingWalker {
 public:
  static MarsAlienShooterTask* Spawn(int x, int y, MapData* map);
  // The cutscene form, walking from the start and taking commands from `command`: the dig mask of the key
  // configuration makes its volleys miss, the fill mask aim true again; a direction bit makes a one-tile
  // move; the shot mask (without a direction) fires. Registered in update layer 2; when the layer is full
  // nothing is made and the word reads as the alien's deletion (0x80000000), so its script goes on.
  static MarsAlienShooterTask* SpawnScripted(int x, int y, MapData* map, int32_t* command);
  void Update() override;
  void Behave() override;

 protected:
  void FireVolley() override;

 private:
  MarsAlienShooterTask(int x, int y, MapData* map);
  void ScriptedCommandStep();
};

class ViraslienTask : public ShootingWalker {
 public:
  static ViraslienTask* Spawn(int x, int y, MapData* map);
  // The cutscene form (sheet "alien23" on the map of kind 251): it keeps walking the direction bits of its
  // word tile after tile, turned down above row 220 and up below row 340; with the word's top bit set it
  // stops facing left on the row between 260 and 300; the shot mask fires. Registered as the Marslien
  // Shooter's cutscene form is.
  static ViraslienTask* SpawnScripted(int x, int y, MapData* map, int32_t* command);
  void Update() override;
  void Behave() override;

 protected:
  void FireVolley() override;
  void ScriptedStep() override { PatrolStep(); }

 private:
  ViraslienTask(int x, int y, MapData* map, const char* sheet);
  void PatrolStep();
};
