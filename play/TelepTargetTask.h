// The teleport target: finds where a teleport would land (the nearest alien in line, else a free floor
// tile ahead) and shows the cursor there.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class TelepTargetTask : public Character {
 public:
  // Registers itself in update layer 8; a cursor made while another exists ends at once.
  explicit TelepTargetTask(MapData* map);
  ~TelepTargetTask() override;
  void Update() override;
  void Draw() override;

  // Computes the target, places the cursor on it and returns whether there is one.
  bool FindTarget();

  // Cursors alive in the scene.
  static int LiveCount();

  double scale = 1.0;
  double angle = 0.0;
  int32_t tintRed = 160, tintGreen = 255, tintBlue = 0;
  uint8_t lockFlash = 0;
  uint8_t wasAiming = 0;
};
