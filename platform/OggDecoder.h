// Whole-file Ogg Vorbis decoding into the mixer's format: 44,100 Hz interleaved stereo 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioMixer.h"

namespace platform {

// Longest sound decoded (a tune), in seconds of audio; longer files are refused rather than filling memory.
// A decoding keeps its samples at the mixer's rate in one buffer, whatever the source's rate, so beside the
// file's bytes it holds at most 600 x 44,100 stereo frames of 4 bytes, about 106 MB.
constexpr int kMaxDecodedSeconds = 600;
// Longest sound effect. Effects are short (the generated ones last a second and a half at most), and all
// of them are decoded before the first frame, so a longer one is taken for a damaged file: at most 1.8 MB
// each rather than the tunes' 106 MB.
constexpr int kMaxEffectSeconds = 10;

// Decodes a complete Ogg Vorbis stream of one or two channels at any rate (mono is copied to both sides,
// other rates are resampled linearly). False, with *out emptied, when the bytes are not Ogg Vorbis, are
// cut short or damaged (every page must be whole, checksummed and the last one must end the stream),
// hold more than two channels, change format between chained streams, run longer than maxSeconds (at
// most kMaxDecodedSeconds) or say they do, or when memory runs out on the way. A stream that says it runs
// longer is refused before any of it is decoded; one that says less but runs longer, once its decoding
// reaches the bound.
bool DecodeOggVorbis(const uint8_t* data, size_t size, StereoSamples* out, int maxSeconds = kMaxDecodedSeconds);

// Reads and decodes a file; false when it is missing, unreadable, larger than any sound file the limit
// allows, or DecodeOggVorbis fails.
bool DecodeOggVorbisFile(const std::string& path, StereoSamples* out, int maxSeconds = kMaxDecodedSeconds);

// The decoded samples of a file, shared as the mixer keeps them; nullptr when DecodeOggVorbisFile fails or
// memory runs out.
std::shared_ptr<const StereoSamples> DecodeSoundFile(const std::string& path, int maxSeconds = kMaxDecodedSeconds);

// Makes every allocation of decoded samples larger than `bytes` fail as it would with memory exhausted
// (0, the default, lifts it), so that tests can see what a decoding does when memory runs out.
void FailSampleAllocationsAbove(size_t bytes);
// The allocations of decoded samples asked for since the program started, granted or failed, so that
// tests can tell a sound refused before any of it was decoded from one refused on the way.
uint64_t SampleAllocationsAsked();

}  // namespace platform
