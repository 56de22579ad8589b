// The music layer behind the pxtone_* calls: one tune at a time, read from the Ogg Vorbis file that has
// the tune path's folder and stem, decoded whole and played by the mixer. Where the back end decodes tunes
// on a worker thread, a load reports a missing file at once, a start asked for while the tune is still
// being decoded waits for it (the tune counts as streaming meanwhile), and a file that fails to decode
// plays nothing. A tune for which no worker thread can be made is decoded by the load itself.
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
void ReleaseTune() noexcept;

// Once a frame, on the game thread: takes a tune whose decoding on the worker has ended and starts it if
// its start was asked for meanwhile.
void PollTuneDecoding();
// Whether a tune's decoding on the worker has not been taken by PollTuneDecoding yet.
bool TuneDecodingPending();

}  // namespace platform
