// The aliens that never walk but warp: each blinks, vanishes in a flash and reappears on a random warp
// tile after a beacon has shown where, then attacks from there and warps again. The Baltalien
// (BaltalienTask, with its Rapid variant) turns to the player and fires a volley of aimed bullets; the
// Zauzulien (ZauzlienTask) sweeps a long rotating laser across the field while spraying bullets. Each
// keeps its current tile in WarpReservations, so that no two land on one tile.
#pragma once

#include <cstdint>

#include "play/aliens/Alien.h"

class RollingLaserTask;

// The warp cycle both teleporters share: phases 0 (vanish), 2 (reappear) and 1 (the kind's attack).
class WarpingAlien : public Alien {
 public:
  static constexpr int32_t kVanish = 0, kAttack = 1, kReappear = 2;

  ~WarpingAlien() override;
  void Update() override;
  void Draw() override;
  void ChooseFrame() override;
  void Behave() override;

  int32_t cycleFrame = 0;  // frame of the warp cycle, restarted at each step
  int32_t shotsFired = 0;
  double chargeRadius = 0.0;
  int32_t chargeAlpha = 0;  // additive strength of the charge circle (0 hides it)
  double flashRadius[3] = {40.0, 40.0, 40.0};
  int32_t flashAlpha[3] = {0, 0, 0};
  uint8_t visible = 1;
  uint8_t showBeacon = 0;
  int32_t beaconCell = 80;  // x of the beacon's cell in the shared sheet
  int32_t warpSlot;         // this alien's entry in WarpReservations
  int32_t waitFrames;       // frames before the vanish begins

 protected:
  // The common alien set-up on `sheet`, stage form (Appear). `lead` is the blink before the flash (60 or
  // 30 frames); the charge circle is drawn in (red, green, blue).
  WarpingAlien(int32_t kind, int x, int y, MapData* map, const char* sheet, int32_t warpSlot, int32_t waitFrames,
               int32_t lead, int chargeRed, int chargeGreen, int chargeBlue);

  // Phase 1, one frame.
  virtual void Attack() = 0;
  // Called every frame the cycle runs, before its step (the Baltalien faces the player).
  virtual void BeforeStep() {}
  // The kind's own clean-up in its update, after the cycle was reset outside Walk.
  virtual void CleanUp() {}

 private:
  void VanishStep();
  void ReappearStep();
  void ResetCycle();

  int32_t lead_;
  int chargeRed_, chargeGreen_, chargeBlue_;
  int32_t reservedTile_ = 0;  // what it last wrote into its entry
};

class BaltalienTask : public WarpingAlien {
 public:
  // Variant 0 Baltalien, 1 Baltalien Rapid: the stage form, registered in update layer 2; nullptr when the
  // layer is full (nothing is left).
  static BaltalienTask* Spawn(int x, int y, MapData* map, int32_t warpSlot, uint8_t variant);
  // The cutscene form: made as the stage form, then walking from the start, facing left, driven by
  // `command`; it never vanishes. When the layer is full nothing is made and the word reads as the alien's
  // deletion (0x80000000), so its script goes on.
  static BaltalienTask* SpawnScripted(int x, int y, MapData* map, int32_t warpSlot, uint8_t variant,
                                      int32_t* command);

  uint8_t variant;

 protected:
  void Attack() override;
  void BeforeStep() override;

 private:
  BaltalienTask(int x, int y, MapData* map, int32_t warpSlot, uint8_t variant);
};

class ZauzlienTask : public WarpingAlien {
 public:
  static ZauzlienTask* Spawn(int x, int y, MapData* map, int32_t warpSlot);
  ~ZauzlienTask() override;

  // Shared with its rolling laser: 0 warming up, 1 sweep, 2 finished (written by the laser), -1 cancel.
  int32_t laserState = 0;
  double laserAngle = 0.0;  // the beam's direction, written by the laser every frame
  RollingLaserTask* laser = nullptr;  // the beam while it exists (emptied by the beam when destroyed)

 protected:
  void Attack() override;
  void CleanUp() override;

 private:
  ZauzlienTask(int x, int y, MapData* map, int32_t warpSlot);
  void FaceAlongBeam();
};
