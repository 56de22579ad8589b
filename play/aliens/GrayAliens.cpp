// The gray aliens: Greylien Gray, Goldo and Shadow, and the Goldo's pilot form.
#include "play/aliens/GrayAliens.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/aliens/WalkVariants.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/ProjectileRules.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int kJumpDrawList = 7;
constexpr int kGoldoListIndex = 24;

// The ring: 24 bullets all round from the centre.
constexpr int kRingBullets = 24;
constexpr int32_t kRingFire = 30, kRingEnd = 40;
// The lasers leave at these attack frames (the Shadow's third at 80); the walk resumes at the end.
constexpr int32_t kLaserFrames[3] = {30, 55, 80};
constexpr int32_t kLaserEnd[2] = {65, 90};

// The blue of the gray aliens' charge circle.
constexpr int kChargeRed = 24, kChargeGreen = 57, kChargeBlue = 231;

// The landing search of the pilot: from the field's central tile toward the alien.
constexpr double kFieldCentreX = 400, kFieldCentreY = 320;

int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

template <typename T>
T* Regist(T* alien) {
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

}  // namespace

// ---- GrayAlienTask ----------------------------------------------------------------------------------

GrayAlienTask* GrayAlienTask::Spawn(int x, int y, MapData* map) { return Regist(new GrayAlienTask(x, y, map)); }

GrayAlienTask::GrayAlienTask(int x, int y, MapData* m) : GrayAlienTask(11, x, y, m, "alien12") {}

GrayAlienTask::GrayAlienTask(int32_t kindValue, int x, int y, MapData* m, const char* sheet)
    : Alien(kindValue, x, y) {
  SetUpCommon(m);
  picture = FindSheet(m, sheet);
  shootable = 0;
}

void GrayAlienTask::ClearAttackOutsideWalk() {
  if (state == AlienWalk) return;
  chargeAlpha = 0;
  attackFrame = 0;
  flash = 0;
}

void GrayAlienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  ClearAttackOutsideWalk();
  FinishUpdate();
}

bool GrayAlienTask::AttackTest() {
  const bool mad = StageState.aliensLeft <= StageState.madnessThreshold;
  if (steps < 5 && !(steps >= 3 && mad)) return false;
  steps = 0;
  vx = vy = 0;
  const int32_t left = StageState.aliensLeft;
  const int32_t n = left > 2 ? left - 1 : 1;
  phase = RandomInt(n) == 0 ? kLaserPhase : kRingPhase;
  return true;
}

void GrayAlienTask::CountMove() {
  // Walled in, no move was chosen: it stands, and nothing brings its next attack nearer.
  if (phase == 1) ++steps;
}

void GrayAlienTask::Behave() {
  if (!WalkProloguePlayerTestFirst()) return;
  if (phase == 0) {
    if ((frame == 0 || !WalkVariants::HoleWaryCorridor(*this)) && !AttackTest()) {
      WalkVariants::HoleWaryJunction(*this);
      CountMove();
    }
  } else if (phase == kRingPhase) {
    RingAttack();
  } else if (phase == kLaserPhase) {
    LaserAttack(2);
  }
  ArrivalStep();
  // A stored wall or hole ahead stops it even while it stands, and so drops an attack chosen where such a
  // stop left it.
  WalkVariants::TileAheadStop(*this, tileAhead, true);
}

void GrayAlienTask::RingAttack() {
  if (attackFrame == 0) {
    chargeRadius = 40;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge);
  }
  if (attackFrame >= 0 && attackFrame < kRingFire) {
    // The circle shrinks from 39 to 10 pixels while it brightens to 240.
    chargeAlpha += 8;
    chargeRadius -= 1;
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame == kRingFire) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Bullet);
    const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
    for (int i = 0; i < kRingBullets; ++i) {
      EnemyBulletTask::Spawn(cx, cy, i * 2 * M_PI / kRingBullets, map, 20, 4.0);
    }
  }
  if (attackFrame == kRingEnd) {
    phase = 0;
    attackFrame = 0;
  } else {
    ++attackFrame;
  }
}

void GrayAlienTask::LaserAttack(int lasers) {
  if (attackFrame == 0) {
    flash = 1;
    PlaySe(SoundEffect::Charge2);
  }
  if (attackFrame >= 0 && attackFrame < kLaserFrames[0]) facing = DirectionToPlayer(x + 20, y + 20);
  for (int i = 0; i < lasers; ++i) {
    if (attackFrame != kLaserFrames[i]) continue;
    flash = 0;
    PlaySe(SoundEffect::Laser);
    const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
    LaserBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), map, LaserBulletTask::Reflect, 5.0);
  }
  if (attackFrame == kLaserEnd[lasers > 2 ? 1 : 0]) {
    phase = 0;
    attackFrame = 0;
  } else {
    ++attackFrame;
  }
}

void GrayAlienTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow) DrawGroundShadow(sx, sy);
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  if ((flash || escapeBlink) && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, kChargeRed, kChargeGreen, kChargeBlue);
}

// ---- GrayAlienGoldTask ------------------------------------------------------------------------------

GrayAlienGoldTask* GrayAlienGoldTask::Spawn(int x, int y, MapData* map, uint8_t appearing, uint8_t variant) {
  return Regist(new GrayAlienGoldTask(x, y, map, appearing, variant));
}

