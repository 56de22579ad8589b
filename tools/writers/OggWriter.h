// Ogg Vorbis encoding of float samples, for the stand-in sounds and tunes and for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Encodes interleaved samples in -1..1 (values outside are clipped) as VBR Ogg Vorbis at a modest quality.
// The output is the same for the same input. False on bad arguments (channels outside 1..8, a sample rate
// outside 8000..192000, a sample count not a multiple of the channels) or an encoder failure.
bool EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int sampleRate,
                     std::vector<uint8_t>* out);
// Encodes and writes the file, creating its folders.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels,
                    int sampleRate);

}  // namespace tools
