// The Alien base class: the per-frame logic every kind shares, its pictures and scores, and the grid walk.
#include "play/aliens/Alien.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/AlienPositionList.h"
#include "play/Effects.h"
#include "play/PlayerTask.h"
#include "play/Score.h"
#include "play/aliens/WarpReservations.h"

namespace {

// The update layer GetHoleDirection scans for other aliens to hit-test against.
constexpr int kAlienLayer = 2;
constexpr int kAlienDrawList = 11;
constexpr int kInHoleDrawList = 14;
constexpr int kMaxJunctionDraws = 100000;  // far beyond any real sequence; only a broken generator reaches it


bool IsOneOf(int32_t state, std::initializer_list<int32_t> states) {
  for (int32_t s : states) {
    if (s == state) return true;
  }
  return false;
}

// Facing steps while turning on the spot (climbing out, dying): Down, Left, Up, Right, Down.
int NextSpinFacing(int facing) {
  switch (facing) {
    case kDirDown: return kDirLeft;
    case kDirLeft: return kDirUp;
    case kDirUp: return kDirRight;
    default: return kDirDown;
  }
}

}  // namespace

// Anything that is not one of the four directions gives -1.
int OppositeDirection(int direction) {
  switch (direction) {
    case kDirUp: return kDirDown;
    case kDirDown: return kDirUp;
    case kDirRight: return kDirLeft;
    case kDirLeft: return kDirRight;
    default: return -1;
  }
}

Alien::Alien(int32_t kindValue, int xValue, int yValue) : Character(kindValue, xValue, yValue) {
  angle = 0;
  scoreValue = 100;
}

// Each alien begins in AlienAppear, facing down with 3 hp. escapePeriod sets how many trapped
// frames pass between climb attempts.
void Alien::SetUpCommon(MapData* m) {
  map = m;
  hp = 3;
  width = 40;
  height = 60;
  srcX = 40;
  srcY = 0;
  hitShape = kHitCircle;
  hitX = hitY = 20;
  hitW = 13;
  state = AlienAppear;
  facing = kDirDown;
  walkAnimation = 1;
  trappedFrames = 0;
  escapePeriod = 400;
  escapeBlink = 0;
  drawLayer = kAlienDrawList;
}

// ---- Tile queries ---------------------------------------------------------------------------------

LayerData* Alien::Layer() const { return map != nullptr ? map->PlayingLayer() : nullptr; }

// With no layer every point counts as wall, so walks and slides stop.
TileClass Alien::TileClassAtField(double fx, double fy) const {
  const LayerData* layer = Layer();
  if (layer == nullptr) return kTileWall;
  return layer->TileClassAt(FloorToInt(fx) - ViewOffset.x, FloorToInt(fy) - ViewOffset.y, 1);
}

int Alien::TileIdAtField(double fx, double fy) const {
  const LayerData* layer = Layer();
  // 255 is not in GetHoleDirection's passable set, so a missing layer reads as a blocked tile.
  if (layer == nullptr) return 255;
  return layer->TileAt(FloorToInt(fx) - ViewOffset.x, FloorToInt(fy) - ViewOffset.y);
}

int Alien::TileIndexAtField(double fx, double fy) const {
  const LayerData* layer = Layer();
  if (layer == nullptr) return -1;
  return layer->TileIndex(FloorToInt(fx) - ViewOffset.x, FloorToInt(fy) - ViewOffset.y);
}

// ---- The shared update ----------------------------------------------------------------------------

void Alien::CommonUpdate() {
  // ReactToCollision compares hitResult with lastHitResult, so a code repeated on consecutive
  // frames is not new. hitResult is then cleared for the next collision pass to fill.
  ReactToCollision();
  lastHitResult = hitResult;
  hitResult = kHitNone;
  TestTileUnderCentre();
  escapeBlink = 0;
  DoStateWork();

  LayerData* layer = Layer();
  // Every alien that is neither rescuing nor trapped clears the rescue counter of its own tile.
  if (state != AlienRescue && state != AlienInHole) {
    const int t = CentreTileIndex();
    if (t >= 0) layer->rescueCounter[t] = 0;
  }

  x += vx;
  y += vy;
  // While moving along one axis, the other axis is snapped to the grid so the alien stays on its
  // lane.
  if (!freeMover) {
    if (std::fabs(vx) > 0.2) y = SnapToGrid(y + 20);
    if (std::fabs(vy) > 0.2) x = SnapToGrid(x + 20);
  }
  ChooseFrame();

  ++framesSincePush;
  // While the flash runs, trappedFrames neither counts nor resets.
  if (!StageState.flashRunning) {
    if (state == AlienInHole) {
      ++trappedFrames;
    } else {
      trappedFrames = 0;
    }
  }
  // Only live, collidable aliens that are neither trapped nor dying mark their tile as present.
  if (!dead && state != AlienInHole && state != AlienDying && hitShape != 0) {
    const int t = CentreTileIndex();
    if (t >= 0) layer->presence[t] = 1;
  }
  if (hurtTimer > 0) --hurtTimer;
  // Outside the walk, phase returns to 0, so the next walk begins with a decision.
  if (state != AlienWalk) phase = 0;
  if (dead && scripted && command != nullptr) *command = kAlienCommandDeleted;
  // ReactToCollision reads pushCode at the start of the next update, so only a code set after this
  // line reaches BeginKnockBack.
  pushCode = 0;
  if (StageState.bossCounting && !dead) ++StageState.bossAlienCount;
}

