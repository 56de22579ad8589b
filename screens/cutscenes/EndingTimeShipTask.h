// The arcade ending's picture: the time ship zooming in and, on the script's word, flying off into the
// distance, with the coloured rings and light streaks it sends out all the while.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

// Word: waits for 1, writes 2 once it has shrunk below half its size. At (400, 300), the cell
// (0, 0, 160 x 190) of the map picture "ending2". Registers itself in update layer 8; draw list 13.
class EndingTimeShipTask : public Character {
 public:
  EndingTimeShipTask(MapData* map, int32_t* word);
  void Update() override;
  void Draw() override;

  int32_t* word;
  double scale = 8;
  double brightness = 255;
  int32_t effectCounter = 0;
};

// A ring of colour opening from the screen centre; its radius is `width`. Registers itself in update
// layer 8; draw list 15, where rings stand in the order they were made, so that each newer (smaller) ring
// lies in front of the older ones and they show as nested bands.
class EndingCircleTask : public Character {
 public:
  EndingCircleTask(int x, int y);
  void Update() override;
  void Draw() override;

  double red = 0, green = 0, blue = 0;
  uint64_t birth;  // rises with every ring made
  static constexpr int32_t redSteps[5] = {33, 41, 74, 91, 115};
  static constexpr int32_t greenSteps[5] = {0, 24, 33, 66, 115};
  static constexpr int32_t blueSteps[5] = {99, 90, 132, 99, 156};
};

// A white streak shooting out from the centre in a random direction, speeding up and tapering behind its
// head. Registers itself in update layer 8; draw list 14.
class EndingLightLineTask : public Character {
 public:
  EndingLightLineTask(int x, int y);
  void Update() override;
  void Draw() override;

  int32_t alpha = 0;
  double speed = 0;
};
