// The hole-wary and hole-seeking grid walks.
#include "play/aliens/WalkVariants.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/aliens/Alien.h"

namespace {

// The grid line nearest to a position.
double NearestGridLine(double v) { return 40.0 * FloorToInt((v + 20) / 40); }

}  // namespace

// Measures from the alien's centre tile, converted to view coordinates by removing ViewOffset.
// Without a layer it answers 100, the same as the view's edge coming first, so no hole rule ever
// fires.
int WalkVariants::HoleDistance(const Alien& alien, int direction) {
  const LayerData* layer = alien.Layer();
  if (layer == nullptr) return 100;
  return layer->DistanceToHole(FloorToInt(alien.x + 20) - ViewOffset.x, FloorToInt(alien.y + 20) - ViewOffset.y,
                               direction);
}

bool WalkVariants::PlayerAheadWithin(const Alien& alien, int direction, int tiles) {
  // Positions are truncated to whole pixels and compared exactly, so the player must share the
  // alien's very column or row, not just its tile.
  const int px = static_cast<int>(StageState.playerX), py = static_cast<int>(StageState.playerY);
  const int ax = static_cast<int>(alien.x), ay = static_cast<int>(alien.y);
  // The gap in pixels from alien to player along `direction`. It is positive only when the player
  // is ahead of the alien.
  int ahead = 0;
  switch (direction) {
    case kDirUp:
      if (px != ax) return false;
      ahead = ay - py;
      break;
    case kDirDown:
      if (px != ax) return false;
      ahead = py - ay;
      break;
    case kDirRight:
      if (py != ay) return false;
      ahead = px - ax;
      break;
    case kDirLeft:
      if (py != ay) return false;
      ahead = ax - px;
      break;
    default:
      return false;
  }
  // Example: the alien at y 200 facing up, the player at y 120 in the same column, and tiles 3
  // give ahead 80 < 120, so the answer is true. With tiles 0 (a hole on the alien's own tile) no
  // gap can qualify, so the alien always turns.
  return ahead > 0 && ahead < tiles * 40;
}

bool WalkVariants::HoleWaryCorridor(Alien& alien) {
  // A false return sends the caller to the junction choice, and the facing is left unchanged.
  if (!alien.InCorridor()) return false;
  const int hole = HoleDistance(alien, alien.facing);
  // Flips the facing before CorridorStep reads it, so the step moves away from the hole.
  if (hole <= 3 && !PlayerAheadWithin(alien, alien.facing, hole)) alien.facing = OppositeDirection(alien.facing);
  // Turning back keeps the axis, so the corridor test still holds and sends it on.
  return alien.CorridorStep();
}

void WalkVariants::HoleWaryWeights(Alien& alien, int32_t weights[4]) {
  // Every direction gets its own random base. The hole rules below replace a base with a much
  // smaller draw instead of zeroing it.
  for (int d = 0; d < 4; ++d) weights[d] = RandomInt(100) + 3;
  // The bounds check keeps a facing outside the four directions from indexing past the array.
  if (alien.facing >= 0 && alien.facing < 4) weights[alien.facing] += 30;

  // The player close by with a complete hole on the far side of the alien: the axis across the hole loses.
  const double cx = alien.x + 20, cy = alien.y + 20;
  // Checks rows first. Because of the else, a player within 140 pixels on both axes only ever
  // triggers the horizontal test.
  if (std::fabs(StageState.playerY - alien.y) < 140) {
    const Direction toPlayer = DirectionToPlayer(cx, cy);
    // Example: the player to the left and a complete hole 14 tiles or fewer to the right. Both
    // Left and Right are cut, so the alien prefers the other axis over walking out along the
    // hole's line.
    if ((toPlayer == kDirLeft && HoleDistance(alien, kDirRight) <= 14) ||
        (toPlayer == kDirRight && HoleDistance(alien, kDirLeft) <= 14)) {
      weights[kDirRight] = RandomInt(4);
      weights[kDirLeft] = RandomInt(4);
    }
  } else if (std::fabs(StageState.playerX - alien.x) < 140) {
    const Direction toPlayer = DirectionToPlayer(cx, cy);
    if ((toPlayer == kDirUp && HoleDistance(alien, kDirDown) <= 14) ||
        (toPlayer == kDirDown && HoleDistance(alien, kDirUp) <= 14)) {
      weights[kDirUp] = RandomInt(4);
      weights[kDirDown] = RandomInt(4);
    }
  }

  // A complete hole within three tiles all but rules its direction out, unless the player stands between.
  for (int d : {kDirDown, kDirUp, kDirRight, kDirLeft}) {
    const int hole = HoleDistance(alien, d);
    // The player standing between the alien and the hole keeps the full weight. Each direction
    // writes only its own slot, so the loop order does not matter.
    if (hole <= 3 && !PlayerAheadWithin(alien, d, hole)) weights[d] = RandomInt(3);
  }
}

