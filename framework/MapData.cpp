// The scene's map: loading the map file with its pictures, tile sheets, animations and tile grids, the
// picture table, the camera and the empty state between scenes.
#include "framework/MapData.h"

#include <cstdio>
#include <cstring>

#include "framework/GameState.h"

namespace {

constexpr const char* kNotFound = "Error : MapData::Load() : File not found";
constexpr const char* kBadFile = "Error : MapData::Load()";
constexpr const char* kNoSheet = "Error : MapData::Load() : Layer graphic file not found";

bool ReadInt32(FileHandle file, int32_t* out) {
  uint8_t b[4];
  if (ReadDataBytes(b, 4, file) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

bool ReadUint8(FileHandle file, uint8_t* out) { return ReadDataBytes(out, 1, file) == 1; }

// Reads a 0-ended string into a field of `size` bytes (at most size - 1 characters, always ended).
// False on a 0xFF byte, which is also what the end of the file reads as, and for a string too long for
// its field: the field keeps its first characters and the rest is read up to the 0 but not stored.
bool ReadString(FileHandle file, char* out, size_t size) {
  size_t n = 0;
  bool fits = true;
  for (;;) {
    const int c = ReadDataByte(file);
    if (c == 0) break;
    if (c == 0xFF) {
      out[n] = '\0';
      return false;
    }
    if (n + 1 < size) {
      out[n++] = static_cast<char>(c);
    } else {
      fits = false;
    }
  }
  out[n] = '\0';
  return fits;
}

void MarkTuneHeard(const char* music) {
  static constexpr const char* kTunes[] = {"bgm1", "bgm2", "bgm3", "bgm4", "bgm5",
                                           "bgm6", "bgm7", "demo1", "demo2"};
  for (size_t i = 0; i < sizeof kTunes / sizeof kTunes[0]; ++i) {
    if (std::strcmp(music, kTunes[i]) == 0) ProgressFlags.tuneHeard[i] = 1;
  }
}

// The animation records of a tile sheet: 3-byte records up to the end of the file, at most 30; a
// partial record at the end is dropped.
void ReadAnimations(const char* sheetName, AnimatedTile (&animations)[30]) {
  for (AnimatedTile& a : animations) a = AnimatedTile{};
  char path[64];
  std::snprintf(path, sizeof path, "./data/map/%s.anm", sheetName);
  const FileHandle file = OpenDataFile(path, 0);
  if (file == 0) return;
  for (AnimatedTile& a : animations) {
    uint8_t record[3];
    if (ReadDataBytes(record, 3, file) != 3) break;
    a.tileId = record[0];
    a.frameCount = record[1];
    a.period = record[2];
  }
  CloseDataFile(file);
}

}  // namespace

MapGraphic::~MapGraphic() {
  if (picture != 0) ReleaseGraphic(picture);
}

MapData::~MapData() { Reset(); }

void MapData::Reset() {
  delete[] pictures;
  pictures = nullptr;
  pictureCount = 0;
  delete[] layers;
  layers = nullptr;
  layerCount = 0;
  name[0] = '\0';
  musicPath[0] = '\0';
  width = height = 0;
  startX = startY = 0;
  kind = 0;
  randomLayout = 0;
  cameraX = 20;
  cameraY = 20;
}

void MapData::ReplacePictureTable(int count) {
  delete[] pictures;
  pictures = nullptr;
  if (count < 0) count = 0;
  if (count > 255) count = 255;
  pictureCount = static_cast<uint8_t>(count);
  if (count > 0) pictures = new MapGraphic[static_cast<size_t>(count)];
}

GraphicHandle MapData::FindGraphic(const char* wanted) const {
  if (wanted == nullptr || pictures == nullptr) return 0;
  for (int i = 0; i < pictureCount; ++i) {
    if (std::strncmp(pictures[i].name, wanted, sizeof pictures[i].name) == 0 &&
        std::strlen(wanted) < sizeof pictures[i].name) {
      return pictures[i].picture;
    }
  }
  return 0;
}

void MapData::SetCamera(int x, int y) {
  const int maxX = width * kTileSize - kScreenWidth;
  const int maxY = height * kTileSize - kScreenHeight;
  if (x > maxX) x = maxX;
  if (x < 0) x = 0;
  if (y > maxY) y = maxY;
  if (y < 0) y = 0;
  cameraX = x;
  cameraY = y;
  for (int i = 0; i < layerCount; ++i) {
    layers[i].scrollX = x;
    layers[i].scrollY = y;
  }
}

bool MapData::Load() {
  char wanted[20];
  std::memcpy(wanted, NextMapName, sizeof wanted - 1);
  wanted[sizeof wanted - 1] = '\0';
  char path[64];
  std::snprintf(path, sizeof path, "./data/map/%s.dat", wanted);
  const FileHandle file = OpenDataFile(path, 0);
  if (file == 0) {
    SetWindowTitle(kNotFound);
    return false;
  }
  std::memcpy(name, wanted, sizeof name);
  if (GetOpenDataFileSize(file) > kMaxFileBytes) {
    CloseDataFile(file);
    SetWindowTitle(kBadFile);
    return false;
  }

  // A bad field fails the load, but reading goes on to the end of the layer records.
  bool ok = true;
  ok &= ReadInt32(file, &kind);
  ok &= ReadInt32(file, &startX);
  ok &= ReadInt32(file, &startY);
  width = kLayerTilesWide;
  height = kLayerTilesHigh;

  char music[12];
  const bool musicRead = ReadString(file, music, sizeof music);
  ok &= musicRead;
  std::snprintf(musicPath, sizeof musicPath, "./bgm/%s.ptcop", music);
  if (musicRead) MarkTuneHeard(music);

  // The next map's name goes straight into NextMapName, even when the load fails later.
  ok &= ReadString(file, NextMapName, sizeof NextMapName);
  ok &= ReadInt32(file, &randomLayout);

  uint8_t count = 0;
  if (!ReadUint8(file, &count)) {
    ok = false;
    count = 0;
  }
  ReplacePictureTable(count);
  for (int i = 0; i < pictureCount; ++i) ok &= ReadString(file, pictures[i].name, sizeof pictures[i].name);

  count = 0;
  if (!ReadUint8(file, &count)) {
    ok = false;
    count = 0;
  }
  delete[] layers;  // the scene loop hands over an empty map; a second load must not leak the first
  layerCount = count;
  layers = count > 0 ? new LayerData[count] : nullptr;
  for (int i = 0; i < layerCount; ++i) {
    LayerData& layer = layers[i];
    ok &= ReadString(file, layer.pictureName, sizeof layer.pictureName);
    ok &= ReadString(file, layer.layerFile, sizeof layer.layerFile);
    uint8_t list = 0;
    // A draw list beyond the 30 lists would index past them.
    if (!ReadUint8(file, &list) || list >= kDrawListCount) {
      ok = false;
      list = 0;
    }
    layer.drawList = list;
    layer.width = kLayerTilesWide;
    layer.height = kLayerTilesHigh;
  }
  CloseDataFile(file);
  if (!ok) {
    SetWindowTitle(kBadFile);
    return false;
  }

  for (int i = 0; i < pictureCount; ++i) {
    std::snprintf(path, sizeof path, "./data/graphics/%s.png", pictures[i].name);
    pictures[i].picture = LoadGraphicFile(path, 0);
  }

  for (int i = 0; i < layerCount; ++i) {
    LayerData& layer = layers[i];
    // From the third layer on, a sheet already loaded by the second layer or a later one is shared;
    // the layer that loaded it is the one that releases it.
    const LayerData* source = nullptr;
    if (i >= 2) {
      for (int j = 1; j < i; ++j) {
        if (std::strcmp(layers[j].pictureName, layer.pictureName) == 0) {
          source = &layers[j];
          break;
        }
      }
    }
    if (source != nullptr) {
      layer.tilePicture = source->tilePicture;
      std::memcpy(layer.animations, source->animations, sizeof layer.animations);
      layer.ownsTilePicture = false;
      continue;
    }
    std::snprintf(path, sizeof path, "./data/map/%s.png", layer.pictureName);
    layer.tilePicture = LoadGraphicFile(path, 0);
    layer.ownsTilePicture = true;
    if (layer.tilePicture == -1) SetWindowTitle(kNoSheet);
    ReadAnimations(layer.pictureName, layer.animations);
  }

  for (int i = 0; i < layerCount; ++i) {
    LayerData& layer = layers[i];
    std::snprintf(path, sizeof path, "./data/map/%s.lyr", layer.layerFile);
    layer.layerFileHandle = OpenDataFile(path, 0);
    if (layer.layerFileHandle != 0) {
      // A short file leaves the tiles it does not reach at 0.
      uint8_t grid[kLayerTileCount] = {};
      const size_t got = ReadDataBytes(grid, sizeof grid, layer.layerFileHandle);
      std::memcpy(layer.tiles, grid, got < sizeof grid ? got : sizeof grid);
      CloseDataFile(layer.layerFileHandle);
      layer.layerFileHandle = 0;
    }
    layer.scrollX = cameraX;
    layer.scrollY = cameraY;
  }
  return true;
}
