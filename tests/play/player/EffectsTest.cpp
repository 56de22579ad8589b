// The short-lived visual effects: fading copies, dirt, explosions, the flash and the shake.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestSupport.h"
#include "framework/GameState.h"
#include "play/Effects.h"

namespace {

// Each test starts and ends with a call that restores program state. This matters because tests
// here create tasks with new and leave them registered in the draw and update layers.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::RestoreWholeProgramState(); }
  void TearDown() override { testing_support::RestoreWholeProgramState(); }
};

// A task that only fills a layer slot.
struct Filler : Character {
  // Registers itself in the given layer through CharRegist and draws nothing, so each Filler only
  // raises that layer's task count.
  explicit Filler(int layer) : Character(-1, 0, 0) { CharRegist(layer); }
  void Draw() override {}
};

TEST_F(EffectsTest, AnAfterimageFadesInEvenStepsAndLeavesTheDrawListsWhenDone) {
  // The expected alpha falls by 6 per update: 54 after the first update and 0 after the tenth. The
  // eleventh update finds it spent, marks it dead and drops its draw layer to 0.
  auto* image = new AfterimageTask(100, 100, 20, 20, 280, 20, 0, 2, 60, 10);
  EXPECT_EQ(image->drawLayer, 10);
  for (int update = 1; update <= 10; ++update) {
    // The lists are cleared before each update, so InDrawnList only sees what that single update
    // registered.
    ClearDrawLists();
    image->Update();
    EXPECT_EQ(image->alpha, 60 - 6 * update) << "update " << update;
    EXPECT_EQ(image->dead, 0);
    EXPECT_TRUE(player_tests::InDrawnList(image));
  }
  ClearDrawLists();
  image->Update();
  EXPECT_EQ(image->dead, 1);
  EXPECT_EQ(image->drawLayer, 0);
  EXPECT_FALSE(player_tests::InDrawnList(image));

  // With -1 as the last argument the afterimage goes to draw layer 5 and keeps alpha 255 through
  // 500 updates without dying.
  auto* lasting = new AfterimageTask(0, 0, 20, 20, 0, 0, 0, 1, 255, -1);
  EXPECT_EQ(lasting->drawLayer, 5);
  for (int i = 0; i < 500; ++i) lasting->Update();
  EXPECT_EQ(lasting->alpha, 255);
  EXPECT_EQ(lasting->dead, 0);
}

