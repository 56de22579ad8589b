// The generated maps of the data set: every map loads cleanly, the chains lead through the names and kinds
// the game expects, every stage starts the player and lines up its aliens on floor, and no stage's floor
// falls apart into pieces the player cannot reach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/HeadlessBackend.h"
#include "platform/PlatformInternal.h"

namespace {

class GeneratedMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(KURUVANE_RUN_DIR), 0) << "the data set is generated into " << KURUVANE_RUN_DIR;
    RestoreProgramStartState();
    platform::ReleaseAllGraphics();
  }
  void TearDown() override {
    map_.Reset();
    platform::ReleaseAllGraphics();
    RestoreProgramStartState();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
  }

  // Loads a map by name as a scene would; a generated map must load without any message.
  bool Load(const std::string& name) {
    map_.Reset();
    std::strncpy(NextMapName, name.c_str(), sizeof NextMapName - 1);
    SetWindowTitle("");
    const bool ok = map_.Load();
    EXPECT_EQ(platform::WindowTitleUtf8(), "") << name;
    return ok;
  }

  std::string previous_;
  MapData map_;
};

std::vector<std::string> AllMapNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KURUVANE_RUN_DIR) + "/data/map")) {
    if (entry.path().extension() == ".dat") names.push_back(entry.path().stem().string());
  }
  return names;
}

TEST_F(GeneratedMapsTest, EveryMapLoadsWithItsSheetsAndGrids) {
  const std::vector<std::string> names = AllMapNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(name));
    EXPECT_GE(map_.layerCount, 1);
    for (int i = 0; i < map_.layerCount; ++i) {
      const LayerData& layer = map_.layers[i];
      EXPECT_GT(layer.tilePicture, 0);
      EXPECT_GE(layer.drawList, 12) << "map layers lie behind the aliens (11) and the player (9)";
      int w = 0, h = 0;
      QueryGraphicSize(layer.tilePicture, &w, &h);
      EXPECT_EQ(w, 640);
      EXPECT_EQ(h, 640) << "tile 255 is on the sheet";
      for (const AnimatedTile& a : layer.animations) {
        if (a.tileId != 0) {
          EXPECT_TRUE(a.frameCount > 1 && a.period > 0);
        }
      }
    }
    if (map_.kind >= 200 && map_.kind != 500) {
      for (uint8_t t : map_.layers[0].tiles) ASSERT_EQ(t, 1) << "a cutscene's ground is all floor";
    }
  }
}

TEST_F(GeneratedMapsTest, TheChainsLeadThroughTheExpectedMaps) {
  const struct {
    const char* start;
    std::vector<std::pair<std::string, int>> chain;  // names and kinds in order; the last one's next
    const char* last;                                // is checked against `last`
  } chains[] = {
      {"demo0",
       {{"demo0", 200}, {"s1", 1},   {"s2", 2},   {"s3", 3},   {"demo1", 201}, {"demo2", 202},
        {"s4", 4},      {"s5", 5},   {"s6", 6},   {"demo3", 203}, {"s7", 7},   {"s8", 8},
        {"s9", 9},      {"demo4", 204}, {"s10", 10}, {"s11", 11}, {"s12", 12}, {"trial", 270}},
       nullptr},
      {"demo5",
       {{"demo5", 205}, {"demo6", 206}, {"demo7", 207}, {"demo8", 208}, {"demo9", 209}, {"demo10", 210},
        {"end1", 211}, {"end2", 212}, {"end3", 213}},
       nullptr},
      {"s22", {{"s22", 22}, {"s23", 23}, {"s24", 24}, {"s25", 25}, {"s26", 26}, {"s27", 27}, {"trial", 270}}, nullptr},
      {"ademo0", {{"ademo0", 250}, {"ademo1", 251}, {"a1", 101}}, nullptr},
      {"a30", {{"a30", 130}, {"a31", 131}, {"aend1", 261}, {"aend2", 262}, {"aend3", 263}}, nullptr},
      {"r1", {{"r1", -1}}, "r1"},
      {"fp", {{"fp", 500}, {"fpstage", -2}}, "fp"},
  };
  for (const auto& c : chains) {
    SCOPED_TRACE(c.start);
    std::string name = c.start;
    for (const auto& [expectedName, expectedKind] : c.chain) {
      EXPECT_EQ(name, expectedName);
      ASSERT_TRUE(Load(name)) << name;
      EXPECT_EQ(map_.kind, expectedKind) << name;
      name = NextMapName;
    }
    if (c.last != nullptr) {
      EXPECT_EQ(name, c.last);
    }
  }
  // The arcade stages in between follow one another.
  for (int n = 1; n <= 30; ++n) {
    ASSERT_TRUE(Load("a" + std::to_string(n)));
    EXPECT_EQ(map_.kind, 100 + n);
    EXPECT_EQ(std::string(NextMapName), "a" + std::to_string(n + 1));
  }
  ASSERT_TRUE(Load("r1"));
  EXPECT_TRUE(map_.randomLayout == 1 || map_.randomLayout == 2);
  ASSERT_TRUE(Load("fp"));
  EXPECT_GE(map_.layerCount, 2) << "the editor tints two layers";
  EXPECT_NE(map_.FindGraphic("select"), 0);
  EXPECT_NE(map_.FindGraphic("aliens"), 0);
}

