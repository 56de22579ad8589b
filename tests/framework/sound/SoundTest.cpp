// Sound effects by id with their master and per-effect volumes, and the one tune: what reaches the
// platform, in what order, with what values.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/HeadlessBackend.h"
#include "platform/MusicPlayer.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/SoundLog.h"
#include "support/ScenarioHarness.h"
#include "support/ShapedOgg.h"
#include "support/TempFolder.h"
#include "tools/writers/OggWriter.h"

namespace sound_test {
namespace {

using platform::RecordedSounds;
using platform::SoundCall;
using platform::SoundEvent;
using testing_support::TempFolder;

// A short quiet tone, encoded once for every file the tests write.
const std::string& ToneBytes() {
  // The lambda runs once, on the first call from any test, and its bytes are reused by every later
  // write. A failed encode is recorded against whichever test made that first call.
  static const std::string bytes = [] {
    std::vector<float> samples(4410);
    // Samples switch sign every 50 samples, a period of 100, so at 44100 Hz this is a 441 Hz
    // square wave lasting 4410 / 44100 = 0.1 s.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 == 0 ? 0.2f : -0.2f;
    std::vector<uint8_t> out;
    EXPECT_TRUE(tools::EncodeOggVorbis(samples, 1, 44100, &out));
    return std::string(out.begin(), out.end());
  }();
  return bytes;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The headless back end has to be selected before StartPlatform, so that the platform records
    // calls instead of playing them.
    platform::UseHeadlessBackend();
    ASSERT_EQ(StartPlatform(), 0);
    // Globals are reset after the platform starts, so no handle, volume or tune name from an
    // earlier test reaches this one.
    ResetGlobals();
    for (int id = 0; id < SoundEffect::kCount; ++id) {
      // Type is the only id without a file, so it serves as the missing-file case: its handle
      // becomes -1 after loading.
      if (id == SoundEffect::Type) continue;  // one effect file is missing
      folder_.Write(std::string("data/se/") + SoundEffect::kNames[id] + ".ogg", ToneBytes());
    }
    folder_.Write("bgm/stage.ogg", ToneBytes());
    folder_.Write("bgm/title.ogg", ToneBytes());
    // The tune player is readied before the log is cleared, so any calls it makes stay out of each
    // test's log.
    pxtone_Ready(QueryWindowHandle(), 1, 44100, 16, 0.1f, true, nullptr);
    RecordedSounds().Clear();
  }
  void TearDown() override {
    ShutdownPlatform();
    // Globals are reset again after shutdown, so handles from this test's platform are never left
    // behind.
    ResetGlobals();
  }
  static void ResetGlobals() {
    // Before LoadSoundEffects runs, every handle is 0, not -1.
    std::memset(SoundEffect::effectHandles, 0, sizeof SoundEffect::effectHandles);
    std::memset(SoundEffect::effectVolume, 0, sizeof SoundEffect::effectVolume);
    SoundEffect::masterEffectVolume = 1.0f;
    // An empty name means no tune is current, so the first PlayTune is never skipped.
    SoundEffect::currentTune[0] = '\0';
    Settings = SettingsGroup{};
  }

  // The load and gain calls are cleared, so a test's log starts with its own calls.
  void LoadAll() {
    LoadSoundEffects();
    RecordedSounds().Clear();
  }

  static std::vector<std::string> Log() { return RecordedSounds().Texts(); }
  static SoundHandle H(int id) { return SoundEffect::effectHandles[id]; }
  // The gain last set for an effect's handle, or -1.
  static int LastGain(int id) {
    int gain = -1;
    for (const SoundEvent& e : RecordedSounds().Of(SoundCall::SetSoundGain)) {
      // Later events overwrite earlier ones, so the last gain set on that handle wins.
      if (e.handle == H(id)) gain = e.value;
    }
    return gain;
  }
  static int StartsOf(int id) {
    int n = 0;
    // Only successful starts count. A start on handle -1 is logged but has ok false.
    for (const SoundEvent& e : RecordedSounds().Of(SoundCall::StartSound)) n += (e.handle == H(id) && e.ok) ? 1 : 0;
    return n;
  }

