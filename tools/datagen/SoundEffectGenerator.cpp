// The sound effects. Each is built for its purpose so they tell apart by ear: shots zap, digs scrape,
// falls whistle down, defeats sparkle, explosions burst and decay, alarms wail, lasers sweep.
#include "tools/datagen/SoundEffectGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/writers/OggWriter.h"

namespace datagen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Square waves ring past their peak once encoded, so the peak stays well below full scale.
constexpr float kPeak = 0.7f;
constexpr float kLoudness = 0.22f;
constexpr double kShortest = 0.05;
constexpr double kLongest = 1.5;

// ---- Player actions ----------------------------------------------------------------------------

Samples Shot() {  // a short bright zap
  Oscillator sq(Wave::Square, 0.25f);
  return Render(0.14, [&](double t) { return sq.Next(Glide(1900, 380, t / 0.12)) * AttackDecay(t, 0.002, 0.045); });
}

Samples NoShot() {  // a dull double buzz: refused
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.22, [&](double t) {
    const float gate = (t < 0.08 || (t > 0.11 && t < 0.19)) ? 1.0f : 0.0f;
    return sq.Next(110) * gate * 0.7f;
  });
}

Samples Dig() {  // a gritty scrape: coarse noise chopped by a scraping rhythm
  Oscillator grit(Wave::Noise, 0.5f, 11);
  LowPass lp(2600);
  return Render(0.24, [&](double t) {
    const double scrape = 0.55 + 0.45 * std::sin(kTwoPi * 34 * t);
    return lp.Process(grit.Next(Glide(5200, 2400, t / 0.24))) * scrape * Envelope(t, 0.01, 0.17, 0.07);
  });
}

Samples Jump() {  // a quick upward blip
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.18, [&](double t) { return sq.Next(Glide(280, 900, t / 0.16)) * Envelope(t, 0.003, 0.12, 0.06); });
}

Samples Shield() {  // a rising electric hum
  Oscillator a(Wave::Saw), b(Wave::Saw);
  LowPass lp(300);
  return Render(0.5, [&](double t) {
    lp.SetCutoff(Glide(300, 3000, t / 0.35));
    return lp.Process(0.5f * a.Next(110) + 0.5f * b.Next(166)) * Envelope(t, 0.05, 0.38, 0.12);
  });
}

Samples Teleport() {  // notes leaping up by octaves, fast
  Oscillator sq(Wave::Square, 0.125f);
  const double notes[] = {60, 67, 72, 79, 84, 91, 96};
  return Render(0.42, [&](double t) {
    const int step = std::min(6, static_cast<int>(t / 0.05));
    return sq.Next(MidiToHz(notes[step])) * Envelope(t, 0.002, 0.36, 0.06);
  });
}

Samples Flash() {  // a bright burst: hissing white noise over a fading high tone
  Oscillator noise(Wave::Noise, 0.5f, 17), tone(Wave::Sine);
  HighPass hp(3500);
  return Render(0.5, [&](double t) {
    return (0.7f * hp.Process(noise.Next(kSampleRate)) + 0.5f * tone.Next(3100)) * AttackDecay(t, 0.004, 0.12);
  });
}

Samples Land() {  // a soft low thud
  Oscillator thump(Wave::Sine), noise(Wave::Noise, 0.5f, 5);
  LowPass lp(400);
  return Render(0.2, [&](double t) {
    return (thump.Next(Glide(130, 45, t / 0.15)) + 0.5f * lp.Process(noise.Next(3000))) * AttackDecay(t, 0.002, 0.05);
  });
}

Samples Damage() {  // a harsh falling crunch
  Oscillator sq(Wave::Square, 0.5f), noise(Wave::Noise, 0.5f, 23);
  return Render(0.32, [&](double t) {
    const float v = 0.6f * sq.Next(Glide(240, 70, t / 0.3)) + 0.6f * noise.Next(1800);
    return std::tanh(2.5f * v) * AttackDecay(t, 0.002, 0.1);
  });
}

Samples OneUp() {  // a rising arpeggio
  Oscillator sq(Wave::Square, 0.25f);
  const double notes[] = {72, 76, 79, 84, 88, 91};
  return Render(0.62, [&](double t) {
    const int step = std::min(5, static_cast<int>(t / 0.07));
    const double local = t - step * 0.07;
    const float env = step < 5 ? Envelope(local, 0.002, 0.06, 0.008) : AttackDecay(local, 0.002, 0.09);
    return sq.Next(MidiToHz(notes[step])) * env;
  });
}

