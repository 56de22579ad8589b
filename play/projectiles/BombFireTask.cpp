// The flame arms of a bursting bomb.
#include "play/projectiles/BombFireTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

constexpr int kHazardLayer = 7;
constexpr int kFlameDrawList = 11;
constexpr int kNightRows = 120;

bool Vertical(int direction) { return direction == kDirUp || direction == kDirDown; }

}  // namespace

BombFireTask* BombFireTask::Spread(int x, int y, int direction, int segment, MapData* map, uint8_t variant) {
  auto* flame = new BombFireTask(x, y, direction, segment, map, variant);
  // RegisterOrDestroy frees the flame when the hazard layer is full. The arm then simply ends
  // there.
  return RegisterOrDestroy(flame, kHazardLayer) ? flame : nullptr;
}

BombFireTask::BombFireTask(int px, int py, int direction, int segmentValue, MapData* m, uint8_t variantValue)
    : Character(-1, px, py), segment(segmentValue), variant(variantValue), range(variantValue == 1 ? 18 : 12) {
  map = m;
  picture = CommonPictures::common;
  facing = direction;
  hitShape = kHitBox;
  drawLayer = kFlameDrawList;
  const int night = variant == 1 ? kNightRows : 0;
  // Vertical segments are 40 wide and 20 tall with a 24 by 10 hitbox; horizontal ones are the
  // transpose.
  if (Vertical(direction)) {
    width = 40;
    height = 20;
    hitX = 8;
    hitY = 5;
    hitW = 24;
    hitH = 10;
    srcX = 80;
    srcY = (direction == kDirUp ? 360 : 380) + night;
  } else {
    width = 20;
    height = 40;
    hitX = 5;
    hitY = 8;
    hitW = 10;
    hitH = 24;
    srcX = direction == kDirRight ? 160 : 120;
    srcY = 280 + night;
  }
  // Remembered so that the per-frame animation in Update can add its offset without losing the
  // first cell.
  baseCell = srcX;

  // Its centre point decides whether it is born at all.
  const int cx = px + (Vertical(direction) ? 20 : 10), cy = py + (Vertical(direction) ? 10 : 20);
  LayerData* layer = Layer();
  // Without a layer, t is -1, so the segment is born dead.
  const int t = layer != nullptr ? layer->TileIndex(cx - ViewOffset.x, cy - ViewOffset.y) : -1;
  if (t < 0 || layer->TileClassOf(t) == kTileWall) {
    dead = 1;  // a wall, or off the field, which reads as one
  } else if (layer->bombed[t] != 0) {
    // Clearing the flag is the signal: BomberlienBombTask::ShouldBurst bursts once it reads bombed
    // as 0. The flame itself stops on that tile.
    layer->bombed[t] = 0;  // the bomb there bursts in its next update
    dead = 1;
  }
}

LayerData* BombFireTask::Layer() const { return map != nullptr ? map->PlayingLayer() : nullptr; }

void BombFireTask::BecomeMiddle() {
  // Switches the front cells to middle cells once a further segment exists. Down-facing arms move
  // to row 360, which up-facing arms already use.
  if (Vertical(facing)) {
    baseCell = 160;
    if (facing == kDirDown) srcY = 360 + (variant == 1 ? kNightRows : 0);
  } else {
    baseCell = 200;
  }
}

void BombFireTask::Update() {
  // Each segment spawns exactly one successor, on the update where frame reads 1. The arm
  // therefore grows a segment per frame until `segment` reaches `range`, and the last segment
  // keeps its end cells.
  if (frame == 1 && segment < range) {
    int nx = static_cast<int>(x), ny = static_cast<int>(y);
    switch (facing) {
      case kDirUp: ny -= 20; break;
      case kDirDown: ny += 20; break;
      case kDirRight: nx += 20; break;
      default: nx -= 20; break;
    }
    Spread(nx, ny, facing, segment + 1, map, variant);
    BecomeMiddle();
  } else if (frame >= 2 * range) {
    dead = 1;
  }
  // Alternates two cells every 6 frames, stepping by the cell width: 40 for vertical segments and
  // 20 for horizontal ones.
  srcX = baseCell + width * ((frame / 6) % 2);
  ++frame;
  if (!dead) DrawRegist();
}
