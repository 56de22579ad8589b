// The cutscenes' way to make a scripted Flylien (the UFO's pilot, the lights of the late story, the
// burying lesson's hopper).
#pragma once

#include <cstdint>

class MapData;

// A scripted Flylien at (x, y) on the command word (nullptr for none), registered among the aliens.
void SpawnScriptedFlylien(int x, int y, MapData* map, int32_t* command);
