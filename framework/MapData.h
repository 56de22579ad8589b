// Maps and their tile layers: the scene's playing field, its pictures and the per-tile grids that the
// player, the aliens, fires and bombs share.
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "platform/Platform.h"

enum TileClass : int32_t { kTileFloor = 0, kTileWall = 1, kTileDigging = 2, kTileHole = 3, kTileOccupied = 4 };

constexpr int kLayerTilesWide = 21;
constexpr int kLayerTilesHigh = 16;
constexpr int kLayerTileCount = kLayerTilesWide * kLayerTilesHigh;  // 336
constexpr int kTileSize = 40;

struct AnimatedTile {
  uint8_t tileId = 0;
  uint8_t frameCount = 0;
  uint8_t period = 0;
};

struct MapGraphic {
  MapGraphic() = default;
  ~MapGraphic();
  MapGraphic(const MapGraphic&) = delete;
  MapGraphic& operator=(const MapGraphic&) = delete;

  char name[12] = {};
  GraphicHandle picture = 0;
};

class LayerData : public IDraw {
 public:
  LayerData();
  ~LayerData() override;
  LayerData(const LayerData&) = delete;
  LayerData& operator=(const LayerData&) = delete;

  void Draw() override;

  // Queries take screen pixels (a field position minus ViewOffset); the layer adds its scroll.
  int TileAt(int x, int y) const;
  // The grid index of the tile at a screen point, or -1 outside the layer.
  int TileIndex(int x, int y) const;
  // The class of a tile at a grid index (Occupied included); Wall for an index outside the grid.
  TileClass TileClassOf(int index) const;
  TileClass TileClassAt(int x, int y, int withTrapped) const;
  bool AddDig(int x, int y, int delta);
  // Tiles from the tile at (x, y) to the first Wall (Hole) tile in a Direction; 100 past the screen edge.
  int DistanceToWall(int x, int y, int direction) const;
  int DistanceToHole(int x, int y, int direction) const;

  char layerFile[12] = {};
  FileHandle layerFileHandle = 0;
  char pictureName[12] = {};
  GraphicHandle tilePicture = 0;
  bool ownsTilePicture = true;  // a sheet shared with an earlier layer is released by that layer only
  AnimatedTile animations[30] = {};
  uint8_t drawList = 0;
  int32_t scrollX = 0, scrollY = 0;
  int32_t width = kLayerTilesWide, height = kLayerTilesHigh;
  uint8_t alpha = 255;
  uint8_t tintR = 255, tintG = 255, tintB = 255;
  uint8_t tiles[kLayerTileCount] = {};
  int32_t holeDepth[kLayerTileCount] = {};
  uint8_t trapped[kLayerTileCount] = {};
  uint8_t presence[kLayerTileCount] = {};
  int32_t rescueCounter[kLayerTileCount] = {};
  uint8_t burning[kLayerTileCount] = {};
  uint8_t bombed[kLayerTileCount] = {};
  uint8_t busy[kLayerTileCount] = {};
};

// The class of a tile id by itself (never Occupied): 1 and 17 floor, 12-14/28-30/44-46 digging,
// 15/31/47 hole, every other id wall.
TileClass TileClassOfId(int tileId);

class MapData {
 public:
  MapData() = default;
  ~MapData();
  MapData(const MapData&) = delete;
  MapData& operator=(const MapData&) = delete;

  // The largest map file: four numbers, the music and next-map names, two counts, 255 picture names and
  // 255 layer records (two names and a draw list), every name at its longest (11 and 19 bytes) and
  // 0-ended. A larger file cannot be a map (a longer name fails the load anyway) and is refused as a
  // damaged one before any of it is read.
  static constexpr int64_t kMaxFileBytes = 4 * 4 + 12 + 20 + 2 + 255 * 12 + 255 * (12 + 12 + 1);

  // Loads the map named by NextMapName into this (empty) map; true on success.
  bool Load();
  // The picture of the first table entry with exactly this name; 0 when there is none.
  GraphicHandle FindGraphic(const char* name) const;
  void SetCamera(int x, int y);
  // Layer 0, the layer play happens on, or nullptr for a map without layers.
  LayerData* PlayingLayer() const { return layers != nullptr && layerCount > 0 ? &layers[0] : nullptr; }
  // Back to the empty state: no name, pictures or layers, kind 0, camera (20, 20). Frees what the map
  // holds: every picture of the table is released and every layer destroyed.
  void Reset();
  // Releases the picture table and puts `count` empty entries in its place (random and free-play stages
  // fill them with the aliens they place).
  void ReplacePictureTable(int count);

  char name[20] = {};
  int32_t width = 0, height = 0;
  int32_t startX = 0, startY = 0;
  char musicPath[32] = {};
  uint8_t pictureCount = 0;
  MapGraphic* pictures = nullptr;
  uint8_t layerCount = 0;
  LayerData* layers = nullptr;
  int32_t kind = 0;
  int32_t randomLayout = 0;
  int32_t cameraX = 20, cameraY = 20;
};

// Changes layer 0 of a freshly loaded map by its random-layout type (1 and 2 features, 3 emptied).
void PlaceRandomFeatures(LayerData* layers, int layerCount, int type);
