// The story ending's staff roll: credit lines scrolling right to left across a dark blue belt.
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "screens/cutscenes/StaffCredits.h"

class MapData;

// Starts one credit entry every sixth of its span and sets `done` once the last line has left the
// screen. Draws nothing itself. Registers itself in update layer 8.
class StaffRollTask : public Character {
 public:
  StaffRollTask(int32_t startFrame, MapData* map);
  void Update() override;
  void Draw() override {}

  // The frame after which `done` is set: the last entry's start plus the screen width and its own width.
  int32_t DoneAfterFrame() const;

  int32_t startFrame;
  int32_t endFrame = 2110;
  int32_t entry = 0;
  uint8_t done = 0;
  int32_t entryCount = 0;
  char headings[kCreditEntryCapacity][kCreditEntryBytes] = {};
  char names[kCreditEntryCapacity][kCreditEntryBytes] = {};
};

// One credit line moving across the screen at its speed from x 800, gone once wholly past the left edge.
// Registers itself in update layer 8; draw list 11.
class ScrollTextTask : public Character {
 public:
  ScrollTextTask(double speed, int y, const char* text, MapData* map);
  void Update() override;
  void Draw() override;

  char text[kCreditEntryBytes] = {};
  int32_t textWidth = 0;
};

// The translucent band behind the story roll's lines: fades in to 160, holds while the roll runs and fades
// out once the roll is done. Registers itself in update layer 8; draw list 13.
class StaffBackBeltTask : public Character {
 public:
  StaffBackBeltTask(int x, int y, int height, const uint8_t* rollDone);
  void Update() override;
  void Draw() override;

  const uint8_t* rollDone;
  int32_t alpha = 0;
};
