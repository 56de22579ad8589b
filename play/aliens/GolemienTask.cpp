// The golem and how it moves its arms.
#include "play/aliens/GolemienTask.h"

#include <cmath>

#include "framework/MapData.h"
#include "play/aliens/WalkVariants.h"
#include "play/projectiles/GolemArmTask.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr double kQuarterTurn = M_PI / 2;

}  // namespace

GolemienTask* GolemienTask::Spawn(int x, int y, MapData* map, uint8_t variant) {
  auto* golem = new GolemienTask(x, y, map, variant);
  return RegisterOrDestroy(golem, kAlienLayer) ? golem : nullptr;
}

GolemienTask::GolemienTask(int x, int y, MapData* m, uint8_t variantValue)
    : Alien(18, x, y), variant(variantValue), arms(std::make_shared<GolemArmWords>()) {
  SetUpCommon(m);
  picture = m != nullptr ? m->FindGraphic(variant != 0 ? "alien27" : "alien16") : 0;
  fillsHoles = variant != 0 ? 1 : 0;
  for (Point& root : arms->armRoot) root = {x + 20.0, y + 20.0};
}

GolemienTask::~GolemienTask() { arms->armMode = GolemArmTask::kModeDefeated; }

void GolemienTask::Update() {
  if (inert) return;
  CommonUpdate();
  if (armTimer == -1) {
    for (int i = 0; i < 2; ++i) {
      Point& root = arms->armRoot[i];
      GolemArmTask::Spawn(static_cast<int>(root.x), static_cast<int>(root.y), &root.x, &root.y, &arms->armAngle[i],
                          &arms->armSpacing, 0, &arms->armMode, map, variant, arms);
    }
  }
  for (Point& root : arms->armRoot) root = {x + 20, y + 20};
  arms->armMode = state == AlienInHole ? GolemArmTask::kModeInHole : GolemArmTask::kModeWalking;
  TurnTargetsWithFacing();
  SweepTargets();
  SwingArms();
  StretchArms();
  ++armTimer;
  CalcScore(600);
  if (hitShape != 0 && !dead) PushAlienPos();
  if (dead) {
    // Buried. The body stays registered (without a hit shape) so that its arms can fade; the registry
    // destroys it with everything else when the scene ends.
    dead = 0;
    inert = 1;
    arms->armMode = GolemArmTask::kModeDefeated;
  }
  ++frame;
  DrawRegist();
}

void GolemienTask::TurnTargetsWithFacing() {
  // A quarter turn with each turn of the body; a reversal changes nothing, the arms standing out sideways.
  double turn = 0;
  switch (facing) {
    case kDirUp:
      turn = lastFacing == kDirRight ? -kQuarterTurn : lastFacing == kDirLeft ? kQuarterTurn : 0;
      break;
    case kDirDown:
      turn = lastFacing == kDirRight ? kQuarterTurn : lastFacing == kDirLeft ? -kQuarterTurn : 0;
      break;
    case kDirRight:
      turn = lastFacing == kDirUp ? kQuarterTurn : lastFacing == kDirDown ? -kQuarterTurn : 0;
      break;
    case kDirLeft:
      turn = lastFacing == kDirUp ? -kQuarterTurn : lastFacing == kDirDown ? kQuarterTurn : 0;
      break;
    default:
      break;
  }
  if (facing != lastFacing) {
    armTarget[0] += turn;
    armTarget[1] += turn;
  }
  lastFacing = facing;
}

void GolemienTask::SweepTargets() {
  if (state == AlienInHole) {
    const double step = (facing == kDirDown || facing == kDirRight) ? M_PI / 400 : -M_PI / 400;
    armTarget[0] += step;
    armTarget[1] += step;
  } else if (lastState == AlienInHole) {
    // Out of the hole: the arms stand out to the sides again.
    if (facing == kDirRight || facing == kDirLeft) {
      armTarget[0] = -kQuarterTurn;
      armTarget[1] = kQuarterTurn;
    } else {
      armTarget[0] = 0;
      armTarget[1] = M_PI;
    }
  }
  lastState = state;
}

void GolemienTask::SwingArms() {
  const double rate = state == AlienInHole ? M_PI / 360 : M_PI / 40;
  for (int i = 0; i < 2; ++i) {
    double& target = armTarget[i];
    double& armAngle = arms->armAngle[i];
    // Half a turn, not a whole one: the arm then takes the side the other arm would have taken.
    if (target < armAngle - M_PI) {
      target += M_PI;
    } else if (target > armAngle + M_PI) {
      target -= M_PI;
    }
    if (armAngle < target - M_PI / 80) {
      armAngle += rate;
    } else if (armAngle > target + M_PI / 80) {
      armAngle -= rate;
    }
  }
}

void GolemienTask::StretchArms() {
  double& spacing = arms->armSpacing;
  if (state == AlienWalk) {
    if (spacing < 9) {
      spacing += 0.1;
      if (spacing >= 9) spacing = 9;
    }
  } else if (spacing > 6) {
    spacing -= 0.1;
  }
}

void GolemienTask::Behave() {
  if (!WalkProloguePlayerTestFirst()) return;
  if (variant == 0) {
    WalkVariants::HoleWaryWalk(*this, tileAhead);
  } else {
    WalkVariants::HoleSeekingWalk(*this, tileAhead);
  }
}
