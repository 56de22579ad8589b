// Writes small map files for tests in the formats the game reads.
#include "support/MapFixture.h"

#include "tools/writers/BinaryWriter.h"
#include "tools/writers/PngWriter.h"

namespace testing_support {

// Each channel mixes d its own way and keeps one byte: for d = 1, red 37, green 131, blue 254,
// giving 0x2583FE.
uint32_t FixtureTileColour(int d) {
  return (static_cast<uint32_t>((d * 37) & 255) << 16) | (static_cast<uint32_t>((d * 91 + 40) & 255) << 8) |
         static_cast<uint32_t>((255 - d) & 255);
}

// The 336 tiles are 21 columns by 16 rows stored row by row; rows 0 and 15 and columns 0 and 20
// take the wall id.
std::vector<uint8_t> BorderedField(uint8_t floor, uint8_t wall) {
  std::vector<uint8_t> tiles(336, floor);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) {
      if (r == 0 || r == 15 || c == 0 || c == 20) tiles[static_cast<size_t>(r * 21 + c)] = wall;
    }
  }
  return tiles;
}

// The .dat fields go out in a fixed order, and the picture count is stored in a single byte.
void WriteMapFixture(const std::string& root, const MapFixture& map) {
  tools::BinaryWriter w;
  w.Int32(map.kind);
  w.Int32(map.startX);
  w.Int32(map.startY);
  w.String(map.music);
  w.String(map.next);
  w.Int32(map.randomLayout);
  w.Byte(static_cast<uint8_t>(map.pictures.size()));
  for (const std::string& p : map.pictures) w.String(p);
  // An empty grid name falls back to the map name, which then also names the .lyr file.
  const std::string grid = map.grid.empty() ? map.name : map.grid;
  w.Byte(map.withLayer ? 1 : 0);
  if (map.withLayer) {
    w.String(map.sheet);
    w.String(grid);
    w.Byte(map.drawList);
  }
  tools::WriteFileBytes(root + "/data/map/" + map.name + ".dat", w.Data());
  if (!map.withLayer) return;
  const std::vector<uint8_t> tiles = map.tiles.empty() ? BorderedField() : map.tiles;
  tools::WriteFileBytes(root + "/data/map/" + grid + ".lyr", tiles);
  if (map.writeSheet) {
    // A 16 x 16 grid of 40-pixel tiles covers all 256 ids: tile d sits at column d % 16, row d /
    // 16, so d = 17 fills (40, 40).
    tools::Image sheet(640, 640);
    for (int d = 0; d < 256; ++d) {
      sheet.FillRect((d % 16) * 40, (d / 16) * 40, 40, 40, 0xFF000000u | FixtureTileColour(d));
    }
    tools::WritePng(root + "/data/map/" + map.sheet + ".png", sheet);
  }
}

}  // namespace testing_support
