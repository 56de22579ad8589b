// Shared pieces of the sound tests: tone fixtures written as Ogg Vorbis files, pulling mixed samples, and
// a fixture that leaves the sound layer empty before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace audio_test {

constexpr int kRate = 44100;
// 441 Hz has a period of exactly 100 frames at 44,100 Hz, so plays started a whole number of periods apart
// are in phase and their amplitudes add.
constexpr double kToneHz = 441.0;
constexpr int kPeriod = 100;

// Interleaved sine tone; each channel has its own amplitude (0 for a silent channel).
std::vector<float> Tone(int frames, int rate, const std::vector<float>& amplitudes, double hz = kToneHz);

// Encodes samples as Ogg Vorbis and writes them into the folder; returns the file's full path.
std::string WriteOgg(const testing_support::TempFolder& folder, const std::string& name,
                     const std::vector<float>& interleaved, int channels, int rate);
std::vector<uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate);

// Pulls frames from the global mixer as the audio device would.
std::vector<int16_t> Pull(int frames);

// Largest magnitude on one channel of interleaved stereo over [first, first + count) frames.
int Peak(const std::vector<int16_t>& stereo, size_t first, size_t count, int channel = 0);
bool AllZero(const std::vector<int16_t>& stereo);

// Makes allocations of decoded samples above `bytes` fail, as exhausted memory would, for its scope.
class SampleLimit {
 public:
  explicit SampleLimit(size_t bytes);
  ~SampleLimit();
  SampleLimit(const SampleLimit&) = delete;
  SampleLimit& operator=(const SampleLimit&) = delete;
};

class SoundLayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  testing_support::TempFolder folder_;
};

}  // namespace audio_test
