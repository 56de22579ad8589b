// The generated data the cutscenes read: every picture a cutscene map names is there, and every cell the
// props, the banner and the tutorials cut shows a shape or shading rather than a flat box or nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "platform/PngLoader.h"
#include "support/CellChecks.h"

namespace {

const std::string kRun = KURUVANE_RUN_DIR;

TEST(CutsceneData, EveryPictureACutsceneMapNamesIsInTheDataSet) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(kRun.c_str()), 0);
  RestoreProgramStartState();
  int cutscenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRun + "/data/map")) {
    if (entry.path().extension() != ".dat") continue;
    MapData map;
    std::snprintf(NextMapName, sizeof NextMapName, "%s", entry.path().stem().c_str());
    ASSERT_TRUE(map.Load()) << entry.path();
    if (map.kind < 200 || map.kind == 500) continue;
    ++cutscenes;
    for (int i = 0; i < map.pictureCount; ++i) {
      // The endings' pictures come with the endings.
      if (std::strcmp(map.pictures[i].name, "ending") == 0 || std::strcmp(map.pictures[i].name, "ending2") == 0) {
        continue;
      }
      EXPECT_GT(map.pictures[i].picture, 0) << map.name << ": " << map.pictures[i].name;
    }
  }
  EXPECT_GE(cutscenes, 20);
  platform::ReleaseAllGraphics();
  RestoreProgramStartState();
  ASSERT_EQ(chdir(cwd), 0);
}

struct Cell {
  const char* picture;
  int x, y, w, h;
};

TEST(CutsceneData, EveryCellThePropsAndPanelsCutShowsSomething) {
  const Cell cells[] = {
      {"timeship", 0, 0, 160, 200},   {"timeship", 160, 0, 180, 200}, {"timeship", 0, 200, 160, 200},
      {"timeship", 160, 200, 180, 200}, {"timeship", 0, 400, 60, 60}, {"timeship", 60, 400, 60, 60},
      {"timeship", 120, 400, 60, 60}, {"timeship", 180, 400, 60, 60}, {"timeship", 240, 400, 60, 60},
      {"timeship", 300, 400, 60, 60}, {"timeship", 360, 0, 40, 110},
      {"cannon", 40, 0, 40, 40},      {"cannon", 0, 40, 40, 20},      {"cannon", 40, 40, 40, 20},
      {"cannon", 80, 40, 40, 20},     {"cannon", 0, 60, 40, 40},      {"cannon", 40, 60, 40, 40},
      {"cannon", 80, 60, 40, 40},
      {"ufo", 0, 0, 120, 80},         {"ufo", 0, 80, 120, 80},        {"ufo", 0, 160, 120, 80},
      {"ufo", 120, 0, 60, 40},        {"ufo", 120, 40, 40, 40},       {"ufo", 120, 80, 40, 60},
      {"ufo", 120, 140, 120, 60},     {"ufo", 240, 0, 120, 100},      {"ufo", 240, 100, 120, 100},
      {"ufo2", 0, 0, 120, 80},        {"ufo2", 180, 0, 20, 40},       {"alien12", 40, 0, 40, 60},
      {"common", 360, 40, 20, 20},    {"common", 380, 40, 20, 20},    {"common", 180, 40, 40, 40},
      {"common", 100, 260, 160, 20},  {"frame", 60, 180, 40, 40},     {"frame", 100, 180, 40, 40},
      {"frame", 140, 180, 40, 40},    {"frame", 180, 180, 40, 40},    {"frame", 60, 220, 40, 40},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    platform::PngImage image;
    ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/" + c.picture + ".png").c_str(), &image));
    testing_support::ExpectCellShowsAShape(image, c.x, c.y, c.w, c.h);
  }
}

