// The fire UFO on an in-memory field stepped like the frame loop: its visit (down into view, eight shots
// ten frames apart, away above the view), its one return when the aliens left fall to its strength, the
// tiles it may bomb, and what it does when no tile is free or its shots find no room.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "play/FireUfoTask.h"
#include "play/PlayTestSupport.h"
#include "play/projectiles/FireBulletTask.h"

namespace {

using play_test::FieldWorld;
using play_test::TasksOf;

constexpr int kPlayerCol = 10, kPlayerRow = 7;

// An alien as the UFO sees it: it marks the tile it stands on in every frame.
class PresenceMarker : public Character {
 public:
  PresenceMarker(int col, int row, MapData* m) : Character(1, col * 40, row * 40) {
    map = m;
    hitShape = 0;
    CharRegist(2);
  }
  void Update() override { map->layers[0].presence[FieldWorld::Index(static_cast<int>(x) / 40, static_cast<int>(y) / 40)] = 1; }
  void Draw() override {}
};

class Filler : public Character {
 public:
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

void PlacePlayer(int col, int row) {
  StageState.playerX = col * 40;
  StageState.playerY = row * 40;
}

// The shot the UFO dropped in this frame: made and updated once.
FireBulletTask* NewestShot() {
  for (FireBulletTask* s : TasksOf<FireBulletTask>(8)) {
    if (s->phase == FireBulletTask::kWarning && s->frame == 1) return s;
  }
  return nullptr;
}

// Steps until the UFO leaves the phase; the updates that dropped a shot, counted from the first one in it.
std::vector<int> StepThroughBombing(FieldWorld& w, FireUfoTask* ufo) {
  std::vector<int> shotUpdates;
  for (int u = 1; ufo->phase == FireUfoTask::kBombing && u < 400; ++u) {
    const int before = ufo->targetCount;
    w.Step();
    if (ufo->targetCount == before) continue;
    shotUpdates.push_back(u);
    const FireBulletTask* shot = NewestShot();
    EXPECT_NE(shot, nullptr) << "update " << u;
    if (shot == nullptr) continue;
    const int t = ufo->targets[ufo->targetCount - 1];
    EXPECT_DOUBLE_EQ(shot->startX, ufo->x + 60);
    EXPECT_DOUBLE_EQ(shot->startY, ufo->y + 60);
    EXPECT_DOUBLE_EQ(shot->targetX, (t % 21) * 40 + 20);
    EXPECT_DOUBLE_EQ(shot->targetY, (t / 21) * 40 + 20);
  }
  return shotUpdates;
}

void StepUntilPhase(FieldWorld& w, FireUfoTask* ufo, int32_t phase, int most) {
  for (int u = 0; u < most && ufo->phase != phase && !ufo->dead; ++u) w.Step();
  ASSERT_EQ(ufo->phase, phase);
}

TEST(FireUfoTest, ItComesDownDropsEightShotsLeavesAndComesBackOnceWhenTheAliensFallToItsStrength) {
  FieldWorld w;
  PlacePlayer(kPlayerCol, kPlayerRow);
  StageState.aliensLeft = 5;
  FireUfoTask* ufo = FireUfoTask::Start(123, 456, &w.map, 2);
  ASSERT_NE(ufo, nullptr);
  EXPECT_EQ(ufo->updateLayer, 8);
  EXPECT_EQ(ufo->drawLayer, 2);
  EXPECT_EQ(ufo->hitShape, 0);
  EXPECT_EQ(ufo->x, ViewOffset.x + 340) << "the position given is ignored";
  EXPECT_EQ(ufo->y, ViewOffset.y - 80);
  EXPECT_EQ(ufo->ownsPicture, 1) << "a map without the UFO's sheet: the UFO loads its own";

  // Down into view, slowing to a stop.
  double lastY = ufo->y;
  for (int u = 0; u < 200 && ufo->phase == FireUfoTask::kDescent; ++u) {
    w.Step();
    ASSERT_GE(ufo->y, lastY);
    lastY = ufo->y;
  }
  ASSERT_EQ(ufo->phase, FireUfoTask::kBombing);
  EXPECT_EQ(ufo->vy, 0);
  EXPECT_GT(ufo->y, ViewOffset.y - 40);
  EXPECT_LT(ufo->y, ViewOffset.y + 80);

  // Eight shots, one every ten frames from its tenth, on eight different free floor tiles.
  EXPECT_EQ(StepThroughBombing(w, ufo), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(ufo->phase, FireUfoTask::kLeaving);
  EXPECT_EQ(ufo->targetCount, 8);
  std::set<int> bombed(ufo->targets, ufo->targets + 8);
  EXPECT_EQ(bombed.size(), 8u);
  for (int t : bombed) {
    EXPECT_EQ(w.Layer().TileClassOf(t), kTileFloor) << t;
    EXPECT_NE(t, FieldWorld::Index(kPlayerCol, kPlayerRow));
  }

  // It hangs there for 60 frames, then rises ever faster up to 8 pixels a frame, out of view.
  const double hoverY = ufo->y;
  w.Step(60);
  EXPECT_EQ(ufo->y, hoverY);
  w.Step();
  EXPECT_LT(ufo->y, hoverY);
  for (int u = 0; u < 200 && ufo->phase == FireUfoTask::kLeaving; ++u) {
    w.Step();
    ASSERT_GE(ufo->vy, -8.0 - 0.4);
  }
  ASSERT_EQ(ufo->phase, FireUfoTask::kWaiting);
  EXPECT_LT(ufo->y + 80, ViewOffset.y);
  EXPECT_EQ(ufo->vy, 0);
  EXPECT_EQ(ufo->dead, 0);

  // It stays away while more aliens than its strength are left, when none are, and before play.
  struct Wait {
    uint8_t stageGo;
    int32_t aliensLeft;
  };
  for (const Wait& c : {Wait{1, 5}, Wait{1, 3}, Wait{1, 0}, Wait{0, 2}, Wait{0, 1}}) {
    StageState.stageGo = c.stageGo;
    StageState.aliensLeft = c.aliensLeft;
    w.Step(20);
    EXPECT_EQ(ufo->phase, FireUfoTask::kWaiting) << int{c.stageGo} << " " << c.aliensLeft;
  }
  StageState.stageGo = 1;
  StageState.aliensLeft = 2;
  w.Step();
  EXPECT_EQ(ufo->phase, FireUfoTask::kDescent);
  EXPECT_EQ(ufo->secondVisit, 1);
  EXPECT_EQ(ufo->vy, 8);

  // Eight more on tiles not bombed before, then away for good.
  StepUntilPhase(w, ufo, FireUfoTask::kBombing, 300);
  EXPECT_EQ(StepThroughBombing(w, ufo), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(ufo->targetCount, 16);
  bombed.insert(ufo->targets + 8, ufo->targets + 16);
  EXPECT_EQ(bombed.size(), 16u);
  for (int u = 0; u < 400 && !ufo->dead; ++u) {
    w.Step();
    ASSERT_NE(ufo->phase, FireUfoTask::kWaiting) << "no third visit";
  }
  EXPECT_EQ(ufo->dead, 1);
  EXPECT_LT(ufo->y + 80, ViewOffset.y);
  w.Step();
  EXPECT_TRUE(TasksOf<FireUfoTask>(8).empty());
}

TEST(FireUfoTest, ItBombsOnlyFreeFloorAndWaitsForATileWhenNoneIsFree) {
  FieldWorld w;
  // Walls everywhere but: the player's tile, a tile an alien stands on, a dug tile, a hole, and five free
  // floor tiles.
  for (uint8_t& tile : w.Layer().tiles) tile = 2;
  const int playerTile = FieldWorld::Index(kPlayerCol, kPlayerRow), alienTile = FieldWorld::Index(4, 4);
  const std::vector<int> free = {FieldWorld::Index(2, 2), FieldWorld::Index(18, 3), FieldWorld::Index(7, 12),
                                 FieldWorld::Index(15, 13), FieldWorld::Index(11, 9)};
  for (int t : free) w.Layer().tiles[t] = 1;
  w.Layer().tiles[playerTile] = 1;
  w.Layer().tiles[alienTile] = 17;
  w.SetDepth(5, 5, 20);
  w.SetDepth(6, 5, 70);
  PlacePlayer(kPlayerCol, kPlayerRow);
  auto* alien = new PresenceMarker(4, 4, &w.map);
  FireUfoTask* ufo = FireUfoTask::Start(0, 0, &w.map, 2);
  StepUntilPhase(w, ufo, FireUfoTask::kBombing, 200);

  // Five shots on the five free tiles, then it hangs on, dropping nothing, for as long as none is free.
  w.Step(50);
  ASSERT_EQ(ufo->targetCount, 5);
  EXPECT_EQ(std::set<int>(ufo->targets, ufo->targets + 5), std::set<int>(free.begin(), free.end()));
  w.Step(500);
  EXPECT_EQ(ufo->targetCount, 5);
  EXPECT_EQ(ufo->phase, FireUfoTask::kBombing);

  // The player walks away, then the alien: each tile is bombed in turn at the next shot frame.
  PlacePlayer(0, 0);
  w.Step(10);
  ASSERT_EQ(ufo->targetCount, 6);
  EXPECT_EQ(ufo->targets[5], playerTile);
  alien->dead = 1;
  w.Step(10);
  ASSERT_EQ(ufo->targetCount, 7);
  EXPECT_EQ(ufo->targets[6], alienTile);
  // The dug tile fills back to floor: the eighth shot, and the UFO leaves.
  w.SetDepth(5, 5, 0);
  w.Step(10);
  ASSERT_EQ(ufo->targetCount, 8);
  EXPECT_EQ(ufo->targets[7], FieldWorld::Index(5, 5));
  EXPECT_EQ(ufo->phase, FireUfoTask::kLeaving);
}

TEST(FireUfoTest, AFullLayerRefusesTheUfoAndItsRefusedShotsDoNotHoldItBack) {
  FieldWorld w;
  PlacePlayer(kPlayerCol, kPlayerRow);
  const int refusedBefore = RefusedTaskCount();
  while (UpdateLayers[8].count < kLayerCapacity) (new Filler())->CharRegist(8);
  EXPECT_EQ(FireUfoTask::Start(0, 0, &w.map, 2), nullptr);
  EXPECT_EQ(RefusedTaskCount(), refusedBefore);

  // Room for the UFO alone: every shot it drops is refused, and it goes on with its visit all the same.
  DeleteAllCharacters();
  while (UpdateLayers[8].count < kLayerCapacity - 1) (new Filler())->CharRegist(8);
  FireUfoTask* ufo = FireUfoTask::Start(0, 0, &w.map, 2);
  ASSERT_NE(ufo, nullptr);
  StepUntilPhase(w, ufo, FireUfoTask::kBombing, 200);
  w.Step(80);
  EXPECT_EQ(ufo->targetCount, 8);
  EXPECT_EQ(ufo->phase, FireUfoTask::kLeaving);
  EXPECT_TRUE(TasksOf<FireBulletTask>(8).empty());
  StepUntilPhase(w, ufo, FireUfoTask::kWaiting, 400);
  EXPECT_EQ(RefusedTaskCount(), refusedBefore);
}

}  // namespace
