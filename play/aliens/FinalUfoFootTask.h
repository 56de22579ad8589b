// A leg of the final UFO boss: an alien of kind 30 joined to the body by a chain of ten links. It does what
// the body tells it through its command word (jump or hop with the body; rise, aim at the player and stomp
// with lines of fire; return to its place), and between actions walks back to its place. Touching it costs
// the player a hit point. A shot only stuns it and knocks it back; knocked onto a complete hole it falls
// in, and filling that hole destroys it: its chain then blows up link by link before it reports the loss.
//
// It holds the addresses of its own words in the body, which lives until the scene ends.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class FinalUfoFootTask : public Alien {
 public:
  static constexpr int32_t kKind = 30;
  static constexpr int kLinks = 10;
  // Phases of its walk state.
  static constexpr int32_t kStanding = 0, kJumping = 1, kRising = 2, kAiming = 3, kStomping = 4, kReturning = 5,
                           kLanding = 6, kHopping = 8;

  // Made by the body at its position + (40, 20) and registered in update layer 2; nullptr when that layer
  // is full (nothing is left).
  static FinalUfoFootTask* Spawn(int x, int y, int32_t index, int32_t* command, double* targetX, double* targetY,
                                 double* reportX, double* reportY, MapData* map, double* bodyCentreX,
                                 double* bodyCentreY);
  ~FinalUfoFootTask() override;

  void Update() override;
  void Draw() override;
  void ChooseFrame() override;
  void Behave() override;

  // Walks back to the target at 1 pixel per frame along the grid, settling on it.
  void WalkToTarget();
  void Appear();

  // Legs that exist and are not destroyed, by index; cleared when a boss is built.
  static uint8_t legAlive[4];

  uint8_t hopMode = 0;
  int32_t* legCommand;
  double* bodyCentreX;
  double* bodyCentreY;
  double* reportX;
  double* reportY;
  int32_t index;
  double* targetX;
  double* targetY;
  double lift = -60;
  int32_t groundClass = 0;
  int32_t actionFrame = 0;
  double liftAccel = 0;
  uint8_t showAim = 0;
  double aimX = 0, aimY = 0;
  double savedTargetX = 0, savedTargetY = 0;
  double linkX[kLinks] = {}, linkY[kLinks] = {};
  uint8_t linkShown[kLinks] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

 private:
  FinalUfoFootTask(int x, int y, int32_t index, int32_t* command, double* targetX, double* targetY, double* reportX,
                   double* reportY, MapData* map, double* bodyCentreX, double* bodyCentreY);
  void TakenAlong();
  void React();
  void TestTile();
  void StateWork();
  void InHoleWork();
  void Destroyed();
  void DyingWork();
  void TakeAim();
  void Chain();
  bool WallAt(double fx, double fy) const;
  void StompFires(int count);
  void WallStop();
};
