// The Flylien: a winged walker drawn toward the player that hops over a complete hole in its way (two tiles
// straight, or one tile diagonally toward a player at its side), flying above the other aliens. Its Wild
// variant answers a shot with two return bullets. Cutscenes script it through a command word.
#pragma once

#include <cstdint>

#include "play/aliens/JumpingAlien.h"

class FlyerlienTask : public JumpingAlien {
 public:
  // The stage form (variant 0 Flylien on "alien7", 1 Flylien Wild on "alien9"), registered in update
  // layer 2; nullptr when the layer is full (nothing is left).
  static FlyerlienTask* Spawn(int x, int y, MapData* map, uint8_t variant);
  // The cutscene form: a Flylien walking from the start and taking one-tile moves from the direction bits
  // of `command` (which may be null: it then stands, hopping only over a hole it faces). Its sheet follows
  // the map: "alien12" on kinds 210 and 211, "alien7" below 208, "alien9" otherwise. On the map of kind 210
  // every commanded move becomes a silent hop two tiles down. Registered in update layer 2; when the layer
  // is full nothing is made and the word reads as the alien's deletion (0x80000000), so its script goes on.
  static FlyerlienTask* SpawnScripted(int x, int y, MapData* map, int32_t* command);

  void Update() override;
  void Behave() override;
  void OnHit() override;

  uint8_t variant;

 private:
  FlyerlienTask(int x, int y, MapData* map, uint8_t variant, const char* sheet);
  int MapKind() const;
};
