// A tune of the generated data set, decoded as the game plays it, for checks of how long it sounds.
#pragma once

#include <string>

#include "platform/AudioMixer.h"

namespace testing_support {

class GeneratedTune {
 public:
  // The tune named as the game names it without folder and extension: "ending" reads <run>/bgm/ending.ogg.
  explicit GeneratedTune(const std::string& name);

  bool Loaded() const { return !samples_.empty(); }
  double Seconds() const;
  // Whether the tune, started once, is still heard `seconds` after its start: its level over the quarter
  // second before that moment stands clear of silence.
  bool SoundsAt(double seconds) const;

 private:
  platform::StereoSamples samples_;
};

}  // namespace testing_support
