// The display names of the 256 key codes: <root>/data/key.txt, one name a line in code order.
#pragma once

#include <string>

namespace datagen {

// The name of a key code 0..255 (at most 11 characters); "---" for a code that no key gives.
std::string KeyName(int code);

// Writes the file; false (with a message on stderr) on failure.
bool GenerateKeyNames(const std::string& root);

}  // namespace datagen
