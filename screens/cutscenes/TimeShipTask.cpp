// The time ship: arrival flashes, descent, the door opening, the barrage it lands under, the damaged
// picture and the lift-off; its door ramp; and the parked ship of the later cutscenes.
#include "screens/cutscenes/TimeShipTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/PlayerTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "screens/cutscenes/DemoBulletTask.h"
#include "screens/cutscenes/TimeShipLayout.h"

namespace {

constexpr int kTaskLayer = 8;
constexpr int kCastLayer = 1;  // the scripted players' update layer
constexpr int kShipList = 6;
constexpr int kRampList = 14;
// Drawn before the ramp and the ship: a figure inside the hull, hidden by the hull and, behind the
// doorway, by the ramp's lit inside.
constexpr int kInsideList = kRampList + 1;
constexpr int kAtTheDoorList = kShipList - 1;  // drawn over the ship
using time_ship::kDoorCell;
using time_ship::kDoorOpenCellX;
using time_ship::kDoorX;
using time_ship::kDoorY;
constexpr int32_t kBarrageLoopStart = 62;
constexpr int32_t kBarrageLoopEnd = 250;
constexpr int32_t kBarrageFireUntil = 200;
constexpr double kShotSpeed = 12.0;

GraphicHandle ShipPicture(const MapData* map) { return map != nullptr ? map->FindGraphic("timeship") : 0; }

bool StartsLanded(const MapData* map) { return map != nullptr && (map->kind == 250 || map->kind == 262); }

}  // namespace

// ---- TimeShipTask --------------------------------------------------------------------------------------

TimeShipTask::TimeShipTask(int32_t* word, MapData* sceneMap) : Character(-1, 0, 0), progress(word) {
  map = sceneMap;
  hitShape = 0;
  x = 240;
  y = 0;
  picture = ShipPicture(map);
  width = 160;
  height = 200;
  drawLayer = kShipList;
  if (StartsLanded(map)) {
    y = landY;
    glow = 0;
    doorCellX = kDoorOpenCellX;
    phase = TimeShipPhase::Landed;
  }
  CharRegist(kTaskLayer);
}

void TimeShipTask::Update() {
  whiteFlash = 0;
  switch (phase) {
    case TimeShipPhase::Arrival: Arrive(); break;
    case TimeShipPhase::Descent: Descend(); break;
    case TimeShipPhase::Landed: StandLanded(); break;
    case TimeShipPhase::LiftOff: LiftOff(); break;
    case TimeShipPhase::Departure: Depart(); break;
    default: break;  // damaged: it stays as it is
  }
  LayTheCastAtTheDoor();
  ++frame;
  DrawRegist();
}

// The cast step out of the side door, and back in. A standing figure's head is higher than the door's
// cell, so no opening of the hull could show it whole without a hole over the door that the shut door
// cannot close; and an opening that the door's frame closes all round would cut whoever walks out through
// it. So while the ship stands open, a figure at the door's height is hidden inside the hull, drawn over
// the ship from where its cell lies in the door's cell to where it is clear of the hull, and back in its
// own list after (and once the ship leaves that phase). Drawn whole in the doorway and over the wall
// beside it, it never shows cut: neither legs only nor sliding through the wall. The figures move before
// the ship in a frame, so what is set here shows from their next step on.
void TimeShipTask::LayTheCastAtTheDoor() {
  const int left = static_cast<int>(x), right = left + width;
  const int doorLeft = left + kDoorX, doorTop = static_cast<int>(y) + kDoorY;
  const UpdateLayer& cast = UpdateLayers[kCastLayer];
  for (int i = 0; i < cast.count; ++i) {
    PlayerTask* figure = dynamic_cast<PlayerTask*>(cast.tasks[i]);
    if (figure == nullptr || figure->scripted == 0) continue;
    const int fx = static_cast<int>(figure->x), fy = static_cast<int>(figure->y);
    const bool atDoorHeight =
        phase == TimeShipPhase::Landed && fy + figure->height > doorTop && fy < doorTop + kDoorCell;
    if (atDoorHeight && fx >= doorLeft && fx < right) {
      figure->drawLayer = kAtTheDoorList;
    } else if (atDoorHeight && fx + figure->width > left && fx < doorLeft) {
      figure->drawLayer = kInsideList;
    } else if (figure->drawLayer == kAtTheDoorList || figure->drawLayer == kInsideList) {
      figure->drawLayer = PlayerTask::kDrawList;
    }
  }
}

void TimeShipTask::Arrive() {
  if (frame == 0) PlaySe(SoundEffect::TimeSlip);
  if (frame >= 144 && frame <= 176 && frame % 4 == 0) whiteFlash = 1;
  if (frame == 180) {
    PlaySe(SoundEffect::Warp);
    phase = TimeShipPhase::Descent;
    frame = 0;
  }
}

void TimeShipTask::Descend() {
  if (frame < 100) {
    glow -= 5;
    if (glow < 0) glow = 0;
    shadowAlpha = ShadowFromGlow();
  } else if (y < landY) {
    y += 2;
    if (y >= landY) {
      y = landY;
      PlaySe(SoundEffect::Land);
      shadowAlpha = 0;
    }
  }
  if (frame == 250) {
    new TimeShipDoorBottomTask(static_cast<int>(x) + kDoorX, static_cast<int>(y) + kDoorY, &phase, map);
    PlaySe(SoundEffect::Door);
  }
  if (frame >= 251 && frame % 4 == 0) {
    doorCellX += kDoorCell;
    if (doorCellX >= kDoorOpenCellX) {
      phase = TimeShipPhase::Landed;
      frame = 0;
    }
  }
}

