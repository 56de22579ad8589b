// Drawing a tile layer into a render target and reading the pixels back: which tile cell lands where at
// rest and scrolled, tile 0 and keyed pixels left undrawn, tile 255 past the field, animated tiles at
// several frame clocks, and the drawing state put back afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "MapFiles.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "support/MapFixture.h"
#include "support/TempFolder.h"

namespace maps_test {
namespace {

using testing_support::FixtureTileColour;

constexpr uint32_t kBackground = 0x203040;

class LayerDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ReleaseAllGraphics();
    WriteSheet("draw", {70});
    layer_.tilePicture = LoadGraphicFile("./data/map/draw.png", 0);
    ASSERT_GT(layer_.tilePicture, 0);
    // Tile (c, r) holds id r * 21 + c + 1 (up to 253 for (20, 11)); id 0 is never drawn.
    for (int i = 0; i < 336; ++i) layer_.tiles[i] = static_cast<uint8_t>(i % 250 + 1);
    layer_.scrollX = layer_.scrollY = 20;
    // 840 x 640 shows the cells past the right and bottom of the screen too.
    target_ = CreateRenderTarget(840, 640, 0);
    SelectDrawTarget(target_);
    Clear();
    LoopState.frameClock = 0;
  }
  void TearDown() override {
    SelectDrawTarget(kBackBuffer);
    platform::ReleaseAllGraphics();
    LoopState.frameClock = 0;
  }
  void Clear() { PaintFilledRectangle(0, 0, 840, 640, kBackground); }
  uint32_t Pixel(int x, int y) const { return platform::ReadPixel(target_, x, y); }
  uint8_t& Tile(int c, int r) { return layer_.tiles[r * 21 + c]; }

  testing_support::TempFolder folder_{true};
  LayerData layer_;
  GraphicHandle target_ = 0;
};

TEST_F(LayerDrawTest, EachScreenPointShowsTheTileUnderIt) {
  layer_.Draw();
  const struct {
    int x, y, c, r;
  } cases[] = {
      {0, 0, 0, 0},     {19, 19, 0, 0},    {20, 20, 1, 1},     {59, 20, 1, 1},    {60, 20, 2, 1},
      {400, 300, 10, 8}, {799, 599, 20, 15}, {779, 579, 19, 14}, {780, 0, 20, 0},
  };
  for (const auto& c : cases) {
    const int id = (c.r * 21 + c.c) % 250 + 1;
    EXPECT_EQ(Pixel(c.x, c.y), FixtureTileColour(id)) << "(" << c.x << ", " << c.y << ") tile " << id;
  }
  // At rest the field's last column and row end 20 pixels past the screen; nothing is drawn beyond.
  EXPECT_EQ(Pixel(819, 300), FixtureTileColour((8 * 21 + 20) % 250 + 1));
  EXPECT_EQ(Pixel(820, 300), kBackground);
  EXPECT_EQ(Pixel(300, 619), FixtureTileColour((15 * 21 + 8) % 250 + 1));
  EXPECT_EQ(Pixel(300, 620), kBackground);
}

TEST_F(LayerDrawTest, ScrolledCellsPastTheFieldShowTile255) {
  layer_.scrollX = 40;
  layer_.scrollY = 0;
  layer_.Draw();
  EXPECT_EQ(Pixel(0, 0), FixtureTileColour(1 + 1)) << "tile (1, 0)";
  EXPECT_EQ(Pixel(799, 639), FixtureTileColour((15 * 21 + 20) % 250 + 1)) << "tile (20, 15)";
  EXPECT_EQ(Pixel(800, 0), FixtureTileColour(255)) << "the column past the field";
  EXPECT_EQ(Pixel(839, 620), FixtureTileColour(255));
}

TEST_F(LayerDrawTest, Tile0AndKeyedPixelsAreNotDrawn) {
  Tile(3, 2) = 0;
  Tile(4, 2) = 70;  // its cell is all colour key
  layer_.Draw();
  EXPECT_EQ(Pixel(3 * 40 - 20 + 5, 2 * 40 - 20 + 5), kBackground);
  EXPECT_EQ(Pixel(4 * 40 - 20 + 5, 2 * 40 - 20 + 5), kBackground);
  EXPECT_EQ(Pixel(5 * 40 - 20 + 5, 2 * 40 - 20 + 5), FixtureTileColour(2 * 21 + 5 + 1));
}

