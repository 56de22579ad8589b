// The tutorial panel of a lesson cutscene: explains one action page by page, names the player's control for
// it, and talks with the script through the tutorial word.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// The pages (Character::phase).
namespace TutorialPage {
enum : int32_t {
  Shot = 0,
  ShotGauge = 1,
  Dig = 3,
  Fill = 4,
  KnockBack = 5,
  Shield = 6,
  ShieldGauge = 7,
  Teleport = 8,
  TeleportHidden = 9,
  TeleportNotes = 10,
  FlashFill = 12,
  Fire = 13,
  FireAdvance = 14,
};
}  // namespace TutorialPage

class TutorialGunTask : public Character {
 public:
  // Registers itself in update layer 8 (draw list 3) on the first page of the map's lesson, and clears
  // RunState::tutorialSkipped. The word is the script's; the tutorial reads it and writes its answers.
  TutorialGunTask(int32_t* word, MapData* map);
  void Update() override;
  void Draw() override;

  // The first page of a lesson cutscene's kind (Shot for any other kind).
  static int32_t FirstPage(int32_t mapKind);

  int32_t* word;
  char text[120] = {};
  char keyNames[256][12] = {};
  double popScale = 1.0;
  uint8_t popping = 1;
  int32_t iconCellX = 60;

 private:
  // The pause control pressed, counted only after the page's first 11 updates.
  bool AdvancePressed() const;
  void NextPage(int32_t page);
  void FormatText();
  void DrawRows() const;
};