// The time ship's side door as the game draws it: the door cells and the ramp cell at (110, 74) of the ship's
// cell, the ramp behind the ship and the door over it. The open door's frame lies on hull in both ship
// cells. The doorway it frames is cut out of the landed ship's hull, so that the ramp fills it from behind
// and whoever steps out shows in it, and the shut door closes it again; the damaged ship's cell, which is
// also the parked ship's and has no ramp behind it, is drawn shut there. No door cell hangs off the hull,
// and nothing of the ramp shows beside the door.
TEST(CutsceneData, TheTimeShipsDoorAndRampLieOnItsHull) {
  platform::PngImage sheet;
  ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/timeship.png").c_str(), &sheet));
  ASSERT_GE(sheet.width, 400);
  ASSERT_GE(sheet.height, 460);
  constexpr int kDoorX = 110, kDoorY = 74, kCell = 60, kOpen = 4;
  auto drawn = [&](int x, int y) {
    return testing_support::IsDrawnPixel(sheet.pixels[static_cast<size_t>(y * sheet.width + x)]);
  };
  // Pixels by their place in the door's cell.
  auto door = [&](int open, int u, int v) { return drawn(open * kCell + u, 400 + v); };
  auto ramp = [&](int u, int v) { return drawn(300 + u, 400 + v); };

  // The doorway: what the open door's frame encloses, the undrawn pixels that no undrawn path joins to the
  // cell's border.
  std::vector<uint8_t> outside(kCell * kCell, 0);
  std::vector<std::pair<int, int>> todo;
  for (int k = 0; k < kCell; ++k) {
    todo.insert(todo.end(), {{k, 0}, {k, kCell - 1}, {0, k}, {kCell - 1, k}});
  }
  while (!todo.empty()) {
    const auto [u, v] = todo.back();
    todo.pop_back();
    if (u < 0 || v < 0 || u >= kCell || v >= kCell || outside[v * kCell + u] || door(kOpen, u, v)) continue;
    outside[v * kCell + u] = 1;
    todo.insert(todo.end(), {{u + 1, v}, {u - 1, v}, {u, v + 1}, {u, v - 1}});
  }
  auto doorway = [&](int u, int v) { return !door(kOpen, u, v) && !outside[v * kCell + u]; };
  int doorwayArea = 0;
  for (int v = 0; v < kCell; ++v) {
    for (int u = 0; u < kCell; ++u) doorwayArea += doorway(u, v) ? 1 : 0;
  }
  EXPECT_GE(doorwayArea, 24 * 36) << "a doorway one can step out of";

  const struct {
    const char* ship;
    int x, width;
    bool rampBehind;
  } ships[] = {{"landed", 0, 160, true}, {"damaged and parked", 160, 180, false}};
  for (const auto& s : ships) {
    SCOPED_TRACE(std::string(s.ship) + " ship");
    auto hull = [&](int u, int v) { return kDoorX + u < s.width && drawn(s.x + kDoorX + u, kDoorY + v); };
    // Each rule with the pixels that break it and the first of them.
    std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> broken = {
        {"the open door's frame lies on hull", {}},
        {s.rampBehind ? "the doorway is open in the hull" : "the doorway is drawn shut", {}},
        {"the ramp fills the doorway", {}},
        {"the shut door closes the doorway", {}},
        {"every door cell lies on hull or over the doorway", {}},
        {"nothing of the ramp shows beside the door", {}},
    };
    for (int v = 0; v < kCell; ++v) {
      for (int u = 0; u < kCell; ++u) {
        const bool way = doorway(u, v);
        if (door(kOpen, u, v) && !hull(u, v)) broken[0].second.emplace_back(u, v);
        if (way && hull(u, v) == s.rampBehind) broken[1].second.emplace_back(u, v);
        if (way && s.rampBehind && !ramp(u, v)) broken[2].second.emplace_back(u, v);
        if (way && !door(0, u, v)) broken[3].second.emplace_back(u, v);
        for (int open = 0; open <= kOpen; ++open) {
          if (door(open, u, v) && !hull(u, v) && !way) broken[4].second.emplace_back(u, v);
        }
        if (s.rampBehind && ramp(u, v) && !way && !hull(u, v) && !door(kOpen, u, v)) {
          broken[5].second.emplace_back(u, v);
        }
      }
    }
    for (const auto& [rule, pixels] : broken) {
      EXPECT_TRUE(pixels.empty()) << rule << ": " << pixels.size() << " pixels break it, the first at ("
                                  << (pixels.empty() ? 0 : pixels[0].first) << ", "
                                  << (pixels.empty() ? 0 : pixels[0].second) << ") of the door's cell";
    }
  }
}

}  // namespace

namespace {

// The story's first cutscene maps: the tiles their scripts dig, fill and test are plain floor on the
// playing layer, and so are the rows the actors walk in on from the edges.
TEST(CutsceneData, TheLessonMapsHaveFloorWhereTheirScriptsDigAndWalk) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(kRun.c_str()), 0);
  RestoreProgramStartState();
  const struct {
    const char* name;
    int32_t kind;
    std::vector<std::pair<int, int>> tiles;  // column, row
  } maps[] = {
      {"demo0", 200, {{10, 7}, {12, 7}, {12, 9}, {9, 9}}},
      {"demo1", 201, {{12, 9}, {10, 9}, {12, 12}}},
      {"demo2", 202, {{11, 7}, {10, 7}, {10, 0}}},
      {"demo3", 203, {{6, 7}, {14, 7}, {7, 7}, {13, 7}}},
      {"demo4", 204, {{8, 6}, {12, 6}, {9, 6}, {11, 6}, {10, 15}}},
      {"demo5", 205, {{12, 7}, {8, 7}, {11, 7}, {9, 7}, {10, 0}}},
      {"demo6", 206, {{7, 5}, {6, 7}, {7, 9}, {13, 5}, {14, 7}, {13, 9}, {10, 7}, {10, 15}}},
  };
  for (const auto& m : maps) {
    SCOPED_TRACE(m.name);
    MapData map;
    std::snprintf(NextMapName, sizeof NextMapName, "%s", m.name);
    ASSERT_TRUE(map.Load());
    EXPECT_EQ(map.kind, m.kind);
    const LayerData* layer = map.PlayingLayer();
    ASSERT_NE(layer, nullptr);
    for (const auto& [col, row] : m.tiles) {
      EXPECT_EQ(layer->TileClassOf(row * kLayerTilesWide + col), kTileFloor) << col << "," << row;
    }
    // The rows 6 and 7 across the whole field, where walkers come in from either side.
    for (int col = 0; col < kLayerTilesWide; ++col) {
      EXPECT_EQ(layer->TileClassOf(6 * kLayerTilesWide + col), kTileFloor) << col << ",6";
      EXPECT_EQ(layer->TileClassOf(7 * kLayerTilesWide + col), kTileFloor) << col << ",7";
    }
  }
  platform::ReleaseAllGraphics();
  RestoreProgramStartState();
  ASSERT_EQ(chdir(cwd), 0);
}

