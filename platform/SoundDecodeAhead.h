// Sound-effect files decoded ahead on worker threads. A game loads its folder of effects whole at start-up,
// one file after another; the first file asked for from a folder starts the decoding of the folder's
// other Ogg files, so that the later requests find theirs done or under way.
#pragma once

#include <string>

#include "platform/AudioMixer.h"

namespace platform {

// The same result as DecodeOggVorbisFile (path, out), taken from the decoding ahead where there is one
// for the path and the file has not changed since.
bool DecodeSoundFileAhead(const std::string& path, StereoSamples* out);

// Waits for the workers and frees every result that was never asked for; the next request decodes ahead
// again.
void DropSoundsDecodedAhead();

}  // namespace platform
