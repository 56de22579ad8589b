// The tile queries play relies on: tile ids and classes, points at and past the field's edges, digging,
// the two distance queries, the camera and the picture table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "support/MapFixture.h"

namespace {

// The screen point at the top-left of tile (c, r) with the layer at rest (scroll 20, 20).
int SX(int c) { return c * 40 - 20; }
int SY(int r) { return r * 40 - 20; }
// The screen point at the centre of tile (c, r) with the layer at rest.
int CX(int c) { return c * 40; }
int CY(int r) { return r * 40; }
int Index(int c, int r) { return r * 21 + c; }

// A layer at rest: a wall border (2) around floor (1).
void MakeField(LayerData& layer) {
  const std::vector<uint8_t> tiles = testing_support::BorderedField(1, 2);
  std::memcpy(layer.tiles, tiles.data(), 336);
  layer.scrollX = 20;
  layer.scrollY = 20;
}

TEST(TileClassTest, ClassOfEveryKindOfId) {
  const struct {
    int id;
    TileClass cls;
  } cases[] = {
      {0, kTileWall},     {1, kTileFloor},    {2, kTileWall},     {11, kTileWall},    {12, kTileDigging},
      {13, kTileDigging}, {14, kTileDigging}, {15, kTileHole},    {16, kTileWall},    {17, kTileFloor},
      {18, kTileWall},    {27, kTileWall},    {28, kTileDigging}, {30, kTileDigging}, {31, kTileHole},
      {32, kTileWall},    {43, kTileWall},    {44, kTileDigging}, {46, kTileDigging}, {47, kTileHole},
      {48, kTileWall},    {60, kTileWall},    {254, kTileWall},   {255, kTileWall},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TileClassOfId(c.id), c.cls) << "id " << c.id;
    LayerData layer;
    layer.tiles[40] = static_cast<uint8_t>(c.id);
    EXPECT_EQ(layer.TileClassOf(40), c.cls) << "id " << c.id;
  }
}

TEST(TileClassTest, TrappedAliensMakeDiggingsAndHolesOccupied) {
  const struct {
    int id;
    uint8_t trapped;
    int withTrapped;
    TileClass cls;
  } cases[] = {
      {13, 1, 1, kTileOccupied}, {13, 1, 0, kTileDigging}, {15, 1, 1, kTileOccupied}, {15, 1, 0, kTileHole},
      {15, 0, 1, kTileHole},     {31, 1, 1, kTileOccupied}, {44, 1, 1, kTileOccupied}, {47, 1, 1, kTileOccupied},
      {1, 1, 1, kTileFloor},     {17, 1, 1, kTileFloor},    {2, 1, 1, kTileWall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " trapped " << int(c.trapped) << " with " << c.withTrapped);
    LayerData layer;
    MakeField(layer);
    layer.tiles[Index(6, 7)] = static_cast<uint8_t>(c.id);
    layer.trapped[Index(6, 7)] = c.trapped;
    EXPECT_EQ(layer.TileClassAt(SX(6) + 39, SY(7), c.withTrapped), c.cls);
    if (c.withTrapped) {
      EXPECT_EQ(layer.TileClassOf(Index(6, 7)), c.cls);
    }
  }
}