  TempFolder folder_{true};
};

// The master volume is set before loading, so loading itself applies it to every effect.
TEST_F(SoundTest, EffectsLoadByIdFromTheirFilesAndTakeTheMasterVolume) {
  SoundEffect::masterEffectVolume = 0.7f;
  LoadSoundEffects();
  const std::vector<SoundEvent> loads = RecordedSounds().Of(SoundCall::LoadSound);
  // There is one load per id, in id order, including the one whose file is missing.
  ASSERT_EQ(loads.size(), 44u);
  EXPECT_EQ(loads[0].path, "./data/se/shot.ogg");
  EXPECT_EQ(loads[30].path, "./data/se/1UP.ogg");
  EXPECT_EQ(loads[43].path, "./data/se/cv_logo.ogg");
  for (int id = 0; id < 44; ++id) {
    EXPECT_EQ(loads[id].path, std::string("./data/se/") + SoundEffect::kNames[id] + ".ogg");
    EXPECT_EQ(loads[id].handle, H(id)) << id;
    // Only Type's load fails. Every other id gets a real handle.
    EXPECT_EQ(H(id) == -1, id == SoundEffect::Type) << id;
    EXPECT_EQ(SoundEffect::effectVolume[id], 255) << id;
  }
  // The gains come after every load.
  const std::vector<SoundEvent>& all = RecordedSounds().events;
  // The 88 events are 44 loads followed by 44 gains. Type's failed load still gets a gain call, on
  // handle -1.
  ASSERT_EQ(all.size(), 88u);
  for (int id = 0; id < 44; ++id) {
    EXPECT_EQ(all[44 + id].call, SoundCall::SetSoundGain);
    EXPECT_EQ(all[44 + id].handle, H(id));
    // The gain is 255 × 0.7f = 178.5, truncated to 178.
    EXPECT_EQ(all[44 + id].value, 178) << id;
  }
}

// One effect file that runs longer, or is larger, than an effect may be: that effect is no sound, and the
// others load and play.
TEST_F(SoundTest, AnEffectFileLongerOrLargerThanAnEffectMayBeIsNoSoundAndTheOthersPlay) {
  // The README's bounds: no effect longer than 10 seconds or in a file larger than 2 MiB.
  std::vector<float> samples(10 * 44100 + 1, 0.2f);
  // The source is 441001 samples at 44100 Hz, one sample more than 10 seconds.
  std::vector<uint8_t> longer;
  ASSERT_TRUE(tools::EncodeOggVorbis(samples, 1, 44100, &longer));
  const std::vector<uint8_t> tone(ToneBytes().begin(), ToneBytes().end());
  // size_t{2} << 20 is 2 MiB (2097152 bytes). Padding to one byte past that puts the file just
  // over the size bound.
  const std::vector<uint8_t> larger = testing_support::OggPaddedTo(tone, (size_t{2} << 20) + 1);
  ASSERT_EQ(larger.size(), (size_t{2} << 20) + 1);
  // Each case holds a reference to vectors that outlive the loop, so no bytes are copied per case.
  struct Case {
    const char* what;
    const std::vector<uint8_t>& bytes;
  };
  for (const Case& c : {Case{"longer", longer}, Case{"larger", larger}}) {
    SCOPED_TRACE(c.what);
    // Only the shot file is replaced. LoadAll then reloads all 44 effects.
    folder_.Write("data/se/shot.ogg", std::string(c.bytes.begin(), c.bytes.end()));
    LoadAll();
    EXPECT_EQ(H(SoundEffect::Shot), -1);
    for (int id = 0; id < SoundEffect::kCount; ++id) {
      if (id != SoundEffect::Shot && id != SoundEffect::Type) {
        EXPECT_GT(H(id), 0) << id;
      }
    }
    // PlaySe on a failed effect still reaches the platform with handle -1, which logs a start that
    // gives no voice.
    PlaySe(SoundEffect::Shot);
    PlaySe(SoundEffect::Dig);
    const std::string dig = std::to_string(H(SoundEffect::Dig));
    EXPECT_EQ(Log(), (std::vector<std::string>{"StartSound -1 -> none", "StartSound " + dig + " -> voice 0"}));
  }
}

TEST_F(SoundTest, PlaySeGating) {
  LoadAll();
  struct Case {
    const char* what;
    float master;
    int32_t volume;  // the played effect's own volume
    int32_t id;
    bool plays;
  };
  const std::vector<Case> cases = {
      {"plain", 1.0f, 255, SoundEffect::Shot, true},
      {"last id", 1.0f, 255, 43, true},
      {"quiet master", 0.1f, 1, SoundEffect::Dig, true},
      {"master 0", 0.0f, 255, SoundEffect::Shot, false},
      {"own volume 0", 1.0f, 0, SoundEffect::Shot, false},
      {"own volume negative", 1.0f, -4, SoundEffect::Shot, false},
      {"no sound", 1.0f, 255, -1, false},
      {"id 44", 1.0f, 255, 44, false},
      {"large id", 1.0f, 255, 1 << 30, false},
      {"missing file", 1.0f, 255, SoundEffect::Type, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundEffect::masterEffectVolume = c.master;
    // Every own volume goes back to 255 before each case, so a case that lowers one volume cannot
    // mute a later case.
    for (int32_t& v : SoundEffect::effectVolume) v = 255;
    // The table is indexed only for ids in range. Out-of-range ids are still passed to PlaySe
    // unchanged.
    if (c.id >= 0 && c.id < 44) SoundEffect::effectVolume[c.id] = c.volume;
    RecordedSounds().Clear();
    PlaySe(c.id);
    int started = 0;
    // Only ok starts are counted, because the missing-file case can log a failed start on handle
    // -1.
    for (const SoundEvent& e : RecordedSounds().Of(SoundCall::StartSound)) started += e.ok ? 1 : 0;
    EXPECT_EQ(started, c.plays ? 1 : 0);
    if (c.plays) {
      EXPECT_EQ(StartsOf(c.id), 1);
    }
    // Every effect is halted between cases, so used voices do not carry over into the next case.
    for (int id = 0; id < 44; ++id) HaltSound(H(id));
  }
}

// One handle gets three voices. The fourth play takes back voice 0, the oldest, instead of
// failing.
TEST_F(SoundTest, ThreePlaysOverlapAndAFourthRestartsTheOldest) {
  LoadAll();
  for (int i = 0; i < 4; ++i) PlaySe(SoundEffect::Shot);
  const std::string h = std::to_string(H(SoundEffect::Shot));
  EXPECT_EQ(Log(), (std::vector<std::string>{"StartSound " + h + " -> voice 0", "StartSound " + h + " -> voice 1",
                                             "StartSound " + h + " -> voice 2", "StartSound " + h + " -> voice 0"}));
  // The effect is still playing after the fourth play.
  EXPECT_EQ(IsSoundPlaying(H(SoundEffect::Shot)), 1);
}

TEST_F(SoundTest, SetSeVolumeScalesByTheMasterInSinglePrecision) {
  LoadAll();
  struct Case {
    int32_t level;
    int32_t volume;
    int gain;
  };
  // At level 7 the master is 0.699999988f: the float product of 100 is 70, a double product would be 69.
  const std::vector<Case> cases = {
      {7, 100, 70}, {7, 10, 7}, {7, 250, 175}, {7, 255, 178}, {7, 0, 0}, {3, 255, 76},
      {10, 37, 37}, {10, 255, 255}, {0, 200, 0}, {1, 9, 0}, {1, 10, 1},
  };
  // SetSeLevel issues gains of its own, so the log is cleared after it and only SetSeVolume's
  // single gain call is checked.
  for (const Case& c : cases) {
    // Other cases in the table trace the same way. At level 7, 255 × 0.7f = 178.5 gives 178. At
    // level 3, 255 × 0.3f = 76.5 gives 76. At level 1, 9 × 0.1f = 0.9 gives 0, while 10 × 0.1f
    // gives 1.
    SetSeLevel(c.level);
    RecordedSounds().Clear();
    SetSeVolume(c.volume, SoundEffect::Dig);
    // The table keeps the unscaled own volume. Only the gain sent to the platform is scaled.
    EXPECT_EQ(SoundEffect::effectVolume[SoundEffect::Dig], c.volume) << "level " << c.level << ", " << c.volume;
    EXPECT_EQ(Log(), std::vector<std::string>{"SetSoundGain " + std::to_string(H(SoundEffect::Dig)) + " " +
                                              std::to_string(c.gain)})
        << "level " << c.level << ", volume " << c.volume;
  }
}

TEST_F(SoundTest, SetSeVolumeRejectsIdsOutsideTheTable) {
  LoadAll();
  int32_t before[44];
  // A snapshot of the table shows that a rejected id writes nothing anywhere in it.
  std::memcpy(before, SoundEffect::effectVolume, sizeof before);
  for (int32_t id : {-1, 44, -100000, 1 << 30}) {
    SetSeVolume(17, id);
    // An id outside 0..43 causes no platform call at all.
    EXPECT_TRUE(RecordedSounds().events.empty()) << id;
  }
  EXPECT_EQ(std::memcmp(before, SoundEffect::effectVolume, sizeof before), 0);
}

TEST_F(SoundTest, ASilencedEffectStaysSilentUntilTheVolumesAreReapplied) {
  LoadAll();
  // An own volume of 0 blocks PlaySe for Shield only. Shot still plays.
  SetSeVolume(0, SoundEffect::Shield);
  PlaySe(SoundEffect::Shield);
  PlaySe(SoundEffect::Shot);
  EXPECT_EQ(StartsOf(SoundEffect::Shield), 0);
  EXPECT_EQ(StartsOf(SoundEffect::Shot), 1);

  SetSeLevel(7);
  RecordedSounds().Clear();
  // ApplySeVolume resets every own volume to 255 and sends 44 gains in id order. At level 7 each
  // gain is 255 × 0.7f, which gives 178.
  ApplySeVolume();
  ASSERT_EQ(RecordedSounds().events.size(), 44u);
  for (int id = 0; id < 44; ++id) {
    EXPECT_EQ(RecordedSounds().events[id].handle, H(id));
    EXPECT_EQ(RecordedSounds().events[id].value, 178);
    EXPECT_EQ(SoundEffect::effectVolume[id], 255);
  }
  // With its own volume back at 255, Shield plays again.
  PlaySe(SoundEffect::Shield);
  EXPECT_EQ(StartsOf(SoundEffect::Shield), 1);
}

TEST_F(SoundTest, EffectLevelsSetTheMasterVolume) {
  LoadAll();
  struct Case {
    int32_t level;
    float master;
    int gain;
  };
  // The master is level / 10, held to 0..1: 11 gives 1.0 and -3 gives 0. The gain is 255 × master,
  // truncated, so 0.1 gives 25 and 0.5 gives 127.
  const std::vector<Case> cases = {
      {0, 0.0f, 0}, {1, 0.1f, 25}, {5, 0.5f, 127}, {7, 0.7f, 178}, {10, 1.0f, 255}, {11, 1.0f, 255}, {-3, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // Fire's own volume is lowered before each level change, which shows that SetSeLevel puts it
    // back to 255.
    SetSeVolume(3, SoundEffect::Fire);
    RecordedSounds().Clear();
    SetSeLevel(c.level);
    EXPECT_EQ(SoundEffect::masterEffectVolume, c.master) << c.level;
    EXPECT_EQ(LastGain(SoundEffect::Fire), c.gain) << c.level;
    EXPECT_EQ(SoundEffect::effectVolume[SoundEffect::Fire], 255) << c.level;
  }
  // Level 0 silences every effect whatever its own volume.
  SetSeLevel(0);
  RecordedSounds().Clear();
  // At master 0 no StartSound is issued, even for Type's -1 handle. The master check therefore
  // comes before any platform call.
  for (int id = 0; id < 44; ++id) PlaySe(id);
  EXPECT_TRUE(RecordedSounds().Of(SoundCall::StartSound).empty());
}

// Laser is lowered to 40 and Alarm to 0 before the halt, so the restore has something to undo.
TEST_F(SoundTest, HaltingAllEffectsStopsThemThenRestoresEveryVolume) {
  LoadAll();
  SetSeLevel(5);
  PlaySe(SoundEffect::Laser);
  PlaySe(SoundEffect::Alarm);
  SetSeVolume(40, SoundEffect::Laser);
  SetSeVolume(0, SoundEffect::Alarm);
  RecordedSounds().Clear();

  // Events are 44 halts in id order, then 44 gains. The gains are at the level-5 value 255 × 0.5 =
  // 127.5, which gives 127, and every own volume is reset to 255.
  HaltAllSoundEffects();
  const std::vector<SoundEvent>& events = RecordedSounds().events;
  ASSERT_EQ(events.size(), 88u);
  for (int id = 0; id < 44; ++id) {
    EXPECT_EQ(events[id].call, SoundCall::HaltSound) << id;
    EXPECT_EQ(events[id].handle, H(id)) << id;
    EXPECT_EQ(events[44 + id].call, SoundCall::SetSoundGain) << id;
    EXPECT_EQ(events[44 + id].handle, H(id)) << id;
    EXPECT_EQ(events[44 + id].value, 127) << id;
    EXPECT_EQ(SoundEffect::effectVolume[id], 255) << id;
  }
  EXPECT_EQ(IsSoundPlaying(H(SoundEffect::Laser)), 0);
  EXPECT_EQ(IsSoundPlaying(H(SoundEffect::Alarm)), 0);
}

TEST_F(SoundTest, TunePaths) {
  const std::vector<std::string> paths = {
      "./bgm/bgm1.ptcop",    "./bgm/bgm2.ptcop",   "./bgm/bgm3.ptcop",   "./bgm/bgm4.ptcop",
      "./bgm/bgm5.ptcop",    "./bgm/bgm6.ptcop",   "./bgm/bgm7.ptcop",   "./bgm/demo1.ptcop",
      "./bgm/demo2.ptcop",   "./bgm/ending.ptcop", "./bgm/select.ptcop", "./bgm/ending2.ptcop",
      "./bgm/ending3.ptcop", "./bgm/title.ptcop",
  };
  for (int i = 0; i < 14; ++i) {
    // The buffer is filled in advance, so a write can be detected. The longest path,
    // "./bgm/ending3.ptcop", is 19 characters and fits in 32.
    char buffer[32] = "unchanged";
    GetTunePath(i, buffer);
    EXPECT_EQ(buffer, paths[i]) << i;
  }
  // Indices outside 0..13 leave the buffer untouched.
  for (int i : {-1, 14, 20}) {
    char buffer[32] = "unchanged";
    GetTunePath(i, buffer);
    EXPECT_STREQ(buffer, "unchanged") << i;
  }
}

TEST_F(SoundTest, PlayTuneStartsANewTuneInOrderAndLeavesTheCurrentOneAlone) {
  // The start call uses Settings.musicVolume, which is 0.25 here.
  Settings.musicVolume = 0.25f;
  PlayTune("./bgm/stage.ptcop", 1);
  // A new tune is stopped, released, set to loop, loaded and started, in that order.
  EXPECT_EQ(Log(), (std::vector<std::string>{"TuneStop", "TuneRelease", "TuneSetLoop 1",
                                             "TuneLoad ./bgm/stage.ptcop ok", "TuneStart 0.25 ok"}));
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/stage.ptcop");
  EXPECT_TRUE(pxtone_Tune_IsStreaming());

  RecordedSounds().Clear();
  // The same name is skipped entirely, even with a different loop flag.
  PlayTune("./bgm/stage.ptcop", 0);
  EXPECT_TRUE(Log().empty());

  PlayTune("./bgm/title.ptcop", 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"TuneStop", "TuneRelease", "TuneSetLoop 0",
                                             "TuneLoad ./bgm/title.ptcop ok", "TuneStart 0.25 ok"}));
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/title.ptcop");
}

TEST_F(SoundTest, AFadeOrAStopLetsTheSameTuneStartAgain) {
  PlayTune("./bgm/stage.ptcop", 1);
  RecordedSounds().Clear();
  // A fade issues only the fadeout call, but it clears the name, so the next PlayTune of the same
  // tune runs in full.
  FadeOutTune(4000);
  EXPECT_EQ(Log(), std::vector<std::string>{"TuneFadeout 4000"});
  EXPECT_STREQ(SoundEffect::currentTune, "");

  RecordedSounds().Clear();
  PlayTune("./bgm/stage.ptcop", 1);
  // 0.6 is the music volume of a default SettingsGroup, set by ResetGlobals.
  EXPECT_EQ(Log(), (std::vector<std::string>{"TuneStop", "TuneRelease", "TuneSetLoop 1",
                                             "TuneLoad ./bgm/stage.ptcop ok", "TuneStart 0.6 ok"}));

  RecordedSounds().Clear();
  // StopTune stops and releases the tune, clears the name and ends streaming.
  StopTune();
  EXPECT_EQ(Log(), (std::vector<std::string>{"TuneStop", "TuneRelease"}));
  EXPECT_STREQ(SoundEffect::currentTune, "");
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
  RecordedSounds().Clear();
  PlayTune("./bgm/stage.ptcop", 1);
  EXPECT_EQ(RecordedSounds().Of(SoundCall::TuneStart).size(), 1u);
}

TEST_F(SoundTest, AMissingTuneIsRememberedAndNotRetried) {
  // Both the load and the start fail, yet the name is still stored.
  PlayTune("./bgm/nothing.ptcop", 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"TuneStop", "TuneRelease", "TuneSetLoop 1",
                                             "TuneLoad ./bgm/nothing.ptcop failed", "TuneStart 0.6 failed"}));
  EXPECT_STREQ(SoundEffect::currentTune, "./bgm/nothing.ptcop");
  RecordedSounds().Clear();
  // Because the failed name is current, a second attempt makes no platform calls.
  PlayTune("./bgm/nothing.ptcop", 1);
  EXPECT_TRUE(Log().empty());
}

