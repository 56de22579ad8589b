// The generated data the cutscenes read: every picture a cutscene map names is there, and every cell the
// props, the banner and the tutorials cut shows a shape or shading rather than a flat box or nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "platform/PngLoader.h"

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
      {"ufo2", 0, 0, 120, 80},        {"ufo2", 180, 0, 20, 40},
      {"common", 360, 40, 20, 20},    {"common", 380, 40, 20, 20},    {"common", 180, 40, 40, 40},
      {"common", 100, 260, 160, 20},  {"frame", 60, 180, 40, 40},     {"frame", 100, 180, 40, 40},
      {"frame", 140, 180, 40, 40},    {"frame", 180, 180, 40, 40},    {"frame", 60, 220, 40, 40},
  };
  constexpr uint32_t kKey = 0xFF00FF00u;
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    platform::PngImage image;
    ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/" + c.picture + ".png").c_str(), &image));
    ASSERT_LE(c.x + c.w, image.width);
    ASSERT_LE(c.y + c.h, image.height);
    int opaque = 0;
    std::map<uint32_t, int> colours;
    for (int y = c.y; y < c.y + c.h; ++y) {
      for (int x = c.x; x < c.x + c.w; ++x) {
        const uint32_t p = image.pixels[static_cast<size_t>(y * image.width + x)];
        if (p == kKey || (p >> 24) == 0) continue;
        ++opaque;
        ++colours[p];
      }
    }
    const int area = c.w * c.h;
    EXPECT_GE(opaque * 20, area) << "at least a twentieth of the cell is drawn";
    // A shape (the colour key shows around it) or at least two colours that each cover a fiftieth of it.
    const bool shaped = opaque * 20 <= area * 19;
    int marked = 0;
    for (const auto& [colour, count] : colours) marked += count * 50 >= area ? 1 : 0;
    EXPECT_TRUE(shaped || marked >= 2) << "not a flat box";
  }
}

}  // namespace
