// The pxtone_* calls on top of the mixer's tune voice.
#include "platform/MusicPlayer.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/Backend.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"

namespace platform {

namespace {

using DecodedTune = std::shared_ptr<const StereoSamples>;

struct MusicState {
  bool ready = false;
  bool loopNext = true;
  DecodedTune loaded;
  // Decoding on a worker thread (decided when the layer is made ready).
  bool decodeOnWorker = false;
  std::future<DecodedTune> decoding;    // the loaded tune, while its decoding runs
  std::vector<std::future<DecodedTune>> dropped;  // decodings replaced before they ended
  bool startWhenDecoded = false;
  bool startLoop = true;
  float startVolume = 1.0f;
};

using TunePlayerPart = PlatformPart<MusicState, PartName::TunePlayer>;

TunePlayerPart& TunePlayer() {
  static constinit TunePlayerPart part;
  return part;
}

MusicState& Music() { return TunePlayer().Get(); }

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

namespace {

// The file's decoding on a worker thread of its own; no decoding (an invalid future) when no thread can be
// made, as under a small limit on processes or on address space.
std::future<DecodedTune> DecodeOnWorker(const std::string& file) {
  try {
    return std::async(std::launch::async, [file] { return DecodeSoundFile(file, kTuneBounds); });
  } catch (const std::system_error&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool Ended(const std::future<DecodedTune>& f) {
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A decoding still running is set aside (waiting for it would stall the frame) and its tune is not started.
// With no room left to set it aside, it is waited for instead.
void DropDecoding(MusicState& m) noexcept {
  if (m.decoding.valid()) {
    try {
      m.dropped.push_back(std::move(m.decoding));
    } catch (const std::bad_alloc&) {
      m.decoding = {};  // a failed push_back left it here; letting it go waits for its end
    }
  }
  m.startWhenDecoded = false;
}

}  // namespace

// Makes no part: what was never made holds no tune.
void ReleaseTune() noexcept {
  if (AudioMixer* mixer = MixerPart().IfMade()) mixer->StopTune();
  MusicState* m = TunePlayer().IfMade();
  if (m == nullptr) return;
  m->loaded.reset();
  DropDecoding(*m);
}

void PollTuneDecoding() {
  MusicState& m = Music();
  m.dropped.erase(std::remove_if(m.dropped.begin(), m.dropped.end(), Ended), m.dropped.end());
  if (!m.decoding.valid() || !Ended(m.decoding)) return;
  m.loaded = m.decoding.get();
  if (m.startWhenDecoded && m.loaded != nullptr) Mixer().StartTune(m.loaded, m.startLoop, m.startVolume);
  m.startWhenDecoded = false;
}

bool TuneDecodingPending() { return Music().decoding.valid(); }

void ResetMusicLayer() noexcept {
  ReleaseTune();
  if (AudioMixer* mixer = MixerPart().IfMade()) mixer->SetTuneVolume(1.0f);
  TunePlayer().Unmake();  // waits for the decodings still running
}

}  // namespace platform

using platform::Mixer;
using platform::Music;
using platform::Record;
using platform::SoundCall;

// The format arguments are the device's business: the mixer runs at its own fixed format.
// Tunes are decoded on a worker where the back end asks for it and a window is given.
bool pxtone_Ready(void* window, int, int, int, float, bool, void*) {
  Music().ready = true;
  Music().decodeOnWorker = window != nullptr && platform::CurrentBackend().DecodeTunesOnWorker();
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
  platform::MusicState& m = Music();
  if (m.ready) {
    m.loaded.reset();
    platform::DropDecoding(m);
    if (path != nullptr && m.decodeOnWorker) {
      const std::string file = platform::TuneFilePath(path);
      std::error_code error;
      ok = std::filesystem::is_regular_file(file, error);
      if (ok) m.decoding = platform::DecodeOnWorker(file);
      // Without a worker this tune is decoded here, at the cost of one long frame; the next tune tries a
      // worker again.
      if (ok && !m.decoding.valid()) {
        m.loaded = platform::DecodeSoundFile(file, platform::kTuneBounds);
        ok = m.loaded != nullptr;
      }
    } else if (path != nullptr) {
      m.loaded = platform::DecodeSoundFile(platform::TuneFilePath(path), platform::kTuneBounds);
      ok = m.loaded != nullptr;
    }
  }
  return Record(SoundCall::TuneLoad, ok, 0, 0.0f, path);
}

// Always from the beginning and at full level at once: the game starts every tune at sample 0 without a
// fade-in.
bool pxtone_Tune_Start(int, int, float volume) {
  platform::MusicState& m = Music();
  bool ok = false;
  if (m.ready && m.loaded != nullptr) {
    Mixer().StartTune(m.loaded, m.loopNext, volume);
    ok = true;
  } else if (m.ready && m.decoding.valid()) {
    m.startWhenDecoded = true;
    m.startLoop = m.loopNext;
    m.startVolume = volume;
    ok = true;
  }
  return Record(SoundCall::TuneStart, ok, 0, volume);
}

bool pxtone_Tune_SetVolume(float volume) {
  const bool ok = Music().ready;
  if (ok) Mixer().SetTuneVolume(volume);
  if (ok) Music().startVolume = volume;
  return Record(SoundCall::TuneSetVolume, ok, 0, volume);
}

// A tune still being decoded fades out by never starting.
bool pxtone_Tune_Fadeout(int milliseconds) {
  const bool waiting = Music().ready && Music().startWhenDecoded;
  Music().startWhenDecoded = false;
  const bool ok = Music().ready && (Mixer().FadeOutTune(milliseconds) || waiting);
  return Record(SoundCall::TuneFadeout, ok, milliseconds);
}

bool pxtone_Tune_IsStreaming() { return Music().ready && (Mixer().TunePlaying() || Music().startWhenDecoded); }

bool pxtone_Tune_Stop() {
  const bool ok = Music().ready;
  if (ok) Mixer().StopTune();
  Music().startWhenDecoded = false;
  return Record(SoundCall::TuneStop, ok);
}

bool pxtone_Tune_Release() {
  const bool ok = Music().ready;
  if (ok) platform::ReleaseTune();
  return Record(SoundCall::TuneRelease, ok);
}

// Makes no tune player: one that was never made has nothing to release.
bool pxtone_Release() {
  platform::MusicState* m = platform::TunePlayer().IfMade();
  const bool ok = m != nullptr && m->ready;
  platform::ReleaseTune();
  if (m != nullptr) m->ready = false;
  return Record(SoundCall::MusicRelease, ok);
}
