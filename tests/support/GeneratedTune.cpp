#include "support/GeneratedTune.h"

#include <algorithm>
#include <cmath>

#include "platform/OggDecoder.h"

namespace testing_support {

namespace {
constexpr int kRate = platform::AudioMixer::kSampleRate;
constexpr int kChannels = platform::AudioMixer::kChannels;
// A hundredth of full scale: far below any note of a tune, far above what a coder leaves in silence.
constexpr double kHeard = 0.01 * 32768.0;
}  // namespace

GeneratedTune::GeneratedTune(const std::string& name) {
  platform::DecodeOggVorbisFile(std::string(KURUVANE_RUN_DIR) + "/bgm/" + name + ".ogg", &samples_);
}

double GeneratedTune::Seconds() const {
  return static_cast<double>(samples_.size() / kChannels) / kRate;
}

bool GeneratedTune::SoundsAt(double seconds) const {
  const size_t frames = samples_.size() / kChannels;
  const size_t end = static_cast<size_t>(std::max(0.0, seconds) * kRate);
  const size_t begin = end > static_cast<size_t>(kRate / 4) ? end - kRate / 4 : 0;
  if (end > frames || end == begin) return false;
  double sum = 0;
  for (size_t i = begin * kChannels; i < end * kChannels; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
  return std::sqrt(sum / static_cast<double>((end - begin) * kChannels)) > kHeard;
}

}  // namespace testing_support
