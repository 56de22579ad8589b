// The mixer on exact samples: sums and clipping, chunking, looping, fades, empty sounds, and the device
// thread pulling while the game thread changes voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/AudioMixer.h"

namespace audio_test {
namespace {

using platform::AudioMixer;
using platform::StereoSamples;

// Every frame holds the same pair, so any output frame of one voice is that pair scaled by its
// gain.
std::shared_ptr<const StereoSamples> Constant(int frames, int16_t left, int16_t right) {
  auto s = std::make_shared<StereoSamples>();
  for (int i = 0; i < frames; ++i) {
    s->push_back(left);
    s->push_back(right);
  }
  return s;
}

// Left counts frames up, right counts them down: any slip in position shows.
std::shared_ptr<const StereoSamples> Ramp(int frames) {
  auto s = std::make_shared<StereoSamples>();
  for (int i = 0; i < frames; ++i) {
    s->push_back(static_cast<int16_t>(i));
    s->push_back(static_cast<int16_t>(-i));
  }
  return s;
}

std::vector<int16_t> Pull(AudioMixer& mixer, int frames) {
  // Samples the mixer fails to write keep 999 and show up in the comparisons.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 999);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, SumsEffectsAndTuneThenClipsToSixteenBits) {
  struct Case {
    const char* name;
    int16_t a;
    int gainA;
    int16_t b;
    int gainB;
    int16_t tune;
    float volume;
    int16_t expected;
  };
  // Worked cases: 20000 plus the tune's 20000 at volume 0.5 gives 30000; -30000 - 30000 - 32768 is
  // -92768, clipped to -32768.
  const Case cases[] = {
      {"one at full gain", 12345, 255, 0, 255, 0, 1.0f, 12345},
      {"gain rounds to nearest", 10000, 128, 0, 255, 0, 1.0f, 5020},  // 5019.6
      {"two add", 1000, 255, -300, 255, 0, 1.0f, 700},
      {"and the tune adds", 20000, 255, 0, 255, 20000, 0.5f, 30000},
      {"too loud clips", 30000, 255, 30000, 255, 0, 1.0f, 32767},
      {"too low clips", -30000, 255, -30000, 255, -32768, 1.0f, -32768},
      {"gain 0 removes a voice", 30000, 0, -100, 255, 0, 1.0f, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer mixer;
    const int a = mixer.AddSound(Constant(100, c.a, c.a), 3);
    // The right channel of b is negated, while out[0] and out[98] are the left samples of frames 0
    // and 49.
    const int b = mixer.AddSound(Constant(100, c.b, static_cast<int16_t>(-c.b)), 3);
    mixer.SetSoundGain(a, c.gainA);
    mixer.SetSoundGain(b, c.gainB);
    mixer.StartSound(a);
    mixer.StartSound(b);
    mixer.StartTune(Constant(100, c.tune, c.tune), true, c.volume);
    // 50 frames stay inside the 100-frame sounds, so no voice ends during the pull.
    const auto out = Pull(mixer, 50);
    EXPECT_EQ(out[0], c.expected);
    EXPECT_EQ(out[98], c.expected);
  }
}

TEST(AudioMixerTest, PullingInAnyPiecesGivesTheSameStream) {
  auto mixOnce = [](const std::vector<int>& pieces) {
    AudioMixer mixer;
    const int h = mixer.AddSound(Ramp(3000), 3);
    mixer.StartSound(h);
    mixer.StartTune(Ramp(700), true, 1.0f);
    std::vector<int16_t> all;
    for (int n : pieces) {
      const auto part = Pull(mixer, n);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  };
  const std::vector<int16_t> whole = mixOnce({5000});
  ASSERT_EQ(whole.size(), 10000u);
  for (int i = 0; i < 5000; ++i) {
    // The 3000-frame sound adds 0 after its end and the 700-frame looping tune adds i % 700; frame
    // 2999 gives 2999 + 199 = 3198.
    const int expected = (i < 3000 ? i : 0) + i % 700;
    ASSERT_EQ(whole[i * 2], expected) << "frame " << i;
    ASSERT_EQ(whole[i * 2 + 1], -expected) << "frame " << i;
  }
  // These pieces also sum to 5000 frames and split across the tune's wraps and the sound's end,
  // yet must give the identical stream.
  EXPECT_EQ(mixOnce({1, 1023, 1024, 1025, 699, 1228}), whole);
}

TEST(AudioMixerTest, ASecondFadeGoesOnFromTheLevelReached) {
  AudioMixer mixer;
  mixer.StartTune(Constant(100000, 10000, 10000), false, 1.0f);
  ASSERT_TRUE(mixer.FadeOutTune(100));  // 4410 frames
  auto first = Pull(mixer, 2205);
  EXPECT_EQ(first[0], 10000);
  // Halfway through the 4410-frame fade the level is 10000 × 2205 / 4410 = 5000.
  EXPECT_NEAR(first[2204 * 2], 5000, 3);
  ASSERT_TRUE(mixer.FadeOutTune(10));  // the rest of the way in 441 frames
  auto second = Pull(mixer, 500);
  EXPECT_NEAR(second[0], 5000, 3);
  EXPECT_NEAR(second[220 * 2], 2500, 15);
  // The second fade takes 5000 to zero over 441 frames: frame 220 is near 2500, frame 440 is 5000
  // / 441 ≈ 11, frame 441 is silent.
  EXPECT_NEAR(second[440 * 2], 11, 2);
  EXPECT_EQ(second[441 * 2], 0);
  EXPECT_FALSE(mixer.TunePlaying());
  // With the tune ended there is nothing to fade, so the call reports false.
  EXPECT_FALSE(mixer.FadeOutTune(10));
}

TEST(AudioMixerTest, EmptySoundsAndTunesEndAtOnceAndNeverHang) {
  AudioMixer mixer;
  const int h = mixer.AddSound(std::make_shared<StereoSamples>(), 3);
  EXPECT_GT(h, 0);
  EXPECT_EQ(mixer.StartSound(h), 0);
  EXPECT_FALSE(mixer.SoundPlaying(h));
  // A looping tune with no samples must not count as playing, so the pull below ends rather than
  // hangs.
  mixer.StartTune(std::make_shared<StereoSamples>(), true, 1.0f);  // looping nothing
  EXPECT_FALSE(mixer.TunePlaying());
  mixer.StartTune(nullptr, true, 1.0f);
  EXPECT_FALSE(mixer.TunePlaying());
  const auto out = Pull(mixer, 100);
  for (int16_t s : out) ASSERT_EQ(s, 0);
  // A null buffer and zero frames must both return without writing.
  mixer.Mix(nullptr, 100);
  mixer.Mix(out.data() == nullptr ? nullptr : const_cast<int16_t*>(out.data()), 0);
}

TEST(AudioMixerTest, VoiceCountIsClampedAndTakenInTurn) {
  AudioMixer mixer;
  for (auto [asked, used] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{1, 1}, std::pair{3, 3},
                             std::pair{100, AudioMixer::kMaxVoices}}) {
    const int h = mixer.AddSound(Ramp(10), asked);
    for (int play = 0; play < used * 2 + 1; ++play) {
      // The returned voice cycles through 0 to used - 1; with 3 voices, plays 0 to 6 use voices 0,
      // 1, 2, 0, 1, 2, 0.
      EXPECT_EQ(mixer.StartSound(h), play % used) << "asked " << asked << ", play " << play;
    }
  }
}

// A sound handle stays a bad one for good: a mixer made anew, as the platform starts again after it was
// shut down, never gives a handle that one made before it gave, so that a handle the game kept from before
// never plays, halts or changes another sound.
TEST(AudioMixerTest, AHandleFromBeforeTheMixerWasMadeAnewIsNeverOneOfTheNewMixers) {
  std::vector<int> before;
  {
    AudioMixer first;
    for (int i = 0; i < 3; ++i) before.push_back(first.AddSound(Ramp(10), 1));
  }
  AudioMixer anew;
  std::vector<int> after;
  for (int i = 0; i < 3; ++i) after.push_back(anew.AddSound(Ramp(10), 1));
  for (const int h : before) {
    EXPECT_EQ(std::count(after.begin(), after.end(), h), 0) << h;
    // An unknown handle is refused with -1 from StartSound and false from SetSoundGain.
    EXPECT_EQ(anew.StartSound(h), -1) << h;
    EXPECT_FALSE(anew.SetSoundGain(h, 0)) << h;
  }
}

TEST(AudioMixerTest, TheDeviceThreadCanPullWhileTheGameChangesEverything) {
  AudioMixer mixer;
  std::atomic<bool> stop{false};
  std::atomic<long> pulls{0};
  // The device thread pulls 1024-frame blocks without pause, standing for the audio callback.
  std::thread device([&] {
    std::vector<int16_t> buffer(1024 * 2);
    while (!stop.load()) {
      mixer.Mix(buffer.data(), 1024);
      ++pulls;
    }
  });
  // Each round adds, starts, fades, halts, stops and removes voices while Mix runs on the other
  // thread.
  for (int round = 0; round < 300; ++round) {
    std::vector<int> handles;
    for (int i = 0; i < 5; ++i) handles.push_back(mixer.AddSound(Ramp(2000 + i), 3));
    for (int h : handles) {
      mixer.StartSound(h);
      mixer.SetSoundGain(h, round % 256);
    }
    mixer.StartTune(Ramp(3000), round % 2 == 0, 0.5f);
    mixer.FadeOutTune(round % 3);
    mixer.HaltSound(handles[round % 5]);
    mixer.SoundPlaying(handles[0]);
    if (round % 2 == 0) mixer.StopTune();
    mixer.RemoveAllSounds();
  }
  while (pulls.load() < 10) std::this_thread::yield();
  stop = true;
  device.join();
  // After the last RemoveAllSounds no sound may still report playing.
  EXPECT_FALSE(mixer.SoundPlaying(1));
}

}  // namespace
}  // namespace audio_test
