// The arcade ending's staff roll: credit lines rising up the screen, then the screen darkening to the
// closing "完" and "ＴＨＥ　ＥＮＤ".
#pragma once

#include <cstdint>

#include "framework/Character.h"
#include "screens/cutscenes/StaffCredits.h"

class MapData;

namespace ArcadeRollPhase {
// Rolling: an entry every 342 frames; LastLines: the last lines still rising; Closing: word 1 written,
// darkening and showing the close once the word is 2; Closed: word 3 written, the close stays.
enum : int32_t { Rolling = 0, LastLines = 1, Closing = 2, Closed = 3 };
}  // namespace ArcadeRollPhase

// Word: writes 1 once the last lines have risen off the screen, waits for 2, writes 3 once the closing
// texts are fully shown. Registers itself in update layer 8; draw list 7.
class StaffRollArcadeTask : public Character {
 public:
  StaffRollArcadeTask(MapData* map, int32_t* word);
  void Update() override;
  void Draw() override;

  int32_t* word;
  int32_t entry = 0;
  int32_t lastEntryFrame = 0;
  int32_t entryCount = 0;
  char headings[kCreditEntryCapacity][kCreditEntryBytes] = {};
  char names[kCreditEntryCapacity][kCreditEntryBytes] = {};
  int32_t blackAlpha = 0;
  int32_t textAlpha = 0;
};

// One credit line rising at its speed from where it was built, gone once above y -80. Registers itself in
// update layer 8; draw list 11.
class ScrollTextArcadeTask : public Character {
 public:
  ScrollTextArcadeTask(double speed, int x, int y, const char* text, MapData* map, uint8_t centred);
  void Update() override;
  void Draw() override;

  char text[kCreditEntryBytes] = {};
  uint8_t centred;
};