// KnockBackSlide moves against facing, so facing is set opposite the push. Code 2 faces down and
// slides up; code 6 faces away from the nearest usable hole and slides toward it.
void Alien::BeginKnockBack() {
  phase = 0;
  frame = 0;
  state = AlienKnockBack;
  vx = vy = 0;
  pushSpeed = 8.0;
  framesSincePush = 0;
  switch (pushCode) {
    case 2: facing = kDirDown; break;
    case 3: facing = kDirUp; break;
    case 4: facing = kDirLeft; break;
    case 5: facing = kDirRight; break;
    case 6: facing = OppositeDirection(GetHoleDirection()); break;
    default: break;
  }
  // The request names the direction the alien is pushed in.
  StageState.facingRequest = OppositeDirection(facing);
}

void Alien::ReactToCollision() {
  const int32_t code = hitResult;
  const bool isNew = lastHitResult != code;
  if (code == kHitCaughtPlayer) {
    if (isNew && state != AlienCatchPlayer) {
      state = AlienCatchPlayer;
      PlaySe(SoundEffect::Eat);
      frame = 0;
    }
  } else if (code == kHitByWave) {
    if (isNew && hp > 0 && state != AlienCatchPlayer) {
      BeginKnockBack();
      if (scripted && command != nullptr) *command = kAlienCommandPushed;
    }
  } else if (code == kHitByShot) {
    // A shot within 8 updates of a wave push is ignored, since BeginKnockBack resets
    // framesSincePush.
    if (isNew && hp > 0 && state != AlienCatchPlayer && framesSincePush > 8) {
      phase = 0;
      frame = 0;
      // Shootable aliens lose a hit point; from 3 hp, the third hit starts dying and lowers
      // aliensLeft. Others are only stunned and slide off.
      if (shootable) {
        --hp;
        if (hp > 0) {
          state = AlienStun;
          hurtTimer = 3;
          PlaySe(SoundEffect::GunHit);
        } else {
          DefeatSequence();
          state = AlienDying;
          --StageState.aliensLeft;
        }
      } else {
        state = AlienStun;
        PlaySe(SoundEffect::Invalid);
      }
    }
  } else if (code == kHitContact) {
    // Only a walker moving faster than 0.5 turns. For example, angle 0.5 lies within ±π/4, so the
    // other alien is above and this one faces down.
    if (state == AlienWalk && (std::fabs(vx) > 0.5 || std::fabs(vy) > 0.5)) {
      phase = 0;
      // Turn away from the other alien; `angle` points at it, 0 straight up, positive toward +x.
      const double q = M_PI / 4;
      if (angle > -q && angle <= q) {
        facing = kDirDown;
      } else if (angle > q && angle <= 3 * q) {
        facing = kDirLeft;
      } else if (angle > -3 * q && angle <= -q) {
        facing = kDirRight;
      } else {
        facing = kDirUp;
      }
    } else if (state == AlienStun || state == AlienKnockBack) {
      // A stunned or pushed alien stops sliding when it touches another, though pushSpeed still
      // decays.
      pushSpeed = 0;
    }
  }
}

