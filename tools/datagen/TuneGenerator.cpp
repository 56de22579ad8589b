// Tunes from a tiny sequencer: a lead melody built from two-bar motifs over a chord progression, a bass
// line, a chord part and drums, all on a sixteenth-note grid. Loops are rendered with wrap-around, so the
// tails of the last notes sound at the start and the loop point has no seam. A tune that a scene plays
// once must not fall silent before the scene ends: it strings two phrases of the same recipe (different
// motifs over the same chords) after each other until it is long enough, then closes on the home chord.
#include "tools/datagen/TuneGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/datagen/Synth.h"
#include "tools/writers/OggWriter.h"

namespace datagen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr int kStepsPerBar = 16;
constexpr float kPeak = 0.85f;
constexpr double kShortestLoop = 8.0, kLongestLoop = 20.0;
constexpr double kShortestJingle = 1.5, kLongestJingle = 6.5;
constexpr double kLongestOnce = 180.0;
constexpr int kCodaBars = 3;
// The mix: the lead on top, the bass and kick under it, the chords and hats as colour.
constexpr float kLeadGain = 0.3f;
constexpr float kBassGain = 0.4f;
constexpr float kArpeggioGain = 0.07f, kStabGain = 0.05f, kPadGain = 0.12f;
constexpr float kKickGain = 0.7f, kSnareGain = 0.4f, kHatGain = 0.2f;

using Scale = std::vector<int>;
const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
const Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
const Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};

enum class Bass { Quarters, RootFifth, Octaves, Halves, Pulse };
enum class Chords { Arpeggio, Offbeat, Pad };