TEST_F(LayerDrawTest, AnimatedTilesStepWithTheFrameClock) {
  Tile(6, 6) = 100;  // 3 frames of 4
  Tile(7, 6) = 110;  // period 0: stays still
  Tile(8, 6) = 120;  // no frames: stays still
  Tile(9, 6) = 101;  // not an animated id itself, though shown by one
  layer_.animations[0] = {100, 3, 4};
  layer_.animations[1] = {110, 2, 0};
  layer_.animations[2] = {120, 0, 5};
  layer_.animations[3] = {100, 2, 1};  // a later record for the same id has no effect
  const struct {
    uint32_t clock;
    int shown;
  } cases[] = {{0, 100}, {3, 100}, {4, 101}, {7, 101}, {8, 102}, {11, 102}, {12, 100}, {3999999996u, 100}, {4000000000u, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    LoopState.frameClock = c.clock;
    Clear();
    layer_.Draw();
    EXPECT_EQ(Pixel(6 * 40 - 10, 6 * 40 - 10), FixtureTileColour(c.shown));
    EXPECT_EQ(Pixel(7 * 40 - 10, 6 * 40 - 10), FixtureTileColour(110));
    EXPECT_EQ(Pixel(8 * 40 - 10, 6 * 40 - 10), FixtureTileColour(120));
    EXPECT_EQ(Pixel(9 * 40 - 10, 6 * 40 - 10), FixtureTileColour(101));
  }
}

TEST_F(LayerDrawTest, TintAndOpacityApplyToTheLayerOnly) {
  const GraphicHandle sheet = layer_.tilePicture;
  layer_.tintR = 0;
  layer_.tintG = 0;
  layer_.tintB = 0;
  layer_.Draw();
  EXPECT_EQ(Pixel(400, 300), 0u) << "brightness 0 draws black";
  // The drawing state is back to plain afterwards.
  BlitGraphicRect(0, 0, 40, 0, 40, 40, sheet, 1, 0, 0);
  EXPECT_EQ(Pixel(10, 10), FixtureTileColour(1));

  layer_.tintR = layer_.tintG = layer_.tintB = 255;
  layer_.alpha = 0;
  Clear();
  layer_.Draw();
  EXPECT_EQ(Pixel(400, 300), kBackground) << "opacity 0 draws nothing";
  BlitGraphicRect(0, 0, 40, 0, 40, 40, sheet, 1, 0, 0);
  EXPECT_EQ(Pixel(10, 10), FixtureTileColour(1));
}

TEST_F(LayerDrawTest, ALoadedMapDrawsItsAnimatedSheet) {
  // The same through the loader: .anm records drive the drawn cell; a record with period 0 or no frames
  // loads but stays still.
  WriteAnimations("draw", {100, 2, 30, 110, 2, 0, 120, 0, 5});
  std::vector<uint8_t> grid(336, 1);
  grid[8 * 21 + 10] = 100;
  grid[8 * 21 + 11] = 110;
  grid[8 * 21 + 12] = 120;
  WriteGrid("g", grid);
  MapFile file;
  file.layers = {LayerRecord{"draw", "g", 20}};
  WriteDat("m", file.Bytes());
  std::strcpy(NextMapName, "m");
  MapData map;
  ASSERT_TRUE(map.Load());
  for (const auto& [clock, shown] : {std::pair<uint32_t, int>{29, 100}, {30, 101}, {60, 100}}) {
    LoopState.frameClock = clock;
    Clear();
    map.layers[0].Draw();
    EXPECT_EQ(Pixel(10 * 40, 8 * 40), FixtureTileColour(shown)) << "clock " << clock;
    EXPECT_EQ(Pixel(9 * 40, 8 * 40), FixtureTileColour(1));
    EXPECT_EQ(Pixel(11 * 40, 8 * 40), FixtureTileColour(110));
    EXPECT_EQ(Pixel(12 * 40, 8 * 40), FixtureTileColour(120));
  }
}

}  // namespace
}  // namespace maps_test
