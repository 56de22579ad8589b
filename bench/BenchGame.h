// What the stage benchmarks share: the game started headless in the generated data set, a stage map loaded
// and built up to its play, and the frame loop's frame without pacing and screenshots.
#pragma once

#include <unistd.h>

#include <cstdio>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/ProgramEntry.h"
#include "framework/SceneTasks.h"
#include "framework/UiText.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

namespace bench_game {

// The frame of the frame loop, without pacing and screenshots.
inline void Frame(MapData& map) {
  PollInput();
  ++LoopState.frameClock;
  RunScenePasses(map);
}

// The platform, headless, with the off-screen picture, the fonts and the shared pictures, working in the
// generated data set's folder. Returns the back end, or nullptr where the game cannot start.
inline platform::HeadlessBackend* StartHeadlessGame(const platform::HeadlessConfig& config = {}) {
  if (chdir(KURUVANE_RUN_DIR) != 0) return nullptr;
  platform::HeadlessBackend* backend = &platform::UseHeadlessBackend(config);
  if (StartPlatform() != 0) return nullptr;
  SetColorKey(0, 255, 0);
  LoopState.offscreen = CreateRenderTarget(800, 600, 0);
  SelectDrawTarget(LoopState.offscreen);
  LoadGameFonts();
  LoadUiGraphics();
  Character::LoadCommonGraphics();
  return backend;
}

// Loads the stage map `name` into `map` and runs frames (at most `maxFrames`) until its play opens.
inline bool StartStage(MapData& map, const char* name, int maxFrames) {
  ResetGameState(kSceneLoadMap);
  std::snprintf(NextMapName, sizeof NextMapName, "%s", name);
  if (!map.Load()) return false;
  PlaceRandomFeatures(map.layers, map.layerCount, map.randomLayout);
  BuildStageScene(&map);
  for (int f = 0; f < maxFrames && StageState.stageGo == 0; ++f) Frame(map);
  return StageState.stageGo == 1;
}

}  // namespace bench_game
