// The bomb a Bomberlien lays: it ticks for four seconds (blinking red in its last ninety frames) and then
// bursts into four arms of flame along the rows and columns. A flame that reaches it, a fire on its tile,
// the player digging its tile or stepping onto it sets it off at once. It marks its tile in the layer's
// `bombed` grid while it lies there; touching it hurts the player.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class LayerData;
class MapData;

class BomberlienBombTask : public Character {
 public:
  // Phases.
  static constexpr int32_t kTicking = 0, kBlast = 1;
  // Frames the fuse burns before the bomb bursts by itself.
  static constexpr int32_t kFuseFrames = 240;

  // Lays a bomb whose cell's top-left corner is (x, y) (field pixels) and registers it with the hazards;
  // nullptr when that layer is full (the bomb is then gone at once and its tile unmarked). Variant 1 is
  // the Bomberlien Night's: night cells and arms of 18 segments instead of 12.
  static BomberlienBombTask* Lay(int x, int y, MapData* map, uint8_t variant);

  ~BomberlienBombTask() override;
  BomberlienBombTask(const BomberlienBombTask&) = delete;
  BomberlienBombTask& operator=(const BomberlienBombTask&) = delete;

  void Update() override;
  void Draw() override;

  int32_t tile = -1;  // its tile in the map's first layer; -1 off the field, where nothing is read or written
  uint8_t warning = 0;
  uint8_t variant;
  int32_t range;  // flame segments per arm; the blast lasts twice as many frames

 private:
  BomberlienBombTask(int x, int y, MapData* map, uint8_t variant);
  LayerData* Layer() const;
  bool ShouldBurst() const;
  void Burst();
  void Blast();
};
