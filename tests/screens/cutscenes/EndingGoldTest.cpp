// The golden alien of the arcade ending, built in a running scene as its script builds it: still until
// word 1, then 120 frames of blinking, the burst with its sound, explosion and shake, 120 frames unseen,
// and word 2.
#include <gtest/gtest.h>

#include "EndingsFixture.h"
#include "framework/Sound.h"
#include "platform/SoundLog.h"
#include "play/Effects.h"
#include "screens/cutscenes/EndingGoldTask.h"

namespace endings_test {
namespace {

int DefeatPlays() {
  int n = 0;
  for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::StartSound)) {
    n += e.handle == SoundEffect::effectHandles[SoundEffect::Defeat] ? 1 : 0;
  }
  return n;
}

// Where the alien's cell shows on screen at rest: its position minus the view offset, 20 pixels up.
constexpr int kCellLeft = 400 - 20, kCellTop = 160 - 20 - 20;

// Counts the cell's opaque pixels that the screen shows exactly.
int CellPixelsShown(const EndingScene& scene) {
  int shown = 0;
  for (int cy = 0; cy < 60; cy += 2) {
    for (int cx = 0; cx < 40; cx += 2) {
      const uint32_t cell = scene.PicturePixel("alien25", 120 + cx, cy);
      if (cell == kKeyGreen) continue;
      shown += scene.Pixel(kCellLeft + cx, kCellTop + cy) == cell ? 1 : 0;
    }
  }
  return shown;
}

TEST(EndingGoldTest, BlinksBurstsStaysUnseenAndAnswersTwo) {
  EndingScene scene("aend1");
  ASSERT_TRUE(scene.Loaded());
  ASSERT_GT(scene.map.FindGraphic("alien25"), 0);
  int32_t word = 0;
  auto* gold = new EndingGoldTask(&scene.map, &word);
  EXPECT_EQ(gold->x, 400);
  EXPECT_EQ(gold->y, 160);
  EXPECT_EQ(gold->srcX, 120);
  EXPECT_EQ(gold->srcY, 0);
  scene.Run(50);
  EXPECT_EQ(gold->phase, 0);
  EXPECT_EQ(gold->drawLayer, 11);
  const int opaque = CellPixelsShown(scene);
  EXPECT_GT(opaque, 100) << "the golden alien stands in view";

  platform::RecordedSounds().Clear();
  word = 1;
  scene.Run(1);
  EXPECT_EQ(gold->phase, 1);
  // Blinking: hidden while its frame mod 4 is below 2.
  for (int frame = 1; frame < 120; ++frame) {
    scene.Run(1);
    const bool hidden = frame % 4 < 2;
    ASSERT_EQ(gold->drawLayer, hidden ? 0 : 11) << "frame " << frame;
    ASSERT_EQ(CellPixelsShown(scene) == opaque, !hidden) << "frame " << frame;
  }
  EXPECT_EQ(DefeatPlays(), 0);
  EXPECT_TRUE(LiveTasks<ExplodeEffectTask>().empty());

  scene.Run(1);  // frame 120: the burst
  EXPECT_EQ(gold->phase, 2);
  EXPECT_EQ(gold->drawLayer, 0);
  EXPECT_EQ(DefeatPlays(), 1);
  const std::vector<ExplodeEffectTask*> bursts = LiveTasks<ExplodeEffectTask>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->x, 420);
  EXPECT_EQ(bursts[0]->y, 180);
  const std::vector<ShakeScreenTask*> shakes = LiveTasks<ShakeScreenTask>();
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0]->duration, 10);
  EXPECT_EQ(shakes[0]->amplitude, 8);

  // Unseen for 120 frames after the burst, then word 2 and gone.
  for (int frame = 1; frame < 120; ++frame) {
    scene.Run(1);
    ASSERT_EQ(gold->dead, 0) << "frame " << frame;
    ASSERT_EQ(gold->drawLayer, 0);
    ASSERT_EQ(word, 1);
  }
  EXPECT_EQ(ViewOffset.x, 20) << "the shake is over";
  EXPECT_EQ(CellPixelsShown(scene), 0);
  scene.Run(1);
  EXPECT_EQ(word, 2);
  EXPECT_TRUE(LiveTasks<EndingGoldTask>().empty());
  EXPECT_EQ(DefeatPlays(), 1);
}

}  // namespace
}  // namespace endings_test
