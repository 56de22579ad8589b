// Fires and fire shots on an in-memory field stepped like the frame loop: a fire's life from igniting to
// going out (by a shock wave or by its tile changing), the two shots' flight and landing, fires off the
// field, and full update layers refusing them.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/TelepShockTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/FireTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::InDrawList;
using play_test::SoundMark;
using play_test::TasksOf;

constexpr int kCol = 6, kRow = 5;  // the fire's tile, top-left (240, 200)
const int kTile = FieldWorld::Index(kCol, kRow);

// Runs a fire through its nine igniting updates and its first burning one.
FireTask* BurningFire(FieldWorld& w, int col = kCol, int row = kRow) {
  FireTask* fire = FireTask::Start(col * 40, row * 40, &w.map);
  EXPECT_NE(fire, nullptr);
  w.Step(10);
  EXPECT_EQ(fire->phase, FireTask::kBurning);
  return fire;
}

// Steps until the fire has deleted itself; the cells it showed on the way, one per update.
std::vector<int> CellsUntilGone(FieldWorld& w, FireTask* fire) {
  std::vector<int> cells;
  for (int u = 0; u < 40 && !fire->dead; ++u) {
    w.Step();
    if (!fire->dead) cells.push_back(fire->srcX);
  }
  return cells;
}

// A task that only takes up a slot.
class Filler : public Character {
 public:
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

void FillLayer(int layer, int leave = 0) {
  while (UpdateLayers[layer].count < kLayerCapacity - leave) (new Filler())->CharRegist(layer);
}

TEST(FireTest, AFireIgnitesForNineUpdatesWithoutContactThenBurnsInFourCellsUntilPutOut) {
  FieldWorld w;
  FireTask* fire = FireTask::Start(kCol * 40, kRow * 40, &w.map);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->kind, -9);
  EXPECT_EQ(fire->updateLayer, 6);
  EXPECT_EQ(fire->tileIndex, kTile);
  EXPECT_EQ(StageState.fireCount, 1);
  const int igniting[10] = {80, 120, 120, 120, 120, 160, 160, 160, 160, 200};
  for (int u = 0; u < 10; ++u) {
    w.Step();
    EXPECT_EQ(fire->srcX, igniting[u]) << "update " << u + 1;
    EXPECT_EQ(fire->hitShape, u < 9 ? 0 : kHitCircle) << "update " << u + 1;
    EXPECT_EQ(w.Layer().burning[kTile], 1) << "update " << u + 1;
    EXPECT_TRUE(InDrawList(fire, 12));
  }
  // The middle of the tile, radius 10.
  EXPECT_EQ(fire->x + fire->hitX, kCol * 40 + 20);
  EXPECT_EQ(fire->y + fire->hitY, kRow * 40 + 20);
  EXPECT_EQ(fire->hitW, 10);
  // The frame count runs on from the igniting: the burning cells follow its frames 10, 11, ...
  const int burning[16] = {280, 280, 320, 320, 320, 320, 200, 200, 200, 200, 240, 240, 240, 240, 280, 280};
  for (int u = 0; u < 16; ++u) {
    w.Step();
    EXPECT_EQ(fire->srcX, burning[u]) << "burning update " << u + 1;
  }
  // It never goes out by itself; it blinks bright in frames 53 to 59 of every 60 of its life, the first
  // time in its 54th update.
  int blinks = 0;
  int firstBlinkUpdate = 0;
  for (int update = 27; update < 627; ++update) {
    w.Step();
    ASSERT_EQ(fire->phase, FireTask::kBurning);
    ASSERT_EQ(w.Layer().burning[kTile], 1);
    EXPECT_EQ(fire->warnBlink, (update - 1) % 60 > 52 ? 1 : 0) << "update " << update;
    if (fire->warnBlink && firstBlinkUpdate == 0) firstBlinkUpdate = update;
    blinks += fire->warnBlink;
  }
  EXPECT_EQ(firstBlinkUpdate, 54);
  EXPECT_EQ(blinks, 10 * 7);
  EXPECT_EQ(StageState.fireCount, 1);
}

TEST(FireTest, AShockWaveMissesAnIgnitingFireAndPutsOutABurningOne) {
  FieldWorld w;
  FireTask* fire = FireTask::Start(kCol * 40, kRow * 40, &w.map);
  // A wave over the tile from the fire's first frame: its contact ends before the fire burns.
  new TelepShockTask(kCol * 40 + 20, kRow * 40 + 20, &w.map, 3);
  w.Step(30);
  ASSERT_EQ(fire->phase, FireTask::kBurning) << "the igniting fire had nothing to touch";
  new TelepShockTask(kCol * 40 + 20, kRow * 40 + 20, &w.map, 3);
  w.Step();
  EXPECT_EQ(fire->phase, FireTask::kDying);
  EXPECT_EQ(fire->srcX, 160);
  EXPECT_EQ(fire->hitShape, 0);
  EXPECT_EQ(w.Layer().burning[kTile], 0);
  const std::vector<int> dying = CellsUntilGone(w, fire);
  EXPECT_EQ(dying, (std::vector<int>{160, 160, 160, 120, 120, 120, 120, 80, 80, 80, 80}));
  EXPECT_EQ(w.Layer().burning[kTile], 0);
  w.Step();
  EXPECT_TRUE(TasksOf<FireTask>(6).empty());
  EXPECT_EQ(StageState.fireCount, 0);
}

