// The pause menu; the frame loop builds it when the pause input comes during play.
#include "screens/PauseMenuTask.h"

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/SceneTasks.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/MenuLook.h"
#include "screens/OptionScreenTask.h"

namespace {

constexpr int kRowCount = 3;
// Update also sets frame back to 0 when the options screen closes, so the same three ignored
// updates apply again on return.
constexpr int kIgnoredUpdates = 3;  // a press held when the menu opens does nothing

struct RowText {
  const char* japanese;
  const char* english;
};
constexpr RowText kRows[kRowCount] = {
    {"ゲーム再開", "Resume"},
    {"オプション設定", "Options"},
    {"タイトル画面に戻る", "Return to Title"},
};

bool KeyHeld(int code) { return InputState.keys[code] != 0; }
bool KeyNewlyPressed(int code) { return InputState.keys[code] != 0 && InputState.previousKeys[code] == 0; }

}  // namespace

// Update layer 0 is the layer that keeps running while the stage is halted.
void OpenPauseMenu() { (new PauseMenuTask())->CharRegist(0); }

PauseMenuTask::PauseMenuTask() : Character(-1, 0, 0) {
  drawLayer = 4;
  phase = PauseMenuPhase::Menu;
}

void PauseMenuTask::Update() {
  switch (phase) {
    case PauseMenuPhase::Menu:
      if (frame >= kIgnoredUpdates && UpdateMenu()) return;  // resumed: not drawn in this frame
      break;
    case PauseMenuPhase::ToTitle:
      // Backdrop starts at 160 and gains 3 per update, so it passes 255 on the 32nd update (160 +
      // 3 × 32 = 256), is clamped, and only then does the menu die and ask for the title scene.
      backdrop += 3;
      if (backdrop > 255) {
        backdrop = 255;
        dead = 1;
        SceneRequest = kSceneToTitle;
      }
      break;
    case PauseMenuPhase::OptionsOpen:
      // optionsDone starts at 1 and the options screen clears it when built and sets it when the
      // player leaves, so the menu waits here in between.
      if (optionsDone != 0) {
        frame = 0;
        phase = PauseMenuPhase::Menu;
      }
      break;
    default:
      break;
  }
  pulse = MenuPulse(frame);
  ++frame;
  DrawRegist();
}

bool PauseMenuTask::UpdateMenu() {
  // While F8 is held, no row can be moved or chosen; Update still registers the draw, but Draw
  // returns at once because shown is 0.
  if (KeyHeld(KeyCode::F8)) {
    shown = 0;
    if (KeyNewlyPressed(KeyCode::F9)) LoopState.screenshotRequested = 1;
    return false;
  }
  shown = 1;
  drawLayer = 4;
  if (NewlyPressed(InputBits::Up)) {
    // Adding two modulo three moves the cursor up by one with wrap: 0 goes to 2, 1 to 0, 2 to 1.
    cursor = (cursor + 2) % kRowCount;
    PlaySe(SoundEffect::Dig);
  } else if (NewlyPressed(InputBits::Down)) {
    cursor = (cursor + 1) % kRowCount;
    PlaySe(SoundEffect::Dig);
  }
  // The pad's pause button picks the current row just as decide does.
  if (!DecidePressed() && !NewlyPressed(KeyConfig.padPause)) return false;
  switch (cursor) {
    case 0:
      dead = 1;
      // The press that closed the menu is not new to the stage, which updates in this same frame.
      InputState.previous = InputState.word;
      StageState.paused = 0;
      StageState.updateHalted = 0;
      return true;
    case 1:
      PlaySe(SoundEffect::Defeat);
      frame = 0;
      phase = PauseMenuPhase::OptionsOpen;
      // The pause menu stays alive underneath; outside the Menu phase Draw shows only the dark
      // overlay.
      OpenOptionScreen(1, &optionsDone);
      break;
    case 2:
      PlaySe(SoundEffect::Defeat);
      StopTune();
      phase = PauseMenuPhase::ToTitle;
      break;
    default:
      break;
  }
  return false;
}

void PauseMenuTask::Draw() {
  if (shown == 0) return;
  DrawBlackOverlay(backdrop);
  // The overlay is drawn in every phase, so in ToTitle the rising backdrop darkens the whole
  // screen.
  if (phase != PauseMenuPhase::Menu) return;
  DrawFrameBox(220, 350, 200, 600, 0, 0);
  DrawBitmapText("PAUSE", 350, 190, 1);
  // Rows are 38 pixels apart; with the cursor on row 2 the bar spans 304 to 344.
  DrawMenuBar(230, 228 + 38 * cursor, 570, 268 + 38 * cursor, pulse);
  for (int i = 0; i < kRowCount; ++i) DrawMenuTextCentered(236 + 38 * i, ByLanguage(kRows[i].japanese, kRows[i].english));
}
