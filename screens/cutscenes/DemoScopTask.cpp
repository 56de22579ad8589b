// The dropped shovel: an 80-pixel fall, then it lies under the actors.
#include "screens/cutscenes/DemoScopTask.h"

#include "framework/UiText.h"

namespace {
constexpr int kTaskLayer = 8;
constexpr double kFall = 80;
}  // namespace

DemoScopTask::DemoScopTask(int32_t* word, MapData* sceneMap) : Character(-1, 400, 200), order(word) {
  map = sceneMap;
  hitShape = 0;
  picture = CommonPictures::common;
  srcX = 180;
  srcY = 40;
  width = 40;
  height = 40;
  vy = 4;
  drawLayer = 6;
  CharRegist(kTaskLayer);
}

void DemoScopTask::Update() {
  if (y > startY + kFall) {
    y = startY + kFall;
    vy = 0;
    drawLayer = 14;
  }
  if (*order == 1) dead = 1;
  y += vy;
  ++frame;
  DrawRegist();
}
