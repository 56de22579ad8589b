// The 44 sound effects with their volumes, and the one background tune at a time.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace SoundEffect {

enum Id : int32_t {
  Shot = 0, NoShot, Dig, GunHit, Invalid, Defeat, Fall, Appear, Eat, Bullet, Charge, Damage, Jump, Warp, Shield,
  Teleport, Flash, Laser, Fire, BigBullet, Kakusan, Charge2, Alart, Type, TimeSlip, Land, Door, Explode, Clash,
  Info, OneUp, DemoBeam, Score, Charge3, Laser2, Laser3, Ufo, Warai, Summon, Quake, Alarm, TimeUp, LaserBack,
  CvLogo,
};
constexpr int kCount = 44;

// File stems under "./data/se/", by id.
extern const char* const kNames[kCount];

inline SoundHandle effectHandles[kCount] = {};
inline int32_t effectVolume[kCount] = {};
inline float masterEffectVolume = 1.0f;
// The tune PlayTune last started, or empty.
inline char currentTune[64] = {};

}  // namespace SoundEffect

void LoadSoundEffects();
void PlaySe(int32_t id);
void SetSeVolume(int32_t volume, int32_t id);
void ApplySeVolume();
void SetSeLevel(int32_t level);
// Halts every effect and restores the volumes (what the scene loop does at every scene end).
void HaltAllSoundEffects();
// Writes the path of tune index 0..13 into a 32-byte buffer; other indexes leave it unchanged.
void GetTunePath(int32_t index, char buffer[32]);
void PlayTune(const char* path, int32_t loop);
// The stop every user performs: stop, release, current tune emptied.
void StopTune();
// Fades the tune out over the given milliseconds and empties the current tune.
void FadeOutTune(int32_t milliseconds);
