// One segment of a golem's arm: a small stone that hurts the player on touch (a hazard). The first segment
// hangs on the golem's body, every other one on the segment before it; each sets itself at the arm's
// spacing from its parent, bent toward the player while the golem walks and straightening while it is in a
// hole. The last segment is the hand, which charges and fires at the player while the golem is trapped.
// When the golem is defeated the segments blink out one after another from the body to the hand.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/Character.h"

class MapData;

class GolemArmTask : public Character {
 public:
  // Hazards: the collision pass hurts the player who touches one.
  static constexpr int kLayer = 7;
  // Index of the hand: arms of 14 segments for the Golemien, 19 for the Golemien Dark.
  static constexpr int32_t kLastIndex[2] = {13, 18};
  // Values of the body's mode word.
  static constexpr int32_t kModeDefeated = -1, kModeWalking = 0, kModeInHole = 1;

  // Makes a segment at (x, y) hanging on (*parentX, *parentY) along *parentAngle, reading the body's arm
  // spacing and mode words, and registers it in the hazard layer; nullptr (nothing left) when that layer is
  // full, so the arm simply ends there. `owner` keeps alive whatever the pointers point into that is not a
  // segment (the body's words), so that no segment ever reads freed memory, whatever goes first.
  static GolemArmTask* Spawn(int x, int y, double* parentX, double* parentY, double* parentAngle, double* spacing,
                             int index, int32_t* mode, MapData* map, uint8_t variant, std::shared_ptr<void> owner);

  void Update() override;
  void Draw() override;

  bool IsHand() const { return index == lastIndex; }

  int32_t index;
  double* parentX;
  double* parentY;
  double* parentAngle;
  // The segment's direction from its parent is Character::angle: parent angle + bend.
  double bend = 0;  // at most 15 degrees either way
  double* spacing;
  int32_t* mode;
  double scale = 0;  // 0 when made, 1 when grown
  int32_t lastIndex;
  uint8_t variant;
  double chargeRadius = 0;
  int32_t chargeAlpha = 0;  // additive strength of the hand's charge circle; 0 hides it
  // The hand counts its firing cycle in Character::hurtTimer.

 private:
  GolemArmTask(int x, int y, double* parentX, double* parentY, double* parentAngle, double* spacing, int index,
               int32_t* mode, MapData* map, uint8_t variant, std::shared_ptr<void> owner);
  void Grow();
  void FollowPlayer();
  void Straighten();
  void Fade();
  void HangOnParent();
  void HandFire();

  std::shared_ptr<void> owner_;
};
