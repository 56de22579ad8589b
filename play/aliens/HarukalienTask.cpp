// The Harukalien and the Harukalien Beyond: hops over holes and the 19-bullet spiral fan.
#include "play/aliens/HarukalienTask.h"

#include "framework/Sound.h"
#include "platform/Platform.h"

namespace {

constexpr int kAlienLayer = 2;

}  // namespace

HarukalienTask* HarukalienTask::Spawn(int x, int y, MapData* map, uint8_t variant) {
  auto* alien = new HarukalienTask(x, y, map, variant);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

HarukalienTask::HarukalienTask(int x, int y, MapData* m, uint8_t variantValue)
    : DevilienTask(5, x, y, m, variantValue == 1 ? "alien23" : "alien5", variantValue, -1) {}

// In the air it stays among the other aliens (draw list 11).
void HarukalienTask::Update() { JumperUpdate(false); }

void HarukalienTask::Behave() {
  if (!JumpPrologue()) return;
  if (phase == 0) {
    bool attacking = false;
    if (frame == 0 || !CorridorStep()) {
      attacking = AttackTest();
      if (!attacking) {
        JunctionStep(&JumpingAlien::TowardPlayerWeights);
        CountMove();
      }
    }
    if (!attacking) HopCheck();
  } else if (phase == kAttackPhase) {
    SpiralFan();
  } else if (phase == kJumpPhase) {
    JumpStep(false, true);
  }
  ArrivalStep();
  if (phase != kJumpPhase) WallStopStep();
}

void HarukalienTask::SpiralFan() {
  const int row = ColourRow();
  if (attackFrame >= 0 && attackFrame < kVolleyFrame) {
    ChargeFrame();
  } else if (attackFrame == kVolleyFrame) {
    chargeAlpha = 0;
    fanAngleA = fanAngleB = AimAtPlayer();
    FireBullet(fanAngleA, row, 4.0);
    PlaySe(SoundEffect::Bullet);
  } else if (attackFrame > kVolleyFrame && attackFrame <= kLastArmFrame && (attackFrame - kVolleyFrame) % 4 == 0) {
    // Each arm turns a further 18 degrees out from the aim.
    fanAngleA += kArmStep;
    fanAngleB -= kArmStep;
    FireBullet(fanAngleA, row, 4.0);
    FireBullet(fanAngleB, row, 4.0);
    PlaySe(SoundEffect::Bullet);
  } else if (attackFrame == kSpiralEnd) {
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}