void Alien::TestTileUnderCentre() {
  if (freeMover || hitShape == 0) return;
  const TileClass c = TileClassAtField(x + 20, y + 20);
  const bool mayTakeJob =
      IsOneOf(state, {AlienAppear, AlienWalk, AlienClimbOut, AlienCatchPlayer, AlienRecover});
  bool falls = false;
  int32_t job = 0;
  bool takesJob = false;
  // An alien that does not fill holes falls into any hole unless already in one or dying. A
  // hole-filler falls only while stunned or knocked back, and otherwise starts filling the hole.
  if (!fillsHoles) {
    if (c == kTileHole && state != AlienInHole && state != AlienDying) {
      falls = true;
    } else if (mayTakeJob && c == kTileDigging) {
      job = AlienFillHole;
      takesJob = true;
    } else if (mayTakeJob && c == kTileOccupied) {
      job = AlienRescue;
      takesJob = true;
    }
  } else {
    if (c == kTileHole && (state == AlienStun || state == AlienKnockBack)) {
      falls = true;
    } else if (mayTakeJob && (c == kTileDigging || c == kTileHole)) {
      job = AlienFillHole;
      takesJob = true;
    } else if (mayTakeJob && c == kTileOccupied) {
      job = AlienRescue;
      takesJob = true;
    }
  }
  if (falls) {
    state = AlienInHole;
    phase = 0;
    frame = 0;
    x = SnapToGrid(static_cast<int>(x) + 20);
    y = SnapToGrid(static_cast<int>(y) + 20);
    PlaySe(SoundEffect::Fall);
  } else if (takesJob) {
    const int col = SnapToGrid(x + 20), row = SnapToGrid(y + 20);
    // The job's target is the tile centre in layer coordinates, the space LayerData::TileIndex
    // takes.
    targetTileX = col + 20 - ViewOffset.x;
    targetTileY = row + 20 - ViewOffset.y;
    phase = 0;
    frame = 0;
    state = job;
  }
}

void Alien::DoStateWork() {
  switch (state) {
    case AlienAppear:
      if (frame == 0) {
        PlaySe(SoundEffect::Appear);
        new ExplodeEffectTask(x + 20, y + 20);
      } else if (StageState.stageGo == 1) {
        frame = 0;
        phase = 0;
        state = AlienWalk;
        facing = RandomInt(3);
      }
      break;
    case AlienWalk:
      // Speed rises to 3 once few enough aliens are left. Nothing here lowers it again.
      if (StageState.aliensLeft <= StageState.madnessThreshold) walkSpeed = 3.0;
      Behave();
      pushSpeed = 0;
      break;
    case AlienStun:
      // A shootable alien stands for 30 frames, then faces the player and walks on. Any other
      // alien faces the player and slides back, away from the player, at a speed of at least 5.
      if (shootable) {
        vx = vy = 0;
        if (frame == 0) {
          OnHit();
        } else if (frame == 30) {
          frame = 0;
          facing = DirectionToPlayer(x + 20, y + 20);
          state = AlienWalk;
        }
      } else {
        if (frame == 0) {
          facing = DirectionToPlayer(x + 20, y + 20);
          vx = vy = 0;
          if (pushSpeed < 5.0) pushSpeed = 5.0;
          OnHit();
        }
        KnockBackSlide();
      }
      break;
    case AlienKnockBack:
      KnockBackSlide();
      break;
    case AlienClimbOut:
      hitShape = kHitCircle;
      walkAnimation = 0;
      srcX = 40;
      TurnOnTheSpot();
      // The spin changes facing on frames 0, 4, 8 and 12, and walking resumes at frame 20.
      if (frame == 20) {
        state = AlienWalk;
        phase = 0;
        frame = 0;
      }
      break;
    case AlienInHole:
      TrappedWork();
      break;
    case AlienFillHole:
      FillWork();
      break;
    case AlienRescue:
      RescueWork();
      break;
    case AlienCatchPlayer:
      vx = vy = 0;
      if (frame == 60) {
        int sheet = 0;
        // For any other character the soul gets sheet 0.
        if (RunState.character == Kyo) sheet = CommonPictures::kyo;
        if (RunState.character == Kebiishi) sheet = CommonPictures::kebiishi;
        new PlayerSoulTask(static_cast<int>(x), static_cast<int>(y), map, sheet);
      }
      break;
    case AlienRecover:
      if (frame == 120) {
        frame = 0;
        state = AlienWalk;
      }
      break;
    case AlienDying:
      hitShape = 0;
      vx = vy = 0;
      // The dying alien alternates every two frames between draw list 0 and the alien list, then
      // ends at frame 20.
      drawLayer = frame % 4 < 2 ? 0 : kAlienDrawList;
      TurnOnTheSpot();
      if (frame == 20) dead = 1;
      break;
    default:
      break;
  }
}

void Alien::TurnOnTheSpot() {
  if (frame == 0 || frame == 4 || frame == 8 || frame == 12) facing = NextSpinFacing(facing);
}

