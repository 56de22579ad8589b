// Placeholder mixer: silence until the effect and music voices are built.
#include "platform/AudioMixer.h"

#include <cstring>

namespace platform {

void AudioMixer::Mix(int16_t* out, int frames) { std::memset(out, 0, sizeof(int16_t) * kChannels * frames); }

AudioMixer& Mixer() {
  static AudioMixer mixer;
  return mixer;
}

}  // namespace platform