TEST_F(EffectsTest, AfterimagesSpillIntoTheOverflowLayers) {
  struct Case {
    int fill8, fill9, fill10, fill11, fill12;
    int layer;
  };
  // Layer 8 takes the afterimage while it holds fewer than 750 tasks; 749 stays on 8, while 750 or
  // 760 moves on to 9. Layers 9 to 11 pass it on once they hold 799. Layer 12 is the last one and
  // takes it even at 799.
  const Case cases[] = {
      {749, 0, 0, 0, 0, 8},      {750, 0, 0, 0, 0, 9},     {760, 0, 0, 0, 0, 9},
      {750, 799, 0, 0, 0, 10},   {750, 799, 799, 0, 0, 11}, {750, 799, 799, 799, 0, 12},
      {750, 799, 799, 799, 799, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // Clearing every character between cases keeps one case's fillers from counting toward the
    // next case's layers.
    DeleteAllCharacters();
    const int fills[5] = {c.fill8, c.fill9, c.fill10, c.fill11, c.fill12};
    for (int l = 0; l < 5; ++l) {
      for (int i = 0; i < fills[l]; ++i) new Filler(8 + l);
    }
    auto* image = new AfterimageTask(0, 0, 20, 20, 0, 0, 0, 2, 60, 10);
    EXPECT_EQ(image->updateLayer, c.layer);
  }
  DeleteAllCharacters();
}

TEST_F(EffectsTest, AFlashHoldsThenHalvesUntilItIsFaint) {
  struct Case {
    int hold;
    std::vector<int> drawn;
  };
  // The intensity holds at 255 for hold + 1 drawn updates, then halves by integer division (255,
  // 127, 63, 31, 15, 7). The flash is gone before any smaller value is drawn.
  const Case cases[] = {{0, {255, 127, 63, 31, 15, 7}}, {1, {255, 255, 127, 63, 31, 15, 7}},
                        {3, {255, 255, 255, 255, 127, 63, 31, 15, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    auto* flash = new FlashScreenTask(c.hold);
    EXPECT_EQ(flash->drawLayer, 2);
    std::vector<int> drawn;
    // The 50-entry cap turns a flash that never dies into a failed comparison instead of an
    // endless loop.
    while (!flash->dead && drawn.size() < 50) {
      ClearDrawLists();
      flash->Update();
      if (player_tests::InDrawnList(flash)) drawn.push_back(flash->intensity);
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(EffectsTest, AShakeMovesTheCameraOnEvenFramesAndPutsItBack) {
  auto map = player_tests::MemoryField(4);
  for (int shake = 0; shake < 20; ++shake) {
    // The camera rests at (20, 20). Over 20 shakes, every even frame before the tenth must stay
    // within 16 to 24 on both axes. Frame 10 puts the camera back and ends the task.
    auto* s = new ShakeScreenTask(10, 4, map.get());
    EXPECT_EQ(s->amplitude, 8);
    for (int frame = 0; frame <= 10; ++frame) {
      const int beforeX = map->cameraX, beforeY = map->cameraY;
      s->Update();
      EXPECT_EQ(ViewOffset.x, map->cameraX);
      EXPECT_EQ(ViewOffset.y, map->cameraY);
      EXPECT_EQ(map->layers[0].scrollX, map->cameraX) << "the tile layer moves with the sprites";
      if (frame == 10) {
        EXPECT_EQ(map->cameraX, 20);
        EXPECT_EQ(map->cameraY, 20);
        EXPECT_EQ(s->dead, 1);
      } else if (frame % 2 == 0) {
        EXPECT_GE(map->cameraX, 16);
        EXPECT_LE(map->cameraX, 24);
        EXPECT_GE(map->cameraY, 16);
        EXPECT_LE(map->cameraY, 24);
        EXPECT_EQ(s->dead, 0);
      } else {
        EXPECT_EQ(map->cameraX, beforeX) << "odd frames keep the camera";
        EXPECT_EQ(map->cameraY, beforeY);
      }
    }
    // The shake only moves the camera and the tile layer's scroll; it never registers itself for
    // drawing.
    EXPECT_FALSE(player_tests::InDrawnList(s));
  }
  DeleteAllCharacters();
}

TEST_F(EffectsTest, AnExplosionGrowsKeepsItsAlphaThenFadesOutInElevenUpdates) {
  auto* boom = new ExplodeEffectTask(200, 200);
  // Alpha holds at 40 for seven updates, then drops by 10 per update to reach 0 on the eleventh,
  // which is also the update that kills it.
  const int alphas[] = {40, 40, 40, 40, 40, 40, 40, 30, 20, 10, 0};
  double lastScale = boom->scale;
  for (int update = 0; update < 11; ++update) {
    EXPECT_EQ(boom->dead, 0);
    boom->Update();
    EXPECT_EQ(boom->alpha, alphas[update]) << "update " << update + 1;
    EXPECT_GT(boom->scale, lastScale);
    lastScale = boom->scale;
  }
  EXPECT_EQ(boom->dead, 1);
  // Each update adds 0.25 less 0.02 times the number of earlier updates: 0.25, 0.23, down to 0.05,
  // all positive. From 0.25 this gives 0.25 + 2.75 - 1.1 = 1.9.
  EXPECT_NEAR(boom->scale, 0.25 + 0.25 * 11 - 0.02 * 55, 1e-9);
}

TEST_F(EffectsTest, ASmallExplosionChainMakesOneLinkPerCountEightFramesApart) {
  // The second link appears on the ninth update. The first link is drawn for 11 updates, then dies
  // on the twelfth.
  auto* first = new ExplodeSmallEffectTask(300, 300, 1, 8);
  int drawnFrames = 0;
  for (int update = 0; update < 12; ++update) {
    ClearDrawLists();
    first->Update();
    if (player_tests::InDrawnList(first)) ++drawnFrames;
    const auto links = player_tests::TasksOf<ExplodeSmallEffectTask>(8);
    EXPECT_EQ(links.size(), update < 8 ? 1u : 2u) << "update " << update + 1;
  }
  EXPECT_EQ(first->dead, 1);
  EXPECT_EQ(drawnFrames, 11) << "cells 80 to 280, then gone";
  // The new link has no further links to spawn, lies within 40 pixels of the first on each axis,
  // and ends on its first update without being drawn.
  ExplodeSmallEffectTask* next = player_tests::TasksOf<ExplodeSmallEffectTask>(8)[1];
  EXPECT_EQ(next->remaining, 0);
  EXPECT_LE(std::abs(next->x - 300), 40);
  EXPECT_LE(std::abs(next->y - 300), 40);
  ClearDrawLists();
  next->Update();
  EXPECT_EQ(next->dead, 1) << "the last link ends at once";
  EXPECT_FALSE(player_tests::InDrawnList(next));
}

TEST_F(EffectsTest, DirtParticlesTurnByTheirDirectionAndFadeInThirteenUpdates) {
  struct Case {
    double vx, vy, rotation;
  };
  // The rotation follows the velocity's quadrant: up-left 0, up-right pi/2, down-right pi,
  // down-left 3 pi/2. Zero velocity falls into the down-left case.
  const Case cases[] = {{-2, -2, 0}, {2, -2, M_PI / 2}, {2, 2, M_PI}, {-2, 2, 3 * M_PI / 2}, {0, 0, 3 * M_PI / 2}};
  for (const Case& c : cases) {
    auto* dirt = new DigEffectTask(100, 100, c.vx, c.vy, nullptr);
    EXPECT_EQ(dirt->rotation, c.rotation);
    int updates = 0;
    while (!dirt->dead && updates < 100) {
      dirt->Update();
      ++updates;
    }
    EXPECT_EQ(updates, 13);
  }
  // One update moves the particle by its old velocity, giving (102, 98), and then damps the
  // velocity by 0.9 to (1.8, -1.8).
  auto* dirt = new DigEffectTask(100, 100, 2, -2, nullptr);
  dirt->Update();
  EXPECT_EQ(dirt->x, 102);
  EXPECT_EQ(dirt->y, 98);
  EXPECT_NEAR(dirt->vx, 1.8, 1e-12);
  EXPECT_NEAR(dirt->vy, -1.8, 1e-12);
  DeleteAllCharacters();
}

}  // namespace
