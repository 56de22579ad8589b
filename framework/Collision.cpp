// Shape tests, the collision pass and the small geometry helpers many tasks share.
#include "framework/Collision.h"

#include <algorithm>
#include <cmath>

#include "framework/GameState.h"

namespace {

// These are the only update layers the pass reads. Layer 0 and layers 8 to 12 never take part in
// collisions.
constexpr int kLayerPlayer = 1, kLayerAliens = 2, kLayerShots = 3, kLayerWaves = 4, kLayerShield = 5,
              kLayerBullets = 6, kLayerHazards = 7;
// A task of this kind in the bullets layer is a burning tile: shock waves put it out in step 4,
// and shields let it through in step 5.
constexpr int32_t kBurningTileKind = -9;
// An alien of this kind gives the player kHitHazard instead of kHitContact when they touch.
constexpr int32_t kBossLegKind = 30;

// The test is inclusive and the endpoints may come in either order, so Between(5, 10, 0) is true.
bool Between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Three tests make a box with rounded corners. Each of the first two widens the box by the radius
// along one axis while the centre lies strictly inside the other span, and the last tests each
// corner against the radius. Example: radius 10 and box (0,0,40,40). A centre at (50,50) fails all
// three, since its corner distance² is 200 against 100. A centre at (45,45) hits through the
// corner, since 50 < 100.
bool CircleBox(double cx, double cy, int radius, double left, double top, double w, double h) {
  const double right = left + w, bottom = top + h;
  if (left < cx && cx < right && cy - radius < bottom && cy + radius > top) return true;
  if (cx - radius < right && cx + radius > left && top < cy && cy < bottom) return true;
  const double r2 = static_cast<double>(radius * radius);
  const double corners[4][2] = {{left, top}, {right, bottom}, {right, top}, {left, bottom}};
  for (const auto& c : corners) {
    const double dx = cx - c[0], dy = cy - c[1];
    if (r2 > dx * dx + dy * dy) return true;
  }
  return false;
}

// (vx,vy) is the segment's vector from p, and q is the circle's centre. When q projects before p,
// the distance to p is used; when it projects past the end, the distance to the end is used;
// otherwise the perpendicular distance² is |w|² - (v·w)²/|v|². Touching counts. A zero-length
// segment takes the first branch, so v2 is never 0. Example: p=(0,0), v=(10,0), q=(5,3), r=3 gives
// 34 - 25 = 9 ≥ 9, a hit.
bool SegmentCircle(double px, double py, int vx, int vy, double qx, double qy, int radius) {
  const double r2 = static_cast<double>(radius * radius);
  const double wx = qx - px, wy = qy - py;
  const double vw = vx * wx + vy * wy;
  if (vw <= 0) return r2 >= wx * wx + wy * wy;
  const double ux = qx - (px + vx), uy = qy - (py + vy);
  if (vx * ux + vy * uy >= 0) return r2 >= ux * ux + uy * uy;
  const double v2 = static_cast<double>(vx * vx + vy * vy);
  return r2 >= wx * wx + wy * wy - vw * vw / v2;
}

// The box's position is truncated to whole pixels, but the segment's is not. A start point inside
// the box is a hit. Otherwise the segment must cross one of the four edges, which also catches a
// segment passing clean through.
bool BoxSegment(const Character& box, const Character& seg) {
  const double left = static_cast<int>(box.x) + box.hitX, top = static_cast<int>(box.y) + box.hitY;
  const double right = left + box.hitW, bottom = top + box.hitH;
  const double sx = seg.x + seg.hitX, sy = seg.y + seg.hitY;
  const double ex = sx + seg.hitW, ey = sy + seg.hitH;
  if (sx >= left && sx <= right && sy >= top && sy <= bottom) return true;
  Point p;
  return HitSegmentSegment(sx, sy, ex, ey, left, top, left, bottom, &p) ||
         HitSegmentSegment(sx, sy, ex, ey, right, top, right, bottom, &p) ||
         HitSegmentSegment(sx, sy, ex, ey, left, top, right, top, &p) ||
         HitSegmentSegment(sx, sy, ex, ey, left, bottom, right, bottom, &p);
}

// For a circle, hitX/hitY place the centre and hitW is the radius.
bool CircleBoxOf(const Character& circle, const Character& box) {
  return CircleBox(circle.x + circle.hitX, circle.y + circle.hitY, circle.hitW, box.x + box.hitX, box.y + box.hitY,
                   box.hitW, box.hitH);
}

// For a segment, hitW/hitH are its vector rather than a size.
bool SegmentCircleOf(const Character& seg, const Character& circle) {
  return SegmentCircle(seg.x + seg.hitX, seg.y + seg.hitY, seg.hitW, seg.hitH, circle.x + circle.hitX,
                       circle.y + circle.hitY, circle.hitW);
}

}  // namespace