Samples Score() {  // a bright two-note ping
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.26, [&](double t) {
    const double hz = t < 0.06 ? MidiToHz(83) : MidiToHz(88);
    return sq.Next(hz) * (t < 0.06 ? 1.0f : AttackDecay(t - 0.06, 0.001, 0.07));
  });
}

// ---- Aliens, bullets and hits ------------------------------------------------------------------

Samples GunHit() {  // a hit: noise crack over a dropping thump
  Oscillator noise(Wave::Noise, 0.5f, 3), sq(Wave::Square, 0.5f);
  return Render(0.12, [&](double t) {
    return (0.6f * noise.Next(9000) * AttackDecay(t, 0.001, 0.02) + 0.6f * sq.Next(Glide(320, 80, t / 0.1))) *
           AttackDecay(t, 0.001, 0.04);
  });
}

Samples Invalid() {  // a metallic tink: two close high tones beating
  Oscillator a(Wave::Square, 0.5f), b(Wave::Square, 0.5f);
  return Render(0.16, [&](double t) { return (0.5f * a.Next(2200) + 0.5f * b.Next(2330)) * AttackDecay(t, 0.001, 0.035); });
}

Samples Defeat() {  // a sparkle: a shower of quick high pings, rising
  Samples out(static_cast<size_t>(Frames(0.62)), 0.0f);
  Rng rng(43);
  const int scale[] = {0, 4, 7, 11, 12, 16, 19};
  for (int i = 0; i < 12; ++i) {
    const double start = i * 0.04;
    const double note = 84 + scale[rng.Below(7)] + (i / 4) * 2;
    Oscillator ping(i % 2 ? Wave::Triangle : Wave::Sine);
    const Samples p = Render(0.14, [&](double t) { return ping.Next(MidiToHz(note)) * AttackDecay(t, 0.001, 0.04); });
    MixInto(&out, p, static_cast<size_t>(Frames(start)), 0.5f);
  }
  out.resize(static_cast<size_t>(Frames(0.62)));
  return out;
}

Samples Fall() {  // a descending whistle
  Oscillator s(Wave::Sine);
  return Render(0.9, [&](double t) {
    const double vib = 1.0 + 0.012 * std::sin(kTwoPi * 7 * t);
    return s.Next(Glide(2100, 280, t / 0.85) * vib) * Envelope(t, 0.02, 0.75, 0.15);
  });
}

Samples Appear() {  // a rising shimmer
  Oscillator tri(Wave::Triangle);
  return Render(0.42, [&](double t) {
    const float tremolo = 0.6f + 0.4f * static_cast<float>(std::sin(kTwoPi * 24 * t));
    return tri.Next(Glide(300, 1250, t / 0.4)) * tremolo * Envelope(t, 0.03, 0.34, 0.08);
  });
}

Samples Eat() {  // a double gulp
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.3, [&](double t) {
    const double local = std::fmod(t, 0.15);
    return sq.Next(Glide(520, 110, local / 0.12)) * Envelope(local, 0.003, 0.1, 0.03);
  });
}

Samples Bullet() {  // an enemy shot: a lower, rougher pew than the player's
  Oscillator saw(Wave::Saw);
  return Render(0.11, [&](double t) { return saw.Next(Glide(950, 520, t / 0.1)) * AttackDecay(t, 0.002, 0.04); });
}

Samples Charge() {  // a rising, trembling charge
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.8, [&](double t) {
    const float tremolo = 0.55f + 0.45f * static_cast<float>(std::sin(kTwoPi * 30 * t));
    return sq.Next(Glide(200, 1600, t / 0.75)) * tremolo * Envelope(t, 0.02, 0.72, 0.08);
  });
}

Samples Charge2() {  // a higher, faster charge
  Oscillator tri(Wave::Triangle);
  return Render(0.6, [&](double t) {
    const float tremolo = 0.5f + 0.5f * static_cast<float>(std::sin(kTwoPi * 45 * t));
    return tri.Next(Glide(400, 2400, t / 0.55)) * tremolo * Envelope(t, 0.01, 0.54, 0.06);
  });
}

Samples Charge3() {  // a huge charge: two detuned saws climbing under a closing filter
  Oscillator a(Wave::Saw), b(Wave::Saw);
  LowPass lp(400);
  return Render(1.0, [&](double t) {
    const double hz = Glide(90, 800, t / 0.95);
    lp.SetCutoff(Glide(400, 6000, t));
    return lp.Process(0.5f * a.Next(hz) + 0.5f * b.Next(hz * 1.015)) * Envelope(t, 0.05, 0.9, 0.1);
  });
}

