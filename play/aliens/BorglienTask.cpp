// The Borglien.
#include "play/aliens/BorglienTask.h"

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int32_t kBorglienKind = 9;
constexpr double kLaserSpeed = 5.0;

}  // namespace

BorglienTask* BorglienTask::Spawn(int x, int y, MapData* map) {
  auto* alien = new BorglienTask(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

BorglienTask::BorglienTask(int x, int y, MapData* m)
    : ShootingWalker(kBorglienKind, x, y, m, "alien10", 0, 24, 57, 231) {}

void BorglienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  // Outside the walk the circle is hidden and the next attack restarts from frame 0, with a fresh
  // charge.
  if (state != AlienWalk) {
    chargeAlpha = 0;
    attackFrame = 0;
  }
  // The position is pushed only while it can be hit and is not dead.
  if (hitShape != 0 && !dead) PushAlienPos();
  // This must come after CommonUpdate picks this frame's cell and before DrawRegist, or the
  // mirrored cell would be drawn.
  UseLeftFacingRow();
  ++frame;
  DrawRegist();
}

void BorglienTask::UseLeftFacingRow() {
  // Its catch pose (column 160) stays mirrored.
  if (flipX == 1 && srcY == 60 && srcX < 160) {
    flipX = 0;
    srcY = kLeftRow;
  }
}

void BorglienTask::Behave() { HoleWaryBehave(); }

void BorglienTask::LaserAttack() {
  if (attackFrame == 0) {
    chargeRadius = 40.0;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge2);
  }
  // During frames 0..29 the facing tracks the player, so the sprite turns with them while
  // charging.
  if (attackFrame >= 0 && attackFrame < kFirstLaser) {
    chargeAlpha += 8;
    chargeRadius -= 1;
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame == kFirstLaser || attackFrame == kSecondLaser || attackFrame == kThirdLaser) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Laser);
    FireVolley();
  } else if (attackFrame == kLaserAttackEnd) {
    phase = 0;
    // -1 lets the increment below leave 0 for the next attack.
    attackFrame = -1;
  }
  ++attackFrame;
}

void BorglienTask::FireVolley() {
  // Each of the three volleys aims again, so the lasers follow a player who moves between them.
  LaserBulletTask::Spawn(static_cast<int>(x) + 20, static_cast<int>(y) + 20, AngleToPlayer(x + 20, y + 20), map,
                         LaserBulletTask::Straight, kLaserSpeed);
}
