// Burning tiles.
#include "play/projectiles/FireTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

// The enemy-bullet layer, so the collision pass tests burning tiles against the player and the
// shield.
constexpr int kFireLayer = 6;
constexpr int32_t kBurningTileKind = -9;
// Goes into hitW for the hit circle, which sits 20 pixels in on each axis.
constexpr int kFireRadius = 10;
// Digging out a fire takes this much off the tile's depth, so the dig is lost.
constexpr int kDigLostToFire = 20;

}  // namespace

FireTask* FireTask::Start(int x, int y, MapData* map) {
  auto* fire = new FireTask(x, y, map);
  return RegisterOrDestroy(fire, kFireLayer) ? fire : nullptr;
}

FireTask::FireTask(int px, int py, MapData* m) : Character(kBurningTileKind, px, py) {
  map = m;
  picture = CommonPictures::common;
  width = height = 40;
  srcX = 80;
  srcY = 180;
  hitShape = 0;  // no contact while igniting
  hitX = hitY = 20;
  hitW = kFireRadius;
  drawLayer = 12;
  // This is the tile under the cell's centre, in view coordinates as TileIndex takes them. Without
  // a layer, tileIndex stays -1 and SetBurning writes nothing.
  if (const LayerData* layer = Layer()) tileIndex = layer->TileIndex(px + 20 - ViewOffset.x, py + 20 - ViewOffset.y);
  ++StageState.fireCount;
}

FireTask::~FireTask() { --StageState.fireCount; }

LayerData* FireTask::Layer() const { return map != nullptr ? map->PlayingLayer() : nullptr; }

void FireTask::SetBurning(uint8_t value) {
  LayerData* layer = Layer();
  if (layer != nullptr && tileIndex >= 0 && tileIndex < kLayerTileCount) layer->burning[tileIndex] = value;
}

void FireTask::Update() {
  warnBlink = 0;
  // The burning mark is rewritten on every update until the fire dies, and cleared once when the
  // dying phase begins.
  if (phase != kDying) SetBurning(1);
  LayerData* layer = Layer();
  const int sx = static_cast<int>(x) + 20 - ViewOffset.x, sy = static_cast<int>(y) + 20 - ViewOffset.y;
  // Without a layer the tile reads as wall, so a burning fire goes out on its first burning
  // update.
  tileClass = layer != nullptr ? layer->TileClassAt(sx, sy, 1) : kTileWall;

  switch (phase) {
    case kIgniting:
      // Counting frames from 0, srcX goes from 80 to 120, 160 and 200 on frames 1, 5 and 9, so the
      // hit circle turns on at frame 9.
      if (frame % 4 == 1) srcX += 40;
      // The frame count runs on into the burning, which takes its cells and warning blinks from it.
      if (srcX > 199) {
        hitShape = kHitCircle;
        phase = kBurning;
      }
      break;
    case kBurning:
      srcX = 200 + 40 * ((frame / 4) % 4);
      if (hitResult == 4 || tileClass != kTileFloor) {
        srcX = 160;
        hitShape = 0;
        frame = 0;
        phase = kDying;
        SetBurning(0);
        // Only a tile that turned into digging this update, after reading as floor on the update
        // before, loses depth.
        if (layer != nullptr && tileClass == kTileDigging && lastTileClass == kTileFloor) {
          layer->AddDig(sx, sy, -kDigLostToFire);
        }
      }
      // Blinks on frames 53 to 59 of every 60.
      if (frame % 60 > 52) warnBlink = 1;
      break;
    default:  // dying
      // With frame reset to 0, srcX goes from 160 to 120 at frame 0, 80 at frame 4 and 40 at frame
      // 8. The fire then ends without being drawn again.
      if (frame % 4 == 0) srcX -= 40;
      if (srcX < 80) {
        dead = 1;
        return;
      }
      break;
  }
  hitResult = -1;
  ++frame;
  lastTileClass = tileClass;
  DrawRegist();
}

void FireTask::Draw() {
  const int dx = static_cast<int>(x) - ViewOffset.x, dy = static_cast<int>(y) - ViewOffset.y;
  BlitGraphicRect(dx, dy, srcX, srcY, width, height, picture, 1, 0, 0);
  if (warnBlink) {
    SetBlendMode(kBlendAdd, 180);
    BlitGraphicRect(dx, dy, srcX, srcY, width, height, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
}
