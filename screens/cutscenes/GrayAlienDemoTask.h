// The gray alien of the late story that blinks and bursts on the script's order.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class GrayAlienDemoTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 11) at (400, 240). The order word: the script writes 1
  // (blink and burst); the alien writes 2 once it is gone.
  GrayAlienDemoTask(int32_t* order, MapData* map);
  // Frees nothing and writes nowhere.
  ~GrayAlienDemoTask() override = default;
  void Update() override;
  void Draw() override;

  int32_t* order;
};
