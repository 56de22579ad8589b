// The music layer through the pxtone_* calls: file naming, looping, volume, fade-out, stop and release.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "platform/HeadlessBackend.h"
#include "platform/MusicPlayer.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"
#include "support/ChildProcess.h"

namespace audio_test {
namespace {

using platform::RecordedSounds;

constexpr int kTuneFrames = 4410;  // a tenth of a second

class MusicPlayerTest : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    tunePath_ = folder_.File("bgm/song.ptcop");
    WriteOgg(folder_, "bgm/song.ogg", Tone(kTuneFrames, kRate, {0.5f, 0.25f}), 2, kRate);
    ASSERT_TRUE(platform::DecodeOggVorbisFile(folder_.File("bgm/song.ogg"), &reference_));
    ASSERT_EQ(reference_.size(), static_cast<size_t>(kTuneFrames) * 2);
  }

  void Ready() { ASSERT_TRUE(pxtone_Ready(nullptr, 1, 44100, 16, 0.1f, true, nullptr)); }

  // Starts the tune the way the game does.
  void Play(bool loop, float volume) {
    pxtone_Tune_SetLoop(loop);
    ASSERT_TRUE(pxtone_Tune_Load(nullptr, nullptr, tunePath_.c_str()));
    ASSERT_TRUE(pxtone_Tune_Start(0, 0, volume));
  }

  // Largest difference between mixed frames [0, count) and the tune at `gain(frame)` with the tune
  // starting over at `offset`.
  template <typename Gain>
  int Deviation(const std::vector<int16_t>& mixed, size_t count, size_t offset, Gain gain) {
    int worst = 0;
    for (size_t i = 0; i < count * 2; ++i) {
      const size_t frame = i / 2;
      const float s = reference_[((offset + frame) % kTuneFrames) * 2 + i % 2];
      worst = std::max(worst, std::abs(mixed[i] - static_cast<int>(std::lrint(s * gain(frame)))));
    }
    return worst;
  }

  std::string tunePath_;
  platform::StereoSamples reference_;
};

TEST(TuneFilePathTest, SameFolderAndStemWithTheOggExtension) {
  struct Case { const char* tune; const char* file; };
  for (const Case& c :
       {Case{"./bgm/title.ptcop", "./bgm/title.ogg"}, Case{"./bgm/bgm1.ptcop", "./bgm/bgm1.ogg"},
        Case{"bgm/a.b/clear.ptcop", "bgm/a.b/clear.ogg"}, Case{"./bgm/miss", "./bgm/miss.ogg"},
        Case{"song.ogg", "song.ogg"}}) {
    EXPECT_EQ(platform::TuneFilePath(c.tune), c.file) << c.tune;
  }
}

TEST_F(MusicPlayerTest, OnceStopsAtTheEndAndLoopStartsOverSeamlessly) {
  Ready();
  Play(false, 1.0f);
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  std::vector<int16_t> mixed = Pull(kTuneFrames - 1);
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  const std::vector<int16_t> rest = Pull(2 * kTuneFrames);
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_LE(Deviation(mixed, kTuneFrames, 0, [](size_t) { return 1.0f; }), 1);
  EXPECT_TRUE(AllZero(std::vector<int16_t>(mixed.begin() + kTuneFrames * 2, mixed.end())));

  Play(true, 1.0f);
  mixed = Pull(3 * kTuneFrames + 77);
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  EXPECT_LE(Deviation(mixed, 3 * kTuneFrames + 77, 0, [](size_t) { return 1.0f; }), 1);
}

TEST_F(MusicPlayerTest, LoopingIsChosenForTheNextTuneOnly) {
  Ready();
  Play(false, 1.0f);
  pxtone_Tune_SetLoop(true);  // too late for the tune playing now
  Pull(kTuneFrames + 10);
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  ASSERT_TRUE(pxtone_Tune_Start(0, 0, 1.0f));  // the loaded tune again, now looping
  Pull(kTuneFrames * 2);
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
}

