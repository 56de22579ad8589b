// The Flylien and the Flylien Wild.
#include "play/aliens/FlyerlienTask.h"

#include "framework/MapData.h"

namespace {

constexpr int kAlienLayer = 2;

// Picks the sheet for the cutscene form from the map kind, a null map counting as kind 0: kind
// 209, for example, is neither 210 nor 211 and not below 208, so it gets "alien9".
const char* ScriptedSheet(const MapData* map) {
  const int kind = map != nullptr ? map->kind : 0;
  if (kind == 210 || kind == 211) return "alien12";
  return kind < 208 ? "alien7" : "alien9";
}

}  // namespace

FlyerlienTask* FlyerlienTask::Spawn(int x, int y, MapData* map, uint8_t variant) {
  auto* alien = new FlyerlienTask(x, y, map, variant, variant == 1 ? "alien9" : "alien7");
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

// The alien starts walking and takes its moves from the command word rather than from its own
// choices.
FlyerlienTask* FlyerlienTask::SpawnScripted(int x, int y, MapData* map, int32_t* cmd) {
  auto* alien = new FlyerlienTask(x, y, map, 0, ScriptedSheet(map));
  alien->scripted = 1;
  alien->command = cmd;
  alien->state = AlienWalk;
  if (RegisterOrDestroy(alien, kAlienLayer)) return alien;
  // A failed registration still answers the script, which reads the word as the alien's deletion.
  if (cmd != nullptr) *cmd = kAlienCommandDeleted;
  return nullptr;
}

FlyerlienTask::FlyerlienTask(int x, int y, MapData* m, uint8_t variantValue, const char* sheet)
    : JumpingAlien(7, x, y, m, sheet), variant(variantValue) {}

int FlyerlienTask::MapKind() const { return map != nullptr ? map->kind : 0; }

void FlyerlienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  const bool inAir = JumpCleanUp(true);
  // The cutscenes of kinds 210 and 211 show it standing whenever it is on the ground.
  if (!inAir && (MapKind() == 210 || MapKind() == 211)) srcX = 40;
  FinishUpdate();
}

void FlyerlienTask::Behave() {
  if (!JumpPrologue()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if (frame == 0 || !CorridorStep()) {
      JunctionStep(&JumpingAlien::TowardPlayerWeights);
    }
    HopCheck();
  } else if (phase == kJumpPhase) {
    JumpStep(false, MapKind() != 210);
  }
  // In that cutscene a commanded move turns at once into a hop two tiles down.
  if (scripted && command != nullptr && MapKind() == 210 && phase == 1) BeginJump(2);
  ArrivalStep();
  // The wall stop is left out while it jumps and for the cutscene form.
  if (!scripted && phase != kJumpPhase) WallStopStep();
}

void FlyerlienTask::OnHit() {
  // Only the Wild variant answers a hit.
  if (variant == 1) FireReturnPair(20);
}
