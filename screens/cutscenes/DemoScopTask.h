// The shovel Kebiishi drops in the dig lesson: it falls into place and lies there until the script takes it.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class DemoScopTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 6) at (400, 200), falling; goes when the word is 1.
  DemoScopTask(int32_t* order, MapData* map);
  void Update() override;

  int32_t* order;
  double startY = 200;
};