Samples Warp() {  // a swirl: pitch up and back down, wobbling
  Oscillator s(Wave::Sine);
  return Render(0.5, [&](double t) {
    const double arc = std::sin(3.14159265 * t / 0.5);
    const double hz = 400 + 900 * arc;
    return s.Next(hz * (1.0 + 0.05 * std::sin(kTwoPi * 22 * t))) * Envelope(t, 0.02, 0.42, 0.08);
  });
}

Samples Laser() {  // a long downward sweep
  Oscillator saw(Wave::Saw);
  return Render(0.5, [&](double t) {
    return saw.Next(Glide(3200, 200, t / 0.48) * (1.0 + 0.03 * std::sin(kTwoPi * 40 * t))) * Envelope(t, 0.005, 0.4, 0.1);
  });
}

Samples Laser2() {  // an upward sweep
  Oscillator sq(Wave::Square, 0.25f);
  return Render(0.4, [&](double t) { return sq.Next(Glide(300, 2600, t / 0.38)) * Envelope(t, 0.005, 0.32, 0.08); });
}

Samples Laser3() {  // a pulsing beam drifting down
  Oscillator s(Wave::Sine), sq(Wave::Square, 0.5f);
  return Render(0.6, [&](double t) {
    const float pulse = std::sin(kTwoPi * 40 * t) > 0 ? 1.0f : 0.25f;
    const double hz = Glide(1600, 1100, t / 0.6);
    return (0.7f * s.Next(hz) + 0.3f * sq.Next(hz / 2)) * pulse * Envelope(t, 0.005, 0.5, 0.1);
  });
}

Samples LaserBack() {  // a laser played backwards: swells up into a sudden stop
  Samples s = Laser();
  std::reverse(s.begin(), s.end());
  s.resize(static_cast<size_t>(Frames(0.4)));
  return s;
}

Samples Fire() {  // a crackling flame: a low roar with random pops
  Oscillator roar(Wave::Noise, 0.5f, 29);
  LowPass lp(700);
  Rng pops(31);
  float pop = 0.0f;
  return Render(0.7, [&](double t) {
    if (pops.Chance(0.0015f)) pop = pops.Chance(0.5f) ? 1.0f : -1.0f;
    pop *= 0.93f;
    return (0.8f * lp.Process(roar.Next(kSampleRate)) + 0.5f * pop) * Envelope(t, 0.04, 0.55, 0.15);
  });
}

Samples BigBullet() {  // a heavy low "thoom"
  Oscillator sq(Wave::Square, 0.5f), noise(Wave::Noise, 0.5f, 37);
  LowPass lp(900);
  return Render(0.36, [&](double t) {
    return lp.Process(0.7f * sq.Next(Glide(190, 55, t / 0.3)) + 0.4f * noise.Next(2000)) * AttackDecay(t, 0.003, 0.12);
  });
}

Samples Kakusan() {  // a spread: three quick zaps, each a little lower
  Samples out;
  for (int i = 0; i < 3; ++i) {
    Oscillator sq(Wave::Square, 0.25f);
    const double top = 1500 - 250 * i;
    const Samples z = Render(0.09, [&](double t) { return sq.Next(Glide(top, top / 3, t / 0.09)) * AttackDecay(t, 0.002, 0.03); });
    MixInto(&out, z, static_cast<size_t>(Frames(0.07 * i)));
  }
  return out;
}

Samples Ufo() {  // a deep warble
  Oscillator s(Wave::Sine), tri(Wave::Triangle);
  return Render(1.2, [&](double t) {
    const double hz = 700 + 220 * std::sin(kTwoPi * 8 * t);
    return (0.7f * s.Next(hz) + 0.3f * tri.Next(hz * 0.5)) * Envelope(t, 0.05, 1.05, 0.15);
  });
}

Samples Warai() {  // a mocking laugh: four "ha" syllables falling in pitch
  Oscillator voice(Wave::Square, 0.3f), breath(Wave::Noise, 0.5f, 41);
  LowPass formant(1100);
  return Render(0.9, [&](double t) {
    const int syllable = std::min(3, static_cast<int>(t / 0.2));
    const double local = t - syllable * 0.2;
    const double hz = Glide(330, 290, local / 0.15) * std::pow(0.94, syllable);
    const float v = 0.8f * voice.Next(hz) + 0.3f * breath.Next(4000) * static_cast<float>(local < 0.03);
    return formant.Process(v) * Envelope(local, 0.01, 0.1, 0.05);
  });
}

