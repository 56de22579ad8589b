// The final boss's summoning beam: a spinning star that flies from a cannon to a tile, blinks there for two
// seconds and then makes an alien of its type on the tile. Each beam on its way counts in the boss's
// summon count of its group until its alien exists (the alien's destructor then takes the count back).
#pragma once

#include <cstdint>

#include "framework/Character.h"

class SetAlienBeamTask : public Character {
 public:
  // Types 0 to 6: Harukalien Beyond, Devilien, Vaderien (group A); Neolien Charger, Gingalien, crab alien,
  // Neolien (group B).
  static constexpr int kTypeCount = 7;
  static constexpr int32_t kBlinkFrames = 120;

  // A beam from (x, y) to the target at `speed`, registered in update layer 8; nullptr when that layer is
  // full. Only a registered beam is counted, so a refused one leaves the counts as they were.
  static SetAlienBeamTask* Spawn(double x, double y, double targetX, double targetY, double speed, int type,
                                 MapData* map);
  // The group count a beam of this type adds to (bossSummonsA for 0 to 2, bossSummonsB for 3 to 6).
  static int32_t& CountOf(int type);

  void Update() override;
  void Draw() override;

  int32_t type;
  double targetX, targetY;
  double spin = 0;
  double ringX, ringY;
  double ringRadius = 0;
  int32_t ringAlpha = 255;

 private:
  SetAlienBeamTask(double x, double y, double targetX, double targetY, double speed, int type, MapData* map);
  bool Arrived() const;
  void MakeAlien();
};
