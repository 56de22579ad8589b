// The big ball and its burst.
#include "play/projectiles/BigBulletTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr double kSpinStep = 0.0872664626;  // 5 degrees

}  // namespace

BigBulletTask* BigBulletTask::Spawn(int x, int y, double angle, double spinValue, MapData* map, double speed) {
  // RegistProjectile returns nullptr when the enemy-bullet layer is full. Callers must not assume
  // a ball exists.
  return RegistProjectile(new BigBulletTask(x, y, angle, spinValue, map, speed));
}

BigBulletTask::BigBulletTask(int x, int y, double angle, double spinValue, MapData* m, double speed)
    : Character(-1, x, y), spin(spinValue) {
  map = m;
  picture = CommonPictures::common;
  srcX = 0;
  srcY = 320;
  width = height = 80;
  hitShape = kHitCircle;
  hitX = hitY = 0;
  // With kHitCircle and a zero hit offset, hitW serves as the circle's radius around (x, y).
  hitW = 35;
  vx = std::cos(angle) * speed;
  vy = std::sin(angle) * speed;
  drawLayer = 10;
}

void BigBulletTask::Burst() {
  // Spaces the bullets by 2π / 24, which is 15 degrees. Each starts 20 pixels out from the centre
  // along its own angle. For example, i = 6 gives a = π/2 and a start at (x, y + 20).
  for (int i = 0; i < kBurstCount; ++i) {
    const double a = i * 2 * M_PI / kBurstCount;
    const Point p = RotatePoint(x + 20, y, x, y, a);
    // Plays the burst sound once for each bullet, so 24 times in a single burst.
    PlaySe(SoundEffect::Kakusan);
    EnemyBulletTask::Spawn(static_cast<int>(p.x), static_cast<int>(p.y), a, map, burstRow, 3.0);
  }
}

void BigBulletTask::Update() {
  // The bottom bound is the field's line 600, not the view's lower edge.
  if (x < ViewOffset.x || x > ViewOffset.x + 800 || y < ViewOffset.y || y > 600) {
    dead = 1;
    Burst();
  }
  spin += kSpinStep;
  x += vx;
  y += vy;
  ++frame;
  // A ball that burst this frame is not registered for drawing, so it vanishes in the same frame
  // its ring appears.
  if (!dead) DrawRegist();
}

void BigBulletTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  BlitGraphicRectRotated(sx, sy, 0, 320, 80, 80, 1.0, spin, picture, 1, 0, 0);
  // The second pass is additive on two of every four frames and plain on the others, which makes
  // the ball flicker.
  if (frame % 4 < 2) SetBlendMode(kBlendAdd, 120);
  BlitGraphicRectRotated(sx, sy, 0, 320, 80, 80, 1.0, spin, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}
