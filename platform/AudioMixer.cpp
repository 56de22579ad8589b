// The mixer: effect voices times their gain plus the tune times its volume and fade, summed in float and
// clipped to 16 bits.
#include "platform/AudioMixer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// The last sound handle given, by any mixer (sounds are added on the game thread only).
int lastSoundHandle = 0;

int16_t ToSample(float v) {
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int16_t>(std::lrintf(v));
}

}  // namespace

int AudioMixer::AddSound(std::shared_ptr<const StereoSamples> samples, int voiceCount) {
  Sound sound;
  sound.samples = samples ? std::move(samples) : std::make_shared<const StereoSamples>();
  sound.voices.resize(static_cast<size_t>(std::clamp(voiceCount, 1, kMaxVoices)));
  std::lock_guard<std::mutex> lock(mutex_);
  // Handles are never reused while the program runs, so a stale handle stays a bad one; the count goes on
  // in a mixer made anew after the platform was shut down and started again.
  do {
    lastSoundHandle = lastSoundHandle == INT_MAX ? 1 : lastSoundHandle + 1;
  } while (sounds_.count(lastSoundHandle) != 0);
  sounds_.emplace(lastSoundHandle, std::move(sound));
  return lastSoundHandle;
}

int AudioMixer::StartSound(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return -1;
  Sound& sound = it->second;
  const size_t index = sound.nextVoice;
  sound.nextVoice = (index + 1) % sound.voices.size();
  sound.voices[index] = Voice{!sound.samples->empty(), 0};
  return static_cast<int>(index);
}

bool AudioMixer::HaltSound(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return false;
  for (Voice& voice : it->second.voices) voice.playing = false;
  return true;
}

bool AudioMixer::SoundPlaying(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return false;
  return std::any_of(it->second.voices.begin(), it->second.voices.end(),
                     [](const Voice& voice) { return voice.playing; });
}

bool AudioMixer::SetSoundGain(int handle, int gain) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sounds_.find(handle);
  if (it == sounds_.end()) return false;
  it->second.gain = static_cast<float>(std::clamp(gain, 0, 255)) / 255.0f;
  return true;
}

void AudioMixer::RemoveAllSounds() {
  std::map<int, Sound> old;  // freed after the lock is let go
  std::lock_guard<std::mutex> lock(mutex_);
  old.swap(sounds_);
}

void AudioMixer::StartTune(std::shared_ptr<const StereoSamples> samples, bool loop, float volume) {
  Tune next;
  next.playing = samples && !samples->empty();
  next.loop = loop;
  next.samples = std::move(samples);
  std::lock_guard<std::mutex> lock(mutex_);
  samples = std::move(tune_.samples);  // the old tune is freed with the argument, after the lock is let go
  tune_ = std::move(next);
  tuneVolume_ = ClampVolume(volume);
}

void AudioMixer::SetTuneVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  tuneVolume_ = ClampVolume(volume);
}

bool AudioMixer::FadeOutTune(int milliseconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tune_.playing) return false;
  if (milliseconds <= 0) {
    tune_.playing = false;
    return true;
  }
  // A second fade goes on from the level the first one had reached.
  tune_.fadeFrom = tune_.fading ? FadeLevel() : 1.0f;
  tune_.fadeFrames = std::max<int64_t>(1, static_cast<int64_t>(milliseconds) * kSampleRate / 1000);
  tune_.fadeDone = 0;
  tune_.fading = true;
  return true;
}

void AudioMixer::StopTune() {
  std::shared_ptr<const StereoSamples> old;
  std::lock_guard<std::mutex> lock(mutex_);
  old.swap(tune_.samples);
  tune_ = Tune{};
}

bool AudioMixer::TunePlaying() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tune_.playing;
}

float AudioMixer::FadeLevel() const {
  return tune_.fadeFrom * static_cast<float>(static_cast<double>(tune_.fadeFrames - tune_.fadeDone) /
                                             static_cast<double>(tune_.fadeFrames));
}

void AudioMixer::MixChunk(float* sum, int frames) {
  std::fill(sum, sum + static_cast<size_t>(frames) * kChannels, 0.0f);

  for (auto& [handle, sound] : sounds_) {
    const StereoSamples& samples = *sound.samples;
    const size_t total = samples.size() / kChannels;
    for (Voice& voice : sound.voices) {
      if (!voice.playing) continue;
      const size_t count = std::min(static_cast<size_t>(frames), total - voice.position);
      const int16_t* src = samples.data() + voice.position * kChannels;
      for (size_t i = 0; i < count * kChannels; ++i) sum[i] += static_cast<float>(src[i]) * sound.gain;
      voice.position += count;
      if (voice.position >= total) voice.playing = false;
    }
  }

  if (!tune_.playing) return;
  const StereoSamples& samples = *tune_.samples;
  const size_t total = samples.size() / kChannels;
  for (int k = 0; k < frames; ++k) {
    if (tune_.position >= total) {
      if (!tune_.loop) break;
      tune_.position = 0;
    }
    if (tune_.fading && tune_.fadeDone >= tune_.fadeFrames) break;
    float level = tuneVolume_;
    if (tune_.fading) {
      level *= FadeLevel();
      ++tune_.fadeDone;
    }
    const int16_t* src = samples.data() + tune_.position * kChannels;
    sum[k * kChannels] += static_cast<float>(src[0]) * level;
    sum[k * kChannels + 1] += static_cast<float>(src[1]) * level;
    ++tune_.position;
  }
  // Stop as soon as the last sample is out, so that the game sees the end without another pull.
  // The samples stay referenced until the game thread replaces them: nothing is freed on this thread.
  if ((!tune_.loop && tune_.position >= total) || (tune_.fading && tune_.fadeDone >= tune_.fadeFrames)) {
    tune_.playing = false;
  }
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (out == nullptr) return;
  float sum[kChunkFrames * kChannels];
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      MixChunk(sum, n);
    }
    for (int i = 0; i < n * kChannels; ++i) out[i] = ToSample(sum[i]);
    out += n * kChannels;
    frames -= n;
  }
}

MixerPartType& MixerPart() {
  static constinit MixerPartType part;
  return part;
}

AudioMixer& Mixer() { return MixerPart().Get(); }

}  // namespace platform
