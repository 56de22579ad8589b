// The aliens' UFO of the cutscenes: it swoops in, opens its hatch, beams aliens down, fires lasers and a
// volley of fire shots, hovers over the player shooting, shakes, crashes and lets its pilot out, on the
// orders of the script's word.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// Phases (Character::phase).
namespace UfoPhase {
enum : int32_t {
  Waiting = -1,
  SwoopIn = 0,
  OpenHatch = 1,
  AwaitOrder = 2,
  DropAliens = 3,
  Leave = 4,
  Lasers = 5,
  FireVolley = 6,
  HoverAndShoot = 7,
  Damaged = 8,
  Crashed = 9,
  Released = 10,
  Idle = 11,
};
}  // namespace UfoPhase

class DemoUfoTask : public Character {
 public:
  // Registers itself (update layer 8, or 2 among the aliens for map kind 209) with the set-up of the map's
  // kind. Its word is slots[word] of the script's 11; the word after it (slots[word + 1]) is handed to one
  // alien the UFO makes as that alien's command word, and is none when `word` is the last slot.
  DemoUfoTask(double x, double y, int32_t (&slots)[11], int word, MapData* map);
  void Update() override;
  void Draw() override;

  int32_t* progress;
  int32_t* nextWord;  // the word after the UFO's own, nullptr past the last slot
  int32_t doorHeight = 40;
  int32_t lightCellX = 120;
  double shadowY = 140;
  int32_t shadowAlpha = 0;
  int32_t beamWidth = 0;
  double ringRadius = 0;
  int32_t ringAlpha = 0;
  uint8_t blink = 0;

 private:
  int32_t Kind() const;
  void SwoopIn();
  void OpenHatch();
  void AwaitOrder();
  void DropAliens();
  void Leave();
  void FireLasers();
  void FireVolley();
  void HoverAndShoot();
  void ShakeDamaged();
  void CrashedWreck();
  void Released();
  void MakeAliens();
  void Shake();
  void Rubble();
};
