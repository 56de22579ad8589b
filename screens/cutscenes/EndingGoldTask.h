// The golden alien of the arcade ending: on the script's word it blinks, bursts, and reports once the
// smoke has cleared.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

// Word: waits for 1, writes 2 120 frames after its burst and leaves. At (400, 160), the cell
// (120, 0, 40 x 60) of the map picture "alien25". Registers itself in update layer 8; draw list 11.
// Drawn in field pixels with its ground shadow.
class EndingGoldTask : public Character {
 public:
  EndingGoldTask(MapData* map, int32_t* word);
  void Update() override;
  void Draw() override;

  int32_t* word;
};
