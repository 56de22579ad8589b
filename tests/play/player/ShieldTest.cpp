// The shield: opening, blocking, draining, closing and recharging, and a scripted player's shield.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "play/PlayerTask.h"
#include "play/ShieldTask.h"

using player_tests::Field;
using player_tests::Plays;
using player_tests::StandInHazard;

namespace {

// Returns the one shield on update layer 5, or null when there is none or more than one, so a
// duplicate shield also fails the tests.
ShieldTask* TheShield() {
  const auto shields = player_tests::TasksOf<ShieldTask>(5);
  return shields.size() == 1 ? shields[0] : nullptr;
}

TEST(ShieldTest, HoldingTheKeyOpensTheShieldInSixFramesAndItBlocksFromTheSecond) {
  Field field(10);
  field.AddPlayer();
  // A bullet inside the shield's circle but clear of the player.
  new StandInHazard(440, 297, 6, 6, 6);
  // One frame first, so the player has made its shield before the key goes down.
  field.Run(1);
  ShieldTask* shield = TheShield();
  ASSERT_NE(shield, nullptr);
  field.Hold(KeyCode::A);
  // The radius grows 6 a frame and stops at 35; in this layout, blocking begins once it reaches
  // 18.
  const int radius[] = {6, 12, 18, 24, 30, 35, 35};
  const int blocked[] = {0, 0, 1, 1, 1, 1, 1};
  for (int frame = 0; frame < 7; ++frame) {
    field.Run(1);
    EXPECT_EQ(shield->width, radius[frame]) << "frame " << frame + 1;
    EXPECT_EQ(StageState.shieldBlocked, blocked[frame]) << "frame " << frame + 1;
  }
  EXPECT_EQ(Plays(SoundEffect::Shield), 1);
  EXPECT_EQ(shield->x, 420);
  EXPECT_EQ(shield->y, 300) << "centred on the player";
}

TEST(ShieldTest, ATappedKeyOpensItForOneFrameWithoutBlocking) {
  Field field(10);
  field.AddPlayer();
  new StandInHazard(440, 297, 6, 6, 6);
  field.Run(1);
  // A tap holds the key for a single frame, so the shield closes again at once and its 120-frame
  // recharge wait starts from that close.
  field.Tap(KeyCode::A);
  field.Run(3);
  ShieldTask* shield = TheShield();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->width, 0);
  EXPECT_EQ(StageState.shieldBlocked, 0);
  EXPECT_EQ(shield->rechargeWait, 120 - 4) << "the wait started when the shield closed";
}

TEST(ShieldTest, AFullGaugeLastsItsCharactersTimeThenRechargesAfterTheDelay) {
  struct Case {
    int character;
    int cheat5;
    int openFrames;
    int delay;
    int refill;
  };
  // A full gauge of 100 lasts 150 frames for Kyo and 100 for Kebiishi. Cheat 5 cuts the recharge
  // delay from 120 to 40 frames and the refill from 200 to 50.
  const Case cases[] = {{Kyo, 0, 150, 120, 200}, {Kebiishi, 0, 100, 120, 200}, {Kyo, 1, 150, 40, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character * 10 + c.cheat5);
    Field field(10);
    RunState.character = c.character;
    CheatFlags[5] = static_cast<uint8_t>(c.cheat5);
    field.AddPlayer();
    field.Run(1);
    ShieldTask* shield = TheShield();
    ASSERT_NE(shield, nullptr);
    field.Hold(KeyCode::A);
    int drained = 0;
    while (shield->gauge > 0 && drained < 400) {
      field.Run(1);
      ++drained;
    }
    EXPECT_NEAR(drained, c.openFrames, 1);
    // Empty: it closes by 6 a frame though the key is still held, and turns red.
    EXPECT_EQ(shield->red, 133);
    EXPECT_EQ(shield->green, 33);
    // Six frames at 6 a frame take the width from 35 past 0, where it stays.
    field.Run(6);
    EXPECT_EQ(shield->width, 0);
    EXPECT_EQ(shield->hitShape, 0);
    field.Release(KeyCode::A);
    field.Run(c.delay - 2);
    // Checked short of the delay's end, so the gauge must still be empty here.
    EXPECT_EQ(shield->gauge, 0) << "no recharge during the delay";
    int refill = 0;
    while (shield->gauge < 100 && refill < 400) {
      field.Run(1);
      ++refill;
    }
    EXPECT_NEAR(refill, c.refill, 1);
    EXPECT_EQ(shield->gaugeAlpha, 245) << "the ring starts to fade in the frame the gauge is full";
    field.Run(30);
    EXPECT_EQ(shield->gaugeAlpha, 0) << "the ring fades once full";
  }
}

TEST(ShieldTest, NoShieldBeforeStageTenNorForAScriptedKebiishi) {
  {
    Field field(9);
    field.AddPlayer();
    field.Run(1);
    EXPECT_EQ(TheShield(), nullptr);
  }
  {
    // A scripted scene: both players are made directly and share one input word, yet only Kyo gets
    // a shield, even though Kebiishi registers first.
    Field field(210);
    RunState.shieldUnlocked = 1;
    int32_t word = 0;
    auto* kebiishi = new PlayerTask(200, 200, kDirDown, &word, Kebiishi, field.Map());
    kebiishi->CharRegist(1);
    auto* kyo = new PlayerTask(280, 200, kDirDown, &word, Kyo, field.Map());
    kyo->CharRegist(1);
    field.Run(1);
    ASSERT_NE(TheShield(), nullptr) << "one shield, Kyo's";
    EXPECT_EQ(kyo->shield, TheShield());
    EXPECT_EQ(kebiishi->shield, nullptr);
  }
}

TEST(ShieldTest, AScriptedPlayersShieldClosesOnceThatPlayerIsGone) {
  Field field(210);
  RunState.shieldUnlocked = 1;
  // The script's word holds the shield key, so the shield opens with no keyboard key held.
  int32_t word = KeyConfig.padShield;
  auto* kyo = new PlayerTask(400, 280, kDirDown, &word, Kyo, field.Map());
  kyo->CharRegist(1);
  field.Run(8);
  ShieldTask* shield = TheShield();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->width, 35) << "the player's word holds the shield key";
  // The script deletes its player; its word still carries the shield bit.
  word |= 1 << 28;
  field.Run(1);
  // Within one frame the player is either off layer 1 already or marked dead; eight frames later
  // it is gone.
  EXPECT_TRUE(player_tests::TasksOf<PlayerTask>(1).empty() || player_tests::TasksOf<PlayerTask>(1)[0]->dead);
  field.Run(8);
  EXPECT_TRUE(player_tests::TasksOf<PlayerTask>(1).empty());
  ASSERT_EQ(TheShield(), shield) << "the shield outlives the player";
  EXPECT_EQ(shield->width, 0) << "a shield without its player reads the key as not held";
}

}  // namespace
