// The crab alien.
#include "play/aliens/CrabalienTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/CrabLaserTask.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int32_t kCrabKind = 17;
constexpr int32_t kChargeFrames = 30;
// cooldown must exceed this. It starts at -120, so the first shot needs 181 counted Behave calls.
constexpr int32_t kCooldownNeeded = 60;
// After an interruption it may fire again this many walking frames later (11).
constexpr int32_t kCooldownAfterInterruption = 50;

}  // namespace

CrabalienTask* CrabalienTask::Spawn(int x, int y, MapData* map) {
  auto* alien = new CrabalienTask(x, y, map);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

CrabalienTask::CrabalienTask(int px, int py, MapData* m) : Alien(kCrabKind, px, py) {
  SetUpCommon(m);
  picture = m != nullptr ? m->FindGraphic("alien18") : 0;
  fillsHoles = 1;
}

CrabalienTask::~CrabalienTask() {
  --StageState.bossSummonsB;
  // Its beam reads its state word; gone with it, the beam goes too.
  if (laser_ != nullptr) laser_->OwnerGone();
}

void CrabalienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  // An interruption sets any cooldown of 0 or more to 50, leaving 11 walking frames before the
  // next shot. A negative cooldown (the start, or a just-finished attack) keeps its longer wait.
  if (state != AlienWalk || StageState.hp <= 0) {
    chargeAlpha = 0;
    if (cooldown >= 0) cooldown = kCooldownAfterInterruption;
  }
  if (state != AlienWalk) laserState = -1;  // the beam removes itself in this frame
  FinishUpdate();
}

void CrabalienTask::Draw() {
  Alien::Draw();
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, 231, 24, 57);
}

bool CrabalienTask::PlayerInLineOfFire() const {
  const LayerData* layer = Layer();
  if (layer == nullptr) return false;
  // The wall distance comes back in tiles; times 40 gives pixels. The lookup takes the centre in
  // view coordinates.
  const double d =
      layer->DistanceToWall(FloorToInt(x + 20) - ViewOffset.x, FloorToInt(y + 20) - ViewOffset.y, facing) * 40.0;
  const double px = StageState.playerX, py = StageState.playerY;
  switch (facing) {
    // The player's position is compared with the alien's top-left: the player must be within 20
    // pixels either side across the line and no farther than the wall along it.
    case kDirUp: return y - py <= d && x - 20 < px && px < x + 20;
    case kDirDown: return py - y <= d && x - 20 < px && px < x + 20;
    case kDirLeft: return x - px <= d && y - 20 < py && py < y + 20;
    case kDirRight: return px - x <= d && y - 20 < py && py < y + 20;
    default: return false;
  }
}

void CrabalienTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0 && !scripted) {
    if (frame != 0) {
      CorridorStep();
      // Checked even when the corridor has just sent it on.
      if (DirectionToPlayer(x + 20, y + 20) == facing && cooldown > kCooldownNeeded && PlayerInLineOfFire()) {
        vx = vy = 0;
        // Attack runs later in this same Behave and only steps -1 to 0, so the beam is made on the
        // next frame.
        attackFrame = -1;
        phase = kAttackPhase;
      }
    }
    // The junction choice is tried only while no attack has just begun; on frame 0 it is taken at
    // once.
    if (phase == 0) Junction();
  }
  ArrivalStep();
  if (phase == kAttackPhase) Attack();
  if (!scripted) TileAheadWallStop();
  // Every frame past the prologue counts, attacking or not.
  ++cooldown;
}

void CrabalienTask::Junction() { JunctionStep(&CrabalienTask::CrabWeights); }

void CrabalienTask::CrabWeights(Alien& alien, int32_t weights[4]) {
  // Each direction gets a random base. Facing adds 30 to keep it going on, and a player within 40
  // pixels of its row or column adds 50 toward them.
  for (int d = 0; d < 4; ++d) weights[d] = RandomInt(100) + 3;
  if (alien.facing >= 0 && alien.facing < 4) weights[alien.facing] += 30;
  const double px = StageState.playerX, py = StageState.playerY;
  if ((alien.x - 40 < px && px < alien.x + 40) || (alien.y - 40 < py && py < alien.y + 40)) {
    weights[DirectionToPlayer(alien.x + 20, alien.y + 20)] += 50;
  }
}

void CrabalienTask::Attack() {
  if (attackFrame == 0) {
    chargeRadius = 40.0;
    chargeAlpha = 0;
    laserState = 0;
    if (laser_ != nullptr) laser_->OwnerGone();  // an earlier beam is over by now; never two on one word
    // The beam is given the address of laserState, the word both of them read and write.
    laser_ = CrabLaserTask::Fire(static_cast<int>(x) + 20, static_cast<int>(y) + 20, facing, map, &laserState);
    if (laser_ != nullptr) laser_->LinkOwner(&laser_);
    PlaySe(SoundEffect::Charge2);
  }
  if (attackFrame >= 0 && attackFrame < kChargeFrames) {
    chargeAlpha += 8;
    chargeRadius -= 1;
  }
  if (attackFrame == kBeamBurns) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Laser3);
    laserState = 1;
  }
  if (attackFrame == kAttackEnd) {
    laserState = 2;
    phase = 0;
    // -1 lets the ++cooldown at the end of this Behave leave 0, so the next attack needs 61 more
    // frames.
    cooldown = -1;
    attackFrame = -1;
  }
  ++attackFrame;
}

void CrabalienTask::TileAheadWallStop() {
  if (vx > 0.1 || vx < -0.1) {
    // The probe reads the leading edge (x+39 moving right, x+1 moving left) at mid-height. A wall
    // there snaps the alien onto the grid through its centre and stops it.
    tileAhead = TileClassAtField(vx > 0 ? x + 39 : x + 1, y + 20);
    if (tileAhead == kTileWall) {
      x = SnapToGrid(x + 20);
      vx = 0;
      phase = 0;
    }
  }
  if (vy > 0.1 || vy < -0.1) {
    // The same check runs vertically, with the leading edge at y+39 or y+1 and the x probe at
    // mid-width.
    tileAhead = TileClassAtField(x + 20, vy > 0 ? y + 39 : y + 1);
    if (tileAhead == kTileWall) {
      y = SnapToGrid(y + 20);
      vy = 0;
      phase = 0;
    }
  }
}