void TimeShipTask::StandLanded() {
  if (frame == 0 && StartsLanded(map)) {
    new TimeShipDoorBottomTask(static_cast<int>(x) + kDoorX, static_cast<int>(y) + kDoorY, &phase, map);
  }
  if (frame == 60) {
    *progress = 2;
    return;
  }
  switch (*progress) {
    case 3:
      FireBarrage();
      break;
    case 4:
      srcX = 160;
      width = 180;
      shadowAlpha = ShadowFromGlow();
      phase = TimeShipPhase::Damaged;
      frame = 0;
      break;
    case 5:
      if (frame % 4 == 0) {
        if (doorCellX == kDoorOpenCellX) PlaySe(SoundEffect::Door);
        doorCellX -= kDoorCell;
        if (doorCellX <= 0) {
          doorCellX = 0;
          phase = TimeShipPhase::LiftOff;
          frame = 0;
        }
      }
      break;
    default:
      break;
  }
}

// Bullets and lasers come in at 45 degrees from the upper right at random points on the hull, and burst
// there; they hurt nobody.
void TimeShipTask::FireBarrage() {
  if (frame > kBarrageLoopEnd) {
    frame = kBarrageLoopStart;
    drawLayer = 12;
  }
  if (frame >= kBarrageFireUntil) return;
  const bool bullet = frame % 10 == 0;
  const bool laser = !bullet && frame % 26 == 0;
  if (!bullet && !laser) return;
  const int tx = static_cast<int>(x) + 20 + RandomInt(120);
  const int ty = static_cast<int>(y) + 20 + RandomInt(150);
  const double d = y + 200;
  if (bullet) {
    new DemoBulletTask(tx + d, ty - d, tx, ty, kShotSpeed, map);
    PlaySe(SoundEffect::Bullet);
  } else {
    // A beam that bursts on the hull; outside the collision layers it hurts nobody.
    LaserBulletTask::SpawnToTarget(static_cast<int>(tx + d), static_cast<int>(ty - d), tx, ty, map, kShotSpeed);
    PlaySe(SoundEffect::Laser);
  }
}

void TimeShipTask::LiftOff() {
  if (frame < 90) return;
  if (frame == 90) {
    PlaySe(SoundEffect::TimeSlip);
    shadowAlpha = ShadowFromGlow();
    FadeOutTune(3000);
  }
  if (y > 40) {
    y -= 1;
  } else {
    phase = TimeShipPhase::Departure;
    frame = 0;
  }
}

void TimeShipTask::Depart() {
  if (frame < 40) {
    if (frame % 4 == 0) whiteFlash = 1;
    glow = frame % 4 <= 1 ? 255 : 0;
  } else if (frame == 40) {
    PlaySe(SoundEffect::Warp);
    dead = 1;
    *progress = 15;
  }
}

void TimeShipTask::Draw() {
  if (phase >= TimeShipPhase::Descent) {
    const int sx = static_cast<int>(x) - ViewOffset.x;
    const int sy = static_cast<int>(y) - ViewOffset.y;
    SetBlendMode(kBlendAlpha, shadowAlpha);
    BlitGraphicRect(sx, landY - ViewOffset.y, srcX, 200, width, height, picture, 1, 0, 0);
    SetBlendMode(kBlendNone, 0);
    const int passes = glow >= 1 ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      if (pass == 1) SetBlendMode(kBlendAdd, glow);
      BlitGraphicRect(sx, sy, srcX, srcY, width, height, picture, 1, flipX, 0);
      BlitGraphicRect(sx + kDoorX, sy + kDoorY, doorCellX, time_ship::kDoorRowY, kDoorCell, kDoorCell, picture, 1,
                      0, 0);
      if (srcX == 0) {
        BlitGraphicRect(sx + time_ship::kHatchX, sy + time_ship::kHatchY, hatchCellX, time_ship::kHatchCellY,
                        time_ship::kHatchWidth, time_ship::kHatchHeight, picture, 1, 0, 0);
      }
    }
    SetBlendMode(kBlendNone, 0);
  }
  if (whiteFlash) {
    SetBlendMode(kBlendAdd, 40);
    PaintRectangle(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
    SetBlendMode(kBlendNone, 0);
  }
}

// ---- TimeShipDoorBottomTask ----------------------------------------------------------------------------

TimeShipDoorBottomTask::TimeShipDoorBottomTask(int rampX, int rampY, const int32_t* phaseOfShip, MapData* sceneMap)
    : Character(-1, rampX, rampY), shipPhase(phaseOfShip) {
  map = sceneMap;
  hitShape = 0;
  picture = ShipPicture(map);
  srcX = time_ship::kRampCellX;
  srcY = time_ship::kRampCellY;
  width = kDoorCell;
  height = kDoorCell;
  drawLayer = kRampList;
  CharRegist(kTaskLayer);
}

void TimeShipDoorBottomTask::Update() {
  if (*shipPhase > TimeShipPhase::Landed) dead = 1;
  ++frame;
  DrawRegist();
}

// ---- TimeShip2Task -------------------------------------------------------------------------------------

TimeShip2Task::TimeShip2Task(int, int, MapData* sceneMap) : Character(-1, 240, 200) {
  map = sceneMap;
  hitShape = 0;
  picture = ShipPicture(map);
  srcX = 160;
  width = 180;
  height = 200;
  drawLayer = 14;
  CharRegist(kTaskLayer);
}

void TimeShip2Task::Update() {
  ++frame;
  DrawRegist();
}

void TimeShip2Task::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  SetBlendMode(kBlendAlpha, 80);
  BlitGraphicRect(sx, sy, 160, 200, 180, 200, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
  BlitGraphicRect(sx, sy, 160, 0, 180, 200, picture, 1, 0, 0);
}