// Each frame the velocity is rebuilt from the current pushSpeed, opposite facing, and the cross
// axis is snapped to the lane.
void Alien::KnockBackSlide(double decay) {
  const double ps = pushSpeed;
  vx = vy = 0;
  switch (facing) {
    case kDirUp: vy = ps; break;
    case kDirDown: vy = -ps; break;
    case kDirLeft: vx = ps; break;
    case kDirRight: vx = -ps; break;
    default: break;
  }
  if (vy != 0) x = SnapToGrid(x + 20);
  if (vx != 0) y = SnapToGrid(y + 20);

  // The leading edge, two points across the cell, at the moved position. The stop keeps the alien out of
  // the wall tile (it may end a few pixels short of the grid line; the walk realigns it).
  if (vy > 0) {
    if (TileClassAtField(x + 2, y + vy + 40) == kTileWall || TileClassAtField(x + 38, y + vy + 40) == kTileWall) {
      // Example: y = 83 and vy = 8 with a wall below. (83 + 8) mod 40 = 11, so y becomes 72, and
      // the bottom edge at 112 stays above the wall at 120.
      y -= FloorMod40(FloorToInt(y + vy));
      vy = 0;
    }
  } else if (vy < 0) {
    if (TileClassAtField(x + 2, y + vy) == kTileWall || TileClassAtField(x + 38, y + vy) == kTileWall) {
      y = y - FloorMod40(FloorToInt(y + vy)) + 40;
      vy = 0;
    }
  } else if (vx > 0) {
    if (TileClassAtField(x + vx + 40, y + 2) == kTileWall || TileClassAtField(x + vx + 40, y + 38) == kTileWall) {
      x -= FloorMod40(FloorToInt(x + vx));
      vx = 0;
    }
  } else if (vx < 0) {
    if (TileClassAtField(x + vx, y + 2) == kTileWall || TileClassAtField(x + vx, y + 38) == kTileWall) {
      x = x - FloorMod40(FloorToInt(x + vx)) + 40;
      vx = 0;
    }
  }

  // pushSpeed keeps decaying after a wall stop, so the alien waits in place until it runs out.
  // Then a stun returns to the walk and a knock-back goes to AlienRecover.
  pushSpeed -= decay;
  if (pushSpeed <= 0) {
    vx = vy = 0;
    frame = 0;
    state = state == AlienStun ? AlienWalk : AlienRecover;
  }
}

// vx and vy still hold the previous update's step, since CommonUpdate adds them after the state
// work. Subtracting them keeps a filler or rescuer on the tile where it took the job.
void Alien::TakeBackLastStep() {
  if (std::fabs(vx) > 0.5) x -= vx;
  if (std::fabs(vy) > 0.5) y -= vy;
  vx = vy = 0;
  pushSpeed = 0;
}

void Alien::FillWork() {
  TakeBackLastStep();
  LayerData* layer = Layer();
  const int t = layer ? layer->TileIndex(targetTileX, targetTileY) : -1;
  // The job ends once the target tile is floor or lies outside the field.
  if (t < 0 || layer->TileClassOf(t) == kTileFloor) {
    frame = 0;
    phase = 0;
    state = AlienWalk;
    return;
  }
  layer->busy[t] = 1;
  const int before = layer->tiles[t];
  // The dig value lowers the tile id. Sound and particles come only when the id actually dropped.
  layer->AddDig(targetTileX, targetTileY, -2);
  if (layer->tiles[t] < before) {
    PlaySe(SoundEffect::Dig);
    EscapeParticles(targetTileX + ViewOffset.x, targetTileY + ViewOffset.y);
  }
  // Filling a hole with an alien in it turns the job into a rescue.
  if (layer->TileClassOf(t) == kTileOccupied) {
    state = AlienRescue;
    phase = 0;
    frame = 0;
  }
}

void Alien::EscapeParticles(double cx, double cy) {
  new DigEffectTask(cx, cy, -2, -2, map);
  new DigEffectTask(cx, cy, 2, -2, map);
  new DigEffectTask(cx, cy, 2, 2, map);
  new DigEffectTask(cx, cy, -2, 2, map);
}

void Alien::TrappedWork() {
  hitShape = 0;
  vx = vy = 0;
  pushSpeed = 0;
  LayerData* layer = Layer();
  const int t = CentreTileIndex();
  if (t < 0) return;  // nothing to be trapped in outside the field
  // The hole is marked trapped on every frame the alien stays in it.
  layer->trapped[t] = 1;
  const int screenX = SnapToGrid(x + 20) + 20 - ViewOffset.x;
  const int screenY = SnapToGrid(y + 20) + 20 - ViewOffset.y;
  // A trapped alien whose tile has become floor is defeated at once.
  if (TileClassOfId(layer->tiles[t]) == kTileFloor) {
    drawLayer = 0;
    DefeatSequence();
    dead = 1;
    --StageState.aliensLeft;
    layer->trapped[t] = 0;
  } else if (!scripted) {
    TryToClimbOut(layer, t, screenX, screenY);
  }
  // The rescue counter is cleared after TryToClimbOut reads it, so only a value a rescuer wrote
  // since this alien's last update counts.
  layer->rescueCounter[t] = 0;
}

