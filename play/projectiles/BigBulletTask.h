// The big ball: a large spinning ball that flies straight, passes through the shield, and bursts into a
// ring of 24 small bullets when its centre leaves the view.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class BigBulletTask : public Character {
 public:
  // Bullets in the burst ring.
  static constexpr int kBurstCount = 24;

  // Makes a ball centred on (x, y) flying along `angle` at `speed`, its picture turned by `spin` radians
  // (it turns 5 degrees more every frame), and registers it in the enemy-bullet layer; nullptr when that
  // layer is full. Aliens throw it from their centre toward the player's centre at speed 4.0.
  static BigBulletTask* Spawn(int x, int y, double angle, double spin, MapData* map, double speed);

  void Update() override;
  void Draw() override;

  double spin;
  int32_t burstRow = 20;  // colour row of the burst bullets

 private:
  BigBulletTask(int x, int y, double angle, double spin, MapData* map, double speed);
  void Burst();
};
