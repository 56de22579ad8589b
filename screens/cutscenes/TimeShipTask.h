// The time ship of the cutscenes: its arrival, landing and lift-off (TimeShipTask), the ramp below its door
// (TimeShipDoorBottomTask) and its parked, damaged form (TimeShip2Task).
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "screens/cutscenes/TimeShipLayout.h"

// Phases of the flying ship (Character::phase).
namespace TimeShipPhase {
enum : int32_t { Arrival = 0, Descent = 1, Landed = 2, Damaged = 3, LiftOff = 4, Departure = 5 };
}  // namespace TimeShipPhase

class TimeShipTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 6). The progress word is the script's: the ship writes 2
  // once landed and open and 15 once gone; the script writes 3 (under fire), 4 (damaged), 5 (leave).
  // For map kinds 250 and 262 it starts landed with its door open. While it stands landed and open, the
  // scripted players at its side door's height are hidden inside its hull, drawn whole over it at the door
  // and back in their own draw list once clear of it (see LayTheCastAtTheDoor).
  TimeShipTask(int32_t* progress, MapData* map);
  void Update() override;
  void Draw() override;

  int32_t* progress;
  int32_t glow = 255;
  int32_t landY = 200;
  int32_t shadowAlpha = 0;
  int32_t doorCellX = 0;
  int32_t hatchCellX = time_ship::kHatchCellX;
  uint8_t whiteFlash = 0;

 private:
  void Arrive();
  void Descend();
  void StandLanded();
  void FireBarrage();
  void LiftOff();
  void Depart();
  void LayTheCastAtTheDoor();
  int32_t ShadowFromGlow() const { return (255 - glow) / 4 + 20; }
};

class TimeShipDoorBottomTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 14); goes once the ship's phase passes Landed. The
  // ship's phase word outlives the ramp: the ship ends only after lifting off.
  TimeShipDoorBottomTask(int x, int y, const int32_t* shipPhase, MapData* map);
  void Update() override;

  const int32_t* shipPhase;
};

class TimeShip2Task : public Character {
 public:
  // The parked ship with its shadow; registers itself in update layer 8 (draw list 14).
  TimeShip2Task(int ignoredX, int ignoredY, MapData* map);
  void Update() override;
  void Draw() override;
};
