// Sound effects through the game's calls: voices taken in turn, gain, halting, bad handles and bad files.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "support/ShapedOgg.h"

namespace audio_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;

constexpr int kShotFrames = 22050;  // half a second
constexpr float kShotAmplitude = 0.2f;
constexpr int kA = static_cast<int>(kShotAmplitude * 32767);

class SoundEffectsTest : public SoundLayerTest {
 protected:
  std::string WriteShot() {
    return WriteOgg(folder_, "se/shot.ogg", Tone(kShotFrames, kRate, {kShotAmplitude}), 1, kRate);
  }
};

TEST_F(SoundEffectsTest, ThreePlaysOverlapAndAFourthRestartsTheOldest) {
  const SoundHandle shot = LoadSoundFile(WriteShot().c_str(), 3, -1);
  ASSERT_GT(shot, 0);
  RecordedSounds().Clear();

  // Plays 4400 frames (44 whole periods) apart stay in phase, so the peak counts the sounding voices.
  std::vector<int16_t> mixed;
  std::vector<int> starts;
  for (int play = 0; play < 4; ++play) {
    ASSERT_EQ(StartSound(shot, 1, 1), 0);
    EXPECT_EQ(IsSoundPlaying(shot), 1);
    starts.push_back(static_cast<int>(mixed.size() / 2));
    const std::vector<int16_t> part = Pull(play < 3 ? 4400 : 40000);
    mixed.insert(mixed.end(), part.begin(), part.end());
  }
  EXPECT_EQ(IsSoundPlaying(shot), 0);

  // Voice 0 (started at 0) restarts at 13200: it sounds until 35250, while voices 1 and 2 end at their
  // own start + 22050.
  struct Span { int from, to; };
  const std::vector<Span> voices = {{0, starts[3] + kShotFrames}, {starts[1], starts[1] + kShotFrames},
                                    {starts[2], starts[2] + kShotFrames}};
  auto nearEvent = [&](int frame) {
    for (const Span& v : voices) {
      if (std::abs(frame - v.from) < 400 || std::abs(frame - v.to) < 400) return true;
    }
    return std::abs(frame - starts[3]) < 400;
  };
  const int total = static_cast<int>(mixed.size() / 2);
  int checked = 0;
  for (int w = 0; w + kPeriod <= total; w += kPeriod) {
    if (nearEvent(w) || nearEvent(w + kPeriod)) continue;
    int sounding = 0;
    for (const Span& v : voices) sounding += (w >= v.from && w < v.to) ? 1 : 0;
    const int peak = Peak(mixed, static_cast<size_t>(w), kPeriod);
    EXPECT_NEAR(peak, sounding * kA, 300 + sounding * kA / 20) << "window at frame " << w;
    ++checked;
  }
  EXPECT_GT(checked, 300);
  // Nothing after the restarted voice ends.
  const size_t end = static_cast<size_t>(starts[3] + kShotFrames);
  EXPECT_TRUE(AllZero(std::vector<int16_t>(mixed.begin() + end * 2, mixed.end())));

  const std::vector<std::string> log = RecordedSounds().Texts();
  const std::string h = std::to_string(shot);
  EXPECT_EQ(log,
            (std::vector<std::string>{"StartSound " + h + " -> voice 0", "StartSound " + h + " -> voice 1",
                                      "StartSound " + h + " -> voice 2", "StartSound " + h + " -> voice 0"}));
}

