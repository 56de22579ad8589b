// The alien factory: the two numberings of the kinds, what each factory code builds, the slot positions,
// placing with and without a picture of one's own, and a full update layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/GameState.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/BandelienTask.h"
#include "play/aliens/BasicAlienRainbow.h"
#include "play/aliens/BomberlienTask.h"
#include "play/aliens/BorglienTask.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/CrabalienTask.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/GolemienTask.h"
#include "play/aliens/GrayAliens.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/HarukalienTask.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/aliens/Teleporters.h"
#include "play/aliens/VaderienTask.h"

namespace {

using play_test::FieldWorld;

TEST(AlienFactory, ListIndicesMapToFactoryCodes) {
  const int expected[30] = {1,  2,  3,  4,  7,  6,  5,  8,  9,  10, 11, 12, 14, 23, 17,
                            24, 20, 15, 19, 18, 16, 13, 21, 22, 25, 26, 27, 28, 29, 30};
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(AlienListToFactoryCode(i), expected[i]) << "list index " << i;
  }
  EXPECT_EQ(AlienListToFactoryCode(-1), 0);
  EXPECT_EQ(AlienListToFactoryCode(30), 0);
}

// What each factory code builds: its class (and variant where the class has two), its kind
// (Character::kind), and whether a shot hurts it.
struct CodeRow {
  int code;
  const char* name;
  // A plain function pointer, filled from Is<T> below, so that each row of the table can carry its
  // own class check.
  bool (*isClass)(Alien*);
  int variant;  // -1: a class with one form
  // The kind is not the code: code 13 builds kind 10, and codes 7 and 9 share kind 7.
  int32_t kind;
  bool shootable;
};

// True when the alien's dynamic type is T or derives from T, so a row proves the built object is
// at least that class, not exactly it.
template <class T>
bool Is(Alien* a) {
  return dynamic_cast<T*>(a) != nullptr;
}

// The variant of the classes that have two forms; -1 for the others.
int VariantOf(Alien* a) {
  if (auto* x = dynamic_cast<NeolienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<FlyerlienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<BaltalienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<BandelienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<BomberlienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<GolemienTask*>(a)) return x->variant;
  if (auto* x = dynamic_cast<GrayAlienGoldTask*>(a)) return x->variant;
  // Any alien that matches none of the casts reports -1, which is what the one-form rows expect.
  return -1;
}

// One row per factory code, in code order. Codes 5 and 23 both build a Harukalien of kind 5 with
// no variant, so this table cannot tell those two apart.
const CodeRow kCodes[30] = {
    {1, "Zakolien", Is<BasicAlienTask>, -1, 1, true},
    {2, "Zakolien Shooter", Is<BasicAlienShooterTask>, -1, 2, true},
    {3, "Marslien", Is<MarsAlienTask>, -1, 3, false},
    {4, "Marslien Shooter", Is<MarsAlienShooterTask>, -1, 4, false},
    {5, "Harukalien", Is<HarukalienTask>, -1, 5, false},
    {6, "Baltalien", Is<BaltalienTask>, 0, 6, false},
    {7, "Flylien", Is<FlyerlienTask>, 0, 7, false},
    {8, "Virusien", Is<ViraslienTask>, -1, 8, false},
    {9, "Flylien Wild", Is<FlyerlienTask>, 1, 7, false},
    {10, "Borglien", Is<BorglienTask>, -1, 9, false},
    {11, "Baltalien Rapid", Is<BaltalienTask>, 1, 6, false},
    {12, "Greylien Gray", Is<GrayAlienTask>, -1, 11, false},
    {13, "Sanmeterien", Is<FlatWoodsAlienTask>, -1, 10, false},
    {14, "Neolien", Is<NeolienTask>, 0, 12, false},
    {15, "Bombalien", Is<BomberlienTask>, 0, 19, false},
    {16, "Golemien", Is<GolemienTask>, 0, 18, false},
    {17, "Vaderlien", Is<VaderienTask>, -1, 15, false},
    {18, "Clublien", Is<CrabalienTask>, -1, 17, false},
    {19, "Devilien", Is<DevilienTask>, -1, 16, false},
    {20, "Gingalien", Is<GingalienTask>, -1, 14, false},
    {21, "Bandelien", Is<BandelienTask>, 0, 13, false},
    {22, "Zauzulien", Is<ZauzlienTask>, -1, 20, false},
    {23, "Harukalien Beyond", Is<HarukalienTask>, -1, 5, false},
    {24, "Neolien Charger", Is<NeolienTask>, 1, 12, false},
    {25, "Greylien Goldo", Is<GrayAlienGoldTask>, 0, 21, false},
    {26, "Bomberlien Night", Is<BomberlienTask>, 1, 19, false},
    {27, "Golemien Dark", Is<GolemienTask>, 1, 18, false},
    {28, "Bandelien Black", Is<BandelienTask>, 1, 13, false},
    {29, "Greylien Shadow", Is<GrayAlienGoldTask>, 1, 21, false},
    {30, "Zakolienn Rainbow", Is<BasicAlienRainbow>, -1, 29, true},
};

