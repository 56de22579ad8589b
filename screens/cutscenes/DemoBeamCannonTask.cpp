// The beam cannon: its orders, the charge glow and the beam column up the screen.
#include "screens/cutscenes/DemoBeamCannonTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"

namespace {
// The update layer passed to CharRegist; the draw list is set separately through drawLayer = 11.
constexpr int kTaskLayer = 8;
}  // namespace

DemoBeamCannonTask::DemoBeamCannonTask(int, int ignoredY, MapData* sceneMap, int32_t* word)
    : Character(-1, 400, ignoredY), order(word) {
  map = sceneMap;
  // The ignored y is replaced at once by the player's height minus 20.
  y = StageState.playerY - 20;
  hitShape = 0;
  picture = map != nullptr ? map->FindGraphic("cannon") : 0;
  srcX = 40;
  width = 40;
  height = 40;
  drawLayer = 11;
  CharRegist(kTaskLayer);
}

void DemoBeamCannonTask::Update() {
  // charging is cleared every frame, so the glow shows only while the order stays 2. firing stays
  // latched from order 3 until order 4.
  charging = 0;
  switch (*order) {
    case 0: y = StageState.playerY - 20; break;
    case 2: charging = 1; break;
    case 3: firing = 1; break;
    case 4: firing = 0; break;
    default: break;
  }
  ++frame;
  DrawRegist();
}

void DemoBeamCannonTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  BlitGraphicRect(sx, sy, srcX, srcY, width, height, picture, 1, flipX, 0);
  if (charging) {
    // pulse flips between 0 and 1 every 4 frames and widens both glow circles by 1.
    const int pulse = (frame / 4) % 2;
    SetBlendMode(kBlendAdd, 80);
    PaintCircle(sx + 20, sy + 5, 10 + pulse, MakeColor(160, 160, 160), 1, 1);
    PaintCircle(sx + 20, sy + 5, 6 + pulse, MakeColor(160, 160, 160), 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
  if (firing) {
    // The beam's head just above the muzzle, then its column up to the top of the field.
    SetBlendMode(kBlendAdd, 120);
    BlitGraphicRect(sx, sy - 20, frame % 6 > 2 ? 80 : 0, 60, 40, 40, picture, 1, 0, 0);
    BlitGraphicRect(sx, sy - 20, 40, 60, 40, 40, picture, 1, 0, 0);
    // Beam segments are drawn every 20 world pixels, starting 40 above the cannon, while above
    // 140. For y 300 that gives 260, 240, 220, 200, 180 and 160: six segments.
    for (int n = static_cast<int>(y) - 40; n > 140; n -= 20) {
      BlitGraphicRect(sx, n - ViewOffset.y, frame % 6 < 3 ? 0 : 80, 40, 40, 20, picture, 1, 0, 0);
      BlitGraphicRect(sx, n - ViewOffset.y, 40, 40, 40, 20, picture, 1, 0, 0);
    }
    SetBlendMode(kBlendNone, 0);
  }
}
