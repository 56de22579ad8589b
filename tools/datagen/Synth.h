// A small synthesizer for the stand-in sounds and tunes: oscillators, envelopes, glides, filters and
// buffer helpers. Mono floats at 44,100 Hz; everything is deterministic (seeded noise, no clock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

// xorshift32: the same seed gives the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next();
  float Unit();             // 0..1
  float Signed();           // -1..1
  int Below(int n);         // 0..n-1
  bool Chance(float p) { return Unit() < p; }

 private:
  uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One oscillator with its own phase. Noise takes a new random value once per period, so its frequency
// sets how bright or gritty it sounds (at the sample rate or above it is white).
class Oscillator {
 public:
  explicit Oscillator(Wave wave, float duty = 0.5f, uint32_t seed = 1) : wave_(wave), duty_(duty), rng_(seed) {}
  float Next(double hz);  // the current value, then advances one sample
  void SetDuty(float duty) { duty_ = duty; }

 private:
  Wave wave_;
  float duty_;
  double phase_ = 0.0;
  Rng rng_;
  float held_ = 0.0f;
};

// One-pole filters; the cutoff may change every sample.
class LowPass {
 public:
  explicit LowPass(double cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(double hz);
  float Process(float x);

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

class HighPass {
 public:
  explicit HighPass(double cutoffHz) : low_(cutoffHz) {}
  void SetCutoff(double hz) { low_.SetCutoff(hz); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  LowPass low_;
};

int Frames(double seconds);
double MidiToHz(double note);
// Exponential glide from f0 to f1 as u runs 0..1 (clamped).
double Glide(double f0, double f1, double u);
// Linear rise over `attack` seconds, then an exponential fall with time constant `tau`.
float AttackDecay(double t, double attack, double tau);
// Linear rise over `attack`, full until `releaseAt`, then a linear fall to 0 over `release`.
float Envelope(double t, double attack, double releaseAt, double release);

// Calls f(t) for every frame of a buffer `seconds` long, t in seconds.
template <class F>
Samples Render(double seconds, F f) {
  Samples s(static_cast<size_t>(Frames(seconds)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(f(static_cast<double>(i) / kSampleRate));
  return s;
}

// Adds src at `gain` into dst from frame `offset`, growing dst as needed.
void MixInto(Samples* dst, const Samples& src, size_t offset, float gain = 1.0f);
// Scales so that the loudest sample reaches `peak`; silence stays silent.
void Normalize(Samples* s, float peak);
// Scales toward a loudness of `rms` without letting any sample pass `peak`, so that buzzy and sparse
// sounds come out about equally loud.
void Level(Samples* s, float peak, float rms);
// Short linear fades at both ends so a sound starts and stops without a click.
void FadeEdges(Samples* s, double fadeIn, double fadeOut);
// Adds a decaying echo (delay in seconds, each repeat `feedback` times the last), growing the buffer by
// `repeats` delays.
void AddEcho(Samples* s, double delay, float feedback, int repeats);

}  // namespace datagen
