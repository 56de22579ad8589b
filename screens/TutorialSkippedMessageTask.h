// The bar at the start of a story stage that names the control of an ability whose tutorial was skipped.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class TutorialSkippedMessageTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 2) and clears RunState::tutorialSkipped. A stage without
  // a message (any but 1, 4, 7, 10, 13, 16 and 22) ends it at once, unseen.
  explicit TutorialSkippedMessageTask(int32_t stage);
  void Update() override;
  void Draw() override;

  char text[120] = {};
  char keyNames[256][12] = {};
};
