// Ogg Vorbis files reshaped around the sound they hold, to try the decoder's bounds on something other
// than the length of that sound: a file made larger without more sound, and a file that says it lasts
// longer than it does. Both stay whole, checksummed Ogg Vorbis streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// The same sound with its comment header padded so that the file is exactly `bytes` long; its samples
// decode as before. Empty when the file is already larger, or is no Ogg Vorbis stream.
std::vector<uint8_t> OggPaddedTo(const std::vector<uint8_t>& ogg, size_t bytes);

// The same file with the length its last page states (the granule position the decoder reads before any
// decoding) changed to `frames`, and that page's checksum made good. Empty when it is no Ogg stream, or
// its audio fills a single page (the decoder then takes that page's position for where the sound starts).
std::vector<uint8_t> OggStatingFrames(const std::vector<uint8_t>& ogg, int64_t frames);

}  // namespace testing_support
