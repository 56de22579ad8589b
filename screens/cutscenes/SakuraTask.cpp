// Falling cherry petals.
#include "screens/cutscenes/SakuraTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"

SakuraTask::SakuraTask(int px, int py, GraphicHandle endingPicture, uint8_t mirrored) : Character(-1, px, py) {
  picture = endingPicture;
  srcX = 80;
  srcY = 200;
  width = height = 20;
  flipX = mirrored;
  vy = 2;
  hitShape = 0;
  drawLayer = 4;
  CharRegist(8);
}

SakuraTask* SakuraTask::Drop(MapData* m) {
  const int px = RandomInt(780) + ViewOffset.x;
  const uint8_t mirrored = RandomInt(1) == 1 ? 1 : 0;
  auto* petal = new SakuraTask(px, ViewOffset.y - 20, m != nullptr ? m->FindGraphic("ending") : 0, mirrored);
  petal->map = m;
  return petal;
}

void SakuraTask::Update() {
  if (frame % 30 == 0) {
    vx = RandomInt(10) * 0.1;
    if (RandomInt(1) == 0) vx = -vx;
  }
  srcX = 80 + 20 * ((frame / 12) % 8);
  x += vx;
  y += vy;
  if (y > ViewOffset.y + 600) {
    dead = 1;
    return;
  }
  ++frame;
  DrawRegist();
}
