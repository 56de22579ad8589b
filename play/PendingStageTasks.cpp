// Builders of stage tasks whose classes are not part of the game yet: they build nothing, and the stage
// goes on without them. Each builder moves to its task's own file when the task is written.
#include "play/StageTaskBuilders.h"

void BuildFinalUfoTask(MapData*) {}
