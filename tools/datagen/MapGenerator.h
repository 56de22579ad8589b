// The map files of the data set: every map the story, arcade, random and free-play chains pass through,
// each a .dat with its tile grids (.lyr).
#pragma once

#include <string>

namespace datagen {

// Writes ./data/map/<name>.dat and the grids under root. False on a failed write.
bool GenerateMaps(const std::string& root);

}  // namespace datagen