void Alien::RescueWork() {
  LayerData* layer = Layer();
  const int t = layer ? layer->TileIndex(targetTileX, targetTileY) : -1;
  if (t >= 0 && layer->TileClassOf(t) == kTileOccupied) {
    layer->rescueCounter[t] = frame;
    layer->busy[t] = 1;
  } else {
    frame = 0;
    phase = 0;
    state = AlienWalk;
  }
  TakeBackLastStep();
}

void Alien::TryToClimbOut(LayerData* layer, int t, int digX, int digY) {
  // A climb attempt comes when trappedFrames reaches a nonzero multiple of escapePeriod, or when a
  // rescuer's counter ends in 5 (frames 5, 15, 25 and so on). From a depth below 35, attempts go
  // to 35, then 60, then out. Unaided with period 400, that is frames 400, 800 and 1200.
  const bool periodDue = trappedFrames != 0 && escapePeriod > 0 && trappedFrames % escapePeriod == 0;
  if (periodDue || layer->rescueCounter[t] % 10 == 5) {
    int32_t& depth = layer->holeDepth[t];
    if (depth < 35) {
      depth = 35;
    } else if (depth < 60) {
      depth = 60;
    } else {
      depth = 0;
      layer->trapped[t] = 0;
      state = AlienClimbOut;
      trappedFrames = 0;
      phase = 0;
      frame = -1;  // the first climbing frame counts 0
    }
    layer->AddDig(digX, digY, 0);
    PlaySe(SoundEffect::Dig);
    EscapeParticles(x + 20, y + 20);
  }
  // Example: period 400, trappedFrames 1150, depth 60. That leaves 50 frames, fewer than 60, so
  // the alien blinks.
  const int32_t left = escapePeriod > 0 ? escapePeriod - trappedFrames % escapePeriod : 0;
  escapeBlink = layer->holeDepth[t] >= 60 && left < 60 ? 1 : 0;
}

void Alien::DefeatSequence() {
  PlaySe(SoundEffect::Defeat);
  new ExplodeEffectTask(x + 20, y + 20);
  new ShakeScreenTask(10, 4, map);  // offsets of -4 to +4 pixels
  // Scripted aliens still explode and shake the screen but score nothing. The score used is the
  // one CalcScore set during the previous update.
  if (scripted) return;
  AddScore(scoreValue, map != nullptr ? map->kind : 0);
  new PopScoreTask(static_cast<int>(x) + 20, static_cast<int>(y) + 20, scoreValue, 7);
  // When CheatFlags[2] is set, each defeat raises a heal event.
  if (CheatFlags[2]) StageState.healEvent = 1;
}

void Alien::StandardUpdate() {
  // CalcScore runs after the state work, so a defeat in the next update uses the value set here.
  CommonUpdate();
  CalcScore(600);
  FinishUpdate();
}

void Alien::FinishUpdate() {
  ++frame;
  // Only live, collidable aliens enter the position list the teleport target search reads.
  if (hitShape != 0 && !dead) PushAlienPos();
  DrawRegist();
}

// ---- Pictures -------------------------------------------------------------------------------------

void Alien::ChooseFrame() {
  shadow = 1;
  if (drawLayer != 0) drawLayer = kAlienDrawList;
  if (state == AlienCatchPlayer) {
    srcX = 160;
    if (RunState.character == Kyo) srcY = 60;
    if (RunState.character == Kebiishi) srcY = 0;
    // The growth happens once, while height is below 60, and moves the picture up by the same 20.
    if (height < 60) {
      height = 60;
      y -= 20;
    }
    return;
  }
  if (state == AlienInHole) {
    srcY = 180;
    switch (TileIdAtField(x + 20, y + 20)) {
      case 13: case 29: case 45: srcX = 120; break;
      case 14: case 30: case 46: srcX = 80; break;
      // These hole tiles animate between cells 0 and 40 every 10 frames.
      case 15: case 31: case 47: srcX = ((frame / 10) % 2) * 40; break;
      default: break;
    }
    if (drawLayer != 0) drawLayer = kInHoleDrawList;
    shadow = 0;
    return;
  }
  flipX = 0;
  switch (facing) {
    case kDirDown: srcY = 0; break;
    case kDirUp: srcY = 120; break;
    case kDirRight: srcY = 60; break;
    case kDirLeft:
      srcY = 60;
      flipX = 1;
      break;
    default: break;
  }
  if (state == AlienStun) {
    srcX = shootable ? 120 : 40;
  } else if (state == AlienKnockBack || state == AlienRecover || state == AlienDying) {
    srcX = 120;
  } else if (walkAnimation > 0) {
    // Fill and rescue animate every 4 frames, walking every 10. Cells run 0, 1, 2, 1 for srcX 0,
    // 40, 80 and 40. The double modulo keeps the cell non-negative when frame is -1 after a climb
    // starts.
    const int n = (state == AlienFillHole || state == AlienRescue) ? frame / 4 : frame / 10;
    const int cell = ((n % 4) + 4) % 4;
    srcX = (cell == 3 ? 1 : cell) * 40;
  } else {
    srcX = 40;
  }
  // Catching and trapped states return earlier, so only they keep escapeBlink.
  escapeBlink = 0;
  if (drawLayer != 0) drawLayer = kAlienDrawList;
}

