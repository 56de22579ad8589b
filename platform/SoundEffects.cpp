// Sound effects: whole decoded files played on a few voices each, through the mixer.
#include <memory>
#include <string>
#include <utility>

#include "platform/AudioMixer.h"
#include "platform/MusicPlayer.h"
#include "platform/OggDecoder.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoundLog.h"

using platform::Mixer;
using platform::RecordedSounds;
using platform::SoundCall;
using platform::SoundEvent;

namespace {

void Record(SoundCall call, SoundHandle handle, int value, bool ok, const char* path = nullptr) {
  SoundEvent event(call);
  event.handle = handle;
  event.value = value;
  event.ok = ok;
  if (path != nullptr) event.path = path;
  RecordedSounds().Add(std::move(event));
}

}  // namespace

// bufferCount voices (1..16) take the plays in turn, so that that many plays overlap and the next one
// restarts the oldest. A file longer or larger than any effect should be is refused as a damaged one is.
SoundHandle LoadSoundFile(const char* path, int bufferCount, int) {
  SoundHandle handle = -1;
  auto samples = path != nullptr ? platform::DecodeSoundFile(path, platform::kEffectBounds) : nullptr;
  if (samples != nullptr) handle = Mixer().AddSound(std::move(samples), bufferCount);
  Record(SoundCall::LoadSound, handle, 0, handle != -1, path);
  return handle;
}

// Always from the start and without waiting: the game asks for nothing else.
int StartSound(SoundHandle sound, int, int) {
  const int voice = Mixer().StartSound(sound);
  Record(SoundCall::StartSound, sound, voice, voice >= 0);
  return voice >= 0 ? 0 : -1;
}

int HaltSound(SoundHandle sound) {
  const bool ok = Mixer().HaltSound(sound);
  Record(SoundCall::HaltSound, sound, 0, ok);
  return ok ? 0 : -1;
}

int IsSoundPlaying(SoundHandle sound) { return Mixer().SoundPlaying(sound) ? 1 : 0; }

// Linear amplitude volume/255, for the voices playing now and the plays to come.
int SetSoundGain(int volume, SoundHandle sound) {
  const bool ok = Mixer().SetSoundGain(sound, volume);
  Record(SoundCall::SetSoundGain, sound, volume, ok);
  return ok ? 0 : -1;
}

namespace platform {

void ReleaseAllSounds() {
  if (AudioMixer* mixer = MixerPart().IfMade()) mixer->RemoveAllSounds();
  ReleaseTune();
}

}  // namespace platform
