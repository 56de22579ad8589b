// Digging and filling the tile ahead, the grids that refuse it, and the flash fill.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/Effects.h"
#include "play/PlayerTask.h"

using player_tests::Field;
using player_tests::Plays;
using player_tests::StandInAlien;

namespace {

// Tiles are indexed row by row over 21 columns, so Tile(10, 8) is 8 * 21 + 10 = 178.
int Tile(int col, int row) { return row * 21 + col; }
const int kAhead = Tile(10, 8);  // the tile below the start tile; the player starts facing down

// Frames of held digging until the tile ahead shows a complete hole.
int FramesToDigAHole(Field& field) {
  field.Hold(KeyCode::X);
  for (int frame = 1; frame <= 200; ++frame) {
    field.Run(1);
    if (field.Layer().tiles[kAhead] == 15) return frame;
  }
  return -1;
}

TEST(PlayerDigTest, AHoleTakesSixtyFramesAndKebiishiDigsFaster) {
  struct Case {
    int character;
    int frames;
  };
  // Kyo needs 60 frames and Kebiishi 41 to reach the complete hole. In both cases the depth ends
  // at 60 or more.
  for (const Case c : {Case{Kyo, 60}, Case{Kebiishi, 41}}) {
    SCOPED_TRACE(c.character);
    Field field(4);
    RunState.character = c.character;
    PlayerTask* p = field.AddPlayer();
    EXPECT_EQ(FramesToDigAHole(field), c.frames);
    EXPECT_GE(field.Layer().holeDepth[kAhead], 60);
    EXPECT_EQ(Plays(SoundEffect::Dig), 3) << "the art changes at depths 10, 35 and 60";
    EXPECT_EQ(player_tests::TasksOf<DigEffectTask>(8).size(), 4u) << "four particles of the last change live on";
    EXPECT_EQ(p->srcX == 240 || p->srcX == 280, true) << "the digging pose";
    EXPECT_EQ(p->y, 280) << "digging keeps the player standing";
  }
}

TEST(PlayerDigTest, TheArtFollowsTheDepthAndFillingClosesTheHoleAgain) {
  Field field(4);
  field.AddPlayer();
  field.Hold(KeyCode::X);
  // Holding the dig key adds one depth per frame here, so depth equals frames run. The art is id 1
  // below 10, 13 from 10, 14 from 35 and 15 from 60.
  const std::pair<int, uint8_t> digging[] = {{9, 1}, {10, 13}, {34, 13}, {35, 14}, {59, 14}, {60, 15}};
  int frame = 0;
  for (const auto& [depth, id] : digging) {
    field.Run(depth - frame);
    frame = depth;
    EXPECT_EQ(field.Layer().holeDepth[kAhead], depth);
    EXPECT_EQ(field.Layer().tiles[kAhead], id) << "at depth " << depth;
  }
  field.Release(KeyCode::X);
  field.Hold(KeyCode::C);
  // Filling removes one depth per frame: 60 becomes 10 after 50 frames. One more frame gives 9 and
  // floor art. Twenty more frames leave the depth at 0 rather than below it.
  field.Run(50);
  EXPECT_EQ(field.Layer().holeDepth[kAhead], 10);
  EXPECT_EQ(field.Layer().tiles[kAhead], 13);
  field.Run(1);
  EXPECT_EQ(field.Layer().tiles[kAhead], 1) << "floor art again below depth 10";
  field.Run(20);
  EXPECT_EQ(field.Layer().holeDepth[kAhead], 0);
  EXPECT_EQ(field.Layer().tiles[kAhead], 1);
}

TEST(PlayerDigTest, AnAlienOnTheTileOrWorkingOnItRefusesTheDig) {
  for (bool presence : {true, false}) {
    SCOPED_TRACE(presence ? "presence" : "busy");
    Field field(4);
    PlayerTask* p = field.AddPlayer();
    auto* alien = new StandInAlien(10, 8, field.Map());
    alien->marksPresence = presence;
    if (!presence) {
      // An alien filling the tile marks it busy during its update, after the player's.
      struct BusyMarker : Character {
        explicit BusyMarker(LayerData* l) : Character(-1, 0, 0), layer(l) {
          hitShape = 0;
          CharRegist(2);
        }
        void Update() override { layer->busy[kAhead] = 1; }
        void Draw() override {}
        LayerData* layer;
      };
      new BusyMarker(&field.Layer());
    }
    field.Run(1);  // the grids hold what the aliens marked in the frame before
    field.Hold(KeyCode::X);
    field.Run(40);
    // Both the presence mark and the busy mark refuse all 40 frames of digging: no depth, no dig
    // count and no sound.
    EXPECT_EQ(field.Layer().holeDepth[kAhead], 0);
    EXPECT_EQ(p->digFrames, 0);
    EXPECT_EQ(Plays(SoundEffect::Dig), 0);
    EXPECT_EQ(field.Layer().presence[kAhead], presence ? 1 : 0) << "the grid as the alien left it";
  }
}

TEST(PlayerDigTest, ShotsWaitWhileDiggingChangesTheDepth) {
  Field field(4);
  PlayerTask* p = field.AddPlayer();
  field.Hold(KeyCode::X);
  // Five frames of digging leave the depth changing, so the Z tap fires nothing and the gauge
  // stays at 6.
  field.Run(5);
  field.Tap(KeyCode::Z);
  EXPECT_EQ(StageState.shotGauge, 6) << "no shot while the depth changes";
  EXPECT_EQ(Plays(SoundEffect::Shot), 0);
  // At depth 70 the dig stops changing anything and the count resets: shots work again.
  field.Run(70);
  EXPECT_EQ(field.Layer().holeDepth[kAhead], 70);
  EXPECT_EQ(p->digFrames, 0);
  field.Tap(KeyCode::Z);
  EXPECT_EQ(StageState.shotGauge, 5);
  EXPECT_EQ(Plays(SoundEffect::Shot), 1);
}

TEST(PlayerDigTest, TheFlashFillClosesEveryHoleWithinTenFrames) {
  Field field(16);
  field.AddPlayer();
  LayerData& layer = field.Layer();
  struct Hole {
    int tile;
    uint8_t row1;  // a tile of the sheet's second row
    int depth;
    int after;
    uint8_t id;
  };
  // For a tile of the sheet's second row, the hole art sits 16 ids further on: floor 17 shows 31
  // at depth 65, where floor 1 would show 15. The flash fill takes depths 70, 40 and 12 down to 7,
  // leaves depth 5 as it is, and leaves the undug wall tile (0, 0) at id 2.
  const Hole holes[] = {{Tile(3, 3), 0, 70, 7, 1}, {Tile(4, 3), 0, 40, 7, 1}, {Tile(5, 3), 0, 12, 7, 1},
                        {Tile(6, 3), 0, 5, 5, 1},  {Tile(7, 3), 1, 65, 7, 17}, {Tile(0, 0), 0, 0, 0, 2}};
  for (const Hole& h : holes) {
    if (h.row1) layer.tiles[h.tile] = 17;
    // AddDig takes screen coordinates, so the tile centre has the view offset subtracted.
    if (h.depth > 0) layer.AddDig((h.tile % 21) * 40 + 20 - ViewOffset.x, (h.tile / 21) * 40 + 20 - ViewOffset.y, h.depth);
  }
  ASSERT_EQ(layer.tiles[Tile(7, 3)], 31);
  // Exactly 60 energy is enough, and the flash spends all of it.
  StageState.energy = 60;
  field.Hold(KeyCode::D);
  field.Run(1);
  field.Release(KeyCode::D);
  EXPECT_EQ(StageState.energy, 0);
  EXPECT_EQ(Plays(SoundEffect::Flash), 1);
  EXPECT_EQ(player_tests::TasksOf<FlashScreenTask>(8).size(), 1u);
  EXPECT_EQ(layer.holeDepth[Tile(3, 3)], 70) << "the press frame itself changes nothing";
  // The dig sound marks the frames in which some depth falls past 60, 35 or 10.
  const bool digSound[10] = {false, false, true, false, false, false, true, false, false, true};
  for (int frame = 0; frame < 10; ++frame) {
    const int before = Plays(SoundEffect::Dig);
    field.Run(1);
    // The flash runs for frames 1 to 9 after the press and is off on frame 10.
    EXPECT_EQ(StageState.flashRunning, frame < 9 ? 1 : 0) << "frame " << frame + 1;
    EXPECT_EQ(Plays(SoundEffect::Dig) - before, digSound[frame] ? 1 : 0) << "frame " << frame + 1;
  }
  for (const Hole& h : holes) {
    EXPECT_EQ(layer.holeDepth[h.tile], h.after) << "tile " << h.tile;
    EXPECT_EQ(layer.tiles[h.tile], h.id) << "tile " << h.tile;
  }
}

TEST(PlayerDigTest, TheFlashFillNeedsSixtyEnergyAndTheAbility) {
  struct Case {
    int kind;
    double energy;
    bool starts;
  };
  // Kind 16 refuses at 59.9 energy and starts at 60. Kind 15 refuses even with 100 energy.
  for (const Case c : {Case{16, 59.9, false}, Case{15, 100, false}, Case{16, 60, true}}) {
    SCOPED_TRACE(c.kind);
    Field field(c.kind);
    field.AddPlayer();
    // The point (420, 140) is the centre of Tile(10, 3). A started flash takes its depth of 60
    // down to 7 within the ten frames; otherwise it stays at 60.
    field.Layer().AddDig(420 - ViewOffset.x, 140 - ViewOffset.y, 60);
    StageState.energy = c.energy;
    field.Tap(KeyCode::D);
    field.Run(10);
    EXPECT_EQ(Plays(SoundEffect::Flash), c.starts ? 1 : 0);
    EXPECT_EQ(field.Layer().holeDepth[Tile(10, 3)], c.starts ? 7 : 60);
  }
}

}  // namespace
