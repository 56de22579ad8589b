// The screens the title opens that are not written yet: each builder moves beside its task when the
// task is written, and builds it there.
#include "screens/PendingScreens.h"

bool OpenCharacterSelect(uint8_t*) { return false; }
bool OpenPlayRecords(uint8_t*) { return false; }
bool OpenCheatOptions(uint8_t*) { return false; }
