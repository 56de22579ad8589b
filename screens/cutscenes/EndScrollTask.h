// The story ending's backdrop: a column of the ending picture repeated across the screen and scrolling
// left, until the script's word brings in the closing picture, which stops at x 180.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

// Word: waits for 1, writes 2 once the closing picture stands in place. Registers itself in update layer
// 8; draw list 15.
class EndScrollTask : public Character {
 public:
  EndScrollTask(MapData* map, int32_t* word);
  void Update() override;
  void Draw() override;

  int32_t* word;
  uint8_t scrolling = 1;
  int32_t scrollX = 0;
  int32_t finalX = 840;
  uint8_t finalMoving = 0;
};