TEST_F(SoundTest, TheTuneNameKeeps63Characters) {
  // The path is 6 + 51 + 6 = 63 characters: "./bgm/", then 51 'a', then ".ptcop".
  const std::string path = "./bgm/" + std::string(51, 'a') + ".ptcop";
  ASSERT_EQ(path.size(), 63u);
  PlayTune(path.c_str(), 1);
  EXPECT_EQ(std::string(SoundEffect::currentTune), path);
  RecordedSounds().Clear();
  PlayTune(path.c_str(), 1);
  EXPECT_TRUE(Log().empty());
  // A longer name is cut to fit.
  const std::string longer = path + "b";
  // A name of 64 characters is stored cut to 63.
  PlayTune(longer.c_str(), 1);
  EXPECT_EQ(std::strlen(SoundEffect::currentTune), 63u);
}

// Memory that runs out whenever a sound is decoded, from start-up on: the game goes on without its effects
// and without its tunes, and its frames keep coming.
TEST(SoundMemoryTest, TheGameRunsOnWhenDecodingItsSoundsRunsOutOfMemory) {
  // The allocation cap is set on entry and reset with 0 on scope exit, including when an ASSERT
  // returns early, so later tests are not affected.
  struct Limit {
    Limit() { platform::FailSampleAllocationsAbove(1024); }
    ~Limit() { platform::FailSampleAllocationsAbove(0); }
  } limit;
  testing_support::ScenarioHarness::Options options;
  // Tune decoding runs on the worker thread, so its failure takes the same path there.
  options.headless.decodeTunesOnWorker = true;  // tunes fail on the worker, as the real back end decodes them
  testing_support::ScenarioHarness h(options);
  h.Start();
  ASSERT_FALSE(h.Finished());
  // With every decode allocation failing, no effect gets a handle.
  for (int id = 0; id < SoundEffect::kCount; ++id) EXPECT_EQ(SoundEffect::effectHandles[id], -1) << "effect " << id;
  // On through the logo until a tune's decoding has failed and been taken.
  ASSERT_TRUE(h.RunUntil(
      [] { return !RecordedSounds().Of(SoundCall::TuneLoad).empty() && !platform::TuneDecodingPending(); }, 3000));
  // RunFrames returns 60 only if every requested frame ran.
  EXPECT_EQ(h.RunFrames(60), 60);
  EXPECT_FALSE(h.Finished());
  EXPECT_FALSE(pxtone_Tune_IsStreaming());
}

}  // namespace
}  // namespace sound_test
