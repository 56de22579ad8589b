// Bombs and their flame arms on an in-memory field stepped like the frame loop: the fuse and its cells,
// what sets a bomb off at once, arms that run their range and stop before walls, a chain of two bombs,
// the night variant's reach and cells, the `bombed` grid when bombs go (also after the map has gone), and
// full layers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "play/PlayTestSupport.h"
#include "play/projectiles/BombFireTask.h"
#include "play/projectiles/BomberlienBombTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

BomberlienBombTask* LayAt(FieldWorld& w, int col, int row, uint8_t variant = 0) {
  BomberlienBombTask* b = BomberlienBombTask::Lay(col * 40, row * 40, &w.map, variant);
  EXPECT_NE(b, nullptr);
  return b;
}

// What one blast's arms did: per direction, the segments that were ever alive (by segment number), with
// the step each first showed and how many steps it stayed alive.
struct ArmRecord {
  struct Seen {
    int firstStep = -1;
    int aliveSteps = 0;
    int x = 0, y = 0;
    int srcY = 0;
    int32_t baseCell = 0;
  };
  std::map<int, Seen> arms[4];

  int Reach(int direction) const { return arms[direction].empty() ? 0 : arms[direction].rbegin()->first; }
};

// Steps until no bomb and no flame is left (at most `most` steps), recording the arms.
ArmRecord RunBlast(FieldWorld& w, int most = 400) {
  ArmRecord r;
  for (int s = 0; s < most; ++s) {
    w.Step();
    for (BombFireTask* f : TasksOf<BombFireTask>(7)) {
      if (f->dead) continue;
      ArmRecord::Seen& seen = r.arms[f->facing][f->segment];
      if (seen.firstStep < 0) {
        seen.firstStep = s;
        seen.x = static_cast<int>(f->x);
        seen.y = static_cast<int>(f->y);
      }
      ++seen.aliveSteps;
      seen.srcY = f->srcY;
      seen.baseCell = f->baseCell;
    }
    if (TasksOf<BomberlienBombTask>(7).empty() && TasksOf<BombFireTask>(7).empty()) break;
  }
  return r;
}

TEST(Bombs, TheFuseBurnsDownBlinksForItsLastNinetyFramesAndBurstsAtTheFourthSecond) {
  FieldWorld w;
  BomberlienBombTask* b = LayAt(w, 10, 7);
  const int t = FieldWorld::Index(10, 7);
  EXPECT_EQ(w.Layer().bombed[t], 1) << "laid: its tile is marked";
  EXPECT_EQ(b->tile, t);
  EXPECT_EQ(b->updateLayer, 7) << "a hazard";
  EXPECT_EQ(b->drawLayer, 12);
  EXPECT_EQ(b->hitShape, kHitCircle);
  EXPECT_EQ(b->hitX, 20);
  EXPECT_EQ(b->hitY, 20);
  EXPECT_EQ(b->hitW, 10);
  EXPECT_EQ(b->range, 12);

  // Update k sees frame k - 1: the fuse cell steps at frames 60, 120 and 180, the glow row every 6 frames.
  struct Mark {
    int updates;
    int srcX, srcY;
    int warning;
  };
  const Mark marks[] = {{1, 240, 280, 0},   {6, 240, 280, 0},   {7, 240, 320, 0},   {13, 240, 280, 0},
                        {60, 240, 320, 0},  {61, 280, 280, 0},  {121, 320, 280, 0}, {150, 320, 280, 0},
                        {151, 320, 320, 1}, {181, 360, 280, 1}, {240, 360, 320, 1}};
  int done = 0;
  const size_t mark = SoundMark();
  for (const Mark& m : marks) {
    w.Step(m.updates - done);
    done = m.updates;
    EXPECT_EQ(b->phase, BomberlienBombTask::kTicking) << m.updates;
    EXPECT_EQ(b->srcX, m.srcX) << m.updates;
    EXPECT_EQ(b->srcY, m.srcY) << m.updates;
    EXPECT_EQ(b->warning, m.warning) << m.updates;
  }
  EXPECT_TRUE(TasksOf<BombFireTask>(7).empty());

  w.Step();  // frame 240: it bursts
  EXPECT_EQ(b->phase, BomberlienBombTask::kBlast);
  EXPECT_EQ(b->warning, 0);
  EXPECT_EQ(b->drawLayer, 11);
  EXPECT_EQ(b->srcX, 80);
  EXPECT_EQ(b->srcY, 280);
  w.Step();
  EXPECT_TRUE(TasksOf<BombFireTask>(7).empty());
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Explode), 0);
  w.Step();  // the second blast frame: four arms and the explosion
  EXPECT_EQ(b->srcY, 320);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Explode), 1);
  std::vector<BombFireTask*> first = TasksOf<BombFireTask>(7);
  ASSERT_EQ(first.size(), 4u);
  struct Start {
    int direction, x, y;
  };
  for (const Start& s : {Start{kDirUp, 400, 260}, Start{kDirDown, 400, 320}, Start{kDirLeft, 380, 280},
                         Start{kDirRight, 440, 280}}) {
    bool found = false;
    for (const BombFireTask* f : first) {
      if (f->facing != s.direction) continue;
      found = true;
      EXPECT_EQ(f->segment, 1);
      EXPECT_EQ(f->x, s.x) << s.direction;
      EXPECT_EQ(f->y, s.y) << s.direction;
    }
    EXPECT_TRUE(found) << s.direction;
  }
  // The blast lasts 24 frames; the bomb is gone the frame after, and its tile with it.
  w.Step(21);
  EXPECT_EQ(b->dead, 0);
  w.Step();
  EXPECT_EQ(b->dead, 1);
  EXPECT_EQ(w.Layer().bombed[t], 1);
  w.Step();
  EXPECT_TRUE(TasksOf<BomberlienBombTask>(7).empty());
  EXPECT_EQ(w.Layer().bombed[t], 0);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Explode), 1);
}