// Every floor tile of the playing layer can be reached from the player's start.
void ExpectStageFits(const MapData& map, const std::string& name) {
  const LayerData& layer = map.layers[0];
  // The player stands at the start plus the view offset; its centre is 20 further on.
  const int sx = map.startX + 20, sy = map.startY + 20;
  ASSERT_EQ(layer.TileClassAt(sx, sy, 1), kTileFloor) << name << ": the player starts on floor";
  // The aliens line up at the 15 slots of the right-hand columns.
  for (int s = 0; s < 15; ++s) {
    const int ax = 740 - (s / 5) * 120 + 20, ay = 60 + (s % 5) * 120 + 20;
    EXPECT_EQ(layer.TileClassAt(ax, ay, 1), kTileFloor) << name << ": slot " << s;
  }
  const int start = layer.TileIndex(sx, sy);
  std::vector<bool> reached(336, false);
  std::deque<int> open{start};
  reached[static_cast<size_t>(start)] = true;
  while (!open.empty()) {
    const int t = open.front();
    open.pop_front();
    const int c = t % 21, r = t / 21;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nc = c + s[0], nr = r + s[1];
      if (nc < 0 || nr < 0 || nc >= 21 || nr >= 16) continue;
      const int n = nr * 21 + nc;
      if (reached[static_cast<size_t>(n)] || layer.TileClassOf(n) != kTileFloor) continue;
      reached[static_cast<size_t>(n)] = true;
      open.push_back(n);
    }
  }
  int floors = 0;
  for (int t = 0; t < 336; ++t) {
    if (layer.TileClassOf(t) != kTileFloor) continue;
    ++floors;
    EXPECT_TRUE(reached[static_cast<size_t>(t)]) << name << ": floor tile (" << t % 21 << ", " << t / 21
                                                 << ") cannot be reached";
  }
  EXPECT_GT(floors, 100) << name;
}

TEST_F(GeneratedMapsTest, EveryStageStartsOnFloorWithAllItsFloorReachable) {
  int stages = 0;
  for (const std::string& name : AllMapNames()) {
    ASSERT_TRUE(Load(name));
    if (map_.kind >= 200) continue;
    ++stages;
    // The layout types change layer 0 at random: try a few seeds.
    const int seeds = map_.randomLayout == 0 ? 1 : 40;
    for (int seed = 1; seed <= seeds; ++seed) {
      if (seed > 1) {
        ASSERT_TRUE(Load(name));
      }
      platform::HeadlessConfig config;
      config.randomSeed = static_cast<uint64_t>(seed);
      platform::UseHeadlessBackend(config);
      PlaceRandomFeatures(map_.layers, map_.layerCount, map_.randomLayout);
      ExpectStageFits(map_, name + " seed " + std::to_string(seed));
    }
  }
  EXPECT_EQ(stages, 12 + 6 + 31 + 2);
}

TEST_F(GeneratedMapsTest, StagesListTheSheetsOfTheirAliens) {
  // A stage's pictures are alien sheets only (and the boss's UFO, or the fire UFO on the fire stages); the
  // story's first stages need these.
  const struct {
    const char* name;
    std::vector<std::string> pictures;
  } cases[] = {
      {"s1", {"alien1"}}, {"s4", {"alien1", "alien2", "alien3"}}, {"s12", {"alien4", "alien5", "alien6", "alien7"}},
      {"s22", {"alien8", "alien9", "ufo"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(c.name));
    ASSERT_EQ(map_.pictureCount, c.pictures.size()) << c.name;
    for (size_t i = 0; i < c.pictures.size(); ++i) EXPECT_EQ(std::string(map_.pictures[i].name), c.pictures[i]);
  }
  ASSERT_TRUE(Load("a31"));
  EXPECT_STREQ(map_.pictures[0].name, "ufo2");
}

}  // namespace
