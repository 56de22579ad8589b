// Mixes the sound-effect voices and the tune into the audio device's stereo stream.
#pragma once

#include <cstdint>

namespace platform {

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  // Fills `frames` frames of interleaved stereo 16-bit samples. Called from the device's own thread.
  void Mix(int16_t* interleavedStereo, int frames);
};

AudioMixer& Mixer();

}  // namespace platform