// Gives entry i the name "alien<i+1>" and the handle 7000+i+1, so an alien of code c that takes
// its sheet by name must end up with picture 7000+c.
void NamePictures(MapData& map) {
  map.ReplacePictureTable(30);
  for (int i = 0; i < 30; ++i) {
    // snprintf is bounded by the name field's size, so a longer name would be cut short rather
    // than written past the field.
    std::snprintf(map.pictures[i].name, sizeof map.pictures[i].name, "alien%d", i + 1);
    map.pictures[i].picture = 7000 + i + 1;  // stand-in handles
  }
}

// Each code is built in a fresh FieldWorld, so the layer count of 1 belongs to that alien alone.
TEST(AlienFactory, EachCodeBuildsItsClassAndKindRegisteredInTheAlienLayer) {
  for (const CodeRow& row : kCodes) {
    SCOPED_TRACE(std::string("code ") + std::to_string(row.code) + " " + row.name);
    FieldWorld w;
    NamePictures(w.map);
    // The last argument is the hit points for every code except 30, which ends with 15 here.
    Alien* a = CreateAlien(200, 120, row.code, &w.map, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(row.isClass(a));
    EXPECT_EQ(VariantOf(a), row.variant);
    EXPECT_EQ(a->kind, row.kind);
    EXPECT_EQ(a->shootable, row.shootable ? 1 : 0);
    EXPECT_EQ(a->updateLayer, 2);
    EXPECT_EQ(UpdateLayers[2].count, 1);
    EXPECT_EQ(a->drawLayer, 11);
    EXPECT_EQ(a->state, AlienAppear);
    EXPECT_EQ(a->facing, kDirDown);
    EXPECT_EQ(a->picture, 7000 + row.code) << "the sheet named after the code";
    EXPECT_EQ(a->x, 200);
    EXPECT_EQ(a->y, 120);
    // Code 30 is the only row whose hit points and escape period differ from the others.
    EXPECT_EQ(a->hp, row.code == 30 ? 15 : 3);
    EXPECT_EQ(a->escapePeriod, row.code == 30 ? 2 : 400);
    EXPECT_EQ(a->hitShape, kHitCircle);
    EXPECT_EQ(a->hitX, 20);
    EXPECT_EQ(a->hitY, 20);
    EXPECT_EQ(a->hitW, 13);
    EXPECT_EQ(a->width, 40);
    EXPECT_EQ(a->height, 60);
    EXPECT_EQ(a->srcX, 40);
    EXPECT_EQ(a->srcY, 0);
    EXPECT_EQ(a->walkSpeed, 1.5);
    // Eleven codes fill holes; every other code must report 0.
    const bool fills = row.code == 14 || row.code == 24 || row.code == 30 || row.code == 21 || row.code == 28 ||
                       row.code == 15 || row.code == 18 || row.code == 26 || row.code == 25 || row.code == 27 ||
                       row.code == 29;
    EXPECT_EQ(a->fillsHoles, fills ? 1 : 0);
  }
  // Codes outside 1..30 build nothing.
  FieldWorld w;
  // Neither code 0, one past the last code (31), nor a negative code builds anything or registers
  // anything in layer 2.
  for (int code : {0, 31, -1}) {
    EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr);
  }
  EXPECT_EQ(UpdateLayers[2].count, 0);
}

// Slots 0 to 4 form the column at x 760, 5 to 9 the one at 640, and 10 to 14 the one at 520.
// Within a column y starts at 80 and grows by 120: slot 7 is the third of the middle column, so
// (640, 80+2*120) = (640, 320).
TEST(AlienFactory, SlotsStandInThreeColumnsOfFiveAtTheRight) {
  struct Case {
    int slot;
    int x, y;
  };
  const Case cases[] = {{0, 760, 80},   {4, 760, 560},  {5, 640, 80},  {9, 640, 560},
                        {10, 520, 80},  {14, 520, 560}, {7, 640, 320}, {12, 520, 320}};
  MapData map;
  for (const Case& c : cases) {
    EXPECT_EQ(SlotX(c.slot, &map), c.x) << "slot " << c.slot;
    EXPECT_EQ(SlotY(c.slot, &map), c.y) << "slot " << c.slot;
  }
  // With the camera at (24,17), slot 0 moves by +4 and -3, from (760,80) to (764,77), so the
  // camera offset is not simply added.
  map.cameraX = 24;  // a shaking camera moves them
  map.cameraY = 17;
  EXPECT_EQ(SlotX(0, &map), 764);
  EXPECT_EQ(SlotY(0, &map), 77);
}

