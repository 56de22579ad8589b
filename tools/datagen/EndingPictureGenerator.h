// The pictures of the endings: the story ending's sheet (the scrolling avenue of cherry trees, the
// closing gate and the tumbling petals) and the arcade ending's time ship seen from behind.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// ending.png, 440 x 440: the avenue column (0, 0, 80 x 440), whose top 200 rows also close it from below;
// the gate (80, 0, 360 x 200) with the middle of its top beam at (280, 0, 40 x 20); eight petal cells
// (80 + 20k, 200, 20 x 20). Unused parts are the colour key.
tools::Image EndingSheet();
// ending2.png, 160 x 190: the time ship from behind with its engines lit, on the colour key.
tools::Image EndingShipPicture();

// Writes both under <root>/data/graphics; false (with a message on stderr) on failure.
bool GenerateEndingPictures(const std::string& root);

}  // namespace datagen