Samples Summon() {  // a mystic minor arpeggio with echoes
  Oscillator tri(Wave::Triangle);
  const double notes[] = {57, 60, 64, 69, 72};
  Samples s = Render(0.5, [&](double t) {
    const int step = std::min(4, static_cast<int>(t / 0.08));
    return tri.Next(MidiToHz(notes[step])) * Envelope(t - step * 0.08, 0.005, 0.06, 0.015);
  });
  AddEcho(&s, 0.11, 0.45f, 3);
  return s;
}

Samples Clash() {  // a metallic clang: inharmonic ringing partials after a noise strike
  Oscillator p1(Wave::Sine), p2(Wave::Sine), p3(Wave::Sine), p4(Wave::Sine), noise(Wave::Noise, 0.5f, 47);
  return Render(0.6, [&](double t) {
    const float ring = 0.4f * p1.Next(523) + 0.3f * p2.Next(1247) + 0.25f * p3.Next(1871) + 0.2f * p4.Next(2753);
    return ring * AttackDecay(t, 0.001, 0.16) + 0.6f * noise.Next(kSampleRate) * AttackDecay(t, 0.0005, 0.012);
  });
}

Samples DemoBeam() {  // a long buzzing beam
  Oscillator saw(Wave::Saw), noise(Wave::Noise, 0.5f, 53);
  LowPass lp(2500);
  return Render(1.0, [&](double t) {
    const double hz = 600 * (1.0 + 0.04 * std::sin(kTwoPi * 12 * t));
    return lp.Process(0.7f * saw.Next(hz) + 0.3f * noise.Next(6000)) * Envelope(t, 0.04, 0.85, 0.15);
  });
}

// ---- Stage events and interface -------------------------------------------------------------------

Samples Alart() {  // an alert: two tones alternating
  Oscillator sq(Wave::Square, 0.5f);
  return Render(0.75, [&](double t) {
    const int half = static_cast<int>(t / 0.125);
    return sq.Next(half % 2 ? 660 : 880) * Envelope(t, 0.005, 0.7, 0.05);
  });
}

Samples Type() {  // a tiny click
  Oscillator sq(Wave::Square, 0.5f), noise(Wave::Noise, 0.5f, 59);
  return Render(0.05, [&](double t) { return (0.5f * sq.Next(2000) + 0.4f * noise.Next(12000)) * AttackDecay(t, 0.0005, 0.006); });
}

Samples TimeSlip() {  // a falling chime with echoes
  Oscillator s(Wave::Sine), tri(Wave::Triangle);
  Samples out = Render(0.5, [&](double t) {
    const double hz = Glide(1300, 180, t / 0.5);
    return (0.7f * s.Next(hz) + 0.3f * tri.Next(hz * 1.5)) * Envelope(t, 0.01, 0.4, 0.1);
  });
  AddEcho(&out, 0.15, 0.5f, 4);
  return out;
}

Samples Door() {  // a sliding door: a rumbling slide, then a clunk
  Oscillator slide(Wave::Noise, 0.5f, 61), motor(Wave::Square, 0.5f), clunk(Wave::Sine);
  LowPass lp(1200), lpMotor(300);
  return Render(0.6, [&](double t) {
    const float move = Envelope(t, 0.05, 0.42, 0.05);
    const float v = (0.6f * lp.Process(slide.Next(3000)) + 0.5f * lpMotor.Process(motor.Next(80))) * move;
    return v + 0.8f * clunk.Next(Glide(160, 60, (t - 0.47) / 0.1)) * AttackDecay(t - 0.47, 0.002, 0.04);
  });
}

Samples Explode() {  // a noise burst with a long decay, darkening
  Oscillator noise(Wave::Noise, 0.5f, 67), rumble(Wave::Sine);
  LowPass lp(6000);
  return Render(1.1, [&](double t) {
    lp.SetCutoff(Glide(6000, 250, t / 1.0));
    return (lp.Process(noise.Next(kSampleRate)) + 0.4f * rumble.Next(Glide(90, 40, t))) * AttackDecay(t, 0.003, 0.28);
  });
}

Samples Info() {  // a friendly two-note chime
  Oscillator s(Wave::Sine), s2(Wave::Sine);
  return Render(0.4, [&](double t) {
    const bool second = t >= 0.1;
    const double hz = MidiToHz(second ? 93 : 88);
    return (0.8f * s.Next(hz) + 0.2f * s2.Next(hz * 2)) * AttackDecay(second ? t - 0.1 : t, 0.002, second ? 0.12 : 0.05);
  });
}

