// The final UFO boss: its phases from the descent to the census after its defeat, its drawing, and the
// builder the stage flow calls.
#include "play/aliens/FinalUfoTask.h"

#include <algorithm>
#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/Score.h"
#include "play/StageTaskBuilders.h"
#include "play/aliens/Alien.h"
#include "play/aliens/FinalUfoFootTask.h"
#include "play/aliens/GrayAliens.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/SetAlienBeamTask.h"

namespace {

// Update layer the body is registered in; the legs go in layer 2.
constexpr int kBodyLayer = 8;
constexpr int kBodyDrawList = 4;
// Map kind used for the score when there is no map.
constexpr int kBossStage = 131;

// Moves v toward goal by step, landing on goal once within `snap` of it.
double Approach(double v, double goal, double step, double snap) {
  // Example: Approach(10, 0, 2, 2) gives 10, 8, 6, 4, 2 and then 0, since 2 is within the snap.
  if (std::fabs(v - goal) <= snap) return goal;
  return v < goal ? v + step : v - step;
}

}  // namespace

// The result of the registration is not checked here.
void BuildFinalUfoTask(MapData* map) { RegisterOrDestroy(new FinalUfoTask(map), kBodyLayer); }

// Clamps a count that has fallen below zero back to 0, in place, before it is read. Each destroyed
// Devilien or Harukalien takes one from these counts.
int32_t ReadSummonCount(int32_t& count) {
  if (count < 0) count = 0;
  return count;
}

// Starts at (360, 240) and resets the stage's boss counters and every leg's alive flag, so nothing
// carries over from an earlier boss. On a retry of the same map kind, it starts in kRetryStart
// already hovering, with its shadow at full alpha.
FinalUfoTask::FinalUfoTask(MapData* m) : Character(-1, 360, 240) {
  map = m;
  picture = m != nullptr ? m->FindGraphic("ufo2") : 0;
  width = 120;
  height = 80;
  hitShape = kHitBox;  // set but never tested: the body's layer has no collisions
  hitX = 10;
  hitY = 20;
  hitW = 100;
  hitH = 40;
  drawLayer = kBodyDrawList;
  scoreValue = 20000;
  StageState.bossSummonsA = 0;
  StageState.bossSummonsB = 0;
  StageState.bossCounting = 0;
  StageState.bossAlienCount = 0;
  for (uint8_t& alive : FinalUfoFootTask::legAlive) alive = 0;
  if (m != nullptr && RunState.restartKind == m->kind) {
    phase = kRetryStart;
    altitude = kHoverAltitude;
    shadowAlpha = 80;
    lampCellX = 200;
  }
}

// The left cannon sits 17 pixels into the 120-wide body and the right one at 103; both are at
// altitude + 23.
int FinalUfoTask::CannonX(int side) const { return static_cast<int>(x + (side == 0 ? 17 : 103)); }
int FinalUfoTask::CannonY() const { return static_cast<int>(y + altitude + 23); }

// Update increments frame after the phase work, so a phase entered here first runs at frame 1.
void FinalUfoTask::ChangePhase(int32_t next) {
  phase = next;
  frame = 0;
}

