// The pxtone_* calls on top of the mixer's tune voice.
#include "platform/MusicPlayer.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/AudioMixer.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"

namespace platform {

namespace {

struct MusicState {
  bool ready = false;
  bool loopNext = true;
  std::shared_ptr<const StereoSamples> loaded;
};

MusicState& Music() {
  static MusicState state;
  return state;
}

bool Record(SoundCall call, bool ok, int value = 0, float volume = 0.0f, const char* path = nullptr) {
  SoundEvent event(call);
  event.ok = ok;
  event.value = value;
  event.volume = volume;
  if (path != nullptr) event.path = path;
  RecordedSounds().Add(std::move(event));
  return ok;
}

}  // namespace

std::string TuneFilePath(const std::string& tunePath) {
  return std::filesystem::path(tunePath).replace_extension(".ogg").string();
}

void ReleaseTune() {
  Mixer().StopTune();
  Music().loaded.reset();
}

void ResetMusicLayer() {
  ReleaseTune();
  Mixer().SetTuneVolume(1.0f);
  Music() = MusicState{};
}

}  // namespace platform

using platform::Mixer;
using platform::Music;
using platform::Record;
using platform::SoundCall;

// The format arguments are the device's business: the mixer runs at its own fixed format.
bool pxtone_Ready(void*, int, int, int, float, bool, void*) {
  Music().ready = true;
  return Record(SoundCall::MusicReady, true);
}

bool pxtone_Tune_SetLoop(bool loop) {
  const bool ok = Music().ready;
  if (ok) Music().loopNext = loop;
  return Record(SoundCall::TuneSetLoop, ok, loop ? 1 : 0);
}

// A missing or unreadable file leaves no tune loaded, so the next start plays nothing. What is playing
// goes on until the next start or stop.
bool pxtone_Tune_Load(void*, const char*, const char* path) {
  bool ok = false;
  if (Music().ready) {
    Music().loaded.reset();
    auto samples = std::make_shared<platform::StereoSamples>();
    if (path != nullptr && platform::DecodeOggVorbisFile(platform::TuneFilePath(path), samples.get())) {
      Music().loaded = std::move(samples);
      ok = true;
    }
  }
  return Record(SoundCall::TuneLoad, ok, 0, 0.0f, path);
}

// Always from the beginning and at full level at once: the game starts every tune at sample 0 without a
// fade-in.
bool pxtone_Tune_Start(int, int, float volume) {
  const bool ok = Music().ready && Music().loaded != nullptr;
  if (ok) Mixer().StartTune(Music().loaded, Music().loopNext, volume);
  return Record(SoundCall::TuneStart, ok, 0, volume);
}

bool pxtone_Tune_SetVolume(float volume) {
  const bool ok = Music().ready;
  if (ok) Mixer().SetTuneVolume(volume);
  return Record(SoundCall::TuneSetVolume, ok, 0, volume);
}

bool pxtone_Tune_Fadeout(int milliseconds) {
  const bool ok = Music().ready && Mixer().FadeOutTune(milliseconds);
  return Record(SoundCall::TuneFadeout, ok, milliseconds);
}

bool pxtone_Tune_IsStreaming() { return Music().ready && Mixer().TunePlaying(); }

bool pxtone_Tune_Stop() {
  const bool ok = Music().ready;
  if (ok) Mixer().StopTune();
  return Record(SoundCall::TuneStop, ok);
}

bool pxtone_Tune_Release() {
  const bool ok = Music().ready;
  if (ok) platform::ReleaseTune();
  return Record(SoundCall::TuneRelease, ok);
}

bool pxtone_Release() {
  const bool ok = Music().ready;
  platform::ReleaseTune();
  Music().ready = false;
  return Record(SoundCall::MusicRelease, ok);
}
