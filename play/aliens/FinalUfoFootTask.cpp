// A leg of the final UFO boss: its own alien update, its actions on the body's commands, its chain.
#include "play/aliens/FinalUfoFootTask.h"

#include <algorithm>
#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/Score.h"
#include "play/aliens/FinalUfoTask.h"
#include "play/projectiles/SetStompFire.h"

namespace {

// Update layer the legs are registered in; the body registers itself in a different layer.
constexpr int kLegLayer = 2;
// Draw list used on the ground; ChooseFrame moves the leg to list 6 when it is lifted more than 20
// pixels and to list 14 while it sits in a hole.
constexpr int kLegDrawList = 8;
constexpr int kRaisedDrawList = 6;
constexpr int kInHoleDrawList = 14;
// Map kind used for the score when the leg has no map, and the stage whose retry makes Appear skip
// the glide down.
constexpr int kBossStage = 131;
// Sprite cell of the standing foot, restored by every ChooseFrame outside a hole and by
// TakenAlong.
constexpr int kFootCellX = 160, kFootCellY = 80;

bool OnGrid(double v) { return v == std::floor(v) && FloorMod40(static_cast<int>(v)) == 0; }

// One step of at most a pixel toward `to`, landing on it once within a pixel.
double StepToward(double from, double to) { return std::clamp(to - from, -1.0, 1.0); }

// Gives -1, 0 or +1, so WalkToTarget steps one pixel toward a target that is off both axes.
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

}  // namespace

// One flag per leg index. The constructor sets it, and the destructor and Update clear it once the
// leg is dying or dead; TakeAim reads the partner's flag.
uint8_t FinalUfoFootTask::legAlive[4] = {};

// RegisterOrDestroy decides whether the leg lives, and only a registered leg is handed back to the
// body.
FinalUfoFootTask* FinalUfoFootTask::Spawn(int x, int y, int32_t index, int32_t* command, double* targetX,
                                          double* targetY, double* reportX, double* reportY, MapData* map,
                                          double* bodyCentreX, double* bodyCentreY) {
  auto* leg = new FinalUfoFootTask(x, y, index, command, targetX, targetY, reportX, reportY, map, bodyCentreX,
                                   bodyCentreY);
  return RegisterOrDestroy(leg, kLegLayer) ? leg : nullptr;
}

// The index is clamped to 0..3, so legAlive and the cases of TakeAim stay in range.
FinalUfoFootTask::FinalUfoFootTask(int px, int py, int32_t i, int32_t* command, double* tx, double* ty, double* rx,
                                   double* ry, MapData* m, double* bcx, double* bcy)
    : Alien(kKind, px, py),
      legCommand(command),
      bodyCentreX(bcx),
      bodyCentreY(bcy),
      reportX(rx),
      reportY(ry),
      index(std::clamp(i, 0, 3)),
      targetX(tx),
      targetY(ty) {
  SetUpCommon(m);
  picture = m != nullptr ? m->FindGraphic("ufo2") : 0;
  srcX = kFootCellX;
  srcY = kFootCellY;
  fillsHoles = 1;
  drawLayer = kLegDrawList;
  // The target at birth is kept as the place kLegReturn brings the leg back to, until a stomp
  // saves a newer one.
  savedTargetX = *targetX;
  savedTargetY = *targetY;
  legAlive[index] = 1;
  // Every link starts at the top of the foot (lift starts at -60), so the chain unfolds from there
  // on the first Chain call.
  for (int k = 0; k < kLinks; ++k) {
    linkX[k] = x + 20;
    linkY[k] = y + lift + 5;
  }
}

FinalUfoFootTask::~FinalUfoFootTask() { legAlive[index] = 0; }

