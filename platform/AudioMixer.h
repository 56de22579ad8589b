// Mixes the sound-effect voices and the tune into the audio device's stereo stream.
//
// The game thread changes voices through the calls below while the device's thread pulls samples with
// Mix; one mutex guards all of it and is held only while the state is touched or one chunk is mixed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/PlatformPart.h"

namespace platform {

// Interleaved stereo 16-bit samples at the mixer's rate.
using StereoSamples = std::vector<int16_t>;

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 16;  // per effect

  // ---- Effects ----
  // Registers decoded samples with voiceCount voices (clamped to 1..kMaxVoices); returns a new handle > 0.
  int AddSound(std::shared_ptr<const StereoSamples> samples, int voiceCount);
  // Restarts the effect's next voice in turn from the beginning; the voice index, or -1 for a bad handle.
  int StartSound(int handle);
  bool HaltSound(int handle);                  // all voices; false for a bad handle
  bool SoundPlaying(int handle);               // any voice; false for a bad handle
  bool SetSoundGain(int handle, int gain);     // 0..255, clamped; false for a bad handle
  void RemoveAllSounds();

  // ---- The tune: one at a time ----
  // Plays samples from the beginning, replacing any tune; volume 0..1 (clamped, NaN is 0).
  void StartTune(std::shared_ptr<const StereoSamples> samples, bool loop, float volume);
  void SetTuneVolume(float volume);  // kept for the next StartTune too
  // Linear fade from the present level to silence over `milliseconds` of mixed audio, then the tune stops;
  // 0 or less stops it at once. False when no tune plays.
  bool FadeOutTune(int milliseconds);
  void StopTune();
  bool TunePlaying();

  // Fills `frames` frames of interleaved stereo 16-bit samples. Called from the device's own thread.
  void Mix(int16_t* interleavedStereo, int frames);

 private:
  static constexpr int kChunkFrames = 1024;

  struct Voice {
    bool playing = false;
    size_t position = 0;  // frames
  };
  struct Sound {
    std::shared_ptr<const StereoSamples> samples;
    std::vector<Voice> voices;
    size_t nextVoice = 0;
    float gain = 1.0f;
  };
  struct Tune {
    std::shared_ptr<const StereoSamples> samples;
    bool playing = false;
    bool loop = false;
    size_t position = 0;
    bool fading = false;
    int64_t fadeFrames = 0;  // length of the fade
    int64_t fadeDone = 0;    // frames of it mixed so far
    float fadeFrom = 1.0f;   // level when the fade began
  };

  void MixChunk(float* sum, int frames);  // with the lock held
  float FadeLevel() const;

  std::mutex mutex_;
  std::map<int, Sound> sounds_;
  Tune tune_;
  float tuneVolume_ = 1.0f;
};

// The mixer the sound calls and the audio device share, made on first use (std::bad_alloc when it cannot
// be). It is taken down only once the device has stopped pulling from it.
using MixerPartType = PlatformPart<AudioMixer, PartName::Mixer>;
MixerPartType& MixerPart();
AudioMixer& Mixer();

}  // namespace platform
