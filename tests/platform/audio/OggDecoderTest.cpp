// Decoding into the mixer's format: channels kept apart, mono copied to both sides, other rates resampled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "platform/OggDecoder.h"

namespace audio_test {
namespace {

// Counts rising zero crossings on one channel: the tone's periods.
int RisingCrossings(const platform::StereoSamples& s, int channel) {
  int count = 0;
  for (size_t i = 1; i < s.size() / 2; ++i) {
    if (s[(i - 1) * 2 + channel] < 0 && s[i * 2 + channel] >= 0) ++count;
  }
  return count;
}

TEST(OggDecoderTest, StereoKeepsItsSidesAndMonoIsCopiedToBoth) {
  platform::StereoSamples stereo;
  const auto stereoBytes = EncodeOgg(Tone(8820, kRate, {0.5f, 0.0f}), 2, kRate);
  ASSERT_TRUE(platform::DecodeOggVorbis(stereoBytes.data(), stereoBytes.size(), &stereo));
  ASSERT_EQ(stereo.size(), 8820u * 2);
  EXPECT_NEAR(Peak(stereo, 0, 8820, 0), 0.5 * 32767, 0.05 * 32767);
  EXPECT_LT(Peak(stereo, 0, 8820, 1), 0.02 * 32767);

  const auto rightOnly = EncodeOgg(Tone(8820, kRate, {0.0f, 0.5f}), 2, kRate);
  ASSERT_TRUE(platform::DecodeOggVorbis(rightOnly.data(), rightOnly.size(), &stereo));
  EXPECT_LT(Peak(stereo, 0, 8820, 0), 0.02 * 32767);
  EXPECT_NEAR(Peak(stereo, 0, 8820, 1), 0.5 * 32767, 0.05 * 32767);

  platform::StereoSamples mono;
  const auto monoBytes = EncodeOgg(Tone(8820, kRate, {0.5f}), 1, kRate);
  ASSERT_TRUE(platform::DecodeOggVorbis(monoBytes.data(), monoBytes.size(), &mono));
  ASSERT_EQ(mono.size(), 8820u * 2);
  EXPECT_NEAR(Peak(mono, 0, 8820, 0), 0.5 * 32767, 0.05 * 32767);
  for (size_t i = 0; i < 8820; ++i) ASSERT_EQ(mono[i * 2], mono[i * 2 + 1]) << "frame " << i;
}

TEST(OggDecoderTest, OtherRatesAreResampledToTheMixerRateKeepingPitchAndLength) {
  struct Case { int rate; int frames; };
  for (const Case& c : {Case{22050, 11025}, Case{48000, 24000}, Case{32000, 16001}, Case{44100, 22050}}) {
    SCOPED_TRACE("rate " + std::to_string(c.rate));
    const auto bytes = EncodeOgg(Tone(c.frames, c.rate, {0.4f}), 1, c.rate);
    platform::StereoSamples out;
    ASSERT_TRUE(platform::DecodeOggVorbis(bytes.data(), bytes.size(), &out));
    // Frame i of the output lies at i * rate / 44100 in the source, up to the last source frame.
    const size_t expectedFrames = static_cast<size_t>((c.frames - 1) * int64_t{kRate} / c.rate + 1);
    EXPECT_EQ(out.size() / 2, expectedFrames);
    // Half a second of a 441 Hz tone: about 220 periods whatever the source rate.
    EXPECT_NEAR(RisingCrossings(out, 0), 220, 1);
    EXPECT_NEAR(Peak(out, 1000, 5000, 0), 0.4 * 32767, 0.05 * 32767);
  }
}

TEST(OggDecoderTest, HalfRateSourcesGetTheMidpointBetweenNeighbours) {
  const auto bytes = EncodeOgg(Tone(2205, 22050, {0.6f}, 1000.0), 1, 22050);
  platform::StereoSamples out;
  ASSERT_TRUE(platform::DecodeOggVorbis(bytes.data(), bytes.size(), &out));
  ASSERT_EQ(out.size() / 2, 4409u);
  // Even frames are the source frames; each odd frame lies halfway between its neighbours.
  int moving = 0;
  for (size_t i = 1; i + 1 < out.size() / 2; i += 2) {
    const int mid = (out[(i - 1) * 2] + out[(i + 1) * 2]) / 2;
    ASSERT_NEAR(out[i * 2], mid, 1) << "frame " << i;
    if (std::abs(out[i * 2] - out[(i - 1) * 2]) > 1000) ++moving;
  }
  EXPECT_GT(moving, 1000);  // the tone moves fast enough for a held sample to fail the check
}

TEST(OggDecoderTest, RefusesWhatItCannotPlayAndLeavesTheOutputEmpty) {
  const auto threeChannels = EncodeOgg(Tone(4410, kRate, {0.3f, 0.3f, 0.3f}), 3, kRate);
  platform::StereoSamples out = {1, 2, 3, 4};
  EXPECT_FALSE(platform::DecodeOggVorbis(threeChannels.data(), threeChannels.size(), &out));
  EXPECT_TRUE(out.empty());

  const uint8_t junk[] = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  out = {1, 2};
  EXPECT_FALSE(platform::DecodeOggVorbis(junk, sizeof junk, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(platform::DecodeOggVorbis(nullptr, 10, &out));
  EXPECT_FALSE(platform::DecodeOggVorbisFile("/nonexistent/folder/x.ogg", &out));
}

// libvorbisfile reads the file's bytes through the decoder's read callback into a buffer of its own; where
// that buffer could not grow as memory ran out, it hands the callback a null buffer: the callback reads
// nothing and leaves its place, so that the decoding sees no more bytes and fails.
TEST(OggDecoderTest, TheReadCallbackCopiesWholeItemsAndNothingIntoANullBuffer) {
  const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  platform::OggMemorySource source{bytes, sizeof bytes, 0};
  EXPECT_EQ(platform::ReadOggMemory(nullptr, 1, 4, &source), 0u);
  EXPECT_EQ(source.position, 0u);
  uint8_t read[8] = {};
  ASSERT_EQ(platform::ReadOggMemory(read, 1, 4, &source), 4u);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(platform::ReadOggMemory(read, 4, 2, &source), 1u) << "6 bytes left hold one whole item of 4";
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), (std::vector<uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(platform::ReadOggMemory(nullptr, 1, 2, &source), 0u);
  EXPECT_EQ(platform::ReadOggMemory(read, 1, 8, &source), 2u);
  EXPECT_EQ(source.position, sizeof bytes);
}

TEST(OggDecoderTest, TheSamplesTakeOneBufferOfTheOutputsSizeAndAFailedAllocationRefusesTheSound) {
  // Whatever the source's rate and channels, a decoding allocates the samples at the mixer's rate once: it
  // fits in exactly that many bytes and, with one byte less, fails as a damaged file does.
  struct Case { int rate, channels, frames; };
  for (const Case c : {Case{44100, 2, 44100}, Case{48000, 1, 48000}, Case{22050, 2, 22050}}) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + ", channels " + std::to_string(c.channels));
    const auto bytes = EncodeOgg(Tone(c.frames, c.rate, std::vector<float>(c.channels, 0.3f)), c.channels, c.rate);
    const size_t outBytes = static_cast<size_t>((c.frames - 1) * int64_t{kRate} / c.rate + 1) * 2 * sizeof(int16_t);
    platform::StereoSamples out;
    {
      SampleLimit limit(outBytes);
      ASSERT_TRUE(platform::DecodeOggVorbis(bytes.data(), bytes.size(), &out));
      EXPECT_EQ(out.size() * sizeof(int16_t), outBytes);
    }
    SampleLimit limit(outBytes - 1);
    out = {1, 2};
    EXPECT_FALSE(platform::DecodeOggVorbis(bytes.data(), bytes.size(), &out));
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace audio_test
