// The status display across the top of the screen: lives, life icons, the shot and energy gauges, the
// score and the cheat lamps. It also refills the energy gauge and starts the clear bonus counts.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class LifeToScore;
class RestToScore;

// Energy gained by one frame of refill at a gauge level (before the double-energy cheat).
double EnergyRefillStep(double energy);

class StatusDispTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 14, or 4 when it serves a cutscene).
  StatusDispTask(int32_t mapKind, int inCutscene, int32_t* doneWord);
  ~StatusDispTask() override;
  void Update() override;
  void Draw() override;
  // Called by a bonus count that goes before the display.
  void ForgetBonusTask(const Character* task);

  int32_t barAlpha = 100;
  int32_t glowAlpha = 0;
  uint8_t glowRising = 1;
  uint8_t inCutscene;
  int32_t top;
  int32_t mapKind;
  uint8_t lifeBonusStarted = 0;
  uint8_t restBonusStarted = 0;
  int32_t* doneWord;
  int32_t lifeBonusDone = 0;
  int32_t restBonusDone = 0;

 private:
  LifeToScore* lifeCount_ = nullptr;
  RestToScore* restCount_ = nullptr;
};
