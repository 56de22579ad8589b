// The collision pass that writes each frame's contact codes, the shape tests and the geometry helpers.
#pragma once

#include "framework/Character.h"

// Codes written into Character::hitResult.
enum CollisionResult : int32_t {
  kHitNone = -1,
  kHitCaughtPlayer = 1,   // an alien touched the player
  kHitContact = 2,        // plain contact
  kHitByShot = 3,         // an alien hit by a player shot
  kHitByWave = 4,         // pushed by a shock wave (or a burning tile put out)
  kHitBlocked = 5,        // an enemy bullet stopped by the shield
  kHitBullet = 6,         // the shield stopped a bullet; the player hit by a bullet or fire
  kHitHazard = 7,         // the player touched a hazard, a boss leg, or an alien under the no-death cheat
};

struct Point {
  double x = 0;
  double y = 0;
};

// Runs the whole pass over update layers 1 to 7.
void CheckAllCollisions();
bool HitTest(const Character& a, const Character& b);
bool HitSegmentSegment(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       Point* crossing);
Point RotatePoint(double px, double py, double cx, double cy, double angle);
// Angle from vector a to vector b in -pi..pi, positive clockwise on screen; 4.0 for a zero vector.
double SignedAngle(double ax, double ay, double bx, double by);
// The direction from (x, y) toward the centre of the published player.
Direction DirectionToPlayer(double x, double y);
int SnapToGrid(double v);
// Grid arithmetic that stays on the grid left of and above the field's origin too: the whole number at or
// below v, and the remainder of a position within its 40-pixel tile (0..39, also for negative positions).
int FloorToInt(double v);
int FloorMod40(int v);
