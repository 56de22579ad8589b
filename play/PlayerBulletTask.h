// The player's shot with its fading trail copies, and the spark where a shot meets a wall.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class PlayerBulletTask : public Character {
 public:
  // Registers itself: the shot in update layer 3 (the only one that collides), a copy in layer 8.
  PlayerBulletTask(double x, double y, int facing, MapData* map, int trailIndex);
  ~PlayerBulletTask() override;
  void Update() override;
  void Draw() override;

  int32_t trailIndex;
  int32_t startX, startY;
  // The shot's trail copies (empty for a copy). A copy that goes first empties its entry, so the shot
  // never reaches a destroyed copy through it.
  PlayerBulletTask* trail[8] = {};
  // For a copy: the shot that made it, while that shot exists.
  PlayerBulletTask* owner = nullptr;

 private:
  void MakeTrail();
  void EndTrail();
};

class PlayerBulletEffectTask : public Character {
 public:
  PlayerBulletEffectTask(double x, double y, int facing);
  void Update() override;
  void Draw() override;

  double rotation = 0;
};
