// The bomb-laying aliens, Bombalien and Bomberlien Night: a hole-seeking walk with a pull toward the
// player; every sixth junction (the first time the fourth) a bomb run begins, and at each of the next three
// junctions more than 30 walking frames into the run a bomb is laid on the tile the alien leaves, unless
// that tile burns or holds a bomb already. The alien flashes orange during a run. The night variant lays
// bombs of a longer reach and answers a shot with two two-step bullets.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class BomberlienTask : public Alien {
 public:
  // Builds the stage form (variant 0 Bombalien, 1 Bomberlien Night) and registers it in update layer 2;
  // nullptr when the layer is full (the alien is then destroyed at once).
  static BomberlienTask* Spawn(int x, int y, MapData* map, uint8_t variant);

  void Update() override;
  void Draw() override;
  void Behave() override;
  void OnHit() override;

  int32_t steps = 3;  // junction choices since the last bomb run
  uint8_t variant;
  int32_t laying = 0;
  int32_t layFrames = 0;
  int32_t bombsTried = 0;

 private:
  BomberlienTask(int x, int y, MapData* map, uint8_t variant);
  // What happens at a junction: the bomb run, then the choice.
  void Junction();
  void LayBombIfFree();
  void EndRun();
  // The hole-seeking weights with +20 toward the player.
  static void BomberWeights(Alien& alien, int32_t weights[4]);
};
