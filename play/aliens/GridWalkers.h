// The aliens that only walk the tile grid: the plain walker, the Mars alien that shots only push back, and
// the Neolien that seeks out holes to fill (its Charger variant dashes at the player along a free line).
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class BasicAlienTask : public Alien {
 public:
  // The stage form; the factory sets it up and registers it.
  BasicAlienTask(int x, int y, MapData* map);
  // A cutscene's scripted walker (registered in update layer 2), dressed by the map's kind.
  BasicAlienTask(int x, int y, MapData* map, int32_t* command);
  void Update() override;
  void Behave() override;
};

class MarsAlienTask : public Alien {
 public:
  MarsAlienTask(int x, int y, MapData* map);
  // A cutscene's scripted Mars alien; it always stands at y 280.
  MarsAlienTask(int x, int y, MapData* map, int32_t* command);
  void Update() override;
  void Behave() override;

 protected:
  void PrepareCommand() override;
};

class NeolienTask : public Alien {
 public:
  // Variant 0 Neolien, 1 Neolien Charger; registers itself in update layer 2.
  NeolienTask(int x, int y, MapData* map, uint8_t variant);
  ~NeolienTask() override;
  void Update() override;
  void Behave() override;

  uint8_t variant;
  int32_t dashing = 0;
  int32_t dashCounter = 90;

 protected:
  void PrepareCommand() override;

 private:
  bool OnPlayerRow() const;
  bool OnPlayerColumn() const;
  void DashTest();
  void DashStep();
};
