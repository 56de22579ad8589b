// The rainbow alien.
#include "play/aliens/BasicAlienRainbow.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/aliens/VaderienTask.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/ProjectileRules.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

constexpr int kAlienLayer = 2;
// kAlienDrawList and kInHoleDrawList are used while the aura is small; kAuraDrawList replaces both
// once auraScale exceeds 0.2.
constexpr int kAlienDrawList = 11;
constexpr int kAuraDrawList = 10;
constexpr int kInHoleDrawList = 14;
// Over frames 0 to 29 the charge circle shrinks from radius 40 to 10 while its alpha climbs by 8
// to 240.
constexpr int kChargeFrames = 30;
constexpr double kDegree = M_PI / 180;
constexpr double kSpiralStep = M_PI / 10;  // 18 degrees
constexpr double kAuraStep = M_PI / 36;    // 5 degrees
constexpr double kFanSpread = 0.4363323130;  // 25 degrees

}  // namespace

BasicAlienRainbow* BasicAlienRainbow::Spawn(int x, int y, MapData* map) {
  auto* alien = new BasicAlienRainbow(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

BasicAlienRainbow::BasicAlienRainbow(int x, int y, MapData* m) : Alien(29, x, y) {
  SetUpCommon(m);
  picture = m != nullptr ? m->FindGraphic("alien30") : 0;
  // With an escape period of 2, a trapped rainbow alien works at its hole every second frame
  // instead of every 400th.
  hp = 15;
  shootable = 1;
  escapePeriod = 2;
  fillsHoles = 1;
  chargeColour = MakeColor(231, 24, 57);
}

// The attackFrame on which each attack ends. Fire still runs on that frame before the phase
// resets, e.g. the laser volley's last shot at 80 comes before its end at 90. Non-attack phases
// give 0.
int32_t BasicAlienRainbow::AttackEnd(int32_t attack) {
  switch (attack) {
    case kSpiral: return 80;
    case kFan: return 40;
    case kLaserVolley: return 90;
    case kLaserFan: return 50;
    case kFireRain: return 60;
    case kBigBullet: return 80;
    case kReflect: return 65;
    default: return 0;
  }
}

// ---- Update and drawing ---------------------------------------------------------------------------

void BasicAlienRainbow::Update() {
  CommonUpdate();
  CalcScore(600);
  if (state != AlienWalk) {
    // The interrupted attack is abandoned and its aura shrinks away.
    if (auraScale > 0) {
      auraScale -= 0.1;
    } else {
      auraScale = 0;
    }
    chargeAlpha = 0;
    attackFrame = 0;
  }
  // In place of FinishUpdate, this update writes its own position list, draw list and frame count,
  // so that the aura can choose the draw list and colourTimer can advance.
  if (hitShape != 0 && !dead) PushAlienPos();
  // The colour block moves on every 5 frames whatever the alien does: three across, then the other row.
  if (colourTimer % 5 == 0) {
    colourX += 200;
    if (colourX >= 600) {
      colourX = 0;
      colourY = colourY == 0 ? 240 : 0;
    }
  }
  if (drawLayer != 0) {
    if (auraScale > 0.2) {
      drawLayer = kAuraDrawList;
    } else {
      drawLayer = state == AlienInHole ? kInHoleDrawList : kAlienDrawList;
    }
  }
  ++frame;
  ++colourTimer;
  DrawRegist();
}

void BasicAlienRainbow::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow) DrawGroundShadow(sx, sy);
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  // The 60-high cell is drawn 20 pixels above the position, offset in the source by the current
  // colour block.
  BlitGraphicRect(sx, sy - 20, srcX + colourX, srcY + colourY, width, height, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  if (escapeBlink && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRect(sx, sy - 20, srcX + colourX, srcY + colourY, width, height, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
  if (chargeAlpha > 0) {
    SetBlendMode(kBlendAdd, chargeAlpha);
    PaintCircle(sx + 20, sy + 20, static_cast<int>(chargeRadius), chargeColour, 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
  if (auraScale > 0.1) {
    // The aura alternates between additive and plain blending every two attack frames. It is drawn
    // from the common picture, rotated and scaled about the centre.
    if (attackFrame % 4 < 2) SetBlendMode(kBlendAdd, 120);
    BlitGraphicRectRotated(sx + 20, sy + 20, 0, 320, 80, 80, auraScale, auraAngle, CommonPictures::common, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
}

// ---- Walking and attacking ------------------------------------------------------------------------

void BasicAlienRainbow::Behave() {
  if (!WalkProloguePlayerTestFirst()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if ((frame == 0 || !CorridorStep()) && !AttackTest()) {
      JunctionStep(&Alien::PlainWeights);
      if (phase == 1) ++steps;  // walled in, no move was chosen
    }
  } else if (phase >= kSpiral && phase <= kReflect) {
    AttackStep();
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
}

bool BasicAlienRainbow::AttackTest() {
  if (steps < 5) return false;
  steps = 0;
  vx = vy = 0;
  // phase becomes one of kSpiral to kSpiral + 6. The laser and reflect attacks charge blue. The
  // big bullet keeps the old colour because it draws an aura rather than a charge circle.
  phase = RandomInt(6) + kSpiral;
  if (phase == kLaserVolley || phase == kLaserFan || phase == kReflect) {
    chargeColour = MakeColor(24, 57, 231);
  } else if (phase != kBigBullet) {
    chargeColour = MakeColor(231, 24, 57);
  }
  return true;
}

void BasicAlienRainbow::AttackStep() {
  if (phase == kBigBullet) {
    // The aura turns 5 degrees on every frame, the turn on frame 0 being wiped by the reset. Its
    // scale grows 0.02 a frame, reaching 1.0 near frame 49, while the alien keeps facing the
    // player until frame 59.
    auraAngle += kAuraStep;
    if (attackFrame == 0) {
      PlaySe(SoundEffect::Charge);
      auraScale = 0;
      auraAngle = 0;
    }
    if (attackFrame >= 0 && attackFrame < 60) {
      auraScale = auraScale + 0.02 < 1.0 ? auraScale + 0.02 : 1.0;
      facing = DirectionToPlayer(x + 20, y + 20);
    }
  } else {
    Charge();
  }
  Fire();
  if (attackFrame == AttackEnd(phase)) {
    phase = 0;
    attackFrame = 0;
  } else {
    ++attackFrame;
  }
}

void BasicAlienRainbow::Charge() {
  if (attackFrame == 0) {
    chargeRadius = 40;
    chargeAlpha = 0;
    const bool blue = phase == kLaserVolley || phase == kLaserFan || phase == kReflect;
    PlaySe(blue ? SoundEffect::Charge2 : SoundEffect::Charge);
  }
  if (attackFrame >= 0 && attackFrame < kChargeFrames) {
    chargeAlpha += 8;
    chargeRadius -= 1;
    facing = DirectionToPlayer(x + 20, y + 20);
  }
}

void BasicAlienRainbow::Fire() {
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  const int f = attackFrame;
  switch (phase) {
    case kSpiral:
      // One aimed bullet at frame 30, then a pair every four frames from 34 to 66, the arms
      // turning 18 degrees further apart each time: nine pairs, ending 162 degrees either side of
      // the first aim.
      if (f == 30) {
        chargeAlpha = 0;
        spiralAngle[0] = spiralAngle[1] = AngleToPlayer(cx, cy);
        EnemyBulletTask::Spawn(cx, cy, spiralAngle[0], map, 20, 4.0);
        PlaySe(SoundEffect::Bullet);
      } else if (f >= 34 && f <= 69 && (f - 30) % 4 == 0) {
        chargeAlpha = 0;
        spiralAngle[0] += kSpiralStep;
        spiralAngle[1] -= kSpiralStep;
        EnemyBulletTask::Spawn(cx, cy, spiralAngle[0], map, 20, 4.0);
        EnemyBulletTask::Spawn(cx, cy, spiralAngle[1], map, 20, 4.0);
        PlaySe(SoundEffect::Bullet);
      }
      break;
    case kFan:
      if (f == 30) {
        chargeAlpha = 0;
        PlaySe(SoundEffect::Bullet);
        const double aim = AngleToPlayer(cx, cy);
        // Five bullets at 15-degree steps from -30 to +30, then four in the gaps given 3.0 instead
        // of 4.0.
        for (double d : {30.0, 15.0, 0.0, -15.0, -30.0}) EnemyBulletTask::Spawn(cx, cy, aim + d * kDegree, map, 20, 4.0);
        for (double d : {22.5, 7.5, -7.5, -22.5}) EnemyBulletTask::Spawn(cx, cy, aim + d * kDegree, map, 20, 3.0);
      }
      break;
    case kLaserVolley:
      if (f == 30 || f == 55 || f == 80) {
        chargeAlpha = 0;
        PlaySe(SoundEffect::Laser);
        LaserBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), map, LaserBulletTask::Straight, 5.0);
      }
      break;
    case kLaserFan:
      if (f == 30) {
        chargeAlpha = 0;
        PlaySe(SoundEffect::Laser);
        const double aim = AngleToPlayer(cx, cy);
        for (double d : {+kFanSpread, 0.0, -kFanSpread}) {
          LaserBulletTask::Spawn(cx, cy, aim + d, map, LaserBulletTask::Straight, 5.0);
        }
      }
      break;
    case kFireRain:
      if (f == 30 || f == 40 || f == 50) {
        chargeAlpha = 0;
        ThrowFlame();
      }
      break;
    case kBigBullet:
      if (f == 60) {
        auraScale = 0;
        PlaySe(SoundEffect::BigBullet);
        BigBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), auraAngle, map, 4.0);
      }
      break;
    case kReflect:
      if (f == 30 || f == 55) {
        chargeAlpha = 0;
        PlaySe(SoundEffect::Laser);
        LaserBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), map, LaserBulletTask::Reflect, 5.0);
      }
      break;
    default:
      break;
  }
}

// A free floor tile with no alien marked on it, not the player's, and not in recentTargets[0 ..
// recentCount-1]. Layer() is not checked here; ThrowFlame has already returned when it is null.
bool BasicAlienRainbow::RainTarget(int tile, int playerTile) const {
  const LayerData* layer = Layer();
  if (layer->TileClassOf(tile) != kTileFloor || layer->presence[tile] != 0 || tile == playerTile) return false;
  for (int i = 0; i < recentCount; ++i) {
    if (recentTargets[i] == tile) return false;
  }
  return true;
}

void BasicAlienRainbow::ThrowFlame() {
  const LayerData* layer = Layer();
  if (layer == nullptr) return;
  const int playerTile = layer->TileIndex(static_cast<int>(StageState.playerX) + 20 - ViewOffset.x,
                                          static_cast<int>(StageState.playerY) + 20 - ViewOffset.y);
  // The draw below repeats until it meets a free tile; with none (every floor tile taken, or every free one
  // chosen lately) this flame is skipped rather than drawn for ever. With one, the draws are as they
  // would be without the test.
  bool anyFree = false;
  for (int t = 0; t < kLayerTileCount && !anyFree; ++t) anyFree = RainTarget(t, playerTile);
  if (!anyFree) return;
  int t;
  do {
    t = RandomInt(kLayerTileCount - 1);
    // Each draw is written into slot recentCount, which RainTarget never compares against; after
    // the loop that slot holds the accepted tile.
    recentTargets[recentCount] = t;
  } while (!RainTarget(t, playerTile));
  // Once the index wraps to 0 at kRecentRing, only entries below it are compared, so older picks
  // can be drawn again.
  recentCount = recentCount + 1 >= kRecentRing ? 0 : recentCount + 1;
  PlaySe(SoundEffect::Bullet);
  // The flame starts 13 pixels above the centre and lands on tile t's centre: if kLayerTilesWide
  // is 21, tile 46 is column 4, row 2, aimed at (180, 100).
  FireBulletBandelTask::Start(static_cast<int>(x) + 20, static_cast<int>(y) + 7, (t % kLayerTilesWide) * 40 + 20,
                              (t / kLayerTilesWide) * 40 + 20, map);
}

void BasicAlienRainbow::OnHit() {
  // The throw-back angles follow the direction toward the player, not the current facing.
  const Direction d = DirectionToPlayer(x + 20, y + 20);
  PlaySe(SoundEffect::Bullet);
  double a = 0, b = 0;
  ThrowBackAngles(d, a, b);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  TwoStepBulletTask::Spawn(cx, cy, 5.0, a, 0.1, map, TwoStepBulletTask::kLaserRow, 4.5);
  TwoStepBulletTask::Spawn(cx, cy, 5.0, b, 0.1, map, TwoStepBulletTask::kLaserRow, 4.5);
}
