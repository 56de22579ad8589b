// The small UFO of the fire stages: it comes down into view, drops eight fire shots on free floor tiles,
// leaves, and comes back once for eight more when the aliens left have fallen to its strength.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class LayerData;

class FireUfoTask : public Character {
 public:
  // Registered in update layer 8; nullptr when the layer has no room (the UFO is then destroyed at once).
  static FireUfoTask* Start(int x, int y, MapData* map, int32_t strength);

  // The position given is ignored: the UFO always comes in above the middle of the view.
  FireUfoTask(int x, int y, MapData* map, int32_t strength);
  ~FireUfoTask() override;
  FireUfoTask(const FireUfoTask&) = delete;
  FireUfoTask& operator=(const FireUfoTask&) = delete;

  void Update() override;
  void Draw() override;

  // Phases.
  static constexpr int32_t kDescent = 0, kBombing = 1, kLeaving = 2, kWaiting = 3;
  static constexpr int kShotsPerVisit = 8;

  uint8_t secondVisit = 0;
  int32_t targets[20] = {};
  int32_t targetCount = 0;
  int32_t strength = 0;
  uint8_t ownsPicture = 0;

 private:
  void Bomb();
  // Whether a tile may be bombed: free floor with no alien on it, not the player's tile, not bombed before.
  bool IsFreeTarget(const LayerData& layer, int tile, int playerTile) const;
  void ChangePhase(int32_t next);
};
