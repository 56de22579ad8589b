// The play-records page: high scores and stages reached by mode and character, and the alien kinds met,
// read once when the page opens. Taller than the screen; up and down scroll it.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class PlayRecordScreenTask : public Character {
 public:
  // Loads select.png; update layer 8, draw list 4. Clears the title's done flag; sets it on leaving.
  explicit PlayRecordScreenTask(uint8_t* done);
  ~PlayRecordScreenTask() override;
  void Draw() override;
  void Update() override;

  uint8_t* done;
  int32_t arrowCellX = 20;
  char storyScore[128] = {};
  char storyStage[128] = {};
  char arcadeScore[2][128] = {};
  char arcadeStage[2][128] = {};
  char randomScore[2][128] = {};
  char randomRound[2][128] = {};
  char kindsLine[128] = {};
  int32_t kindsMet = 0;
  int32_t valueX = 0;  // 180 in English, where the labels stand apart from the numbers

  // The page's scroll is the task's y: 20 at the top, -370 at the bottom.
  static constexpr int kTop = 20, kBottom = -370;

 private:
  void DrawCharacterRecords(int top, int character, const char* score, const char* stage);
};

// Builds the page (the title's records item). True when built.
bool OpenPlayRecords(uint8_t* done);
