// The gray aliens. The Greylien Gray (GrayAlienTask) walks the hole-wary walk and stops every few
// junctions for an attack: a ring of 24 bullets, or two lasers at the player that bounce off the edge of
// the play area. The Greylien Goldo and Greylien Shadow (GrayAlienGoldTask) attack the same way on the
// hole-seeking walk and fill the holes they walk onto; the Shadow fires a third laser and answers a hit
// with two bullets that turn into lasers. Built in its pilot form, the Goldo is the alien that jumps out
// of the defeated final boss: it flies to a landing tile near the field's centre, untouchable, and then
// walks as an ordinary Goldo.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class GrayAlienTask : public Alien {
 public:
  // Phases besides the walk's 0 (at a tile centre) and 1 (moving).
  static constexpr int32_t kRingPhase = 2, kLaserPhase = 3;

  // The stage form (Appear), registered in update layer 2; nullptr when the layer is full.
  static GrayAlienTask* Spawn(int x, int y, MapData* map);

  void Update() override;
  void Behave() override;
  void Draw() override;

  int32_t steps = 4;  // moves chosen since the last attack: the first attack comes at the second junction
  int32_t attackFrame = 0;
  double chargeRadius = 0;
  int32_t chargeAlpha = 0;
  int32_t tileAhead = 0;
  uint8_t flash = 0;  // blinking while a laser attack locks on

 protected:
  GrayAlienTask(int32_t kind, int x, int y, MapData* map, const char* sheet);

  // At a junction: after five moves (three once madness has set in) the alien stops and picks its attack,
  // the laser attack with the chance 1 / (aliens left), 1/2 with two or fewer left (true).
  bool AttackTest();
  // After the junction choice: counts the move chosen (none when walled in, where it stands).
  void CountMove();
  // One frame of each attack.
  void RingAttack();
  void LaserAttack(int lasers);
  // Outside the Walk state an attack is dropped: no charge circle, no lock-on, the count back to 0.
  void ClearAttackOutsideWalk();

 private:
  GrayAlienTask(int x, int y, MapData* map);
};

class GrayAlienGoldTask : public GrayAlienTask {
 public:
  // The pilot's jump.
  static constexpr int32_t kPilotPhase = -1;
  static constexpr int32_t kPilotFlightFrames = 60;

  // `appearing` 1 the stage form (hit circle, Appear, phase 0); 0 the pilot form the final boss makes (no
  // hit shape, Walk, phase -1: it jumps clear first). Variant 0 Greylien Goldo, 1 Greylien Shadow.
  // Registered in update layer 2; nullptr when the layer is full (nothing is left, so the boss's count of
  // living aliens simply does not see it).
  static GrayAlienGoldTask* Spawn(int x, int y, MapData* map, uint8_t appearing, uint8_t variant);

  void Update() override;
  void Behave() override;
  void Draw() override;
  void OnHit() override;

  uint8_t showLanding = 0;  // the red landing square
  double landingX = 0, landingY = 0;
  double hopOffset = 0;  // raises the sprite during the pilot jump
  double hopSpeed = 0;
  double hopGravity = 0;
  uint8_t variant;

 private:
  GrayAlienGoldTask(int x, int y, MapData* map, uint8_t appearing, uint8_t variant);
  void PilotJump();
  void ChooseLanding();
};
