// The title screen: the intro with the title logo, the press-any-key wait and the main menu, from
// which a run starts, the options open or the program quits.
#pragma once

#include <cstdint>

#include "framework/Character.h"

// The items of the main menu; the index also picks the item's unlock flag.
namespace MainMenuItem {
enum : int32_t { Story = 0, Arcade = 1, Random = 2, FreePlay = 3, PlayRecords = 4, Options = 5, Quit = 6 };
}  // namespace MainMenuItem

namespace TitleState {
enum : int32_t {
  Intro = -5,
  PressAnyKey = -1,
  LogoLeaving = -2,
  Menu = 0,
  StartRun = 1,
  OptionsOpen = 2,
  ToCharacterSelect = 3,
  CharacterSelectOpen = 4,
  Quitting = 5,
  RecordsOpen = 6,
};
}  // namespace TitleState

class TitleScreenTask : public Character {
 public:
  // Loads title.png, which the title logo, its shadow, the clouds and the UFO draw from too.
  TitleScreenTask();
  ~TitleScreenTask() override;
  void Draw() override;
  void Update() override;

  int32_t itemCount = 7;
  int32_t fade = 0;
  int32_t cursor = MainMenuItem::Story;
  int32_t barY = 91;
  int32_t iconCellX = 60;
  int32_t pulse = 60;
  int32_t chosen = MainMenuItem::Story;
  uint8_t optionsDone = 1;
  uint8_t selectDone = 1;
  uint8_t recordsDone = 1;
  int32_t logoState = 0;  // shared with the title logo and the UFO: 0 entering, 1 settled, 2 leave, 3 gone

 private:
  void UpdateMenu();
  void Confirm();
  void WriteRunStart();
  void DrawMenu();
};