void FinalUfoTask::Update() {
  LegBookkeeping();
  // A leg loss is handled only on the ground. It overrides any phase, every frame, until
  // LegLostWork clears legLost.
  if (!airborne) {
    for (uint8_t lost : legLost) {
      if (lost) phase = kLegLost;  // its frame runs on
    }
  }
  switch (phase) {
    case kDescent: Descent(); break;
    case kShutterOpens: ShutterOpens(); break;
    case kPilotLaughs: PilotLaughs(); break;
    case kGlare: Glare(); break;
    case kLegs: Legs(); break;
    case kFirstSummons: FirstSummons(); break;
    case kReady:
      if (frame == 150) {
        StageState.aliensLeft = 1000;
        ChangePhase(kJump);
      }
      break;
    case kJump: Jump(); break;
    case kSummoning: Summoning(); break;
    case kCannons: Cannons(); break;
    case kChooseLeg: ChooseLeg(); break;
    case kRecallLeg: RecallLeg(); break;
    case kLegLost: LegLostWork(); break;
    case kHopping: Hopping(); break;
    case kDefeat: Defeat(); break;
    case kCensus: Census(); break;
    case kRetryStart: RetryStart(); break;
    default: break;
  }
  // Only phases numbered after kReady follow the legs.
  if (phase > kReady) FollowLegs();
  x += vx;
  y += vy;
  // groundY is where the shadow is drawn; altitude, negative upward, lifts only the drawn body.
  groundY = y;
  altitude += aux;
  // Body cells cycle every 8 frames as 0, 80, 160, 80. The double modulo keeps the row valid when
  // Hopping pushes frame below 0 (frame 1 becomes -29).
  srcY = (((frame / 8) % 4 + 4) % 4) * 80;
  if (srcY == 240) srcY = 80;
  // The centre that the legs' chains run to.
  centreX = x + 60;
  centreY = y + altitude + 40;
  ++frame;
  DrawRegist();
}

// A leg stands while its reported x is above 0. A stand that ends marks the leg lost, and that
// flag stays set until LegLostWork sees kLegDestroyed.
void FinalUfoTask::LegBookkeeping() {
  legsStanding = 0;
  for (int i = 0; i < 4; ++i) {
    legStandingBefore[i] = legStanding[i];
    legStanding[i] = legX[i] > 0 ? 1 : 0;
    legsStanding += legStanding[i];
    if (legStandingBefore[i] && !legStanding[i]) legLost[i] = 1;
  }
}

// One leg is followed directly, two or three by their average, and four by the crossing of the
// diagonals 0-3 and 1-2. With no crossing, or no legs, the old point holds. The body then moves a
// pixel a frame so that its point (x + 60, y + 30) closes on the follow point.
void FinalUfoTask::FollowLegs() {
  int standing[4];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (legStanding[i]) standing[n++] = i;
  }
  if (n == 1) {
    followX = legX[standing[0]];
    followY = legY[standing[0]];
  } else if (n == 2 || n == 3) {
    double sx = 0, sy = 0;
    for (int k = 0; k < n; ++k) {
      sx += legX[standing[k]];
      sy += legY[standing[k]];
    }
    followX = sx / n;
    followY = sy / n;
  } else if (n == 4) {
    Point crossing;
    if (HitSegmentSegment(legX[0], legY[0], legX[3], legY[3], legX[1], legY[1], legX[2], legY[2], &crossing)) {
      followX = crossing.x;
      followY = crossing.y;
    }
  }
  if (std::fabs(x - (followX - 60)) > 1) x += x < followX - 60 ? 1 : -1;
  if (std::fabs(y - (followY - 30)) > 1) y += y < followY - 30 ? 1 : -1;
}

// The offset stays; FollowLegs pulls the body back later.
void FinalUfoTask::Shake() {
  x += RandomInt(10) - 5;
  y += RandomInt(10) - 5;
}

// Spawns a leg at the body's position + (40, 20), with its target at its fixed place, and hands it
// the addresses of its command, target and report words and of the body centre.
void FinalUfoTask::MakeLeg(int i) {
  legTargetX[i] = kLegPlaceX[i];
  legTargetY[i] = kLegPlaceY[i];
  legCommand[i] = kLegIdle;
  FinalUfoFootTask* leg =
      FinalUfoFootTask::Spawn(static_cast<int>(x) + 40, static_cast<int>(y) + 20, i, &legCommand[i], &legTargetX[i],
                              &legTargetY[i], &legX[i], &legY[i], map, &centreX, &centreY);
  if (leg != nullptr) {
    legMade[i] = 1;
    return;
  }
  // A leg the full alien layer refused never stood: it is neither waited for nor counted as lost.
  legX[i] = legY[i] = -100;
  legStanding[i] = legStandingBefore[i] = 0;
}

