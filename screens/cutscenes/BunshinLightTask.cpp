// The gliding light: grows, glides to its tile, snaps to it, leaves a Flylien there and fades.
#include "screens/cutscenes/BunshinLightTask.h"

#include <cmath>
#include <initializer_list>

#include "framework/GameState.h"
#include "platform/Platform.h"
#include "play/aliens/FlyerlienTask.h"

namespace {
// The update layer passed to CharRegist; the constructor sets draw list 8 separately through
// drawLayer.
constexpr int kTaskLayer = 8;
// Both glide steps are the distance divided by 40. For a target of 100 from 420, vx is -8. The
// move in the switch update plus the moves at frames 1 to 39 add up to 40 moves, landing on x 100.
constexpr int kGlideMoves = 40;

// The multiple of 40 at or below a coordinate; 0 for negative ones.
double TileEdge(double v) { return v < 0 ? 0 : std::floor(v / 40) * 40; }
}  // namespace

BunshinLightTask::BunshinLightTask(int, int, double target, int, MapData* sceneMap, uint8_t withoutAlien)
    : Character(-1, 420, 250), noAlien(withoutAlien), targetX(target) {
  map = sceneMap;
  hitShape = 0;
  width = 0;
  drawLayer = 8;
  CharRegist(kTaskLayer);
}

void BunshinLightTask::Update() {
  if (phase == 0) {
    // The radius grows by 2 each frame and stops at 20 after ten frames, well before the glide
    // begins at frame 60.
    if (width < 20) width += 2;
    if (frame == 60) {
      vx = (targetX - startX) / kGlideMoves;
      vy = (targetY - startY) / kGlideMoves;
      phase = 1;
      frame = 0;
    }
  } else {
    if (frame == kGlideMoves) {
      vx = vy = 0;
      // The light snaps to the tile middle. x 107 becomes 80 + 20 = 100, and y 250 becomes 240 +
      // 10 = 250. The alien is placed at that tile's corner.
      x = TileEdge(x) + 20;
      y = TileEdge(y) + 10;
      if (!noAlien) FlyerlienTask::SpawnScripted(static_cast<int>(x) - 20, static_cast<int>(y) - 10, map, nullptr);
    } else if (frame > kGlideMoves) {
      // After the snap the radius shrinks by 2 each frame, so it fades from 20 to gone in ten
      // frames.
      width -= 2;
      if (width <= 0) dead = 1;
    }
  }
  x += vx;
  y += vy;
  ++frame;
  DrawRegist();
}

void BunshinLightTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  SetBlendMode(kBlendAdd, 60);
  // Three additive circles of radius width, width + 5 and width + 10 give the light a soft edge.
  for (int grow : {0, 5, 10}) PaintCircle(sx, sy, width + grow, MakeColor(255, 255, 255), 1, 1);
  SetBlendMode(kBlendNone, 0);
}
