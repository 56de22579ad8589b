// The character select before an arcade or random run: Kyo or Kebiishi, with both sprites and portraits,
// a profile of the one chosen and a card-flip tile background, to its own tune.
#pragma once

#include <cstdint>

#include "framework/Character.h"

namespace CharacterSelectPhase {
enum : int32_t { FadeIn = 0, Choose = 1, Chosen = 2 };
}  // namespace CharacterSelectPhase

class CharacterSelectTask : public Character {
 public:
  // Loads select.png; update layer 8, draw list 3. `selectDone` is the title's flag, which the title has
  // cleared; the task sets it when the choice is made and faded out.
  explicit CharacterSelectTask(uint8_t* selectDone);
  ~CharacterSelectTask() override;
  void Draw() override;
  void Update() override;

  int32_t fade = 255;
  int32_t selection = 0;  // PlayerCharacter: Kyo or Kebiishi
  double tileWidth[3] = {100, 100, 100};
  double gridX = 0, gridY = 500;
  uint8_t* selectDone;
  int32_t counter = 0;
  int32_t iconCellX = 60;
  double kyoScale = 2.0, kebiishiScale = 1.0;
  int32_t kyoCell[2] = {40, 0};
  int32_t kebiishiCell[2] = {40, 0};
  int32_t arrowCellX = 0;

 private:
  void Animate();
  void DrawTiles();
};

// What the title does to open the screen: the two portraits of the message window set up as the screen
// wants them, the speaker name cleared, and the task built. True when built.
bool OpenCharacterSelect(uint8_t* done);
