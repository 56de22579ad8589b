// The crab alien (Clublien): it walks toward the player's row or column; when the player stands in its line
// of fire (within 20 pixels of its row or column, ahead along its facing, with no wall between), it stops,
// charges (a red circle) and fires a beam from itself to the next wall: harmless for 50 frames, then
// burning for 40. Leaving its walk takes the beam away at once.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class CrabLaserTask;

class CrabalienTask : public Alien {
 public:
  // Phase of the walk while attacking.
  static constexpr int32_t kAttackPhase = 2;
  // Frames of the attack: the beam is made at 0, burns from 50 and ends at 90.
  static constexpr int32_t kBeamBurns = 50, kAttackEnd = 90;

  // The stage form, registered in update layer 2; nullptr when the layer is full.
  static CrabalienTask* Spawn(int x, int y, MapData* map);
  // Lowers the final boss's count of summoned aliens, and takes its beam with it.
  ~CrabalienTask() override;
  CrabalienTask(const CrabalienTask&) = delete;
  CrabalienTask& operator=(const CrabalienTask&) = delete;

  void Update() override;
  void Draw() override;
  void Behave() override;

  int32_t tileAhead = 0;
  int32_t attackFrame = 0;
  int32_t cooldown = -120;  // frames since the last attack; an attack needs more than 60
  double chargeRadius = 0.0;
  int32_t chargeAlpha = 0;
  int32_t laserState = 0;  // shared with its beam: 0 warming up, 1 firing, 2 finished, -1 cancel

  // Whether the player stands in its line of fire along its facing.
  bool PlayerInLineOfFire() const;

 private:
  CrabalienTask(int x, int y, MapData* map);
  void Junction();
  void Attack();
  void TileAheadWallStop();
  static void CrabWeights(Alien& alien, int32_t weights[4]);

  CrabLaserTask* laser_ = nullptr;  // its beam while that exists
};
