// Loading maps from hand-made files: every field, the failure messages, cut and spoiled files, names at
// and past their limits, draw lists, animation records, shared tile sheets and short tile grids.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MapFiles.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/PlatformInternal.h"
#include "support/TempFolder.h"

namespace maps_test {
namespace {

// The plain message a cut or spoiled file leaves in the window title; a missing map or tile sheet
// adds its own suffix instead.
constexpr const char* kBadFile = "Error : MapData::Load()";

// Each test works in its own temporary folder, with a tile sheet and grid named as MapFile's
// defaults so MapFile{} loads as is; the window title carries the loader's messages.
class MapLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreProgramStartState();
    platform::ReleaseAllGraphics();
    SetWindowTitle("");
    std::strcpy(NextMapName, "m");
    WriteSheet("sheet");
    WriteGrid("grid", CountingGrid());
  }
  void TearDown() override {
    // Resets the map first so it releases its own handles, then anything still held is released.
    map_.Reset();
    platform::ReleaseAllGraphics();
    RestoreProgramStartState();
  }

  // Writes the map as "m" and loads it.
  bool Load(const MapFile& file) {
    WriteDat("m", file.Bytes());
    return LoadBytes(file.Bytes());
  }
  // Every load starts from an emptied map and a blank title, so counts and messages seen
  // afterwards come from this load alone.
  bool LoadBytes(const std::vector<uint8_t>& bytes) {
    WriteDat("m", bytes);
    map_.Reset();
    // A successful load overwrites NextMapName with the file's next name, so it is set back to m
    // before each load.
    std::strcpy(NextMapName, "m");
    SetWindowTitle("");
    return map_.Load();
  }
  std::string Title() const { return platform::WindowTitleUtf8(); }

  testing_support::TempFolder folder_{true};
  MapData map_;
};

TEST_F(MapLoadTest, AValidMapFillsEveryField) {
  WritePicture("alien1");
  MapFile file;
  file.kind = 7;
  file.startX = 20;
  file.startY = 300;
  file.music = "bgm3";
  file.next = "s8";
  file.randomLayout = 2;
  file.pictures = {"alien1", "missing"};
  file.layers = {LayerRecord{"sheet", "grid", 20}, LayerRecord{"sheet", "nogrid", 29}};
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(Title(), "") << "a missing sprite picture gives no message";
  EXPECT_STREQ(map_.name, "m");
  EXPECT_STREQ(NextMapName, "s8");
  EXPECT_EQ(map_.kind, 7);
  EXPECT_EQ(map_.startX, 20);
  EXPECT_EQ(map_.startY, 300);
  // The music name becomes ./bgm/<name>.ptcop.
  EXPECT_STREQ(map_.musicPath, "./bgm/bgm3.ptcop");
  EXPECT_EQ(map_.randomLayout, 2);
  // The field is 21 by 16 tiles and the camera starts at 20, 20, not at the player's start.
  EXPECT_EQ(map_.width, 21);
  EXPECT_EQ(map_.height, 16);
  EXPECT_EQ(map_.cameraX, 20);
  EXPECT_EQ(map_.cameraY, 20);
  ASSERT_EQ(map_.pictureCount, 2);
  EXPECT_STREQ(map_.pictures[0].name, "alien1");
  EXPECT_GT(map_.pictures[0].picture, 0);
  EXPECT_STREQ(map_.pictures[1].name, "missing");
  // A picture that cannot be found is kept with handle -1 and the load still succeeds.
  EXPECT_EQ(map_.pictures[1].picture, -1);
  EXPECT_EQ(map_.FindGraphic("alien1"), map_.pictures[0].picture);
  ASSERT_EQ(map_.layerCount, 2);
  const std::vector<uint8_t> grid = CountingGrid();
  for (int i = 0; i < 2; ++i) {
    const LayerData& layer = map_.layers[i];
    EXPECT_STREQ(layer.pictureName, "sheet");
    EXPECT_GT(layer.tilePicture, 0);
    EXPECT_EQ(layer.width, 21);
    EXPECT_EQ(layer.height, 16);
    EXPECT_EQ(layer.scrollX, 20);
    EXPECT_EQ(layer.scrollY, 20);
    EXPECT_EQ(layer.layerFileHandle, 0) << "the grid file is closed after reading";
    EXPECT_EQ(layer.alpha, 255);
  }
  EXPECT_STREQ(map_.layers[0].layerFile, "grid");
  EXPECT_EQ(map_.layers[0].drawList, 20);
  EXPECT_EQ(map_.layers[1].drawList, 29);
  // The grid's 336 bytes, 21 times 16, are copied as they are.
  EXPECT_EQ(0, std::memcmp(map_.layers[0].tiles, grid.data(), 336));
  for (uint8_t t : map_.layers[1].tiles) ASSERT_EQ(t, 0) << "a missing grid leaves every tile 0";
}

