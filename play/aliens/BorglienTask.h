// The Borglien: the hole-wary walk of the shooting walkers; at its second junction and every sixth after
// it stops, charges (a blue circle) and fires three straight lasers at the player, 25 frames apart. Its
// sheet has a row of its own for facing left instead of the mirrored right-facing row.
#pragma once

#include <cstdint>

#include "play/aliens/ShootingWalkers.h"

class BorglienTask : public ShootingWalker {
 public:
  // Frames of the attack: the charge runs 0..29, lasers leave at 30, 55 and 80, the walk resumes at 90.
  static constexpr int32_t kFirstLaser = 30, kSecondLaser = 55, kThirdLaser = 80, kLaserAttackEnd = 90;
  // The row of its sheet that faces left.
  static constexpr int32_t kLeftRow = 240;

  // The stage form, registered in update layer 2; nullptr when the layer is full.
  static BorglienTask* Spawn(int x, int y, MapData* map);
  void Update() override;
  void Behave() override;

 protected:
  // One straight laser at the player's centre.
  void FireVolley() override;
  void ScriptedStep() override { CommandStep(); }
  void AttackStep() override { LaserAttack(); }

 private:
  BorglienTask(int x, int y, MapData* map);
  void LaserAttack();
  void UseLeftFacingRow();
};
