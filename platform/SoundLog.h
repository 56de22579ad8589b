// A recording of the sound-effect and music calls the game makes, read by tests of game logic.
//
// Recording is always on. Only the latest kMaxEvents events are kept (the older half is dropped when the
// log fills), so a long run cannot grow it without end. Written and read on the game thread only; queries
// (IsSoundPlaying, pxtone_Tune_IsStreaming) are not recorded.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

enum class SoundCall {
  LoadSound,     // path; handle = the handle returned (-1 failed)
  StartSound,    // handle; value = the voice index taken (-1 when nothing started)
  HaltSound,     // handle
  SetSoundGain,  // handle; value = the volume as passed
  MusicReady,
  TuneSetLoop,   // value = 1 loops, 0 plays once
  TuneLoad,      // path as passed (the tune path, not the file read); ok = loaded
  TuneStart,     // volume as passed; ok = a tune started
  TuneSetVolume, // volume as passed
  TuneFadeout,   // value = milliseconds
  TuneStop,
  TuneRelease,
  MusicRelease,
};

struct SoundEvent {
  explicit SoundEvent(SoundCall c = SoundCall::LoadSound) : call(c) {}
  // One line for test expectations, e.g. "StartSound 3 -> voice 0", "TuneLoad ./bgm/title.ptcop ok".
  std::string Text() const;

  SoundCall call;
  int handle = 0;
  int value = 0;
  float volume = 0.0f;
  bool ok = false;  // the call succeeded (a good handle, a loaded tune, a ready music layer)
  std::string path;
  bool operator==(const SoundEvent&) const = default;
};

struct SoundLog {
  static constexpr size_t kMaxEvents = 1 << 16;
  std::vector<SoundEvent> events;

  void Add(SoundEvent event) noexcept;  // dropped when there is no room for it
  void Clear() { events.clear(); }
  std::vector<SoundEvent> Of(SoundCall call) const;  // the events of one kind, in order
  std::vector<std::string> Texts() const;            // Text() of every event, in order
};

SoundLog& RecordedSounds();

const char* SoundCallName(SoundCall call);
std::ostream& operator<<(std::ostream& out, const SoundEvent& event);

}  // namespace platform
