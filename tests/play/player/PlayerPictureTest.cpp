// A picture of the field: the player beside a half-dug hole under the status display.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "play/PlayerTask.h"
#include "play/StatusDispTask.h"

using player_tests::Field;

namespace {

TEST(PlayerPictureTest, ThePlayerBesideAHalfDugHoleUnderTheStatusDisplay) {
  Field field(16, {}, "town");
  RunState.score = 12340;
  RunState.lives = 4;
  int32_t bonusDone = 0;
  new StatusDispTask(16, 0, &bonusDone);
  PlayerTask* p = field.AddPlayer();
  StageState.energy = 100;
  field.Hold(KeyCode::Right);
  field.Run(1);
  field.Release(KeyCode::Right);
  field.Run(14);
  ASSERT_EQ(p->x, 440);
  field.Hold(KeyCode::X);
  field.Run(30);
  field.Release(KeyCode::X);
  field.Run(1);           // shots wait for the frame after digging
  field.Tap(KeyCode::Z);  // one pip spent
  // A short use of the shield leaves its gauge ring showing; a hit leaves two life icons.
  field.Hold(KeyCode::A);
  field.Run(20);
  field.Release(KeyCode::A);
  field.Run(20);
  p->hp = 2;
  field.Run(1);
  const int hole = 7 * 21 + 12;
  EXPECT_EQ(field.Layer().holeDepth[hole], 30);
  EXPECT_EQ(field.Layer().tiles[hole], 13);
  // The half-dug tile's art differs from plain floor at the same spot of a tile, and the bar dims the
  // top of the screen.
  EXPECT_NE(field.Harness().Pixel(480, 280), field.Harness().Pixel(320, 280));
  const uint32_t underBar = field.Harness().Pixel(600, 45);
  const uint32_t open = field.Harness().Pixel(600, 85);
  const auto brightness = [](uint32_t c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); };
  EXPECT_LT(brightness(underBar), brightness(open)) << "the bar dims the field under it";
}

}  // namespace