Samples Quake() {  // a long low rumble that swells and shakes
  Oscillator noise(Wave::Noise, 0.5f, 71), sub(Wave::Sine);
  LowPass lp(160);
  return Render(1.5, [&](double t) {
    const float shake = 0.6f + 0.4f * static_cast<float>(std::sin(kTwoPi * 6 * t));
    return (2.5f * lp.Process(noise.Next(kSampleRate)) + 0.5f * sub.Next(42)) * shake * Envelope(t, 0.25, 1.1, 0.4);
  });
}

Samples Alarm() {  // a siren wail
  Oscillator sq(Wave::Square, 0.5f);
  LowPass lp(3000);
  return Render(1.2, [&](double t) {
    const double hz = 800 + 220 * std::sin(kTwoPi * 2 * t - 1.5707963);
    return lp.Process(sq.Next(hz)) * Envelope(t, 0.02, 1.1, 0.1);
  });
}

Samples TimeUp() {  // two short beeps and a long low one
  Oscillator sq(Wave::Square, 0.5f);
  return Render(1.0, [&](double t) {
    if (t < 0.12) return sq.Next(880) * 1.0f;
    if (t < 0.2) return sq.Next(880) * 0.0f;
    if (t < 0.32) return sq.Next(880) * 1.0f;
    if (t < 0.4) return sq.Next(440) * 0.0f;
    return sq.Next(440) * Envelope(t - 0.4, 0.005, 0.45, 0.15);
  });
}

Samples Bell(double note, double seconds) {
  // A bell: a fundamental with inharmonic partials, each dying at its own pace.
  Oscillator a(Wave::Sine), b(Wave::Sine), c(Wave::Sine), d(Wave::Sine);
  const double f = MidiToHz(note);
  return Render(seconds, [&](double t) {
    return 0.6f * a.Next(f) * AttackDecay(t, 0.002, 0.5) + 0.25f * b.Next(f * 2.76) * AttackDecay(t, 0.002, 0.25) +
           0.15f * c.Next(f * 5.4) * AttackDecay(t, 0.001, 0.12) + 0.1f * d.Next(f * 8.93) * AttackDecay(t, 0.001, 0.06);
  });
}

Samples CvLogo() {  // a chime: two bell strikes, the second a fifth higher
  Samples out = Bell(84, 1.4);
  MixInto(&out, Bell(91, 1.1), static_cast<size_t>(Frames(0.18)), 0.8f);
  out.resize(static_cast<size_t>(Frames(1.45)));
  return out;
}

}  // namespace

const std::vector<SoundEffectRecipe>& SoundEffectRecipes() {
  static const std::vector<SoundEffectRecipe> recipes = {
      {"shot", Shot},         {"noshot", NoShot},     {"dig", Dig},           {"gunhit", GunHit},
      {"invalid", Invalid},   {"defeat", Defeat},     {"fall", Fall},         {"appear", Appear},
      {"eat", Eat},           {"bullet", Bullet},     {"charge", Charge},     {"damage", Damage},
      {"jump", Jump},         {"warp", Warp},         {"shield", Shield},     {"teleport", Teleport},
      {"flash", Flash},       {"laser", Laser},       {"fire", Fire},         {"bigbullet", BigBullet},
      {"kakusan", Kakusan},   {"charge2", Charge2},   {"alart", Alart},       {"type", Type},
      {"timeslip", TimeSlip}, {"land", Land},         {"door", Door},         {"explode", Explode},
      {"clash", Clash},       {"info", Info},         {"1UP", OneUp},         {"demobeam", DemoBeam},
      {"score", Score},       {"charge3", Charge3},   {"laser2", Laser2},     {"laser3", Laser3},
      {"ufo", Ufo},           {"warai", Warai},       {"summon", Summon},     {"quake", Quake},
      {"alarm", Alarm},       {"timeup", TimeUp},     {"laserback", LaserBack}, {"cv_logo", CvLogo},
  };
  return recipes;
}

bool GenerateSoundEffects(const std::string& root) {
  for (const SoundEffectRecipe& recipe : SoundEffectRecipes()) {
    Samples s = recipe.make();
    const double seconds = static_cast<double>(s.size()) / kSampleRate;
    if (seconds < kShortest || seconds > kLongest) {
      std::fprintf(stderr, "sound effect %s is %.3f s long, outside %.2f..%.2f s\n", recipe.name, seconds, kShortest,
                   kLongest);
      return false;
    }
    FadeEdges(&s, 0.001, 0.004);
    Level(&s, kPeak, kLoudness);
    const std::string path = root + "/data/se/" + recipe.name + ".ogg";
    if (!tools::WriteOggVorbis(path, s, 1, kSampleRate)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace datagen
