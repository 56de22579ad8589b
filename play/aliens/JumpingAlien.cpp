// The hops and long jumps of the jumping and flying aliens, their arc and their drawing.
#include "play/aliens/JumpingAlien.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

constexpr int kTile = 40;
// Indexed by Direction value (Up, Down, Right, Left). This is not the order of the hop codes (Up,
// Right, Down, Left).
constexpr int kStepX[4] = {0, 0, 1, -1};  // Up, Down, Right, Left
constexpr int kStepY[4] = {-1, 1, 0, 0};

bool IsDirection(int d) { return d >= kDirUp && d <= kDirLeft; }

// The hop code whose landing lies at (dx, dy) tiles; -1 for none.
int HopCodeAt(int dx, int dy) {
  // Only the eight hop codes are searched. Facing Right (1, 0) with the player Up (0, -1) gives
  // (1, -1), which is code 4.
  for (int c = 0; c < 8; ++c) {
    if (JumpingAlien::kHopLandings[c].dx == dx && JumpingAlien::kHopLandings[c].dy == dy) return c;
  }
  return -1;
}

// The diagonal hop drawn when neither the hop toward the player nor the straight one lands on open ground:
// pick 0 gives up-right for facing Up or Right, down-right for Down, up-left for Left; pick 1 gives
// up-left for Up, down-left for Down or Left, down-right for Right.
int DrawnDiagonal(int facing, int pick) {
  if (pick == 0) {
    switch (facing) {
      case kDirUp:
      case kDirRight: return 4;
      case kDirDown: return 5;
      default: return 7;
    }
  }
  switch (facing) {
    case kDirUp: return 7;
    case kDirRight: return 5;
    default: return 6;
  }
}

}  // namespace

JumpingAlien::JumpingAlien(int32_t kindValue, int x, int y, MapData* m, const char* sheet) : Alien(kindValue, x, y) {
  SetUpCommon(m);
  // Without a map the picture is 0.
  picture = m != nullptr ? m->FindGraphic(sheet) : 0;
}

int JumpingAlien::StraightCode(int direction) {
  switch (direction) {
    case kDirUp: return 0;
    case kDirRight: return 1;
    case kDirDown: return 2;
    case kDirLeft: return 3;
    default: return -1;
  }
}

int JumpingAlien::StraightCodeDirection(int code) {
  switch (code) {
    case 0: return kDirUp;
    case 1: return kDirRight;
    case 2: return kDirDown;
    case 3: return kDirLeft;
    default: return -1;
  }
}

int JumpingAlien::HopLandingFacing(int code, int facing) {
  // For example, code 5 turns a Right facing to Down and leaves an Up facing as Up.
  if (code >= 0 && code <= 3) return StraightCodeDirection(code);
  // The two directions a diagonal hop swaps between.
  int a, b;
  switch (code) {
    case 4: a = kDirUp, b = kDirRight; break;
    case 5: a = kDirDown, b = kDirRight; break;
    case 6: a = kDirDown, b = kDirLeft; break;
    case 7: a = kDirUp, b = kDirLeft; break;
    default: return facing;
  }
  if (facing == a) return b;
  if (facing == b) return a;
  return facing;
}

int JumpingAlien::LongJumpFacing(int code) {
  switch (code) {
    case 0: case 4: case 5: return kDirUp;
    case 1: case 6: case 7: return kDirRight;
    case 2: case 8: case 9: return kDirDown;
    case 3: case 10: case 11: return kDirLeft;
    default: return -1;
  }
}

bool JumpingAlien::JumpPrologue() {
  if (!WalkPrologueAnimationFirst()) return false;
  // These are cleared on every call. JumpStep sets them back on each frame of the jump phase, so
  // they stay restored only once the alien has landed.
  freeMover = 0;
  hitShape = kHitCircle;
  return true;
}

TileClass JumpingAlien::TileClassAtTiles(int dx, int dy) const {
  return TileClassAtField(x + 20 + dx * kTile, y + 20 + dy * kTile);
}

TileClass JumpingAlien::NeighbourClass(int direction) const {
  if (!IsDirection(direction)) return kTileWall;
  return TileClassAtTiles(kStepX[direction], kStepY[direction]);
}

void JumpingAlien::TowardPlayerWeights(Alien& alien, int32_t weights[4]) {
  PlainWeights(alien, weights);
  const int toPlayer = DirectionToPlayer(alien.x + 20, alien.y + 20);
  if (IsDirection(toPlayer)) weights[toPlayer] += 30;
}

bool JumpingAlien::HopCheck() {
  if (!IsDirection(facing) || NeighbourClass(facing) != kTileHole) return false;
  const auto open = [this](int code) {
    // Only a Wall blocks a landing, so a hop may land on a hole.
    return code >= 0 && TileClassAtTiles(kHopLandings[code].dx, kHopLandings[code].dy) != kTileWall;
  };
  const int straight = StraightCode(facing);
  const int toPlayer = DirectionToPlayer(x + 20, y + 20);
  int code = -1;
  if (toPlayer == facing) {
    if (open(straight)) code = straight;
  } else if (toPlayer != OppositeDirection(facing) && IsDirection(toPlayer)) {
    // One tile ahead and one toward the player.
    const int diagonal = HopCodeAt(kStepX[facing] + kStepX[toPlayer], kStepY[facing] + kStepY[toPlayer]);
    if (open(diagonal)) code = diagonal;
  }
  // The straight hop is also the fallback when the hop toward the player was blocked.
  if (code < 0 && open(straight)) code = straight;
  if (code < 0) {
    const int diagonal = DrawnDiagonal(facing, RandomInt(1));
    if (open(diagonal)) code = diagonal;
  }
  if (code < 0) return false;
  BeginJump(code);
  return true;
}