void Alien::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow) DrawGroundShadow(sx, sy);
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  // Pictures are 60 tall and drawn 20 pixels up, so the bottom 40 pixels cover the tile.
  BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  // The blink adds a second additive copy for 2 of every 4 frames.
  if (escapeBlink && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
}

// ---- Scores and positions -------------------------------------------------------------------------

void Alien::CalcScore(int base) {
  if (StageState.timeUp) {
    scoreValue = 0;
    return;
  }
  // Example: base 600 after 300 trapped frames gives 600 - 3 × 100 = 300, never below 100. During
  // the flash it is multiplied by the square of the trapped-tile count and doubled from 3 up, so 3
  // tiles give 300 × 9 × 2 = 5400.
  if (state == AlienInHole || trappedFrames > 0) {
    int v = base - (trappedFrames / 90) * 100;
    if (v < 100) v = 100;
    if (StageState.flashRunning == 1) {
      int b = 0;
      if (const LayerData* layer = Layer()) {
        for (uint8_t t : layer->trapped) b += t != 0 ? 1 : 0;
      }
      v = b * b * v;
      if (b >= 3) v *= 2;
    }
    scoreValue = v;
    return;
  }
  // For kind 29, the score grows with the aliens left. With 2 left it is 2 × 12 × 100 = 2400.
  if (kind == 29) {
    const int n = StageState.aliensLeft;
    scoreValue = n * (n + 10) * 100;
  } else {
    scoreValue = 100;
  }
}

void Alien::PushAlienPos() {
  // Past 50 entries, a position is dropped and the window title reports it.
  if (AlienPositionCount >= 50 || AlienPositionCount < 0) {
    SetWindowTitle("Error : Alien::PushAlienPos() : Too many Aliens!");
    return;
  }
  AlienPositionList[AlienPositionCount].x = x + 20;
  AlienPositionList[AlienPositionCount].y = y + 20;
  ++AlienPositionCount;
}

int Alien::GetWarpPos() {
  // Twenty reservations can never cover all 31 tiles, so the draw always ends.
  for (;;) {
    const int tile = WarpTiles[RandomInt(30)];
    bool reserved = false;
    // A draw is kept only when that tile is in no reservation slot.
    for (int32_t r : WarpReservations) reserved = reserved || r == tile;
    if (!reserved) return tile;
  }
}

