// Any bytes as an Ogg Vorbis sound (the sound effects and the tunes): the decoder either refuses them with
// nothing decoded or gives whole stereo frames within its length limit.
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
  platform::StereoSamples samples;
  const bool decoded = platform::DecodeOggVorbis(data, size, &samples);
  if (!decoded) {
    Check(samples.empty(), "a refused sound left samples");
  } else {
    Check(samples.size() % 2 == 0, "half a stereo frame");
    // Any source rate, resampled to the mixer's, stays within the length limit.
    const size_t limitFrames = size_t{platform::AudioMixer::kSampleRate} * platform::kMaxDecodedSeconds;
    Check(samples.size() / 2 <= limitFrames + 1, "longer than the length limit");
  }
  return 0;
}
