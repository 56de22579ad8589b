// The cutscene bullet: straight flight, a burst once past its target on both axes.
#include "screens/cutscenes/DemoBulletTask.h"

#include <cmath>

#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"

namespace {

constexpr int kTaskLayer = 8;

// Past the target along one axis: beyond it in the direction of travel, or hardly moving on that axis.
bool Reached(double position, double velocity, double target) {
  if (static_cast<int>(velocity) == 0) return true;
  return velocity > 0 ? position > target : position < target;
}

}  // namespace

DemoBulletTask::DemoBulletTask(double startX, double startY, double toX, double toY, double speed, MapData* sceneMap)
    : Character(-1, 0, 0), targetX(toX), targetY(toY) {
  x = startX;
  y = startY;
  map = sceneMap;
  hitShape = 0;
  picture = CommonPictures::common;
  srcX = 360;
  srcY = 40;
  width = 20;
  height = 20;
  drawLayer = 8;
  const double dx = toX - startX, dy = toY - startY;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) {
    vx = 0;
    vy = speed;
  } else {
    vx = dx / length * speed;
    vy = dy / length * speed;
  }
  CharRegist(kTaskLayer);
}

void DemoBulletTask::Update() {
  x += vx;
  y += vy;
  // The bullet is still drawn in the update in which it bursts.
  if (Reached(x, vx, targetX) && Reached(y, vy, targetY)) {
    dead = 1;
    new ExplodeSmallEffectTask(static_cast<int>(x), static_cast<int>(y), 1, 8);
  }
  srcX = (frame / 4) % 2 == 0 ? 360 : 380;
  ++frame;
  DrawRegist();
}

void DemoBulletTask::Draw() {
  BlitGraphicRect(static_cast<int>(x) - 10 - ViewOffset.x, static_cast<int>(y) - 10 - ViewOffset.y, srcX, srcY,
                  width, height, picture, 1, 0, 0);
}
