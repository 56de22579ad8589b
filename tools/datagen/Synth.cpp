// Oscillators, envelopes and buffer helpers of the stand-in synthesizer.
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Xorshift with shifts 13, 17 and 5 maps a nonzero state to another nonzero state, and the
// constructor replaces a zero seed, so the sequence never sticks at zero.
uint32_t Rng::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
// reaches 1.
float Rng::Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }

float Rng::Signed() { return Unit() * 2.0f - 1.0f; }

// A modulo of the raw value; n of zero or less returns 0 instead of dividing by zero.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

float Oscillator::Next(double hz) {
  float v = 0.0f;
  const float p = static_cast<float>(phase_);
  switch (wave_) {
    case Wave::Sine: v = static_cast<float>(std::sin(2.0 * kPi * phase_)); break;
    case Wave::Square: v = p < duty_ ? 1.0f : -1.0f; break;
    case Wave::Saw: v = 2.0f * p - 1.0f; break;
    case Wave::Triangle: v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
    case Wave::Noise: v = held_; break;
  }
  // Negative frequencies count as zero, so the phase never runs backward. Subtracting the floor
  // also handles steps of a whole period or more: 0.3 + 1.5 = 1.8 wraps to 0.8.
  phase_ += std::max(hz, 0.0) / kSampleRate;
  if (phase_ >= 1.0) {
    phase_ -= std::floor(phase_);
    if (wave_ == Wave::Noise) held_ = rng_.Signed();
  }
  return v;
}

void LowPass::SetCutoff(double hz) {
  // Cutoff is clamped to 1..20000 Hz. For a cutoff of kSampleRate/(2π), about 7018 Hz, a = 1 -
  // e^-1 ≈ 0.632.
  const double x = std::exp(-2.0 * kPi * std::clamp(hz, 1.0, 20000.0) / kSampleRate);
  a_ = static_cast<float>(1.0 - x);
}

float LowPass::Process(float x) {
  y_ += a_ * (x - y_);
  return y_;
}

int Frames(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate))); }

// Note 69 gives 440 Hz, and note 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Glide(double f0, double f1, double u) {
  u = std::clamp(u, 0.0, 1.0);
  // f0 must be nonzero. For 100 to 400 Hz, u = 0.5 gives 200 Hz.
  return f0 * std::pow(f1 / f0, u);
}

float AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

float Envelope(double t, double attack, double releaseAt, double release) {
  if (t < 0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < releaseAt) return 1.0f;
  // A release of zero or less drops straight to silence and avoids dividing by zero.
  if (release <= 0 || t >= releaseAt + release) return 0.0f;
  return static_cast<float>(1.0 - (t - releaseAt) / release);
}

void MixInto(Samples* dst, const Samples& src, size_t offset, float gain) {
  if (dst->size() < offset + src.size()) dst->resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) (*dst)[offset + i] += gain * src[i];
}

void Normalize(Samples* s, float peak) {
  float most = 0.0f;
  for (float v : *s) most = std::max(most, std::fabs(v));
  if (most <= 0.0f) return;
  const float k = peak / most;
  for (float& v : *s) v *= k;
}

void Level(Samples* s, float peak, float rms) {
  float most = 0.0f;
  double energy = 0.0;
  for (float v : *s) {
    most = std::max(most, std::fabs(v));
    energy += static_cast<double>(v) * v;
  }
  if (most <= 0.0f) return;
  // The buffer is not empty here, because most > 0. The smaller factor wins: peak 0.9 over most
  // 0.5 gives 1.8, while rms 0.2 over current 0.05 gives 4, so k = 1.8.
  const double current = std::sqrt(energy / static_cast<double>(s->size()));
  const float k = std::min(peak / most, static_cast<float>(rms / current));
  for (float& v : *s) v *= k;
}

void FadeEdges(Samples* s, double fadeIn, double fadeOut) {
  const size_t n = s->size();
  const size_t in = std::min(n, static_cast<size_t>(Frames(fadeIn)));
  const size_t out = std::min(n, static_cast<size_t>(Frames(fadeOut)));
  for (size_t i = 0; i < in; ++i) (*s)[i] *= static_cast<float>(i) / static_cast<float>(in);
  // The last sample is multiplied by 0. Fades longer than the buffer are cut to its length.
  for (size_t i = 0; i < out; ++i) (*s)[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void AddEcho(Samples* s, double delay, float feedback, int repeats) {
  const size_t d = static_cast<size_t>(Frames(delay));
  if (d == 0 || repeats <= 0) return;
  // Echoes are mixed from this dry copy, so a repeat never echoes an earlier echo. With feedback
  // 0.5, the repeats come at gains 0.5, 0.25 and so on.
  const Samples dry = *s;
  float gain = 1.0f;
  for (int r = 1; r <= repeats; ++r) {
    gain *= feedback;
    MixInto(s, dry, d * static_cast<size_t>(r), gain);
  }
}

}  // namespace datagen