void FinalUfoFootTask::Update() {
  // While the body carries the legs along (jump, stomp or hop), a hit is recorded but gets no
  // reaction and the tile test is skipped. A leg therefore cannot be stunned or start a fill job
  // in the middle of an action.
  const int32_t cmd = *legCommand;
  const bool takenAlong = cmd == FinalUfoTask::kLegJump || cmd == FinalUfoTask::kLegStomp ||
                          cmd == FinalUfoTask::kLegHop;
  if (takenAlong) {
    // A destroyed leg blowing up its chain is not brought back.
    if (state != AlienWalk && state != AlienDying) TakenAlong();
    // Keeping the last code lets React act only once on a hit that lasts several frames.
    lastHitResult = hitResult;
    hitResult = kHitNone;
  } else {
    React();
    lastHitResult = hitResult;
    hitResult = kHitNone;
    TestTile();
  }
  // Cleared every frame; only the kAiming phase of Behave sets it again.
  escapeBlink = 0;
  StateWork();

  LayerData* layer = Layer();
  const int centreTile = CentreTileIndex();
  // In any other state the rescue counter of the tile is reset every frame.
  if (state != AlienRescue && state != AlienInHole && centreTile >= 0) layer->rescueCounter[centreTile] = 0;

  x += vx;
  y += vy;
  // lift is the height over the ground, negative upward, and is never allowed below the ground
  // (0).
  lift += aux;
  if (lift > 0) lift = 0;
  // On the ground, a leg moving faster than 0.2 along one axis is kept on the grid line of the
  // other axis; a free mover in flight is not.
  if (lift == 0 && !freeMover) {
    if (std::fabs(vx) > 0.2) y = SnapToGrid(y + 20);
    if (std::fabs(vy) > 0.2) x = SnapToGrid(x + 20);
  }
  ChooseFrame();
  if (!dead) Chain();

  ++framesSincePush;
  // Counts the frames spent in a hole and resets outside one; a running flash freezes the count.
  if (!StageState.flashRunning) trappedFrames = state == AlienInHole ? trappedFrames + 1 : 0;
  if (!dead && state != AlienDying && state != AlienInHole && hitShape != 0) {
    const int t = CentreTileIndex();
    if (t >= 0) layer->presence[t] = 1;
  }
  if (hurtTimer > 0) --hurtTimer;
  // Leaving Walk drops any action in progress, so Behave starts again from kStanding when the leg
  // walks.
  if (state != AlienWalk) phase = 0;
  pushCode = 0;
  CalcScore(600);
  if (hitShape != 0 && !dead) PushAlienPos();
  // The leg has no collision while lifted more than 2 pixels, while in a hole, while dying or once
  // dead.
  hitShape = (dead || lift < -2 || state == AlienInHole || state == AlienDying) ? 0 : kHitCircle;
  // A report of -100 is what LegBookkeeping in the body takes as a lost leg, since it counts a leg
  // only while its x is above 0. The report goes out from the first dying frame, 60 frames before
  // kLegDestroyed.
  if (dead || state == AlienDying) {
    *reportX = *reportY = -100;
    legAlive[index] = 0;
  } else {
    *reportX = x + 20;
    *reportY = y + 20;
  }
  ++frame;
  DrawRegist();
}

// Runs when the body takes the legs along while this leg is not walking. A leg in a hole first
// empties that hole (depth, trapped flag and a dig at its tile) and throws four dig effects
// diagonally. The leg is then reset to a standing walk facing down.
void FinalUfoFootTask::TakenAlong() {
  if (state == AlienInHole) {
    LayerData* layer = Layer();
    const int t = CentreTileIndex();
    if (layer != nullptr && t >= 0) {
      layer->holeDepth[t] = 0;
      layer->trapped[t] = 0;
      layer->AddDig(SnapToGrid(x + 20) + 20 - ViewOffset.x, SnapToGrid(y + 20) + 20 - ViewOffset.y, 0);
    }
    for (double dx : {-2.0, 2.0}) {
      for (double dy : {-2.0, 2.0}) new DigEffectTask(x + 20, y + 20, dx, dy, map);
    }
  }
  vx = vy = 0;
  aux = 0;
  pushSpeed = 0;
  srcX = kFootCellX;
  srcY = kFootCellY;
  walkAnimation = 1;
  trappedFrames = 0;
  fillsHoles = 1;
  facing = kDirDown;
  phase = 0;
  frame = 0;
  state = AlienWalk;
}