// For each direction, three things are measured: the layer's distance to a hole, the first step of
// up to 20 that meets a non-passable tile id, and the farthest step at which a hit test would
// touch another alien. Each defaults to 100.
Direction Alien::GetHoleDirection() {
  static constexpr int kDx[4] = {0, 0, 40, -40};
  static constexpr int kDy[4] = {-40, 40, 0, 0};
  int hole[4], wall[4], other[4];
  const LayerData* layer = Layer();
  const double cx = x + 20, cy = y + 20;
  for (int d = 0; d < 4; ++d) {
    hole[d] = layer ? layer->DistanceToHole(FloorToInt(cx) - ViewOffset.x, FloorToInt(cy) - ViewOffset.y, d) : 100;

    wall[d] = 100;
    for (int step = 1; step <= 20; ++step) {
      const int id = TileIdAtField(cx + kDx[d] * step, cy + kDy[d] * step);
      const bool passable = id == 1 || id == 17 || (id >= 12 && id <= 15) || (id >= 28 && id <= 31) ||
                            (id >= 44 && id <= 47);
      if (!passable) {
        wall[d] = step;
        break;
      }
    }

    other[d] = 100;
    const double homeX = x, homeY = y;
    const UpdateLayer& aliens = UpdateLayers[kAlienLayer];
    for (int step = 1; step <= 20; ++step) {
      // The alien is moved for HitTest and put back afterwards; without the restore, the probe
      // would move it for real.
      x = homeX + kDx[d] * step;
      y = homeY + kDy[d] * step;
      for (int i = 0; i < aliens.count; ++i) {
        const Character* a = aliens.tasks[i];
        if (a != nullptr && a != this && HitTest(*this, *a)) other[d] = step;  // the farthest step is kept
      }
    }
    x = homeX;
    y = homeY;
  }

  static constexpr int kTieOrder[4] = {kDirUp, kDirDown, kDirLeft, kDirRight};
  bool anyUsable = false;
  for (int d = 0; d < 4; ++d) {
    // A direction is usable only when its hole is nearer than both the wall and any other alien.
    // For example, hole 3, wall 5 and no alien (100) qualifies.
    if (hole[d] < wall[d] && hole[d] < other[d]) {
      anyUsable = true;
    } else {
      hole[d] = 100;
    }
  }
  int best = kTieOrder[0];
  if (anyUsable) {
    // The nearest usable hole wins, and ties go to the earlier entry in kTieOrder. With none
    // usable, the direction with the longest clear run (the smaller of wall and alien steps) wins.
    for (int d : kTieOrder) {
      if (hole[d] < hole[best]) best = d;
    }
  } else {
    int bestScore = -1;
    for (int d : kTieOrder) {
      const int score = other[d] < wall[d] ? other[d] : wall[d];
      if (score > bestScore) {
        bestScore = score;
        best = d;
      }
    }
  }
  return static_cast<Direction>(best);
}

// ---- The grid walk --------------------------------------------------------------------------------

void Alien::GridWalk() { GridWalkWith(&Alien::PlainWeights); }

void Alien::GridWalkWith(WeightDrawer drawWeights) {
  if (!WalkPrologueAnimationFirst()) return;
  // Phase 0 means the alien is on a grid point and must choose. Phase 1 means it is moving toward
  // the next grid line, where ArrivalStep sets phase back to 0.
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if (!(frame != 0 && CorridorStep())) {
      JunctionStep(drawWeights);
    }
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
}

bool Alien::WalkPrologueAnimationFirst() {
  walkAnimation = 1;
  return WalkProloguePlayerTestFirst();
}

bool Alien::WalkProloguePlayerTestFirst() {
  // While the player has no hit points, every walking alien stands still.
  if (StageState.hp <= 0) {
    vx = vy = 0;
    return false;
  }
  walkAnimation = 1;
  return true;
}

void Alien::CommandStep() {
  vx = vy = 0;
  if (command == nullptr) return;
  PrepareCommand();
  const int dir = CommandDirection(*command);
  if (dir >= 0) SetWalkVelocity(dir, walkSpeed);
  *command = kAlienCommandTaken;
}

int Alien::CommandDirection(int32_t word) {
  // Bits are checked in the order down, up, left, right, so word 9 gives down.
  if (word & 1) return kDirDown;
  if (word & 8) return kDirUp;
  if (word & 2) return kDirLeft;
  if (word & 4) return kDirRight;
  return -1;
}

void Alien::SetWalkVelocity(int dir, double speed) {
  facing = dir;
  vx = vy = 0;
  switch (dir) {
    case kDirUp: vy = -speed; break;
    case kDirDown: vy = speed; break;
    case kDirRight: vx = speed; break;
    case kDirLeft: vx = -speed; break;
    default: break;
  }
  phase = 1;
}

bool Alien::InCorridor() const {
  const double cx = x + 20, cy = y + 20;
  if (facing == kDirLeft || facing == kDirRight) {
    const bool walled = TileClassAtField(cx, cy - 40) == kTileWall && TileClassAtField(cx, cy + 40) == kTileWall;
    // The alien keeps going straight when walls flank it across its direction, or while it is
    // still between grid lines.
    return walled || static_cast<int>(x) % 40 != 0;
  }
  if (facing == kDirUp || facing == kDirDown) {
    const bool walled = TileClassAtField(cx - 40, cy) == kTileWall && TileClassAtField(cx + 40, cy) == kTileWall;
    return walled || static_cast<int>(y) % 40 != 0;
  }
  return false;
}

bool Alien::CorridorStep() {
  if (!InCorridor()) return false;
  if (facing == kDirLeft || facing == kDirRight) {
    vx = facing == kDirRight ? walkSpeed : -walkSpeed;
  } else {
    vy = facing == kDirDown ? walkSpeed : -walkSpeed;
  }
  phase = 1;
  return true;
}