TEST_F(MapLoadTest, AMissingFileFailsWithItsMessage) {
  std::strcpy(NextMapName, "nothere");
  EXPECT_FALSE(map_.Load());
  EXPECT_EQ(Title(), "Error : MapData::Load() : File not found");
  // With nothing read, NextMapName keeps the name asked for and no layers are made.
  EXPECT_STREQ(NextMapName, "nothere");
  EXPECT_EQ(map_.layerCount, 0);
}

TEST_F(MapLoadTest, ANameFillingAllOfNextMapNameIsReadNoFurther) {
  // Twenty characters and no terminator: the file looked for has the first nineteen.
  const std::string nineteen(19, 'q');
  MapFile file;
  WriteDat(nineteen, file.Bytes());
  std::memset(NextMapName, 'q', sizeof NextMapName);
  ASSERT_TRUE(map_.Load());
  EXPECT_EQ(std::string(map_.name), nineteen);
}

TEST_F(MapLoadTest, AFileCutAnywhereFailsWithoutHarm) {
  MapFile file;
  file.pictures = {"p1", "p2"};
  file.layers = {LayerRecord{}, LayerRecord{"sheet", "grid", 21}};
  const std::vector<uint8_t> whole = file.Bytes();
  // Every prefix shorter than the whole file, down to an empty one, must fail with the plain
  // message. Even when cut midway, the tables never count more entries than the file declares.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_FALSE(LoadBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut))));
    EXPECT_EQ(Title(), kBadFile);
    EXPECT_LE(map_.pictureCount, 2);
    EXPECT_LE(map_.layerCount, 2);
  }
  // The uncut bytes load, so each failure above came from the cut alone.
  EXPECT_TRUE(LoadBytes(whole));
}

TEST_F(MapLoadTest, TheNextNameIsTakenEvenWhenTheLoadFailsLater) {
  MapFile file;
  file.next = "later";
  std::vector<uint8_t> bytes = file.Bytes();
  // kind, start x, start y, "bgm2\0", "later\0": cut just after the next map's name.
  bytes.resize(12 + 5 + 6);
  // The next name is stored as soon as it is read, so a later failure does not undo it.
  EXPECT_FALSE(LoadBytes(bytes));
  EXPECT_STREQ(NextMapName, "later");
}

TEST_F(MapLoadTest, A0xFFByteInAnyStringFailsTheLoad) {
  const std::string bad = std::string("ab") + '\xFF' + "c";
  const struct {
    const char* what;
    std::function<void(MapFile&)> spoil;
  } cases[] = {
      {"music", [&](MapFile& f) { f.music = bad; }},
      {"next map", [&](MapFile& f) { f.next = bad; }},
      {"picture", [&](MapFile& f) { f.pictures = {"ok", bad}; }},
      {"tile sheet", [&](MapFile& f) { f.layers[0].sheet = bad; }},
      {"tile grid", [&](MapFile& f) { f.layers[0].grid = bad; }},
      {"a lone 0xFF as the music", [&](MapFile& f) { f.music = "\xFF"; }},
  };
  // Each case spoils one string of an otherwise default file; an 0xFF byte fails the load wherever
  // it sits, even alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapFile file;
    c.spoil(file);
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(Title(), kBadFile);
  }
}

