// What the enemy projectiles share: their update layer, the view they fly in, the aim at the player, the
// energy a small bullet stopped by the shield gives, and the trail a small bullet leaves.
#pragma once

#include "framework/Character.h"

// Enemy bullets, lasers, big balls (and burning tiles) live in this update layer; the collision pass tests
// the player and the shield against it.
constexpr int kEnemyBulletLayer = 6;

// Registers a projectile just made in `layer`, or destroys it at once when the layer is full: the
// projectile, or nullptr.
template <typename T>
T* RegistProjectile(T* task, int layer = kEnemyBulletLayer) {
  return RegisterOrDestroy(task, layer) ? task : nullptr;
}

// Whether a field point lies more than `margin` pixels outside the view, the 800 x 600 rectangle whose
// top-left corner is ViewOffset.
bool OutsideView(double x, double y, double margin);
// Whether a field point lies strictly inside the view.
bool StrictlyInsideView(double x, double y);

// The player's centre: the published player position + 20 on each axis.
double PlayerCentreX();
double PlayerCentreY();
// The angle (radians from +x, growing toward +y) from a field point toward the player's centre.
double AngleToPlayer(double fromX, double fromY);

// A small bullet stopped by the shield: once the teleport attack or the flash fill is unlocked, the energy
// gauge rises by 10 (20 under the double-energy cheat), capped at 180.
void GainBlockedBulletEnergy();

// The fading copy a small bullet leaves each frame: its 20 x 20 cell of the shared sheet, centred on
// (x, y), drawn additively at alpha 60 for 10 frames. Nothing is left when the afterimage layers are full.
void LeaveBulletTrail(double x, double y, int srcX, int srcY);