TEST(FireTest, AFireGoesOutWhenItsTileIsNoLongerFloorAndADigUnderItIsLost) {
  struct Case {
    const char* what;
    int depthBefore;          // the burning tile's depth (floor: below 10)
    int dig;                  // dug by this much in one frame (0: the tile id below is set instead)
    uint8_t newTile;          // the tile put there when dig is 0
    bool goesOut;
    int depthAfter;
    uint8_t tileAfter;
  };
  const Case cases[] = {
      {"dug to the first hole art", 9, 1, 0, true, 0, 1},
      {"dug two at once past it", 9, 2, 0, true, 0, 1},
      {"dug but still floor", 3, 5, 0, false, 8, 1},
      {"walled over", 0, 0, 2, true, 0, 2},
      {"a hole at once", 0, 0, 15, true, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    w.SetDepth(kCol, kRow, c.depthBefore);
    FireTask* fire = BurningFire(w);
    const int sx = kCol * 40 + 20 - ViewOffset.x, sy = kRow * 40 + 20 - ViewOffset.y;
    if (c.dig != 0) {
      w.Layer().AddDig(sx, sy, c.dig);
    } else {
      w.SetTile(kCol, kRow, c.newTile);
    }
    w.Step();
    EXPECT_EQ(fire->phase, c.goesOut ? FireTask::kDying : FireTask::kBurning);
    EXPECT_EQ(w.Layer().burning[kTile], c.goesOut ? 0 : 1);
    EXPECT_EQ(w.Layer().holeDepth[kTile], c.depthAfter);
    EXPECT_EQ(w.Layer().tiles[kTile], c.tileAfter);
  }
}

TEST(FireTest, AFireOffTheFieldTouchesNoGridAndGoesOutOnceItBurns) {
  for (const auto& [fx, fy] : {std::pair{-120, -80}, std::pair{880, 200}, std::pair{400, 720}}) {
    SCOPED_TRACE(std::to_string(fx) + ", " + std::to_string(fy));
    FieldWorld w;
    FireTask* fire = FireTask::Start(fx, fy, &w.map);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->tileIndex, -1);
    w.Step(10);
    EXPECT_EQ(fire->phase, FireTask::kBurning);
    w.Step();
    EXPECT_EQ(fire->phase, FireTask::kDying) << "outside is wall";
    for (int t = 0; t < kLayerTileCount; ++t) ASSERT_EQ(w.Layer().burning[t], 0) << t;
    w.Step(13);
    EXPECT_EQ(StageState.fireCount, 0);
  }
}

TEST(FireBulletTest, TheShotWarnsTwentyFramesFliesFortyAndLandsAsAFireInItsSixtyFirstUpdate) {
  FieldWorld w;
  // From (100, 60) to the middle of tile (10, 7).
  FireBulletTask* shot = FireBulletTask::Start(100, 60, 420, 300, &w.map);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->updateLayer, 8);
  EXPECT_EQ(shot->hitShape, 0) << "a shot in flight hurts nobody";
  EXPECT_EQ(shot->drawLayer, 6);
  const size_t mark = SoundMark();
  struct Row {
    int update;
    double x, y;
    int cell;
  };
  const Row rows[] = {{1, 100, 60, 360},  {5, 100, 60, 380},   {20, 100, 60, 360}, {21, 100, 60, 360},
                      {22, 108, 66, 360}, {41, 260, 180, 380}, {60, 412, 294, 380}};
  int update = 0;
  for (const Row& r : rows) {
    w.Step(r.update - update);
    update = r.update;
    EXPECT_DOUBLE_EQ(shot->x, r.x) << "update " << r.update;
    EXPECT_DOUBLE_EQ(shot->y, r.y) << "update " << r.update;
    EXPECT_EQ(shot->srcX, r.cell) << "update " << r.update;
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), r.update >= 21 ? 1 : 0);
    EXPECT_TRUE(TasksOf<FireTask>(6).empty());
  }
  w.Step();
  EXPECT_EQ(shot->dead, 1);
  EXPECT_DOUBLE_EQ(shot->x, 420);
  EXPECT_DOUBLE_EQ(shot->y, 300);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Fire), 1);
  const std::vector<FireTask*> fires = TasksOf<FireTask>(6);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_EQ(fires[0]->x, 400);
  EXPECT_EQ(fires[0]->y, 280);
  EXPECT_EQ(fires[0]->frame, 0) << "made from a later layer, it first burns in the next frame";

  // A second shot onto the burning tile lights a second fire there.
  FireBulletTask::Start(100, 60, 420, 300, &w.map);
  w.Step(61);
  EXPECT_EQ(TasksOf<FireTask>(6).size(), 2u);
  EXPECT_EQ(StageState.fireCount, 2);
}

