// The two fire shots that set tiles alight: the fire UFO's shot, which flies straight from a point to its
// tile, and the thrown flame, which shoots up out of the screen and falls back onto its tile. Both blink
// a red square on the tile they will land on.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class FireBulletTask : public Character {
 public:
  // From (x, y) to the target point (the centre of the landing tile), in field pixels; registered in
  // update layer 8. nullptr when the layer has no room (the shot is then destroyed at once).
  static FireBulletTask* Start(double x, double y, double targetX, double targetY, MapData* map);

  FireBulletTask(double x, double y, double targetX, double targetY, MapData* map);
  void Update() override;
  void Draw() override;

  // Phases: a warning on the spot, then the flight.
  static constexpr int32_t kWarning = 0, kFlight = 1;
  static constexpr int kWarningFrames = 20;
  static constexpr int kFlightFrames = 40;

  double startX, startY;
  double targetX, targetY;
};

class FireBulletBandelTask : public Character {
 public:
  // Thrown from (x, y) onto the tile whose centre is the target point; registered in update layer 8.
  // nullptr when the layer has no room (the flame is then destroyed at once).
  static FireBulletBandelTask* Start(double x, double y, double targetX, double targetY, MapData* map);

  FireBulletBandelTask(double x, double y, double targetX, double targetY, MapData* map);
  void Update() override;
  void Draw() override;

  // Phases: rising out of the screen, then falling onto the target.
  static constexpr int32_t kRising = 0, kFalling = 1;
  static constexpr double kSpeed = 15;
  static constexpr int kRiseFrames = 40;

  double targetX, targetY;
  int32_t falling = 0;
  int32_t targetTile = -1;  // -1 off the field
};