TEST(TileQueryTest, PointsAtAndPastTheFieldEdges) {
  LayerData layer;
  MakeField(layer);
  layer.tiles[Index(0, 0)] = 101;
  layer.tiles[Index(20, 0)] = 102;
  layer.tiles[Index(0, 15)] = 103;
  layer.tiles[Index(20, 15)] = 104;
  layer.tiles[Index(5, 3)] = 105;
  const struct {
    int x, y;
    int tile;   // 255 outside
    int index;  // -1 outside
  } cases[] = {
      {-20, -20, 101, 0},
      {819, -20, 102, 20},
      {-20, 619, 103, Index(0, 15)},
      {819, 619, 104, Index(20, 15)},
      {SX(5), SY(3), 105, Index(5, 3)},
      {SX(5) + 39, SY(3) + 39, 105, Index(5, 3)},
      {SX(5) + 40, SY(3), 1, Index(6, 3)},
      // Just outside each edge of the 840 x 640 field; close to the edge a truncating division would
      // still give column or row 0.
      {-21, 100, 255, -1},
      {-59, 100, 255, -1},
      {820, 100, 255, -1},
      {100, -21, 255, -1},
      {100, 620, 255, -1},
      {-21, -21, 255, -1},
      {INT_MAX, INT_MAX, 255, -1},
      {INT_MIN, INT_MIN, 255, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(layer.TileAt(c.x, c.y), c.tile);
    EXPECT_EQ(layer.TileIndex(c.x, c.y), c.index);
    if (c.index < 0) {
      EXPECT_EQ(layer.TileClassAt(c.x, c.y, 0), kTileWall);
      EXPECT_EQ(layer.TileClassAt(c.x, c.y, 1), kTileWall);
    }
  }
  EXPECT_EQ(layer.TileClassOf(-1), kTileWall);
  EXPECT_EQ(layer.TileClassOf(336), kTileWall);
}

TEST(TileQueryTest, TheScrollMovesTheQueries) {
  LayerData layer;
  MakeField(layer);
  layer.tiles[Index(1, 1)] = 77;
  layer.scrollX = 0;
  layer.scrollY = 40;
  EXPECT_EQ(layer.TileAt(40, 0), 77);
  EXPECT_EQ(layer.TileAt(839, 0), 2);
  EXPECT_EQ(layer.TileAt(840, 0), 255);
  EXPECT_EQ(layer.TileAt(0, 599), 2);
  EXPECT_EQ(layer.TileAt(0, 600), 255);
}

TEST(AddDigTest, DepthAndTileIdRules) {
  const struct {
    int id, depth;
    uint8_t trapped;
    int delta;
    bool result;
    int newDepth, newId;
  } cases[] = {
      {1, 0, 0, 10, true, 10, 13},      // floor starts a hole
      {1, 3, 0, -5, false, 0, 1},       // filled past the top
      {1, 0, 0, 80, false, 70, 15},     // dug past the bottom: a complete hole all the same
      {1, 0, 0, 9, true, 9, 1},
      {1, 0, 0, 34, true, 34, 13},
      {1, 0, 0, 35, true, 35, 14},
      {1, 0, 0, 59, true, 59, 14},
      {1, 0, 0, 60, true, 60, 15},
      {17, 0, 0, 10, true, 10, 29},     // the second row of the sheet has its own dig tiles
      {17, 0, 0, 35, true, 35, 30},
      {17, 0, 0, 60, true, 60, 31},
      {29, 10, 0, -20, false, 0, 17},
      {31, 70, 0, -70, true, 0, 17},
      {13, 20, 0, -11, true, 9, 1},
      {15, 70, 0, 1, false, 70, 15},
      {15, 70, 1, -30, true, 40, 14},   // an occupied hole is dug or filled like any other
      {12, 0, 0, 5, true, 5, 1},
      {44, 0, 0, 60, true, 60, 44},     // ids from 32 up keep their id
      {47, 70, 0, -70, true, 0, 47},
      {46, 40, 1, 10, true, 50, 46},
      {2, 0, 0, 10, false, 0, 2},       // walls take no digging
      {5, 7, 0, 10, false, 7, 5},
      {16, 0, 0, 10, false, 0, 16},
      {0, 0, 0, 10, false, 0, 0},
      {1, 5, 0, INT_MAX, false, 70, 15},
      {15, 65, 0, INT_MIN, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " depth " << c.depth << " delta " << c.delta);
    LayerData layer;
    MakeField(layer);
    const int t = Index(8, 9);
    layer.tiles[t] = static_cast<uint8_t>(c.id);
    layer.holeDepth[t] = c.depth;
    layer.trapped[t] = c.trapped;
    EXPECT_EQ(layer.AddDig(SX(8) + 20, SY(9) + 20, c.delta), c.result);
    EXPECT_EQ(layer.holeDepth[t], c.newDepth);
    EXPECT_EQ(layer.tiles[t], c.newId);
    EXPECT_EQ(layer.trapped[t], c.trapped);
  }
}

TEST(AddDigTest, PointsOutsideTheFieldChangeNothing) {
  LayerData layer;
  MakeField(layer);
  // Make the tiles next to the edges diggable, so that a wrapped or truncated index would show.
  for (int c = 0; c < 21; ++c) layer.tiles[Index(c, 0)] = layer.tiles[Index(c, 15)] = 1;
  for (int r = 0; r < 16; ++r) layer.tiles[Index(0, r)] = layer.tiles[Index(20, r)] = 1;
  LayerData before;
  std::memcpy(before.tiles, layer.tiles, 336);
  const int points[][2] = {{-21, 0}, {-1000, 300}, {820, 0}, {900, 619}, {0, -21}, {300, 620}, {300, 5000}};
  for (const auto& p : points) EXPECT_FALSE(layer.AddDig(p[0], p[1], 30)) << p[0] << ", " << p[1];
  EXPECT_EQ(0, std::memcmp(before.tiles, layer.tiles, 336));
  EXPECT_EQ(0, std::memcmp(before.holeDepth, layer.holeDepth, sizeof layer.holeDepth));
}

TEST(DistanceTest, DistanceToWall) {
  LayerData layer;
  MakeField(layer);
  layer.tiles[Index(9, 8)] = 5;    // a wall in the middle of row 8 and column 9
  layer.tiles[Index(9, 3)] = 2;
  layer.tiles[Index(12, 8)] = 15;  // holes, occupied or not, are not walls
  layer.trapped[Index(12, 8)] = 1;
  const struct {
    const char* what;
    int x, y, direction, expected;
  } cases[] = {
      {"right to the wall", CX(5), CY(8), kDirRight, 4},
      {"neighbour", CX(8), CY(8), kDirRight, 1},
      {"left to the wall, past an occupied hole", CX(15), CY(8), kDirLeft, 6},
      {"up to the wall", CX(9), CY(7), kDirUp, 4},
      {"down to the wall", CX(9), CY(4), kDirDown, 4},
      {"start on a wall", CX(9), CY(8), kDirUp, 0},
      {"start on a wall, any way", CX(9), CY(8), kDirLeft, 0},
      {"start on the border wall", CX(20), CY(5), kDirLeft, 0},
      // From tile centres the half-visible border lies past the screen edge: the edge comes first.
      {"to the right edge", CX(13), CY(8), kDirRight, 100},
      {"to the left edge", CX(5), CY(8), kDirLeft, 100},
      {"to the top edge", CX(4), CY(8), kDirUp, 100},
      {"to the bottom edge", CX(4), CY(8), kDirDown, 100},
      // A point at the left of its tile reaches the border tile before the edge.
      {"left-hand point to the right border", SX(13), CY(8), kDirRight, 7},
      {"start at the left edge", 0, 300, kDirLeft, 0},
      {"start past the top edge", 300, -30, kDirUp, 0},
      {"start at the bottom edge", 300, 600, kDirDown, 0},
      {"start at the right edge", 800, 300, kDirRight, 0},
      {"bad direction", CX(5), CY(8), 4, 100},
      {"negative direction", CX(9), CY(8), -1, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(layer.DistanceToWall(c.x, c.y, c.direction), c.expected) << c.what;
}

TEST(DistanceTest, DistanceToHole) {
  LayerData layer;
  MakeField(layer);
  layer.tiles[Index(6, 8)] = 15;   // complete hole
  layer.tiles[Index(4, 8)] = 31;   // complete hole with an alien in it
  layer.trapped[Index(4, 8)] = 1;
  layer.tiles[Index(5, 8)] = 14;   // still being dug
  layer.tiles[Index(6, 3)] = 47;
  const struct {
    const char* what;
    int x, y, direction, expected;
  } cases[] = {
      {"past digging and an occupied hole", CX(2), CY(8), kDirRight, 4},
      {"from the hole itself", CX(6), CY(8), kDirRight, 0},
      {"neighbour on the left", CX(7), CY(8), kDirLeft, 1},
      {"neighbour on the right", CX(5), CY(8), kDirRight, 1},
      {"up the column", CX(6), CY(11), kDirUp, 3},
      {"down the column", CX(6), CY(5), kDirDown, 3},
      {"third-row hole", CX(6), CY(7), kDirUp, 4},
      {"an occupied hole alone is no hole", CX(4), CY(8), kDirUp, 100},
      {"no hole before the edge", CX(10), CY(8), kDirRight, 100},
      {"start at the edge", CX(6), 0, kDirUp, 0},
      {"bad direction", CX(6), CY(8), 7, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(layer.DistanceToHole(c.x, c.y, c.direction), c.expected) << c.what;
}

TEST(MapDataTest, SetCameraClampsAndScrollsEveryLayer) {
  MapData map;
  map.width = 21;
  map.height = 16;
  map.layers = new LayerData[2];
  map.layerCount = 2;
  const struct {
    int x, y, cx, cy;
  } cases[] = {{20, 20, 20, 20}, {-5, 100, 0, 40}, {41, -1, 40, 0}, {40, 40, 40, 40}, {INT_MIN, INT_MAX, 0, 40}};
  for (const auto& c : cases) {
    map.SetCamera(c.x, c.y);
    EXPECT_EQ(map.cameraX, c.cx);
    EXPECT_EQ(map.cameraY, c.cy);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(map.layers[i].scrollX, c.cx);
      EXPECT_EQ(map.layers[i].scrollY, c.cy);
    }
  }
}

TEST(MapDataTest, FindGraphicMatchesWholeNamesOnly) {
  platform::ReleaseAllGraphics();
  MapData map;
  map.ReplacePictureTable(4);
  const char* names[] = {"alien1", "ufo", "alien12", "ufo"};
  GraphicHandle handles[4];
  for (int i = 0; i < 4; ++i) {
    std::strcpy(map.pictures[i].name, names[i]);
    handles[i] = map.pictures[i].picture = CreateRenderTarget(2, 2, 0);
  }
  EXPECT_EQ(map.FindGraphic("alien1"), handles[0]);
  EXPECT_EQ(map.FindGraphic("alien12"), handles[2]);
  EXPECT_EQ(map.FindGraphic("ufo"), handles[1]) << "the first entry of a name";
  EXPECT_EQ(map.FindGraphic("alien"), 0);
  EXPECT_EQ(map.FindGraphic("alien123"), 0);
  EXPECT_EQ(map.FindGraphic("ufo2"), 0);
  EXPECT_EQ(map.FindGraphic(""), 0);
  EXPECT_EQ(map.FindGraphic(nullptr), 0);
  map.Reset();
  for (GraphicHandle h : handles) EXPECT_EQ(platform::GraphicPixels(h, nullptr, nullptr), nullptr);
}

}  // namespace
