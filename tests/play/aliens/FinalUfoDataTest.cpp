// The boss's data: every cell of "ufo2" the boss and its legs cut shows a shape, and the boss stage's map
// is an open square where the legs find floor wherever the boss jumps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "platform/PngLoader.h"
#include "support/CellChecks.h"

namespace {

const std::string kRun = KURUVANE_RUN_DIR;

TEST(FinalUfoData, EveryCellTheBossAndItsLegsCutShowsAShape) {
  struct Cell {
    const char* what;
    int x, y, w, h;
  };
  const Cell cells[] = {
      {"body", 0, 0, 120, 80},        {"body", 0, 80, 120, 80},       {"body", 0, 160, 120, 80},
      {"shadow", 120, 140, 120, 60},  {"pilot", 120, 80, 40, 60},     {"dome", 120, 40, 40, 40},
      {"shutter", 120, 0, 60, 40},    {"lamp", 180, 0, 20, 40},       {"glaring lamp", 200, 0, 20, 40},
      {"damaged lamp", 220, 0, 20, 40}, {"foot", 160, 80, 40, 60},    {"leg shadow", 200, 100, 40, 40},
      {"chain link", 160, 40, 20, 20}, {"foot in a hole", 120, 200, 40, 60},
      {"foot in a hole, second frame", 160, 200, 40, 60}, {"foot in a two-thirds hole", 200, 200, 40, 60},
      {"foot in a one-third hole", 240, 200, 40, 60},     {"rubble", 180, 40, 20, 20},
      {"rubble", 200, 40, 20, 20},    {"rubble", 180, 60, 20, 20},    {"rubble", 200, 60, 20, 20},
  };
  platform::PngImage image;
  ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/ufo2.png").c_str(), &image));
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    testing_support::ExpectCellShowsAShape(image, c.x, c.y, c.w, c.h);
  }
}

TEST(FinalUfoData, TheBossStageIsAnOpenSquareListingTheSummonedSheets) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(kRun.c_str()), 0);
  RestoreProgramStartState();
  {
    MapData map;
    std::strncpy(NextMapName, "a31", sizeof NextMapName - 1);
    ASSERT_TRUE(map.Load());
    EXPECT_EQ(map.kind, 131);
    EXPECT_STREQ(NextMapName, "aend1");
    // Legs land with their tops at x 40..760 and y 80..560: every such tile is floor.
    const LayerData& layer = map.layers[0];
    for (int row = 2; row <= 14; ++row) {
      for (int col = 1; col <= 19; ++col) {
        EXPECT_EQ(layer.TileClassOf(row * kLayerTilesWide + col), kTileFloor) << col << "," << row;
      }
    }
    // The UFO's sheet, the six summoned kinds' sheets and the pilot's.
    for (const char* name : {"ufo2", "alien23", "alien19", "alien17", "alien24", "alien14", "alien20", "alien18",
                             "alien25"}) {
      EXPECT_NE(map.FindGraphic(name), 0) << name;
    }
    map.Reset();
  }
  platform::ReleaseAllGraphics();
  RestoreProgramStartState();
  EXPECT_EQ(chdir(cwd), 0);
}

}  // namespace