// The sections of a text (each ended by $e) and the actor cues ($d<k><dir>) in each, read the way the
// message window reads code page 932.
struct TextShape {
  int sections = 0;
  std::vector<std::string> cues;  // "<section>:<k><dir>"
};

TextShape ReadShape(const std::string& path) {
  TextShape shape;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return shape;
  std::string bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
  std::fclose(f);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;  // the trail byte of a double-byte character
      continue;
    }
    if (b != '$' || i + 1 >= bytes.size()) continue;
    const char command = bytes[++i];
    if (command == 'e') {
      ++shape.sections;
    } else if (command == 'd' && i + 2 < bytes.size()) {
      shape.cues.push_back(std::to_string(shape.sections + 1) + ":" + bytes.substr(i + 1, 2));
      i += 2;
    } else if (command == 'N') {
      // The speaker's name runs to the next '$'.
      while (i + 1 < bytes.size() && bytes[i + 1] != '$') {
        const auto n = static_cast<unsigned char>(bytes[++i]);
        if ((n >= 0x81 && n <= 0x9F) || (n >= 0xE0 && n <= 0xFC)) ++i;
      }
      ++i;
    }
  }
  return shape;
}

// The arcade scenes wait on these sections and cues: the UFO's scene turns Kebiishi on cue 2 and the
// others on cues 1 and 3; the farewell fades its tune on cue 3 right, starts the next on cue 3 left, turns
// Kebiishi on cue 2 and Kyo on cue 1.
TEST(CutsceneData, TheArcadeTextsHaveTheSectionsAndCuesTheirScriptsWaitFor) {
  const struct {
    const char* name;
    int sections;
    std::vector<std::string> cues;
  } texts[] = {
      {"demo20", 3, {}},
      {"demo21", 3, {"1:2D", "2:2D", "2:1L", "2:3R"}},
      {"demo22", 1, {}},
      {"demo23", 5, {"2:3R", "2:3L", "2:2L", "2:1R"}},
      {"demo24", 1, {}},
  };
  for (const auto& t : texts) {
    for (const char* suffix : {".txt", "_e.txt"}) {
      SCOPED_TRACE(std::string(t.name) + suffix);
      const TextShape shape = ReadShape(kRun + "/data/text/" + t.name + suffix);
      EXPECT_EQ(shape.sections, t.sections);
      EXPECT_EQ(shape.cues, t.cues);
    }
  }
}

TEST(CutsceneData, TheOpeningAndLessonTextsHaveTheSectionsAndCuesTheirScriptsWaitFor) {
  const struct {
    const char* name;
    int sections;
    std::vector<std::string> cues;
  } texts[] = {
      {"demo0", 7, {}},
      {"demo1", 2, {}},
      {"demo2", 5, {}},
      {"demo3", 4, {}},
      {"demo4", 4, {"2:1D", "2:2D"}},  // Kyo and Kebiishi turn to Molly
      {"demo5", 5, {"4:3L"}},          // Molly turns to Kebiishi
      {"demo6", 2, {"1:3D"}},          // Molly sets the unit down
      {"demo7", 2, {"2:2U"}},          // Kebiishi steps toward the UFO
      {"demo8", 6, {"1:4D"}},          // the UFO charges its lasers
      {"demo9", 3, {"2:1D", "3:1D"}},  // Kyo turns to Molly
      {"demo10", 4, {}},
      {"demo11", 1, {}},
      {"demo12", 3, {"3:1L", "3:3R"}},          // Kyo and Molly turn to each other
      {"demo13", 4, {"3:2D", "3:1U", "3:3U"}},  // Kebiishi steps back; everyone leaves
  };
  for (const auto& t : texts) {
    for (const char* suffix : {".txt", "_e.txt"}) {
      SCOPED_TRACE(std::string(t.name) + suffix);
      const TextShape shape = ReadShape(kRun + "/data/text/" + t.name + suffix);
      EXPECT_EQ(shape.sections, t.sections);
      EXPECT_EQ(shape.cues, t.cues);
    }
  }
}

}  // namespace
