// The player on the field: walking the tile grid, digging and filling, shooting, shield, teleport and
// flash fill, damage and death; and the soul that rises after death.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class ShieldTask;

// The sheet of a PlayerCharacter (0 Kyo, 1 Kebiishi, 2 Molly); 0 for any other value.
int PlayerSheet(int32_t character);

// Moves a grid-walking coordinate by its velocity's alignment rule: a step ends exactly on the next tile
// line. Returns the new coordinate and clears the velocity when the line is reached. Positions left of or
// above the field's origin are rounded toward minus infinity, so a step into column 0 or row 0 stops there.
void AlignToGrid(double& position, double& velocity, int32_t moveFrames);

class PlayerTask : public Character {
 public:
  // The cast's own draw list.
  static constexpr int kDrawList = 9;

  // The live player of a stage, as the scene builder makes it (update layer 1, draw list 9). The caller
  // registers it.
  explicit PlayerTask(MapData* map);
  // A cutscene's scripted player, driven by the command word. The caller registers it.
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

  // The PlayerCharacter whose sheet the player wears (-1 for none).
  int32_t character = -1;
  // The shield this player made; the shield forgets the player if it goes first, and the player detaches
  // the shield from its input word when it goes first.
  ShieldTask* shield = nullptr;

 private:
  // What the live and the scripted player share: map, sheet, cell, hit box, facing, draw list.
  void SetUp(MapData* map, int character, int facing);
  bool Pressed(int32_t mask) const { return (inputNow & mask) != 0 && (inputBefore & mask) == 0; }
  bool Held(int32_t mask) const { return (inputNow & mask) != 0; }
  bool FloorAt(double fx, double fy) const;
  void UnlockAbilities();
  void TryTeleport();
  void RunFlashFill();
  void TryShot();
  void ReadMovementKeys();
  void DigOrFill();
  void ChooseCell();
};

class PlayerSoulTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 6).
  PlayerSoulTask(int x, int y, MapData* map, int picture);
  void Update() override;
  void Draw() override;

  int32_t alpha = 0;
};