TEST(Bombs, AFireTheDiggingPlayerOrAFlameSetsABombOffInItsFirstUpdate) {
  struct Case {
    const char* what;
    void (*arrange)(FieldWorld& w, int tile);
    bool bursts;
  };
  const Case cases[] = {
      {"nothing", [](FieldWorld&, int) {}, false},
      {"the player on the next tile", [](FieldWorld&, int) { StageState.playerX = 440, StageState.playerY = 280; },
       false},
      {"the player's centre on its tile", [](FieldWorld&, int) { StageState.playerX = 415, StageState.playerY = 295; },
       true},
      {"its tile burns", [](FieldWorld& w, int t) { w.Layer().burning[t] = 1; }, true},
      {"its tile is being dug", [](FieldWorld& w, int) { w.SetDepth(10, 7, 12); }, true},
      {"a flame cleared its flag", [](FieldWorld& w, int t) { w.Layer().bombed[t] = 0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    BomberlienBombTask* b = LayAt(w, 10, 7);
    c.arrange(w, b->tile);
    w.Step();
    EXPECT_EQ(b->phase, c.bursts ? BomberlienBombTask::kBlast : BomberlienBombTask::kTicking);
  }
}

TEST(Bombs, ArmsRunTheirRangeAndStopBeforeTheFirstWall) {
  FieldWorld w;
  w.Wall(13, 7);  // three tiles to the right
  w.Wall(10, 6);  // right above the bomb
  BomberlienBombTask* b = LayAt(w, 10, 7);
  w.Layer().bombed[b->tile] = 0;  // set it off now
  const ArmRecord r = RunBlast(w);

  EXPECT_EQ(r.Reach(kDirUp), 0) << "no arm is born into the wall next to the bomb";
  EXPECT_EQ(r.Reach(kDirRight), 4) << "two tiles of flame, then the wall";
  EXPECT_EQ(r.Reach(kDirLeft), 12) << "six tiles";
  EXPECT_EQ(r.Reach(kDirDown), 12);
  for (int d = 0; d < 4; ++d) {
    int expectedFirst = -1;
    for (const auto& [segment, seen] : r.arms[d]) {
      SCOPED_TRACE(testing::Message() << "direction " << d << " segment " << segment);
      // The front moves a segment (20 pixels) a frame, and every segment burns 24 frames.
      if (expectedFirst < 0) expectedFirst = seen.firstStep;
      EXPECT_EQ(seen.firstStep, expectedFirst + segment - 1);
      EXPECT_EQ(seen.aliveSteps, 24);
      const int cx = seen.x + (d == kDirUp || d == kDirDown ? 20 : 10);
      const int cy = seen.y + (d == kDirUp || d == kDirDown ? 10 : 20);
      EXPECT_EQ(w.Layer().TileClassOf(play_test::FieldTileIndex(cx, cy)), kTileFloor) << "never on a wall";
      // Ends show their end cells; a segment that spread became a middle piece.
      const bool end = segment == 12;
      const int32_t base[4] = {end ? 80 : 160, end ? 80 : 160, end ? 160 : 200, end ? 120 : 200};
      EXPECT_EQ(seen.baseCell, base[d]);
      const int row[4] = {360, end ? 380 : 360, 280, 280};
      EXPECT_EQ(seen.srcY, row[d]);
    }
  }
  EXPECT_EQ(r.arms[kDirLeft].at(12).x, 400 - 20 * 12);
  EXPECT_EQ(r.arms[kDirDown].at(12).y, 280 + 40 + 20 * 11);
  EXPECT_EQ(r.arms[kDirRight].at(4).x, 440 + 20 * 3);
  EXPECT_EQ(w.Layer().tiles[FieldWorld::Index(13, 7)], 2) << "flames change no tile";
}

TEST(Bombs, TheNightBombReachesEighteenSegmentsOnItsOwnCells) {
  FieldWorld w;
  BomberlienBombTask* b = LayAt(w, 10, 7, 1);
  EXPECT_EQ(b->range, 18);
  EXPECT_EQ(b->srcY, 400);
  w.Step(7);
  EXPECT_EQ(b->srcY, 440) << "the glow row of the night cells";
  w.Layer().bombed[b->tile] = 0;
  w.Step();
  EXPECT_EQ(b->phase, BomberlienBombTask::kBlast);
  EXPECT_EQ(b->srcX, 80);
  EXPECT_EQ(b->srcY, 400);
  const ArmRecord r = RunBlast(w);
  // Nine tiles to the side walls, six up to the top row's wall, seven down to the bottom one.
  EXPECT_EQ(r.Reach(kDirLeft), 18);
  EXPECT_EQ(r.Reach(kDirRight), 18);
  EXPECT_EQ(r.Reach(kDirUp), 12);
  EXPECT_EQ(r.Reach(kDirDown), 14);
  for (int d = 0; d < 4; ++d) {
    for (const auto& [segment, seen] : r.arms[d]) {
      EXPECT_EQ(seen.aliveSteps, 36) << d << " " << segment;
      const bool end = segment == 18;
      const int row[4] = {480, end ? 500 : 480, 400, 400};
      EXPECT_EQ(seen.srcY, row[d]) << d << " " << segment;
    }
  }
}

// Bombs on tiles 6 and 9 of a row: the first one's right arm fills tiles 7 and 8, clears the second one's
// flag and stops there; the second bursts in its next update and its arms run on, the left one back to the
// first bomb's tile (still marked while it blasts), the right one its full six tiles.
TEST(Bombs, AFlameReachingAnotherBombSetsItOffStopsThereAndTheSecondBlastRunsOn) {
  FieldWorld w;
  BomberlienBombTask* first = LayAt(w, 6, 7);
  BomberlienBombTask* second = LayAt(w, 9, 7);
  w.Layer().burning[first->tile] = 1;  // the first one goes off
  int clearedStep = -1, secondBurstStep = -1;
  std::set<int> rightward, leftward;
  for (int s = 0; s < 200 && !second->dead; ++s) {
    w.Step();
    if (s == 0) w.Layer().burning[first->tile] = 0;
    for (BombFireTask* f : TasksOf<BombFireTask>(7)) {
      if (f->dead) continue;
      if (f->facing == kDirRight) rightward.insert(static_cast<int>(f->x));
      if (f->facing == kDirLeft) leftward.insert(static_cast<int>(f->x));
    }
    if (clearedStep < 0 && w.Layer().bombed[second->tile] == 0) clearedStep = s;
    if (secondBurstStep < 0 && second->phase == BomberlienBombTask::kBlast) secondBurstStep = s;
  }
  ASSERT_GE(clearedStep, 0);
  EXPECT_EQ(secondBurstStep, clearedStep + 1) << "the second bomb bursts in its next update";
  EXPECT_EQ(second->dead, 1) << "and runs its own blast";
  // Right-running flames: the first arm on tiles 7 and 8, none on the second bomb's tile 9, then the
  // second arm from tile 10 to tile 15.
  std::set<int> expectedRight = {280, 300, 320, 340};
  for (int k = 0; k < 12; ++k) expectedRight.insert(400 + 20 * k);
  EXPECT_EQ(rightward, expectedRight);
  // Left-running: the second bomb's arm back to the first bomb's tile; the first one's own left arm.
  std::set<int> expectedLeft = {340, 320, 300, 280};
  for (int k = 0; k < 10; ++k) expectedLeft.insert(220 - 20 * k);  // tiles 5 down to 1
  EXPECT_EQ(leftward, expectedLeft);
}

TEST(Bombs, AGoneBombUnmarksItsTileAndAMapEmptiedFirstIsNotTouched) {
  {
    FieldWorld w;
    BomberlienBombTask* b = LayAt(w, 10, 7);
    const int t = b->tile;
    DeleteAllCharacters();
    EXPECT_EQ(w.Layer().bombed[t], 0);
  }
  {
    // The layers go first (as a map freed before its tasks would): the bomb's destructor has no layer to
    // write into and writes nothing.
    FieldWorld w;
    LayAt(w, 10, 7);
    LayAt(w, 12, 7, 1);
    w.map.Reset();
    DeleteAllCharacters();
    EXPECT_EQ(RefusedTaskCount(), 0);
  }
}

TEST(Bombs, OffTheFieldABombBurstsAtOnceAndWritesNothing) {
  FieldWorld w;
  LayerData before;
  std::memcpy(before.bombed, w.Layer().bombed, sizeof before.bombed);
  std::memcpy(before.tiles, w.Layer().tiles, sizeof before.tiles);
  BomberlienBombTask* b = BomberlienBombTask::Lay(-200, 280, &w.map, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tile, -1);
  BomberlienBombTask* c = BomberlienBombTask::Lay(400, 900, &w.map, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tile, -1);
  w.Step();
  EXPECT_EQ(b->phase, BomberlienBombTask::kBlast) << "off the field reads as a wall: no floor to lie on";
  const ArmRecord r = RunBlast(w);
  EXPECT_EQ(std::memcmp(before.bombed, w.Layer().bombed, sizeof before.bombed), 0);
  EXPECT_EQ(std::memcmp(before.tiles, w.Layer().tiles, sizeof before.tiles), 0);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(r.Reach(d), 0) << "arms off the field are born dead";
}

TEST(Bombs, AFullHazardLayerRefusesBombsAndArmsWithoutLeavingAMark) {
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity - 1; ++i) {
    auto* c = new Character(-1, 0, 0);
    c->hitShape = 0;
    c->CharRegist(7);
  }
  BomberlienBombTask* b = LayAt(w, 10, 7);  // the last slot
  ASSERT_EQ(UpdateLayers[7].count, kLayerCapacity);
  EXPECT_EQ(BomberlienBombTask::Lay(200, 280, &w.map, 0), nullptr) << "no room";
  EXPECT_EQ(w.Layer().bombed[FieldWorld::Index(5, 7)], 0) << "the refused bomb left no mark";
  EXPECT_EQ(RefusedTaskCount(), 0) << "and is gone, not kept";
  w.Layer().bombed[b->tile] = 0;
  w.Step(40);
  EXPECT_TRUE(TasksOf<BombFireTask>(7).empty()) << "its arms found no room";
  EXPECT_TRUE(TasksOf<BomberlienBombTask>(7).empty()) << "the blast still ends";
  EXPECT_EQ(UpdateLayers[7].count, kLayerCapacity - 1);
}

}  // namespace
