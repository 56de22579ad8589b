// Whole-file Ogg Vorbis decoding into the mixer's format: 44,100 Hz interleaved stereo 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/AudioMixer.h"

namespace platform {

// Longest sound decoded, in seconds of audio; longer files are refused rather than filling memory.
constexpr int kMaxDecodedSeconds = 600;

// Decodes a complete Ogg Vorbis stream of one or two channels at any rate (mono is copied to both sides,
// other rates are resampled linearly). False, with *out emptied, when the bytes are not Ogg Vorbis, are
// cut short or damaged (every page must be whole, checksummed and the last one must end the stream),
// hold more than two channels, change format between chained streams, or run longer than the limit.
bool DecodeOggVorbis(const uint8_t* data, size_t size, StereoSamples* out);

// Reads and decodes a file; false when it is missing or unreadable or DecodeOggVorbis fails.
bool DecodeOggVorbisFile(const std::string& path, StereoSamples* out);

}  // namespace platform
