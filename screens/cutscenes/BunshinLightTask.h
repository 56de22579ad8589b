// A light that glides from the middle of the field to a tile and turns into a Flylien there.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class BunshinLightTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 8) at (420, 250); it glides to (targetX, 250) in 40
  // moves. With `noAlien` set it fades on its tile without making an alien.
  BunshinLightTask(int ignoredX, int ignoredY, double targetX, int ignored, MapData* map, uint8_t noAlien);
  void Update() override;
  void Draw() override;

  // The light's radius is `width`.
  uint8_t noAlien;
  double startX = 420, startY = 250;
  double targetX;
  double targetY = 250;
};
