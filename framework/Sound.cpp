// The 44 sound effects with their master and per-effect volumes, and the one background tune.
#include "framework/Sound.h"

#include <cstdio>
#include <cstring>

#include "framework/Settings.h"

namespace SoundEffect {

const char* const kNames[kCount] = {
    "shot",    "noshot",  "dig",     "gunhit",    "invalid",   "defeat", "fall",   "appear", "eat",
    "bullet",  "charge",  "damage",  "jump",      "warp",      "shield", "teleport", "flash", "laser",
    "fire",    "bigbullet", "kakusan", "charge2", "alart",     "type",   "timeslip", "land", "door",
    "explode", "clash",   "info",    "1UP",       "demobeam",  "score",  "charge3", "laser2", "laser3",
    "ufo",     "warai",   "summon",  "quake",     "alarm",     "timeup", "laserback", "cv_logo",
};

}  // namespace SoundEffect

namespace {

using SoundEffect::kCount;

bool ValidId(int32_t id) { return id >= 0 && id < kCount; }

// The gain an effect gets: volume times the master volume in single precision, truncated toward zero.
// The product stays inside the gain's range so that its conversion is always defined.
int GainOf(int32_t volume) {
  const float product = static_cast<float>(volume) * SoundEffect::masterEffectVolume;
  if (!(product > 0.0f)) return 0;
  if (product >= 255.0f) return 255;
  return static_cast<int>(product);
}

}  // namespace

void LoadSoundEffects() {
  for (int id = 0; id < kCount; ++id) {
    char path[64];
    std::snprintf(path, sizeof path, "./data/se/%s.ogg", SoundEffect::kNames[id]);
    SoundEffect::effectHandles[id] = LoadSoundFile(path, 3, -1);
  }
  ApplySeVolume();
}

void PlaySe(int32_t id) {
  // Ids below 0 mean no sound (the message window's default typing sound is -1).
  if (!ValidId(id)) return;
  if (!(SoundEffect::masterEffectVolume > 0.0f) || SoundEffect::effectVolume[id] <= 0) return;
  StartSound(SoundEffect::effectHandles[id], 1, 1);
}

void SetSeVolume(int32_t volume, int32_t id) {
  if (!ValidId(id)) return;
  SoundEffect::effectVolume[id] = volume;
  SetSoundGain(GainOf(volume), SoundEffect::effectHandles[id]);
}

void ApplySeVolume() {
  const int gain = GainOf(255);
  for (int id = 0; id < kCount; ++id) {
    SetSoundGain(gain, SoundEffect::effectHandles[id]);
    SoundEffect::effectVolume[id] = 255;
  }
}

void SetSeLevel(int32_t level) {
  float master = static_cast<float>(level) * 0.1f;
  if (master < 0.0f) master = 0.0f;
  if (master > 1.0f) master = 1.0f;
  SoundEffect::masterEffectVolume = master;
  ApplySeVolume();
}

void HaltAllSoundEffects() {
  for (SoundHandle handle : SoundEffect::effectHandles) HaltSound(handle);
  ApplySeVolume();
}

void GetTunePath(int32_t index, char buffer[32]) {
  static constexpr const char* kTunes[] = {
      "./bgm/bgm1.ptcop",   "./bgm/bgm2.ptcop",   "./bgm/bgm3.ptcop",    "./bgm/bgm4.ptcop",
      "./bgm/bgm5.ptcop",   "./bgm/bgm6.ptcop",   "./bgm/bgm7.ptcop",    "./bgm/demo1.ptcop",
      "./bgm/demo2.ptcop",  "./bgm/ending.ptcop", "./bgm/select.ptcop",  "./bgm/ending2.ptcop",
      "./bgm/ending3.ptcop", "./bgm/title.ptcop",
  };
  if (index < 0 || index >= static_cast<int32_t>(sizeof kTunes / sizeof kTunes[0])) return;
  std::snprintf(buffer, 32, "%s", kTunes[index]);
}

void PlayTune(const char* path, int32_t loop) {
  if (path == nullptr) return;
  // The tune already playing goes on without a restart.
  if (std::strcmp(path, SoundEffect::currentTune) == 0) return;
  StopTune();
  pxtone_Tune_SetLoop(loop != 0);
  pxtone_Tune_Load(nullptr, nullptr, path);
  pxtone_Tune_Start(0, 0, Settings.musicVolume);
  // Kept even when the load failed, so a missing tune is not retried on every call.
  std::snprintf(SoundEffect::currentTune, sizeof SoundEffect::currentTune, "%s", path);
}

void StopTune() {
  pxtone_Tune_Stop();
  pxtone_Tune_Release();
  SoundEffect::currentTune[0] = '\0';
}

void FadeOutTune(int32_t milliseconds) {
  pxtone_Tune_Fadeout(milliseconds);
  SoundEffect::currentTune[0] = '\0';
}