// Climbs (altitude + 2) to the hover altitude while the shadow fades in by 2 up to 80; the phase
// moves on only when both are reached. During the first 120 frames the UFO sound is restarted
// whenever it stops.
void FinalUfoTask::Descent() {
  if (frame < 120 && IsSoundPlaying(SoundEffect::effectHandles[SoundEffect::Ufo]) != 1) PlaySe(SoundEffect::Ufo);
  altitude = std::min(altitude + 2, kHoverAltitude);
  shadowAlpha = std::min(shadowAlpha + 2, 80);
  if (frame == 10) StageState.facing = kDirUp;
  if (altitude == kHoverAltitude && shadowAlpha == 80) ChangePhase(kShutterOpens);
}

void FinalUfoTask::ShutterOpens() {
  // Waits until frame 11, then opens the shutter 2 pixels a frame from 40 (shut, where the door
  // sound plays) down to 0.
  if (frame < 11) return;
  if (shutter == 40) PlaySe(SoundEffect::Door);
  shutter -= 2;
  if (shutter < 0) {
    shutter = 0;
    ChangePhase(kPilotLaughs);
  }
}

void FinalUfoTask::PilotLaughs() {
  if (frame == 40) PlaySe(SoundEffect::Warai);
  // While the laugh plays, from frame 40 to 99, the pilot bobs between -12 and -10 every 10
  // frames, then settles at -10.
  if (frame >= 40 && frame <= 99) pilotBob = (frame / 10) % 2 == 0 ? -12 : -10;
  if (frame == 100) pilotBob = -10;
  // From frame 140 the shutter closes 2 pixels a frame; at 40 the glare follows.
  if (frame >= 140) {
    if (frame == 140) PlaySe(SoundEffect::Door);
    shutter += 2;
    if (shutter >= 40) {
      shutter = 40;
      ChangePhase(kGlare);
    }
  }
}

void FinalUfoTask::Glare() {
  // The lamps flash between two cells every 2 frames from frame 21 to 119.
  if (frame >= 21 && frame <= 119) lampCellX = frame % 4 < 2 ? 180 : 200;
  if (frame == 120) lampCellX = 200;
  if (frame == 160) ChangePhase(kLegs);
}

void FinalUfoTask::Legs() {
  // Legs 0 to 3 are made at frames 1, 31, 61 and 91; the fourth leg ends the phase.
  if (frame >= 1 && frame <= 91 && (frame - 1) % 30 == 0) {
    const int i = (frame - 1) / 30;
    MakeLeg(i);
    if (i == 3) ChangePhase(kFirstSummons);
  }
}

// A summoning beam from the chosen cannon to (tx, ty) at speed 5, carrying its type.
void FinalUfoTask::Beam(int fromSide, double tx, double ty, int type) {
  SetAlienBeamTask::Spawn(CannonX(fromSide), CannonY(), tx, ty, 5.0, type, map);
  PlaySe(SoundEffect::Summon);
}

void FinalUfoTask::FirstSummons() {
  switch (frame) {
    // Four fixed summons, two per cannon; the body then waits in kReady until frame 150.
    case 60: Beam(0, 180, 220, 0); break;
    case 90: Beam(0, 180, 340, 6); break;
    case 120: Beam(1, 660, 220, 2); break;
    case 150: Beam(1, 660, 340, 3); break;
    case 220: ChangePhase(kReady); break;
    default: break;
  }
}

