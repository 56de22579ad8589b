// The player's shield: a ring that opens while the shield key is held and blocks small bullets, with
// its gauge drawn as a circular meter.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class PlayerTask;

class ShieldTask : public Character {
 public:
  // Registers itself in update layer 5. `command` is the scripted player's input word, or null for the
  // live player (who is read from the frame's input word). Loads its three gauge pictures,
  // "./data/graphics/gauge1.png" (ring background), "gauge2.png" (filled part) and "gauge3.png" (empty).
  ShieldTask(MapData* map, int32_t* command);
  ~ShieldTask() override;
  void Update() override;
  void Draw() override;

  // The player stops feeding this shield its word (the shield then reads the key as not held).
  void Detach();

  int32_t fillPicture = 0;
  int32_t emptyPicture = 0;
  double gauge = 100;
  int32_t rechargeWait = 0;
  int32_t gaugeAlpha = 0;
  int32_t red = 33, green = 99, blue = 45;
  double drainFrames;
  int32_t rechargeDelay;
  int32_t emptyFrames = 0;
  int32_t* command;

  // Made for a scripted player (its word, or nothing once that player is gone).
  uint8_t scriptedOwner;
  PlayerTask* owner = nullptr;
};
