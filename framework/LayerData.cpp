// One tile layer: its grids, the tile queries and digging that play relies on, and its drawing with
// animated tiles.
#include <cstdint>

#include "framework/GameState.h"
#include "framework/MapData.h"

namespace {

constexpr int kOutsideTile = 255;

int FloorDiv(int64_t v, int d) { return static_cast<int>(v >= 0 ? v / d : -((-v + d - 1) / d)); }
int FloorMod(int64_t v, int d) { return static_cast<int>(v - static_cast<int64_t>(FloorDiv(v, d)) * d); }

}  // namespace

TileClass TileClassOfId(int id) {
  switch (id) {
    case 1:
    case 17:
      return kTileFloor;
    case 12: case 13: case 14:
    case 28: case 29: case 30:
    case 44: case 45: case 46:
      return kTileDigging;
    case 15:
    case 31:
    case 47:
      return kTileHole;
    default:
      return kTileWall;
  }
}

LayerData::LayerData() = default;

LayerData::~LayerData() {
  if (tilePicture != 0 && ownsTilePicture) ReleaseGraphic(tilePicture);
  if (layerFileHandle != 0) CloseDataFile(layerFileHandle);
}

int LayerData::TileIndex(int x, int y) const {
  // Every point outside the field is -1, so a caller that checks for it never indexes past a grid.
  const int64_t fx = static_cast<int64_t>(x) + scrollX;
  const int64_t fy = static_cast<int64_t>(y) + scrollY;
  if (width <= 0 || height <= 0 || width > kLayerTilesWide || height > kLayerTilesHigh) return -1;
  if (fx < 0 || fy < 0 || fx >= static_cast<int64_t>(width) * kTileSize ||
      fy >= static_cast<int64_t>(height) * kTileSize) {
    return -1;
  }
  return static_cast<int>(fy / kTileSize) * width + static_cast<int>(fx / kTileSize);
}

int LayerData::TileAt(int x, int y) const {
  const int t = TileIndex(x, y);
  return t < 0 ? kOutsideTile : tiles[t];
}

TileClass LayerData::TileClassOf(int index) const {
  if (index < 0 || index >= kLayerTileCount) return kTileWall;
  const TileClass c = TileClassOfId(tiles[index]);
  if ((c == kTileDigging || c == kTileHole) && trapped[index] == 1) return kTileOccupied;
  return c;
}

TileClass LayerData::TileClassAt(int x, int y, int withTrapped) const {
  const int t = TileIndex(x, y);
  if (t < 0) return kTileWall;
  if (withTrapped != 0) return TileClassOf(t);
  return TileClassOfId(tiles[t]);
}

bool LayerData::AddDig(int x, int y, int delta) {
  if (TileClassAt(x, y, 1) == kTileWall) return false;
  const int t = TileIndex(x, y);
  if (t < 0) return false;
  int64_t depth = static_cast<int64_t>(holeDepth[t]) + delta;
  bool result = true;
  if (depth < 0) {
    depth = 0;
    result = false;
  } else if (depth > 70) {
    depth = 70;
    result = false;
  }
  holeDepth[t] = static_cast<int32_t>(depth);
  const uint8_t id = tiles[t];
  if (id < 32) {
    const uint8_t base = id < 16 ? 0 : 16;
    if (depth < 10) {
      tiles[t] = static_cast<uint8_t>(base + 1);
    } else if (depth < 35) {
      tiles[t] = static_cast<uint8_t>(base + 13);
    } else if (depth < 60) {
      tiles[t] = static_cast<uint8_t>(base + 14);
    } else {
      tiles[t] = static_cast<uint8_t>(base + 15);
    }
  }
  return result;
}

namespace {

// The walk shared by both distance queries: step a tile at a time within the screen until a tile of
// the wanted class turns up.
template <typename IsWanted>
int StepDistance(int x, int y, int direction, IsWanted isWanted) {
  int dx = 0, dy = 0;
  switch (direction) {
    case kDirUp: dy = -kTileSize; break;
    case kDirDown: dy = kTileSize; break;
    case kDirRight: dx = kTileSize; break;
    case kDirLeft: dx = -kTileSize; break;
    default: return 100;
  }
  const auto inside = [&](int px, int py) {
    switch (direction) {
      case kDirUp: return py > 0;
      case kDirDown: return py < kScreenHeight;
      case kDirRight: return px < kScreenWidth;
      default: return px > 0;
    }
  };
  int n = 0;
  while (inside(x, y)) {
    if (isWanted(x, y)) return n;
    x += dx;
    y += dy;
    if (!inside(x, y)) return 100;
    ++n;
  }
  return 0;  // the start is already at or past the edge
}

}  // namespace

int LayerData::DistanceToWall(int x, int y, int direction) const {
  return StepDistance(x, y, direction, [this](int px, int py) { return TileClassAt(px, py, 1) == kTileWall; });
}

int LayerData::DistanceToHole(int x, int y, int direction) const {
  // An occupied hole is not a hole here.
  return StepDistance(x, y, direction, [this](int px, int py) { return TileClassAt(px, py, 1) == kTileHole; });
}

void LayerData::Draw() {
  SetBlendMode(kBlendAlpha, alpha);
  SetBrightness(tintR, tintG, tintB);
  const int offsetX = FloorMod(scrollX, kTileSize);
  const int offsetY = FloorMod(scrollY, kTileSize);
  for (int sy = 0; sy <= kScreenHeight; sy += kTileSize) {
    for (int sx = 0; sx <= kScreenWidth; sx += kTileSize) {
      // Cells past the field after scrolling show tile 255.
      int id = TileAt(sx, sy);
      if (id == 0) continue;
      for (const AnimatedTile& a : animations) {
        if (a.tileId == 0 || a.tileId != id) continue;
        // A record with no frames or no period stays still (it would divide by zero).
        if (a.frameCount != 0 && a.period != 0) {
          id = a.tileId + static_cast<int>((LoopState.frameClock / a.period) % a.frameCount);
        }
        break;
      }
      BlitGraphicRect(sx - offsetX, sy - offsetY, (id % 16) * kTileSize, (id / 16) * kTileSize, kTileSize,
                      kTileSize, tilePicture, 1, 0, 0);
    }
  }
  SetBlendMode(kBlendNone, 0);
  SetBrightness(255, 255, 255);
}
