// Any bytes as an Ogg Vorbis sound, a tune and a sound effect: the decoder either refuses them with nothing
// decoded or gives whole stereo frames within the length limit of that kind of sound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/AudioMixer.h"
#include "platform/OggDecoder.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "ogg fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const platform::SoundBounds& bounds : {platform::kTuneBounds, platform::kEffectBounds}) {
    platform::StereoSamples samples;
    const bool decoded = platform::DecodeOggVorbis(data, size, &samples, bounds);
    if (!decoded) {
      Check(samples.empty(), "a refused sound left samples");
    } else {
      Check(size <= bounds.fileBytes, "more bytes than the file bound");
      Check(samples.size() % 2 == 0, "half a stereo frame");
      // Any source rate, resampled to the mixer's, stays within the length limit.
      const size_t limitFrames = size_t{platform::AudioMixer::kSampleRate} * static_cast<size_t>(bounds.seconds);
      Check(samples.size() / 2 <= limitFrames + 1, "longer than the length limit");
    }
  }
  return 0;
}
