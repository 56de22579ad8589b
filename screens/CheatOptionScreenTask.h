// The cheat options: six switches of play, and the cutscene viewer, which plays any of 15 cutscenes from
// its start and comes back to this screen afterwards.
#pragma once

#include <cstdint>

#include "framework/Character.h"

namespace CheatOptionMode {
enum : int32_t { Menu = 0, FadeToCutscene = 1 };
}  // namespace CheatOptionMode

// The cutscenes of the viewer.
constexpr int kViewerCutsceneCount = 15;
constexpr int kCheatViewerRow = 6;
constexpr int kCheatBackRow = 7;

// The map of a viewer index 0..14 ("demo0" ... "trial"), or nullptr outside.
const char* ViewerCutsceneMap(int32_t index);

class CheatOptionScreenTask : public Character {
 public:
  // Update layer 8, draw list 3. Clears the opener's done flag. Back from a viewed cutscene
  // (RunState::cheatViewerReturn) it opens on the viewer row with the cutscene last viewed, and clears
  // the flag.
  explicit CheatOptionScreenTask(uint8_t* done);
  ~CheatOptionScreenTask() override;
  void Draw() override;
  void Update() override;

  int32_t cursor = 0;
  int32_t itemCount = 8;
  int32_t iconCellX = 60;
  int32_t arrowCellX = 160;
  int32_t fade = 0;
  int32_t pulse = 60;
  char viewerText[12] = {};
  int32_t viewerIndex = 0;
  int32_t valueX = 500;
  uint8_t* done;

 private:
  void UpdateMenu();
  void UpdateFade();
  void FormViewerText();
  int RowBarY() const;
};

// Builds the screen (the title does, back from a viewed cutscene). True when built.
bool OpenCheatOptions(uint8_t* done);