// PlaceAlien takes a list index and a slot. List 2 maps to code 3, which is kind 3, and slot 7
// gives (640,320) as in the slot test.
TEST(AlienFactory, PlacingMarksTheKindMetAndBuildsAtTheSlot) {
  FieldWorld w;
  Alien* a = PlaceAlien(2, 7, &w.map);  // list 2 is the Mars alien, code 3
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, 3);
  EXPECT_EQ(a->x, 640);
  EXPECT_EQ(a->y, 320);
  // The flag set is kindMet[2], at the list index, while the code and kind are both 3; no other
  // entry checked is set.
  EXPECT_EQ(ProgressFlags.kindMet[2], 1);
  EXPECT_EQ(ProgressFlags.kindMet[0], 0);
  // There are fifteen slots, 0 to 14, so slot 15 builds nothing.
  EXPECT_EQ(PlaceAlien(0, 15, &w.map), nullptr) << "no slot 15";
}

// A working folder with the generated pictures, for loading alien sheets by name.
class PictureFolder {
 public:
  // Makes data/ inside the temporary folder and links data/graphics to the run directory's
  // graphics, so alien sheets named alienN resolve under this folder.
  PictureFolder() : folder_(true) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(folder_.Path()) / "data");
    fs::create_directory_symlink(fs::path(KURUVANE_RUN_DIR) / "data" / "graphics",
                                 fs::path(folder_.Path()) / "data" / "graphics");
  }

 private:
  // The temporary folder lives exactly as long as the PictureFolder does.
  testing_support::TempFolder folder_;
};

// Each new kind takes the next empty entry of the table, named after its code. A kind placed again
// reuses its entry and handle, so with two kinds in a table of four, entry 2 stays unnamed.
TEST(AlienFactory, PlacingWithAPictureFillsTheRebuiltTableOnceForEachKind) {
  PictureFolder folder;
  FieldWorld w;
  w.map.ReplacePictureTable(4);
  Alien* first = PlaceAlienWithPicture(4, 12, 0, &w.map);   // list 12: Neolien, code 14
  Alien* second = PlaceAlienWithPicture(4, 12, 2, &w.map);  // the same kind again
  Alien* third = PlaceAlienWithPicture(4, 0, 4, &w.map);    // code 1
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(w.map.pictures[0].name, "alien14");
  EXPECT_STREQ(w.map.pictures[1].name, "alien1");
  EXPECT_STREQ(w.map.pictures[2].name, "");
  EXPECT_GT(w.map.pictures[0].picture, 0) << "alien14.png loaded";
  EXPECT_EQ(first->picture, w.map.pictures[0].picture);
  EXPECT_EQ(second->picture, w.map.pictures[0].picture) << "one picture shared";
  EXPECT_EQ(third->picture, w.map.pictures[1].picture);
  // Unlike PlaceAlien, this path sets no kinds-met flag.
  EXPECT_EQ(ProgressFlags.kindMet[12], 0) << "no kinds-met flag this way";
  EXPECT_EQ(ProgressFlags.kindMet[0], 0);
  // A table that is full leaves the next kind without a picture of its own.
  FieldWorld small;
  // With a single entry, code 1 takes it. The next kind (list 2, code 3) finds no room and gets
  // picture 0, while the entry keeps the name "alien1".
  small.map.ReplacePictureTable(1);
  PlaceAlienWithPicture(1, 0, 0, &small.map);
  Alien* unpictured = PlaceAlienWithPicture(1, 2, 1, &small.map);
  ASSERT_NE(unpictured, nullptr);
  EXPECT_EQ(unpictured->picture, 0);
  EXPECT_STREQ(small.map.pictures[0].name, "alien1");
}

// A task that only occupies a slot.
class Filler : public Character {
 public:
  // Kind -1 at (0,0); it only takes up room in whichever layer it registers in.
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

TEST(AlienFactory, AFullAlienLayerRefusesTheAlienAndItIsNotCounted) {
  FieldWorld w;
  // Fills layer 2 to kLayerCapacity before any alien is built.
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  ASSERT_EQ(UpdateLayers[2].count, kLayerCapacity);
  // Both a plain code and a hole-filling code (14) are refused with null.
  EXPECT_EQ(CreateAlien(200, 120, 1, &w.map, 0), nullptr);
  EXPECT_EQ(CreateAlien(200, 120, 14, &w.map, 0), nullptr);
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity) << "nothing written past the layer";
  EXPECT_EQ(UpdateLayers[3].count, 0) << "nor into the next one";
  // The refusal is reported only through the window title text.
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Character::CharRegist() : Character over");
  // Stepping with a full layer after a refusal shows the frame still runs.
  w.Step();  // the frame still runs
}

}  // namespace
