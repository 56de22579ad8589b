// The font: the system's IPAex Mincho copied into the data folder.
#pragma once

#include <string>

namespace datagen {

// Copies the font to <root>/data/ipaexm.ttf; false (with a message naming the package) when it is missing.
bool GenerateFont(const std::string& root);

}  // namespace datagen
