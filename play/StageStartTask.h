// The flow of one playable stage, from its start banner to the next map, a retry or GAME OVER; the time
// limit; and the hint bar of a story stage's intro.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// States of the stage flow (Character::phase).
enum StageFlowState : int32_t {
  StageIntro = 0,
  StageWipeOut = 1,
  StageEntry = 2,
  StageFireUfo = -3,
  StagePlay = 3,
  StageClear = 4,
  StageMiss = 5,
  StageGameOver = 6,
  StageNextMap = 10,
};

class StageStartTask : public Character {
 public:
  // Update layer 8, draw list 3.
  explicit StageStartTask(MapData* map);
  void Update() override;
  void Draw() override;

  // The index 0..12 of a tune path among the stage tunes (the first 32 characters compared); 0 for none.
  static int BgmIndexOfFile(const char* path);

  int32_t wipeWidth = 800;
  int32_t mode = 0;  // 0 story, 1 arcade, 2 random, 3 free play
  int32_t titleAlpha = 0;
  int32_t gameOverAlpha = 0;
  char banner[20] = {};
  int32_t entryCount = 0;
  int32_t alienTotal = 0;
  int32_t bonusDone = 0;
  int32_t nextSlot = 0;
  // Aliens of the line-up that could not be placed (a kind this build lacks, a full update layer); they
  // are not counted among the aliens left.
  int32_t notPlaced = 0;

 private:
  void ChangeState(int32_t next);
  void Intro();
  void WipeOut();
  void Entry();
  void Play();
  void Clear();
  void Miss();
  void WritePlayRecords();
  void WriteClearRecords();
};

// The time limit: a bar that runs down, glides into the score's place in the last 1,680 frames, and turns
// into a blinking TIME UP when the time is over (every alien then goes mad).
class TimeUpCountTask : public Character {
 public:
  // Update layer 8, hidden (draw list 0) until the last 1,800 frames.
  explicit TimeUpCountTask(int32_t frames);
  void Update() override;
  void Draw() override;

  int32_t framesLeft;
  uint8_t timeUpSeen = 0;
};

// A random hint in a bar at the bottom of the screen during a story stage's intro.
class HintMessageTask : public Character {
 public:
  // Update layer 8, draw list 2.
  explicit HintMessageTask(int32_t stage);
  void Update() override;
  void Draw() override;

  // The bar's rise to y 570, its stay until frame 449 and its sinking out, the update it shares with the
  // tutorial-skipped message.
  static void SlideBar(Character& bar);

  int32_t hint = 0;
  char text[200] = {};
  char keyNames[256][12] = {};
};

// The time limit of a stage with n aliens: n x (32 - n) x 60 frames.
int32_t StageTimeLimit(int32_t aliens);
