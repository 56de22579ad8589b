// The base of every alien kind: the state machine all kinds share (appearing, walking, stun and
// knock-back, falling into holes, climbing out, filling, rescuing, catching the player, dying), burial and
// shooting down with their scores, madness, the grid walk, and the helpers the kinds build on.
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "framework/MapData.h"

enum AlienState : int32_t {
  AlienAppear = -1,
  AlienWalk = 0,
  AlienStun = 1,
  AlienKnockBack = 2,
  AlienClimbOut = 3,
  AlienInHole = 4,
  AlienFillHole = 5,
  AlienRescue = 6,
  AlienCatchPlayer = 7,
  AlienRecover = 8,
  AlienDying = 9,
};

// Values a scripted alien writes into its command word.
constexpr int32_t kAlienCommandTaken = 0;
constexpr int32_t kAlienCommandPushed = -8;
constexpr int32_t kAlienCommandDeleted = static_cast<int32_t>(0x80000000u);

// Tile indices (row-major, 21 per row) teleporting kinds may land on.
inline constexpr int32_t WarpTiles[31] = {46,  49,  52,  55,  58,  106, 109, 112, 115, 118, 121,
                                          124, 169, 172, 175, 178, 181, 184, 187, 232, 235, 238,
                                          241, 244, 247, 250, 298, 301, 304, 307, 310};

class Alien : public Character {
  // The grid walk's variants (play/aliens/WalkVariants.h) are built from its steps.
  friend class WalkVariants;

 public:
  Alien(int32_t kind, int x, int y);
  ~Alien() override = default;

  void Draw() override;
  void Update() override {}
  virtual void ChooseFrame();
  // The kind's walking and attacking, called every frame in the Walk state.
  virtual void Behave() {}
  // Leaves in scoreValue what defeating the alien is worth now.
  virtual void CalcScore(int base);
  // The kind's reaction to a shot, on the first frame of a stun.
  virtual void OnHit() {}

  // The shared logic every kind runs first in its update.
  void CommonUpdate();
  // Appends the centre to AlienPositionList (at most 50 a frame).
  void PushAlienPos();
  // A tile index of WarpTiles not held in WarpReservations.
  int GetWarpPos();
  // The direction a centre shock wave pushes the alien.
  Direction GetHoleDirection();

  double walkSpeed = 1.5;
  int32_t trappedFrames = 0;
  int32_t escapePeriod = 400;
  int32_t walkAnimation = 1;
  uint8_t escapeBlink = 0;
  uint8_t shootable = 0;
  uint8_t freeMover = 0;
  uint8_t fillsHoles = 0;
  int32_t targetTileX = 0, targetTileY = 0;  // screen point of the centre of the tile being filled or helped
  int32_t framesSincePush = 10;
  uint8_t scripted = 0;
  int32_t* command = nullptr;

 protected:
  // The set-up every kind shares: 3 hit points, a 40 x 60 cell at (40, 0), a hit circle of radius 13 at
  // (20, 20), Appear facing Down, draw list 11. Registration is left to the caller.
  void SetUpCommon(MapData* map);

  // The update of a kind with nothing of its own: CommonUpdate, CalcScore (600), FinishUpdate.
  void StandardUpdate();
  // The rest of the shared update after the kind's own clean-up: frame count, position list, draw list.
  void FinishUpdate();

  // The grid walk, whole, and its steps for kinds that change some of them.
  using WeightDrawer = void (*)(Alien& alien, int32_t weights[4]);
  void GridWalk();
  // The grid walk with the kind's own junction weights.
  void GridWalkWith(WeightDrawer drawWeights);
  // Steps 1 and 2, the walk animation set before the player is tested: false when the player is down and
  // the walk stops.
  bool WalkPrologueAnimationFirst();
  // The same two steps the other way round, for the kinds that test the player first: while the player is
  // down the alien stops and its walk animation stays as it was, so one that climbs out then stands still.
  bool WalkProloguePlayerTestFirst();
  // Step 3, a scripted alien at a tile centre: takes a direction bit from the command word.
  void CommandStep();
  // Called by the command step before it reads the word; a kind may write a command of its own.
  virtual void PrepareCommand() {}
  // The first direction bit of a command word, tested down (1), up (8), left (2), right (4); -1 for none.
  static int CommandDirection(int32_t word);
  // Faces `dir` and walks along it at `speed` (the other component 0), phase 1.
  void SetWalkVelocity(int dir, double speed);
  // Step 4: true when the alien keeps going along a corridor or off a grid line.
  bool CorridorStep();
  // The test of step 4 alone: both side tiles are walls, or the alien is off the grid line it moves along.
  bool InCorridor() const;
  // Step 5: the junction choice. `drawWeights` fills w[Up, Down, Right, Left] (the random draws and the
  // kind's bonuses); walls then get 0 and the strict maximum wins. When no neighbour is open the alien
  // stands still for the frame.
  void JunctionStep(WeightDrawer drawWeights);
  // The plain junction weights: RandomInt(100) per direction (Up, Down, Right, Left) and +30 for the facing.
  static void PlainWeights(Alien& alien, int32_t weights[4]);
  // The plain weights plus the hole-seeking bonus.
  static void HoleSeekingWeights(Alien& alien, int32_t weights[4]);
  // The hole-seeking bonus: +50 for each direction with a Hole 0 to 3 tiles away.
  void AddHoleSeekingWeights(int32_t weights[4]) const;
  // Step 6, in phase 1: stopping on the next grid line.
  void ArrivalStep();
  // Step 7: pushed back out of a wall it has walked into.
  void WallStopStep();

  // Tile queries at a field point, through the map's first layer (Wall outside the field or without a map).
  LayerData* Layer() const;
  TileClass TileClassAtField(double fx, double fy) const;
  int TileIdAtField(double fx, double fy) const;
  // The grid index of the tile holding a field point, -1 outside the field.
  int TileIndexAtField(double fx, double fy) const;
  int CentreTileIndex() const { return TileIndexAtField(x + 20, y + 20); }

  // A shock wave's push: knocked back from the next update, facing away from the push (pushCode 2-5 a
  // direction, 6 away from the nearest hole), the player turned toward it.
  void BeginKnockBack();
  // The slide of a stun or knock-back, slowing by `decay` per frame, and the work of filling a hole; kinds
  // with an update of their own reuse them.
  void KnockBackSlide(double decay = 0.2);
  void TakeBackLastStep();
  void FillWork();
  // Helping a trapped alien out of the hole at the target tile: the rescue counter runs on the frame while
  // the hole holds an alien; once it is empty the rescuer walks on.
  void RescueWork();
  // A trapped alien's work at getting out of the hole of tile t, on its escape period or a rescuer's
  // fifth frame: the hole is dug up a step (the dig sound and dust at the screen point digX, digY), and from
  // the top step it climbs out; the blink of its last second.
  void TryToClimbOut(LayerData* layer, int t, int digX, int digY);

 private:
  void ReactToCollision();
  void TestTileUnderCentre();
  void DoStateWork();
  void TrappedWork();
  void EscapeParticles(double cx, double cy);
  void DefeatSequence();
  void TurnOnTheSpot();
};

// The opposite of a Direction (Up/Down, Right/Left); -1 for a value outside 0..3.
int OppositeDirection(int direction);