TEST_F(MusicPlayerTest, OneVolumeTheLastOfStartAndSetVolumeWins) {
  struct Case {
    const char* name;
    float before;  // SetVolume before Start (NaN: none)
    float start;
    float after;  // SetVolume after Start (NaN: none)
    float expected;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"start", none, 0.5f, none, 0.5f},
      {"start overrides the earlier setting", 0.25f, 0.5f, none, 0.5f},
      {"a later setting overrides start", none, 1.0f, 0.25f, 0.25f},
      {"too loud is full", none, 1.7f, none, 1.0f},
      {"below zero is silent", none, -0.3f, none, 0.0f},
      {"set to zero", none, 0.6f, 0.0f, 0.0f},
  };
  Ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::isnan(c.before)) pxtone_Tune_SetVolume(c.before);
    Play(true, c.start);
    if (!std::isnan(c.after)) pxtone_Tune_SetVolume(c.after);
    const std::vector<int16_t> mixed = Pull(kTuneFrames);
    EXPECT_LE(Deviation(mixed, kTuneFrames, 0, [&](size_t) { return c.expected; }), 1);
    EXPECT_TRUE(pxtone_Tune_IsStreaming());  // a silent tune still plays
    pxtone_Tune_Stop();
    pxtone_Tune_Release();
  }
  // A volume that is not a number is silence, not noise.
  Play(true, 1.0f);
  pxtone_Tune_SetVolume(none);
  EXPECT_TRUE(AllZero(Pull(1000)));
}

TEST_F(MusicPlayerTest, FadeOutIsLinearOverPlayedAudioThenSilentAndStopped) {
  Ready();
  Play(true, 0.8f);
  Pull(1000);
  ASSERT_TRUE(pxtone_Tune_Fadeout(50));
  constexpr int kFade = 2205;  // 50 ms
  std::vector<int16_t> mixed = Pull(kFade - 1);
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  const std::vector<int16_t> rest = Pull(5000);
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_LE(Deviation(mixed, kFade, 1000,
                      [](size_t k) { return 0.8f * static_cast<float>(kFade - k) / kFade; }),
            1);
  EXPECT_TRUE(AllZero(std::vector<int16_t>(mixed.begin() + kFade * 2, mixed.end())));
  // Seen as loudness alone: equally spaced points fall in equal steps, a straight line and not a curve.
  const int first = Peak(mixed, 0, kPeriod);
  const int middle = Peak(mixed, 1000, kPeriod);
  const int last = Peak(mixed, 2000, kPeriod);
  EXPECT_GT(first, middle + 3000);
  EXPECT_NEAR(first + last, 2 * middle, 400);
}

TEST_F(MusicPlayerTest, FadeOutEdgeCases) {
  Ready();
  EXPECT_FALSE(pxtone_Tune_Fadeout(100));  // nothing playing: harmless

  Play(true, 1.0f);
  EXPECT_TRUE(pxtone_Tune_Fadeout(0));  // no time left: silent at once
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_TRUE(AllZero(Pull(500)));

  // A tune played once ends at its end even when the fade would last longer.
  Play(false, 1.0f);
  Pull(kTuneFrames / 2);
  pxtone_Tune_Fadeout(1000);
  Pull(kTuneFrames / 2 + 1);
  EXPECT_FALSE(pxtone_Tune_IsStreaming());

  // A new start after a fade plays from the beginning at full level.
  Play(true, 1.0f);
  pxtone_Tune_Fadeout(10);
  Pull(1000);
  Play(true, 1.0f);
  EXPECT_LE(Deviation(Pull(2000), 2000, 0, [](size_t) { return 1.0f; }), 1);
}

TEST_F(MusicPlayerTest, StopIsImmediateAndReleaseFreesTheTune) {
  Ready();
  Play(true, 1.0f);
  Pull(1234);
  ASSERT_TRUE(pxtone_Tune_Stop());
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_TRUE(AllZero(Pull(1000)));
  ASSERT_TRUE(pxtone_Tune_Start(0, 0, 1.0f));  // still loaded: from the beginning again
  EXPECT_LE(Deviation(Pull(1000), 1000, 0, [](size_t) { return 1.0f; }), 1);
  ASSERT_TRUE(pxtone_Tune_Release());  // also stops what plays
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f));
  EXPECT_TRUE(AllZero(Pull(1000)));
}

