// Fuzzes the map loader: each input becomes ./data/map/fuzz.dat (and fuzz.lyr and fuzz.anm, so a map
// that names "fuzz" as its grid or sheet reads the same bytes) in a private temp folder, then the map is
// loaded, given its random features, queried and emptied.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/MapData.h"

namespace {

constexpr int kTile = 40;
constexpr int kFieldWidth = 21 * kTile;
constexpr int kFieldHeight = 16 * kTile;

void WriteAll(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

std::string& TempFolder() {
  static std::string folder;
  return folder;
}

// Removes the folder and the files this target writes into it.
void RemoveTempFolder() {
  const std::string& folder = TempFolder();
  if (folder.empty()) return;
  for (const char* file : {"fuzz.dat", "fuzz.lyr", "fuzz.anm"}) std::remove((folder + "/data/map/" + file).c_str());
  rmdir((folder + "/data/map").c_str());
  rmdir((folder + "/data").c_str());
  rmdir(folder.c_str());
}

// A fresh folder entered once for the whole run and removed at exit.
void EnterTempFolder() {
  static bool entered = false;
  if (entered) return;
  char pattern[] = "/tmp/kuruvane_map_fuzz_XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr || chdir(folder) != 0) std::abort();
  const std::string data = std::string(folder) + "/data";
  const std::string map = data + "/map";
  if (mkdir(data.c_str(), 0700) != 0 || mkdir(map.c_str(), 0700) != 0) std::abort();
  TempFolder() = folder;
  std::atexit(RemoveTempFolder);
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterTempFolder();
  WriteAll("./data/map/fuzz.dat", data, size);
  WriteAll("./data/map/fuzz.lyr", data, size);
  WriteAll("./data/map/fuzz.anm", data, size);
  std::strcpy(NextMapName, "fuzz");
  MapData map;
  if (map.Load()) {
    PlaceRandomFeatures(map.layers, map.layerCount, map.randomLayout);
    map.SetCamera(map.startX, map.startY);
    (void)map.FindGraphic("alien1");
    // The start is a screen point (field pixels less the view offset). The game asks its layer queries
    // about actors on the field, so a start far outside is brought to the field's edge: walking in from
    // two billion pixels away would only make one input slow.
    const int x = std::clamp(map.startX, -2 * kTile, kFieldWidth + 2 * kTile);
    const int y = std::clamp(map.startY, -2 * kTile, kFieldHeight + 2 * kTile);
    for (int i = 0; i < map.layerCount; ++i) {
      LayerData& layer = map.layers[i];
      (void)layer.AddDig(x, y, map.kind);
      (void)layer.DistanceToWall(x, y, map.randomLayout);
      (void)layer.DistanceToHole(x, y, map.kind);
      (void)layer.TileClassAt(x, y, 1);
      LoopState.frameClock = static_cast<uint32_t>(size * 7919);
      layer.Draw();
    }
  }
  map.Reset();
  return 0;
}
