// The line of fires from a boss leg's stomp.
#include "play/projectiles/SetStompFire.h"

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "play/projectiles/FireTask.h"

namespace {
constexpr int kLineLayer = 8;
}  // namespace

// A line that layer 8 refuses is destroyed and nullptr is returned.
SetStompFire* SetStompFire::Spawn(double x, double y, MapData* map, int direction, int count) {
  auto* line = new SetStompFire(x, y, map, direction, count);
  return RegisterOrDestroy(line, kLineLayer) ? line : nullptr;
}

SetStompFire::SetStompFire(double px, double py, MapData* m, int direction, int n) : Character(-1, 0, 0), count(n) {
  map = m;
  x = px;
  y = py;
  hitShape = 0;
  drawLayer = 0;
  // Each step is 40 pixels, one tile.
  switch (direction) {
    case kDirUp: vy = -40; break;
    case kDirDown: vy = 40; break;
    case kDirRight: vx = 40; break;
    case kDirLeft: vx = -40; break;
    default: break;
  }
  // A line that starts on a hole ends before its first step.
  if (ClassHere() == kTileHole) dead = 1;
}

int SetStompFire::ClassHere() const {
  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  // Without a map or layer the spot counts as wall, so the line ends at its next step.
  if (layer == nullptr) return kTileWall;
  return layer->TileClassAt(FloorToInt(x) - ViewOffset.x, FloorToInt(y) - ViewOffset.y, 0);
}

void SetStompFire::Update() {
  // Frame 0 is skipped, so moves happen on frames 6, 12, 18 and so on, and the start tile itself
  // is never lit.
  if (frame > 0 && frame % kStepFrames == 0) {
    x += vx;
    y += vy;
    if (ClassHere() != kTileFloor) {
      dead = 1;
    } else {
      LayerData* layer = map->PlayingLayer();
      const int t = layer->TileIndex(FloorToInt(x) - ViewOffset.x, FloorToInt(y) - ViewOffset.y);
      // A tile that is already burning is not lit again, but it still uses up one of count.
      if (t >= 0 && !layer->burning[t]) FireTask::Start(SnapToGrid(x), SnapToGrid(y), map);
      if (++placed >= count) dead = 1;
    }
  }
  ++frame;
}
