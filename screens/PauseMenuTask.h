// The pause menu over a halted stage: resume, the options screen, or back to the title; while it is
// open F8 hides it and F9 asks for a screenshot.
#pragma once

#include <cstdint>

#include "framework/Character.h"

namespace PauseMenuPhase {
enum : int32_t { Menu = 0, ToTitle = 1, OptionsOpen = 2 };
}  // namespace PauseMenuPhase

class PauseMenuTask : public Character {
 public:
  PauseMenuTask();
  void Draw() override;
  void Update() override;

  int32_t cursor = 0;
  int32_t pulse = 255;
  int32_t backdrop = 160;
  uint8_t optionsDone = 1;
  uint8_t shown = 1;

 private:
  // True when the menu closed itself (resume) in this update.
  bool UpdateMenu();
};