TEST(FireBulletTest, CutsceneMapsDrawTheShotOverTheirActors) {
  for (const auto& [kind, list] : {std::pair{22, 6}, std::pair{205, 6}, std::pair{206, 5}, std::pair{213, 5}}) {
    FieldWorld w;
    w.map.kind = kind;
    FireBulletTask* shot = FireBulletTask::Start(100, 60, 420, 300, &w.map);
    EXPECT_EQ(shot->drawLayer, list) << "map kind " << kind;
    w.Step();
    EXPECT_TRUE(InDrawList(shot, list));
  }
}

TEST(FireBulletTest, TheThrownFlameRisesOutOfViewFallsOntoItsTileAndLightsItUnlessItBurns) {
  FieldWorld w;
  // Thrown from (300, 400) onto tile (3, 5), whose middle is (140, 220).
  FireBulletBandelTask* flame = FireBulletBandelTask::Start(300, 400, 140, 220, &w.map);
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->updateLayer, 8);
  EXPECT_EQ(flame->drawLayer, 6);
  EXPECT_EQ(flame->hitShape, 0);
  EXPECT_EQ(flame->targetTile, FieldWorld::Index(3, 5));
  const size_t mark = SoundMark();
  struct Row {
    int update;
    double x, y;
    int falling;
  };
  const Row rows[] = {{1, 300, 385, 0}, {40, 300, -200, 0}, {41, 140, -365, 1}, {60, 140, -80, 1}, {80, 140, 220, 1}};
  int update = 0;
  for (const Row& r : rows) {
    w.Step(r.update - update);
    update = r.update;
    EXPECT_DOUBLE_EQ(flame->x, r.x) << "update " << r.update;
    EXPECT_DOUBLE_EQ(flame->y, r.y) << "update " << r.update;
    EXPECT_EQ(flame->falling, r.falling) << "update " << r.update;
    EXPECT_EQ(flame->dead, 0);
  }
  w.Step();
  EXPECT_EQ(flame->dead, 1) << "it lands when it reaches the target's height";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Fire), 1);
  ASSERT_EQ(TasksOf<FireTask>(6).size(), 1u);
  EXPECT_EQ(TasksOf<FireTask>(6)[0]->x, 120);
  EXPECT_EQ(TasksOf<FireTask>(6)[0]->y, 200);

  // Onto the tile now burning: the sound, but no second fire.
  w.Step(10);
  ASSERT_EQ(w.Layer().burning[FieldWorld::Index(3, 5)], 1);
  FireBulletBandelTask::Start(300, 400, 140, 220, &w.map);
  w.Step(81);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Fire), 2);
  EXPECT_EQ(TasksOf<FireTask>(6).size(), 1u);
  EXPECT_EQ(StageState.fireCount, 1);
}

TEST(FireTest, AFullLayerRefusesFiresAndShotsAndDestroysThemAtOnce) {
  FieldWorld w;
  const int refusedBefore = RefusedTaskCount();
  // A shot about to land while layer 6 has no room.
  FireBulletTask* shot = FireBulletTask::Start(100, 60, 420, 300, &w.map);
  ASSERT_NE(shot, nullptr);
  w.Step(60);
  FillLayer(6);
  EXPECT_EQ(FireTask::Start(400, 280, &w.map), nullptr);
  w.Step();
  EXPECT_EQ(shot->dead, 1) << "the shot ends all the same";
  EXPECT_EQ(StageState.fireCount, 0) << "the refused fire was destroyed";
  EXPECT_EQ(w.Layer().burning[FieldWorld::Index(10, 7)], 0);
  // Shots and flames while layer 8 is full.
  FillLayer(8);
  EXPECT_EQ(FireBulletTask::Start(100, 60, 420, 300, &w.map), nullptr);
  EXPECT_EQ(FireBulletBandelTask::Start(100, 60, 420, 300, &w.map), nullptr);
  EXPECT_EQ(UpdateLayers[6].count, kLayerCapacity);
  EXPECT_EQ(UpdateLayers[8].count, kLayerCapacity);
  EXPECT_EQ(RefusedTaskCount(), refusedBefore) << "nothing is kept waiting for the scene's end";
}

}  // namespace
