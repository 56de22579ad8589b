// A burning tile: it ignites, hurts the player on touch while it burns, and goes out when a teleport
// shock wave touches it or its tile is dug.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class LayerData;

class FireTask : public Character {
 public:
  // Starts a fire on the tile whose top-left corner is (x, y) in field pixels, registered in update
  // layer 6; nullptr when the layer has no room (the fire is then destroyed at once).
  static FireTask* Start(int x, int y, MapData* map);

  // The fire itself, not registered; every fire counts in StageState::fireCount while it exists.
  FireTask(int x, int y, MapData* map);
  ~FireTask() override;
  FireTask(const FireTask&) = delete;
  FireTask& operator=(const FireTask&) = delete;

  void Update() override;
  void Draw() override;

  // Phases.
  static constexpr int32_t kIgniting = 0, kBurning = 1, kDying = 2;

  uint8_t warnBlink = 0;
  int32_t tileClass = 0;
  int32_t lastTileClass = 0;
  int32_t tileIndex = -1;  // -1 off the field: nothing there is read or written

 private:
  LayerData* Layer() const;
  void SetBurning(uint8_t value);
};
