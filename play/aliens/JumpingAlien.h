// What the aliens that leave the grid in jumps share: the hop over a complete hole ahead (two tiles straight
// or one diagonally, 40 frames), the long jump over walls and holes (three tiles straight or a knight's
// move, 60 frames), the arc the sprite rises on while its shadow stays on the ground, the junction weights
// drawn toward the player, and the pair of return bullets some of them answer a shot with.
//
// In the air (phase 3) an alien has no hit shape (shots, shock waves and the player pass through it) and
// is a free mover (it neither falls nor snaps to the grid); the first Behave call after landing gives it
// both back, and a landing on a hole makes it fall in the frame after.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class JumpingAlien : public Alien {
 public:
  // Phase of the walk while in the air.
  static constexpr int32_t kJumpPhase = 3;
  static constexpr int32_t kHopFrames = 40, kLongJumpFrames = 60;
  // The jump cell of every facing row.
  static constexpr int32_t kJumpCellX = 200;
  // Draw list of a Flylien or Devilien in the air, above the other aliens.
  static constexpr int32_t kAirDrawList = 7;

  struct TileOffset {
    int dx, dy;  // in tiles
  };
  // Landing offsets of the hop codes: 0..3 two tiles up, right, down, left; 4..7 up-right, down-right,
  // down-left, up-left.
  static constexpr TileOffset kHopLandings[8] = {{0, -2}, {2, 0},  {0, 2},  {-2, 0},
                                                 {1, -1}, {1, 1},  {-1, 1}, {-1, -1}};
  // Landing offsets of the long-jump codes: 0..3 three tiles up, right, down, left; 4..11 knight's moves.
  static constexpr TileOffset kLongJumpLandings[12] = {{0, -3}, {3, 0},  {0, 3},  {-3, 0}, {1, -2},  {-1, -2},
                                                       {2, -1}, {2, 1},  {1, 2},  {-1, 2}, {-2, -1}, {-2, 1}};

  // The shadow on the ground, the sprite lifted by hopOffset (drawn turned about its centre at scale 1).
  void Draw() override;

  int32_t jumpFrame = 0;  // frames into the current jump
  int32_t jumpCode = -1;  // the jump chosen (hop or long-jump code), -1 none
  double hopOffset = 0;   // how far the sprite is lifted (negative is up)
  double hopSpeed = 0;    // change of hopOffset per frame
  double hopGravity = 0;  // change of hopSpeed per frame

  // The straight hop (two tiles) and long-jump (three tiles) code of a Direction; -1 for another value.
  static int StraightCode(int direction);
  // The Direction of a straight code 0..3 (Up, Right, Down, Left); -1 for another value.
  static int StraightCodeDirection(int code);
  // The facing a hop leaves: a straight hop faces its way; a diagonal one swaps the facing between its two
  // directions (Up and Right for code 4, Down and Right for 5, Down and Left for 6, Up and Left for 7) and
  // leaves any other facing.
  static int HopLandingFacing(int code, int facing);
  // The facing a long jump takes at once: Up for 0, 4, 5; Right for 1, 6, 7; Down for 2, 8, 9; Left for
  // 3, 10, 11.
  static int LongJumpFacing(int code);

 protected:
  JumpingAlien(int32_t kind, int x, int y, MapData* map, const char* sheet);

  // The start of every Behave call: the grid walk's prologue (false while the player is down: the alien
  // stands), then the state of a finished jump undone (no free mover, the hit circle back).
  bool JumpPrologue();
  // The class of the tile `dx`, `dy` tiles from the one under the centre (a Wall outside the field).
  TileClass TileClassAtTiles(int dx, int dy) const;
  // The class of the neighbour tile in a Direction (a Wall for a value outside 0..3).
  TileClass NeighbourClass(int direction) const;

  // The junction weights drawn toward the player: RandomInt(100) per direction (Up, Down, Right, Left),
  // +30 for the direction of the player, +30 for the facing.
  static void TowardPlayerWeights(Alien& alien, int32_t weights[4]);

  // The hop check at the end of a phase-0 call: with a complete hole ahead, the hop toward the player (two
  // tiles straight with the player ahead, the diagonal toward a player at the side), else two tiles
  // straight, else a diagonal drawn by RandomInt(1), each only onto a tile that is not a Wall. With a hop
  // the alien stops and enters the jump phase (true); without one it walks on into the hole.
  bool HopCheck();
  // Stops and enters the jump phase with a hop or long-jump code.
  void BeginJump(int code);
  // One frame of the jump phase: `longJump` picks the 60-frame long jump over the 40-frame hop; `sound`
  // plays the jump sound as it leaves the ground.
  void JumpStep(bool longJump, bool sound);
  // The update's clean-up of the jump fields: outside Walk or outside a jump they are cleared (false);
  // in the air the jump cell is shown, in draw list 7 when `aboveOthers` (true).
  bool JumpCleanUp(bool aboveOthers);

  // The sprite at its lifted position (see Draw), at `scale`.
  void DrawLifted(double scale);
  // The answer to a shot of the Flylien Wild, the Harukalien Beyond and the Devilien: two two-step bullets
  // of `colourRow` from the centre along the two diagonals behind the facing, with sound effect 9.
  void FireReturnPair(int colourRow);
};

