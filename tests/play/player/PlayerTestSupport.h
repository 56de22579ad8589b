// Shared pieces of the player tests: a field the program plays on (a hand-made map, the real sheets and
// sounds), stand-in aliens and hazards, a count of sound plays, and a few small frame helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/MapData.h"
#include "support/MapFixture.h"
#include "support/ScenarioHarness.h"
#include "support/TempFolder.h"

class PlayerTask;

namespace player_tests {

// The number of times effect `id` was started since the log was last cleared.
int Plays(int id);
void ClearSounds();

// An alien as the player and the teleport see it: it stands on a tile of layer 2, marks its tile's
// presence, reports its centre for the teleport target and keeps the collision codes it received.
class StandInAlien : public Character {
 public:
  StandInAlien(int tileX, int tileY, MapData* map);
  void Update() override;
  void Draw() override {}
  std::vector<int32_t> codes;     // every hit result seen, one per frame (-1 for none)
  std::vector<int32_t> pushCodes;
  bool marksPresence = true;
};

// A box on a tile that hurts the player on touch (update layer 7), or a bullet (layer 6).
class StandInHazard : public Character {
 public:
  StandInHazard(double x, double y, int w, int h, int layer);
  void Update() override { hitResult = -1; }
  void Draw() override {}
};

// Tasks of a class in an update layer.
template <typename T>
std::vector<T*> TasksOf(int layer) {
  std::vector<T*> found;
  for (int i = 0; i < UpdateLayers[layer].count; ++i) {
    if (T* t = dynamic_cast<T*>(UpdateLayers[layer].tasks[i])) found.push_back(t);
  }
  return found;
}

// A bordered 21 x 16 field in memory (no files), for tests that drive tasks without the program.
std::unique_ptr<MapData> MemoryField(int32_t kind);

// The program running on a small stage map. The field is loaded a second time by the test itself (the
// scene's own map lives inside the program), drawn over the scene's layer each frame, and given to the
// tasks the test makes; the tasks the scene builders made are removed first, so each test sets up
// exactly what it needs.
class Field {
 public:
  // `tileEdits` change the default bordered tiles (tile ids, 21 per row). `tileSheet` names a tile sheet
  // of the generated data set to draw the field with (default: a sheet of flat colours).
  explicit Field(int32_t kind, const std::vector<std::pair<int, uint8_t>>& tileEdits = {},
                 const std::string& tileSheet = "");
  ~Field();

  // The live player, registered in layer 1 (the character is taken from RunState).
  PlayerTask* AddPlayer();
  MapData* Map() { return &map_; }
  LayerData& Layer() { return map_.layers[0]; }
  testing_support::ScenarioHarness& Harness() { return *harness_; }

  void Run(int frames) { harness_->RunFrames(frames); }
  void Hold(int key) { harness_->PressKey(key); }
  void Release(int key) { harness_->ReleaseKey(key); }
  // Holds a key for one frame, then releases it for one.
  void Tap(int key) { harness_->TapKey(key); }
  int TileIndexAtField(int fx, int fy) const;

 private:
  testing_support::TempFolder data_;
  MapData map_;  // outlives the program: declared before the harness
  std::unique_ptr<testing_support::ScenarioHarness> harness_;
};

}  // namespace player_tests

namespace player_tests {

// Gives every effect a distinct stand-in handle and a volume, so plays are logged without the program.
void FakeSoundHandles();
// One frame of the task registry without the program: deletion pass, collisions, every layer's update.
void StepTasks(int frames = 1);
// Whether a task is entered in any drawn list this frame.
bool InDrawnList(const IDraw* task);

}  // namespace player_tests