void Alien::PlainWeights(Alien& alien, int32_t weights[4]) {
  for (int d = 0; d < 4; ++d) weights[d] = RandomInt(100);
  // Each direction gets a random weight, and the current facing gets 30 more, so straight walks
  // are favoured.
  if (alien.facing >= 0 && alien.facing < 4) weights[alien.facing] += 30;
}

void Alien::HoleSeekingWeights(Alien& alien, int32_t weights[4]) {
  PlainWeights(alien, weights);
  alien.AddHoleSeekingWeights(weights);
}

void Alien::AddHoleSeekingWeights(int32_t weights[4]) const {
  const LayerData* layer = Layer();
  if (layer == nullptr) return;
  const int sx = FloorToInt(x + 20) - ViewOffset.x, sy = FloorToInt(y + 20) - ViewOffset.y;
  for (int d = 0; d < 4; ++d) {
    // Directions with a hole within 3 gain 50.
    if (layer->DistanceToHole(sx, sy, d) <= 3) weights[d] += 50;
  }
}

void Alien::JunctionStep(WeightDrawer drawWeights) {
  static constexpr int kDx[4] = {0, 0, 40, -40};
  static constexpr int kDy[4] = {-40, 40, 0, 0};
  bool open[4];
  bool anyOpen = false;
  for (int d = 0; d < 4; ++d) {
    open[d] = TileClassAtField(x + 20 + kDx[d], y + 20 + kDy[d]) != kTileWall;
    anyOpen = anyOpen || open[d];
  }
  // Walled in on all four sides no draw can ever win: stand still this frame.
  if (!anyOpen) {
    vx = vy = 0;
    return;
  }
  for (int attempt = 0; attempt < kMaxJunctionDraws; ++attempt) {
    int32_t w[4];
    drawWeights(*this, w);
    for (int d = 0; d < 4; ++d) {
      // Closed sides weigh 0, and a winner must beat all three others strictly. Weights {40, 70,
      // 70, 0} have no winner, so the draw repeats. A lone open side drawn as 0 ties the closed
      // ones and repeats too.
      if (!open[d]) w[d] = 0;
    }
    for (int d = 0; d < 4; ++d) {
      bool strict = true;
      for (int e = 0; e < 4; ++e) strict = strict && (e == d || w[d] > w[e]);
      if (strict) {
        SetWalkVelocity(d, walkSpeed);
        return;
      }
    }
  }
  vx = vy = 0;
}

void Alien::ArrivalStep() {
  if (phase != 1) return;
  if (std::fabs(vx) > 0.1) {
    // A step that lands on or crosses a grid line ends exactly on it. Example: x = 78 and vx = 3
    // give next 81 and r = 1; m = 38 > 1, so x becomes 78 - 38 + 40 = 80.
    const int next = FloorToInt(x + vx);
    const int r = FloorMod40(next);
    if (r == 0) {
      x = next;
      vx = 0;
      phase = 0;
    } else {
      const int m = FloorMod40(FloorToInt(x));
      if (m != 0 && ((vx < 0 && m < r) || (vx > 0 && m > r))) {
        x = vx < 0 ? x - m : x - m + 40;
        vx = 0;
        phase = 0;
      }
    }
  }
  if (std::fabs(vy) > 0.1) {
    const int next = FloorToInt(y + vy);
    const int r = FloorMod40(next);
    if (r == 0) {
      y = next;
      vy = 0;
      phase = 0;
    } else {
      const int m = FloorMod40(FloorToInt(y));
      if (m != 0 && ((vy < 0 && m < r) || (vy > 0 && m > r))) {
        y = vy < 0 ? y - m : y - m + 40;
        vy = 0;
        phase = 0;
      }
    }
  }
}

void Alien::WallStopStep() {
  // The probe sits 39 pixels ahead at mid-height. Example: x = 83 moving right with a wall at 122
  // snaps back to x = 80.
  if (vx > 0.1 && TileClassAtField(x + 39, y + 20) == kTileWall) {
    x -= FloorMod40(FloorToInt(x));
    vx = 0;
    phase = 0;
  } else if (vx < -0.1 && TileClassAtField(x + 1, y + 20) == kTileWall) {
    x = x - FloorMod40(FloorToInt(x)) + 40;
    vx = 0;
    phase = 0;
  }
  if (vy > 0.1 && TileClassAtField(x + 20, y + 39) == kTileWall) {
    y -= FloorMod40(FloorToInt(y));
    vy = 0;
    phase = 0;
  } else if (vy < -0.1 && TileClassAtField(x + 20, y + 1) == kTileWall) {
    y = y - FloorMod40(FloorToInt(y)) + 40;
    vy = 0;
    phase = 0;
  }
}
