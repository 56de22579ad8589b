// The golem (Golemien, and the Golemien Dark that seeks out holes and fills them): a walker with no attack
// of its own, from whose body two jointed arms of GolemArmTask segments grow. The arms stand out to its
// sides, turn with it and reach toward the player, hurting on touch; while the golem is trapped they draw
// in and sweep slowly, and their hands fire at the player. A buried golem turns inert: its arms blink out
// from the body to the hands, and body and segments stay registered until the scene ends.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/Collision.h"
#include "play/aliens/Alien.h"

// The words of a golem that its arm segments read: where each arm starts, its direction, the spacing of
// the segments and the mode (GolemArmTask::kMode*). The body and every segment share them, so a segment
// never reads a body that is gone, whatever is destroyed first.
struct GolemArmWords {
  Point armRoot[2];
  double armAngle[2] = {0.0, M_PI};
  double armSpacing = 9.0;
  int32_t armMode = 0;
};

class GolemienTask : public Alien {
 public:
  // Variant 0 Golemien (hole-wary walk), 1 Golemien Dark (hole-seeking walk, fills holes). Registered in
  // update layer 2; nullptr when the layer is full (nothing is left).
  static GolemienTask* Spawn(int x, int y, MapData* map, uint8_t variant);
  // If the body is ever destroyed before its arms, they fade as after a defeat.
  ~GolemienTask() override;

  void Update() override;
  void Behave() override;

  int32_t tileAhead = 0;
  int32_t armTimer = -1;  // -1 until the arms exist, then frames since
  double armTarget[2] = {0.0, M_PI};
  int32_t lastFacing = kDirDown;
  int32_t lastState = AlienAppear;
  uint8_t inert = 0;  // set once the body was defeated: neither updated nor drawn any more
  uint8_t variant;
  // armRoot, armAngle, armSpacing and armMode.
  const std::shared_ptr<GolemArmWords> arms;

 private:
  GolemienTask(int x, int y, MapData* map, uint8_t variant);
  void TurnTargetsWithFacing();
  void SweepTargets();
  void SwingArms();
  void StretchArms();
};
