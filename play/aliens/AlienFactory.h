// The alien factory: the two numberings of the 30 kinds, building an alien by its factory code, and
// placing aliens in the placement slots at the right of the field.
#pragma once

#include <cstdint>

class Alien;
class MapData;

constexpr int kAlienKindCount = 30;

// List index 0..29 (editor list, line-ups, kinds met) to factory code 1..30; 0 for an index outside 0..29.
int AlienListToFactoryCode(int listIndex);

// Builds the alien of a factory code at (x, y) and registers it in update layer 2 (draw list 11). Returns
// the alien, or nullptr for a code outside 1..30 or when the update layer refused it (a full layer).
Alien* CreateAlien(int x, int y, int code, MapData* map, int slot);

// Field position of a placement slot's alien (3 columns of 5 at the right of the field).
int SlotX(int slot, const MapData* map);
int SlotY(int slot, const MapData* map);

// Story and arcade stages: marks the kind met and builds it at the slot.
Alien* PlaceAlien(int listIndex, int slot, MapData* map);
// Random and free-play stages, whose picture table holds `tableSize` entries filled as aliens are
// placed: loads the kind's picture into the first empty entry unless the table has it, then builds it.
Alien* PlaceAlienWithPicture(int tableSize, int listIndex, int slot, MapData* map);
