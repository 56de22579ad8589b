// The Devilien: a horned walker drawn toward the player that jumps walls as well as holes (three tiles
// straight or a knight's move away, never back over its shoulder), keeps heading at a thin wall in order to
// jump it, fires a nine-bullet fan every few junctions and answers a shot with two return bullets.
//
// Its fields and its drawing, its answer to shots and its destructor are also the Harukalien's
// (HarukalienTask derives from it).
#pragma once

#include <cstdint>

#include "play/aliens/JumpingAlien.h"

class DevilienTask : public JumpingAlien {
 public:
  // Phase of the walk while attacking.
  static constexpr int32_t kAttackPhase = 2;
  // The charge runs over attack frames 0..29 and the volley leaves at 30.
  static constexpr int32_t kVolleyFrame = 30;
  static constexpr int32_t kFanEnd = 40;

  // The stage form on "alien19", registered in update layer 2; the variant argument is ignored (it is
  // always 1). nullptr when the layer is full (nothing is left).
  static DevilienTask* Spawn(int x, int y, MapData* map, int variant);
  // Every destroyed Harukalien or Devilien takes one from the boss's count of summons of its group.
  ~DevilienTask() override;

  void Update() override;
  void Behave() override;
  // The shadow, the lifted sprite, then the charge circle: red for variant 0, blue for variant 1.
  void Draw() override;
  // Variant 1 answers a shot with two return bullets of colour row 40.
  void OnHit() override;

  // The long-jump landing toward `preferred`, never toward `excluded` and never onto a Wall: the straight
  // landing in `preferred`, else the two knight's landings two tiles toward it (RandomInt(1) choosing when
  // both are open), else any open landing drawn with RandomInt(11). -1 when no landing is open.
  int PickLanding(int preferred, int excluded);

  uint8_t variant;
  int32_t steps = 3;  // moves chosen since the last attack; the first attack comes at the third junction
  int32_t attackFrame = 0;
  double chargeRadius = 0;
  int32_t chargeAlpha = 0;
  double fanAngleA = 0, fanAngleB = 0;  // the two arms of the Harukalien's spiral fan
  double scale = 1.0;                   // drawing scale of the sprite (kept at 1.0)

 protected:
  DevilienTask(int32_t kind, int x, int y, MapData* map, const char* sheet, uint8_t variant, int32_t jumpCode);

  // The update with, after the score, the attack cleared outside Walk and the jump fields cleared outside
  // a jump; in the air the jump cell, in draw list 7 when `aboveOthers`.
  void JumperUpdate(bool aboveOthers);
  // At a junction: with 5 moves chosen since the last attack, the alien stops and starts the attack (true).
  bool AttackTest();
  // After the junction choice: counts the move chosen (none when walled in).
  void CountMove();
  // Attack frames 0..29: the charge circle shrinks and brightens while the alien turns to the player.
  void ChargeFrame();
  // A bullet from the centre along `angle` at `speed`.
  void FireBullet(double angle, int colourRow, double speed);
  // The aim from the centre at the player's centre.
  double AimAtPlayer() const;
  int ColourRow() const { return variant == 1 ? 40 : 20; }

 private:
  // The junction choice of the grid walk drawn toward the player, with the thin-wall rule: a facing whose
  // neighbour is a Wall with no Wall three tiles away gets +200.
  void DevilJunction();
  // At the first junction after a landing (or a turn made instead of a jump): a Wall ahead turns it to a
  // drawn open direction.
  void TurnFromWallAfterLanding();
  // The long-jump check at the end of a phase-0 call.
  void LongJumpCheck();
  // One frame of the nine-bullet fan (phase 2).
  void NineFan();
};
