// The charging aliens: two kinds on the hole-wary walk that stop at their second junction and then at
// every sixth to charge in place and fire at the player. The Sanmeterien (FlatWoodsAlienTask) grows a
// spinning ball over its head for a second and throws it (the ball bursts into 24 bullets when it leaves
// the view); the Gingalien (GingalienTask) charges for half a second and fires three lasers in a fan of
// 25 degrees either side of the player. Any state but Walk ends the attack; the next one comes six
// junctions later.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"
#include "play/aliens/ShootingWalkers.h"

class FlatWoodsAlienTask : public Alien {
 public:
  // Phase of the walk while attacking; the ball grows over frames 0..59, is thrown at 60, and the walk
  // resumes at 80.
  static constexpr int32_t kAttackPhase = 2;
  static constexpr int32_t kThrowFrame = 60, kAttackEnd = 80;

  // The stage form, registered in update layer 2; nullptr when the layer is full (nothing is left).
  static FlatWoodsAlienTask* Spawn(int x, int y, MapData* map);

  void Update() override;
  void Draw() override;
  void Behave() override;

  int32_t steps = 4;  // moves chosen at junctions since the last attack
  int32_t attackFrame = 0;
  int32_t tileAhead = 0;
  double ballScale = 0.0;  // size of the ball held over its head (1.0: the full 80 x 80 cell)
  double ballSpin = 0.0;   // its turn in radians

 private:
  FlatWoodsAlienTask(int x, int y, MapData* map);
  void Attack();
};

// The Gingalien shares the shooting walkers' fields, their update (the attack cleared outside Walk) and
// their charge-circle draw, in blue.
class GingalienTask : public ShootingWalker {
 public:
  // The lasers leave at the attack's 30th frame; the walk resumes at 50.
  static constexpr int32_t kFanFrame = 30, kAttackEnd = 50;

  // The alien itself, not registered (the boss's summoning beam makes it too).
  GingalienTask(int x, int y, MapData* map);
  // Every Gingalien destroyed, however it was made, counts one summon of the boss's second kind less.
  ~GingalienTask() override;
  // The stage form, registered in update layer 2; nullptr when the layer is full (nothing is left).
  static GingalienTask* Spawn(int x, int y, MapData* map);

  void Update() override;
  void Behave() override;

 protected:
  // The fan: three Straight lasers at 25 degrees above the aim, on it and below it, speed 5.0.
  void FireVolley() override;
  void ScriptedStep() override { CommandStep(); }
  void AttackStep() override { Attack(); }

 private:
  void Attack();
};
