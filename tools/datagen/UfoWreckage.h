// The wreckage pieces the rubble effect scatters when a UFO breaks up: four 20 x 20 cells at (180, 40),
// (200, 40), (180, 60) and (200, 60) of the UFO sheets.
#pragma once

#include "tools/writers/PngWriter.h"

namespace datagen {

void DrawUfoWreckage(tools::Image& sheet);

}  // namespace datagen
