// The fixture of the stage scenarios: the real program on the generated data set (with hand-made maps
// beside it), frames run one at a time with the play invariants checked after each, and helpers that
// place aliens, shoot them down and shut them away between frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"

namespace play_test {

using testing_support::ScenarioHarness;

// A test fixture that runs stage maps in the real program, headless, with helpers to drive play and
// the play invariants checked after every frame.
class StageFixture : public ::testing::Test {
 protected:
  void Start(const std::string& map, const std::function<void()>& beforeStart = nullptr) {
    ScenarioHarness::Options o = data_.On(3, map);
    o.beforeStart = beforeStart;
    harness_ = std::make_unique<ScenarioHarness>(o);
    harness_->Start();
  }

  ScenarioHarness& H() { return *harness_; }

  MapData* Map() {
    const StageStartTask* flow = StageFlow();
    if (flow != nullptr) return flow->map;
    const std::vector<PlayerTask*> players = play_test::TasksOf<PlayerTask>(1);
    return players.empty() ? nullptr : players.front()->map;
  }
  LayerData& Layer() { return Map()->layers[0]; }
  PlayerTask* Player() {
    const std::vector<PlayerTask*> players = play_test::TasksOf<PlayerTask>(1);
    return players.empty() ? nullptr : players.front();
  }

  // Runs frames one at a time, checking the play invariants after each.
  void Run(int frames) {
    for (int f = 0; f < frames; ++f) {
      ASSERT_EQ(H().RunFrames(1), 1);
      CheckInvariants();
    }
  }
  // Runs until the condition holds (checked after every frame); fails after maxFrames.
  void RunUntil(const std::function<bool()>& condition, int maxFrames, const char* what) {
    for (int f = 0; f < maxFrames; ++f) {
      if (condition()) return;
      ASSERT_EQ(H().RunFrames(1), 1) << what;
      CheckInvariants();
    }
    ASSERT_TRUE(condition()) << what << " within " << maxFrames << " frames";
  }
  void CheckInvariants() {
    MapData* map = Map();
    if (map == nullptr) return;
    const std::string violation = play_test::PlayInvariantViolation(map, play_test::OrdinaryPlay(map));
    ASSERT_EQ(violation, "") << "after frame " << H().FramesRun();
  }

  // Runs the stage from its banner to the frame after play opened.
  void RunToPlay() {
    RunUntil([] { return StageState.stageGo == 1; }, 800, "play opens");
    Run(1);
  }

  // Puts an alien four tiles below the player (who faces down at the start), out of reach for the time its
  // stun and the shot refill take, and shoots it once.
  void ShootFromBelow(Alien* a) {
    const PlayerTask* p = Player();
    for (int d = 40; d <= 160; d += 40) {
      ASSERT_EQ(Layer().TileClassOf(play_test::FieldTileIndex(p->x, p->y + d)), kTileFloor) << d;
    }
    a->x = p->x;
    a->y = p->y + 160;
    a->vx = a->vy = 0;
    a->phase = 0;
    H().PressKey(KeyCode::Z);
    Run(1);
    H().ReleaseKey(KeyCode::Z);
    Run(1);
  }

  // Shoots an alien down with three shots, waiting out its stun between them.
  void ShootDown(Alien* a) {
    for (int shot = 0; shot < 3; ++shot) {
      const int hpBefore = a->hp;
      ShootFromBelow(a);
      RunUntil([&] { return a->hp < hpBefore; }, 20, "the shot hits");
      if (a->hp > 0) Run(55);  // stunned 30 frames; a shot pip refills 50 frames after the last shot
    }
    ASSERT_EQ(a->state, AlienDying);
  }

  // Removes every alien but those kept, as if they had been defeated off screen.
  void KeepOnly(const std::vector<Alien*>& keep) {
    for (Alien* a : Aliens()) {
      if (std::find(keep.begin(), keep.end(), a) == keep.end() && !play_test::OutOfPlay(a)) {
        a->dead = 1;
        --StageState.aliensLeft;
      }
    }
  }

  // Shuts an alien in a cell walled on all four sides along row 3 (cells 3, 6, 9, 12, 15), where it only
  // presses against the walls, out of the player's way.
  void Park(Alien* a, int cell) {
    const int col = 3 + 3 * cell;
    for (int t : {2 * 21 + col, 4 * 21 + col, 3 * 21 + col - 1, 3 * 21 + col + 1}) Layer().tiles[t] = 2;
    Layer().tiles[3 * 21 + col] = 1;
    a->x = col * 40;
    a->y = 120;
    a->vx = a->vy = 0;
    a->phase = 0;
  }
  void ParkAll() {
    int cell = 0;
    for (Alien* a : LiveAliens()) Park(a, cell++);
  }

  // Makes a complete hole at a tile by hand and drops an alien into it.
  void DropIntoNewHole(Alien* a, int col, int row) {
    const int t = row * kLayerTilesWide + col;
    Layer().holeDepth[t] = 70;
    Layer().tiles[t] = 15;
    a->x = col * 40;
    a->y = row * 40;
    a->vx = a->vy = 0;
    a->phase = 0;
    a->state = AlienWalk;
    Run(1);
    ASSERT_EQ(a->state, AlienInHole);
  }

  play_test::StageDataRoot data_;
  std::unique_ptr<ScenarioHarness> harness_;
};

}  // namespace play_test