TEST_F(SoundEffectsTest, GainScalesTheAmplitudeLinearlyAndZeroIsSilent) {
  const std::string path = WriteShot();
  platform::StereoSamples reference;
  ASSERT_TRUE(platform::DecodeOggVorbisFile(path, &reference));
  ASSERT_EQ(reference.size(), static_cast<size_t>(kShotFrames) * 2);

  struct Case { int gain; float factor; };
  const Case cases[] = {{255, 1.0f}, {128, 128.0f / 255}, {51, 0.2f}, {1, 1.0f / 255},
                        {0, 0.0f},   {300, 1.0f},         {-7, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("gain " + std::to_string(c.gain));
    const SoundHandle shot = LoadSoundFile(path.c_str(), 3, -1);
    ASSERT_GT(shot, 0);
    ASSERT_EQ(SetSoundGain(c.gain, shot), 0);
    StartSound(shot, 1, 1);
    const std::vector<int16_t> mixed = Pull(kShotFrames + 100);
    if (c.factor == 0.0f) {
      EXPECT_TRUE(AllZero(mixed));
    } else {
      int worst = 0;
      for (size_t i = 0; i < reference.size(); ++i) {
        const int expected = static_cast<int>(std::lrint(reference[i] * c.factor));
        worst = std::max(worst, std::abs(mixed[i] - expected));
      }
      EXPECT_LE(worst, 1);
      EXPECT_TRUE(AllZero(std::vector<int16_t>(mixed.begin() + kShotFrames * 2, mixed.end())));
    }
    platform::ReleaseAllSounds();
  }
}

TEST_F(SoundEffectsTest, GainChangesThePlayUnderWayAndLaterPlays) {
  const SoundHandle shot = LoadSoundFile(WriteShot().c_str(), 3, -1);
  StartSound(shot, 1, 1);
  EXPECT_GT(Peak(Pull(1000), 0, 1000), kA / 2);
  SetSoundGain(0, shot);
  EXPECT_TRUE(AllZero(Pull(1000)));
  StartSound(shot, 1, 1);
  EXPECT_TRUE(AllZero(Pull(1000)));
  EXPECT_EQ(IsSoundPlaying(shot), 1);  // silent, but still playing
  SetSoundGain(255, shot);
  EXPECT_GT(Peak(Pull(1000), 0, 1000), kA / 2);
}

TEST_F(SoundEffectsTest, PlayingEndsWithTheLastFrameAndHaltStopsEveryVoice) {
  const SoundHandle shot = LoadSoundFile(WriteShot().c_str(), 3, -1);
  EXPECT_EQ(IsSoundPlaying(shot), 0);
  StartSound(shot, 1, 1);
  Pull(kShotFrames - 1);
  EXPECT_EQ(IsSoundPlaying(shot), 1);
  Pull(1);
  EXPECT_EQ(IsSoundPlaying(shot), 0);

  for (int i = 0; i < 3; ++i) {
    StartSound(shot, 1, 1);
    Pull(500);
  }
  EXPECT_EQ(HaltSound(shot), 0);
  EXPECT_EQ(IsSoundPlaying(shot), 0);
  EXPECT_TRUE(AllZero(Pull(kShotFrames)));
}

TEST_F(SoundEffectsTest, BadHandlesAreHarmlessBeforeAndAfterLoading) {
  // The game sets gains before anything is loaded.
  for (int pass = 0; pass < 2; ++pass) {
    const SoundHandle loaded = pass == 0 ? -1 : LoadSoundFile(WriteShot().c_str(), 3, -1);
    if (pass == 1) {
      ASSERT_GT(loaded, 0);
    }
    for (SoundHandle bad : {-1, 0, 7777, loaded + 1}) {
      if (bad == loaded) continue;
      SCOPED_TRACE("handle " + std::to_string(bad));
      EXPECT_EQ(SetSoundGain(200, bad), -1);
      EXPECT_EQ(StartSound(bad, 1, 1), -1);
      EXPECT_EQ(IsSoundPlaying(bad), 0);
      EXPECT_EQ(HaltSound(bad), -1);
    }
    EXPECT_TRUE(AllZero(Pull(2000)));
    if (pass == 1) {
      EXPECT_EQ(IsSoundPlaying(loaded), 0);
    }
  }
  const auto starts = RecordedSounds().Of(SoundCall::StartSound);
  ASSERT_FALSE(starts.empty());
  for (const auto& e : starts) {
    EXPECT_EQ(e.value, -1);
    EXPECT_FALSE(e.ok);
  }
}

TEST_F(SoundEffectsTest, HandlesArePositiveAndDistinctAndEachKeepsItsOwnGain) {
  const std::string path = WriteShot();
  const SoundHandle a = LoadSoundFile(path.c_str(), 3, -1);
  const SoundHandle b = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  SetSoundGain(0, a);
  StartSound(a, 1, 1);
  EXPECT_TRUE(AllZero(Pull(1000)));
  StartSound(b, 1, 1);
  EXPECT_GT(Peak(Pull(1000), 0, 1000), kA / 2);
  EXPECT_EQ(RecordedSounds().Texts().front(), "LoadSound " + path + " -> " + std::to_string(a));
}

// Ogg framing around a packet that is not Vorbis.
std::string OggOfForeignPacket() {
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  unsigned char text[] = "OpusHead, not the codec we read";
  ogg_packet packet{};
  packet.packet = text;
  packet.bytes = sizeof text;
  packet.b_o_s = 1;
  packet.e_o_s = 1;
  ogg_stream_packetin(&stream, &packet);
  std::string bytes;
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    bytes.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
    bytes.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
  }
  ogg_stream_clear(&stream);
  return bytes;
}