// React compares against lastHitResult, so each kind of hit acts once until the code changes.
void FinalUfoFootTask::React() {
  const int32_t code = hitResult;
  const bool isNew = lastHitResult != code;
  if (code == kHitByWave) {
    // A wave knocks the leg back while it has hp and is not holding the player.
    if (isNew && hp >= 1 && state != AlienCatchPlayer) BeginKnockBack();
  } else if (code == kHitByShot) {
    // A shot only stuns the leg, and it does nothing within 8 frames of the last push.
    if (isNew && hp > 0 && state != AlienCatchPlayer && framesSincePush > 8) {
      phase = 0;
      frame = 0;
      state = AlienStun;
      PlaySe(SoundEffect::Invalid);
    }
  } else if (code == kHitContact) {
    // Touching something while sliding ends the slide.
    if (state == AlienStun || state == AlienKnockBack) pushSpeed = 0;
  }
}

// Skipped in the air and whenever the leg has no collision shape.
void FinalUfoFootTask::TestTile() {
  if (freeMover || hitShape == 0) return;
  const TileClass c = TileClassAtField(x + 20, y + 20);
  groundClass = c;
  // Only a stunned or knocked-back leg falls into a hole, and it is snapped onto that tile's grid
  // position.
  if (c == kTileHole && (state == AlienStun || state == AlienKnockBack)) {
    state = AlienInHole;
    x = SnapToGrid(static_cast<int>(x) + 20);
    y = SnapToGrid(static_cast<int>(y) + 20);
    phase = 0;
    frame = 0;
    PlaySe(SoundEffect::Fall);
    // In hop mode the body reads this command: Hopping delays the hop by 30 frames, and Cannons
    // holds fire while only one leg stands.
    if (hopMode) *legCommand = FinalUfoTask::kLegFellInHole;
    return;
  }
  // A leg that is free to take a job fills a hole or digging tile it stands on, and starts a
  // rescue on an occupied tile. The job's target is the tile centre in screen coordinates.
  const bool mayTakeJob = state == AlienWalk || state == AlienClimbOut || state == AlienCatchPlayer ||
                          state == AlienRecover || state == AlienAppear;
  if (!mayTakeJob) return;
  int32_t job = -100;
  if (c == kTileDigging || c == kTileHole) job = AlienFillHole;
  if (c == kTileOccupied) job = AlienRescue;
  if (job == -100) return;
  targetTileX = SnapToGrid(x + 20) + 20 - ViewOffset.x;
  targetTileY = SnapToGrid(y + 20) + 20 - ViewOffset.y;
  phase = 0;
  frame = 0;
  state = job;
}

void FinalUfoFootTask::StateWork() {
  switch (state) {
    case AlienWalk:
      Behave();
      // A walking leg is never pushed.
      pushSpeed = 0;
      break;
    case AlienClimbOut:
      hitShape = kHitCircle;
      walkAnimation = 0;
      srcX = 40;
      // Climbs out for eight frames before walking again.
      if (frame == 8) {
        state = AlienWalk;
        phase = 0;
        frame = 0;
      }
      break;
    case AlienInHole: InHoleWork(); break;
    case AlienFillHole: FillWork(); break;
    case AlienRescue: RescueWork(); break;
    case AlienCatchPlayer: vx = vy = 0; break;
    // Recovers for 40 frames.
    case AlienRecover:
      if (frame == 40) {
        frame = 0;
        state = AlienWalk;
      }
      break;
    case AlienDying: DyingWork(); break;
    case AlienAppear: Appear(); break;
    case AlienStun:
      // On the first stun frame the leg turns toward the player, stops, and gets a push speed of
      // at least 5.
      if (frame == 0) {
        facing = DirectionToPlayer(x + 20, y + 20);
        vx = vy = 0;
        pushSpeed = std::max(pushSpeed, 5.0);
      }
      KnockBackSlide(0.3);
      break;
    case AlienKnockBack: KnockBackSlide(0.3); break;
    default: break;
  }
}

// While in a hole the leg has no collision and stays trapped on its tile. The moment that tile
// reads as floor (the hole has been filled in), the leg is destroyed.
void FinalUfoFootTask::InHoleWork() {
  hitShape = 0;
  vx = vy = 0;
  pushSpeed = 0;
  LayerData* layer = Layer();
  const int t = CentreTileIndex();
  if (t < 0) return;
  layer->trapped[t] = 1;
  if (TileClassOfId(layer->tiles[t]) == kTileFloor) {
    layer->trapped[t] = 0;
    Destroyed();
    return;
  }
  // A scripted leg never tries to climb out.
  if (!scripted) {
    TryToClimbOut(layer, t, SnapToGrid(x + 20) + 20 - ViewOffset.x, SnapToGrid(y + 20) + 20 - ViewOffset.y);
  }
  layer->rescueCounter[t] = 0;
}

