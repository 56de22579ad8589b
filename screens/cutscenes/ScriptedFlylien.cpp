// The scripted Flylien of the cutscenes.
#include "screens/cutscenes/ScriptedFlylien.h"

#include "play/aliens/Alien.h"

// FLYLIEN PENDING: the Flylien is not part of the game yet. Until it is, no alien is made and the word
// answers as a deleted alien's, so that a script waiting on it goes on.
void SpawnScriptedFlylien(int, int, MapData*, int32_t* command) {
  if (command != nullptr) *command = kAlienCommandDeleted;
}
