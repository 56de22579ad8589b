// The program's whole life on its one thread: start-up, the scene loop that builds one scene at a time,
// the frame loop inside each scene, the scene end and shut-down.
#include "framework/ProgramEntry.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "framework/Character.h"
#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/SceneTasks.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

constexpr int64_t kFramePeriodUs = 16666;
constexpr int64_t kShutdownPauseUs = 100000;

struct LoopClock {
  int64_t waitEnd = 0;     // when the previous frame's wait ended
  uint32_t framesRun = 0;  // frames run since the scene loop began, across scenes
};

void ClearRecordsAndUnlocks() {
  PlayRecords = PlayRecordsGroup{};
  std::memset(ProgressFlags.menuUnlocked, 0, sizeof ProgressFlags.menuUnlocked);
  for (int i : {0, 4, 5, 6}) ProgressFlags.menuUnlocked[i] = 1;
  std::memset(ProgressFlags.kindMet, 0, sizeof ProgressFlags.kindMet);
  std::memset(ProgressFlags.freePlayUnlocked, 0, sizeof ProgressFlags.freePlayUnlocked);
  std::memset(ProgressFlags.tuneHeard, 0, sizeof ProgressFlags.tuneHeard);
  ProgressFlags.freePlayUnlocked[0] = 1;
  ProgressFlags.tuneHeard[7] = 1;
  ProgressFlags.tuneHeard[13] = 1;
  ProgressFlags.arcadeReached = 0;
  ProgressFlags.bestStoryStage = 0;
  std::memset(CheatFlags, 0, sizeof CheatFlags);
}

void ApplyScreenMode() {
  SelectScreenMode(800, 600, 16, 60);
  ChangeWindowMode(Settings.windowMode != 0 ? 1 : 0);
}

// Without a settings file the pad buttons follow the kind of pad that answers.
void ApplyPadDefaults() {
  XInputPadState pad;
  KeyConfigGroup& keys = KeyConfig;
  if (ReadXInputPad(1, &pad) == 0) {
    InputState.padIsXInput = 1;
    keys.padShot = InputBits::X;
    keys.padDig = InputBits::B;
    keys.padFill = InputBits::A;
    keys.padPause = InputBits::Start;
  } else {
    InputState.padIsXInput = 0;
    keys.padShot = InputBits::A;
    keys.padDig = InputBits::X;
    keys.padFill = InputBits::B;
    keys.padPause = InputBits::RS;
  }
  keys.padShield = InputBits::LB;
  keys.padTeleport = InputBits::Y;
  keys.padFlash = InputBits::RB;
}

void FillExtraLifeThresholds() {
  for (int k = 0; k < 50; ++k) {
    ExtraLifeThresholds.story[k] = 10000 + 20000 * k;
    ExtraLifeThresholds.arcade[k] = 20000 + 30000 * k;
  }
}

// Start-up after the platform has opened; false when the game cannot run at all.
bool LoadResources() {
  SetColorKey(0, 255, 0);
  if (LoopState.offscreen == 0) LoopState.offscreen = CreateRenderTarget(800, 600, 0);
  if (LoopState.offscreen == -1) {
    // Every frame is drawn into this picture: without it there is nothing to show.
    std::fprintf(stderr, "Kuruvane cannot start: there is not enough memory for its 800 x 600 frame picture.\n");
    return false;
  }
  SelectDrawTarget(LoopState.offscreen);
  SetClipRect(0, 0, 800, 600);
  PrimeInputState();
  std::memset(UiPictures::portraits, 0, sizeof UiPictures::portraits);
  LoadGameFonts();
  LoadUiGraphics();
  Character::LoadCommonGraphics();
  ClearPlacementSlots();
  pxtone_Ready(QueryWindowHandle(), 1, 44100, 16, 0.1f, true, nullptr);
  pxtone_Tune_SetVolume(0.6f);
  SoundEffect::currentTune[0] = '\0';
  LoadSoundEffects();
  if (!Settings.settingsRead) ApplyPadDefaults();
  FillExtraLifeThresholds();
  return true;
}

// Builds the scene for a request; false when its map failed to load (the scene then runs no frame).
bool BuildScene(int32_t request, MapData& map) {
  for (UpdateLayer& layer : UpdateLayers) {
    std::memset(layer.tasks, 0, sizeof layer.tasks);
    layer.count = 0;
  }
  ResetGameState(request);
  map.Reset();
  if (request == kSceneToTitle) {
    BuildLogoScene(RunState.cheatViewerReturn != 0);
    SceneRequest = kSceneNone;
    LoopState.inPlay = 0;
    LoopState.titleKeyEnabled = 0;
    return true;
  }
  SceneRequest = kSceneNone;
  if (!map.Load()) {
    SceneRequest = kSceneToTitle;
    return false;
  }
  PlaceRandomFeatures(map.layers, map.layerCount, map.randomLayout);
  if (map.kind == 500) {
    BuildFreePlayEditorScene(&map);
    LoopState.inPlay = 0;
  } else if (map.kind >= 200) {
    BuildCutsceneScene(&map);
    LoopState.inPlay = 0;
    RunState.tutorialSkipped = 1;
    StageState.walkThroughDown = 1;
  } else {
    if (map.kind == -2) RunState.character = RunState.freePlayCharacter;
    BuildStageScene(&map);
    LoopState.inPlay = 1;
  }
  LoopState.titleKeyEnabled = 1;
  return true;
}

