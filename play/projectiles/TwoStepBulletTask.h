// The two-step bullet: it slows to a stop, waits, turns toward the player once and speeds up again. While
// it is thrown out of the view it is drawn pinned to the view's edge (where it cannot be touched). Its
// laser variant (colour row 480) turns into a straight laser aimed at the player instead of setting off.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class TwoStepBulletTask : public Character {
 public:
  // Phases of its flight.
  static constexpr int32_t kSlowing = 0, kWaiting = 1, kSecondRun = 2;
  // The colour row that makes the laser variant.
  static constexpr int kLaserRow = 480;

  // Makes a bullet centred on (x, y) starting along `angle` at `initialSpeed`, losing |accel| per frame
  // until it stops; after an 8-frame wait it aims at the player's centre and speeds up by |accel| per frame
  // to `maxSpeed` (the laser variant fires a laser of that speed instead). Registers it in the enemy-bullet
  // layer; nullptr when that layer is full. Aliens fire pairs from their centre: initial speed 4.5,
  // accel 0.1, maxSpeed 4.0 with row 20 or 40, 5.0 with row 480.
  static TwoStepBulletTask* Spawn(int x, int y, double maxSpeed, double angle, double accel, MapData* map,
                                  int colourRow, double initialSpeed);

  void Update() override;
  void Draw() override;

  double speed;
  double maxSpeed;
  double accel;
  double heading;
  double waitFrames = 8.0;
  uint8_t pinToView = 1;
  double shownX, shownY;  // where it is drawn: its position, clamped into the view while pinToView is set
  uint8_t laserVariant;

 private:
  TwoStepBulletTask(int x, int y, double maxSpeed, double angle, double accel, MapData* map, int colourRow,
                    double initialSpeed);
  void Fly();
};