// The test uses the slope-intercept form, with vertical segments handled apart. When the lines
// cross, `crossing` receives the lines' crossing point even if it falls outside the segments and
// false is returned. Two vertical segments, or segments with equal slopes, never hit, even when
// they overlap along one line.
bool HitSegmentSegment(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       Point* crossing) {
  Point scratch;
  Point& out = crossing ? *crossing : scratch;
  if (x3 == x4) {
    if (x1 == x2) return false;
    const double slopeA = (y1 - y2) / (x1 - x2);
    const double interceptA = y1 - slopeA * x1;
    out = {x3, slopeA * x3 + interceptA};
    return Between(out.y, y3, y4) && Between(x3, x1, x2);
  }
  const double slopeB = (y3 - y4) / (x3 - x4);
  const double interceptB = y3 - slopeB * x3;
  if (x1 == x2) {
    out = {x1, slopeB * x1 + interceptB};
    return Between(out.y, y1, y2) && Between(x1, x3, x4);
  }
  const double slopeA = (y1 - y2) / (x1 - x2);
  const double interceptA = y1 - slopeA * x1;
  // Parallel lines return here, and `out` is left untouched.
  if (slopeA == slopeB) return false;
  const double x = (interceptB - interceptA) / (slopeA - slopeB);
  out = {x, slopeA * x + interceptA};
  // The point lies on both lines, so checking that its x falls in both x-ranges is enough.
  return Between(x, x1, x2) && Between(x, x3, x4);
}

// The test dispatches on the pair of shapes. Any pair with a shape outside the three codes misses.
// Contact must be strict: two circles of radius 10 with centres 20 apart give 400 > 400, which is
// false.
bool HitTest(const Character& a, const Character& b) {
  const uint8_t sa = a.hitShape, sb = b.hitShape;
  if (sa == kHitCircle && sb == kHitCircle) {
    const double dx = (a.x + a.hitX) - (b.x + b.hitX), dy = (a.y + a.hitY) - (b.y + b.hitY);
    const double r = static_cast<double>(a.hitW + b.hitW);
    return r * r > dx * dx + dy * dy;
  }
  if (sa == kHitCircle && sb == kHitBox) return CircleBoxOf(a, b);
  if (sa == kHitBox && sb == kHitCircle) return CircleBoxOf(b, a);
  if (sa == kHitBox && sb == kHitBox) {
    const double al = a.x + a.hitX, at = a.y + a.hitY, bl = b.x + b.hitX, bt = b.y + b.hitY;
    return bl + b.hitW > al && bt + b.hitH > at && al + a.hitW > bl && at + a.hitH > bt;
  }
  if (sa == kHitSegment && sb == kHitCircle) return SegmentCircleOf(a, b);
  if (sa == kHitCircle && sb == kHitSegment) return SegmentCircleOf(b, a);
  if (sa == kHitSegment && sb == kHitBox) return BoxSegment(b, a);
  if (sa == kHitBox && sb == kHitSegment) return BoxSegment(a, b);
  if (sa == kHitSegment && sb == kHitSegment) {
    const double ax = a.x + a.hitX, ay = a.y + a.hitY, bx = b.x + b.hitX, by = b.y + b.hitY;
    Point p;
    return HitSegmentSegment(bx, by, bx + b.hitW, by + b.hitH, ax, ay, ax + a.hitW, ay + a.hitH, &p);
  }
  return false;
}

