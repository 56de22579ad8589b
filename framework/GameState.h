// The game state: global groups in static storage that every part of the game reads and writes, with the
// per-scene reset. Nothing here is saved to disk.
#pragma once

#include <cstdint>

// Values of `SceneRequest`.
enum SceneRequestValue : int32_t {
  kSceneNone = 0,
  kSceneToTitle = 1,
  kSceneLoadMap = 3,
  kSceneQuit = 4,
  kSceneNewRun = 7,
};

enum PlayerCharacter : int32_t { Kyo = 0, Kebiishi = 1, Molly = 2 };

// The word that ends a scene; 1 before the first scene.
inline int32_t SceneRequest = kSceneToTitle;
// The map the next scene loads ("./data/map/%s.dat"); MapData::Load replaces it with the next map's name.
inline char NextMapName[20] = {};

struct ViewOffsetGroup {
  int32_t x = 20;
  int32_t y = 20;
};
// Subtracted from every field position when drawing; moved only by the screen shake.
inline ViewOffsetGroup ViewOffset;

struct RunStateGroup {
  int32_t lives = 3;
  int32_t score = 0;
  int32_t round = 1;
  uint8_t digUnlocked = 0;
  uint8_t shieldUnlocked = 0;
  uint8_t teleportUnlocked = 0;
  uint8_t flashUnlocked = 0;
  uint8_t tutorialSkipped = 0;
  int32_t lastScoreMode = 0;
  int32_t missedKind = 0;
  int32_t restartKind = 0;
  int32_t character = 0;
  int32_t freePlayCharacter = 0;
  int32_t freePlayMadness = 1;
  int32_t freePlayTune = 0;
  uint8_t freePlayUfo = 0;
  uint8_t cheatViewerReturn = 0;
  int32_t viewerIndex = 0;
};
inline RunStateGroup RunState;

struct StageStateGroup {
  int32_t hp = 3;
  uint8_t alive = 1;
  int32_t shotGauge = 6;
  double energy = 0;
  int32_t facing = 1;
  int32_t facingRequest = -1;
  double playerX = 0;
  double playerY = 0;
  int32_t aliensLeft = 0;
  int32_t madnessThreshold = 1;
  uint8_t timeUp = 0;
  uint8_t stageGo = 0;
  uint8_t inputEnabled = 1;
  uint8_t victoryPose = 0;
  uint8_t teleportTargetValid = 0;
  int32_t teleportTargetTileX = 0;
  int32_t teleportTargetTileY = 0;
  uint8_t teleportAimsAtAlien = 0;
  uint8_t updateHalted = 0;
  uint8_t paused = 0;
  uint8_t flashRunning = 0;
  uint8_t shieldBlocked = 0;
  int32_t fireCount = 0;
  uint8_t healEvent = 0;
  uint8_t walkThroughDown = 0;
  uint8_t walkThroughUp = 0;
  int32_t publishedActor = 0;
  int32_t scriptFacing[3] = {-1, -1, -1};
  uint8_t bossCounting = 0;
  int32_t bossAlienCount = 0;
  int32_t bossSummonsA = 0;
  int32_t bossSummonsB = 0;
  uint8_t scoreShown = 1;
};
inline StageStateGroup StageState;

// Six cheat switches (entries 0..5 used): 50 lives, no instant death, heal on defeat, infinite shots,
// double energy, fast shield recharge.
inline uint8_t CheatFlags[10] = {};

struct ProgressFlagsGroup {
  uint8_t menuUnlocked[7] = {1, 0, 0, 0, 1, 1, 1};
  uint8_t freePlayUnlocked[4] = {1, 0, 0, 0};
  uint8_t tuneHeard[20] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  uint8_t kindMet[30] = {};
  int32_t bestStoryStage = 0;
  int32_t bestArcadeStage = 0;
  uint8_t arcadeReached = 0;
};
inline ProgressFlagsGroup ProgressFlags;

struct PlayRecordsGroup {
  int32_t storyHighScore = 0;
  int32_t storyStageRecord = 0;
  uint8_t storyCleared = 0;
  uint8_t storyNoMiss = 0;
  int32_t arcadeHighScore[2] = {};
  int32_t arcadeStageRecord[2] = {};
  uint8_t arcadeCleared[2] = {};
  uint8_t arcadeNoMiss[2] = {};
  int32_t randomHighScore[2] = {};
  int32_t randomBestRound[2] = {};
};
inline PlayRecordsGroup PlayRecords;

struct ExtraLifeThresholdsGroup {
  int32_t story[50] = {};
  int32_t arcade[50] = {};
};
inline ExtraLifeThresholdsGroup ExtraLifeThresholds;

// The scene loop's own flags.
struct LoopStateGroup {
  uint8_t inPlay = 0;
  uint8_t titleKeyEnabled = 0;
  uint8_t screenshotRequested = 0;
  uint32_t frameClock = 0;
  int32_t offscreen = 0;  // GraphicHandle
};
inline LoopStateGroup LoopState;

// Resets the per-scene state (and for request 1 the run) at the start of a scene.
void ResetGameState(int32_t request);

// Every group back to its value at program start (a new run of the program); for tests that start the
// program more than once in one process.
void RestoreProgramStartState();

// True while any of the six cheats that block records is on.
bool AnyCheatOn();