TEST_F(MapLoadTest, NamesAtTheirLimitLoadAndLongerOnesFailInsideTheirFields) {
  const std::string eleven(11, 'e'), twelve(12, 't'), nineteen(19, 'n'), twenty(20, 'w'), long40(40, 'L');
  {
    MapFile file;
    file.music = eleven;
    file.next = nineteen;
    file.pictures = {eleven};
    file.layers = {LayerRecord{eleven, eleven, 20}};
    EXPECT_TRUE(Load(file));
    EXPECT_EQ(std::string(NextMapName), nineteen);
    EXPECT_EQ(std::string(map_.musicPath), "./bgm/" + eleven + ".ptcop");
    EXPECT_EQ(std::string(map_.pictures[0].name), eleven);
    EXPECT_EQ(std::string(map_.layers[0].pictureName), eleven);
    EXPECT_EQ(std::string(map_.layers[0].layerFile), eleven);
  }
  struct Case {
    const char* what;
    std::string music, next, picture, sheet, grid;
  };
  const Case cases[] = {
      {"music", twelve, "x", "p", "s", "g"},       {"music 40", long40, "x", "p", "s", "g"},
      {"next", "bgm1", twenty, "p", "s", "g"},     {"next 40", "bgm1", long40, "p", "s", "g"},
      {"picture", "bgm1", "x", twelve, "s", "g"},  {"sheet", "bgm1", "x", "p", long40, "g"},
      {"grid", "bgm1", "x", "p", "s", twelve},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFile file;
    file.music = c.music;
    file.next = c.next;
    file.pictures = {c.picture};
    file.layers = {LayerRecord{c.sheet, c.grid, 24}};
    // One name over its limit fails the load, but the long name is cut to its field and reading
    // goes on after it. In the next case twenty w's are kept as nineteen, the picture p is still
    // found after them, and the draw list still reads 24.
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(Title(), kBadFile);
    // Each field holds no more than it can, and the fields after the long one are still read in place.
    EXPECT_LE(std::strlen(NextMapName), 19u);
    EXPECT_EQ(std::string(NextMapName), c.next.substr(0, 19));
    ASSERT_EQ(map_.pictureCount, 1);
    EXPECT_EQ(std::string(map_.pictures[0].name), c.picture.substr(0, 11));
    ASSERT_EQ(map_.layerCount, 1);
    EXPECT_EQ(std::string(map_.layers[0].pictureName), c.sheet.substr(0, 11));
    EXPECT_EQ(std::string(map_.layers[0].layerFile), c.grid.substr(0, 11));
    EXPECT_EQ(map_.layers[0].drawList, 24);
  }
}

TEST_F(MapLoadTest, DrawListsBeyond29FailTheLoad) {
  const struct {
    int list;
    bool loads;
  } cases[] = {{0, true}, {29, true}, {30, false}, {255, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    MapFile file;
    file.layers = {LayerRecord{"sheet", "grid", 20}, LayerRecord{"sheet", "grid", static_cast<uint8_t>(c.list)}};
    // Draw lists 0 to 29 load and 30 or more fail, yet the layer is still counted and keeps a draw
    // list below 30 rather than the bad value.
    EXPECT_EQ(Load(file), c.loads);
    EXPECT_EQ(Title(), c.loads ? "" : kBadFile);
    ASSERT_EQ(map_.layerCount, 2);
    EXPECT_LT(map_.layers[1].drawList, 30);
  }
}

TEST_F(MapLoadTest, TunesHeardFollowTheMusicName) {
  const struct {
    const char* music;
    int entry;  // -1: none
  } cases[] = {{"bgm1", 0}, {"bgm4", 3}, {"bgm7", 6}, {"demo1", 7}, {"demo2", 8},
               {"bgm8", -1}, {"bgm", -1}, {"demo3", -1}, {"bgm10", -1}, {"title", -1}};
  // bgm1 to bgm7 mark entries 0 to 6, and demo1 and demo2 mark 7 and 8, so bgm4 marks 3; any other
  // name, bgm8 and bgm10 included, marks none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.music);
    // All twenty entries are cleared before each load so only the one this music marks shows.
    ProgressFlagsGroup before;
    std::memset(before.tuneHeard, 0, sizeof before.tuneHeard);
    ProgressFlags = before;
    MapFile file;
    file.music = c.music;
    ASSERT_TRUE(Load(file));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ProgressFlags.tuneHeard[i], i == c.entry ? 1 : 0) << "entry " << i;
  }
}

