// A cherry petal of the story ending, tumbling down the screen and drifting to either side.
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "platform/Platform.h"

class MapData;

// Registers itself in update layer 8; draw list 4. Drawn in field pixels like any sprite.
class SakuraTask : public Character {
 public:
  SakuraTask(int x, int y, GraphicHandle endingPicture, uint8_t mirrored);
  void Update() override;

  // A petal just above the top of the view at a random x, mirrored at random (the mirror drawn after the
  // x), as the ending drops them.
  static SakuraTask* Drop(MapData* map);
};