void FinalUfoTask::Jump() {
  // Up to frame 19, an altitude below -50 is raised toward -50 by 2 a frame. Frames 20 to 29 lift
  // the body 80 pixels, and frame 30 launches.
  if (frame <= 19) {
    if (altitude < -50) altitude += 2;
  } else if (frame <= 29) {
    altitude -= 8;
  } else if (frame == 30) {
    airborne = 1;
    for (int32_t& c : legCommand) c = kLegJump;
    // tx is (RandomInt(14) + 2) tiles and ty is 80 plus RandomInt(3) times 120, so draws of 0 and
    // 0 give (80, 80).
    const double tx = (RandomInt(14) + 2) * 40;
    const double ty = RandomInt(3) * 120 + 80;
    SetLegTargets(tx, ty);
    // Body and legs share the 90-frame flight; aux starts at -8 and gains 16/90 a frame, peaking
    // after 45 frames.
    vx = (tx - x) / 90;
    vy = (ty - y) / 90;
    aux = -8;
    altitudeAccel = 16.0 / 90;
  } else if (frame <= 119) {
    aux += altitudeAccel;
  } else if (frame == 120) {
    airborne = 0;
    PlaySe(SoundEffect::Quake);
    new ShakeScreenTask(30, 5, map);
    for (int32_t& c : legCommand) c = kLegIdle;
    vx = vy = 0;
    altitudeAccel = 0;
  } else {
    if (altitude > -50) aux = -1;
    if (aux < 0 && altitude <= kHoverAltitude) {
      aux = 0;
      ChangePhase(StageState.hp <= 0 ? kPlayerDead : kCannons);
    }
  }
}

void FinalUfoTask::Summoning() {
  // From frame 60, a summons is tried every 30 frames.
  if (frame < 60 || frame % 30 != 0) return;
  const int32_t a = ReadSummonCount(StageState.bossSummonsA);
  const int32_t b = ReadSummonCount(StageState.bossSummonsB);
  // Once both groups count at least two summons, the body stops summoning and jumps, or hops when
  // only one leg is left.
  if (a >= 2 && b >= 2) {
    ChangePhase(legsStanding == 1 ? kHopping : kJump);
    return;
  }
  // The box runs from 40 pixels left of the body to 160 right, and from 120 above to 160 below.
  // Warp tiles are numbered in rows of 21 tiles, each 40 pixels.
  auto underUfo = [this](int cx, int cy) { return x - 40 <= cx && cx < x + 160 && y - 120 <= cy && cy < y + 160; };
  bool anyFree = false;
  for (int32_t t : WarpTiles) anyFree = anyFree || !underUfo((t % 21) * 40, (t / 21) * 40);
  if (!anyFree) return;  // every summoning tile lies under the UFO: no beam this time
  // Draws again until the tile is clear of the body; the check above ensures such a tile exists.
  int t = WarpTiles[RandomInt(30)];
  while (underUfo((t % 21) * 40, (t / 21) * 40)) t = WarpTiles[RandomInt(30)];
  const int cx = (t % 21) * 40, cy = (t / 21) * 40;
  // The cannon on the tile's side of the body centre fires.
  const int side = x + 60 > cx + 20 ? 0 : 1;
  static constexpr int kGroupA[3] = {0, 1, 2};
  static constexpr int kGroupB[3] = {3, 6, 5};
  // Types are drawn from group A until it has two summons, then from group B.
  const int type = a < 2 ? kGroupA[RandomInt(2)] : kGroupB[RandomInt(2)];
  Beam(side, cx + 20, cy + 20, type);
}

// Charges for 30 frames from chargeStart. The circle starts at radius 40 and alpha 0, then shrinks
// by 1 and brightens by 8 each frame, reaching radius 11 and alpha 232 on the last charge frame.
// After that a reflecting laser leaves at speed 5 toward the player's centre.
void FinalUfoTask::ChargeCannon(int side, int chargeStart) {
  if (side < 0) return;
  if (frame == chargeStart) {
    cannonRadius[side] = 40;
    cannonAlpha[side] = 0;
    PlaySe(SoundEffect::Charge2);
  } else if (frame > chargeStart && frame < chargeStart + 30) {
    cannonRadius[side] -= 1;
    cannonAlpha[side] += 8;
  } else if (frame == chargeStart + 30) {
    cannonAlpha[side] = 0;
    PlaySe(SoundEffect::Laser);
    const double cx = CannonX(side), cy = CannonY();
    const double angle = std::atan2(StageState.playerY + 20 - cy, StageState.playerX + 20 - cx);
    LaserBulletTask::Spawn(CannonX(side), CannonY(), angle, map, LaserBulletTask::Reflect, 5.0);
  }
}

