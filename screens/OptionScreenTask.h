// The options screen: language, music and effect volume, display mode, and the pad and keyboard
// assignment taken press by press. Opened from the title and from the pause menu.
#pragma once

#include <cstdint>

#include "framework/Character.h"

class OptionScreenTask : public Character {
 public:
  // context 0: opened from the title (update layer 8); 1: from the pause menu (layer 0, which runs
  // while the game is halted). Clears the opener's done flag; sets it when the player leaves.
  OptionScreenTask(int32_t context, uint8_t* done);
  ~OptionScreenTask() override;
  void Draw() override;
  void Update() override;

  int32_t cursor = 0;
  int32_t itemCount = 7;
  int32_t iconCellX = 60;
  int32_t arrowCellX = 160;
  int32_t pulse = 60;
  uint8_t released = 1;
  int32_t configStep = 0;
  int32_t musicLevel = 0;
  int32_t effectLevel = 0;
  char numberText[12] = {};
  int32_t heldKey = 0;
  int32_t heldKeyPrev = 0;
  uint8_t keyState[256] = {};
  char keyNames[256][12] = {};
  int32_t context;
  uint8_t* done;

 private:
  void UpdateMenu();
  void ChangeValue(int step);
  void UpdatePadConfig();
  void UpdateKeyConfig();
  void DrawMenu();
  void DrawPadConfig();
  void DrawKeyConfig();
};

// Builds the options screen for context 0 or 1; any other context builds nothing (false).
bool OpenOptionScreen(int32_t context, uint8_t* done);
