// The title screen's decorations: the title logo with its sparkles and shadow, the drifting clouds, the
// flying UFO, and the tiled background with its moving patterns.
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "platform/Platform.h"

// The title logo fades in while sinking into place, with 200 sparkles drifting behind it; it builds its
// shadow, the clouds and the UFO, and leaves when the title asks.
class TitleLogoTask : public Character {
 public:
  TitleLogoTask(GraphicHandle titlePicture, int32_t* logoState);
  void Draw() override;
  void Update() override;

  struct Sparkle {
    double x = 0, y = 0;  // relative to the sparkle field
    int32_t cellX = 540;
    double scale = 1.0;
    int32_t tint[3] = {255, 255, 255};
  };

  double alpha = 0;
  int32_t* logoState;
  Sparkle sparkles[200];

 private:
  void MakeSparkle(int i, bool remade);
};

// The title logo's glow, lower down and faint, following the logo's fade.
class TitleLogoShadowTask : public Character {
 public:
  TitleLogoShadowTask(GraphicHandle titlePicture, const double* logoAlpha);
  void Draw() override;
  void Update() override;

  const double* logoAlpha;
};

// A cloud of two rows of cells drifting down one side of the screen, new each time it wraps.
class TitleCloudTask : public Character {
 public:
  TitleCloudTask(GraphicHandle titlePicture, int y0, uint8_t side);
  void Draw() override;
  void Update() override;
  void Reroll();

  int32_t alpha = 40;
  int32_t upperLen = 0, lowerLen = 0;
  int32_t upperStart = 0, lowerStart = 0;
  int32_t spanA = 0, spanB = 0;
  int32_t xShift = 0;
  int32_t yJitter = 0;
  uint8_t side;  // 0 left, 1 right (mirrored)

 private:
  void DrawRow(int start, int length, int y);
};

// The UFO that swoops in behind the title logo, comes round in front of it and hovers, and flies off
// when the logo leaves.
class TitleUfoTask : public Character {
 public:
  TitleUfoTask(GraphicHandle titlePicture, int32_t* logoState);
  void Draw() override;
  void Update() override;

  int32_t homeX = 130;
  int32_t homeY = 60;
  int32_t* logoState;
};

// The tiled background; builds its sixteen moving patterns.
class TitleBackTask : public Character {
 public:
  TitleBackTask();  // loads titleback.png
  ~TitleBackTask() override;
  void Draw() override;
  void Update() override;
};

// One background pattern: rightward in the upper half, leftward in the lower, wrapping round.
class TitleBackMoyoTask : public Character {
 public:
  TitleBackMoyoTask(GraphicHandle backPicture, int x, int y);
  void Draw() override;
  void Update() override;
};
