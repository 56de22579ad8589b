// The boss's summoning beam.
#include "play/projectiles/SetAlienBeamTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/CrabalienTask.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/HarukalienTask.h"
#include "play/aliens/VaderienTask.h"

namespace {
// Update layer for RegisterOrDestroy; kBeamDrawList is the draw list the beam shows on, and the
// blink swaps it with drawLayer 0, which keeps the beam from being drawn.
constexpr int kBeamLayer = 8;
constexpr int kBeamDrawList = 2;
}  // namespace

SetAlienBeamTask* SetAlienBeamTask::Spawn(double x, double y, double targetX, double targetY, double speed,
                                          int type, MapData* map) {
  auto* beam = new SetAlienBeamTask(x, y, targetX, targetY, speed, type, map);
  // The count goes up only after registration succeeds, so a refused beam changes no count. It
  // uses beam->type, the type after the constructor's clamp: a raw type of 9 becomes 0 and counts
  // in bossSummonsA.
  if (!RegisterOrDestroy(beam, kBeamLayer)) return nullptr;
  ++CountOf(beam->type);
  return beam;
}

int32_t& SetAlienBeamTask::CountOf(int type) {
  // Types up to 2 use group A and all others use B; after the constructor's clamp only 0 to 6
  // arrive here.
  return type <= 2 ? StageState.bossSummonsA : StageState.bossSummonsB;
}

SetAlienBeamTask::SetAlienBeamTask(double px, double py, double tx, double ty, double speed, int t, MapData* m)
    : Character(-1, 0, 0), type(t < 0 || t >= kTypeCount ? 0 : t), targetX(tx), targetY(ty), ringX(px), ringY(py) {
  map = m;
  x = px;
  y = py;
  picture = CommonPictures::common;
  width = height = 40;
  srcX = 240;
  srcY = 360;
  hitShape = 0;
  drawLayer = kBeamDrawList;
  // The velocity is the unit direction times speed: from (0, 0) to (30, 40) the length is 50, so
  // speed 5 gives vx 3 and vy 4. With zero length the beam gets vy = speed, and Arrived() is
  // already true on the first update.
  const double dx = tx - px, dy = ty - py;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    vx = dx / length * speed;
    vy = dy / length * speed;
  } else {
    vx = 0;
    vy = speed;
  }
}

bool SetAlienBeamTask::Arrived() const {
  // An axis is done when it has no speed or the beam is on or past the target; the test runs
  // before the move, so the beam can overshoot by one step before the snap.
  const bool xDone = vx == 0 || (vx < 0 && targetX >= x) || (vx > 0 && targetX <= x);
  const bool yDone = vy == 0 || (vy < 0 && targetY >= y) || (vy > 0 && targetY <= y);
  return xDone && yDone;
}

void SetAlienBeamTask::MakeAlien() {
  // The spawn point is the centre minus 20, the top-left of a 40-pixel cell.
  const int ax = static_cast<int>(x) - 20, ay = static_cast<int>(y) - 20;
  switch (type) {
    case 0: HarukalienTask::Spawn(ax, ay, map, 1); break;
    case 1: DevilienTask::Spawn(ax, ay, map, 0); break;
    case 2: VaderienTask::Spawn(ax, ay, map); break;
    case 3: new NeolienTask(ax, ay, map, 1); break;
    case 4: GingalienTask::Spawn(ax, ay, map); break;
    case 5: CrabalienTask::Spawn(ax, ay, map); break;
    default: new NeolienTask(ax, ay, map, 0); break;
  }
}

void SetAlienBeamTask::Update() {
  // On arrival the beam stops, snaps to the grid plus 20 and restarts frame so the blink counts
  // from zero.
  if (phase == 0 && Arrived()) {
    vx = vy = 0;
    x = SnapToGrid(x) + 20;
    y = SnapToGrid(y) + 20;
    frame = 0;
    phase = 1;
  }
  if (phase == 1) {
    // Frames 0 to 119 blink in 3 hidden and 3 shown frames; frame 120 makes the alien and ends the
    // beam.
    if (frame < kBlinkFrames) {
      drawLayer = frame % 6 < 3 ? 0 : kBeamDrawList;
    } else if (frame == kBlinkFrames) {
      MakeAlien();
      dead = 1;
    }
  }
  x += vx;
  y += vy;
  // Four frames per cell, ping-ponging through 24 frames.
  static constexpr int kCells[6] = {240, 280, 320, 360, 320, 280};
  srcX = kCells[(frame / 4) % 6];
  spin -= M_PI / 24;
  // The ring loses 15 alpha and grows 2 pixels per update: 255 reaches 0 after 17 updates at
  // radius 34, then stays 0.
  if (ringAlpha >= 1) {
    ringAlpha -= 15;
    ringRadius += 2;
  } else {
    ringAlpha = 0;
  }
  ++frame;
  DrawRegist();
}

void SetAlienBeamTask::Draw() {
  BlitGraphicRectRotated(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, srcX, 360, 40, 40,
                         1.5, spin, picture, 1, 0, 0);
  if (ringAlpha > 0 && ringRadius > 0) {
    SetBlendMode(kBlendAdd, ringAlpha);
    PaintCircle(static_cast<int>(ringX) - ViewOffset.x, static_cast<int>(ringY) - ViewOffset.y,
                static_cast<int>(ringRadius), MakeColor(100, 100, 100), 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
}
