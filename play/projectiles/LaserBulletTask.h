// The laser: a beam whose head flies from its origin, growing to 80 pixels, and hurts the player along its
// whole length; the shield does not stop it. A Straight beam flies until it leaves the view; a Reflect
// beam stops at the edge of the play area and sends one Straight beam at the player; a ToTarget beam
// (made by cutscene actors) stops at its target point with a small explosion. A stopped beam shrinks into
// its head at its own speed and ends when nothing is left.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class MapData;

class LaserBulletTask : public Character {
 public:
  enum LaserMode : int32_t { Straight = 0, Reflect = 1, ToTarget = 2 };

  // Makes a beam starting at (x, y) whose head flies along `angle` at `speed` pixels per frame and registers
  // it in the enemy-bullet layer; nullptr when that layer is full. Aliens and the boss fire from their
  // centre at speed 5.0, Straight or Reflect.
  static LaserBulletTask* Spawn(int x, int y, double angle, MapData* map, int mode, double speed);
  // A ToTarget beam from (x, y) to the target point at `speed`, as the cutscene actors make them: the
  // target filled in, registered in update layer 8 (no collisions) and drawn in list 8. nullptr when that
  // layer is full.
  static LaserBulletTask* SpawnToTarget(int x, int y, int targetX, int targetY, MapData* map, double speed);

  void Update() override;
  void Draw() override;

  double heading;
  int32_t maxLength = 80;
  uint8_t flash = 0;
  int32_t originX, originY;  // where the beam's tail starts
  double frontX, frontY;     // the head + the current length along the heading
  int32_t mode;
  double speed;
  int32_t stopFrames = 0;  // frames since the head stopped; 0 while it travels
  int32_t targetX = 0, targetY = 0;
  // The current length of the beam (0 to maxLength) is `width`, which is also the drawn cell's width.

 private:
  LaserBulletTask(int x, int y, double angle, MapData* map, int mode, double speed);
};
