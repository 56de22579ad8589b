// The Bomberlien's bomb.
#include "play/projectiles/BomberlienBombTask.h"

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/projectiles/BombFireTask.h"

namespace {

constexpr int kHazardLayer = 7;
constexpr int kTickingDrawList = 12, kBlastDrawList = 11;
constexpr int kNightRows = 120;  // the night cells lie this far below the day's
constexpr int32_t kWarningFrame = 150;

}  // namespace

BomberlienBombTask* BomberlienBombTask::Lay(int x, int y, MapData* map, uint8_t variant) {
  auto* bomb = new BomberlienBombTask(x, y, map, variant);
  // On failure the bomb is destroyed here, and its destructor clears the tile mark the constructor
  // set.
  return RegisterOrDestroy(bomb, kHazardLayer) ? bomb : nullptr;
}

BomberlienBombTask::BomberlienBombTask(int px, int py, MapData* m, uint8_t variantValue)
    : Character(-1, px, py), variant(variantValue), range(variantValue == 1 ? 18 : 12) {
  map = m;
  picture = CommonPictures::common;
  width = height = 40;
  srcX = 240;
  srcY = 280 + (variant == 1 ? kNightRows : 0);
  hitShape = kHitCircle;
  hitX = hitY = 20;
  hitW = 10;
  drawLayer = kTickingDrawList;
  if (LayerData* layer = Layer()) {
    // The tile under the bomb's centre. Marking it in `bombed` lets flames and the fuse check find
    // it.
    tile = layer->TileIndex(px + 20 - ViewOffset.x, py + 20 - ViewOffset.y);
    if (tile >= 0) layer->bombed[tile] = 1;
  }
}

BomberlienBombTask::~BomberlienBombTask() {
  // The scene's tasks are destroyed before its map is freed; a map already emptied has no layer to touch.
  LayerData* layer = Layer();
  // Clears the mark only for an index that fits the layer, so a bomb laid off the field (tile -1)
  // writes nothing.
  if (layer != nullptr && tile >= 0 && tile < kLayerTileCount) layer->bombed[tile] = 0;
}

LayerData* BomberlienBombTask::Layer() const { return map != nullptr ? map->PlayingLayer() : nullptr; }

bool BomberlienBombTask::ShouldBurst() const {
  if (frame >= kFuseFrames) return true;
  const LayerData* layer = Layer();
  // Off the field (or without a map) the tile reads as a wall, which is no floor: it bursts at once.
  if (layer == nullptr || tile < 0 || tile >= kLayerTileCount) return true;
  // A fire on the tile, or a flame segment that cleared the mark, sets the bomb off.
  if (layer->burning[tile] != 0 || layer->bombed[tile] == 0) return true;
  // The tile stopped being floor, as when the player digs it.
  if (layer->TileClassOf(tile) != kTileFloor) return true;
  const double cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  // Compares grid cells, not pixels. A player whose centre snaps to the bomb's cell sets it off
  // even before fully overlapping it.
  return SnapToGrid(cx) == SnapToGrid(StageState.playerX + 20) && SnapToGrid(cy) == SnapToGrid(StageState.playerY + 20);
}

void BomberlienBombTask::Burst() {
  // Restarting the frame count lets Blast time the arms and the blast's end from the burst.
  frame = 0;
  warning = 0;
  drawLayer = kBlastDrawList;
  srcX = 80;
  srcY = 280 + (variant == 1 ? kNightRows : 0);
  phase = kBlast;
}

void BomberlienBombTask::Blast() {
  const int f = frame;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // Update adds one to frame after Burst, so the arms appear two updates after the burst. Each
  // arm's first segment lies just beyond the bomb's 40-pixel cell: 20 above or left, 40 below or
  // right of its corner.
  if (f == 2) {
    srcY = 320 + (variant == 1 ? kNightRows : 0);
    BombFireTask::Spread(ix, iy - 20, kDirUp, 1, map, variant);
    BombFireTask::Spread(ix, iy + 40, kDirDown, 1, map, variant);
    BombFireTask::Spread(ix - 20, iy, kDirLeft, 1, map, variant);
    BombFireTask::Spread(ix + 40, iy, kDirRight, 1, map, variant);
    PlaySe(SoundEffect::Explode);
  }
  // The blast lasts as long as a flame segment, twice the range in frames.
  if (f == 2 * range) dead = 1;
  if (f >= 2) srcX = 80 + 40 * ((f / 6) % 2);
}

void BomberlienBombTask::Update() {
  if (phase == kTicking) {
    if (ShouldBurst()) {
      Burst();
    } else {
      const int f = frame;
      // The ticking cell bobs between two rows every 6 frames, on top of the night offset.
      srcY = 280 + 40 * ((f / 6) % 2) + (variant == 1 ? kNightRows : 0);
      if (f == 60 || f == 120 || f == 180) srcX += 40;  // the fuse burns down through four cells
      // At 150 the warning starts, 90 frames before the 240-frame fuse runs out.
      if (f == kWarningFrame) warning = 1;
    }
  } else {
    Blast();
  }
  ++frame;
  DrawRegist();
}

void BomberlienBombTask::Draw() {
  const int dx = static_cast<int>(x) - ViewOffset.x, dy = static_cast<int>(y) - ViewOffset.y;
  BlitGraphicRect(dx, dy, srcX, srcY, width, height, picture, 1, 0, 0);
  // While warning, a red-tinted copy covers the bomb on two of every four frames.
  if (warning && frame % 4 < 2) {
    SetBrightness(255, 0, 0);
    BlitGraphicRect(dx, dy, srcX, srcY, width, height, picture, 1, 0, 0);
    SetBrightness(255, 255, 255);
  }
}
