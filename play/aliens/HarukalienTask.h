// The Harukalien: a spring-legged walker drawn toward the player that hops over a complete hole in its way
// and, every few junctions, charges and fires a spiral fan of 19 bullets opening to 162 degrees either side
// of the player. Its Beyond variant fires blue bullets and answers a shot with two return bullets. It shares
// the Devilien's fields, drawing, answer to shots and destructor, and stays in the aliens' draw list in the
// air.
#pragma once

#include <cstdint>

#include "play/aliens/DevilienTask.h"

class HarukalienTask : public DevilienTask {
 public:
  // Frames of the spiral fan: one bullet at the aim at 30, then a bullet on each arm every fourth frame up
  // to 66, 18 degrees further out each time; the walk resumes at 80.
  static constexpr int32_t kLastArmFrame = 66;
  static constexpr int32_t kSpiralEnd = 80;
  static constexpr double kArmStep = 0.3141592653589793;

  // The stage form (variant 0 Harukalien on "alien5", 1 Harukalien Beyond on "alien23"), registered in
  // update layer 2; nullptr when the layer is full (nothing is left).
  static HarukalienTask* Spawn(int x, int y, MapData* map, uint8_t variant);

  void Update() override;
  void Behave() override;

 private:
  HarukalienTask(int x, int y, MapData* map, uint8_t variant);
  // One frame of the spiral fan (phase 2).
  void SpiralFan();
};
