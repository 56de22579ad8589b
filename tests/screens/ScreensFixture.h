// Shared pieces of the front-door tests: the real program from its logo scene, tasks found in the
// registry, effect plays read from the sound log, and the walk from the logo to the main menu.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "platform/SoundLog.h"
#include "screens/TitleScreenTask.h"
#include "support/ScenarioHarness.h"

namespace screens_test {

using testing_support::ScenarioHarness;

// The first task of the class in any update layer, or nullptr.
template <class T>
T* FindTask() {
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      if (T* t = dynamic_cast<T*>(layer.tasks[i])) return t;
    }
  }
  return nullptr;
}

template <class T>
int CountTasks() {
  int n = 0;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) n += dynamic_cast<T*>(layer.tasks[i]) != nullptr ? 1 : 0;
  }
  return n;
}

// How often a sound effect was started since the log was last cleared.
inline int EffectPlays(int id) {
  int n = 0;
  for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::StartSound)) {
    n += e.handle == SoundEffect::effectHandles[id] ? 1 : 0;
  }
  return n;
}

inline int EffectHalts(int id) {
  int n = 0;
  for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::HaltSound)) {
    n += e.handle == SoundEffect::effectHandles[id] ? 1 : 0;
  }
  return n;
}

inline void ClearSounds() { platform::RecordedSounds().Clear(); }

inline TitleScreenTask* Title() { return FindTask<TitleScreenTask>(); }

inline int32_t TitlePhase() {
  TitleScreenTask* t = Title();
  return t != nullptr ? t->phase : -100;
}

// Presses a key for one frame and lets it go for the next.
inline void Tap(ScenarioHarness& h, int code) { h.TapKey(code); }

// From the start of the logo scene to the main menu: skip the logo, wait for the press-any-key prompt,
// press a key and wait until the menu is up.
inline void WalkToMenu(ScenarioHarness& h) {
  Tap(h, KeyCode::Z);
  ASSERT_TRUE(h.RunUntil([] { return TitlePhase() == TitleState::PressAnyKey; }, 200));
  Tap(h, KeyCode::Z);
  ASSERT_TRUE(h.RunUntil([] { return TitlePhase() == TitleState::Menu; }, 200));
  h.RunFrames(1);
}

}  // namespace screens_test
