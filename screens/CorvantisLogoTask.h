// The start-up logo of the logo scene: the maker's logo assembles behind sinking wipe bars, holds,
// shakes apart and hands over to the title screen.
#pragma once

#include <cstdint>

#include "framework/Character.h"

namespace LogoPhase {
enum : int32_t { Assemble = 0, Hold = 1, Handover = 2 };
}  // namespace LogoPhase

class CorvantisLogoTask : public Character {
 public:
  // Loads cv_logo.png; starts in Handover (straight to the title) when `straightToTitle`.
  explicit CorvantisLogoTask(bool straightToTitle);
  ~CorvantisLogoTask() override;
  void Draw() override;
  void Update() override;

  int32_t stripHeight[48];
  double tint[3] = {0, 0, 0};
  int32_t alpha = 255;
  int32_t shakeX[8] = {};
  int32_t shakeY[8] = {};
};
