// The beam cannon of the late story: it follows the player's height, charges and fires its beam upward on
// the script's orders.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class DemoBeamCannonTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 11) at x 400, at the published player's height. The
  // order word: 0 follow the player's height, 1 hold, 2 charge, 3 fire, 4 stop firing.
  DemoBeamCannonTask(int ignoredX, int ignoredY, MapData* map, int32_t* order);
  void Update() override;
  void Draw() override;

  int32_t* order;
  uint8_t charging = 0;
  uint8_t firing = 0;
};
