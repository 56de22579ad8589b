// The music layer behind the pxtone_* calls: one tune at a time, read from the Ogg Vorbis file that has
// the tune path's folder and stem, decoded whole and played by the mixer.
//
// Tune calls do nothing and return false until pxtone_Ready, and again after pxtone_Release. The looping
// choice applies to the next tune started (looping until the first pxtone_Tune_SetLoop). The music has one
// volume, set by pxtone_Tune_Start and pxtone_Tune_SetVolume alike: the later call wins.
#pragma once

#include <string>

namespace platform {

// "./bgm/title.ptcop" -> "./bgm/title.ogg"
std::string TuneFilePath(const std::string& tunePath);

// Stops and frees the loaded tune, leaving the layer ready (part of ReleaseAllSounds).
void ReleaseTune();

}  // namespace platform
