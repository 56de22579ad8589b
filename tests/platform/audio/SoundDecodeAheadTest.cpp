// Effects decoded ahead on worker threads give exactly what decoding each file alone gives: good, damaged,
// changed and removed files, in any order of asking, and again after the results were dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/SoundDecodeAhead.h"

namespace audio_test {
namespace {

using platform::DecodeOggVorbisFile;
using platform::DecodeSoundFileAhead;
using platform::StereoSamples;

class SoundDecodeAheadTest : public SoundLayerTest {
 protected:
  // A folder of effects: tones of several lengths, channel counts and rates, a damaged file and a file
  // that is not a sound.
  std::vector<std::string> WriteEffects() {
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
      const int rate = i % 3 == 0 ? 22050 : kRate;
      const int channels = i % 2 == 0 ? 1 : 2;
      const std::vector<float> amplitudes = channels == 1 ? std::vector<float>{0.1f + 0.05f * i}
                                                          : std::vector<float>{0.3f, 0.1f * i};
      paths.push_back(WriteOgg(folder_, "se/effect" + std::to_string(i) + ".ogg",
                               Tone(2000 + 1500 * i, rate, amplitudes, 220.0 + 50 * i), channels, rate));
    }
    const std::vector<uint8_t> good = EncodeOgg(Tone(4000, kRate, {0.2f}), 1, kRate);
    std::string damaged(good.begin(), good.end());
    damaged[damaged.size() / 2] ^= 0x5A;
    folder_.Write("se/damaged.ogg", damaged);
    paths.push_back(folder_.File("se/damaged.ogg"));
    folder_.Write("se/readme.txt", "not a sound\n");
    return paths;
  }

  // Asks for a file through the decoding ahead and compares with decoding it alone.
  static void ExpectSameAsAlone(const std::string& path) {
    SCOPED_TRACE(path);
    StereoSamples alone, ahead{1, 2, 3};
    const bool aloneOk = DecodeOggVorbisFile(path, &alone);
    EXPECT_EQ(DecodeSoundFileAhead(path, &ahead), aloneOk);
    EXPECT_EQ(ahead, alone);
  }
};

TEST_F(SoundDecodeAheadTest, EveryFileComesOutAsDecodingItAloneWouldInAnyOrder) {
  const std::vector<std::string> paths = WriteEffects();
  // Last first, the damaged file in the middle, one asked for twice, and a file the folder does not hold.
  const std::vector<int> order = {7, 0, 8, 3, 3, 1, 2, 4, 5, 6, 8};
  for (int i : order) ExpectSameAsAlone(paths[i]);
  ExpectSameAsAlone(folder_.File("se/none.ogg"));

  // The same through the game's call: the damaged file gives -1, the others a handle.
  platform::DropSoundsDecodedAhead();
  EXPECT_GT(LoadSoundFile(paths[2].c_str(), 3, -1), 0);
  EXPECT_EQ(LoadSoundFile(paths[8].c_str(), 3, -1), -1);
  EXPECT_GT(LoadSoundFile(paths[5].c_str(), 3, -1), 0);
}

TEST_F(SoundDecodeAheadTest, AFileChangedOrRemovedAfterTheFirstRequestIsTakenAsItIsNow) {
  const std::vector<std::string> paths = WriteEffects();
  ExpectSameAsAlone(paths[0]);  // starts the rest of the folder
  // Rewritten with another length (and so another size), and removed.
  WriteOgg(folder_, "se/effect4.ogg", Tone(9000, kRate, {0.5f, 0.5f}, 300.0), 2, kRate);
  ASSERT_EQ(std::remove(paths[6].c_str()), 0);

  StereoSamples changed;
  ASSERT_TRUE(DecodeSoundFileAhead(paths[4], &changed));
  EXPECT_EQ(changed.size(), 9000u * 2) << "the new file's samples";
  ExpectSameAsAlone(paths[4]);
  StereoSamples removed{1};
  EXPECT_FALSE(DecodeSoundFileAhead(paths[6], &removed));
  EXPECT_TRUE(removed.empty());
  for (int i : {1, 2, 3, 5, 7, 8}) ExpectSameAsAlone(paths[i]);
}

}  // namespace
}  // namespace audio_test