TEST_F(MusicPlayerTest, AMissingTunePlaysNothingAndTheGameSequenceIsRecorded) {
  folder_.Write("bgm/other.ptcop", folder_.Read("bgm/song.ogg"));  // only the .ogg beside it counts
  Ready();
  pxtone_Tune_SetVolume(0.6f);
  RecordedSounds().Clear();
  for (const std::string& path : {folder_.File("bgm/none.ptcop"), folder_.File("bgm/other.ptcop")}) {
    pxtone_Tune_Stop();
    pxtone_Tune_Release();
    pxtone_Tune_SetLoop(true);
    EXPECT_FALSE(pxtone_Tune_Load(nullptr, nullptr, path.c_str()));
    EXPECT_FALSE(pxtone_Tune_Start(0, 0, 0.6f));
    EXPECT_FALSE(pxtone_Tune_IsStreaming());
    EXPECT_TRUE(AllZero(Pull(2000)));
  }
  pxtone_Tune_Stop();
  pxtone_Tune_Release();
  pxtone_Tune_SetLoop(false);
  pxtone_Tune_Load(nullptr, nullptr, tunePath_.c_str());
  pxtone_Tune_Start(0, 0, 0.6f);
  pxtone_Tune_Fadeout(300);
  pxtone_Release();

  const std::string none = folder_.File("bgm/none.ptcop"), other = folder_.File("bgm/other.ptcop");
  EXPECT_EQ(RecordedSounds().Texts(),
            (std::vector<std::string>{
                "TuneStop", "TuneRelease", "TuneSetLoop 1", "TuneLoad " + none + " failed",
                "TuneStart 0.6 failed",  //
                "TuneStop", "TuneRelease", "TuneSetLoop 1", "TuneLoad " + other + " failed",
                "TuneStart 0.6 failed",  //
                "TuneStop", "TuneRelease", "TuneSetLoop 0", "TuneLoad " + tunePath_ + " ok",
                "TuneStart 0.6 ok",  //
                "TuneFadeout 300", "MusicRelease"}));
}

TEST_F(MusicPlayerTest, AFailedLoadLeavesNothingToStart) {
  Ready();
  Play(true, 1.0f);
  pxtone_Tune_Stop();
  EXPECT_FALSE(pxtone_Tune_Load(nullptr, nullptr, folder_.File("bgm/none.ptcop").c_str()));
  EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f));
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_TRUE(AllZero(Pull(1000)));
}

TEST_F(MusicPlayerTest, NothingPlaysBeforeReadyOrAfterRelease) {
  for (int phase = 0; phase < 2; ++phase) {
    SCOPED_TRACE(phase == 0 ? "before ready" : "after release");
    EXPECT_FALSE(pxtone_Tune_SetLoop(true));
    EXPECT_FALSE(pxtone_Tune_Load(nullptr, nullptr, tunePath_.c_str()));
    EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f));
    EXPECT_FALSE(pxtone_Tune_SetVolume(1.0f));
    EXPECT_FALSE(pxtone_Tune_IsStreaming());
    EXPECT_TRUE(AllZero(Pull(1000)));
    Ready();
    Play(true, 1.0f);
    Ready();  // a second call changes nothing
    EXPECT_TRUE(pxtone_Tune_IsStreaming());
    EXPECT_FALSE(AllZero(Pull(1000)));
    EXPECT_TRUE(pxtone_Release());
    EXPECT_FALSE(pxtone_Tune_IsStreaming());
    EXPECT_TRUE(AllZero(Pull(1000)));
  }
}

TEST_F(MusicPlayerTest, ReleasingAllSoundsStopsTheTune) {
  Ready();
  Play(true, 1.0f);
  platform::ReleaseAllSounds();
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f));
  EXPECT_TRUE(AllZero(Pull(1000)));
}