void JumpingAlien::BeginJump(int code) {
  // jumpFrame is not reset here. JumpStep's frame-0 set-up relies on JumpCleanUp having zeroed it
  // during an update outside the jump phase.
  jumpCode = code;
  vx = vy = 0;
  phase = kJumpPhase;
}

void JumpingAlien::JumpStep(bool longJump, bool sound) {
  hitShape = 0;
  freeMover = 1;
  const int length = longJump ? kLongJumpFrames : kHopFrames;
  const int codes = longJump ? 12 : 8;
  if (jumpCode < 0 || jumpCode >= codes) {
    // Nothing to jump to: back on the ground where it stands.
    vx = vy = 0;
    phase = 0;
    return;
  }
  const TileOffset landing = longJump ? kLongJumpLandings[jumpCode] : kHopLandings[jumpCode];
  // A hop with code 1, (2, 0), moves 2*40/40 = 2 px a frame. The arc adds the speed, then the
  // gravity, on each call from frame 0 through the landing frame. For a hop that is 41 updates:
  // -4*41 + 0.2*820 = 0, peaking at -42 after 20 updates. A long jump takes 61 updates: -244 +
  // (480/3600)*1830 = 0. Both land exactly back on the ground.
  if (jumpFrame == 0) {
    x = SnapToGrid(x + 20);
    y = SnapToGrid(y + 20);
    vx = landing.dx * static_cast<double>(kTile) / length;
    vy = landing.dy * static_cast<double>(kTile) / length;
    hopOffset = 0;
    hopSpeed = -4;
    hopGravity = longJump ? 480.0 / 3600.0 : 0.2;
    if (sound) PlaySe(SoundEffect::Jump);
    if (longJump) facing = LongJumpFacing(jumpCode);
  }
  // The landing frame snaps the alien to the tile and returns it to phase 0. jumpFrame still
  // counts on until JumpCleanUp clears it.
  if (jumpFrame == length) {
    vx = vy = 0;
    x = SnapToGrid(x + 20);
    y = SnapToGrid(y + 20);
    frame = 0;
    phase = 0;
    // A long jump's facing is set at take-off; a hop's is set at landing.
    if (!longJump) facing = HopLandingFacing(jumpCode, facing);
  }
  hopOffset += hopSpeed;
  hopSpeed += hopGravity;
  ++jumpFrame;
}

bool JumpingAlien::JumpCleanUp(bool aboveOthers) {
  if (state != AlienWalk || phase < kJumpPhase) {
    jumpFrame = 0;
    hopOffset = 0;
    freeMover = 0;
    return false;
  }
  if (!freeMover) return false;  // the jump is chosen but has not left the ground yet
  srcX = kJumpCellX;
  // Only an alien that already has a draw list is moved up to list 7.
  if (aboveOthers && drawLayer != 0) drawLayer = kAirDrawList;
  return true;
}

void JumpingAlien::Draw() { DrawLifted(1.0); }

void JumpingAlien::DrawLifted(double scale) {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  // The shadow stays at the ground position; only the sprite below is lifted by hopOffset.
  if (shadow) DrawGroundShadow(sx, sy);
  const int cx = sx + 20;
  const int cy = static_cast<int>(y) + static_cast<int>(hopOffset) - ViewOffset.y + 10;
  // A hurt alien is drawn red, and the brightness is set back to white before anything else is
  // drawn.
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  BlitGraphicRectRotated(cx, cy, srcX, srcY, width, height, scale, 0.0, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  // The escape blink adds a second, additive copy on two of every four frames.
  if (escapeBlink && frame % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRectRotated(cx, cy, srcX, srcY, width, height, scale, 0.0, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
}

void JumpingAlien::FireReturnPair(int colourRow) {
  constexpr double kDeg = M_PI / 180.0;
  double a, b;
  // For example, facing Up gives bullets at 45 and 135 degrees. With any facing outside 0..3
  // nothing fires and no sound plays.
  switch (facing) {
    case kDirUp: a = 45 * kDeg, b = 135 * kDeg; break;
    case kDirDown: a = -135 * kDeg, b = -45 * kDeg; break;
    case kDirRight: a = 135 * kDeg, b = 225 * kDeg; break;
    case kDirLeft: a = -45 * kDeg, b = 45 * kDeg; break;
    default: return;
  }
  PlaySe(SoundEffect::Bullet);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  TwoStepBulletTask::Spawn(cx, cy, 4.0, a, 0.1, map, colourRow, 4.5);
  TwoStepBulletTask::Spawn(cx, cy, 4.0, b, 0.1, map, colourRow, 4.5);
}