void FinalUfoTask::Cannons() {
  if (frame == 40) {
    // At frame 40 the cannon on the player's side is chosen, and the other cannon fires from frame
    // 90, so both fire. A last leg stuck in a hole keeps both cannons silent.
    firingSide = x + 60 > StageState.playerX + 20 ? 0 : 1;
    bool fellIn = false;
    for (int32_t c : legCommand) fellIn = fellIn || c == kLegFellInHole;
    if (legsStanding == 1 && fellIn) firingSide = -1;
  }
  if (frame == 90 && firingSide >= 0) firingSide = 1 - firingSide;
  if (frame >= 40 && frame <= 70) ChargeCannon(firingSide, 40);
  if (frame >= 90 && frame <= 120) ChargeCannon(firingSide, 90);
  if (frame == 150) {
    if (StageState.hp <= 0) {
      ChangePhase(kPlayerDead);
    } else {
      // With one leg left the body goes back to summoning; otherwise a leg stomps.
      ChangePhase(legsStanding == 1 ? kSummoning : kChooseLeg);
    }
  }
}

void FinalUfoTask::ChooseLeg() {
  // With no leg standing, nothing happens here; the lost leg makes Update switch to kLegLost.
  if (legsStanding < 1) return;
  if (frame == 10) {
    // At frame 10 the leg whose place is nearest the player is told to stomp. The phase ends when
    // that leg reports idle or is lost.
    chosenLeg = NearestLeg();
    if (chosenLeg < 0) {
      ChangePhase(kSummoning);
      return;
    }
    legCommand[chosenLeg] = kLegStomp;
  } else if (frame > 10 && (legCommand[chosenLeg] == kLegIdle || !legStanding[chosenLeg])) {
    ChangePhase(kRecallLeg);
  }
}

void FinalUfoTask::RecallLeg() {
  if (!legStanding[chosenLeg]) {
    ChangePhase(kSummoning);
    return;
  }
  // Gives the stomping leg 180 frames, then sends it back to its saved place, and returns to
  // summoning once the leg reports idle.
  if (frame == 180) {
    legCommand[chosenLeg] = kLegReturn;
  } else if (frame > 180 && legCommand[chosenLeg] == kLegIdle) {
    ChangePhase(kSummoning);
  }
}

// Each leg reporting kLegDestroyed starts a hurt spell of 60 frames (20 for the last leg). During
// the spell the body shakes, settles toward the hover altitude and bursts every 4 frames.
void FinalUfoTask::LegLostWork() {
  cannonAlpha[0] = cannonAlpha[1] = 0;
  for (int i = 0; i < 4; ++i) {
    if (legCommand[i] != kLegDestroyed) continue;
    hurtTimer = legsStanding == 0 ? 20 : 60;
    legCommand[i] = kLegIdle;
    legLost[i] = 0;
    lampCellX = 220;
    PlaySe(SoundEffect::Explode);
  }
  if (hurtTimer > 0) {
    --hurtTimer;
    if (frame % 4 == 0) {
      Shake();
      altitude = Approach(altitude, kHoverAltitude, 2, 2);
      const int ex = static_cast<int>(x) + RandomInt(120);
      const int ey = static_cast<int>(y + altitude) + RandomInt(80);
      new ExplodeSmallEffectTask(ex, ey, 1, 3);
    }
  }
  bool allIdle = true;
  for (int32_t c : legCommand) allIdle = allIdle && c == kLegIdle;
  // A loss not yet reported (the chain still blowing up) keeps the body here.
  bool pending = false;
  for (uint8_t lost : legLost) pending = pending || lost != 0;
  // The body waits for the hurt spell to end, for all legs to be idle and for every loss to be
  // reported. Then no legs means defeat, one leg means hopping, and more means jumping.
  if (hurtTimer != 0 || !allIdle || pending) return;
  vx = vy = aux = altitudeAccel = 0;
  if (legsStanding == 0) {
    ChangePhase(kDefeat);
  } else {
    lampCellX = 200;
    ChangePhase(legsStanding == 1 ? kHopping : kJump);
  }
}

