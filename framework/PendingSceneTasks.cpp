// Scene builders whose tasks are not part of the game yet: those scenes run with nothing in them
// (F2 or Escape leaves them). Each builder moves to its task's own file when the task is written.
#include "framework/SceneTasks.h"

void BuildFreePlayEditorScene(MapData*) {}
