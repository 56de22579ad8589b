// The teleporting aliens: Baltalien, Baltalien Rapid and Zauzulien.
#include "play/aliens/Teleporters.h"

#include <algorithm>
#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/aliens/WarpReservations.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"
#include "play/projectiles/RollingLaserTask.h"

namespace {

constexpr int kAlienLayer = 2;
// Draw lists ChooseFrame picks from: the beacon list while the beacon shows, the in-hole list
// while buried, the alien list otherwise.
constexpr int kBeaconDrawList = 8;
constexpr int kAlienDrawList = 11;
constexpr int kInHoleDrawList = 14;
// y of the beacon cells in the common sheet; beaconCell supplies the x.
constexpr int kBeaconRow = 80;
constexpr double kShotSpeed = 4.0;

// True once the aliens left fall to the threshold or below, e.g. 3 left with a threshold of 3; it
// is read on each Attack frame, so a kill during a volley can change its shot limit.
bool Madness() { return StageState.aliensLeft <= StageState.madnessThreshold; }

int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

}  // namespace

// ---- The warp cycle ---------------------------------------------------------------------------------

WarpingAlien::WarpingAlien(int32_t kindValue, int x, int y, MapData* m, const char* sheet, int32_t slotValue,
                           int32_t wait, int32_t lead, int red, int green, int blue)
    : Alien(kindValue, x, y),
      warpSlot(slotValue),
      waitFrames(wait),
      lead_(lead),
      chargeRed_(red),
      chargeGreen_(green),
      chargeBlue_(blue) {
  SetUpCommon(m);
  picture = FindSheet(m, sheet);
}

WarpingAlien::~WarpingAlien() {
  // Removed without its last update (the scene's end, say): its entry must not block a tile for good.
  if (warpSlot >= 0 && warpSlot < kWarpReservationCount && WarpReservations[warpSlot] == reservedTile_) {
    WriteWarpReservation(warpSlot, 0);
  }
}

void WarpingAlien::Update() {
  CommonUpdate();
  CalcScore(600);
  // A stunned, pushed or trapped teleporter starts its cycle over once it walks again.
  if (state != AlienWalk) ResetCycle();
  // Runs after the reset and before the reservation write, so the Zauzulien's beam is cancelled in
  // the same update.
  CleanUp();
  if (dead) {
    // A dead alien writes 0, freeing its tile before it is removed.
    reservedTile_ = 0;
  } else {
    // The tile under the centre as every alien tile test counts it; off the field it holds nothing.
    const int tile = CentreTileIndex();
    reservedTile_ = tile >= 0 ? tile : 0;
  }
  // Written on every update, so the entry follows the alien and the tile of a new warp is claimed
  // at the next update.
  WriteWarpReservation(warpSlot, reservedTile_);
  FinishUpdate();
}

void WarpingAlien::ResetCycle() {
  chargeAlpha = 0;
  cycleFrame = 0;
  shotsFired = 0;
  visible = 1;
  showBeacon = 0;
  for (int i = 0; i < 3; ++i) {
    // Radius 40 is the starting size, so the next vanish's rings shrink from full size.
    flashRadius[i] = 40.0;
    flashAlpha[i] = 0;
  }
}

void WarpingAlien::Behave() {
  // At the start of each step the walk animation returns, undoing the 0 an attack set.
  if (cycleFrame == 0) walkAnimation = 1;
  if (StageState.hp <= 0) {
    // The player is down: the cycle stands still.
    vx = vy = 0;
    return;
  }
  BeforeStep();
  switch (phase) {
    case kVanish: VanishStep(); break;
    case kReappear: ReappearStep(); break;
    case kAttack: Attack(); break;
    default: break;
  }
  // A step that sets cycleFrame to 0 runs next at 1, and a reset to 60 runs next at 61.
  ++cycleFrame;
}

void WarpingAlien::VanishStep() {
  const int32_t w = waitFrames, l = lead_;
  // The wait is waitFrames frames; the cutscene form never gets past it, so it never vanishes.
  if (cycleFrame < w || scripted) return;
  walkAnimation = 1;
  escapeBlink = 1;
  // Five frames of flash, each adding 10 and capped at 255; e.g. the Baltalien (wait 60, lead 60)
  // brightens on frames 120 to 124, from 0 to 50.
  if (cycleFrame >= w + l && cycleFrame < w + l + 5) {
    for (int32_t& a : flashAlpha) a = std::min(a + 10, 255);
  }
  if (cycleFrame < w + l + 5) return;
  // Gone: nothing touches it, and the flash shrinks away.
  hitShape = 0;
  visible = 0;
  // The sound plays once, on the first hidden frame.
  if (cycleFrame == w + l + 5) PlaySe(SoundEffect::Warp);
  // From 40 the three rings reach 0 after 5, 7 and 10 frames; the phase ends only when the slowest
  // has gone.
  static constexpr double kShrink[3] = {8, 6, 4};
  bool allGone = true;
  for (int i = 0; i < 3; ++i) {
    flashRadius[i] = std::max(flashRadius[i] - kShrink[i], 0.0);
    allGone = allGone && flashRadius[i] == 0;
  }
  if (!allGone) return;
  for (int32_t& a : flashAlpha) a = 0;
  cycleFrame = 0;
  shotsFired = 0;
  phase = kReappear;
  // For a field W tiles wide, tile index t maps to column t % W and row t / W, each 40 pixels.
  const int t = GetWarpPos();
  x = (t % kLayerTilesWide) * 40;
  y = (t / kLayerTilesWide) * 40;
}

