// The Vaderlien.
#include "play/aliens/VaderienTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

// Update layer passed to RegisterOrDestroy by Spawn.
constexpr int kAlienLayer = 2;
constexpr double kDegree = M_PI / 180;

}  // namespace

// Left's pair is the default, so any value other than Up, Down or Right also gets it.
void ThrowBackAngles(int direction, double& first, double& second) {
  first = -M_PI / 4;  // Left
  second = M_PI / 4;
  if (direction == kDirUp) {
    first = M_PI / 4;
    second = 3 * M_PI / 4;
  } else if (direction == kDirDown) {
    first = -3 * M_PI / 4;
    second = -M_PI / 4;
  } else if (direction == kDirRight) {
    first = 3 * M_PI / 4;
    second = 5 * M_PI / 4;
  }
}

VaderienTask* VaderienTask::Spawn(int x, int y, MapData* map) {
  auto* alien = new VaderienTask(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

VaderienTask::VaderienTask(int x, int y, MapData* m) : ShootingWalker(15, x, y, m, "alien17", 0, 120, 120, 120) {}

// Decremented in the destructor, so the count drops however the alien ends.
VaderienTask::~VaderienTask() { --StageState.bossSummonsA; }

void VaderienTask::Update() { ShooterUpdate(true); }

void VaderienTask::Behave() {
  // The player is tested before the walk animation is set, unlike the other hole-wary shooters.
  if (WalkProloguePlayerTestFirst()) HoleWaryWalkAndAttack();
}

void VaderienTask::Burst() {
  if (attackFrame == 0) {
    chargeAlpha = 0;
    chargeRadius = 40;
    PlaySe(SoundEffect::Charge);
  }
  if (attackFrame >= 0 && attackFrame < kFirstShot) {
    chargeAlpha += 8;
    chargeRadius -= 1;
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame >= kFirstShot && attackFrame <= kLastShot && attackFrame % 2 == 0) {
    chargeAlpha = 0;
    if (attackFrame % 3 == 0) PlaySe(SoundEffect::Bullet);
    FireVolley();
  } else if (attackFrame == kBurstEnd) {
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}

void VaderienTask::FireVolley() {
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  // Each bullet draws its own scatter, converted from degrees.
  const double angle = AngleToPlayer(cx, cy) + (RandomInt(100) - 50) * kDegree;
  // Fast red bullets on the frames divisible by 4, slow blue ones between.
  if (attackFrame % 4 == 0) {
    // Red on 32, 36, up to 56, seven bullets; blue on the other eight frames.
    EnemyBulletTask::Spawn(cx, cy, angle, map, 20, 4.0);
  } else {
    EnemyBulletTask::Spawn(cx, cy, angle, map, 40, 3.0);
  }
}

void VaderienTask::OnHit() {
  PlaySe(SoundEffect::Bullet);
  // Diagonally away from the facing, which a stun has just turned toward the player.
  double a = 0, b = 0;
  ThrowBackAngles(facing, a, b);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  // The two bullets differ only in their angle.
  TwoStepBulletTask::Spawn(cx, cy, 4.0, a, 0.1, map, 40, 4.5);
  TwoStepBulletTask::Spawn(cx, cy, 4.0, b, 0.1, map, 40, 4.5);
}
