// The shared sprite sheet common.png (icons, gauges, shots, bullets, effects, fires, bombs, flames and
// beams), the teleport cursor target.png and the shield gauge rings gauge1/2/3.png.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

tools::Image CommonSheet();       // 400 x 520
tools::Image TargetSheet();       // 640 x 400
tools::Image GaugeRing(int kind);  // 1 background, 2 filled, 3 empty; 90 x 90

// Writes the pictures into <root>/data/graphics; false (with a message on stderr) on failure.
bool GenerateCommonSheets(const std::string& root);

}  // namespace datagen
