// The golden alien's burst.
#include "screens/cutscenes/EndingGoldTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"

namespace {

// Used as the draw list while the alien is visible. Setting drawLayer to 0 instead keeps it out of
// sight, which is how the blinking below works.
constexpr int kShownList = 11;
constexpr int kBlinkFrames = 120;
constexpr int kAfterBurstFrames = 120;

}  // namespace

EndingGoldTask::EndingGoldTask(MapData* m, int32_t* scriptWord) : Character(-1, 400, 160), word(scriptWord) {
  map = m;
  picture = m != nullptr ? m->FindGraphic("alien25") : 0;
  srcX = 120;
  srcY = 0;
  width = 40;
  height = 60;
  flipX = 0;
  hitShape = 0;
  drawLayer = kShownList;
  CharRegist(8);
}

void EndingGoldTask::Update() {
  switch (phase) {
    case 0:
      // With a null word the alien waits in phase 0 and is never drawn away.
      if (word != nullptr && *word == 1) {
        frame = 0;
        phase = 1;
      }
      break;
    case 1:
      if (frame < kBlinkFrames) {
        // Hidden for two updates and shown for two. For example, frames 0 and 1 are hidden and
        // frames 2 and 3 are shown, so the 120 frames give 30 blinks before the burst.
        drawLayer = frame % 4 < 2 ? 0 : kShownList;
      } else {
        PlaySe(SoundEffect::Defeat);
        // Adding 20 centres the burst on the 40-pixel-wide cell.
        new ExplodeEffectTask(static_cast<int>(x) + 20, static_cast<int>(y) + 20);
        new ShakeScreenTask(10, 4, map);
        drawLayer = 0;
        frame = 0;
        phase = 2;
      }
      break;
    case 2:
      // The burst update sets frame to 0 and the ++frame below makes it 1, so this test first
      // holds on the 120th update after the burst.
      if (frame == kAfterBurstFrames) {
        if (word != nullptr) *word = 2;
        dead = 1;
        // Returning here skips DrawRegist, so the dead task is not entered in any draw list.
        return;
      }
      break;
    default:
      break;
  }
  ++frame;
  DrawRegist();
}

void EndingGoldTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  DrawGroundShadow(sx, sy);
  BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
}
