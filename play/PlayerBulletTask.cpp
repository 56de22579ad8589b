// The player's shot and its wall spark.
#include "play/PlayerBulletTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

constexpr double kShotSpeed = 20;

// Snaps down to the start of a 40-pixel tile, flooring so negatives go down too: -5 gives -40.
int TileEdge(double v) { return static_cast<int>(std::floor(v / 40.0)) * 40; }

}  // namespace

PlayerBulletTask::PlayerBulletTask(double px, double py, int face, MapData* m, int index)
    : Character(-1, 0, 0), trailIndex(index), startX(FloorToInt(px)), startY(FloorToInt(py)) {
  x = px;
  y = py;
  map = m;
  picture = CommonPictures::common;
  facing = face;
  width = height = 20;
  // A 10 by 10 hit box centred in the 20-pixel sprite.
  hitShape = kHitBox;
  hitX = hitY = 5;
  hitW = hitH = 10;
  hp = 1;
  srcY = index == 0 ? 0 : 20;
  drawLayer = 10;
  switch (face) {
    case kDirDown:
      srcX = 200;
      vy = kShotSpeed;
      drawLayer = 8;
      break;
    case kDirUp:
      srcX = 220;
      vy = -kShotSpeed;
      break;
    case kDirLeft:
      srcX = 240;
      vx = -kShotSpeed;
      break;
    default:
      srcX = 260;
      vx = kShotSpeed;
      break;
  }
  CharRegist(index == 0 ? 3 : 8);
}

PlayerBulletTask::~PlayerBulletTask() {
  // Unlinks both ways: a dying copy clears its slot in its shot, and a dying shot clears each
  // copy's owner, so neither keeps a pointer to a destroyed task.
  if (owner != nullptr) {
    for (PlayerBulletTask*& copy : owner->trail) {
      if (copy == this) copy = nullptr;
    }
  }
  for (PlayerBulletTask* copy : trail) {
    if (copy != nullptr) copy->owner = nullptr;
  }
}

void PlayerBulletTask::EndTrail() {
  for (PlayerBulletTask* copy : trail) {
    if (copy != nullptr) copy->dead = 1;
  }
}

void PlayerBulletTask::MakeTrail() {
  // Copies sit 6 to 48 pixels behind the shot, each a further frame's move back.
  for (int k = 1; k <= 8; ++k) {
    const int offset = 6 * k;
    double cx = x, cy = y;
    bool behindStart = false;
    switch (facing) {
      case kDirDown:
        cy = y - offset - vy;
        behindStart = FloorToInt(y) - offset < startY;
        break;
      case kDirUp:
        cy = y + offset - vy;
        behindStart = startY < FloorToInt(y) + offset;
        break;
      case kDirLeft:
        cx = x + offset - vx;
        behindStart = startX < FloorToInt(x) + offset;
        break;
      default:
        cx = x - offset - vx;
        behindStart = FloorToInt(x) - offset < startX;
        break;
    }
    PlayerBulletTask* copy = new PlayerBulletTask(cx, cy, facing, map, k);
    copy->owner = this;
    trail[k - 1] = copy;
    // MakeTrail runs after the first 20-pixel move, so for a shot going down 20 - 6k < 0 first
    // holds at k = 4 and copies 1 to 4 are made, the last one included.
    if (behindStart) break;
  }
}

void PlayerBulletTask::Update() {
  // hitResult 2 ends the shot and its trail and, with teleport or flash unlocked, adds 3 energy (6
  // with CheatFlags[4]) up to 180; setting -1 keeps this from running twice.
  if (hitResult == 2) {
    dead = 1;
    drawLayer = 0;
    EndTrail();
    if (RunState.teleportUnlocked != 0 || RunState.flashUnlocked != 0) {
      StageState.energy += CheatFlags[4] ? 6 : 3;
      if (StageState.energy > 180) StageState.energy = 180;
    }
    hitResult = -1;
    return;
  }
  x += vx;
  y += vy;
  // Ends only when the whole 20-pixel sprite is outside the 800 by 600 view.
  if (x + 20 < ViewOffset.x || x > ViewOffset.x + 800 || y + 20 < ViewOffset.y || y > ViewOffset.y + 600) {
    dead = 1;
  } else if (map != nullptr && map->PlayingLayer() != nullptr &&
             map->PlayingLayer()->TileClassAt(FloorToInt(x + 10) - ViewOffset.x, FloorToInt(y + 10) - ViewOffset.y, 1) ==
                 kTileWall) {
    dead = 1;
    // Only the shot itself stops at the wall and sparks; copies just end.
    if (trailIndex == 0) {
      // Stop at the face of the wall and leave a spark there.
      switch (facing) {
        // Example moving left at x 95: TileEdge(105) is 80, so the shot stops at 120, against the
        // tile's right face; moving right, - 20 puts the sprite against the left face.
        case kDirLeft: x = TileEdge(x + 10) + 40; break;
        case kDirRight: x = TileEdge(x + 10) - 20; break;
        case kDirUp: y = TileEdge(y + 10) + 40; break;
        default: y = TileEdge(y + 10) - 20; break;
      }
      new PlayerBulletEffectTask(x, y, facing);
    }
  }
  if (frame == 0 && trailIndex == 0) MakeTrail();
  ++frame;
  DrawRegist();
}

void PlayerBulletTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (trailIndex == 0) BlitGraphicRect(sx, sy, srcX, srcY, width, height, picture, 1, 0, 0);
  // Glow drops 50 per trail index: 200 for the shot, 150, 100 and 50 for copies 1 to 3, none from
  // copy 4; copies draw only this glow.
  const int glow = 200 - 50 * trailIndex;
  if (glow > 0) {
    SetBlendMode(kBlendAdd, glow);
    BlitGraphicRect(sx, sy, srcX, srcY, width, height, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
}

PlayerBulletEffectTask::PlayerBulletEffectTask(double px, double py, int face) : Character(-1, 0, 0) {
  x = px;
  y = py;
  picture = CommonPictures::common;
  srcX = 280;
  srcY = 0;
  width = height = 20;
  hitShape = 0;
  facing = face;
  switch (face) {
    case kDirDown: rotation = M_PI; break;
    case kDirRight: rotation = M_PI / 2; break;
    case kDirLeft: rotation = 3 * M_PI / 2; break;
    default: rotation = 0; break;
  }
  drawLayer = 10;
  CharRegist(8);
}

void PlayerBulletEffectTask::Update() {
  // One 20-pixel cell at frames 2, 6, 10 and 14: from 280 the fourth step reaches 360 and the
  // spark ends.
  if (frame % 4 == 2) {
    srcX += 20;
    if (srcX > 359) {
      dead = 1;
      drawLayer = 0;
    }
  }
  ++frame;
  DrawRegist();
}

void PlayerBulletEffectTask::Draw() {
  BlitGraphicRectRotated(static_cast<int>(x) - ViewOffset.x + 10, static_cast<int>(y) - ViewOffset.y + 10, srcX, srcY,
                         width, height, 1.0, rotation, picture, 1, 0, 0);
}
