// The pictures of the front-door screens: the studio logo, the title logo with its sparkles, UFO and
// clouds, the title background, the character-select and editor sheet, and the pad picture.
#pragma once

#include <string>

namespace datagen {

// Writes cv_logo.png, title.png, titleback.png, select.png and pad.png under <root>/data/graphics;
// false (with a message on stderr) on failure.
bool GenerateScreenPictures(const std::string& root);

}  // namespace datagen
