// The map files. Stage maps are a town of 2 x 2 blocks (houses, storehouses, gardens, ponds, now and then
// an open square) on a grid of streets inside a border of houses and walls; cutscene maps are an open
// paved square with a decoration layer; the random-mode map is an open field for the random features.
#include "tools/datagen/MapGenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "play/PlacementSlots.h"
#include "play/StageLineups.h"
#include "play/aliens/AlienFactory.h"
#include "tools/datagen/TileSheetGenerator.h"
#include "tools/writers/BinaryWriter.h"

namespace datagen {
namespace {

constexpr int kCols = 21, kRows = 16;
using Grid = std::vector<uint8_t>;

struct Layer {
  std::string sheet;
  std::string grid;  // file name of the tile grid, without ".lyr"
  uint8_t drawList = 20;
  Grid tiles;
};

struct Map {
  std::string name;
  int32_t kind = 0;
  int startCol = 1, startRow = 8;  // the player's start tile
  std::string music;
  std::string next;
  int32_t randomLayout = 0;
  std::vector<std::string> pictures;
  std::vector<Layer> layers;
};

uint32_t Hash(int a, int b, int c) {
  uint32_t h = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 40503u ^
               static_cast<uint32_t>(c) * 2246822519u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

void Put(Grid& g, int c, int r, int id) { g[static_cast<size_t>(r * kCols + c)] = static_cast<uint8_t>(id); }

// The edge every stage shares: eaves along the top row, street fronts under them (some with lanterns),
// walls down the sides, a low wall along the bottom. `gate` leaves the middle columns open.
void Edge(Grid& g, int seed, bool gate) {
  for (int c = 0; c < kCols; ++c) {
    if (gate && c >= 8 && c <= 12) continue;
    Put(g, c, 0, tile::kEaves);
    Put(g, c, 1, Hash(seed, c, 1) % 5 == 0 ? tile::kLanternFront : tile::kStreetFront);
    Put(g, c, 15, tile::kLowWall);
  }
}

void Sides(Grid& g) {
  for (int r = 1; r < 15; ++r) {
    Put(g, 0, r, tile::kSideWall);
    Put(g, kCols - 1, r, tile::kSideWall);
  }
}

// The stage town: streets on columns 1, 4, ..., 19 and rows 2, 5, 8, 11, 14 (where the aliens line up
// and the player starts), blocks on the 2 x 2 squares between them.
Grid StageGrid(int seed) {
  Grid g(kCols * kRows, tile::kStreet);
  Edge(g, seed, false);
  Sides(g);
  // One avenue each way paved with gravel.
  const int avenueRow = 5 + 3 * static_cast<int>(Hash(seed, 7, 0) % 3);
  const int avenueCol = 4 + 3 * static_cast<int>(Hash(seed, 8, 0) % 5);
  for (int c = 1; c < kCols - 1; ++c) Put(g, c, avenueRow, tile::kGravel);
  for (int r = 2; r < kRows - 1; ++r) Put(g, avenueCol, r, tile::kGravel);
  int squares = 0;
  for (int bc = 0; bc < 6; ++bc) {
    for (int br = 0; br < 4; ++br) {
      const int c = 2 + 3 * bc, r = 3 + 3 * br;
      int roll = static_cast<int>(Hash(seed, bc, br + 10) % 100);
      if (roll >= 95 && squares == 2) roll = 0;
      if (roll < 42) {
        Put(g, c, r, tile::kRoofLeft), Put(g, c + 1, r, tile::kRoofRight);
        Put(g, c, r + 1, tile::kFrontLeft), Put(g, c + 1, r + 1, tile::kFrontRight);
      } else if (roll < 64) {
        Put(g, c, r, tile::kRoof2Left), Put(g, c + 1, r, tile::kRoof2Right);
        Put(g, c, r + 1, tile::kFront2Left), Put(g, c + 1, r + 1, tile::kFront2Right);
      } else if (roll < 80) {
        Put(g, c, r, tile::kKuraRoofLeft), Put(g, c + 1, r, tile::kKuraRoofRight);
        Put(g, c, r + 1, tile::kKuraLeft), Put(g, c + 1, r + 1, tile::kKuraRight);
      } else if (roll < 88) {
        Put(g, c, r, tile::kPineTop), Put(g, c + 1, r, tile::kShrub);
        Put(g, c, r + 1, tile::kPineTrunk), Put(g, c + 1, r + 1, tile::kStoneLantern);
      } else if (roll < 95) {
        for (int i = 0; i < 4; ++i) Put(g, c + i % 2, r + i / 2, tile::kWater);
      } else {
        ++squares;
        for (int i = 0; i < 4; ++i) Put(g, c + i % 2, r + i / 2, tile::kGravel);
      }
    }
  }
  return g;
}

// An open field inside the edge: the random features fill it.
Grid OpenField(int seed) {
  Grid g(kCols * kRows, tile::kStreet);
  Edge(g, seed, false);
  Sides(g);
  return g;
}

// The boss stage: an open paved square inside the edge, so the UFO's four legs find room wherever it jumps
// and every tile but the edge can be dug; raked gravel marks the legs' first places and a cross of paths.
Grid BossArena(int seed) {
  Grid g = OpenField(seed);
  for (int c = 2; c < kCols - 2; ++c) Put(g, c, 8, tile::kGravel);
  for (int r = 3; r < kRows - 2; ++r) Put(g, 10, r, tile::kGravel);
  for (int c : {8, 12}) {
    for (int r : {5, 8}) Put(g, c, r, tile::kGravel);
  }
  return g;
}

// Cutscenes: the ground is all plain floor; the houses, walls and pines of the scene are a second layer
// drawn over it, with the top and bottom open in the middle where actors come and go.
Grid CutsceneGround() { return Grid(kCols * kRows, tile::kStreet); }

Grid CutsceneScenery(int seed) {
  Grid g(kCols * kRows, 0);
  Edge(g, seed, true);
  for (int c : {1, 19}) {
    for (int r : {3, 11}) {
      Put(g, c, r, tile::kPineTop);
      Put(g, c, r + 1, tile::kPineTrunk);
    }
  }
  return g;
}

// "a" and 12 -> "a12". Written with snprintf: GCC 12 warns falsely (-Wrestrict) on "a" + std::to_string(n)
// once inlined.
std::string Numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", prefix, n);
  return text;
}

// The picture names "alien<code>" of a set of alien kinds given by factory code.
std::vector<std::string> AlienPictures(const std::vector<int>& codes) {
  std::vector<std::string> names;
  for (int code : codes) names.push_back(Numbered("alien", code));
  return names;
}

// The factory codes of the kinds in a line-up, read from the game's own tables through the placement
// slots, in ascending order.
std::vector<int> LineupCodes(void (*setLineup)(int), int stage) {
  setLineup(stage);
  std::vector<int> codes;
  for (int32_t list : PlacementSlots) {
    if (list < 0) continue;
    const int code = AlienListToFactoryCode(list);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

Map Stage(const std::string& name, int kind, const std::string& music, const std::string& next,
          std::vector<std::string> pictures, const std::string& sheet, int seed) {
  Map m;
  m.name = name;
  m.kind = kind;
  m.music = music;
  m.next = next;
  m.pictures = std::move(pictures);
  m.layers.push_back(Layer{sheet, name, 20, StageGrid(seed)});
  return m;
}

Map Cutscene(const std::string& name, int kind, const std::string& next, std::vector<std::string> pictures) {
  Map m;
  m.name = name;
  m.kind = kind;
  m.startCol = 10;
  m.startRow = 7;
  m.music = "demo1";
  m.next = next;
  m.pictures = std::move(pictures);
  m.layers.push_back(Layer{"scene", name, 20, CutsceneGround()});
  m.layers.push_back(Layer{"scene", name + "_1", 20, CutsceneScenery(kind)});
  return m;
}

std::vector<Map> AllMaps() {
  std::vector<Map> maps;
  // The story chain of this edition: demo0 -> s1..s3 -> demo1 -> demo2 -> s4..s6 -> demo3 -> s7..s9 ->
  // demo4 -> s10..s12 -> trial. Each tutorial cutscene comes right before its stage group.
  const char* afterGroup[4] = {"demo1", "demo3", "demo4", "trial"};
  for (int n = 1; n <= 12; ++n) {
    const int group = (n - 1) / 3;
    const std::string next = n % 3 == 0 ? afterGroup[group] : Numbered("s", n + 1);
    maps.push_back(Stage(Numbered("s", n), n, Numbered("bgm", group + 1), next,
                         AlienPictures(LineupCodes(SetStoryLineup, n)), n <= 6 ? "town" : "town2", n));
  }
  // The fire stages, where the fire UFO comes: this edition's story does not lead to them (the soak and the
  // tests play them). They list the UFO's sheet, which its wreckage is cut from too.
  for (int n = 22; n <= 27; ++n) {
    std::vector<std::string> pictures = AlienPictures(LineupCodes(SetStoryLineup, n));
    pictures.push_back("ufo");
    maps.push_back(Stage(Numbered("s", n), n, n <= 24 ? "bgm6" : "bgm7",
                         n < 27 ? Numbered("s", n + 1) : "trial", pictures, "town2", n));
  }
  maps.push_back(Cutscene("demo0", 200, "s1", {"timeship", "ufo", "alien1"}));
  maps.push_back(Cutscene("demo1", 201, "demo2", {"timeship"}));
  maps.push_back(Cutscene("demo2", 202, "s4", {"alien1", "alien3"}));
  maps.push_back(Cutscene("demo3", 203, "s7", {"alien3", "alien7"}));
  maps.push_back(Cutscene("demo4", 204, "s10", {"alien4"}));
  maps.push_back(Cutscene("trial", 270, "demo0", {}));
  // Later story cutscenes, reached from the cutscene viewer: each names the next in story order.
  maps.push_back(Cutscene("demo5", 205, "demo6", {"alien4", "alien8"}));
  maps.push_back(Cutscene("demo6", 206, "demo7", {"alien7"}));
  maps.push_back(Cutscene("demo7", 207, "demo8", {"alien6", "ufo"}));
  maps.push_back(Cutscene("demo8", 208, "demo9", {"ufo", "alien8", "alien9"}));
  maps.push_back(Cutscene("demo9", 209, "demo10", {"ufo", "cannon", "alien6", "alien8", "alien9", "alien11"}));
  maps.push_back(Cutscene("demo10", 210, "end1", {"ufo", "cannon", "alien12"}));
  maps.push_back(Cutscene("end1", 211, "end2", {"ufo", "alien12"}));
  maps.push_back(Cutscene("end2", 212, "end3", {"timeship"}));
  maps.push_back(Cutscene("end3", 213, "demo0", {"ending"}));
  // The arcade chain: ademo0 -> ademo1 -> a1..a31 -> aend1 -> aend2 -> aend3.
  maps.push_back(Cutscene("ademo0", 250, "ademo1", {"timeship"}));
  maps.push_back(Cutscene("ademo1", 251, "a1", {"ufo2", "alien14", "alien23"}));
  for (int n = 1; n <= 31; ++n) {
    std::vector<int> codes;
    if (n <= 30) {
      codes = LineupCodes(SetArcadeLineup, n);
    } else {
      // The boss stage: what its beams summon and its pilot.
      codes = {23, 19, 17, 24, 20, 18, 14, 25};
    }
    std::vector<std::string> pictures = AlienPictures(codes);
    if (n == 31) pictures.insert(pictures.begin(), "ufo2");
    maps.push_back(Stage(Numbered("a", n), 100 + n, Numbered("bgm", (n - 1) / 5 + 1),
                         n == 31 ? "aend1" : Numbered("a", n + 1), pictures, n % 2 ? "town" : "town2",
                         100 + n));
    if (n == 31) {
      maps.back().layers[0].tiles = BossArena(100 + n);
      maps.back().startCol = 10;
      maps.back().startRow = 13;
    }
  }
  maps.push_back(Cutscene("aend1", 261, "aend2", {"alien25"}));
  maps.push_back(Cutscene("aend2", 262, "aend3", {"timeship"}));
  maps.push_back(Cutscene("aend3", 263, "demo0", {"ending2"}));
  // Random mode: one open map that leads to itself; its stage flow fills the picture table.
  Map random;
  random.name = "r1";
  random.kind = -1;
  random.music = "bgm1";
  random.next = "r1";
  random.randomLayout = 2;
  random.layers.push_back(Layer{"town", "r1", 20, OpenField(-1)});
  maps.push_back(random);
  // Free play: the editor over a town (two layers: the town and its lanterns), then its stage.
  Map editor;
  editor.name = "fp";
  editor.kind = 500;
  editor.music = "demo1";
  editor.next = "fpstage";
  editor.pictures = {"select", "aliens"};
  editor.layers.push_back(Layer{"town", "fp", 20, StageGrid(500)});
  Grid lanterns(kCols * kRows, 0);
  for (int c : {3, 9, 15}) Put(lanterns, c, 1, tile::kLanternFront);
  editor.layers.push_back(Layer{"town", "fp_1", 20, lanterns});
  maps.push_back(editor);
  maps.push_back(Stage("fpstage", -2, "bgm1", "fp", {}, "town", 502));
  return maps;
}

bool Write(const std::string& root, const Map& m) {
  tools::BinaryWriter w;
  w.Int32(m.kind);
  w.Int32(m.startCol * 40 - 20);
  w.Int32(m.startRow * 40 - 20);
  w.String(m.music);
  w.String(m.next);
  w.Int32(m.randomLayout);
  w.Byte(static_cast<uint8_t>(m.pictures.size()));
  for (const std::string& p : m.pictures) w.String(p);
  w.Byte(static_cast<uint8_t>(m.layers.size()));
  for (const Layer& l : m.layers) {
    w.String(l.sheet);
    w.String(l.grid);
    w.Byte(l.drawList);
  }
  const std::string folder = root + "/data/map/";
  if (!tools::WriteFileBytes(folder + m.name + ".dat", w.Data())) return false;
  for (const Layer& l : m.layers) {
    if (!tools::WriteFileBytes(folder + l.grid + ".lyr", l.tiles)) return false;
  }
  return true;
}

}  // namespace

bool GenerateMaps(const std::string& root) {
  for (const Map& m : AllMaps()) {
    if (!Write(root, m)) return false;
  }
  return true;
}

}  // namespace datagen
