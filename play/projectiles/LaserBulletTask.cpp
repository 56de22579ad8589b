// The laser beam in its three modes.
#include "play/projectiles/LaserBulletTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr int kEffectLayer = 8;

}  // namespace

LaserBulletTask* LaserBulletTask::Spawn(int x, int y, double angle, MapData* map, int mode, double speed) {
  // Straight and Reflect beams go into the default enemy-bullet layer, where the collision pass
  // tests them.
  return RegistProjectile(new LaserBulletTask(x, y, angle, map, mode, speed));
}

LaserBulletTask* LaserBulletTask::SpawnToTarget(int x, int y, int tx, int ty, MapData* map, double speed) {
  auto* beam = new LaserBulletTask(x, y, std::atan2(ty - y, tx - x), map, ToTarget, speed);
  beam->targetX = tx;
  beam->targetY = ty;
  // Replaces the draw list that the constructor picked from the map kind.
  beam->drawLayer = 8;
  return RegistProjectile(beam, kEffectLayer);
}

LaserBulletTask::LaserBulletTask(int x, int y, double angle, MapData* m, int modeValue, double speedValue)
    : Character(-1, x, y),
      heading(angle),
      originX(x),
      originY(y),
      frontX(x),
      frontY(y),
      mode(modeValue),
      speed(speedValue) {
  map = m;
  picture = CommonPictures::common;
  srcX = 0;
  srcY = 180;
  // The beam starts with no length; Update grows it from the head's distance to the origin.
  width = 0;
  height = 20;
  hitShape = kHitSegment;
  hitX = hitY = 0;
  hitW = hitH = 0;
  // The velocity is fixed here, and nothing in this class turns the beam later.
  vx = std::cos(heading) * speed;
  vy = std::sin(heading) * speed;
  const int mapKind = m != nullptr ? m->kind : 0;
  drawLayer = mapKind > 200 ? 5 : mapKind == 131 ? 3 : 8;
}

void LaserBulletTask::Update() {
  x += vx;
  y += vy;
  // At speed 5 the beam is 50 pixels long after 10 frames and reaches the 80 cap after 16.
  const int length = static_cast<int>(std::hypot(x - originX, y - originY));
  width = length < maxLength ? length : maxLength;

  // A Reflect head stops at the edge of the play area (fixed field coordinates), a ToTarget head once it
  // has passed its target on both axes.
  bool stops = false;
  if (mode == Reflect) {
    stops = x < 40 || x > 800 || y < 80 || y > 600;
  } else if (mode == ToTarget) {
    // An axis whose velocity truncates to 0 (under 1 pixel per frame) counts as passed, so a
    // nearly vertical beam stops on y alone.
    const bool pastX = (vx > 0 && x > targetX) || (vx < 0 && x < targetX) || static_cast<int>(vx) == 0;
    const bool pastY = (vy > 0 && y > targetY) || (vy < 0 && y < targetY) || static_cast<int>(vy) == 0;
    stops = pastX && pastY;
  }
  if (stops) {
    // Steps back to the last position before the stop. From then on x and y stay put, so the
    // length above is the same every frame.
    x -= vx;
    y -= vy;
    // Only the first stopped frame sends the follow-up beam or makes the explosion.
    if (stopFrames == 0) {
      if (mode == Reflect) {
        Spawn(static_cast<int>(x), static_cast<int>(y), AngleToPlayer(x, y), map, Straight, speed);
      } else {
        new ExplodeSmallEffectTask(targetX, targetY, 3, 8);
      }
    }
    // The tail closes in on the stopped head at the beam's speed.
    ++stopFrames;
    // Width is recomputed from the unchanged length each frame. With length 80 and speed 5 it
    // reads 75, 70 and so on, down to 0 at the 16th stopped frame, which ends the beam.
    width -= static_cast<int>(stopFrames * speed);
    if (width <= 0) dead = 1;
  }

  // The hit segment runs from the head backward over the beam's current length.
  const Point front = RotatePoint(x + width, y, x, y, heading);
  frontX = front.x;
  frontY = front.y;
  hitW = static_cast<int>(x - frontX);
  hitH = static_cast<int>(y - frontY);

  // A ToTarget beam ignores the view and ends only by shrinking.
  if (mode != ToTarget && OutsideView(x, y, maxLength)) dead = 1;
  // Cycles the cell row through 200, 220 and 180, changing every 4 frames.
  if (frame % 4 == 0) {
    srcY += 20;
    if (srcY >= 240) srcY = 180;
  }
  flash = frame % 4 < 2 ? 1 : 0;
  ++frame;
  // A beam that died on this update is not drawn.
  if (!dead) DrawRegist();
}

void LaserBulletTask::Draw() {
  if (mode == Reflect) SetBrightness(128, 64, 255);
  // This is the midpoint between head and tail. The cell is turned half a turn past the heading,
  // so it reaches back from the head.
  const int cx = static_cast<int>(x - (frontX - x) * 0.5) - ViewOffset.x;
  const int cy = static_cast<int>(y - (frontY - y) * 0.5) - ViewOffset.y;
  BlitGraphicRectRotated(cx, cy, 0, srcY, width, 20, 1.0, heading + M_PI, picture, 1, 0, 0);
  if (flash) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRectRotated(cx, cy, 0, srcY, width, 20, 1.0, heading + M_PI, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
  // The glow: at the origin while the beam leaves it, at the head once it has stopped.
  SetBlendMode(kBlendAdd, 255);
  const int pulse = (frame / 4) % 2;
  const ColorCode glow = MakeColor(160, 160, 160);
  // There is no glow while a full-length beam is flying.
  if (stopFrames == 0 && width < maxLength) {
    PaintCircle(originX - ViewOffset.x, originY - ViewOffset.y, 10 + pulse, glow, 1, 1);
    PaintCircle(originX - ViewOffset.x, originY - ViewOffset.y, 6 + pulse, glow, 1, 1);
  } else if (stopFrames > 0) {
    PaintCircle(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, 10 + pulse, glow, 1, 1);
    PaintCircle(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, 6 + pulse, glow, 1, 1);
  }
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
}