// Where the back end decodes tunes on a worker, the frame that starts a tune does not wait for it: the tune
// starts at the first poll after its decoding ends, from its first sample, and what happened meanwhile
// (a stop, another load, a fade) is honoured.
class WorkerDecodingTest : public MusicPlayerTest {
 protected:
  void SetUp() override {
    MusicPlayerTest::SetUp();
    platform::HeadlessConfig config;
    config.decodeTunesOnWorker = true;
    platform::UseHeadlessBackend(config);
    ASSERT_TRUE(pxtone_Ready(&folder_, 1, 44100, 16, 0.1f, true, nullptr));
  }
  void TearDown() override {
    MusicPlayerTest::TearDown();
    platform::UseHeadlessBackend();
  }
  // Polls, as the frames do, until the decoding has been taken (at most five seconds).
  void PollUntilDecoded() {
    for (int i = 0; i < 5000 && platform::TuneDecodingPending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      platform::PollTuneDecoding();
    }
    ASSERT_FALSE(platform::TuneDecodingPending());
  }
};

TEST_F(WorkerDecodingTest, ATuneStartedWhileDecodingPlaysFromItsStartOnceDecoded) {
  Play(true, 0.5f);
  EXPECT_TRUE(pxtone_Tune_IsStreaming()) << "waiting for its decoding counts as playing";
  PollUntilDecoded();
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  const std::vector<int16_t> mixed = Pull(kTuneFrames + 100);
  EXPECT_LE(Deviation(mixed, kTuneFrames + 100, 0, [](size_t) { return 0.5f; }), 1) << "looping, at the volume given";
}

TEST_F(WorkerDecodingTest, StopFadeAndANewLoadWhileDecodingAreHonoured) {
  // Stopped before its decoding ended: it never starts, but stays loaded for the next start.
  Play(false, 1.0f);
  EXPECT_TRUE(pxtone_Tune_Stop());
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  PollUntilDecoded();
  EXPECT_TRUE(AllZero(Pull(500)));
  EXPECT_TRUE(pxtone_Tune_Start(0, 0, 1.0f));
  EXPECT_LE(Deviation(Pull(500), 500, 0, [](size_t) { return 1.0f; }), 1);
  EXPECT_TRUE(pxtone_Tune_Stop());

  // Faded out before it started: it never starts.
  Play(false, 1.0f);
  EXPECT_TRUE(pxtone_Tune_Fadeout(500));
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  PollUntilDecoded();
  EXPECT_TRUE(AllZero(Pull(500)));

  // Another load while the first still decodes: the second tune is the one that starts.
  WriteOgg(folder_, "bgm/quiet.ogg", Tone(kTuneFrames, kRate, {0.1f, 0.1f}), 2, kRate);
  platform::StereoSamples quiet;
  ASSERT_TRUE(platform::DecodeOggVorbisFile(folder_.File("bgm/quiet.ogg"), &quiet));
  Play(false, 1.0f);
  ASSERT_TRUE(pxtone_Tune_Load(nullptr, nullptr, folder_.File("bgm/quiet.ptcop").c_str()));
  ASSERT_TRUE(pxtone_Tune_Start(0, 0, 1.0f));
  PollUntilDecoded();
  const std::vector<int16_t> mixed = Pull(200);
  for (size_t i = 0; i < mixed.size(); ++i) ASSERT_NEAR(mixed[i], quiet[i], 1) << "sample " << i;
}

TEST_F(WorkerDecodingTest, ATuneWhoseDecodingRunsOutOfMemoryPlaysNothingAndTheNextOnePlays) {
  {
    SampleLimit limit(1024);
    Play(true, 1.0f);
    PollUntilDecoded();
  }
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_TRUE(AllZero(Pull(500)));

  ASSERT_TRUE(pxtone_Tune_Stop());
  Play(true, 1.0f);
  PollUntilDecoded();
  EXPECT_TRUE(pxtone_Tune_IsStreaming());
  EXPECT_LE(Deviation(Pull(500), 500, 0, [](size_t) { return 1.0f; }), 1);
}

