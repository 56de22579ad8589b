// The shared rules of the enemy projectiles.
#include "play/projectiles/ProjectileRules.h"

#include <cmath>

#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"

bool OutsideView(double x, double y, double margin) {
  const double left = ViewOffset.x, top = ViewOffset.y;
  // With margin 80 and ViewOffset.x at 0, x = -80 still counts as inside and x = -81 as outside.
  return x + margin < left || x - margin > left + 800 || y + margin < top || y - margin > top + 600;
}

bool StrictlyInsideView(double x, double y) {
  const double left = ViewOffset.x, top = ViewOffset.y;
  // Points on the view's edge count as outside.
  return left < x && x < left + 800 && top < y && y < top + 600;
}

double PlayerCentreX() { return StageState.playerX + 20; }
double PlayerCentreY() { return StageState.playerY + 20; }

double AngleToPlayer(double fromX, double fromY) {
  return std::atan2(PlayerCentreY() - fromY, PlayerCentreX() - fromX);
}

void GainBlockedBulletEnergy() {
  if (RunState.teleportUnlocked == 0 && RunState.flashUnlocked == 0) return;
  // CheatFlags[4] doubles the gain; at 175 energy, a gain of 10 is capped at 180.
  StageState.energy += CheatFlags[4] ? 20 : 10;
  if (StageState.energy > 180) StageState.energy = 180;
}

void LeaveBulletTrail(double x, double y, int srcX, int srcY) {
  // Shifted by 10 so the 20 x 20 cell is centred on the bullet.
  AfterimageTask::Spawn(static_cast<int>(x) - 10, static_cast<int>(y) - 10, 20, 20, srcX, srcY,
                        CommonPictures::common, kBlendAdd, 60, 10);
}