TEST_F(SoundEffectsTest, MissingCutShortDamagedAndForeignFilesGiveMinusOneAndPlayNothing) {
  const std::vector<uint8_t> good = EncodeOgg(Tone(kShotFrames, kRate, {kShotAmplitude}), 1, kRate);
  const std::string whole(good.begin(), good.end());
  ASSERT_GT(whole.size(), 2000u);
  const size_t lastPage = whole.rfind("OggS");
  ASSERT_NE(lastPage, std::string::npos);
  ASSERT_GT(lastPage, 0u);
  std::string damaged = whole;
  damaged[whole.size() / 2] ^= 0x5A;

  struct Case { std::string name; std::string bytes; };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "this is not a sound at all\n"},
      {"cut inside the first page", whole.substr(0, 20)},
      {"cut in the middle", whole.substr(0, whole.size() / 2)},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"last page missing", whole.substr(0, lastPage)},
      {"one byte damaged", damaged},
      {"whole file with trailing junk", whole + "junk"},
      {"ogg of another codec", OggOfForeignPacket()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write("bad.ogg", c.bytes);
    RecordedSounds().Clear();
    const std::string path = folder_.File("bad.ogg");
    EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
    EXPECT_EQ(RecordedSounds().Texts(), std::vector<std::string>{"LoadSound " + path + " -> -1"});
    StartSound(-1, 1, 1);
    EXPECT_TRUE(AllZero(Pull(1000)));
  }

  const std::string missing = folder_.File("se/none.ogg");
  EXPECT_EQ(LoadSoundFile(missing.c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSoundFile(folder_.Path().c_str(), 3, -1), -1);  // a folder
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);

  // The good bytes themselves load, so the cases above fail for what was done to them.
  folder_.Write("good.ogg", whole);
  EXPECT_GT(LoadSoundFile(folder_.File("good.ogg").c_str(), 3, -1), 0);
}

