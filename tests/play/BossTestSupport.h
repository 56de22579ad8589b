// What every frame of the boss stage must keep: one body at most, each leg holding the addresses of its
// own words in the live body and nothing else, the table of living legs and the legs' reports matching the
// legs there are, and the summon counts equal to the beams in flight and the summoned aliens there are.
#pragma once

#include <string>
#include <vector>

#include "framework/Character.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/CrabalienTask.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/FinalUfoFootTask.h"
#include "play/aliens/FinalUfoTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/VaderienTask.h"
#include "play/projectiles/SetAlienBeamTask.h"

namespace play_test {

// Looks in update layer 8 and returns the first body in the layer's order, or nullptr when none is
// registered.
inline FinalUfoTask* BossBody() {
  const std::vector<FinalUfoTask*> bodies = TasksOf<FinalUfoTask>(8);
  return bodies.empty() ? nullptr : bodies.front();
}

// Legs live in update layer 2, the same layer Aliens() scans, so each leg is also counted among
// the aliens.
inline std::vector<FinalUfoFootTask*> BossLegs() { return TasksOf<FinalUfoFootTask>(2); }

// Matches on the leg's own index field, not its place in the layer, so nullptr means no registered
// leg carries that index.
inline FinalUfoFootTask* BossLeg(int index) {
  for (FinalUfoFootTask* leg : BossLegs()) {
    if (leg->index == index) return leg;
  }
  return nullptr;
}

// Empty when all hold.
inline std::string BossInvariantViolation() {
  // Bodies are counted here rather than taken from BossBody, because more than one body is itself
  // a violation.
  const std::vector<FinalUfoTask*> bodies = TasksOf<FinalUfoTask>(8);
  if (bodies.size() > 1) return std::to_string(bodies.size()) + " boss bodies";
  const FinalUfoTask* body = bodies.empty() ? nullptr : bodies.front();
  // Both arrays are indexed by leg->index (0..3): registered catches a duplicate index, and living
  // is compared with the static table below.
  bool registered[4] = {};
  bool living[4] = {};
  for (const FinalUfoFootTask* leg : BossLegs()) {
    const int i = leg->index;
    // Any registered leg fails here when there is no body.
    if (body == nullptr) return "leg " + std::to_string(i) + " without a body";
    if (registered[i]) return "two legs of index " + std::to_string(i);
    registered[i] = true;
    // Leg i must point at slot i of the body's per-leg arrays and at the body's shared centre
    // words.
    if (leg->legCommand != &body->legCommand[i] || leg->targetX != &body->legTargetX[i] ||
        leg->targetY != &body->legTargetY[i] || leg->reportX != &body->legX[i] || leg->reportY != &body->legY[i] ||
        leg->bodyCentreX != &body->centreX || leg->bodyCentreY != &body->centreY) {
      return "leg " + std::to_string(i) + " holds an address outside its body's words";
    }
    if (!body->legMade[i]) return "leg " + std::to_string(i) + " the body never made";
    living[i] = !leg->dead && leg->state != AlienDying;
    // A dead or dying leg must have set its report word in the body back to -100.
    if (!living[i] && body->legX[i] != -100) return "a destroyed leg " + std::to_string(i) + " still reports";
  }
  for (int i = 0; i < 4; ++i) {
    // All four slots are compared, so a slot with no registered leg must read 0.
    if (FinalUfoFootTask::legAlive[i] != (living[i] ? 1 : 0)) {
      return "the table of living legs says " + std::to_string(FinalUfoFootTask::legAlive[i]) + " for leg " +
             std::to_string(i);
    }
    // A leg the body made but that is no longer registered must also have reset its report.
    if (body != nullptr && body->legMade[i] && !registered[i] && body->legX[i] != -100) {
      return "leg " + std::to_string(i) + " is gone but reported standing";
    }
  }
  // The summon counts are checked only while a body exists and no task has been refused.
  if (body != nullptr && RefusedTaskCount() == 0) {
    int a = 0, b = 0;
    // Live beams of type 0..2 count toward bossSummonsA and the rest toward B.
    for (const SetAlienBeamTask* beam : TasksOf<SetAlienBeamTask>(8)) {
      if (beam->dead) continue;
      (beam->type <= 2 ? a : b) += 1;
    }
    // Summoned Devilien and Vaderien add to A; Neolien, Gingalien and Crabalien add to B.
    for (const Alien* alien : Aliens()) {
      if (dynamic_cast<const DevilienTask*>(alien) != nullptr || dynamic_cast<const VaderienTask*>(alien) != nullptr) ++a;
      if (dynamic_cast<const NeolienTask*>(alien) != nullptr || dynamic_cast<const GingalienTask*>(alien) != nullptr ||
          dynamic_cast<const CrabalienTask*>(alien) != nullptr) {
        ++b;
      }
    }
    if (StageState.bossSummonsA != a || StageState.bossSummonsB != b) {
      return "summon counts " + std::to_string(StageState.bossSummonsA) + "/" + std::to_string(StageState.bossSummonsB) +
             " but " + std::to_string(a) + "/" + std::to_string(b) + " beams and summoned aliens";
    }
  }
  return "";
}

}  // namespace play_test