void WarpingAlien::ReappearStep() {
  // The beacon shows at the new tile from frame 60 to 180 while the alien stays hidden and
  // untouchable.
  if (cycleFrame == 60) showBeacon = 1;
  if (cycleFrame == 180) {
    showBeacon = 0;
    for (int i = 0; i < 3; ++i) {
      flashRadius[i] = 0;
      flashAlpha[i] = 50;
    }
    PlaySe(SoundEffect::Warp);
  }
  if (cycleFrame <= 180) return;
  // The rings grow 4 per frame from 0, reaching 40 after 10 frames; only then does the alien
  // become hittable and visible.
  flashRadius[0] = std::min(flashRadius[0] + 4, 40.0);
  flashRadius[1] = flashRadius[2] = flashRadius[0];
  if (flashRadius[0] < 40) return;
  hitShape = kHitCircle;
  visible = 1;
  // From 50 the rings fade in five frames, and the attack begins when they are gone.
  for (int32_t& a : flashAlpha) a = std::max(a - 10, 0);
  if (flashAlpha[0] == 0) {
    phase = kAttack;
    cycleFrame = 0;
  }
}

void WarpingAlien::ChooseFrame() {
  Alien::ChooseFrame();
  if (state == AlienWalk) {
    if (phase == kVanish && cycleFrame >= waitFrames && !scripted) escapeBlink = 1;
    // With walkAnimation 0 during an attack, srcX keeps what Alien::ChooseFrame chose.
    if (walkAnimation > 0) {
      // The walk cells 0, 40, 80, 40, four frames each.
      const int n = ((frame / 4) % 4 + 4) % 4;
      srcX = (n == 3 ? 1 : n) * 40;
    }
    // Eight beacon cells, two frames each, at x 80 to 360.
    beaconCell = 80 + 40 * (((frame / 2) % 8 + 8) % 8);
  }
  // Whatever the state, even in a frame hidden above: a buried teleporter shows in its hole once more.
  drawLayer = showBeacon ? kBeaconDrawList : state == AlienInHole ? kInHoleDrawList : kAlienDrawList;
}

void WarpingAlien::Draw() {
  // Only the sprite hides; the beacon and the circles are drawn regardless, so the rings show
  // while the alien is gone.
  if (visible) Alien::Draw();
  if (showBeacon) {
    BlitGraphicRect(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, beaconCell, kBeaconRow,
                    40, 40, CommonPictures::common, 1, 0, 0);
  }
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, chargeRed_, chargeGreen_, chargeBlue_);
  // Three grey rings; DrawChargeCircle skips each one whose alpha is below 1.
  for (int i = 0; i < 3; ++i) DrawChargeCircle(*this, flashRadius[i], flashAlpha[i], 100, 100, 100);
}

// ---- BaltalienTask ----------------------------------------------------------------------------------

BaltalienTask* BaltalienTask::Spawn(int x, int y, MapData* map, int32_t slot, uint8_t variant) {
  auto* alien = new BaltalienTask(x, y, map, slot, variant);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

BaltalienTask* BaltalienTask::SpawnScripted(int x, int y, MapData* map, int32_t slot, uint8_t variant,
                                            int32_t* cmd) {
  auto* alien = new BaltalienTask(x, y, map, slot, variant);
  // Set after construction and before registration, so the first update already runs the cutscene
  // form.
  alien->state = AlienWalk;
  alien->facing = kDirLeft;
  alien->scripted = 1;
  alien->command = cmd;
  if (RegisterOrDestroy(alien, kAlienLayer)) return alien;
  if (cmd != nullptr) *cmd = kAlienCommandDeleted;
  return nullptr;
}

// Variant 1 (Rapid): sheet "alien11", no wait, a 30-frame lead and a red circle; any other value
// gets "alien6", 60 and 60, and a blue circle.
BaltalienTask::BaltalienTask(int x, int y, MapData* m, int32_t slot, uint8_t variantValue)
    : WarpingAlien(6, x, y, m, variantValue == 1 ? "alien11" : "alien6", slot, variantValue == 1 ? 0 : 60,
                   variantValue == 1 ? 30 : 60, variantValue == 1 ? 231 : 24, 57, variantValue == 1 ? 24 : 231),
      variant(variantValue) {}

// Runs on every cycle frame, so it faces the player even while waiting and warping.
void BaltalienTask::BeforeStep() { facing = DirectionToPlayer(x + 20, y + 20); }

void BaltalienTask::Attack() {
  const bool mad = Madness();
  // The charge begins 90 frames into the attack phase; the walk animation stops until the next
  // step starts.
  if (cycleFrame == 90) {
    chargeRadius = 40;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge);
    walkAnimation = 0;
  } else if (variant == 1 && mad && cycleFrame == 111) {
    // The Rapid's short recharge between the shots of its mad volley.
    chargeRadius = 20;
    chargeAlpha = 160;
    walkAnimation = 0;
  }
  // Frames 90 to 119: from 90 the charge takes 30 steps, ending at radius 10 and alpha 240.
  if (cycleFrame >= 90 && cycleFrame < 120) {
    chargeAlpha += 8;
    chargeRadius -= 1;
  }
  if (cycleFrame != 120) return;
  chargeAlpha = 0;
  PlaySe(SoundEffect::Bullet);
  ++shotsFired;
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  // A single aimed bullet: colour row 20 for the Rapid, 40 for the Baltalien.
  EnemyBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy), map, variant == 1 ? 20 : 40, kShotSpeed);
  // The count includes this shot: Rapid 9 (34 when mad), Baltalien 6 (9 when mad).
  const int32_t limit = variant == 1 ? (mad ? 34 : 9) : (mad ? 9 : 6);
  // E.g. a mad Rapid resets to 110, is at 111 next frame for the short recharge (radius 20 to 19,
  // alpha 160 to 168) and fires again at 120, ten frames later; a calm Baltalien resets to 60 and
  // fires every 60 frames.
  if (shotsFired >= limit) {
    phase = kVanish;
    cycleFrame = 0;
  } else {
    // Back to where the next shot comes the kind's interval later (the cycle adds 1 after this step).
    cycleFrame = variant == 1 ? (mad ? 110 : 85) : (mad ? 85 : 60);
  }
}