// Hands this file's weight function to the alien's shared junction step, which zeroes walls and
// makes the choice.
void WalkVariants::HoleWaryJunction(Alien& alien) { alien.JunctionStep(&WalkVariants::HoleWaryWeights); }

void WalkVariants::HoleSeekingJunction(Alien& alien) { alien.JunctionStep(&Alien::HoleSeekingWeights); }

void WalkVariants::TileAheadStop(Alien& alien, int32_t& tileAhead, bool holesStop) {
  // Speeds within 0.1 of zero count as standing. In that case the probe is skipped and the
  // tileAhead stored on an earlier frame is reused.
  const bool movingX = std::fabs(alien.vx) > 0.1, movingY = std::fabs(alien.vy) > 0.1;
  if (movingX || movingY) {
    // The probe starts at the centre and is moved to the leading edge on the axis of motion.
    // Horizontal motion wins when both speeds are set.
    double px = alien.x + 20, py = alien.y + 20;
    if (alien.vx > 0.1) {
      px = alien.x + 39;
    } else if (alien.vx < -0.1) {
      px = alien.x + 1;
    } else if (alien.vy > 0.1) {
      py = alien.y + 39;
    } else {
      py = alien.y + 1;
    }
    tileAhead = alien.TileClassAtField(px, py);
  }
  if (tileAhead == kTileWall) {
    // Snaps only the axis that was moving. Example: x 83 gives FloorToInt(103 / 40) = 2, so x
    // becomes 80.
    if (movingX) alien.x = NearestGridLine(alien.x);
    if (movingY) alien.y = NearestGridLine(alien.y);
    alien.vx = alien.vy = 0;
    alien.phase = 0;
  } else if (holesStop && tileAhead == kTileHole) {
    alien.vx = alien.vy = 0;
    alien.phase = 0;
  }
}

void WalkVariants::HoleWaryWalk(Alien& alien, int32_t& tileAhead) {
  // Phase 0 is a tile centre, where a new direction may be chosen.
  if (alien.phase == 0) {
    if (alien.scripted) {
      alien.CommandStep();
    } else if (alien.frame == 0 || !HoleWaryCorridor(alien)) {
      HoleWaryJunction(alien);
    }
  }
  alien.ArrivalStep();
  // Scripted aliens skip the stop, so their commands carry them past walls and holes that the read
  // would otherwise catch.
  if (!alien.scripted) TileAheadStop(alien, tileAhead, true);
}

void WalkVariants::HoleSeekingWalk(Alien& alien, int32_t& tileAhead) {
  if (alien.phase == 0) {
    if (alien.scripted) {
      alien.CommandStep();
    } else if (alien.frame == 0 || !alien.CorridorStep()) {
      HoleSeekingJunction(alien);
    }
  }
  alien.ArrivalStep();
  // Passing false lets the alien walk onto complete holes; walls still stop it.
  if (!alien.scripted) TileAheadStop(alien, tileAhead, false);
}
