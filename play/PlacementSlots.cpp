// The start-up reset of the placement slots, called by the program entry through the scene builders'
// header so that the framework need not know the slots.
#include "framework/SceneTasks.h"
#include "play/PlacementSlots.h"

void ClearPlacementSlots() {
  for (int32_t& slot : PlacementSlots) slot = -1;
}
