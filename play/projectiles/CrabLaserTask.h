// The crab alien's beam: a straight line from the crab's centre to the near edge of the first wall along
// its facing (within the play area, x 40..800, y 80..600). It blinks harmlessly while the crab charges,
// burns while the crab's state word reads 1 and ends when the word reads 2; a word below 0 (the crab has
// left its walk), a crab that is gone, or the player down removes it in the same frame.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class CrabLaserTask : public Character {
 public:
  // Phases.
  static constexpr int32_t kWarmingUp = 0, kFiring = 1;

  // Makes the beam from (x, y), the crab's centre in field pixels, along `direction` (a Direction), reading
  // the crab's state word through `ownerState`, and registers it with the hazards; nullptr when that
  // layer is full (the crab's attack then runs its course without a beam).
  static CrabLaserTask* Fire(int x, int y, int direction, MapData* map, int32_t* ownerState);

  ~CrabLaserTask() override;
  CrabLaserTask(const CrabLaserTask&) = delete;
  CrabLaserTask& operator=(const CrabLaserTask&) = delete;

  void Update() override;
  void Draw() override;

  // The owner's link to its beam: cleared when the beam goes. The owner, when it goes first, calls
  // OwnerGone so that the beam never reads a word that no longer exists.
  void LinkOwner(CrabLaserTask** ownerLink) { ownerLink_ = ownerLink; }
  void OwnerGone();

  int32_t thickness = 2;
  int32_t* ownerState;
  int32_t endX, endY;

 private:
  CrabLaserTask(int x, int y, int direction, MapData* map, int32_t* ownerState);

  CrabLaserTask** ownerLink_ = nullptr;
};
