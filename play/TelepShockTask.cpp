// The shock waves of a teleport.
#include "play/TelepShockTask.h"

#include <cmath>

#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

// Code 2, 3, 4 and 5 each get a 30 by 30 box pushed 5 pixels off centre, plus a quarter or half
// turn of the picture. Any other code gets a 40 by 40 box centred on (x, y) with no rotation, on
// draw list 0.
TelepShockTask::TelepShockTask(double px, double py, MapData* m, int code) : Character(-1, 0, 0) {
  x = px;
  y = py;
  map = m;
  picture = CommonPictures::common;
  srcX = 80;
  srcY = 120;
  width = 40;
  height = 60;
  facing = code;
  pushCode = code;
  hitShape = kHitBox;
  hitW = hitH = 30;
  drawLayer = 12;
  switch (code) {
    case 2:
      hitX = -15, hitY = -10, rotation = -M_PI / 2;
      break;
    case 3:
      hitX = -15, hitY = -20, rotation = M_PI / 2;
      break;
    case 4:
      hitX = -20, hitY = -15, rotation = 0;
      break;
    case 5:
      hitX = -10, hitY = -15, rotation = M_PI;
      break;
    default:
      hitX = hitY = -20;
      hitW = hitH = 40;
      rotation = 0;
      drawLayer = 0;
      break;
  }
  CharRegist(4);
}

void TelepShockTask::Update() {
  // srcX starts at 80 and gains 40 on frames 3, 6, 9, 12, 15 and 18. On frame 18 it reaches 320,
  // so the wave draws six cells, from 80 to 280, and ends there.
  if (frame > 0 && frame % 3 == 0) {
    srcX += 40;
    if (srcX > 319) {
      dead = 1;
      return;
    }
  }
  // A wave pushes only in its first collision passes.
  if (frame == 3) hitShape = 0;
  ++frame;
  DrawRegist();
}

void TelepShockTask::Draw() {
  BlitGraphicRectRotated(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, srcX, srcY, width,
                         height, 1.0, rotation, picture, 1, 0, 0);
}
