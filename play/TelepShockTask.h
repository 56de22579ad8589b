// One shock wave of a teleport: pushes the aliens it touches away from the landing tile.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class TelepShockTask : public Character {
 public:
  // (x, y) is the centre of the tile; code: 2 up, 3 down, 4 right, 5 left, 6 centre. Registers itself in
  // update layer 4.
  TelepShockTask(double x, double y, MapData* map, int code);
  void Update() override;
  void Draw() override;

  double rotation = 0;
};
