// The 44 sound effects: short synthesized sounds written as <root>/data/se/<name>.ogg.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/Synth.h"

namespace datagen {

struct SoundEffectRecipe {
  const char* name;  // file name without ".ogg", in effect id order
  Samples (*make)();
};

// The effects in id order (id = index).
const std::vector<SoundEffectRecipe>& SoundEffectRecipes();

// Writes every effect; false (with a message on stderr) on any failure.
bool GenerateSoundEffects(const std::string& root);

}  // namespace datagen