// Looks two tiles and then three tiles from the follow point, in direction 0 up, 1 down, 2 right
// or 3 left. The first point that is not a wall or hole is returned as the snapped follow point
// plus that distance.
bool FinalUfoTask::HopPoint(int direction, double* hx, double* hy) const {
  static constexpr int kDx[4] = {0, 0, 1, -1};
  static constexpr int kDy[4] = {-1, 1, 0, 0};
  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  if (layer == nullptr) return false;
  for (int distance : {80, 120}) {
    const double px = followX + kDx[direction] * distance, py = followY + kDy[direction] * distance;
    const TileClass c = layer->TileClassAt(FloorToInt(px) - ViewOffset.x, FloorToInt(py) - ViewOffset.y, 0);
    if (c != kTileWall && c != kTileHole) {
      *hx = SnapToGrid(followX) + kDx[direction] * distance;
      *hy = SnapToGrid(followY) + kDy[direction] * distance;
      return true;
    }
  }
  return false;
}

void FinalUfoTask::Hopping() {
  // A phase entered by ChangePhase first runs at frame 1. If a leg fell into a hole, frame goes
  // back by 30 (1 becomes -29, which matches no branch) and the commands clear, so the check runs
  // again about 30 frames later.
  if (frame >= 0 && frame <= 5) {
    bool fellIn = false;
    for (int32_t c : legCommand) fellIn = fellIn || c == kLegFellInHole;
    if (fellIn) {
      frame -= 30;
      for (int32_t& c : legCommand) c = kLegIdle;
    }
  } else if (frame >= 6 && frame <= 15) {
    // Rises 4 pixels a frame for ten frames.
    altitude -= 4;
  } else if (frame == 16) {
    ++hopCount;
    airborne = 1;
    double hx = SnapToGrid(followX), hy = SnapToGrid(followY);
    // Makes up to 11 draws of a direction other than the reverse of the last hop; with no open hop
    // point, the body hops in place.
    for (int tries = 0; tries < 11; ++tries) {
      int d = RandomInt(3);
      while (d == OppositeDirection(lastHopDirection)) d = RandomInt(3);
      lastHopDirection = d;
      if (HopPoint(d, &hx, &hy)) break;
      hx = SnapToGrid(followX);
      hy = SnapToGrid(followY);
    }
    // All legs hop to the same point over 40 frames, as the body does.
    for (int i = 0; i < 4; ++i) {
      legCommand[i] = kLegHop;
      legTargetX[i] = hx;
      legTargetY[i] = hy;
    }
    vx = (hx - x) / 40;
    vy = (hy - y) / 40;
    // aux starts at -4 and gains 0.2 a frame, peaking after 20 frames.
    aux = -4;
    altitudeAccel = 0.2;
  } else if (frame >= 17 && frame <= 55) {
    aux += altitudeAccel;
  } else if (frame == 56) {
    airborne = 0;
    PlaySe(SoundEffect::Land);
    for (int32_t& c : legCommand) c = kLegIdle;
    vx = vy = 0;
    altitudeAccel = 0;
  } else if (frame > 56) {
    // As in Jump, the body sinks until past -60, then rises a pixel a frame to the hover altitude;
    // after six hops the body jumps.
    if (altitude > -60) aux = -1;
    if (aux < 0 && altitude <= kHoverAltitude) {
      aux = 0;
      if (StageState.hp <= 0) {
        ChangePhase(kPlayerDead);
      } else if (hopCount >= 6) {
        hopCount = 0;
        ChangePhase(kJump);
      } else {
        ChangePhase(kHopping);
      }
    }
  }
}

