// The Zauzulien's rolling laser: a 1000-pixel beam from a fixed origin. It blinks harmlessly while its
// owner charges, then, once released, turns slowly toward the side where the player stood and hurts the
// player along its whole length (the shield does not stop it) until it has swept for 1100 frames.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class RollingLaserTask : public Character {
 public:
  // Hazards that hurt on touch live in this layer, which runs after the aliens' layer: a beam whose owner
  // cancels it ends in that same frame, shown in it for the last time.
  static constexpr int kHazardLayer = 7;
  // Turn rates in radians per frame: half a turn and a little over while sweeping; a whole turn in madness.
  static constexpr double kTurnRate = 2 * 3.14159265358979323846 / 2200;
  static constexpr double kMadTurnRate = 2 * 3.14159265358979323846 / 1100;
  static constexpr int32_t kSweepFrames = 1100;
  // Values of the state word shared with the owner.
  static constexpr int32_t kWarmingUp = 0, kSweeping = 1, kFinished = 2, kCancel = -1;

  // Makes a beam with its origin at (x, y) pointing along `heading`, sharing the owner's state word and
  // angle, and registers it in the hazard layer. `ownerLink` is the owner's pointer to its beam, which the
  // beam empties when it is destroyed. When the layer is full nothing is made and the owner's state reads
  // finished, so the owner never waits for a beam that does not exist; returns nullptr then.
  static RollingLaserTask* Spawn(int x, int y, double heading, MapData* map, int32_t* ownerState,
                                 double* ownerAngle, RollingLaserTask** ownerLink);
  ~RollingLaserTask() override;
  RollingLaserTask(const RollingLaserTask&) = delete;
  RollingLaserTask& operator=(const RollingLaserTask&) = delete;

  void Update() override;
  void Draw() override;
  // The owner is being destroyed: the beam lets go of its words and is cancelled.
  void Detach();

  double heading;
  double tipX = 0, tipY = 0;
  int32_t thickness = 2;
  double angleToPlayer = 0;
  int32_t* ownerState;
  double* ownerAngle;
  // The turn rate lives in vx.

 private:
  RollingLaserTask(int x, int y, double heading, MapData* map, int32_t* ownerState, double* ownerAngle);
  void MeasureAngleToPlayer();

  RollingLaserTask** ownerLink_ = nullptr;
  int32_t detachedState_ = kCancel;
  double detachedAngle_ = 0;
};
