// The two-step bullet and its laser variant.
#include "play/projectiles/TwoStepBulletTask.h"

#include <algorithm>
#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

TwoStepBulletTask* TwoStepBulletTask::Spawn(int x, int y, double maxSpeedValue, double angle, double accelValue,
                                            MapData* map, int colourRow, double initialSpeed) {
  // RegistProjectile takes the new bullet and gives nullptr when the layer is full.
  return RegistProjectile(
      new TwoStepBulletTask(x, y, maxSpeedValue, angle, accelValue, map, colourRow, initialSpeed));
}

TwoStepBulletTask::TwoStepBulletTask(int x, int y, double maxSpeedValue, double angle, double accelValue,
                                     MapData* m, int colourRow, double initialSpeed)
    : Character(-1, x, y),
      speed(initialSpeed),
      maxSpeed(maxSpeedValue),
      accel(std::fabs(accelValue)),
      heading(angle),
      shownX(x),
      shownY(y),
      laserVariant(colourRow == kLaserRow ? 1 : 0) {
  map = m;
  picture = CommonPictures::common;
  srcX = 280;
  srcY = colourRow;
  width = height = 20;
  hitShape = kHitCircle;
  hitX = hitY = 0;
  hitW = 5;
  drawLayer = 10;
  phase = kSlowing;
}

void TwoStepBulletTask::Fly() {
  // The velocity is rebuilt each frame from heading and speed, so changing either takes effect on
  // the next call.
  vx = std::cos(heading) * speed;
  vy = std::sin(heading) * speed;
}

void TwoStepBulletTask::Update() {
  switch (phase) {
    case kSlowing:
      if (laserVariant && frame == 4) PlaySe(SoundEffect::LaserBack);
      // From speed 4.5 with accel 0.1 the bullet stops after about 45 updates; speed is clamped to
      // 0 so the second run starts from rest.
      speed -= accel;
      if (speed <= 0) {
        speed = 0;
        vx = vy = 0;
        frame = 0;
        phase = kWaiting;
      } else {
        Fly();
      }
      break;
    case kWaiting:
      // frame is 1 after the stopping update, so with waitFrames 8 the turn comes when frame
      // reaches 9.
      if (frame > waitFrames) {
        if (laserVariant) {
          // The laser leaves from where the bullet is seen, pinned point included.
          heading = AngleToPlayer(shownX, shownY);
          dead = 1;
          PlaySe(SoundEffect::Laser);
          LaserBulletTask::Spawn(static_cast<int>(shownX), static_cast<int>(shownY), heading, map,
                                 LaserBulletTask::Straight, maxSpeed);
        } else {
          // The heading is set only here, so the bullet does not follow the player during its
          // second run.
          heading = AngleToPlayer(x, y);
          frame = 0;
          phase = kSecondRun;
        }
      }
      break;
    case kSecondRun:
      // Speeds up by accel per frame, then keeps its top speed.
      if (speed < maxSpeed) speed = std::min(speed + accel, maxSpeed);
      Fly();
      // Once cleared, pinToView is never set again, so shownX and shownY then follow the true
      // position.
      if (StrictlyInsideView(x, y)) pinToView = 0;
      break;
    default:
      break;
  }

  // The laser variant cycles through 6 cells of 8 frames each, the plain bullet through 4 cells of
  // 4 frames.
  srcX = laserVariant ? 280 + 20 * ((frame / 8) % 6) : 280 + 20 * ((frame / 4) % 4);
  if (hitResult == kHitNone && !OutsideView(x, y, 20)) LeaveBulletTrail(x, y, srcX, srcY);
  if (hitResult == kHitBlocked) {
    dead = 1;
    drawLayer = 0;
    GainBlockedBulletEnergy();
  } else if (phase == kSecondRun && frame > 60 && OutsideView(x, y, 20)) {
    // Out of the view it waits at the edge until its second run has lasted 60 frames.
    dead = 1;
    drawLayer = 0;
  }

  x += vx;
  y += vy;
  if (pinToView) {
    // The clamp is to the 800 by 600 rectangle at ViewOffset.
    shownX = std::clamp(x, static_cast<double>(ViewOffset.x), static_cast<double>(ViewOffset.x + 800));
    shownY = std::clamp(y, static_cast<double>(ViewOffset.y), static_cast<double>(ViewOffset.y + 600));
  } else {
    shownX = x;
    shownY = y;
  }
  ++frame;
  DrawRegist();
}

void TwoStepBulletTask::Draw() {
  // The 10-pixel offset centres the 20-pixel cell; the second, additive blit brightens the first.
  const int sx = static_cast<int>(shownX) - ViewOffset.x - 10;
  const int sy = static_cast<int>(shownY) - ViewOffset.y - 10;
  BlitGraphicRect(sx, sy, srcX, srcY, 20, 20, picture, 1, 0, 0);
  SetBlendMode(kBlendAdd, 255);
  BlitGraphicRect(sx, sy, srcX, srcY, 20, 20, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}
