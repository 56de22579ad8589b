// The teleport target search and its cursor.
#include "play/TelepTargetTask.h"

#include <cmath>
#include <cstdlib>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/AlienPositionList.h"

namespace {

// Counts cursors constructed but not yet destroyed, including those that end at once in the
// constructor.
int liveCursors = 0;

int Snap(double v) { return SnapToGrid(v); }

// The cursor is drawn only with at least 60 energy, a valid target, a living player and at least
// one alien left.
bool ShowsCursor() {
  return StageState.energy >= 60 && StageState.teleportTargetValid != 0 && StageState.hp > 0 &&
         StageState.aliensLeft > 0;
}

}  // namespace

int TelepTargetTask::LiveCount() { return liveCursors; }

TelepTargetTask::TelepTargetTask(MapData* m) : Character(-1, 0, 0) {
  map = m;
  hitShape = 0;
  drawLayer = 6;
  ++liveCursors;
  // The count is raised first, so the second cursor sees 2 and ends. Its destructor still lowers
  // the count.
  if (liveCursors > 1) {
    // One cursor per scene: a second player's cursor goes at once.
    dead = 1;
  } else {
    picture = LoadGraphicFile("./data/graphics/target.png", 0);
  }
  CharRegist(8);
}

TelepTargetTask::~TelepTargetTask() {
  --liveCursors;
  if (picture > 0) ReleaseGraphic(picture);
}

bool TelepTargetTask::FindTarget() {
  // Adding 20 to the player's top-left gives the centre of its 40-pixel tile. The scan runs along
  // s from s0 in steps of d times 40, and f is the fixed coordinate across it.
  const double cx = StageState.playerX + 20;
  const double cy = StageState.playerY + 20;
  x = cx;
  y = cy;
  facing = StageState.facing;
  const bool vertical = facing == kDirUp || facing == kDirDown;
  const int d = (facing == kDirUp || facing == kDirLeft) ? -1 : 1;
  const double s0 = vertical ? cy : cx;
  const double f = vertical ? cx : cy;
  StageState.teleportAimsAtAlien = 0;

  bool found = false;
  double result = 0;

  // The nearest alien in line, walls or not.
  double nearest = 0;
  // The count is clamped to 0..50, the capacity PushAlienPos keeps.
  const int count = AlienPositionCount < 0 ? 0 : (AlienPositionCount > 50 ? 50 : AlienPositionCount);
  // The scan walks tile by tile from the player's own tile outward while inside 0..800. An alien
  // matches when its snapped across coordinate equals the player's and its snapped along
  // coordinate equals the scanned tile. The closest match by distance from s0 wins, and ties keep
  // the first.
  for (double s = s0; s > 0 && s < 800; s += 40 * d) {
    for (int i = 0; i < count; ++i) {
      const double ax = AlienPositionList[i].x, ay = AlienPositionList[i].y;
      const double along = vertical ? ay : ax;
      const double across = vertical ? ax : ay;
      if (Snap(across) != Snap(f) || Snap(along) != Snap(s)) continue;
      const double candidate = Snap(along) + 20;
      const double distance = std::fabs(candidate - s0);
      if (!found || distance < nearest) {
        found = true;
        nearest = distance;
        result = candidate;
        StageState.teleportAimsAtAlien = 1;
      }
    }
  }

  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  // Field coordinates become layer coordinates by subtracting ViewOffset. With no layer, no tile
  // counts as floor.
  const auto floorAt = [&](double c) {
    if (layer == nullptr) return false;
    const double px = vertical ? f : c;
    const double py = vertical ? c : f;
    return layer->TileClassAt(FloorToInt(px) - ViewOffset.x, FloorToInt(py) - ViewOffset.y, 1) == kTileFloor;
  };

  // A free floor tile six tiles ahead or farther.
  if (!found) {
    // 240 is six 40-pixel tiles. The search goes outward from there until it leaves 0..800.
    for (double c = s0 + 240 * d; c > 0 && c < 800; c += 40 * d) {
      if (floorAt(c)) {
        found = true;
        result = Snap(c) + 20;
        break;
      }
    }
  }
  // Else the free floor tile nearest to six tiles ahead, on the way back to the player's own tile.
  if (!found) {
    double c = s0 + 240 * d;
    // This walks back at most seven tiles and stops before reaching the player's own tile.
    for (int step = 0; step < 7 && Snap(c) != Snap(s0); ++step, c -= 40 * d) {
      if (floorAt(c)) {
        found = true;
        result = Snap(c) + 20;
        break;
      }
    }
  }
  // With nothing found, the cursor still sits six tiles ahead, but the target is reported invalid.
  if (!found) result = s0 + 240 * d;
  if (vertical) {
    y = result;
  } else {
    x = result;
  }
  return found;
}

void TelepTargetTask::Update() {
  if (dead) return;
  if (RunState.teleportUnlocked == 0) {
    StageState.teleportTargetValid = 0;
    // The list is emptied every update, locked or not, so it only ever holds positions pushed
    // since the last search.
    AlienPositionCount = 0;
    return;
  }
  StageState.teleportTargetValid = FindTarget() ? 1 : 0;
  AlienPositionCount = 0;  // the aliens refill it in their next updates
  StageState.teleportTargetTileX = Snap(x);
  StageState.teleportTargetTileY = Snap(y);

  const bool aiming = StageState.teleportAimsAtAlien != 0;
  // k steps through 0..7 once every two frames. The 160-pixel aim cells form two rows of four, so
  // k = 5 picks srcX 160 on row srcY 160.
  const int k = (frame / 2) % 8;
  if (aiming) {
    width = height = 160;
    srcX = k < 4 ? 160 * k : 160 * k - 640;
    srcY = k < 4 ? 0 : 160;
    // The flash starts only on the first aiming frame that meets these conditions. It stays on
    // while aiming continues and is cleared once aiming stops.
    if (!wasAiming && StageState.energy >= 60 && StageState.teleportTargetValid != 0 && StageState.hp > 0) {
      lockFlash = 1;
    }
  } else {
    width = height = 80;
    // The plain cursor toggles between two 80-pixel cells every 12 frames.
    srcX = 80 * ((frame / 12) % 2);
    srcY = 320;
    scale = 1.0;
    lockFlash = 0;
  }
  wasAiming = aiming ? 1 : 0;
  ++frame;
  if (ShowsCursor()) DrawRegist();
}

void TelepTargetTask::Draw() {
  // The flash brightens the cursor for 5 of every 10 frames.
  if (lockFlash && frame % 10 < 5) {
    SetBrightness(240, 240, 240);
  } else {
    SetBrightness(tintRed, tintGreen, tintBlue);
  }
  BlitGraphicRectRotated(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, srcX, srcY, width,
                         height, scale, angle, picture, 1, 0, 0);
  // Brightness goes back to neutral so later draws are not tinted.
  SetBrightness(255, 255, 255);
}