void FinalUfoTask::Defeat() {
  // For 240 frames there is a shake and a burst every 4 frames and an explosion sound every 12,
  // the shutter opens from frame 180, and altitude eases to the hover altitude by 1.
  if (frame < 240) {
    if (frame % 4 == 0) {
      Shake();
      const int ex = static_cast<int>(x) + RandomInt(120);
      const int ey = static_cast<int>(y + altitude) + RandomInt(80);
      new ExplodeSmallEffectTask(ex, ey, 1, 3);
    }
    if (frame % 12 == 0) PlaySe(SoundEffect::Explode);
    if (frame >= 180) {
      if (shutter == 40) PlaySe(SoundEffect::Door);
      shutter = std::max(0, shutter - 2);
    }
    altitude = Approach(altitude, kHoverAltitude, 1, 2);
    return;
  }
  if (frame != 240) return;
  PlaySe(SoundEffect::Clash);
  new ShakeScreenTask(30, 5, map);
  new FlashScreenTask(0);
  new ExplodeEffectTask(x + 60, y + altitude + 40);
  // A 4 by 3 grid of points, each throwing one slow and one fast piece of rubble that spread away
  // from the centre. For a = 0, the fast piece's x speed is RandomInt(3) - 5.25.
  for (int a = 0; a <= 60; a += 20) {
    for (int b = 0; b <= 40; b += 20) {
      const double px = x + 30 + a, py = y + altitude + 20 + b;
      const double slowX = RandomInt(3) + 0.7 * (a - 30) / 8 - 1.5;
      const double slowY = RandomInt(3) + 0.7 * (b - 20) / 6 - 1.5;
      new RubbleEffectTask(px, py, slowX, slowY, map);
      const double fastX = RandomInt(3) + (a - 30) / 8.0 - 1.5;
      const double fastY = RandomInt(3) + (b - 20) / 6.0 - 1.5;
      new RubbleEffectTask(px, py, fastX, fastY, map);
    }
  }
  GrayAlienGoldTask::Spawn(static_cast<int>(x) + 40, static_cast<int>(y + altitude) + 40, map, 0, 0);
  // No score is given when time is up.
  if (StageState.timeUp) scoreValue = 0;
  AddScore(scoreValue, map != nullptr ? map->kind : kBossStage);
  new PopScoreTask(static_cast<int>(x) + 60, static_cast<int>(y + altitude) + 20, scoreValue, 7);
  // The body is hidden and loses its collision; from here on it only counts the remaining aliens.
  drawLayer = 0;
  hitShape = 0;
  StageState.bossCounting = 1;
  // lastCensus starts at 1, so a zero on the first census frame is not taken.
  lastCensus = 1;
  ChangePhase(kCensus);
}

// Each frame reads the count of aliens that others added this frame, then clears it. A zero is
// taken only after a zero the frame before: counts 3, 0, 0 leave aliensLeft at 3, 3, then 0.
void FinalUfoTask::Census() {
  const int32_t n = StageState.bossAlienCount;
  if (lastCensus < 1) {
    StageState.aliensLeft = std::max(n, 0);
  } else if (n > 0) {
    StageState.aliensLeft = n;
  }
  lastCensus = n;
  StageState.bossAlienCount = 0;
}

void FinalUfoTask::RetryStart() {
  if (frame == 0) {
    // On a retry all four legs are made at once, and their Appear puts them straight on their
    // places.
    for (int i = 0; i < 4; ++i) MakeLeg(i);
  }
  if (frame == 10) StageState.facing = kDirUp;
  if (frame == 80) ChangePhase(kFirstSummons);
}

