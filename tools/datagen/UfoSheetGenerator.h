// The fire UFO's sheet ufo.png: three 120 x 80 cells of the saucer (its rim lights run round and the fire
// under its belly flickers), the 60 x 40 glass dome drawn over it, and four 20 x 20 pieces of wreckage.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// 220 x 240: saucer cells at (0, 0), (0, 80) and (0, 160); the dome at (120, 0); wreckage at (180, 40),
// (200, 40), (180, 60) and (200, 60). Transparent parts are the colour key.
tools::Image FireUfoSheet();

// Writes <root>/data/graphics/ufo.png; false (with a message on stderr) on failure.
bool GenerateUfoSheet(const std::string& root);

}  // namespace datagen
