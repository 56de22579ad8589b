// The alien sheets alien1.png ... alien30.png, one per factory code: 40 x 60 cells in rows facing down,
// right (the game mirrors it for left), up, and sunk in a hole; walk frames, stun, the poses of catching
// either player character and a jump cell. Each kind has its own colours and shape. Transparent parts are
// the colour key.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// The sheet of a factory code 1..30: 240 x 240, alien10 240 x 300 (its own facing-left row at y 240),
// alien30 600 x 480 (six colour blocks of 200 x 240, each with the whole layout).
tools::Image AlienSheet(int code);

// Writes the 30 sheets into <root>/data/graphics; false (with a message on stderr) on failure.
bool GenerateAlienSheets(const std::string& root);

}  // namespace datagen