GrayAlienGoldTask::GrayAlienGoldTask(int x, int y, MapData* m, uint8_t appearing, uint8_t variantValue)
    : GrayAlienTask(21, x, y, m, variantValue != 0 ? "alien29" : "alien25"), variant(variantValue) {
  fillsHoles = 1;
  if (!appearing) {
    hitShape = 0;
    state = AlienWalk;
    phase = kPilotPhase;
  }
  if (variant == 0) ProgressFlags.kindMet[kGoldoListIndex] = 1;
}

void GrayAlienGoldTask::Update() {
  CommonUpdate();
  CalcScore(600);
  const bool jumping = state == AlienWalk && phase < 0;
  if (!jumping) hopOffset = 0;
  ClearAttackOutsideWalk();
  if (jumping) {
    srcX = 200;  // the jump cell, drawn above the field's other aliens
    if (drawLayer != 0) drawLayer = kJumpDrawList;
  }
  FinishUpdate();
}

void GrayAlienGoldTask::Behave() {
  // The pilot flies on whatever becomes of the player.
  if (phase == kPilotPhase) {
    walkAnimation = 1;
  } else if (!WalkProloguePlayerTestFirst()) {
    return;
  }
  if (phase == 0) {
    if ((frame == 0 || !CorridorStep()) && !AttackTest()) {
      WalkVariants::HoleSeekingJunction(*this);
      CountMove();
    }
  } else if (phase == kRingPhase) {
    RingAttack();
  } else if (phase == kLaserPhase) {
    LaserAttack(variant != 0 ? 3 : 2);
  } else if (phase == kPilotPhase) {
    PilotJump();
  }
  ArrivalStep();
  if (phase >= 0) WalkVariants::TileAheadStop(*this, tileAhead, false);
}

void GrayAlienGoldTask::ChooseLanding() {
  // The first point on the line from the field's central tile toward the alien that lies within 160
  // pixels of it on a tile that is not a wall; the central tile when there is none.
  landingX = kFieldCentreX;
  landingY = kFieldCentreY;
  for (int i = 0; i <= 24; ++i) {
    const double px = kFieldCentreX - i * (kFieldCentreX - x) / 25;
    const double py = kFieldCentreY - i * (kFieldCentreY - y) / 25;
    const double dx = px - x, dy = py - y;
    if (dx * dx + dy * dy <= 25600 && TileClassAtField(px + 20, py + 20) != kTileWall) {
      landingX = SnapToGrid(px + 20);
      landingY = SnapToGrid(py + 20);
      return;
    }
  }
}

void GrayAlienGoldTask::PilotJump() {
  if (frame == 0) {
    showLanding = 1;
    ChooseLanding();
    vx = (landingX - x) / kPilotFlightFrames;
    vy = (landingY - y) / kPilotFlightFrames;
    hopSpeed = -4;
    hopOffset = 0;
    hopGravity = 480.0 / 3600;
    if (std::fabs(vx) > std::fabs(vy)) {
      facing = vx < 0 ? kDirLeft : kDirRight;
    } else {
      facing = vy < 0 ? kDirUp : kDirDown;
    }
    freeMover = 1;  // it does not fall while it flies
  } else if (frame >= kPilotFlightFrames) {
    // Landed: from here on an ordinary Goldo.
    vx = vy = 0;
    freeMover = 0;
    showLanding = 0;
    hitShape = kHitCircle;
    x = SnapToGrid(x + 20);
    y = SnapToGrid(y + 20);
    frame = 0;
    phase = 0;
  }
  // An arc about 60 pixels high that ends near the ground after 60 frames.
  hopOffset += hopSpeed;
  hopSpeed += hopGravity;
}

void GrayAlienGoldTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow) DrawGroundShadow(sx, sy);
  if (showLanding && hp > 0 && frame % 4 < 2) {
    const int lx = static_cast<int>(landingX) - ViewOffset.x, ly = static_cast<int>(landingY) - ViewOffset.y;
    SetBlendMode(kBlendAdd, 180);
    PaintFilledRectangle(lx, ly, lx + 40, ly + 40, MakeColor(255, 0, 0));
    SetBlendMode(kBlendNone, 0);
  }
  // The cell is centred 20 pixels right of and 10 below its position, raised by the jump.
  const int cx = static_cast<int>(x - ViewOffset.x + 20);
  const int cy = static_cast<int>(y) + static_cast<int>(hopOffset) - ViewOffset.y + 10;
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  BlitGraphicRectRotated(cx, cy, srcX, srcY, width, height, 1.0, 0, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  if ((flash || escapeBlink) && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRectRotated(cx, cy, srcX, srcY, width, height, 1.0, 0, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, kChargeRed, kChargeGreen, kChargeBlue);
}

void GrayAlienGoldTask::OnHit() {
  if (variant == 0) return;
  // The Shadow throws two bullets diagonally away from where it faces; each turns into a laser.
  double a = 0, b = 0;
  switch (facing) {
    case kDirUp:
      a = M_PI / 4;
      b = 3 * M_PI / 4;
      break;
    case kDirDown:
      a = -3 * M_PI / 4;
      b = -M_PI / 4;
      break;
    case kDirRight:
      a = 3 * M_PI / 4;
      b = 5 * M_PI / 4;
      break;
    case kDirLeft:
      a = -M_PI / 4;
      b = M_PI / 4;
      break;
    default:
      return;
  }
  PlaySe(SoundEffect::Bullet);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  for (double angleValue : {a, b}) {
    TwoStepBulletTask::Spawn(cx, cy, 5.0, angleValue, 0.1, map, TwoStepBulletTask::kLaserRow, 4.5);
  }
}
