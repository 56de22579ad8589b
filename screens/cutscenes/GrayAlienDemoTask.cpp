// The bursting gray alien: waits, blinks for 120 frames, bursts with a shake, and answers 120 frames on.
#include "screens/cutscenes/GrayAlienDemoTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"

namespace {
constexpr int kTaskLayer = 8;
constexpr int kDrawList = 11;
}  // namespace

// The order word must point to a live int32_t. Update reads and writes it with no null test,
// unlike the picture lookup, which checks the map.
GrayAlienDemoTask::GrayAlienDemoTask(int32_t* word, MapData* sceneMap) : Character(-1, 400, 240), order(word) {
  map = sceneMap;
  hitShape = 0;
  picture = map != nullptr ? map->FindGraphic("alien12") : 0;
  srcX = 40;
  srcY = 0;
  width = 40;
  height = 60;
  drawLayer = kDrawList;
  CharRegist(kTaskLayer);
}

void GrayAlienDemoTask::Update() {
  switch (phase) {
    case 0:
      if (*order == 1) {
        phase = 1;
        frame = 0;
      }
      break;
    case 1:
      // Frames where frame % 4 is 0 or 1 hide the alien, and 2 or 3 show it. Phase 0 leaves frame
      // at 1, so phase 1 starts with the alien hidden and bursts on its 120th update.
      drawLayer = frame % 4 >= 2 ? kDrawList : 0;  // blinks
      if (frame == 120) {
        PlaySe(SoundEffect::Defeat);
        new ExplodeEffectTask(x + 20, y + 20);
        new ShakeScreenTask(10, 4, map);
        drawLayer = 0;
        phase = 2;
        frame = 0;
      }
      break;
    default:
      // Covers phase 2. The burst update leaves frame at 1, so the word 2 is written on the 120th
      // update after the burst. The task still runs ++frame and DrawRegist on that update, but
      // drawLayer is already 0.
      if (frame > 119) {
        *order = 2;
        dead = 1;
      }
      break;
  }
  ++frame;
  DrawRegist();
}

void GrayAlienDemoTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  // The shadow is a 40 x 20 patch of the common picture, drawn at 80 alpha just below the feet.
  if (shadow) {
    SetBlendMode(kBlendAlpha, 80);
    BlitGraphicRect(sx, sy + 20, 360, 20, 40, 20, CommonPictures::common, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
  }
  // While hurtTimer is positive, the sprite is tinted red. Brightness is reset after the blit so
  // later draws are unaffected.
  if (hurtTimer > 0) SetBrightness(255, 0, 0);
  BlitGraphicRect(sx, sy - 20, srcX, srcY, width, height, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
}