// Effects are short and their files small: one longer than the effects' bound, counted in its own rate's
// frames, or in a file larger than their file bound however little sound it holds, is refused as a damaged
// file is (no sound), from its file as from memory; one exactly at a bound plays whole. A file over the
// file bound is refused before any of it is read. Tunes keep their own, wider bounds: the refused files
// play whole as tunes. The bounds are the README's: 10 seconds and 2 MiB.
TEST_F(SoundEffectsTest, AnEffectOverTheEffectsBoundsIsNoSoundAndOneAtThemPlaysWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int length;  // frames at the mixer's rate, up to the last source frame
    bool plays;
    bool read;  // any of the file read
  };
  auto lasting = [](int frames, int rate) { return EncodeOgg(Tone(frames, rate, {kShotAmplitude}), 1, rate); };
  auto length = [](int frames, int rate) { return static_cast<int>((frames - 1) * int64_t{kRate} / rate + 1); };
  const int seconds = 10;
  const int half = kRate / 2;
  const size_t bound = size_t{2} << 20;
  const auto shot = lasting(kShotFrames, kRate);
  const Case cases[] = {
      {"at the bound", lasting(seconds * kRate, kRate), seconds * kRate, true, true},
      {"one frame over", lasting(seconds * kRate + 1, kRate), seconds * kRate + 1, false, true},
      {"at the bound, at half the rate", lasting(seconds * half, half), length(seconds * half, half), true, true},
      {"one frame over, at half the rate", lasting(seconds * half + 1, half), length(seconds * half + 1, half), false,
       true},
      {"a file at the file bound", testing_support::OggPaddedTo(shot, bound), kShotFrames, true, true},
      {"a file one byte over the file bound", testing_support::OggPaddedTo(shot, bound + 1), kShotFrames, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    folder_.Write("se/effect.ogg", std::string(c.bytes.begin(), c.bytes.end()));
    const std::string path = folder_.File("se/effect.ogg");
    const uint64_t readBefore = platform::DataFileBytesRead();
    const SoundHandle effect = LoadSoundFile(path.c_str(), 3, -1);
    EXPECT_EQ(platform::DataFileBytesRead() - readBefore, c.read ? c.bytes.size() : 0u);
    if (c.plays) {
      ASSERT_GT(effect, 0);
      ASSERT_EQ(StartSound(effect, 1, 1), 0);
      const std::vector<int16_t> mixed = Pull(c.length - 1);
      EXPECT_NEAR(Peak(mixed, static_cast<size_t>(c.length) - 4410, 4410), kA, kA / 10) << "sounding to its end";
      EXPECT_EQ(IsSoundPlaying(effect), 1);
      Pull(1);
      EXPECT_EQ(IsSoundPlaying(effect), 0);
    } else {
      EXPECT_EQ(effect, -1);
      EXPECT_EQ(StartSound(effect, 1, 1), -1);
      EXPECT_TRUE(AllZero(Pull(1000)));
      platform::StereoSamples fromMemory;
      EXPECT_FALSE(platform::DecodeOggVorbis(c.bytes.data(), c.bytes.size(), &fromMemory, platform::kEffectBounds))
          << "from memory too";
      const auto tune = platform::DecodeSoundFile(path, platform::kTuneBounds);
      ASSERT_NE(tune, nullptr) << "the same file is no damaged tune";
      EXPECT_EQ(tune->size(), static_cast<size_t>(c.length) * 2);
    }
    platform::ReleaseAllSounds();
  }
}

// An effect whose stream says it lasts 599 s, though it holds three seconds: it is refused for what it
// says, before a single sample is allocated for it. A decoding that went on would have room made for all
// that it says, and would then keep the three seconds it holds. As a tune, within the tunes' bound, the
// same file plays those three seconds.
TEST_F(SoundEffectsTest, AnEffectThatSaysItRunsPastTheEffectsBoundIsRefusedBeforeAnySampleIsAllocated) {
  const int frames = 3 * kRate;  // long enough for more than one page of audio
  const auto says599 = testing_support::OggStatingFrames(EncodeOgg(Tone(frames, kRate, {kShotAmplitude}), 1, kRate),
                                                         int64_t{599} * kRate);
  ASSERT_FALSE(says599.empty());
  folder_.Write("se/long.ogg", std::string(says599.begin(), says599.end()));
  const std::string path = folder_.File("se/long.ogg");

  const uint64_t asked = platform::SampleAllocationsAsked();
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
  EXPECT_EQ(platform::SampleAllocationsAsked(), asked) << "no room was asked for its samples";

  const auto tune = platform::DecodeSoundFile(path, platform::kTuneBounds);
  ASSERT_NE(tune, nullptr);
  EXPECT_GT(platform::SampleAllocationsAsked(), asked);
  // Its three seconds, and at most the last block the encoder padded them to (the trim was in the length).
  EXPECT_GE(tune->size() / 2, static_cast<size_t>(frames));
  EXPECT_LT(tune->size() / 2, static_cast<size_t>(frames + 4096));
}

TEST_F(SoundEffectsTest, AnEffectWhoseDecodingRunsOutOfMemoryIsNoSoundAndLaterLoadsWork) {
  const std::string path = WriteShot();
  SoundHandle failed = 0;
  {
    SampleLimit limit(1024);
    failed = LoadSoundFile(path.c_str(), 3, -1);
  }
  EXPECT_EQ(failed, -1);
  EXPECT_EQ(StartSound(failed, 1, 1), -1);
  const SoundHandle shot = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_GT(shot, 0);
  ASSERT_EQ(StartSound(shot, 1, 1), 0);
  EXPECT_NEAR(Peak(Pull(4410), 0, 4410), kA, kA / 10);
}

}  // namespace
}  // namespace audio_test
