// The cutscenes' way to make a scripted Flylien (the UFO's pilot, the lights of the late story, the
// burying lesson's hopper).
#pragma once

#include <cstdint>

class MapData;

// FLYLIEN PENDING: false until the Flylien is part of the game; the burying lesson cannot be played
// through until then.
constexpr bool kFlylienInGame = false;

// A scripted Flylien at (x, y) on the command word (nullptr for none), registered among the aliens.
void SpawnScriptedFlylien(int x, int y, MapData* map, int32_t* command);
