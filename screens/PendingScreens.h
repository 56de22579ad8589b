// Builders of the screens the title opens whose tasks are not part of the game yet. Each returns true
// when it built its screen; until then it builds nothing and returns false, and the opener treats its
// done flag as already set, so the title goes straight back to its menu (or on to the run).
#pragma once

#include <cstdint>

// The character select before an arcade or random run, with the title's done flag (cleared by the
// title before the call). Its builder also sets up the message window's two portraits as the title
// does when it opens the screen.
bool OpenCharacterSelect(uint8_t* done);
// The play-records page; the page clears the done flag when built.
bool OpenPlayRecords(uint8_t* done);
// The cheat options with the cutscene viewer; the screen clears the done flag when built.
bool OpenCheatOptions(uint8_t* done);
