// Whole-file Ogg Vorbis decoding into the mixer's format: 44,100 Hz interleaved stereo 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioMixer.h"

namespace platform {

// What a decoding takes of one kind of sound, beyond which a file is refused as a damaged one: its
// longest length and its largest file.
struct SoundBounds {
  int seconds;       // of audio, at most kMaxDecodedSeconds
  size_t fileBytes;  // of the whole file, at most kMaxTuneFileBytes
};

// Longest sound decoded (a tune), in seconds of audio; longer files are refused rather than filling memory.
// A decoding keeps its samples at the mixer's rate in one buffer, whatever the source's rate, so beside the
// file's bytes it holds at most 600 x 44,100 stereo frames of 4 bytes, about 106 MB.
constexpr int kMaxDecodedSeconds = 600;
// The largest sound file taken (a tune): Vorbis at its highest quality takes about 500 kbit/s for stereo
// at 44.1 or 48 kHz, under 40 MB for the longest tune.
constexpr size_t kMaxTuneFileBytes = size_t{64} << 20;
constexpr SoundBounds kTuneBounds{kMaxDecodedSeconds, kMaxTuneFileBytes};

// Longest sound effect. Effects are short (the generated ones last a second and a half at most), and all
// of them are decoded before the first frame, so a longer one is taken for a damaged file: at most 1.8 MB
// each rather than the tunes' 106 MB.
constexpr int kMaxEffectSeconds = 10;
// The largest effect file. At the tunes' 500 kbit/s the longest effect takes about 625 KB, its headers a
// few KB more; 2 MiB leaves three times that, for higher rates and long comments. A larger file is taken
// for a damaged one before any of it is read: every effect is read and decoded before the first frame,
// and 44 files of a tune's size would hold up the start for a minute and more.
constexpr size_t kMaxEffectFileBytes = size_t{2} << 20;
constexpr SoundBounds kEffectBounds{kMaxEffectSeconds, kMaxEffectFileBytes};

// Decodes a complete Ogg Vorbis stream of one or two channels at any rate (mono is copied to both sides,
// other rates are resampled linearly). False, with *out emptied, when the bytes are more than the bounds'
// file bytes, are not Ogg Vorbis, are cut short or damaged (every page must be whole, checksummed and the
// last one must end the stream), hold more than two channels, change format between chained streams, run
// longer than the bounds' seconds or say they do, or when memory runs out on the way. A stream that says
// it runs longer is refused before any of it is decoded; one that says less but runs longer, once its
// decoding reaches the bound. Without bounds, those of a tune, the widest.
bool DecodeOggVorbis(const uint8_t* data, size_t size, StereoSamples* out, const SoundBounds& bounds = kTuneBounds);

// Reads and decodes a file; false when it is missing, unreadable, larger than the bounds' file bytes (then
// none of it is read), or DecodeOggVorbis fails.
bool DecodeOggVorbisFile(const std::string& path, StereoSamples* out, const SoundBounds& bounds = kTuneBounds);

// The decoded samples of a file, shared as the mixer keeps them; nullptr when DecodeOggVorbisFile fails or
// memory runs out. The players name the kind of sound they load by its bounds.
std::shared_ptr<const StereoSamples> DecodeSoundFile(const std::string& path, const SoundBounds& bounds);

// A file's bytes in memory as the decoder hands them to libvorbisfile, and its read callback: it copies at
// most `count` items of `size` bytes from the position into `buffer`. Where memory runs out, libvorbisfile
// hands it the null buffer that its own buffer's growth gave: nothing is read, which libvorbisfile takes
// for the end of the file.
struct OggMemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};
size_t ReadOggMemory(void* buffer, size_t size, size_t count, void* source);

// Makes every allocation of decoded samples larger than `bytes` fail as it would with memory exhausted
// (0, the default, lifts it), so that tests can see what a decoding does when memory runs out.
void FailSampleAllocationsAbove(size_t bytes);
// The allocations of decoded samples asked for since the program started, granted or failed, so that
// tests can tell a sound refused before any of it was decoded from one refused on the way.
uint64_t SampleAllocationsAsked();

}  // namespace platform