// Places the standing legs around a body landing at (tx, ty); for (200, 200), L = 160, M = 240, R
// = 320, T = 200 and B = 320. Four legs take the corners. With three, the full pair keeps its
// row's corners and the lone leg goes to M of the other row. Two legs stay on the top row only
// when legs 0 and 1 remain, and otherwise go to the bottom row. A single leg goes to the bottom
// row, left for 0 and 2, right for 1 and 3. Legs that are not standing keep their old targets.
void FinalUfoTask::SetLegTargets(double tx, double ty) {
  const double L = tx - 40, R = tx + 120, M = tx + 40, T = ty, B = ty + 120;
  auto set = [this](int i, double px, double py) {
    legTargetX[i] = px;
    legTargetY[i] = py;
  };
  const bool s0 = legStanding[0], s1 = legStanding[1], s2 = legStanding[2], s3 = legStanding[3];
  const int n = s0 + s1 + s2 + s3;
  if (n == 4) {
    set(0, L, T);
    set(1, R, T);
    set(2, L, B);
    set(3, R, B);
  } else if (n == 3) {
    if (s0 && s1) {
      set(0, L, T);
      set(1, R, T);
      set(s2 ? 2 : 3, M, B);
    } else {
      set(2, L, B);
      set(3, R, B);
      set(s0 ? 0 : 1, M, T);
    }
  } else if (n == 2) {
    if (s0 && s1) {
      set(0, L, T);
      set(1, R, T);
    } else if (s2 && s3) {
      set(2, L, B);
      set(3, R, B);
    } else if (s0 && s2) {
      set(2, M, B);
      set(0, R, B);
    } else if (s1 && s3) {
      set(1, L, B);
      set(3, R, B);
    } else {
      // 0 and 3, or 1 and 2.
      set(s0 ? 0 : 2, L, B);
      set(s3 ? 3 : 1, R, B);
    }
  } else if (n == 1) {
    if (s0 || s2) set(s0 ? 0 : 2, L, B);
    if (s1 || s3) set(s1 ? 1 : 3, R, B);
  }
}

// Uses the squared distance from each standing leg's place to the player's position; the lowest
// index wins a tie, and -1 means no leg stands.
int FinalUfoTask::NearestLeg() const {
  int best = -1;
  double bestDistance = 0;
  for (int i = 0; i < 4; ++i) {
    if (!legStanding[i]) continue;
    const double dx = legTargetX[i] - StageState.playerX, dy = legTargetY[i] - StageState.playerY;
    const double d = dx * dx + dy * dy;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void FinalUfoTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int by = static_cast<int>(y + altitude) - ViewOffset.y;
  // The shadow is drawn on the ground line, faded by shadowAlpha.
  if (shadowAlpha > 0) {
    SetBlendMode(kBlendAlpha, shadowAlpha);
    BlitGraphicRect(sx, static_cast<int>(groundY) - ViewOffset.y, 120, 140, 120, 60, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
  BlitGraphicRect(sx, by, 0, srcY, 120, 80, picture, 1, 0, 0);
  BlitGraphicRect(sx + 40, by + pilotBob, pilotCellX, 80, 40, 60, picture, 1, 0, 0);
  BlitGraphicRect(sx + 40, by + 20, 120, 40, 40, 40, picture, 1, 0, 0);
  // The shutter is shutter pixels tall, keeps its bottom edge at the body's top + 40, and shows
  // the bottom rows of its cell.
  if (shutter > 0) BlitGraphicRect(sx + 30, by - shutter + 40, 120, 40 - shutter, 60, shutter, picture, 1, 0, 0);
  BlitGraphicRect(sx + 9, by + 10, lampCellX, 0, 20, 40, picture, 1, 0, 0);
  // The right lamp is the left one mirrored.
  BlitGraphicRect(sx + 91, by + 10, lampCellX, 0, 20, 40, picture, 1, 1, 0);
  // Each charging cannon shows an additive circle at its current radius and alpha.
  for (int side = 0; side < 2; ++side) {
    if (cannonAlpha[side] <= 0) continue;
    SetBlendMode(kBlendAdd, cannonAlpha[side]);
    PaintCircle(CannonX(side) - ViewOffset.x, CannonY() - ViewOffset.y, static_cast<int>(cannonRadius[side]),
                MakeColor(24, 57, 231), 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
}