// Starts the death with its effects. Unless the leg is scripted, the score is counted to the map's
// kind, or to the boss stage when there is no map.
void FinalUfoFootTask::Destroyed() {
  hp = 0;
  PlaySe(SoundEffect::Defeat);
  new ExplodeEffectTask(x + 20, y + 20);
  new ShakeScreenTask(10, 8, map);
  if (!scripted) {
    AddScore(scoreValue, map != nullptr ? map->kind : kBossStage);
    new PopScoreTask(static_cast<int>(x) + 20, static_cast<int>(y) + 20, scoreValue, 7);
  }
  state = AlienDying;
  frame = 0;
}

// Blows up one link every 6 frames, from link 0 at the foot toward the body. Frame 0 takes link 0
// and frame 54 takes link 9; at frame 60 (n == kLinks) the leg reports kLegDestroyed and marks
// itself dead.
void FinalUfoFootTask::DyingWork() {
  hitShape = 0;
  vx = vy = 0;
  if (frame % 6 != 0) return;
  const int n = frame / 6;
  if (n >= 0 && n < kLinks) {
    linkShown[n] = 0;
    PlaySe(SoundEffect::Explode);
    new ExplodeSmallEffectTask(static_cast<int>(linkX[n]), static_cast<int>(linkY[n]), 2, 8);
  } else if (n == kLinks) {
    *legCommand = FinalUfoTask::kLegDestroyed;
    dead = 1;
  }
}

// On a retry of the boss stage the leg is placed on its target at once and walks.
void FinalUfoFootTask::Appear() {
  if (map != nullptr && RunState.restartKind == kBossStage && map->kind == kBossStage) {
    x = *targetX;
    y = *targetY;
    vx = vy = 0;
    lift = 0;
    aux = 0;
    state = AlienWalk;
    phase = 0;
    frame = 0;
    return;
  }
  // Otherwise it glides to its target over 40 frames while its lift returns to the ground: from
  // the starting lift of -60, aux is 1.5, and 40 steps bring lift to 0.
  if (frame == 0) {
    vx = (*targetX - x) / 40;
    vy = (*targetY - y) / 40;
    aux = -lift / 40;
  } else if (frame == 40) {
    vx = vy = 0;
    aux = 0;
    lift = 0;
    PlaySe(SoundEffect::Land);
    // The grid tile it lands on becomes its target.
    x = SnapToGrid(x + 20);
    y = SnapToGrid(y + 20);
    *targetX = x;
    *targetY = y;
    state = AlienWalk;
    frame = 0;
  }
}