// ---- ZauzlienTask -----------------------------------------------------------------------------------

ZauzlienTask* ZauzlienTask::Spawn(int x, int y, MapData* map, int32_t slot) {
  auto* alien = new ZauzlienTask(x, y, map, slot);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

// No wait, a 30-frame lead and a grey charge circle.
ZauzlienTask::ZauzlienTask(int x, int y, MapData* m, int32_t slot)
    : WarpingAlien(20, x, y, m, "alien22", slot, 0, 30, 128, 128, 128) {}

ZauzlienTask::~ZauzlienTask() {
  // Removed without the update that cancels the beam: the beam must not keep pointers into this alien.
  if (laser != nullptr) laser->Detach();
}

void ZauzlienTask::CleanUp() {
  // Also cancelled when dead, so the beam stops with the alien's last update.
  if (dead || state != AlienWalk) laserState = RollingLaserTask::kCancel;
}

void ZauzlienTask::Attack() {
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  if (cycleFrame == 90) {
    chargeRadius = 40;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge3);
    walkAnimation = 0;
    laserState = RollingLaserTask::kWarmingUp;
    // The beam starts aimed at the player; from here the laser writes the angle.
    laserAngle = AngleToPlayer(cx, cy);
    // A beam the hazard layer has no room for reads as finished at once: the alien warps on.
    RollingLaserTask::Spawn(cx, cy, laserAngle, map, &laserState, &laserAngle, &laser);
  }
  // 150 charge frames: the alpha reaches its cap of 255 by frame 153 and the radius reaches 0 at
  // frame 169.
  if (cycleFrame >= 90 && cycleFrame < 240) {
    chargeAlpha = std::min(chargeAlpha + 4, 255);
    chargeRadius = std::max(chargeRadius - 0.5, 0.0);
  }
  // The circle disappears and the laser is told to sweep.
  if (cycleFrame == 240) {
    chargeAlpha = 0;
    laserState = RollingLaserTask::kSweeping;
  }
  // Tested on every frame of the phase; resetting to warming-up keeps the next attack from
  // vanishing at once on a stale finished state.
  if (laserState == RollingLaserTask::kFinished) {
    cycleFrame = 0;
    laserState = RollingLaserTask::kWarmingUp;
    phase = kVanish;
  }
  if (cycleFrame >= 90) FaceAlongBeam();
  // During the sweep a bullet leaves every 12 frames, scattered about the player's direction and
  // converted from degrees.
  if (cycleFrame >= 240 && cycleFrame % 12 == 0) {
    PlaySe(SoundEffect::Bullet);
    const double spread = (RandomInt(120) - 60) * M_PI / 180;
    EnemyBulletTask::Spawn(cx, cy, AngleToPlayer(cx, cy) + spread, map, 40, kShotSpeed);
  }
}

void ZauzlienTask::FaceAlongBeam() {
  // Quarter sectors centred on the axes, with y growing downward: e.g. pi/2 gives Down, while
  // exactly pi and -3pi/4 fall to Left.
  const double q = M_PI / 4;
  if (laserAngle > -q && laserAngle <= q) {
    facing = kDirRight;
  } else if (laserAngle > q && laserAngle <= 3 * q) {
    facing = kDirDown;
  } else if (laserAngle > -3 * q && laserAngle <= -q) {
    facing = kDirUp;
  } else {
    facing = kDirLeft;
  }
}
