// The final UFO boss of the last arcade stage: a saucer on four chained legs. It flies in, shows its pilot
// laughing, puts its legs down, and then repeats a cycle: a jump to a new place, a laser from each side
// cannon, a stomp by the leg nearest the player, and summoning beams until two aliens of each group are
// out. With one leg left it hops instead. Losing all four legs brings it down: its pilot jumps out, and
// from then on it keeps the count of aliens left equal to the living aliens, so that the stage is cleared
// once the pilot and every summoned alien are gone.
//
// The body itself never collides (update layer 8). It lives until the scene ends, so the legs may keep the
// addresses of its per-leg words.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class FinalUfoTask : public Character {
 public:
  // Phases.
  static constexpr int32_t kCensus = -1, kRetryStart = -2, kDescent = 0, kShutterOpens = 1, kPilotLaughs = 2,
                           kGlare = 3, kLegs = 4, kFirstSummons = 5, kReady = 6, kJump = 7, kSummoning = 8,
                           kCannons = 9, kChooseLeg = 10, kRecallLeg = 11, kLegLost = 12, kHopping = 13,
                           kDefeat = 15, kPlayerDead = 100;
  // Values of a leg's command word.
  static constexpr int32_t kLegIdle = 0, kLegJump = 1, kLegStomp = 2, kLegReturn = 3, kLegHop = 4,
                           kLegDestroyed = 8, kLegFellInHole = 12;
  static constexpr double kHoverAltitude = -70;
  // The places of the four legs when they are put down (top-left of their tiles).
  static constexpr double kLegPlaceX[4] = {320, 480, 320, 480};
  static constexpr double kLegPlaceY[4] = {200, 200, 320, 320};

  explicit FinalUfoTask(MapData* map);

  void Update() override;
  void Draw() override;

  // New targets for the standing legs around a landing point.
  void SetLegTargets(double tx, double ty);
  // Of the standing legs, the one whose target lies nearest the published player position (ties to the
  // lower index).
  int NearestLeg() const;
  // The side cannons, field pixels (0 left, 1 right).
  int CannonX(int side) const;
  int CannonY() const;

  double altitude = -320;
  int32_t shutter = 40;
  int32_t pilotCellX = 120;
  int32_t pilotBob = -10;
  double groundY = 240;
  int32_t shadowAlpha = 0;
  int32_t legCommand[4] = {};
  uint8_t airborne = 0;
  int32_t hopCount = 0;
  int32_t lastHopDirection = -1;
  double altitudeAccel = 0;
  int32_t legsStanding = 0;
  uint8_t legStanding[4] = {1, 1, 1, 1};
  uint8_t legStandingBefore[4] = {1, 1, 1, 1};
  uint8_t legLost[4] = {};
  double followX = 360, followY = 240;
  int32_t firingSide = -1;
  double cannonRadius[2] = {};
  int32_t cannonAlpha[2] = {};
  double legTargetX[4] = {}, legTargetY[4] = {};
  double legX[4] = {1.0, 1.0, 1.0, 1.0}, legY[4] = {1.0, 1.0, 1.0, 1.0};
  int32_t chosenLeg = 0;
  int32_t lampCellX = 180;
  double centreX = 420, centreY = -80;
  int32_t lastCensus = 0;
  uint8_t legMade[4] = {};  // leg i was made (and registered)

 private:
  void LegBookkeeping();
  void FollowLegs();
  void ChangePhase(int32_t next);
  void MakeLeg(int i);
  void Descent();
  void ShutterOpens();
  void PilotLaughs();
  void Glare();
  void Legs();
  void FirstSummons();
  void Jump();
  void Summoning();
  void Cannons();
  void ChargeCannon(int side, int chargeStart);
  void ChooseLeg();
  void RecallLeg();
  void LegLostWork();
  void Hopping();
  bool HopPoint(int direction, double* hx, double* hy) const;
  void Defeat();
  void Census();
  void RetryStart();
  void Shake();
  // Summons one alien from the cannon on the side of the target tile.
  void Beam(int fromSide, double tx, double ty, int type);
};

// The two summon counts as the boss reads them: a count that has drifted below 0 (summoned kinds destroyed
// on other stages) is taken, and left, as 0.
int32_t ReadSummonCount(int32_t& count);
