// The tasks the scene loop and the frame loop build themselves, one builder each; each builder lives
// beside its task's class. Also the start-up reset of stage play's own state, which lives beside it.
#pragma once

class MapData;

// The start-up logo of the logo scene (update layer 8, draw list 2); `straightToTitle` when a viewed
// cutscene returns.
void BuildLogoScene(bool straightToTitle);
// A stage: the live player (layer 1, list 9) and the stage flow.
void BuildStageScene(MapData* map);
// A cutscene: the cutscene runner (layer 8, list 2).
void BuildCutsceneScene(MapData* map);
// The free-play editor.
void BuildFreePlayEditorScene(MapData* map);
// The pause menu (layer 0, list 4), opened by the pause key during play.
void OpenPauseMenu();
// Start-up: all 15 alien placement slots of stage play empty (-1).
void ClearPlacementSlots();