void SaveRequestedScreenshot() {
  if (LoopState.screenshotRequested != 1 || StageState.paused != 0) return;
  LoopState.screenshotRequested = 0;
  LocalDateTime t{};
  ReadLocalDateTime(&t);
  char name[40];
  std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d.bmp", t.year, t.month, t.day, t.hour, t.minute, t.second);
  // A name already taken (a picture of the same second, or anything else put there) gives no picture:
  // what has the name is left alone.
  SaveScreenImage(0, 0, 800, 600, name, 0, 80, 1, -1);
}

void RunFrame(MapData& map, LoopClock& clock) {
  ClearScreenLog();
  PollInput();
  if (IsKeyDown(KeyCode::F2) == 1 && LoopState.titleKeyEnabled == 1) {
    SceneRequest = kSceneToTitle;
    StopTune();
  }
  if (NewlyPressed(KeyConfig.padPause) && LoopState.inPlay == 1 && StageState.paused == 0 && StageState.hp > 0 &&
      StageState.updateHalted == 0) {
    StageState.paused = 1;
    StageState.updateHalted = 1;
    OpenPauseMenu();
  }
  LoopState.frameClock = clock.framesRun;
  RunScenePasses(map);
  SaveRequestedScreenshot();
  ++clock.framesRun;
  // Wait for the frame edge; a late frame is not caught up.
  WaitUntilMicroseconds(clock.waitEnd + kFramePeriodUs);
  clock.waitEnd = ReadMicrosecondClock(0);
}

bool StartsAnotherScene(int32_t request) {
  return request == kSceneToTitle || request == kSceneLoadMap || request == kSceneNewRun;
}

void EndScene(int32_t request, MapData& map) {
  StageState.inputEnabled = 1;
  StageState.paused = 0;
  HaltAllSoundEffects();
  Texts::Reset();
  // Tasks go before the map on every path (Escape and quit too): their destructors may touch it.
  DeleteAllCharacters();
  if (StartsAnotherScene(request)) {
    StopTune();
    for (SoundHandle h : SoundEffect::effectHandles) HaltSound(h);  // a destructor may have started one
  }
  map.Reset();
}

}  // namespace

void RunScenePasses(MapData& map) {
  ClearDrawLists();
  for (int i = 0; i < map.layerCount; ++i) EnterDrawList(&map.layers[i], map.layers[i].drawList);
  RunDeletionPass();
  if (StageState.paused != 1) CheckAllCollisions();
  RunUpdatePass();
  ClearDrawTarget(nullptr);
  RunDrawPass();
  SelectDrawTarget(kBackBuffer);
  StretchGraphic(0, 0, 800, 600, LoopState.offscreen, 0);
  PresentFrame();
  SelectDrawTarget(LoopState.offscreen);
}

namespace {

// Everything start-up and the scenes made, taken down: the tasks (before the map they may touch), the
// text scripts, the music library and the platform. What was never made is left as it is, and nothing is
// made on the way: this also ends a start-up that ran out of memory making a part of the platform.
void ShutDown() noexcept {
  DeleteAllCharacters();
  Texts::Reset();
  pxtone_Release();
  ShutdownPlatform();
}

// Start-up, the scenes and shut-down; `playing` is set once start-up is done.
int RunProgram(MapData& map, bool& playing) {
  EnableLogFile(0);
  SetWindowTitle("Kuruvane - Demo Version");
  ClearRecordsAndUnlocks();
  LoadSettings();
  ApplyScreenMode();
  if (StartPlatform() == -1) return -1;
  ApplyScreenMode();
  if (!LoadResources()) {
    ShutdownPlatform();
    return -1;
  }

  LoopClock clock;
  int32_t request = SceneRequest;
  playing = true;
  for (;;) {
    if (BuildScene(request, map)) {
      while (IsKeyDown(KeyCode::Escape) == 0 && PumpMessages() == 0 && SceneRequest == kSceneNone) {
        RunFrame(map, clock);
      }
    }
    request = SceneRequest;
    EndScene(request, map);
    if (!StartsAnotherScene(request)) break;
  }

  WaitUntilMicroseconds(clock.waitEnd + kShutdownPauseUs);
  ShutDown();
  return 0;
}

}  // namespace

int WinMain() {
  // The scene's map outlives a run cut short below, so that the tasks destroyed then may still touch it.
  MapData map;
  bool playing = false;
  try {
    return RunProgram(map, playing);
  } catch (const std::bad_alloc&) {
    // Memory ran out in the game's own allocations or the platform layer's, at start-up or in a frame:
    // the program cannot go on in any useful way, so it says why and ends as start-up does without its
    // frame picture. The C libraries under the platform do not all check their own allocations (the
    // Vorbis decoder and the system's sound library among them); a failure inside one of them may crash
    // the program before anything comes here, and that cannot be caught.
    std::fputs(playing ? "Kuruvane cannot go on: there is not enough memory.\n"
                       : "Kuruvane cannot start: there is not enough memory.\n",
               stderr);
    ShutDown();
    return -1;
  }
}
