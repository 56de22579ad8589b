// A stage map of the generated data set, loaded by the real program: its layer shows, at screen points,
// exactly the tile cells its grid names.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "support/ScenarioHarness.h"

namespace {

using testing_support::ScenarioHarness;

std::vector<uint8_t> ReadGrid(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GeneratedStageDrawTest, TheFirstStageShowsItsGridTilesAtScreenPoints) {
  const std::string root = KURUVANE_RUN_DIR;
  const std::vector<uint8_t> grid = ReadGrid(root + "/data/map/s1.lyr");
  ASSERT_EQ(grid.size(), 336u);

  ScenarioHarness::Options options;
  options.firstRequest = kSceneLoadMap;
  options.firstMap = "s1";
  ScenarioHarness h(options);
  h.Start();
  ASSERT_TRUE(h.RunUntil([] { return StageState.stageGo == 1; }, 1200)) << "the stage reaches play";
  h.RunFrames(2);

  const GraphicHandle sheet = LoadGraphicFile((root + "/data/map/town.png").c_str(), 0);
  ASSERT_GT(sheet, 0);
  // Screen points on the left wall, the right wall and a street away from the start and the alien slots;
  // the view shows the field from (20, 20).
  struct ScreenPoint {
    int x, y;
  };
  const ScreenPoint points[] = {{5, 230}, {795, 430}, {250, 510}};
  std::vector<int> tiles;
  for (const ScreenPoint& p : points) {
    const int fx = p.x + 20, fy = p.y + 20;
    const int tile = grid[static_cast<size_t>((fy / 40) * 21 + fx / 40)];
    tiles.push_back(tile);
    const uint32_t expected = platform::ReadPixel(sheet, (tile % 16) * 40 + fx % 40, (tile / 16) * 40 + fy % 40);
    EXPECT_EQ(h.Pixel(p.x, p.y), expected) << "screen point " << p.x << "," << p.y << " (tile " << tile << ")";
  }
  EXPECT_NE(tiles[0], tiles[2]) << "the points cover a wall and a street";
  ReleaseGraphic(sheet);
  EXPECT_EQ(h.CloseAndWait(), 0);
}

}  // namespace