TEST_F(WorkerDecodingTest, AMissingFileFailsAtOnceAndAnUndecodableOnePlaysNothing) {
  EXPECT_FALSE(pxtone_Tune_Load(nullptr, nullptr, folder_.File("bgm/none.ptcop").c_str()));
  EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f));
  EXPECT_FALSE(platform::TuneDecodingPending());

  folder_.Write("bgm/broken.ogg", "OggS but not really a stream");
  EXPECT_TRUE(pxtone_Tune_Load(nullptr, nullptr, folder_.File("bgm/broken.ptcop").c_str())) << "known only later";
  EXPECT_TRUE(pxtone_Tune_Start(0, 0, 1.0f));
  PollUntilDecoded();
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  EXPECT_TRUE(AllZero(Pull(500)));
  EXPECT_FALSE(pxtone_Tune_Start(0, 0, 1.0f)) << "nothing loaded";
}

// Keeps this process from making any new thread, as a small process limit does; false, leaving things as
// they were as far as it can, when the limit cannot be made to hold here. The limit does not bind root, so
// root gives itself up first (for good: only a child may do this).
bool StopNewThreads(rlimit* before) {
  if (!testing_support::BecomeNobody()) return false;
  if (::getrlimit(RLIMIT_NPROC, before) != 0) return false;
  rlimit none = *before;
  none.rlim_cur = 0;
  if (::setrlimit(RLIMIT_NPROC, &none) != 0) return false;
  try {
    std::thread probe([] {});
    probe.join();
  } catch (const std::system_error&) {
    return true;
  }
  ::setrlimit(RLIMIT_NPROC, before);
  return false;
}

// No thread can be made for a tune's decoding: the game goes on, the tune still plays, and once threads can
// be made again the next tune is decoded on a worker as before.
TEST_F(WorkerDecodingTest, ATuneWhoseWorkerCannotStartStillPlaysAndTheNextOneGetsAWorker) {
  WriteOgg(folder_, "bgm/quiet.ogg", Tone(kTuneFrames, kRate, {0.1f, 0.1f}), 2, kRate);
  platform::StereoSamples quiet;
  ASSERT_TRUE(platform::DecodeOggVorbisFile(folder_.File("bgm/quiet.ogg"), &quiet));
  // The child reads the tunes after giving up root.
  namespace fs = std::filesystem;
  fs::permissions(folder_.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);

  // Polls as the frames do, until the decoding has been taken.
  auto takeDecoding = [] {
    while (platform::TuneDecodingPending()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      platform::PollTuneDecoding();
    }
  };
  const std::string said = testing_support::InChild([&]() -> std::string {
    rlimit before{};
    if (!StopNewThreads(&before)) return "skip";
    pxtone_Tune_SetLoop(true);
    if (!pxtone_Tune_Load(nullptr, nullptr, tunePath_.c_str())) return "the load failed";
    if (!pxtone_Tune_Start(0, 0, 1.0f)) return "the start failed";
    takeDecoding();
    if (!pxtone_Tune_IsStreaming()) return "the tune is not playing";
    if (Deviation(Pull(kTuneFrames + 100), kTuneFrames + 100, 0, [](size_t) { return 1.0f; }) > 1) {
      return "the tune does not sound as it should";
    }

    if (::setrlimit(RLIMIT_NPROC, &before) != 0) return "the limit could not be lifted";
    pxtone_Tune_Stop();
    pxtone_Tune_Release();
    if (!pxtone_Tune_Load(nullptr, nullptr, folder_.File("bgm/quiet.ptcop").c_str())) return "the next load failed";
    if (!platform::TuneDecodingPending()) return "the next tune was not given to a worker";
    if (!pxtone_Tune_Start(0, 0, 1.0f)) return "the next start failed";
    takeDecoding();
    const std::vector<int16_t> mixed = Pull(200);
    for (size_t i = 0; i < mixed.size(); ++i) {
      if (std::abs(mixed[i] - quiet[i]) > 1) return "the next tune does not sound as it should";
    }
    return "";
  });
  if (said == "skip") GTEST_SKIP() << "no process limit can keep a thread from starting here";
  EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace audio_test
