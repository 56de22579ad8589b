// The arcade ending's time ship, rings and light streaks.
#include "screens/cutscenes/EndingTimeShipTask.h"

#include <algorithm>
#include <cmath>

#include "framework/Collision.h"
#include "framework/MapData.h"
#include "platform/Platform.h"

namespace {

constexpr int kScreenLayer = 8;
constexpr double kPi = 3.14159265358979323846;

uint64_t nextRingBirth = 0;

// Enters a ring in its draw list behind every older ring and before every newer one. The registry fills a
// deleted task's slot with its last task, so update order, and with it the order in which tasks enter
// their lists, does not follow age; a newer ring entered before an older, larger one would be hidden.
void EnterRingInAgeOrder(EndingCircleTask* ring) {
  if (ring->drawLayer <= 0 || ring->drawLayer >= kDrawListCount ||
      DrawLists[ring->drawLayer].count >= kDrawListCapacity) {
    ring->DrawRegist();  // hidden or spilling: as any task
    return;
  }
  DrawList& list = DrawLists[ring->drawLayer];
  int at = list.count;
  for (int i = 0; i < list.count; ++i) {
    auto* other = dynamic_cast<EndingCircleTask*>(list.entries[i]);
    if (other != nullptr && other->birth > ring->birth) {
      at = i;
      break;
    }
  }
  for (int i = list.count; i > at; --i) list.entries[i] = list.entries[i - 1];
  list.entries[at] = ring;
  ++list.count;
}

}  // namespace

EndingTimeShipTask::EndingTimeShipTask(MapData* m, int32_t* scriptWord) : Character(-1, 0, 0), word(scriptWord) {
  map = m;
  x = 400;
  y = 300;
  picture = m != nullptr ? m->FindGraphic("ending2") : 0;
  srcX = 0;
  srcY = 0;
  width = 160;
  height = 190;
  hitShape = 0;
  drawLayer = 13;
  CharRegist(kScreenLayer);
}

void EndingTimeShipTask::Update() {
  switch (phase) {
    case 0:
      // Zooms in from 8 times its size after a second's wait.
      if (frame > 60) {
        scale -= 0.05;
        if (scale <= 1) {
          scale = 1;
          phase = 1;
          frame = 0;
        }
      }
      break;
    case 1:
      if (word != nullptr && *word == 1) {
        phase = 2;
        frame = 0;
      }
      break;
    case 2:
      scale -= 0.005;
      brightness = scale * 255;
      if (scale < 0.5 && word != nullptr) *word = 2;
      if (scale <= 0) {
        // Gone: kept at nothing, since a negative scale would draw the ship mirrored.
        scale = 0;
        brightness = 0;
        phase = 3;
        frame = 0;
      }
      break;
    default:
      break;
  }
  // The rings and streaks go on in every phase, also once the ship has shrunk away.
  if (effectCounter % 30 == 0) new EndingCircleTask(400, 300);
  if (effectCounter % 3 == 0 || effectCounter % 3 == 1) new EndingLightLineTask(400, 300);
  ++effectCounter;
  ++frame;
  DrawRegist();
}

void EndingTimeShipTask::Draw() {
  const int b = static_cast<int>(brightness);
  SetBrightness(b, b, b);
  BlitGraphicRectRotated(static_cast<int>(x), static_cast<int>(y), srcX, srcY, width, height, scale, 0, picture, 1,
                         0, 0);
  SetBrightness(255, 255, 255);
}

EndingCircleTask::EndingCircleTask(int cx, int cy) : Character(-1, cx, cy), birth(nextRingBirth++) {
  width = 0;
  hitShape = 0;
  drawLayer = 15;
  CharRegist(kScreenLayer);
}

void EndingCircleTask::Update() {
  width += 5;
  if (frame < 125) {
    const int s = frame / 25;
    // Whole steps per frame: each quotient is an integer division.
    red += redSteps[s] / 25;
    green += greenSteps[s] / 25;
    blue += blueSteps[s] / 25;
  }
  red = std::min(red, 206.0);
  green = std::min(green, 181.0);
  blue = std::min(blue, 255.0);
  if (width > 800) {
    dead = 1;
    return;
  }
  ++frame;
  EnterRingInAgeOrder(this);
}

void EndingCircleTask::Draw() {
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);
  for (int k = 4; k >= 0; --k) {
    const double dim = 1 + 0.5 * k;
    const ColorCode colour = MakeColor(static_cast<int>(red / dim), static_cast<int>(green / dim),
                                       static_cast<int>(blue / dim));
    // The first frames give the inner discs no radius; the renderer draws nothing for them.
    PaintCircle(cx, cy, width - 30 * (k + 1), colour, 1, 30);
  }
}

EndingLightLineTask::EndingLightLineTask(int cx, int cy) : Character(-1, cx, cy) {
  const Point p = RotatePoint(x, y - 500, x, y, RandomInt(360) * kPi / 180.0);
  const double dx = p.x - x, dy = p.y - y;
  const double length = std::sqrt(dx * dx + dy * dy);
  vx = dx / length * 4;
  vy = dy / length * 4;
  hitShape = 0;
  drawLayer = 14;
  CharRegist(kScreenLayer);
}

void EndingLightLineTask::Update() {
  x += vx;
  y += vy;
  if (x > 1200 || x < -400 || y > 1000 || y < -400) {
    dead = 1;
    return;
  }
  vx *= 1.1;
  vy *= 1.1;
  speed = std::sqrt(vx * vx + vy * vy);
  if (frame > 12) alpha = std::min(alpha + 2, 80);
  ++frame;
  DrawRegist();
}

void EndingLightLineTask::Draw() {
  SetBlendMode(kBlendAdd, alpha);
  const ColorCode white = MakeColor(255, 255, 255);
  for (int i = 1; i <= 6 && speed > i; ++i) {
    const int f = i;
    PaintLine(static_cast<int>(x - (7 - f) * vx), static_cast<int>(y - (7 - f) * vy), static_cast<int>(x + vx),
              static_cast<int>(y + vy), white, 2 * f);
  }
  SetBlendMode(kBlendNone, 0);
}
