// The map pictures of the cutscene props: the time ship ("timeship"), the beam cannon ("cannon") and the
// aliens' UFO ("ufo", and "ufo2" in the arcade colours).
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

tools::Image TimeShipSheet();     // 400 x 460
tools::Image CannonSheet();       // 120 x 100
tools::Image UfoSheet(bool arcade);  // 360 x 240

// Writes the pictures into <root>/data/graphics; false (with a message on stderr) on failure.
bool GenerateCutscenePictures(const std::string& root);

}  // namespace datagen
