// The two variants of the grid walk that several alien kinds share.
//
// The hole-wary walk keeps away from complete holes: along a corridor it turns back before a hole within
// three tiles; at a junction it all but rules out a direction with a hole within three tiles (and, with the
// player close by across a hole, the axis that leads over it); and while moving it stops in front of a
// complete hole. It falls only where it is pushed or knocked in, or where a hole is finished under it. A
// player standing between the alien and the hole does not count as a reason to turn away.
//
// The hole-seeking walk is drawn toward holes: at a junction each direction with a complete hole within
// three tiles gets +50; along corridors it walks as the plain grid walk does.
//
// Kinds without attacks call HoleWaryWalk or HoleSeekingWalk from their Behave, after the walk prologue of
// their choice. Kinds that stop to attack at junctions put the steps together themselves, in this order:
//   if (!WalkPrologueAnimationFirst()) return;          // the player is down: stand
//   if (phase == 0) {                                   // a tile centre
//     if (frame == 0 || !WalkVariants::HoleWaryCorridor(*this)) {   // (or the plain CorridorStep)
//       ... the kind's attack test, else WalkVariants::HoleWaryJunction(*this) ...
//     }
//   } else if (phase == <attack>) { ... }
//   ArrivalStep();
//   WalkVariants::TileAheadStop(*this, tileAhead, /*holesStop=*/true);   // false for the hole-seeking walk
#pragma once

#include <cstdint>

class Alien;

class WalkVariants {
 public:
  // The hole-wary walk after the walk prologue, one call per frame in the Walk state while the player is
  // up (a scripted alien takes its commands instead of choosing). `tileAhead` is the kind's own field that
  // keeps the tile ahead between frames. The prologue is the caller's, since kinds differ in whether the
  // walk animation is set before the player is tested.
  static void HoleWaryWalk(Alien& alien, int32_t& tileAhead);
  // The hole-seeking walk after the walk prologue.
  static void HoleSeekingWalk(Alien& alien, int32_t& tileAhead);

  // The hole-wary corridor rule at a tile centre (not on the Walk state's first frame): where the plain walk
  // keeps going straight, it first turns back when a complete hole lies 3 tiles or less ahead, unless the
  // player stands between; then it moves on. True when it kept going (phase 1); false at a junction.
  static bool HoleWaryCorridor(Alien& alien);
  // The hole-wary junction choice: facing, velocity and phase 1 (walled in on four sides: it stands).
  static void HoleWaryJunction(Alien& alien);
  // The hole-seeking junction choice.
  static void HoleSeekingJunction(Alien& alien);
  // The end of every call of a walk variant: while moving, the tile just ahead (39 pixels ahead moving right
  // or down, 1 pixel moving left or up, on the centre line) is read into `tileAhead`. A stored Wall stops
  // the alien snapped to the nearest grid line; with `holesStop`, a stored complete hole stops it where it
  // stands. Both stop it even while it stands (a stop puts it back to phase 0, so an attack just chosen
  // there is dropped).
  static void TileAheadStop(Alien& alien, int32_t& tileAhead, bool holesStop);

  // The hole-wary junction weights, in the order Up, Down, Right, Left: RandomInt(100) + 3 each, +30 for
  // the facing; the player-flank rule; the hole rule. Walls are zeroed by the junction step.
  static void HoleWaryWeights(Alien& alien, int32_t weights[4]);

  // Whether the player stands on the line from the alien in `direction` (same truncated column or row),
  // ahead of it, farther than 0 and nearer than `tiles` x 40 pixels.
  static bool PlayerAheadWithin(const Alien& alien, int direction, int tiles);
  // Tiles from the alien's centre to the first complete hole in a direction (its own tile is 0; 100 when
  // the view's edge comes first).
  static int HoleDistance(const Alien& alien, int direction);
};
