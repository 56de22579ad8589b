// Damage: hits, the invulnerable frames, death with the trembling and the soul, and being caught.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlayerTask.h"

using player_tests::Field;
using player_tests::Plays;
using player_tests::StandInAlien;
using player_tests::StandInHazard;

namespace {

// The player stands on tile (10, 7), which covers x 400 to 440 and y 280 to 320, so the 10 by 10
// hazard at (415, 295) lies inside it. Hits land on frames 1, 181 and 361, and the third takes hp
// to 0.
TEST(PlayerDamageTest, HitsAreSpacedBy180FramesAndTheThirdKillsWithASoul) {
  Field field(4);
  PlayerTask* p = field.AddPlayer();
  new StandInHazard(415, 295, 10, 10, 7);  // a hazard on the player's tile that never goes away
  field.Run(1);
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(StageState.hp, 2);
  EXPECT_EQ(Plays(SoundEffect::Damage), 1);
  field.Run(179);
  EXPECT_EQ(p->hp, 2) << "invulnerable for 180 frames";
  field.Run(1);
  EXPECT_EQ(p->hp, 1);
  field.Run(180);
  EXPECT_EQ(p->hp, 0);
  EXPECT_EQ(StageState.alive, 0);
  EXPECT_EQ(Plays(SoundEffect::Damage), 3);
  // Sixty frames of trembling in the hit-to-death cell, then the lying pose and the soul.
  for (int frame = 1; frame < 59; ++frame) {
    field.Run(1);
    EXPECT_NEAR(p->srcX, 80, 1);
    EXPECT_NEAR(p->srcY, 180, 1);
    ASSERT_TRUE(player_tests::TasksOf<PlayerSoulTask>(8).empty()) << "frame " << frame;
  }
  field.Run(1);
  EXPECT_EQ(player_tests::TasksOf<PlayerSoulTask>(8).size(), 1u);
  field.Run(1);
  EXPECT_EQ(p->srcX, 120);
  EXPECT_EQ(p->srcY, 180);
  EXPECT_EQ(Plays(SoundEffect::Damage), 3) << "no damage once dead";
}

TEST(PlayerDamageTest, TheSoulRisesFadingInAndLeavesTheTopOfTheField) {
  RestoreProgramStartState();
  // The soul rises 1.5 per update. After 17 updates y is 280 - 25.5. After 227 updates y is -60.5,
  // so its 60-pixel height ends above the field; at 226 its bottom is still at +1.
  auto* soul = new PlayerSoulTask(400, 280, nullptr, 0);
  const int cells[] = {280, 280, 280, 280, 280, 280, 280, 280, 240, 240, 240, 240, 240, 240, 240, 240, 280};
  const int flips[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 17; ++i) {
    soul->Update();
    EXPECT_EQ(soul->srcX, cells[i]) << "update " << i + 1;
    EXPECT_EQ(soul->flipX, flips[i]) << "update " << i + 1;
  }
  EXPECT_EQ(soul->y, 280 - 1.5 * 17);
  for (int i = 0; i < 100; ++i) soul->Update();
  EXPECT_EQ(soul->alpha, 180) << "fades in to 180 and stays";
  int updates = 117;
  while (!soul->dead && updates < 1000) {
    soul->Update();
    ++updates;
  }
  EXPECT_LT(soul->y + 60, 0);
  EXPECT_EQ(updates, 227) << "gone once its bottom passes the field's top";
  DeleteAllCharacters();
}

// Being caught ignores the running hurt timer: hp is forced to -1000 and the player's draw layer
// drops to 0 in the same frame.
TEST(PlayerDamageTest, AnAlienCatchesThePlayerEvenWhileInvulnerable) {
  Field field(4);
  PlayerTask* p = field.AddPlayer();
  auto* hazard = new StandInHazard(415, 295, 10, 10, 7);
  field.Run(1);
  ASSERT_EQ(p->hp, 2);
  hazard->dead = 1;
  ASSERT_GT(p->hurtTimer, 0);
  new StandInAlien(10, 7, field.Map());
  field.Run(1);
  EXPECT_EQ(p->hp, -1000);
  EXPECT_EQ(StageState.hp, -1000);
  EXPECT_EQ(StageState.alive, 0);
  EXPECT_EQ(p->drawLayer, 0) << "the player vanishes at once";
  field.Run(120);
  EXPECT_TRUE(player_tests::TasksOf<PlayerSoulTask>(8).empty()) << "a caught player gets no soul of its own";
}

TEST(PlayerDamageTest, NoDamageWhileInputIsOff) {
  Field field(4);
  PlayerTask* p = field.AddPlayer();
  // Thirty frames with the hazard present do no damage while input is off.
  StageState.inputEnabled = 0;
  new StandInHazard(415, 295, 10, 10, 6);
  field.Run(30);
  EXPECT_EQ(p->hp, 3);
  StageState.inputEnabled = 1;
  field.Run(1);
  EXPECT_EQ(p->hp, 2) << "a bullet hurts once input is on";
}

}  // namespace
