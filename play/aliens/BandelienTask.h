// The flame-throwing Bandelien (with its Black variant): it walks the hole-seeking grid walk and fills the
// holes it walks onto; every sixth junction it stops, charges and throws flames onto random free floor
// tiles (3, or 6 for the Black), never twice onto one tile within 31 throws. The Black answers a shot with
// two two-step bullets thrown diagonally behind it.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class BandelienTask : public Alien {
 public:
  // The phase of the walk while it attacks (0 at a tile centre, 1 moving to the next).
  static constexpr int32_t kAttackPhase = 2;
  // Entries of recentFireTiles in use: a tile is not picked again within this many throws.
  static constexpr int32_t kRecentTiles = 31;

  // Variant 0 Bandelien, 1 Bandelien Black: the stage form, registered in update layer 2; nullptr when the
  // layer is full (nothing is left).
  static BandelienTask* Spawn(int x, int y, MapData* map, uint8_t variant);

  void Update() override;
  void Draw() override;
  void Behave() override;
  void OnHit() override;

  // Whether tile t (a grid index) may take a flame now: free floor, no alien walked there this frame, not
  // the player's tile, not among the recent picks.
  bool FlameTileAllowed(int t) const;

  int32_t steps = 4;  // moves chosen at junctions since the last attack
  int32_t attackFrame = 0;
  double chargeRadius = 0.0;
  int32_t chargeAlpha = 0;
  int32_t recentFireTiles[64] = {};  // tiles already chosen for flames; entries 0 to 30 are used
  int32_t fireTileCount = 0;         // the next entry of recentFireTiles
  uint8_t variant;

 private:
  BandelienTask(int x, int y, MapData* map, uint8_t variant);
  void FlameAttack();
  void ThrowFlame();
  // A tile for the next flame, or -1 when no tile on the field may take one.
  int PickFlameTile();
};
