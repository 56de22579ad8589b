// A line of fires spreading from a stomp of the final boss's leg: every 6 frames it moves one tile in its
// direction and lights that tile, until it has lit `count` tiles or meets a tile that is not floor. It is
// never drawn.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class SetStompFire : public Character {
 public:
  static constexpr int32_t kStepFrames = 6;

  // A line from the field point (x, y) in a Direction, registered in update layer 8; nullptr when that
  // layer is full. A line that starts on a complete hole ends at once.
  static SetStompFire* Spawn(double x, double y, MapData* map, int direction, int count);

  void Update() override;

  int32_t placed = 0;
  int32_t count;

 private:
  SetStompFire(double x, double y, MapData* map, int direction, int count);
  int ClassHere() const;
};