struct Drums {
  const char* kick;  // 16 steps a bar: 'x' a hit, '.' nothing
  const char* snare;
  const char* hat;   // 'x' closed, 'o' open
  bool fill;         // a snare roll in the last bar leads back to the top
};
const Drums kRock = {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", true};
const Drums kFourOnFloor = {"x...x...x...x...", "....x.......x...", "..x...x...x...x.", true};
const Drums kDriving = {"x..x..x.x..x..x.", "....x.......x..x", "xxxxxxxxxxxxxxxx", true};
const Drums kLight = {"x.......x.......", "............x...", "..x...x...x...o.", false};
const Drums kCalm = {"x...............", "................", "....x.......x...", false};
const Drums kMarch = {"x.....x.x.......", "....x..x....x.xx", "x.x.x.x.x.x.x.x.", true};
const Drums kHeartbeat = {"x..x............", "................", "........x.......", false};
const char* const kSnareFill = "....x...x.x.xxxx";

struct TuneRecipe {
  const char* name;
  int bpm;
  int tonic;  // MIDI note of the key's tonic in the lead's home octave
  const Scale* scale;
  std::vector<int> progression;  // the chord's scale degree (0 = tonic) for each bar
  uint32_t seed;
  float density;  // 0 calm (long notes) .. 1 busy (sixteenths)
  Wave leadWave;
  float leadDuty;
  Bass bass;
  Chords chords;
  Drums drums;
  // For a tune a scene plays once, the seconds it must at least last; 0 for a loop.
  double playedOnceFor = 0.0;
};

// The tunes in their mood: stages are driving and each in its own key; story and endings are slower.
const std::vector<TuneRecipe>& TuneRecipes() {
  static const std::vector<TuneRecipe> recipes = {
      {"bgm1", 150, 69, &kMinor, {0, 5, 6, 0, 0, 5, 3, 4}, 101, 0.7f, Wave::Square, 0.25f, Bass::Octaves,
       Chords::Arpeggio, kRock},
      {"bgm2", 140, 64, &kDorian, {0, 3, 0, 3, 0, 6, 3, 0}, 202, 0.6f, Wave::Square, 0.125f, Bass::RootFifth,
       Chords::Offbeat, kFourOnFloor},
      {"bgm3", 160, 72, &kMajor, {0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 4, 4}, 303, 0.8f, Wave::Square, 0.5f, Bass::Octaves,
       Chords::Arpeggio, kDriving},
      {"bgm4", 128, 67, &kHarmonicMinor, {0, 3, 4, 0, 5, 3, 4, 4}, 404, 0.5f, Wave::Square, 0.25f, Bass::Pulse,
       Chords::Offbeat, kMarch},
      {"bgm5", 144, 71, &kPhrygian, {0, 1, 0, 6, 0, 1, 5, 6}, 505, 0.4f, Wave::Square, 0.125f, Bass::Pulse,
       Chords::Arpeggio, kLight},
      {"bgm6", 170, 70, &kMajor, {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 4, 4}, 606, 0.85f, Wave::Square, 0.25f,
       Bass::RootFifth, Chords::Arpeggio, kDriving},
      {"bgm7", 156, 62, &kHarmonicMinor, {0, 5, 3, 4, 0, 5, 1, 4, 5, 3, 4, 4}, 707, 0.75f, Wave::Saw, 0.5f,
       Bass::Octaves, Chords::Arpeggio, kDriving},
      {"demo1", 100, 63, &kMajor, {0, 3, 1, 4, 0, 3, 4, 0}, 808, 0.25f, Wave::Triangle, 0.5f, Bass::Halves,
       Chords::Pad, kCalm},
      {"demo2", 88, 60, &kMinor, {0, 5, 3, 4, 0, 4}, 909, 0.3f, Wave::Square, 0.125f, Bass::Pulse, Chords::Pad,
       kHeartbeat},
      // The story ending plays it once under its whole scene: from its start to the closing words is about
      // 116 s in Japanese and 118 s in English, where the pages are longer.
      {"ending", 100, 67, &kMajor, {0, 4, 5, 2, 3, 0, 3, 4}, 1010, 0.35f, Wave::Square, 0.5f, Bass::Quarters,
       Chords::Arpeggio, kCalm, 120.0},
      {"select", 120, 65, &kMajor, {0, 5, 1, 4, 0, 5, 1, 4}, 1111, 0.6f, Wave::Square, 0.125f, Bass::RootFifth,
       Chords::Offbeat, kLight},
      {"ending2", 110, 66, &kMinor, {0, 3, 6, 2, 5, 1, 4, 4}, 1212, 0.4f, Wave::Triangle, 0.5f, Bass::Quarters,
       Chords::Arpeggio, kCalm},
      {"ending3", 124, 64, &kMajor, {0, 3, 4, 0, 5, 3, 4, 4}, 1313, 0.55f, Wave::Square, 0.25f, Bass::Octaves,
       Chords::Offbeat, kRock},
      {"title", 132, 62, &kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, 1414, 0.6f, Wave::Square, 0.5f, Bass::Octaves,
       Chords::Arpeggio, kRock},
  };
  return recipes;
}

int DegreeToMidi(int tonic, const Scale& scale, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return tonic + 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
}

// ---- The track: notes and hits placed on a buffer, wrapping for loops ------------------------------

class Track {
 public:
  Track(size_t frames, bool wrap) : buffer_(frames, 0.0f), wrap_(wrap) {}

  void Add(const Samples& sound, size_t at, float gain) {
    for (size_t i = 0; i < sound.size(); ++i) {
      size_t j = at + i;
      if (wrap_) {
        j %= buffer_.size();
      } else if (j >= buffer_.size()) {
        buffer_.resize(j + 1, 0.0f);
      }
      buffer_[j] += gain * sound[i];
    }
  }
  Samples& Buffer() { return buffer_; }

 private:
  Samples buffer_;
  bool wrap_;
};

struct Voice {
  Wave wave = Wave::Square;
  float duty = 0.5f;
  double attack = 0.005;
  double release = 0.04;
  bool vibrato = false;
};

Samples RenderNote(const Voice& voice, double midi, double seconds) {
  Oscillator osc(voice.wave, voice.duty);
  const double hz = MidiToHz(midi);
  return Render(seconds + voice.release, [&](double t) {
    double f = hz;
    if (voice.vibrato && t > 0.18) f *= std::pow(2.0, 0.25 / 12.0 * std::sin(kTwoPi * 5.5 * (t - 0.18)));
    return osc.Next(f) * Envelope(t, voice.attack, seconds, voice.release);
  });
}

Samples Kick() {
  Oscillator s(Wave::Sine);
  return Render(0.16, [&](double t) { return s.Next(Glide(160, 45, t / 0.08)) * AttackDecay(t, 0.001, 0.05); });
}

Samples Snare() {
  Oscillator noise(Wave::Noise, 0.5f, 7), body(Wave::Triangle);
  return Render(0.16, [&](double t) {
    return (0.8f * noise.Next(kSampleRate) + 0.4f * body.Next(Glide(240, 160, t / 0.05))) * AttackDecay(t, 0.001, 0.045);
  });
}

Samples Hat(double tau) {
  Oscillator noise(Wave::Noise, 0.5f, 13);
  HighPass hp(7000);
  return Render(tau * 5, [&](double t) { return hp.Process(noise.Next(kSampleRate)) * AttackDecay(t, 0.0005, tau); });
}

// ---- Melody --------------------------------------------------------------------------------------

struct MotifNote {
  int start;   // step within the two bars
  int length;  // steps
  int offset;  // scale degrees above the bar's chord root
  bool rest;
};
using Motif = std::vector<MotifNote>;

// A two-bar motif: a rhythm beat by beat, strong beats on chord tones, steps in between.
Motif MakeMotif(Rng& rng, float density) {
  static const std::vector<std::vector<int>> busyCells = {{2, 2}, {1, 1, 2}, {2, 1, 1}, {1, 1, 1, 1}, {3, 1}, {4}};
  static const std::vector<std::vector<int>> calmCells = {{4}, {8}, {2, 2}, {3, 1}, {6, 2}, {12, 4}};
  static const int chordTones[] = {-3, 0, 2, 4, 7, 9};
  Motif motif;
  int offset = 2 * rng.Below(3);
  int step = 0;
  while (step < 2 * kStepsPerBar) {
    const auto& cells = rng.Chance(density) ? busyCells : calmCells;
    std::vector<int> cell = cells[static_cast<size_t>(rng.Below(static_cast<int>(cells.size())))];
    for (int length : cell) {
      length = std::min(length, 2 * kStepsPerBar - step);
      if (length <= 0) break;
      if (step % 8 == 0) {
        // Strong beat: the chord tone nearest to a small leap from here.
        const int aim = offset + rng.Below(5) - 2;
        int best = chordTones[0];
        for (int tone : chordTones) {
          if (std::abs(tone - aim) < std::abs(best - aim)) best = tone;
        }
        offset = best;
      } else {
        static const int moves[] = {-2, -1, -1, 1, 1, 2};
        offset = std::clamp(offset + moves[rng.Below(6)], -3, 10);
      }
      const bool rest = step > 0 && rng.Chance(0.08f);
      motif.push_back({step, length, offset, rest});
      step += length;
    }
  }
  return motif;
}

// The same motif ending in a chord root held for the last half bar, to close the loop's last phrase.
Motif Cadence(const Motif& motif) {
  constexpr int kHoldFrom = 2 * kStepsPerBar - 8;
  Motif out;
  for (MotifNote n : motif) {
    if (n.start >= kHoldFrom) break;
    n.length = std::min(n.length, kHoldFrom - n.start);
    out.push_back(n);
  }
  out.push_back({kHoldFrom, 8, 0, false});
  return out;
}

void AddDrums(Track* track, const Drums& drums, int bars, size_t stepFrames) {
  const Samples kick = Kick(), snare = Snare(), closedHat = Hat(0.02), openHat = Hat(0.09);
  for (int bar = 0; bar < bars; ++bar) {
    const char* snarePattern = drums.fill && bar == bars - 1 ? kSnareFill : drums.snare;
    for (int s = 0; s < kStepsPerBar; ++s) {
      const size_t at = static_cast<size_t>(bar * kStepsPerBar + s) * stepFrames;
      if (drums.kick[s] == 'x') track->Add(kick, at, kKickGain);
      if (snarePattern[s] == 'x') track->Add(snare, at, kSnareGain);
      if (drums.hat[s] == 'x') track->Add(closedHat, at, kHatGain);
      if (drums.hat[s] == 'o') track->Add(openHat, at, kHatGain);
    }
  }
}

// One pass through the recipe's bars. Wrapped, it is a seamless loop; unwrapped, the tails of its last
// notes run on past its end, to be laid under whatever follows.
Samples ComposePhrase(const TuneRecipe& r, size_t stepFrames, uint32_t seed, bool wrap) {
  const int bars = static_cast<int>(r.progression.size());
  const double stepSeconds = static_cast<double>(stepFrames) / kSampleRate;
  Track track(static_cast<size_t>(bars * kStepsPerBar) * stepFrames, wrap);
  Rng rng(seed);
  const Scale& scale = *r.scale;
  const int key = r.tonic % 12;
  const int bassTonic = 36 + key;
  const int chordTonic = 60 + key;

  // Lead: motifs A and B alternate, a third motif varies the middle, and the last phrase closes on the root.
  const Motif a = MakeMotif(rng, r.density), b = MakeMotif(rng, r.density), c = MakeMotif(rng, r.density);
  const int phrases = bars / 2;
  Voice lead{r.leadWave, r.leadDuty, 0.006, 0.05, true};
  for (int p = 0; p < phrases; ++p) {
    const Motif& m = p == phrases - 1 ? Cadence(p % 2 ? b : a) : (p % 2 == 0 ? a : (p % 4 == 3 ? c : b));
    for (const MotifNote& n : m) {
      if (n.rest) continue;
      const int bar = p * 2 + n.start / kStepsPerBar;
      // Folded into a range of about an octave and a half above the tonic, so no phrase turns shrill.
      int degree = r.progression[static_cast<size_t>(bar)] + n.offset;
      while (degree > 11) degree -= 7;
      while (degree < -3) degree += 7;
      const int midi = DegreeToMidi(r.tonic, scale, degree);
      const double seconds = n.length * stepSeconds * 0.9;
      track.Add(RenderNote(lead, midi, seconds), static_cast<size_t>(p * 2 * kStepsPerBar + n.start) * stepFrames,
                kLeadGain);
    }
  }

  // Bass and chords, bar by bar.
  const Voice bassVoice{Wave::Triangle, 0.5f, 0.003, 0.02, false};
  const Voice chordVoice{Wave::Square, 0.5f, 0.003, 0.02, false};
  const Voice padVoice{Wave::Triangle, 0.5f, 0.25, 0.3, false};
  for (int bar = 0; bar < bars; ++bar) {
    const int degree = r.progression[static_cast<size_t>(bar)];
    const size_t barStart = static_cast<size_t>(bar * kStepsPerBar) * stepFrames;
    const int root = DegreeToMidi(bassTonic, scale, degree);
    const int fifth = DegreeToMidi(bassTonic, scale, degree + 4);
    auto bassNote = [&](int step, int length, int midi) {
      track.Add(RenderNote(bassVoice, midi, length * stepSeconds * 0.85), barStart + step * stepFrames, kBassGain);
    };
    switch (r.bass) {
      case Bass::Quarters:
        for (int s = 0; s < kStepsPerBar; s += 4) bassNote(s, 3, root);
        break;
      case Bass::RootFifth:
        for (int s = 0; s < kStepsPerBar; s += 2) bassNote(s, 2, (s / 2) % 2 ? fifth : root + ((s / 4) % 2) * 12);
        break;
      case Bass::Octaves:
        for (int s = 0; s < kStepsPerBar; s += 2) bassNote(s, 2, root + ((s / 2) % 2) * 12);
        break;
      case Bass::Halves:
        bassNote(0, 8, root);
        bassNote(8, 8, fifth - 12 < 33 ? fifth : fifth - 12);
        break;
      case Bass::Pulse:
        for (int s = 0; s < kStepsPerBar; ++s) {
          if (s % 4 != 1) bassNote(s, 1, root);
        }
        break;
    }
    const int triad[] = {DegreeToMidi(chordTonic, scale, degree), DegreeToMidi(chordTonic, scale, degree + 2),
                         DegreeToMidi(chordTonic, scale, degree + 4), DegreeToMidi(chordTonic, scale, degree + 7)};
    switch (r.chords) {
      case Chords::Arpeggio:
        for (int s = 0; s < kStepsPerBar; ++s) {
          track.Add(RenderNote(chordVoice, triad[s % 4], stepSeconds * 0.7), barStart + s * stepFrames, kArpeggioGain);
        }
        break;
      case Chords::Offbeat:
        for (int s = 2; s < kStepsPerBar; s += 4) {
          for (int i = 0; i < 3; ++i) {
            track.Add(RenderNote(chordVoice, triad[i], stepSeconds * 0.9), barStart + s * stepFrames, kStabGain);
          }
        }
        break;
      case Chords::Pad:
        for (int i = 0; i < 3; ++i) {
          track.Add(RenderNote(padVoice, triad[i] - 12, kStepsPerBar * stepSeconds - 0.3), barStart, kPadGain);
        }
        break;
    }
  }

  AddDrums(&track, r.drums, bars, stepFrames);
  return track.Buffer();
}

// The close of a tune played once: the home chord held over bass and lead, ringing out to silence.
Samples Coda(const TuneRecipe& r, size_t stepFrames) {
  const double held = static_cast<double>(kCodaBars * kStepsPerBar * stepFrames) / kSampleRate;
  const int key = r.tonic % 12;
  const Scale& scale = *r.scale;
  const Voice ringing{Wave::Triangle, 0.5f, 0.01, 1.2, false};
  const Voice lead{r.leadWave, r.leadDuty, 0.006, 1.2, true};
  Track track(static_cast<size_t>(Frames(held)), false);
  track.Add(RenderNote(lead, r.tonic, held * 0.6), 0, kLeadGain);
  track.Add(RenderNote(ringing, 36 + key, held * 0.6), 0, kBassGain);
  for (int degree : {0, 2, 4}) {
    track.Add(RenderNote(ringing, DegreeToMidi(60 + key, scale, degree) - 12, held * 0.6), 0, kPadGain);
  }
  track.Add(Kick(), 0, kKickGain);
  Samples out = track.Buffer();
  out.resize(static_cast<size_t>(Frames(held)), 0.0f);
  FadeEdges(&out, 0.0, held * 0.3);
  return out;
}

// Phrases A and B in turn, each starting on the bar line where the last one ended with its tails laid
// under the next, until the tune lasts long enough with its coda.
Samples ComposeOnce(const TuneRecipe& r, size_t stepFrames) {
  const Samples phrases[] = {ComposePhrase(r, stepFrames, r.seed, false),
                             ComposePhrase(r, stepFrames, r.seed + 1, false)};
  const size_t phraseFrames = r.progression.size() * kStepsPerBar * stepFrames;
  const Samples coda = Coda(r, stepFrames);
  Samples out;
  size_t at = 0;
  for (int n = 0; static_cast<double>(at + coda.size()) / kSampleRate < r.playedOnceFor; ++n) {
    MixInto(&out, phrases[n % 2], at);
    at += phraseFrames;
  }
  MixInto(&out, coda, at);
  out.resize(at + coda.size());
  return out;
}

// ---- Jingles -------------------------------------------------------------------------------------

struct JingleNote {
  int start;  // step
  int length;
  int midi;
  int part;  // 0 lead, 1 harmony, 2 bass
};

// The last `ringOut` seconds fade to silence, so a long last chord dies away rather than stopping.
Samples RenderJingle(const std::vector<JingleNote>& notes, int bpm, const char* snare, const char* kick, int tailSteps,
                     Wave leadWave, double ringOut) {
  const size_t stepFrames = static_cast<size_t>(Frames(60.0 / bpm / 4));
  const double stepSeconds = static_cast<double>(stepFrames) / kSampleRate;
  int steps = 0;
  for (const JingleNote& n : notes) steps = std::max(steps, n.start + n.length);
  Track track(static_cast<size_t>(steps + tailSteps) * stepFrames, false);
  const Voice voices[] = {{leadWave, 0.25f, 0.004, 0.25, true},
                          {Wave::Square, 0.5f, 0.004, 0.25, false},
                          {Wave::Triangle, 0.5f, 0.004, 0.2, false}};
  const float gains[] = {kLeadGain, 0.12f, kBassGain};
  for (const JingleNote& n : notes) {
    track.Add(RenderNote(voices[n.part], n.midi, n.length * stepSeconds * 0.92), static_cast<size_t>(n.start) * stepFrames,
              gains[n.part]);
  }
  const Samples kickSound = Kick(), snareSound = Snare();
  for (int s = 0; snare[s] && kick[s]; ++s) {
    if (kick[s] == 'x') track.Add(kickSound, static_cast<size_t>(s) * stepFrames, kKickGain);
    if (snare[s] == 'x') track.Add(snareSound, static_cast<size_t>(s) * stepFrames, kSnareGain);
  }
  Samples out = track.Buffer();
  out.resize(static_cast<size_t>(steps + tailSteps) * stepFrames, 0.0f);
  FadeEdges(&out, 0.0, ringOut);
  return out;
}

// A bright fanfare in C: a run up, a held high C over a C chord that rings until the stage's wipe has
// closed (5.4 s after the fanfare starts).
Samples Clear() {
  std::vector<JingleNote> n = {
      {0, 1, 67, 0}, {1, 1, 72, 0}, {2, 1, 76, 0}, {3, 3, 79, 0}, {6, 2, 76, 0}, {8, 2, 79, 0}, {10, 44, 84, 0},
      {0, 3, 64, 1}, {3, 3, 67, 1}, {6, 4, 72, 1}, {10, 44, 76, 1}, {10, 44, 79, 1},
      {0, 4, 48, 2}, {4, 2, 43, 2},  {6, 4, 48, 2}, {10, 44, 36, 2},
  };
  return RenderJingle(n, 140, "..........xxxx..........", "x.....x...x.............", 2, Wave::Square, 3.0);
}

// A falling, drooping phrase in A minor, ending low with a wobble held until the stage starts again
// (4.0 s after the phrase starts).
Samples Miss() {
  std::vector<JingleNote> n = {
      {0, 2, 76, 0},  {2, 2, 75, 0},  {4, 2, 74, 0},  {6, 2, 73, 0},  {8, 28, 69, 0},
      {0, 4, 64, 1},  {4, 4, 62, 1},  {8, 28, 60, 1},
      {0, 4, 45, 2},  {4, 4, 44, 2},  {8, 28, 33, 2},
  };
  return RenderJingle(n, 120, "....................", "x.......x...........", 2, Wave::Triangle, 2.0);
}

bool WriteTune(const std::string& root, const char* name, Samples samples, double shortest, double longest) {
  const double seconds = static_cast<double>(samples.size()) / kSampleRate;
  if (seconds < shortest || seconds > longest) {
    std::fprintf(stderr, "tune %s is %.2f s long, outside %.1f..%.1f s\n", name, seconds, shortest, longest);
    return false;
  }
  Normalize(&samples, kPeak);
  const std::string path = root + "/bgm/" + name + ".ogg";
  if (!tools::WriteOggVorbis(path, samples, 1, kSampleRate)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool GenerateTunes(const std::string& root) {
  for (const TuneRecipe& r : TuneRecipes()) {
    // Whole frames per step, so bars never drift and the loop length is exact.
    const size_t stepFrames = static_cast<size_t>(Frames(60.0 / r.bpm / 4));
    const bool written = r.playedOnceFor > 0
                             ? WriteTune(root, r.name, ComposeOnce(r, stepFrames), r.playedOnceFor, kLongestOnce)
                             : WriteTune(root, r.name, ComposePhrase(r, stepFrames, r.seed, true), kShortestLoop,
                                         kLongestLoop);
    if (!written) return false;
  }
  return WriteTune(root, "clear", Clear(), kShortestJingle, kLongestJingle) &&
         WriteTune(root, "miss", Miss(), kShortestJingle, kLongestJingle);
}

}  // namespace datagen
