// The rolling laser.
#include "play/projectiles/RollingLaserTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr int kBeamDrawList = 10;
constexpr double kBeamLength = 1000;

// Madness starts once the aliens left fall to or below the stage's threshold.
bool Madness() { return StageState.aliensLeft <= StageState.madnessThreshold; }

}  // namespace

RollingLaserTask* RollingLaserTask::Spawn(int x, int y, double heading, MapData* map, int32_t* ownerState,
                                          double* ownerAngle, RollingLaserTask** ownerLink) {
  auto* laser = new RollingLaserTask(x, y, heading, map, ownerState, ownerAngle);
  if (!RegisterOrDestroy(laser, kHazardLayer)) {
    *ownerState = kFinished;
    return nullptr;
  }
  // The link is set only after registration, so a beam destroyed by RegisterOrDestroy leaves the
  // owner's link alone in its destructor.
  laser->ownerLink_ = ownerLink;
  if (ownerLink != nullptr) *ownerLink = laser;
  return laser;
}

RollingLaserTask::RollingLaserTask(int xValue, int yValue, double headingValue, MapData* m, int32_t* state,
                                   double* angleWord)
    : Character(-1, xValue, yValue), heading(headingValue), ownerState(state), ownerAngle(angleWord) {
  map = m;
  hitShape = 0;
  hitX = hitY = 0;
  hitW = hitH = 0;
  vx = 0;
  drawLayer = kBeamDrawList;
}

RollingLaserTask::~RollingLaserTask() {
  // Clears the link only while it still names this beam, so a newer beam stored there is kept.
  if (ownerLink_ != nullptr && *ownerLink_ == this) *ownerLink_ = nullptr;
}

void RollingLaserTask::Detach() {
  // With its own words in place of the owner's, the writes in Update no longer reach the owner.
  // The null link also keeps the destructor away from the owner's pointer.
  ownerLink_ = nullptr;
  ownerState = &detachedState_;
  ownerAngle = &detachedAngle_;
  detachedState_ = kCancel;
  dead = 1;
}

void RollingLaserTask::MeasureAngleToPlayer() {
  // Signed angle, seen from the origin, from the beam's direction to the player's centre; its sign
  // picks the direction of the sweep.
  angleToPlayer = SignedAngle(tipX - x, tipY - y, PlayerCentreX() - x, PlayerCentreY() - y);
}

void RollingLaserTask::Update() {
  if (phase == 0) {
    MeasureAngleToPlayer();
    // While warming up, the thickness goes 2, 3, 2 over every 8 frames.
    if (frame % 8 == 0) {
      ++thickness;
    } else if (frame % 8 == 4) {
      --thickness;
    }
    drawLayer = frame % 4 >= 2 ? kBeamDrawList : 0;  // the harmless beam blinks
    if (*ownerState == kSweeping) {
      frame = 0;
      phase = 1;
      MeasureAngleToPlayer();
      // The direction is chosen once. After this only madness changes vx, raising its size and
      // keeping its sign.
      vx = angleToPlayer < 0 ? -kTurnRate : kTurnRate;
      hitShape = kHitSegment;
      drawLayer = kBeamDrawList;
      thickness = 3;
    }
  }
  // The sweep starts in the frame of the release, so the beam swells from 3 to 7 and back.
  if (phase == 1) {
    // The sound is restarted only once it has stopped, so it runs on through the sweep.
    if (!IsSoundPlaying(SoundEffect::effectHandles[SoundEffect::Laser2])) PlaySe(SoundEffect::Laser2);
    if (Madness() && std::fabs(vx) < kMadTurnRate) vx = vx < 0 ? -kMadTurnRate : kMadTurnRate;
    if (frame % 8 < 4) {
      ++thickness;
    } else {
      --thickness;
    }
    if (frame > kSweepFrames) {
      *ownerState = kFinished;
      dead = 1;
    }
  }
  heading += vx;
  if (heading > M_PI) {
    heading -= 2 * M_PI;
  } else if (heading <= -M_PI) {
    heading += 2 * M_PI;
  }
  tipX = x + kBeamLength * std::cos(heading);
  tipY = y + kBeamLength * std::sin(heading);
  // The hit segment runs from the origin to the tip.
  hitW = static_cast<int32_t>(tipX - x);
  hitH = static_cast<int32_t>(tipY - y);
  *ownerAngle = heading;
  // A negative owner state such as kCancel, or a dead player, also ends the beam.
  if (*ownerState < 0 || StageState.hp <= 0) dead = 1;
  ++frame;
  // However it ends, the beam shows in its last frame; it is removed before the next one.
  DrawRegist();
}

void RollingLaserTask::Draw() {
  const int ox = static_cast<int>(x - ViewOffset.x), oy = static_cast<int>(y - ViewOffset.y);
  const int tx = static_cast<int>(tipX - ViewOffset.x), ty = static_cast<int>(tipY - ViewOffset.y);
  const ColorCode white = MakeColor(255, 255, 255);
  // Every line and circle is additive at 80, so overlaps brighten. The hurting beam adds lines at
  // 2 and 3 times the thickness and a wider circle.
  SetBlendMode(kBlendAdd, 80);
  PaintLine(ox, oy, tx, ty, white, thickness);
  PaintCircle(ox, oy, 3 * thickness, white, 1, 1);
  PaintCircle(ox, oy, 2 * thickness, white, 1, 1);
  if (hitShape == kHitSegment) {
    PaintLine(ox, oy, tx, ty, white, 2 * thickness);
    PaintLine(ox, oy, tx, ty, white, 3 * thickness);
    PaintCircle(ox, oy, 4 * thickness, white, 1, 1);
  }
  SetBlendMode(kBlendNone, 0);
}
