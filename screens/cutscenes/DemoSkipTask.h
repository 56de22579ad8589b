// The skip banner of a cutscene: three presses of the pause control skip the rest of the scene.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class DemoSkipTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 2), after the runner that made it. The skip word is the
  // runner's: 0 normal, 1 the next press is the script's own (not counted), 2 skipped (written here).
  explicit DemoSkipTask(int32_t* skipWord);
  void Update() override;
  void Draw() override;

  char message[120] = {};
  char keyNames[256][12] = {};
  int32_t* skipWord;
  int32_t presses = 0;
  char circles[10] = {};
  int32_t restX;
};
