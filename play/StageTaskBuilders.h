// Builders of the tasks the stage flow starts that belong to other parts of the game (the fire UFO, the
// final boss, the tutorial-skipped message). Each builder lives beside its task's class, so the stage flow
// needs none of their headers (the message's class lives with the screens, above play/).
#pragma once

#include <cstdint>

class MapData;

// The fire UFO of the fire stages, at (x, y) with the number of aliens left at which it returns.
void BuildFireUfoTask(int x, int y, MapData* map, int32_t strength);
// The final UFO boss of the last arcade stage.
void BuildFinalUfoTask(MapData* map);
// The bar naming the control of an ability whose tutorial was skipped.
void BuildTutorialSkippedMessageTask(int32_t stage);
