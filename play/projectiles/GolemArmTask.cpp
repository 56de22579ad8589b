// The segments of a golem's arm.
#include "play/projectiles/GolemArmTask.h"

#include <cmath>
#include <utility>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr double kHalfDegree = M_PI / 360;
constexpr double kMaxBend = M_PI / 12;     // 15 degrees
constexpr double kFollowSlack = M_PI / 18;  // 10 degrees
constexpr int kStartDrawList = 10;

// The hand's firing cycle in frames of its counter: the charge from 40, the bullet at 70.
constexpr int32_t kChargeStart = 40;
constexpr int32_t kFire = 70;

}  // namespace

GolemArmTask* GolemArmTask::Spawn(int x, int y, double* parentXValue, double* parentYValue,
                                  double* parentAngleValue, double* spacingValue, int indexValue,
                                  int32_t* modeValue, MapData* map, uint8_t variantValue,
                                  std::shared_ptr<void> owner) {
  auto* segment = new GolemArmTask(x, y, parentXValue, parentYValue, parentAngleValue, spacingValue, indexValue,
                                   modeValue, map, variantValue, std::move(owner));
  return RegisterOrDestroy(segment, kLayer) ? segment : nullptr;
}

GolemArmTask::GolemArmTask(int x, int y, double* parentXValue, double* parentYValue, double* parentAngleValue,
                           double* spacingValue, int indexValue, int32_t* modeValue, MapData* m,
                           uint8_t variantValue, std::shared_ptr<void> owner)
    : Character(-1, x, y),
      index(indexValue),
      parentX(parentXValue),
      parentY(parentYValue),
      parentAngle(parentAngleValue),
      spacing(spacingValue),
      mode(modeValue),
      lastIndex(kLastIndex[variantValue != 0 ? 1 : 0]),
      variant(variantValue),
      owner_(std::move(owner)) {
  map = m;
  picture = m != nullptr ? m->FindGraphic(variant != 0 ? "alien27" : "alien16") : 0;
  srcX = IsHand() ? 180 : 160;
  srcY = 180;
  width = height = 20;
  angle = *parentAngle;
  hitShape = kHitCircle;
  hitX = hitY = 0;
  hitW = 4;
  drawLayer = kStartDrawList;
}

void GolemArmTask::Update() {
  Grow();
  switch (*mode) {
    case kModeDefeated:
      Fade();
      break;
    case kModeWalking:
      FollowPlayer();
      HangOnParent();
      break;
    case kModeInHole:
      Straighten();
      HangOnParent();
      break;
    default:
      break;
  }
  if (IsHand()) HandFire();
  ++frame;
  DrawRegist();
}

void GolemArmTask::Grow() {
  if (phase != 0) return;
  if (scale < 1) {
    scale += 0.25;
    return;
  }
  // Grown: the next segment starts from here on this fifth update; it takes its first update in this same
  // frame, so an arm gains a segment every 4 frames until the hand exists.
  scale = 1;
  frame = 0;
  phase = 1;
  if (!IsHand()) {
    Spawn(static_cast<int>(x), static_cast<int>(y), &x, &y, &angle, spacing, index + 1, mode, map, variant, owner_);
  }
}

void GolemArmTask::FollowPlayer() {
  const double a = SignedAngle(x - *parentX, y - *parentY, PlayerCentreX() - *parentX, PlayerCentreY() - *parentY);
  if (a < -kFollowSlack) {
    bend -= kHalfDegree;
  } else if (a > kFollowSlack) {
    bend += kHalfDegree;
  }
  if (bend > kMaxBend) bend = kMaxBend;
  if (bend < -kMaxBend) bend = -kMaxBend;
}

void GolemArmTask::Straighten() {
  // Segments nearer the hand straighten further.
  const double limit = kMaxBend / (lastIndex - index + 1);
  if (bend > limit) {
    bend -= kHalfDegree;
  } else if (bend < -limit) {
    bend += kHalfDegree;
  }
}

void GolemArmTask::Fade() {
  if (hitShape != 0) {
    hitShape = 0;
    chargeRadius = 0;
    chargeAlpha = 0;
    frame = 0;
  }
  drawLayer = frame % 4 >= 2 ? 13 : 0;
  // Segments nearer the body go first.
  if (frame > 2 * index) {
    scale -= 0.2;
    if (scale <= 0) {
      scale = 0;
      drawLayer = 0;
    }
  }
}

void GolemArmTask::HangOnParent() {
  angle = *parentAngle + bend;
  const Point p = RotatePoint(*parentX + *spacing, *parentY, *parentX, *parentY, angle);
  x = p.x;
  y = p.y;
  if (index <= 3) {
    // The segments next to the body pass behind it (list 11, list 14 in a hole) unless they hang below it.
    if (*mode == kModeWalking) {
      drawLayer = y > *parentY + *spacing / 2 ? 10 : 13;
    } else {
      drawLayer = 15;
    }
  } else {
    drawLayer = 10;
  }
}

void GolemArmTask::HandFire() {
  if (StageState.hp <= 0 || StageState.stageGo == 0) {
    hurtTimer = 0;
    return;
  }
  if (*mode == kModeInHole) {
    if (hurtTimer == kChargeStart) {
      chargeRadius = 40;
      chargeAlpha = 0;
      PlaySe(SoundEffect::Charge);
    }
    if (hurtTimer >= kChargeStart && hurtTimer < kFire) {
      // The circle shrinks from 40 to 10 pixels while it brightens to 240.
      chargeAlpha += 8;
      chargeRadius -= 1;
    } else if (hurtTimer == kFire) {
      chargeAlpha = 0;
      PlaySe(SoundEffect::Bullet);
      // From the hand itself, not from a cell's centre.
      const int hx = static_cast<int>(x), hy = static_cast<int>(y);
      EnemyBulletTask::Spawn(hx, hy, AngleToPlayer(hx, hy), map, 20, 4.0);
      hurtTimer = 0;
    }
    ++hurtTimer;
  } else if (*mode == kModeWalking) {
    chargeRadius = 0;
    chargeAlpha = 0;
    hurtTimer = 0;
  }
}

void GolemArmTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x, sy = static_cast<int>(y) - ViewOffset.y;
  // Only the hand turns with the arm; the round segments look the same either way.
  BlitGraphicRectRotated(sx, sy, srcX, srcY, 20, 20, scale, IsHand() ? angle : 0, picture, 1, 0, 0);
  if (chargeAlpha > 0) {
    SetBlendMode(kBlendAdd, chargeAlpha);
    PaintCircle(sx, sy, static_cast<int>(chargeRadius), MakeColor(231, 57, 24), 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
}
