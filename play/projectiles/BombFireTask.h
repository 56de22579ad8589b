// One 20-pixel segment of a bomb's flame arm. The arm's front advances a segment per frame along its row
// or column, up to the bomb's range; it stops before the first wall and at another bomb, which it sets
// off. Each segment burns for twice the range in frames. Flames hurt only the player (they are hazards);
// they change no tile and do nothing to aliens.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class LayerData;
class MapData;

class BombFireTask : public Character {
 public:
  // Makes the segment whose top-left corner is (x, y) (field pixels) running in `direction` (a Direction)
  // and registers it with the hazards. A segment whose centre lies on a wall, or on a bombed tile (whose
  // flag it clears, setting that bomb off), is born dead. nullptr when the layer is full.
  static BombFireTask* Spread(int x, int y, int direction, int segment, MapData* map, uint8_t variant);

  void Update() override;

  int32_t segment;   // 1 next to the bomb, one more for each further segment
  int32_t baseCell;  // srcX of its first animation cell
  uint8_t variant;
  int32_t range;

 private:
  BombFireTask(int x, int y, int direction, int segment, MapData* map, uint8_t variant);
  LayerData* Layer() const;
  void BecomeMiddle();
};
