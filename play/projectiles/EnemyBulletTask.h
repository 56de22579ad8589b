// The small enemy bullet: flies straight at a fixed speed, hurts the player it touches (the bullet flies
// on) and is stopped by the shield.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class EnemyBulletTask : public Character {
 public:
  // Makes a bullet centred on (x, y) flying along `angle` (radians from +x, growing toward +y) at `speed`
  // pixels per frame, showing the colour row `colourRow` of the shared sheet (20 red, 40 blue), and
  // registers it in the enemy-bullet layer. Returns nullptr when that layer is full (nothing is left).
  // Aliens fire from their centre ((int)x + 20, (int)y + 20), row 20 or 40, speed 4.0 or 3.0.
  static EnemyBulletTask* Spawn(int x, int y, double angle, MapData* map, int colourRow, double speed);

  void Update() override;
  void Draw() override;

 private:
  EnemyBulletTask(int x, int y, double angle, MapData* map, int colourRow, double speed);
};
