// The player character sheets: kyo.png, kebiishi.png and Molly.png, 40 x 60 cells (rows: facing down,
// right, up, and the special poses), transparent parts in the colour key.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// The sheet of character 0 (Kyo), 1 (Kebiishi) or 2 (Molly), 320 x 240.
tools::Image CharacterSheet(int character);

// Writes the three sheets into <root>/data/graphics; false (with a message on stderr) on failure.
bool GenerateCharacterSheets(const std::string& root);

}  // namespace datagen