// Hit codes are only written, never cleared here. A later step overwrites an earlier one, so the
// order of the steps decides the final code. Step 2 can turn an alien's kHitContact from step 1
// into kHitCaughtPlayer, and step 3 reads that code. Empty slots are skipped.
void CheckAllCollisions() {
  UpdateLayer& aliens = UpdateLayers[kLayerAliens];
  // 1. Aliens with aliens.
  for (int i = 0; i < aliens.count; ++i) {
    Character* a = aliens.tasks[i];
    if (a == nullptr) continue;
    for (int j = i + 1; j < aliens.count; ++j) {
      Character* b = aliens.tasks[j];
      if (b == nullptr || !HitTest(*a, *b)) continue;
      a->hitResult = kHitContact;
      b->hitResult = kHitContact;
      // Each alien of a touching pair gets the angle from straight up toward its partner. When an
      // alien touches several others, the last pair tested decides its angle.
      a->angle = SignedAngle(0, -100, b->x - a->x, b->y - a->y);
      b->angle = SignedAngle(0, -100, a->x - b->x, a->y - b->y);
    }
  }
  // 2. The player with aliens, then hazards and bullets.
  UpdateLayer& players = UpdateLayers[kLayerPlayer];
  for (int p = 0; p < players.count; ++p) {
    Character* player = players.tasks[p];
    if (player == nullptr) continue;
    for (int i = 0; i < aliens.count; ++i) {
      Character* alien = aliens.tasks[i];
      if (alien == nullptr || !HitTest(*player, *alien)) continue;
      // Without cheat 1, the first alien touched claims the player and the loop stops. With it,
      // the player only gets kHitHazard and every alien is still tested.
      if (!CheatFlags[1]) {
        alien->hitResult = kHitCaughtPlayer;
        player->hitResult = alien->kind == kBossLegKind ? kHitHazard : kHitContact;
        break;
      }
      player->hitResult = kHitHazard;
    }
    // Once an alien contact is recorded, hazards and bullets are skipped. Bullets are tested last,
    // so a bullet's code replaces a hazard's.
    if (player->hitResult != kHitContact) {
      UpdateLayer& hazards = UpdateLayers[kLayerHazards];
      for (int i = 0; i < hazards.count; ++i) {
        if (hazards.tasks[i] && HitTest(*player, *hazards.tasks[i])) player->hitResult = kHitHazard;
      }
      UpdateLayer& bullets = UpdateLayers[kLayerBullets];
      for (int i = 0; i < bullets.count; ++i) {
        if (bullets.tasks[i] && HitTest(*player, *bullets.tasks[i])) player->hitResult = kHitBullet;
      }
    }
  }
  // 3. Player shots with the first alien each touches.
  UpdateLayer& shots = UpdateLayers[kLayerShots];
  for (int s = 0; s < shots.count; ++s) {
    Character* shot = shots.tasks[s];
    if (shot == nullptr) continue;
    for (int i = 0; i < aliens.count; ++i) {
      Character* alien = aliens.tasks[i];
      if (alien == nullptr || !HitTest(*shot, *alien)) continue;
      // An alien that caught the player this frame is not marked as shot, but the shot still stops
      // at it, since each shot ends at the first alien it touches.
      if (alien->hitResult != kHitCaughtPlayer) {
        shot->hitResult = kHitContact;
        alien->hitResult = kHitByShot;
      }
      break;
    }
  }
  // 4. Shock waves push aliens and put out burning tiles.
  UpdateLayer& waves = UpdateLayers[kLayerWaves];
  UpdateLayer& bullets = UpdateLayers[kLayerBullets];
  for (int w = 0; w < waves.count; ++w) {
    Character* wave = waves.tasks[w];
    if (wave == nullptr) continue;
    for (int i = 0; i < aliens.count; ++i) {
      Character* alien = aliens.tasks[i];
      if (alien == nullptr || !HitTest(*wave, *alien)) continue;
      // Every alien the wave touches takes the wave's pushCode. When several waves touch an alien,
      // the last one tested decides.
      alien->hitResult = kHitByWave;
      alien->pushCode = wave->pushCode;
      wave->hitResult = kHitContact;
    }
    for (int i = 0; i < bullets.count; ++i) {
      Character* b = bullets.tasks[i];
      if (b && b->kind == kBurningTileKind && HitTest(*wave, *b)) b->hitResult = kHitByWave;
    }
  }
  // 5. The shield stops bullets (not fires).
  UpdateLayer& shields = UpdateLayers[kLayerShield];
  for (int s = 0; s < shields.count; ++s) {
    Character* shield = shields.tasks[s];
    if (shield == nullptr) continue;
    for (int i = 0; i < bullets.count; ++i) {
      Character* b = bullets.tasks[i];
      // Each bullet the shield touches is blocked, and the shield records the hit once per frame
      // whatever their number.
      if (b && b->kind != kBurningTileKind && HitTest(*shield, *b)) {
        b->hitResult = kHitBlocked;
        shield->hitResult = kHitBullet;
      }
    }
  }
}

// The point is rotated about (cx,cy) by `angle` radians. With y pointing down on screen, (10,0)
// about the origin by pi/2 becomes (0,10), a clockwise turn.
Point RotatePoint(double px, double py, double cx, double cy, double angle) {
  const double dx = px - cx, dy = py - cy;
  return {cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle)};
}

// acos of the normalised dot product gives 0..pi, and the sign comes from the cross product.
// Example: from up (0,-100) to right (1,0), the cross product is 100, giving +pi/2.
double SignedAngle(double ax, double ay, double bx, double by) {
  const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  if (la == 0 || lb == 0) return 4.0;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  const double c = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
  const double a = std::acos(c);
  return ax * by - ay * bx < 0 ? -a : a;
}

// The 20 added to each coordinate reaches the player's centre. Each quadrant is 90 degrees wide
// around an axis, with a boundary going to the quadrant listed first. Example: dx=10, dy=-30 gives
// about 0.32 rad, so up. An angle of exactly pi/4 is also up. A point on the centre itself gives
// down.
Direction DirectionToPlayer(double x, double y) {
  const double dx = StageState.playerX + 20 - x, dy = StageState.playerY + 20 - y;
  if (dx == 0 && dy == 0) return kDirDown;
  const double a = SignedAngle(0, -100, dx, dy);
  const double q = M_PI / 4;
  if (a > -q && a <= q) return kDirUp;
  if (a > q && a <= 3 * q) return kDirRight;
  if (a > -3 * q && a <= -q) return kDirLeft;
  return kDirDown;
}

// Flooring before the cast sends -0.5 to -1 rather than 0.
int FloorToInt(double v) { return static_cast<int>(std::floor(v)); }

// C++ % truncates toward zero, so -1 % 40 is -1, which is moved to 39.
int FloorMod40(int v) {
  const int r = v % 40;
  return r < 0 ? r + 40 : r;
}

// Any value below 40, negatives included, snaps to 0. For example 85 → 80 and -50 → 0.
int SnapToGrid(double v) {
  if (v < 40) return 0;
  return static_cast<int>(std::floor(v / 40.0)) * 40;
}
