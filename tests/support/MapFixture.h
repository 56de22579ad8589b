// Small hand-made map files for tests: the map file, its tile grid and (optionally) a tile sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct MapFixture {
  std::string name = "test";
  int32_t kind = 1;
  int32_t startX = 380;  // field pixels minus the view offset
  int32_t startY = 260;
  std::string music = "bgm1";
  std::string next = "next";
  int32_t randomLayout = 0;
  std::vector<std::string> pictures;
  // One layer unless empty: its tile sheet name, grid name and draw list.
  bool withLayer = true;
  std::string sheet = "tiles";
  std::string grid;  // defaults to the map name
  uint8_t drawList = 20;
  // 336 tile ids; default: a wall border (2) around floor (1).
  std::vector<uint8_t> tiles;
  bool writeSheet = true;  // a 640 x 640 sheet whose tile d is filled with a colour made from d
};

// Writes ./data/map/<name>.dat, the .lyr and the sheet under `root`.
void WriteMapFixture(const std::string& root, const MapFixture& map);
// The colour WriteMapFixture paints tile d with (0x00RRGGBB).
uint32_t FixtureTileColour(int tileId);
// 21 x 16 tiles: a wall border of `wall` around `floor`.
std::vector<uint8_t> BorderedField(uint8_t floor = 1, uint8_t wall = 2);

}  // namespace testing_support
