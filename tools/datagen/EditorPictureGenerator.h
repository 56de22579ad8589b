// The free-play editor's alien list picture "aliens.png": one 40 x 50 cell per kind in the editor's list
// order, its three walking frames one under another, and the rainbow alien's six colours side by side.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// 1400 x 150: kind k (list index) at x 40 k with its walking frames at y 0, 50 and 100; the rainbow alien
// (list index 29) in six colours at x 40 x 29 to 40 x 34.
tools::Image EditorAlienPicture();

// Writes <root>/data/graphics/aliens.png; false (with a message on stderr) on failure.
bool GenerateEditorPictures(const std::string& root);

}  // namespace datagen
