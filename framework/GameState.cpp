// The per-scene reset of the game state.
#include "framework/GameState.h"

#include <cstring>

// Fields not named here keep their values from the last scene, for example madnessThreshold,
// stageGo, inputEnabled and paused. Run fields are reset only for kSceneToTitle. aliensLeft is
// zeroed for the title and for a map load, and kept for any other request.
void ResetGameState(int32_t request) {
  StageState.facing = 1;
  StageState.playerX = 0;
  StageState.playerY = 0;
  StageState.hp = 3;
  StageState.alive = 1;
  StageState.updateHalted = 0;
  // The group's defaults put the offset back to (20,20), undoing any screen shake.
  ViewOffset = ViewOffsetGroup{};
  StageState.victoryPose = 0;
  StageState.shotGauge = 6;
  StageState.energy = 0;
  StageState.teleportTargetValid = 0;
  StageState.facingRequest = -1;
  for (int32_t& f : StageState.scriptFacing) f = -1;
  StageState.publishedActor = 0;
  StageState.walkThroughDown = 0;
  StageState.walkThroughUp = 0;
  StageState.bossCounting = 0;
  StageState.bossAlienCount = 0;
  StageState.scoreShown = 1;
  StageState.timeUp = 0;
  if (request == kSceneToTitle) {
    RunState.lives = 3;
    RunState.digUnlocked = 0;
    RunState.shieldUnlocked = 0;
    RunState.teleportUnlocked = 0;
    RunState.flashUnlocked = 0;
    RunState.score = 0;
    RunState.tutorialSkipped = 0;
    RunState.lastScoreMode = 0;
    RunState.missedKind = 0;
    RunState.restartKind = 0;
    RunState.round = 1;
    StageState.aliensLeft = 0;
  } else if (request == kSceneLoadMap) {
    StageState.aliensLeft = 0;
  }
}

// Assigning default-built groups restores their initialisers, including non-zero ones such as the
// unlocked menu entries. The plain arrays are zeroed with memset.
void RestoreProgramStartState() {
  SceneRequest = kSceneToTitle;
  std::memset(NextMapName, 0, sizeof NextMapName);
  ViewOffset = {};
  RunState = {};
  StageState = {};
  std::memset(CheatFlags, 0, sizeof CheatFlags);
  ProgressFlags = {};
  PlayRecords = {};
  ExtraLifeThresholds = {};
  LoopState = {};
}

// Only entries 0 to 5 are read, so entries 6 to 9 never count as a cheat.
bool AnyCheatOn() {
  for (int i = 0; i < 6; ++i) {
    if (CheatFlags[i]) return true;
  }
  return false;
}
