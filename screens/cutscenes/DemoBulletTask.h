// A cutscene bullet that flies to a point and bursts there; it hurts nobody.
#pragma once

#include "framework/Character.h"

class DemoBulletTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 8); flies from (x, y) toward the target at the speed
  // (straight down when the target is the start).
  DemoBulletTask(double x, double y, double targetX, double targetY, double speed, MapData* map);
  void Update() override;
  void Draw() override;

  double targetX, targetY;
};
