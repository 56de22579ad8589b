// Hand-made map files for the map tests: a map file described field by field (and serialised byte by
// byte, so a test can cut or spoil it anywhere), tile grids, animation files and tile sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/MapFixture.h"
#include "tools/writers/BinaryWriter.h"
#include "tools/writers/PngWriter.h"

namespace maps_test {

struct LayerRecord {
  std::string sheet = "sheet";
  std::string grid = "grid";
  uint8_t drawList = 20;
};

struct MapFile {
  int32_t kind = 3;
  int32_t startX = 20;
  int32_t startY = 300;
  std::string music = "bgm2";
  std::string next = "after";
  int32_t randomLayout = 0;
  std::vector<std::string> pictures;
  std::vector<LayerRecord> layers{LayerRecord{}};

  std::vector<uint8_t> Bytes() const {
    tools::BinaryWriter w;
    w.Int32(kind);
    w.Int32(startX);
    w.Int32(startY);
    w.String(music);
    w.String(next);
    w.Int32(randomLayout);
    w.Byte(static_cast<uint8_t>(pictures.size()));
    for (const std::string& p : pictures) w.String(p);
    w.Byte(static_cast<uint8_t>(layers.size()));
    for (const LayerRecord& l : layers) {
      w.String(l.sheet);
      w.String(l.grid);
      w.Byte(l.drawList);
    }
    return w.Data();
  }
};

// Files are written relative to the working directory (a TempFolder the test entered).
inline void WriteDat(const std::string& name, const std::vector<uint8_t>& bytes) {
  tools::WriteFileBytes("./data/map/" + name + ".dat", bytes);
}
inline void WriteGrid(const std::string& name, const std::vector<uint8_t>& tiles) {
  tools::WriteFileBytes("./data/map/" + name + ".lyr", tiles);
}
inline void WriteAnimations(const std::string& sheet, const std::vector<uint8_t>& bytes) {
  tools::WriteFileBytes("./data/map/" + sheet + ".anm", bytes);
}
// A 640 x 640 tile sheet whose tile d is filled with FixtureTileColour(d), except the ids listed in
// `keyed`, which are filled with the colour key (drawn as nothing).
inline void WriteSheet(const std::string& sheet, const std::vector<int>& keyed = {}) {
  tools::Image image(640, 640);
  for (int d = 0; d < 256; ++d) {
    uint32_t colour = 0xFF000000u | testing_support::FixtureTileColour(d);
    for (int k : keyed) {
      if (k == d) colour = tools::kColorKey;
    }
    image.FillRect((d % 16) * 40, (d / 16) * 40, 40, 40, colour);
  }
  tools::WritePng("./data/map/" + sheet + ".png", image);
}
inline void WritePicture(const std::string& name) {
  tools::WritePng("./data/graphics/" + name + ".png", tools::Image(4, 4, tools::Argb(9, 9, 9)));
}

// A grid whose tile at index i is (i % 250) + 1, so every cell tells where it came from.
inline std::vector<uint8_t> CountingGrid() {
  std::vector<uint8_t> tiles(336);
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(i % 250 + 1);
  return tiles;
}

}  // namespace maps_test
