// The player on the field: walking the tile grid, digging and filling, shooting, shield, teleport and
// flash fill, damage and death; and the soul that rises after death.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class PlayerTask : public Character {
 public:
  // The live player of a stage, as the scene builder makes it (update layer 1, draw list 9).
  explicit PlayerTask(MapData* map);
  // A cutscene's scripted player, driven by the command word.
  PlayerTask(int x, int y, int facing, int32_t* command, int character, MapData* map);
  ~PlayerTask() override;
  void Update() override;
  void Draw() override;

  uint8_t busy = 0;
  int32_t moveFrames = 0;
  int32_t shotRefillFrames = 0;
  int32_t shotPose = 0;
  int32_t digFrames = 0;
  int32_t teleportBlink = 0;
  int32_t flashLevel = 0;
  uint8_t firstFrame = 1;
  uint8_t scripted = 0;
  int32_t* command = nullptr;
  int32_t inputNow = 0;
  int32_t inputBefore = 0;
  uint8_t endingIdle = 0;
};

class PlayerSoulTask : public Character {
 public:
  PlayerSoulTask(int x, int y, MapData* map, int picture);
  void Update() override;
  void Draw() override;
};