// The standing phase turns the body's command into a flight. Each flight sets a velocity that
// covers the distance to the target in the flight's length, plus an upward aux that liftAccel
// bends back down.
void FinalUfoFootTask::Behave() {
  switch (phase) {
    case kStanding:
      switch (*legCommand) {
        // A 90-frame jump: aux starts at -10 and gains 2/9 a frame, so it reaches zero after 45
        // frames (the top of the arc) and sums to about zero after 90. This matches the body's
        // 90-frame Jump.
        case FinalUfoTask::kLegJump:
          freeMover = 1;
          actionFrame = 0;
          aux = -10;
          liftAccel = 2.0 / 9;
          hitShape = 0;
          vx = (*targetX - x) / 90;
          vy = (*targetY - y) / 90;
          phase = kJumping;
          break;
        // Rises 2 pixels a frame; kRising ends at lift -70.
        case FinalUfoTask::kLegStomp:
          freeMover = 1;
          aux = -2;
          phase = kRising;
          break;
        // Flies back over 120 frames to the place saved before the stomp. aux starts at -3 and
        // gains 29/720 a frame, which leaves the leg about 70 pixels up at the end; kLanding then
        // lowers it.
        case FinalUfoTask::kLegReturn:
          freeMover = 1;
          *targetX = savedTargetX;
          *targetY = savedTargetY;
          aux = -3;
          vx = (*targetX - x) / 120;
          vy = (*targetY - y) / 120;
          liftAccel = 29.0 / 720;
          actionFrame = 0;
          phase = kReturning;
          break;
        // A 40-frame hop: aux starts at -6 and gains 0.3 a frame, topping out after 20 frames.
        // hopMode stays set from here on, so the leg no longer walks home and it reports falls
        // into holes.
        case FinalUfoTask::kLegHop:
          freeMover = 1;
          actionFrame = 0;
          aux = -6;
          liftAccel = 0.3;
          hopMode = 1;
          hitShape = 0;
          vx = (*targetX - x) / 40;
          vy = (*targetY - y) / 40;
          phase = kHopping;
          break;
        default:
          // With no command, a leg walks back to its target, except in hop mode.
          if (!hopMode) WalkToTarget();
          fillsHoles = 1;
          break;
      }
      break;
    case kJumping:
    // Both flights show the aim at the target and fill no holes until their frame count runs out,
    // then land with lift forced to 0.
    case kHopping: {
      aux += liftAccel;
      const int32_t length = phase == kJumping ? 90 : 40;
      if (actionFrame < length) {
        showAim = 1;
        aimX = *targetX;
        aimY = *targetY;
        fillsHoles = 0;
        ++actionFrame;
        break;
      }
      vx = vy = 0;
      aux = 0;
      liftAccel = 0;
      lift = 0;  // the flight ends on the ground; rounding leaves no hair of height
      hitShape = kHitCircle;
      freeMover = 0;
      showAim = 0;
      // Only a full jump made after hop mode began fires on landing, with count 2.
      if (phase == kJumping && hopMode) StompFires(2);
      phase = kStanding;
      break;
    }
    case kRising:
      WalkToTarget();
      // 35 frames at 2 pixels a frame bring lift to -70.
      if (lift <= -70) {
        aux = 0;
        actionFrame = 0;
        phase = kAiming;
      }
      break;
    case kAiming:
      WalkToTarget();
      // The leg blinks from frame 60, when TakeAim chooses the spot. At frame 100 the current
      // target is saved for the return and the aim becomes the target.
      if (actionFrame >= 60) escapeBlink = 1;
      if (actionFrame == 60) TakeAim();
      if (actionFrame == 100) {
        savedTargetX = *targetX;
        savedTargetY = *targetY;
        *targetX = aimX;
        *targetY = aimY;
        freeMover = 1;
        actionFrame = 0;
        aux = -2;
        // The drop's accel depends on the height. At lift -70 it is (40 + 70) * 2 / 400 = 0.55,
        // and over 20 frames aux -2 gaining 0.55 brings the foot to within a few pixels of the
        // ground; the landing then sets lift to 0.
        liftAccel = (40 - lift) * 2 / 400;
        vx = (aimX - x) / 20;
        vy = (aimY - y) / 20;
        phase = kStomping;
      }
      ++actionFrame;
      break;
    case kStomping:
      aux += liftAccel;
      if (actionFrame < 20) {
        showAim = 1;
        aimX = *targetX;
        aimY = *targetY;
        fillsHoles = 0;
        ++actionFrame;
        break;
      }
      vx = vy = 0;
      liftAccel = 0;
      aux = 0;
      lift = 0;
      hitShape = kHitCircle;
      freeMover = 0;
      showAim = 0;
      *legCommand = FinalUfoTask::kLegIdle;
      phase = kStanding;
      PlaySe(SoundEffect::Quake);
      new ShakeScreenTask(20, 2, map);
      StompFires(1);
      break;
    case kReturning:
      aux += liftAccel;
      // At frame 120 the leg is put exactly on its target, then falls 2 pixels a frame until
      // kLanding finds it on the ground.
      if (actionFrame == 120) {
        vx = vy = 0;
        liftAccel = 0;
        x = *targetX;
        y = *targetY;
        actionFrame = 0;
        aux = 2;
        phase = kLanding;
        break;
      }
      ++actionFrame;
      break;
    case kLanding:
      if (lift >= 0) {
        lift = 0;
        aux = 0;
        hitShape = kHitCircle;
        freeMover = 0;
        *legCommand = FinalUfoTask::kLegIdle;
        phase = kStanding;
        PlaySe(SoundEffect::Land);
        fillsHoles = 0;
      }
      break;
    default: break;
  }
  // Wall stops apply only on the ground.
  if (!freeMover) WallStop();
}

