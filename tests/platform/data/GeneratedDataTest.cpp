// The generated data set in the run folder: every sound effect and tune the game names is there and
// decodes to a sound of a sensible length, and the font is a TrueType file.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kRun = KURUVANE_RUN_DIR;

struct Decoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  double seconds = 0;
  float peak = 0;
  std::vector<float> firstChannel;
};

Decoded Decode(const std::string& path) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return d;
  const vorbis_info* info = ov_info(&vf, -1);
  d.channels = info->channels;
  d.rate = info->rate;
  float** pcm = nullptr;
  int section = 0;
  long n;
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < n; ++i) {
      d.firstChannel.push_back(pcm[0][i]);
      for (int c = 0; c < d.channels; ++c) d.peak = std::max(d.peak, std::fabs(pcm[c][i]));
    }
  }
  ov_clear(&vf);
  d.ok = n == 0;
  d.seconds = static_cast<double>(d.firstChannel.size()) / static_cast<double>(d.rate);
  return d;
}

void ExpectSound(const std::string& path, double shortest, double longest, std::set<std::vector<float>>* seen) {
  SCOPED_TRACE(path);
  const Decoded d = Decode(path);
  ASSERT_TRUE(d.ok) << "missing or does not decode";
  EXPECT_TRUE(d.channels == 1 || d.channels == 2);
  EXPECT_EQ(d.rate, 44100);
  EXPECT_GE(d.seconds, shortest);
  EXPECT_LE(d.seconds, longest);
  EXPECT_GT(d.peak, 0.1f) << "nearly silent";
  EXPECT_LE(d.peak, 1.0f) << "clips";
  EXPECT_TRUE(seen->insert(d.firstChannel).second) << "the same sound as another file";
}

TEST(GeneratedData, EverySoundEffectDecodesAsAShortSoundOfItsOwn) {
  // In effect id order, as the game loads them.
  const char* const names[] = {
      "shot",    "noshot", "dig",      "gunhit",   "invalid", "defeat",  "fall",      "appear",  "eat",
      "bullet",  "charge", "damage",   "jump",     "warp",    "shield",  "teleport",  "flash",   "laser",
      "fire",    "bigbullet", "kakusan", "charge2", "alart",  "type",    "timeslip",  "land",    "door",
      "explode", "clash",  "info",     "1UP",      "demobeam", "score",  "charge3",   "laser2",  "laser3",
      "ufo",     "warai",  "summon",   "quake",    "alarm",   "timeup",  "laserback", "cv_logo"};
  ASSERT_EQ(std::size(names), 44u);
  std::set<std::vector<float>> seen;
  for (const char* name : names) ExpectSound(kRun + "/data/se/" + name + ".ogg", 0.05, 1.5, &seen);
}

const char* const kLoopedTunes[] = {"bgm1",  "bgm2",   "bgm3",  "bgm4",   "bgm5",    "bgm6",   "bgm7",
                                    "demo1", "demo2",  "select", "ending2", "ending3", "title"};

TEST(GeneratedData, EveryTuneDecodesLoopsAtLengthAndJinglesAreShort) {
  std::set<std::vector<float>> seen;
  for (const char* name : kLoopedTunes) ExpectSound(kRun + "/bgm/" + name + ".ogg", 8.0, 20.0, &seen);
  // The story ending plays once under its whole scene (its length against the scene is a cutscene test).
  ExpectSound(kRun + "/bgm/ending.ogg", 100.0, 180.0, &seen);
  for (const char* name : {"clear", "miss"}) ExpectSound(kRun + "/bgm/" + name + ".ogg", 1.0, 6.5, &seen);
}

// A looped tune starts over from its end without a click: the step from its last sample to its first is
// no bigger than all but the sharpest steps its waves take within 10 ms on either side of the seam.
TEST(GeneratedData, EveryLoopedTuneJoinsItsEndToItsStartWithoutAClick) {
  constexpr size_t kAround = 441;
  for (const char* name : kLoopedTunes) {
    SCOPED_TRACE(name);
    const Decoded d = Decode(kRun + "/bgm/" + name + ".ogg");
    ASSERT_TRUE(d.ok);
    const std::vector<float>& x = d.firstChannel;
    ASSERT_GT(x.size(), 2 * kAround);
    std::vector<float> steps;
    for (size_t i = 1; i < kAround; ++i) {
      steps.push_back(std::fabs(x[i] - x[i - 1]));
      steps.push_back(std::fabs(x[x.size() - i] - x[x.size() - i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const float seam = std::fabs(x.front() - x.back());
    EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << "a click where the loop starts over";
  }
}

TEST(GeneratedData, FontIsATrueTypeFile) {
  std::ifstream in(kRun + "/data/ipaexm.ttf", std::ios::binary);
  ASSERT_TRUE(in) << "data/ipaexm.ttf is missing";
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 12u);
  // An sfnt with TrueType outlines: version 1.0 and a 'glyf' table in its directory.
  EXPECT_EQ(std::memcmp(bytes.data(), "\x00\x01\x00\x00", 4), 0);
  const size_t tables = (static_cast<uint8_t>(bytes[4]) << 8) | static_cast<uint8_t>(bytes[5]);
  ASSERT_GE(bytes.size(), 12 + 16 * tables);
  bool glyf = false;
  for (size_t i = 0; i < tables; ++i) glyf = glyf || std::memcmp(&bytes[12 + 16 * i], "glyf", 4) == 0;
  EXPECT_TRUE(glyf);
}

}  // namespace
