// The recording of sound and music calls.
#include "platform/SoundLog.h"

#include <cstdio>
#include <new>
#include <utility>

namespace platform {

void SoundLog::Add(SoundEvent event) noexcept {
  // When the log is full, the oldest half goes in one erase, so the cost of shifting is paid once
  // per kMaxEvents / 2 adds: at 65536 events, 32768 are dropped and the new one makes 32769.
  if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
  try {
    events.push_back(std::move(event));
  } catch (const std::bad_alloc&) {
    // With no room for the record the call goes unrecorded: the game, on its way out, does not stop here.
  }
}

// Copies the matching events in log order; an empty vector when none match.
std::vector<SoundEvent> SoundLog::Of(SoundCall call) const {
  std::vector<SoundEvent> out;
  for (const SoundEvent& e : events) {
    if (e.call == call) out.push_back(e);
  }
  return out;
}

std::vector<std::string> SoundLog::Texts() const {
  std::vector<std::string> out;
  // Every event gives exactly one line, so the final size is known before the loop.
  out.reserve(events.size());
  for (const SoundEvent& e : events) out.push_back(e.Text());
  return out;
}

// A function-local static: made on the first call, then the one log that every caller shares.
SoundLog& RecordedSounds() {
  static SoundLog log;
  return log;
}

const char* SoundCallName(SoundCall call) {
  switch (call) {
    case SoundCall::LoadSound: return "LoadSound";
    case SoundCall::StartSound: return "StartSound";
    case SoundCall::HaltSound: return "HaltSound";
    case SoundCall::SetSoundGain: return "SetSoundGain";
    case SoundCall::MusicReady: return "MusicReady";
    case SoundCall::TuneSetLoop: return "TuneSetLoop";
    case SoundCall::TuneLoad: return "TuneLoad";
    case SoundCall::TuneStart: return "TuneStart";
    case SoundCall::TuneSetVolume: return "TuneSetVolume";
    case SoundCall::TuneFadeout: return "TuneFadeout";
    case SoundCall::TuneStop: return "TuneStop";
    case SoundCall::TuneRelease: return "TuneRelease";
    case SoundCall::MusicRelease: return "MusicRelease";
  }
  // Reached only for a value that none of the enumerators name, such as one cast from an int.
  return "?";
}

std::string SoundEvent::Text() const {
  std::string text = SoundCallName(call);
  char volumeText[32];
  // %g prints 0.5 as "0.5" and 1.0 as "1"; only the TuneStart and TuneSetVolume lines use it.
  std::snprintf(volumeText, sizeof volumeText, "%g", static_cast<double>(volume));
  switch (call) {
    case SoundCall::LoadSound: return text + " " + path + " -> " + std::to_string(handle);
    case SoundCall::StartSound:
      return text + " " + std::to_string(handle) + " -> " +
             (value >= 0 ? "voice " + std::to_string(value) : "none");
    case SoundCall::HaltSound: return text + " " + std::to_string(handle);
    case SoundCall::SetSoundGain: return text + " " + std::to_string(handle) + " " + std::to_string(value);
    case SoundCall::TuneSetLoop:
    case SoundCall::TuneFadeout: return text + " " + std::to_string(value);
    case SoundCall::TuneLoad: return text + " " + path + (ok ? " ok" : " failed");
    case SoundCall::TuneStart: return text + " " + volumeText + (ok ? " ok" : " failed");
    case SoundCall::TuneSetVolume: return text + " " + volumeText;
    // MusicReady, TuneStop, TuneRelease and MusicRelease carry no fields and print their name
    // alone.
    default: return text;
  }
}

std::ostream& operator<<(std::ostream& out, const SoundEvent& e) { return out << e.Text(); }

}  // namespace platform