// Any phase change that WallStopStep makes is turned into kStanding.
void FinalUfoFootTask::WallStop() {
  const int32_t before = phase;
  WallStopStep();
  if (phase != before) phase = kStanding;
}

// Sends a line of fire in each of the four directions from the foot's centre.
void FinalUfoFootTask::StompFires(int count) {
  for (int d : {kDirUp, kDirDown, kDirLeft, kDirRight}) SetStompFire::Spawn(x + 20, y + 20, map, d, count);
}

bool FinalUfoFootTask::WallAt(double fx, double fy) const { return TileClassAtField(fx, fy) == kTileWall; }

// Starts from the player's tile and keeps the leg on its own side of the body. Legs 0 and 1 aim no
// more than a tile below their place, and legs 2 and 3 no more than a tile above. While its
// partner lives, a left leg (0, 2) stays within 120 pixels to the right of its place and a right
// leg within 120 pixels to the left.
void FinalUfoFootTask::TakeAim() {
  showAim = 1;
  const double tx = *targetX, ty = *targetY;
  double ax = SnapToGrid(StageState.playerX + 20), ay = SnapToGrid(StageState.playerY + 20);
  switch (index) {
    case 0:
      ay = std::min(ay, ty + 40);
      if (legAlive[1]) ax = std::min(ax, tx + 120);
      break;
    case 1:
      ay = std::min(ay, ty + 40);
      if (legAlive[0]) ax = std::max(ax, tx - 120);
      break;
    case 2:
      ay = std::max(ay, ty - 40);
      if (legAlive[3]) ax = std::min(ax, tx + 120);
      break;
    default:
      ay = std::max(ay, ty - 40);
      if (legAlive[2]) ax = std::max(ax, tx - 120);
      break;
  }
  // The aim is then kept inside a 200-pixel box around the place.
  ax = std::clamp(ax, tx - 200, tx + 200);
  ay = std::clamp(ay, ty - 200, ty + 200);
  auto farFromPlace = [&](double px, double py) { return std::hypot(px - tx, py - ty) > 200; };
  if (WallAt(ax + 20, ay + 20) || farFromPlace(ax, ay)) {
    // Back along the line toward its place: the first tile near enough and not a wall. The tile is judged
    // by its own corner, the point the stomp will use, since a point near enough can lie in a tile whose
    // corner is not. The place itself is the last resort.
    double bx = tx, by = ty;
    // Each step moves a twentieth of the way back. For an aim 200 right and 200 below the place,
    // that is 10 pixels each way, so the point comes within 200 pixels of the place after about
    // six steps.
    for (int i = 0; i < 20; ++i) {
      const double px = ax + 20 - i * (ax - tx) / 20, py = ay + 20 - i * (ay - ty) / 20;
      const double cx = SnapToGrid(px), cy = SnapToGrid(py);
      if (!farFromPlace(cx, cy) && !WallAt(px, py)) {
        bx = cx;
        by = cy;
        break;
      }
    }
    ax = bx;
    ay = by;
  }
  aimX = ax;
  aimY = ay;
}

// Walks a pixel a frame and changes axis only on a tile corner. Aligned on one axis, it goes
// straight along the other. Otherwise it takes whichever axis has the longer way left, drops any
// axis whose next tile is a wall, draws with RandomInt(1) on a tie, and stands still when both
// axes are walled.
void FinalUfoFootTask::WalkToTarget() {
  const double tx = *targetX, ty = *targetY;
  const bool gx = OnGrid(x), gy = OnGrid(y);
  if (gx && gy) {
    if (x == tx) {
      vx = 0;
      vy = StepToward(y, ty);
    } else if (y == ty) {
      vy = 0;
      vx = StepToward(x, tx);
    } else {
      vx = Sign(tx - x);
      vy = Sign(ty - y);
      if (vx != 0 && WallAt(x + 20 + vx * 40, y + 20)) vx = 0;
      if (vy != 0 && WallAt(x + 20, y + 20 + vy * 40)) vy = 0;
      if (vx != 0 && vy != 0) {
        const double dx = std::fabs(tx - x), dy = std::fabs(ty - y);
        if (dx > dy) {
          vy = 0;
        } else if (dy > dx) {
          vx = 0;
        } else if (RandomInt(1) == 0) {
          vx = 0;
        } else {
          vy = 0;
        }
      }
    }
  } else if (gx) {
    vx = 0;
    vy = StepToward(y, ty);
  } else if (gy) {
    vy = 0;
    vx = StepToward(x, tx);
  }
}