TEST_F(MapLoadTest, AnimationRecords) {
  // Record i is three bytes: tile id 100 + i, frame count 2 + i % 3 and period 5 + i, so record 4
  // is 104, 3, 9.
  auto records = [](int n) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
      bytes.push_back(static_cast<uint8_t>(100 + i));
      bytes.push_back(static_cast<uint8_t>(2 + i % 3));
      bytes.push_back(static_cast<uint8_t>(5 + i));
    }
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int kept;
  } cases[] = {
      {"empty file", {}, 0},
      {"one record", records(1), 1},
      {"30 records", records(30), 30},
      {"31 records", records(31), 30},
      {"40 records", records(40), 30},
      {"two records and a partial one", [&] {
         // Three records cut to 8 bytes leave two whole ones and two stray bytes, which are
         // dropped.
         auto b = records(3);
         b.resize(8);
         return b;
       }(),
       2},
  };
  // At most 30 records are kept, later ones are ignored, and unused entries have tile id 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The animation file is named after the tile sheet, so the default layer picks it up; each
    // case rewrites it.
    WriteAnimations("sheet", c.bytes);
    ASSERT_TRUE(Load(MapFile{}));
    const AnimatedTile* a = map_.layers[0].animations;
    for (int i = 0; i < 30; ++i) {
      if (i < c.kept) {
        EXPECT_EQ(a[i].tileId, 100 + i);
        EXPECT_EQ(a[i].frameCount, 2 + i % 3);
        EXPECT_EQ(a[i].period, 5 + i);
      } else {
        EXPECT_EQ(a[i].tileId, 0) << "entry " << i << " animates nothing";
      }
    }
  }
}

TEST_F(MapLoadTest, ASheetUsedByLaterLayersIsSharedAndReleasedOnce) {
  WriteSheet("x");
  WriteSheet("y");
  WriteAnimations("x", {60, 2, 8});
  MapFile file;
  file.layers = {LayerRecord{"x", "grid", 20}, LayerRecord{"x", "grid", 20}, LayerRecord{"x", "grid", 20},
                 LayerRecord{"y", "grid", 20}, LayerRecord{"x", "grid", 20}};
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(Title(), "");
  const LayerData* l = map_.layers;
  // The first layer never lends its sheet; the second lends it to the third and the fifth.
  EXPECT_NE(l[0].tilePicture, l[1].tilePicture);
  EXPECT_EQ(l[2].tilePicture, l[1].tilePicture);
  EXPECT_EQ(l[4].tilePicture, l[1].tilePicture);
  EXPECT_NE(l[3].tilePicture, l[1].tilePicture);
  // Only layers that load a sheet own it, while layers 2 and 4 borrow layer 1's. Every layer drawn
  // from sheet x gets x's animation record, and layer 3 on y gets none.
  const bool owns[] = {true, true, false, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_GT(l[i].tilePicture, 0);
    EXPECT_EQ(l[i].ownsTilePicture, owns[i]) << "layer " << i;
    EXPECT_EQ(l[i].animations[0].tileId, i == 3 ? 0 : 60) << "layer " << i;
  }
  const GraphicHandle loaded[] = {l[0].tilePicture, l[1].tilePicture, l[3].tilePicture};
  // Reset releases all three loaded sheets; a null pixel pointer marks a released handle.
  map_.Reset();
  for (GraphicHandle h : loaded) EXPECT_EQ(platform::GraphicPixels(h, nullptr, nullptr), nullptr);
}

TEST_F(MapLoadTest, ALayerThatDoesNotOwnItsSheetLeavesItAlive) {
  const GraphicHandle sheet = CreateRenderTarget(40, 40, 0);
  {
    // A layer releases its sheet on destruction only when it owns it, and the default is to own,
    // as the second block shows.
    LayerData borrower;
    borrower.tilePicture = sheet;
    borrower.ownsTilePicture = false;
  }
  EXPECT_NE(platform::GraphicPixels(sheet, nullptr, nullptr), nullptr);
  {
    LayerData owner;
    owner.tilePicture = sheet;
  }
  EXPECT_EQ(platform::GraphicPixels(sheet, nullptr, nullptr), nullptr);
}

TEST_F(MapLoadTest, AMissingSheetIsReportedAndTheLoadGoesOn) {
  MapFile file;
  file.layers = {LayerRecord{"nosheet", "grid", 20}};
  // A missing tile sheet reports its message yet the load returns true, leaving the handle at -1
  // and still reading the grid.
  EXPECT_TRUE(Load(file));
  EXPECT_EQ(Title(), "Error : MapData::Load() : Layer graphic file not found");
  EXPECT_EQ(map_.layers[0].tilePicture, -1);
  EXPECT_EQ(map_.layers[0].tiles[0], 1) << "the grid is still read";
}

