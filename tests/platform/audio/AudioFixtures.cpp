// Shared pieces of the sound tests.
#include "AudioFixtures.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/AudioMixer.h"
#include "platform/OggDecoder.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "tools/writers/BinaryWriter.h"
#include "tools/writers/OggWriter.h"

namespace audio_test {

// Fills frames times channels floats in frame order, so channel c of frame i sits at i * channels
// + c; the length of amplitudes sets the channel count, e.g. {0.5f, 0.25f} gives stereo with the
// right channel half as loud as the left.
std::vector<float> Tone(int frames, int rate, const std::vector<float>& amplitudes, double hz) {
  const size_t channels = amplitudes.size();
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // The phase depends on the frame alone, so every channel is the same wave scaled; at 441 Hz
    // and 44,100 Hz, frame 100 reaches 2π, one whole period.
    const double s = std::sin(2.0 * std::numbers::pi * hz * i / rate);
    for (size_t c = 0; c < channels; ++c) out[i * channels + c] = static_cast<float>(amplitudes[c] * s);
  }
  return out;
}

std::vector<uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate) {
  std::vector<uint8_t> bytes;
  // A failed encode is recorded but the test goes on, with whatever the vector then holds.
  EXPECT_TRUE(tools::EncodeOggVorbis(interleaved, channels, rate, &bytes));
  return bytes;
}

std::string WriteOgg(const testing_support::TempFolder& folder, const std::string& name,
                     const std::vector<float>& interleaved, int channels, int rate) {
  const std::string path = folder.File(name);
  EXPECT_TRUE(tools::WriteFileBytes(path, EncodeOgg(interleaved, channels, rate)));
  return path;
}

std::vector<int16_t> Pull(int frames) {
  // Any sample the mixer leaves unwritten stays 12345, so AllZero and Peak checks notice it.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);  // garbage the mixer must overwrite
  platform::Mixer().Mix(out.data(), frames);
  return out;
}

int Peak(const std::vector<int16_t>& stereo, size_t first, size_t count, int channel) {
  int peak = 0;
  // The bound on the vector ends the scan early, so a range past the end is cut short rather than
  // read out of bounds; with 5 stereo frames, first 3 and count 10 read frames 3 and 4 only, and
  // an empty range gives 0.
  for (size_t i = first; i < first + count && i * 2 + 1 < stereo.size(); ++i) {
    // Widened to int before abs, since the magnitude of -32768 does not fit in int16_t.
    peak = std::max(peak, std::abs(static_cast<int>(stereo[i * 2 + channel])));
  }
  return peak;
}

bool AllZero(const std::vector<int16_t>& stereo) {
  for (int16_t s : stereo) {
    if (s != 0) return false;
  }
  return true;
}

SampleLimit::SampleLimit(size_t bytes) { platform::FailSampleAllocationsAbove(bytes); }
// Passing 0 when the scope closes ends the limit, so it cannot fail decoding in later code or
// tests.
SampleLimit::~SampleLimit() { platform::FailSampleAllocationsAbove(0); }

// Music, sounds and the sound log are emptied here and again in TearDown, so recorded texts and
// playing state start empty and nothing leaks to other tests.
void SoundLayerTest::SetUp() {
  platform::ResetMusicLayer();
  platform::ReleaseAllSounds();
  platform::RecordedSounds().Clear();
}

void SoundLayerTest::TearDown() {
  platform::ResetMusicLayer();
  platform::ReleaseAllSounds();
  platform::RecordedSounds().Clear();
}

}  // namespace audio_test
