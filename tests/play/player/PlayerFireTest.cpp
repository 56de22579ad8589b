// Fires and the player, with the program running: only a burning fire hurts (not the shot in flight, not
// the igniting fire, and the shield does not help), digging the burning tile ahead puts the fire out and
// loses the dig, and a teleport's shock waves put out the burning fires around the landing tile.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayerTask.h"
#include "play/ShieldTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/FireTask.h"

using player_tests::Field;
using player_tests::Plays;

namespace {

int Tile(int col, int row) { return row * 21 + col; }

FireTask* FireOn(Field& field, int col, int row) {
  FireTask* fire = FireTask::Start(col * 40, row * 40, field.Map());
  EXPECT_NE(fire, nullptr);
  return fire;
}

TEST(PlayerFireTest, OnlyABurningFireHurtsAndTheShieldDoesNotStopIt) {
  Field field(10);
  PlayerTask* p = field.AddPlayer();  // on tile (10, 7), centre (420, 300)
  field.Hold(KeyCode::A);
  // A fire shot from straight above onto the player's own tile.
  FireBulletTask::Start(420, 100, 420, 300, field.Map());
  field.Run(60);
  EXPECT_EQ(StageState.fireCount, 0);
  EXPECT_EQ(p->hp, 3) << "a shot in flight hurts nobody";
  field.Run(1);
  ASSERT_EQ(StageState.fireCount, 1) << "it lands in its 61st frame";
  field.Run(10);
  EXPECT_EQ(p->hp, 3) << "igniting, the fire cannot touch the player yet";
  ASSERT_NE(p->shield, nullptr);
  EXPECT_EQ(p->shield->hitShape, kHitCircle) << "the shield is up";
  field.Run(1);
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(Plays(SoundEffect::Damage), 1);
  EXPECT_EQ(StageState.shieldBlocked, 0) << "the shield ignores fires";
  field.Run(179);
  EXPECT_EQ(p->hp, 2) << "the hit's invulnerable frames";
  field.Run(1);
  EXPECT_EQ(p->hp, 1) << "the fire burns on and hurts again";
}

TEST(PlayerFireTest, DiggingTheBurningTileAheadPutsTheFireOutAndLosesTheDig) {
  Field field(4);
  PlayerTask* p = field.AddPlayer();  // facing down: the tile ahead is (10, 8)
  FireTask* fire = FireOn(field, 10, 8);
  field.Run(12);
  ASSERT_EQ(fire->phase, FireTask::kBurning);
  field.Hold(KeyCode::X);
  field.Run(9);
  EXPECT_EQ(fire->phase, FireTask::kBurning) << "still floor at depth 9";
  EXPECT_EQ(field.Layer().holeDepth[Tile(10, 8)], 9);
  field.Run(1);
  EXPECT_EQ(fire->phase, FireTask::kDying) << "out as the tile shows the first hole art";
  EXPECT_EQ(field.Layer().burning[Tile(10, 8)], 0);
  EXPECT_EQ(field.Layer().holeDepth[Tile(10, 8)], 0) << "the dig went into the fire";
  EXPECT_EQ(field.Layer().tiles[Tile(10, 8)], 1);
  field.Run(10);
  EXPECT_EQ(field.Layer().tiles[Tile(10, 8)], 13) << "digging on, the hole begins again";
  field.Release(KeyCode::X);
  field.Run(3);
  EXPECT_EQ(StageState.fireCount, 0);
  EXPECT_EQ(p->hp, 3);
}

TEST(PlayerFireTest, ATeleportsShockWavesPutOutTheBurningFiresAroundTheLandingTile) {
  Field field(13);
  PlayerTask* p = field.AddPlayer();
  p->facing = kDirRight;
  StageState.energy = 60;
  // The landing tile is (16, 7), six ahead.
  FireTask* landing = FireOn(field, 16, 7);
  FireTask* above = FireOn(field, 16, 6);
  FireTask* right = FireOn(field, 17, 7);
  FireTask* beyond = FireOn(field, 18, 7);
  field.Run(12);
  FireTask* igniting = FireOn(field, 16, 8);
  field.Hold(KeyCode::S);
  field.Run(1);
  field.Release(KeyCode::S);
  ASSERT_EQ(p->x, 640);
  ASSERT_EQ(p->y, 280);
  field.Run(1);
  EXPECT_EQ(landing->phase, FireTask::kDying);
  EXPECT_EQ(above->phase, FireTask::kDying);
  EXPECT_EQ(right->phase, FireTask::kDying);
  EXPECT_EQ(beyond->phase, FireTask::kBurning) << "out of the waves' reach";
  EXPECT_EQ(igniting->phase, FireTask::kIgniting);
  field.Run(20);
  EXPECT_EQ(igniting->phase, FireTask::kBurning) << "the waves had passed before it burned";
  EXPECT_EQ(StageState.fireCount, 2);
  for (int t : {Tile(16, 7), Tile(16, 6), Tile(17, 7)}) EXPECT_EQ(field.Layer().burning[t], 0) << t;
  field.Run(60);
  EXPECT_EQ(p->hp, 3) << "nothing burns on the landing tile any more";
}

}  // namespace
