// The Vaderlien: it walks the hole-wary walk and stops at its second junction, then at every sixth, for a
// burst of 15 bullets scattered 50 degrees either side of the player, fast red and slow blue by turns. A
// shot costs the player two bullets thrown back: they fly off diagonally behind it, stop, and
// come back at the player.
#pragma once

#include <cstdint>

#include "play/aliens/ShootingWalkers.h"

// The two diagonals behind a Direction, in the order the bullets thrown back leave: Up gives pi/4 and
// 3pi/4, Down -3pi/4 and -pi/4, Right 3pi/4 and 5pi/4, Left -pi/4 and pi/4.
void ThrowBackAngles(int direction, double& first, double& second);

// It shares the shooting walkers' fields, their update (the burst dropped outside Walk and while the player
// is down) and their charge-circle draw, in grey.
class VaderienTask : public ShootingWalker {
 public:
  // The burst: the charge runs 0..29, a bullet leaves on every even frame from 30 to 58, the walk resumes
  // at 70.
  static constexpr int32_t kFirstShot = 30, kLastShot = 58, kBurstEnd = 70;

  // The alien itself, not registered (the boss's summoning beam makes it too).
  VaderienTask(int x, int y, MapData* map);
  // Every Vaderlien destroyed, however it was made, counts one summon of the boss's first kind less.
  ~VaderienTask() override;
  // The stage form, registered in update layer 2; nullptr when the layer is full (nothing is left).
  static VaderienTask* Spawn(int x, int y, MapData* map);

  void Update() override;
  void Behave() override;
  // The two bullets thrown back on the first frame of a stun.
  void OnHit() override;

 protected:
  // One bullet of the burst, for the burst frame it is called on.
  void FireVolley() override;
  // The cutscene form stands.
  void ScriptedStep() override { vx = vy = 0; }
  void AttackStep() override { Burst(); }

 private:
  void Burst();
};