TEST_F(MapLoadTest, AShortGridLeavesTheRestAt0) {
  std::vector<uint8_t> shortGrid(100);
  // Bytes 200 to 249 repeat, so tile 0 holds 200 and tile 99 holds 249.
  for (size_t i = 0; i < shortGrid.size(); ++i) shortGrid[i] = static_cast<uint8_t>(200 + i % 50);
  WriteGrid("short", shortGrid);
  std::vector<uint8_t> longGrid(400, 9);
  WriteGrid("long", longGrid);
  MapFile file;
  file.layers = {LayerRecord{"sheet", "short", 20}, LayerRecord{"sheet", "long", 20}};
  // Only the first 336 grid bytes are read: the short grid leaves tiles 100 onward at 0, and the
  // long grid's extra 64 bytes are ignored.
  ASSERT_TRUE(Load(file));
  for (int i = 0; i < 336; ++i) {
    ASSERT_EQ(map_.layers[0].tiles[i], i < 100 ? shortGrid[static_cast<size_t>(i)] : 0) << "tile " << i;
    ASSERT_EQ(map_.layers[1].tiles[i], 9);
  }
}

TEST_F(MapLoadTest, AMapWithoutLayersOrPicturesIsValid) {
  MapFile file;
  file.layers.clear();
  file.randomLayout = 2;
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(map_.layerCount, 0);
  // Without layers the table pointer is null, and FindGraphic answers 0 for any name.
  EXPECT_EQ(map_.layers, nullptr);
  EXPECT_EQ(map_.pictureCount, 0);
  EXPECT_EQ(map_.FindGraphic("alien1"), 0);
  // Placing features and setting the camera must both cope with no layers.
  PlaceRandomFeatures(map_.layers, map_.layerCount, map_.randomLayout);
  map_.SetCamera(40, 40);
  EXPECT_EQ(map_.cameraX, 40);
}

TEST_F(MapLoadTest, ResetFreesEverythingAndEmptiesTheMap) {
  WritePicture("alien1");
  MapFile file;
  file.pictures = {"alien1"};
  file.layers = {LayerRecord{}, LayerRecord{}};
  ASSERT_TRUE(Load(file));
  // Moves the camera so the check below shows Reset putting it back to 20, 20.
  map_.SetCamera(0, 40);
  const GraphicHandle held[] = {map_.pictures[0].picture, map_.layers[0].tilePicture, map_.layers[1].tilePicture};
  map_.Reset();
  for (GraphicHandle h : held) EXPECT_EQ(platform::GraphicPixels(h, nullptr, nullptr), nullptr);
  EXPECT_STREQ(map_.name, "");
  EXPECT_EQ(map_.pictureCount, 0);
  EXPECT_EQ(map_.pictures, nullptr);
  EXPECT_EQ(map_.layerCount, 0);
  EXPECT_EQ(map_.layers, nullptr);
  EXPECT_EQ(map_.kind, 0);
  EXPECT_EQ(map_.randomLayout, 0);
  EXPECT_EQ(map_.cameraX, 20);
  EXPECT_EQ(map_.cameraY, 20);
  // A second load into the emptied map works as the first did.
  std::strcpy(NextMapName, "m");
  EXPECT_TRUE(map_.Load());
}

TEST_F(MapLoadTest, ReplacingThePictureTableReleasesTheOldPictures) {
  WritePicture("alien1");
  MapFile file;
  file.pictures = {"alien1"};
  ASSERT_TRUE(Load(file));
  const GraphicHandle old = map_.pictures[0].picture;
  // Replacing the table releases the old pictures and leaves five empty entries, name blank and
  // handle 0, so the old name is no longer found.
  map_.ReplacePictureTable(5);
  EXPECT_EQ(platform::GraphicPixels(old, nullptr, nullptr), nullptr);
  ASSERT_EQ(map_.pictureCount, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(map_.pictures[i].name, "");
    EXPECT_EQ(map_.pictures[i].picture, 0);
  }
  EXPECT_EQ(map_.FindGraphic("alien1"), 0);
}

}  // namespace
}  // namespace maps_test
