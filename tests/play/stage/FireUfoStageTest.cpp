// The fire UFO on a story stage of kind 22, run by the real program frame by frame with the play
// invariants checked after each: it comes while the flow holds before play, drops eight fire shots on
// free floor, leaves, and comes back for eight more once the aliens left fall to its strength of 2.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "play/FireUfoTask.h"
#include "play/PlayTestSupport.h"
#include "play/StageFixture.h"
#include "play/StageStartTask.h"
#include "play/aliens/AlienFactory.h"
#include "play/projectiles/FireTask.h"
#include "support/MapFixture.h"

namespace {

using play_test::StageFlow;
using play_test::TasksOf;

class FireUfoStage : public play_test::StageFixture {
 protected:
  void SetUp() override {
    testing_support::MapFixture m;
    m.name = "f22";
    m.kind = 22;
    m.next = "f23";
    m.music = "bgm6";
    m.pictures = play_test::AllAlienPictures();
    m.pictures.push_back("ufo");
    data_.Write(m);
  }

  static FireUfoTask* Ufo() {
    const std::vector<FireUfoTask*> ufos = TasksOf<FireUfoTask>(8);
    return ufos.empty() ? nullptr : ufos.front();
  }

  // Of the opaque pixels in rows 40-79 of the body cell at (0, srcY), the share the last picture shows
  // unchanged with the cell's top-left at (x, y).
  double BodyRowsShown(GraphicHandle picture, int srcY, int x, int y) {
    int opaque = 0, same = 0;
    for (int cy = 40; cy < 80; ++cy) {
      for (int cx = 0; cx < 120; ++cx) {
        const uint32_t p = platform::ReadPixel(picture, cx, srcY + cy);
        if (p == 0x00FF00u) continue;
        ++opaque;
        same += H().Pixel(x + cx, y + cy) == p ? 1 : 0;
      }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
  }
};

TEST_F(FireUfoStage, ItDropsEightFiresLeavesAndComesBackWhenTwoAliensAreLeft) {
  Start("f22");
  RunUntil([] { return Ufo() != nullptr; }, 1000, "the UFO comes");
  ASSERT_EQ(StageFlow()->phase, StageFireUfo);
  FireUfoTask* ufo = Ufo();
  EXPECT_EQ(ufo->strength, 2);
  EXPECT_EQ(ufo->ownsPicture, 0) << "the stage lists the UFO's sheet";
  EXPECT_EQ(ufo->picture, Map()->FindGraphic("ufo"));
  EXPECT_GT(ufo->picture, 0);
  const int playerTile = play_test::CentreTile(*Player());
  RunUntil([&] { return ufo->phase == FireUfoTask::kBombing; }, 200, "the UFO stops over the field");
  Run(1);
  // The saucer shows in the view: the lower half of its body cell (the hatch covers the upper middle).
  const int sx = static_cast<int>(ufo->x) - ViewOffset.x, sy = static_cast<int>(ufo->y) - ViewOffset.y;
  EXPECT_GT(BodyRowsShown(ufo->picture, ufo->srcY, sx, sy), 0.9);

  // This test brings its own four walkers in place of the stage's own line-up, before play opens (the
  // flow counts the aliens left from its entry then, and the UFO looks at that count in the same frame).
  ASSERT_EQ(StageFlow()->phase, StageFireUfo);
  KeepOnly({});
  std::vector<Alien*> walkers;
  for (int slot = 0; slot < 4; ++slot) walkers.push_back(PlaceAlien(0, slot, Map()));
  for (Alien* a : walkers) ASSERT_NE(a, nullptr);
  StageFlow()->notPlaced = StageFlow()->entryCount - 1 - 4;
  ParkAll();
  // Play opens while the UFO is still at work.
  RunUntil([] { return StageState.stageGo == 1; }, 400, "play opens");
  ASSERT_EQ(StageState.aliensLeft, 4);

  // The first visit: eight shots on eight free floor tiles, never the player's; then it waits out of view.
  RunUntil([&] { return ufo->phase == FireUfoTask::kWaiting; }, 400, "the UFO leaves");
  ASSERT_EQ(ufo->targetCount, 8);
  const std::set<int> first(ufo->targets, ufo->targets + 8);
  EXPECT_EQ(first.size(), 8u);
  for (int t : first) EXPECT_NE(t, playerTile);
  RunUntil([] { return StageState.fireCount == 8; }, 200, "the eight shots land as fires");
  Run(12);
  for (int t : first) {
    EXPECT_EQ(Layer().burning[t], Layer().TileClassOf(t) == kTileFloor ? 1 : 0)
        << "tile " << t << " burns unless the walls around a parked alien put it out";
  }
  // A burning fire shows on its tile.
  for (int t : first) {
    if (!Layer().burning[t]) continue;
    const uint32_t pixel = H().Pixel((t % 21) * 40, (t / 21) * 40 + 6);
    EXPECT_NE(pixel, testing_support::FixtureTileColour(1)) << t;
    EXPECT_GT((pixel >> 16) & 255, pixel & 255) << "fire colours on tile " << t;
  }

  Run(200);
  EXPECT_EQ(ufo->phase, FireUfoTask::kWaiting) << "four aliens left: more than its strength";
  KeepOnly({walkers[0], walkers[1], walkers[2]});
  Run(50);
  EXPECT_EQ(ufo->phase, FireUfoTask::kWaiting) << "three left";
  EXPECT_EQ(ufo->secondVisit, 0);
  KeepOnly({walkers[0], walkers[1]});
  Run(1);
  EXPECT_EQ(ufo->phase, FireUfoTask::kDescent);
  EXPECT_EQ(ufo->secondVisit, 1);

  // The second visit: eight more on tiles not bombed before, then it is gone.
  std::set<int> all = first;
  int dropped = 8;
  RunUntil(
      [&] {
        FireUfoTask* u = Ufo();
        if (u == nullptr) return true;
        dropped = u->targetCount;
        all.insert(u->targets, u->targets + u->targetCount);
        return false;
      },
      800, "the UFO leaves for good");
  EXPECT_EQ(dropped, 16);
  EXPECT_EQ(all.size(), 16u);
  ASSERT_NE(StageFlow(), nullptr);
  EXPECT_EQ(StageFlow()->phase, StagePlay) << "the stage goes on";
  EXPECT_EQ(Player()->hp, 3) << "no shot fell on the player";
  EXPECT_EQ(H().CloseAndWait(), 0);
}

}  // namespace