// Spaces ten links evenly from the top of the foot toward the body centre. A foot at (100, 100)
// and a body at (200, 0) give steps of (-10, 10) and put link 9 at (190, 10). Once hp is gone, the
// foot end holds at link 0's last place.
void FinalUfoFootTask::Chain() {
  double fx = x + 20, fy = y + lift + 5;
  if (hp < 1) {
    fx = linkX[0];
    fy = linkY[0];
  }
  const double stepX = (fx - *bodyCentreX) / kLinks, stepY = (fy - *bodyCentreY) / kLinks;
  for (int i = 0; i < kLinks; ++i) {
    linkX[i] = fx - i * stepX;
    linkY[i] = fy - i * stepY;
  }
}

// A draw list of 0 stays 0; any other list follows lift and state.
void FinalUfoFootTask::ChooseFrame() {
  shadow = 1;
  if (drawLayer != 0) drawLayer = kLegDrawList;
  if (state != AlienInHole) {
    srcX = kFootCellX;
    srcY = kFootCellY;
    if (lift < -20 && drawLayer != 0) drawLayer = kRaisedDrawList;
    return;
  }
  // In a hole the cell follows the tile under the foot; the third group of tiles alternates
  // between two cells every 10 frames.
  switch (TileIdAtField(x + 20, y + 20)) {
    case 13: case 29: case 45: srcX = 240; break;
    case 14: case 30: case 46: srcX = 200; break;
    case 15: case 31: case 47: srcX = (frame / 10) % 2 == 0 ? 120 : 160; break;
    default: break;
  }
  srcY = 200;
  if (drawLayer != 0) drawLayer = kInHoleDrawList;
  shadow = 0;
}

void FinalUfoFootTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow && hp > 0) {
    SetBlendMode(kBlendAlpha, 80);
    BlitGraphicRect(sx, sy, 200, 100, 40, 40, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
  // A foot below the body draws its links first, so the foot covers them; otherwise the links are
  // drawn over it. Link 0 sits at the foot and is not drawn.
  const bool footLower = y + 40 > *bodyCentreY + 60;
  auto drawLink = [this](int i) {
    if (!linkShown[i]) return;
    BlitGraphicRect(static_cast<int>(linkX[i]) - ViewOffset.x - 10, static_cast<int>(linkY[i]) - ViewOffset.y - 10,
                    160, 40, 20, 20, picture, 1, 0, 0);
  };
  if (footLower) {
    for (int i = kLinks - 1; i >= 1; --i) drawLink(i);
  }
  if (hp > 0) {
    // The 40x60 foot is drawn 20 pixels above its tile and raised by lift. It is red while hurt,
    // and gets an additive flash on two of every four frames while escapeBlink is set.
    const int fy = static_cast<int>(y + lift) - ViewOffset.y - 20;
    if (hurtTimer > 0) SetBrightness(255, 0, 0);
    BlitGraphicRect(sx, fy, srcX, srcY, 40, 60, picture, 1, flipX, 0);
    SetBrightness(255, 255, 255);
    if (escapeBlink && frame % 4 < 2) {
      SetBlendMode(kBlendAdd, 255);
      BlitGraphicRect(sx, fy, srcX, srcY, 40, 60, picture, 1, flipX, 0);
      SetBlendMode(kBlendNone, 0);
    }
  }
  if (!footLower) {
    for (int i = 1; i <= 8; ++i) drawLink(i);
  }
  // The aim tile blinks as a red square.
  if (showAim && hp >= 1 && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 180);
    const int ax = static_cast<int>(aimX) - ViewOffset.x, ay = static_cast<int>(aimY) - ViewOffset.y;
    PaintRectangle(ax, ay, ax + 40, ay + 40, MakeColor(255, 0, 0), 1);
    SetBlendMode(kBlendNone, 0);
  }
}
