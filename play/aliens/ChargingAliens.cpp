// The charging aliens: Sanmeterien and Gingalien.
#include "play/aliens/ChargingAliens.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/aliens/WalkVariants.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int kAlienDrawList = 11;
constexpr int kBallDrawList = 10;  // over the other aliens while the ball is large
constexpr int kInHoleDrawList = 14;
constexpr double kSpinStep = 0.0872664626;  // 5 degrees
constexpr double kBallGrowth = 0.02;
constexpr double kBallShrink = 0.1;
constexpr double kBallSpeed = 4.0;
constexpr double kFanSpread = 0.4363323130;  // 25 degrees
constexpr double kLaserSpeed = 5.0;

// Without a map the sheet index falls back to 0.
int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

}  // namespace

// ---- FlatWoodsAlienTask ---------------------------------------------------------------------------

FlatWoodsAlienTask* FlatWoodsAlienTask::Spawn(int x, int y, MapData* map) {
  auto* alien = new FlatWoodsAlienTask(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

FlatWoodsAlienTask::FlatWoodsAlienTask(int x, int y, MapData* m) : Alien(10, x, y) {
  SetUpCommon(m);
  picture = FindSheet(m, "alien13");
}

void FlatWoodsAlienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  if (state != AlienWalk) {
    // The held ball shrinks away and the attack starts over next time.
    ballScale = ballScale - kBallShrink > 0 ? ballScale - kBallShrink : 0;
    attackFrame = 0;
  }
  if (hitShape != 0 && !dead) PushAlienPos();
  // Only an alien that already has a draw list gets moved. A ball above 0.2 puts it on list 10;
  // otherwise it goes back to the in-hole list or the normal one.
  if (drawLayer != 0) {
    if (ballScale > 0.2) {
      drawLayer = kBallDrawList;
    } else {
      drawLayer = state == AlienInHole ? kInHoleDrawList : kAlienDrawList;
    }
  }
  ++frame;
  DrawRegist();
}

void FlatWoodsAlienTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if (frame == 0 || !WalkVariants::HoleWaryCorridor(*this)) {
      // steps starts at 4, so one counted choice brings it to 5 and the next junction attacks;
      // after that it takes five choices.
      if (steps >= 5) {
        // Zeroing the velocity makes it charge in place instead of drifting along the corridor.
        vx = vy = 0;
        steps = 0;
        phase = kAttackPhase;
      } else {
        WalkVariants::HoleWaryJunction(*this);
        if (phase == 1) ++steps;  // walled in, no move was chosen
      }
    }
  } else if (phase == kAttackPhase) {
    Attack();
  }
  ArrivalStep();
  if (!scripted) WalkVariants::TileAheadStop(*this, tileAhead, true);
}

void FlatWoodsAlienTask::Attack() {
  // The spin advances on every attack frame, the throw frame too. On frame 0 it is reset just
  // after, so each charge starts at angle 0.
  ballSpin += kSpinStep;
  if (attackFrame == 0) {
    PlaySe(SoundEffect::Charge);
    ballScale = 0;
    ballSpin = 0;
  }
  if (attackFrame >= 0 && attackFrame < kThrowFrame) {
    // The ball grows 0.02 a frame from frame 0, so it reaches 1.0 at about frame 49 and holds
    // there until the throw at 60.
    ballScale = ballScale + kBallGrowth < 1.0 ? ballScale + kBallGrowth : 1.0;
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame == kThrowFrame) {
    // The held ball is cleared on the throw frame so only the thrown one is drawn.
    ballScale = 0;
    PlaySe(SoundEffect::BigBullet);
    // The thrown ball turns on from where the held one stopped.
    const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
    BigBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), ballSpin, map, kBallSpeed);
  } else if (attackFrame == kAttackEnd) {
    phase = 0;
    // -1 lets the increment below leave 0 for the next attack.
    attackFrame = -1;
  }
  ++attackFrame;
}

void FlatWoodsAlienTask::Draw() {
  Alien::Draw();
  // Balls of 0.1 or less draw nothing, so the first frames of growth (0.02 to 0.1) are invisible.
  if (ballScale <= 0.1) return;
  // The additive blend on two frames of four makes the ball flicker; the other frames draw it
  // opaque.
  if (attackFrame % 4 < 2) SetBlendMode(kBlendAdd, 120);
  // The ball is drawn from the 80 x 80 cell at (0, 320) of the common sheet, placed at the alien's
  // centre and scaled by ballScale.
  BlitGraphicRectRotated(static_cast<int>(x) - ViewOffset.x + 20, static_cast<int>(y) - ViewOffset.y + 20, 0, 320,
                         80, 80, ballScale, ballSpin, CommonPictures::common, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}

// ---- GingalienTask --------------------------------------------------------------------------------

GingalienTask* GingalienTask::Spawn(int x, int y, MapData* map) {
  auto* alien = new GingalienTask(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

GingalienTask::GingalienTask(int x, int y, MapData* m) : ShootingWalker(14, x, y, m, "alien20", 0, 24, 57, 231) {}

GingalienTask::~GingalienTask() { --StageState.bossSummonsB; }

void GingalienTask::Update() { ShooterUpdate(false); }

void GingalienTask::Behave() { HoleWaryBehave(); }

void GingalienTask::Attack() {
  if (attackFrame == 0) {
    chargeRadius = 40.0;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge2);
  }
  if (attackFrame >= 0 && attackFrame < kFanFrame) {
    chargeAlpha += 8;
    chargeRadius -= 1;
    facing = DirectionToPlayer(x + 20, y + 20);
  } else if (attackFrame == kFanFrame) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Laser);
    FireVolley();
  } else if (attackFrame == kAttackEnd) {
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}

void GingalienTask::FireVolley() {
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  const double aim = AngleToPlayer(cx, cy);
  // The aim is taken once, so the three lasers are symmetric about where the player stood on frame
  // 30.
  for (double offset : {+kFanSpread, 0.0, -kFanSpread}) {
    LaserBulletTask::Spawn(cx, cy, aim + offset, map, LaserBulletTask::Straight, kLaserSpeed);
  }
}
