// Short-lived visual effects: fading sprite copies, dirt and debris, explosions, the white flash and the
// screen shake. Each registers itself in update layer 8 when made and ends by its own dead flag.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// The soft shadow under a 40-pixel-wide actor standing with its cell's top-left at a screen point.
void DrawGroundShadow(int screenX, int screenY);

class AfterimageTask : public Character {
 public:
  // frames < 0 lasts until the scene ends.
  AfterimageTask(int x, int y, int width, int height, int srcX, int srcY, int picture, int blendMode, int alpha,
                 int frames);
  // The same afterimage, registered or destroyed at once (RegisterOrDestroy): when even the overflow layer
  // it falls back on is full, none is left (nullptr) instead of one kept aside until the scene ends.
  static AfterimageTask* Spawn(int x, int y, int width, int height, int srcX, int srcY, int picture,
                               int blendMode, int alpha, int frames);
  // The update layer an afterimage made now goes to: 8 while it holds fewer than 750 tasks, else the first
  // of 9 to 12 with fewer than 799, else 12.
  static int ChooseLayer();
  void Update() override;
  void Draw() override;

  int32_t frames;
  int32_t alpha;
  int32_t blendMode;
  int32_t startAlpha;

 private:
  struct Unregistered {};
  AfterimageTask(Unregistered, int x, int y, int width, int height, int srcX, int srcY, int picture,
                 int blendMode, int alpha, int frames);
};

class DigEffectTask : public Character {
 public:
  DigEffectTask(double x, double y, double vx, double vy, MapData* map);
  void Update() override;
  void Draw() override;

  double rotation = 0;
  int32_t alpha = 255;
};

class RubbleEffectTask : public Character {
 public:
  RubbleEffectTask(double x, double y, double vx, double vy, MapData* map);
  void Update() override;
  void Draw() override;

  int32_t alpha = 255;
};

class ExplodeEffectTask : public Character {
 public:
  ExplodeEffectTask(double x, double y);
  void Update() override;
  void Draw() override;

  double scale = 0.25;
  int32_t alpha = 40;
};

class ExplodeSmallEffectTask : public Character {
 public:
  ExplodeSmallEffectTask(int x, int y, int count, int drawList);
  void Update() override;
  void Draw() override;

  int32_t remaining;
  uint8_t spawned = 0;
};

class FlashScreenTask : public Character {
 public:
  explicit FlashScreenTask(int holdFrames);
  void Update() override;
  void Draw() override;

  int32_t intensity = 255;
  int32_t holdFrames;
};

class ShakeScreenTask : public Character {
 public:
  ShakeScreenTask(int frames, int strength, MapData* map);
  void Update() override;

  int32_t duration;
  int32_t amplitude;
};
