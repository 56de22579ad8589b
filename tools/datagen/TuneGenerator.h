// The tunes: short chiptunes written as <root>/bgm/<name>.ogg. Stage, story, menu and arcade ending tunes
// loop seamlessly; the story ending ("ending") plays once and lasts its whole scene; "clear" and "miss"
// are jingles played once, lasting until their stage moves on.
#pragma once

#include <string>

namespace datagen {

// Writes every tune; false (with a message on stderr) on any failure.
bool GenerateTunes(const std::string& root);

}  // namespace datagen
