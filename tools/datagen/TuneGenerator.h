// The tunes: short chiptunes written as <root>/bgm/<name>.ogg. Stage, story, menu and ending tunes
// loop seamlessly; "clear" and "miss" are short jingles played once.
#pragma once

#include <string>

namespace datagen {

// Writes every tune; false (with a message on stderr) on any failure.
bool GenerateTunes(const std::string& root);

}  // namespace datagen
