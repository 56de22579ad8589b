// The small enemy bullet.
#include "play/projectiles/EnemyBulletTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

// Trails stop short of the last overflow layer's limit.
constexpr int kTrailLayer = 12;
constexpr int kTrailLayerLimit = 780;

}  // namespace

EnemyBulletTask* EnemyBulletTask::Spawn(int x, int y, double angle, MapData* map, int colourRow, double speed) {
  // RegistProjectile returns nullptr when the enemy-bullet layer is full.
  return RegistProjectile(new EnemyBulletTask(x, y, angle, map, colourRow, speed));
}

EnemyBulletTask::EnemyBulletTask(int x, int y, double angle, MapData* m, int colourRow, double speed)
    : Character(-1, x, y) {
  map = m;
  picture = CommonPictures::common;
  srcX = 280;
  srcY = colourRow;
  width = height = 20;
  hitShape = kHitCircle;
  hitX = hitY = 0;
  hitW = 5;
  vx = std::cos(angle) * speed;
  vy = std::sin(angle) * speed;
  // Map kind 131 puts the bullet on draw list 2; every other map uses 8.
  drawLayer = m != nullptr && m->kind == 131 ? 2 : 8;
}

void EnemyBulletTask::Update() {
  // Cycles four cells, one every 4 frames, along the colour row.
  srcX = 280 + 20 * ((frame / 4) % 4);
  x += vx;
  y += vy;
  // A collision result or leaving the view (20 pixels of margin) ends the bullet. Setting
  // drawLayer to 0 keeps it from being drawn on its last frame.
  if (hitResult != kHitNone || OutsideView(x, y, 20)) {
    dead = 1;
    drawLayer = 0;
    if (hitResult == kHitBlocked) GainBlockedBulletEnergy();
  } else if (UpdateLayers[kTrailLayer].count < kTrailLayerLimit) {
    LeaveBulletTrail(x, y, srcX, srcY);
  }
  // Collision writes hitResult between updates. Resetting it here means each result is acted on
  // only once.
  hitResult = kHitNone;
  ++frame;
  DrawRegist();
}

void EnemyBulletTask::Draw() {
  // Positions are the bullet's centre, so the 20 by 20 cell is drawn 10 pixels up and left.
  const int sx = static_cast<int>(x) - ViewOffset.x - 10;
  const int sy = static_cast<int>(y) - ViewOffset.y - 10;
  BlitGraphicRect(sx, sy, srcX, srcY, 20, 20, picture, 1, 0, 0);
  // The second, additive copy brightens the bullet.
  SetBlendMode(kBlendAdd, 255);
  BlitGraphicRect(sx, sy, srcX, srcY, 20, 20, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}
