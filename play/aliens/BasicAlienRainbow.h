// The rainbow alien (Zakolienn Rainbow), the strongest kind: 15 hit points that shots take one by one (each
// answered by two bullets that turn into lasers), out of a hole within a few frames, filling the holes it
// walks onto, its colours cycling through six blocks of its sheet. On the plain grid walk it attacks at its
// fourth junction and then at every sixth, with one of seven attacks drawn at random.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class BasicAlienRainbow : public Alien {
 public:
  // Phases of the seven attacks (0 and 1 are the walk's).
  enum Attack : int32_t {
    kSpiral = 2,      // 19 bullets in two arms opening 18 degrees a step
    kFan = 3,         // nine bullets, five fast and four slow, 30 degrees either side
    kLaserVolley = 4, // three Straight lasers one after another
    kLaserFan = 5,    // three Straight lasers, 25 degrees apart
    kFireRain = 6,    // three flames thrown onto free floor tiles
    kBigBullet = 7,   // a ball grown in an aura and thrown
    kReflect = 8,     // two Reflect lasers
  };
  // Tiles of the fire rain kept from being chosen again; the ring empties when it is full.
  static constexpr int kRecentRing = 31;

  // The stage form, registered in update layer 2; nullptr when the layer is full (nothing is left).
  static BasicAlienRainbow* Spawn(int x, int y, MapData* map);
  // The attack frame at which an attack ends (the walk resumes), by phase; 0 for any other phase.
  static int32_t AttackEnd(int32_t attack);

  void Update() override;
  void Draw() override;
  void Behave() override;
  // The two laser-variant bullets thrown back on the first frame of a stun.
  void OnHit() override;

  int32_t colourX = 0;  // offset of the colour block in the sheet: 0, 200 or 400
  int32_t colourY = 0;  // 0 or 240
  int32_t colourTimer = 0;
  double spiralAngle[2] = {0, 0};
  int32_t recentTargets[64] = {};
  int32_t recentCount = 0;
  double auraScale = 0;
  double auraAngle = 0;
  int32_t steps = 2;  // moves chosen at junctions since the last attack
  int32_t attackFrame = 0;
  double chargeRadius = 0;
  int32_t chargeAlpha = 0;
  ColorCode chargeColour;

 private:
  BasicAlienRainbow(int x, int y, MapData* map);
  bool AttackTest();
  void AttackStep();
  void Charge();
  void Fire();
  // One flame of the fire rain, onto a free floor tile; none when no tile qualifies.
  void ThrowFlame();
  bool RainTarget(int tile, int playerTile) const;
};
