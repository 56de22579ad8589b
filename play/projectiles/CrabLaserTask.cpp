// The crab alien's beam.
#include "play/projectiles/CrabLaserTask.h"

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"

namespace {

constexpr int kHazardLayer = 7;
constexpr int kBeamDrawList = 10;

// Returns lo below the range, hi above it, and v otherwise.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

CrabLaserTask* CrabLaserTask::Fire(int x, int y, int direction, MapData* map, int32_t* ownerState) {
  auto* beam = new CrabLaserTask(x, y, direction, map, ownerState);
  // RegisterOrDestroy frees the beam when the hazard layer is full.
  return RegisterOrDestroy(beam, kHazardLayer) ? beam : nullptr;
}

CrabLaserTask::CrabLaserTask(int px, int py, int direction, MapData* m, int32_t* state)
    : Character(-1, px, py), ownerState(state), endX(px), endY(py) {
  map = m;
  facing = direction;
  hitShape = 0;  // harmless while warming up
  hitX = hitY = 0;
  drawLayer = kBeamDrawList;

  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  // Counts tiles to the first wall from the crab's centre, in view coordinates. Without a layer
  // the count is 0.
  const int tiles = layer != nullptr ? layer->DistanceToWall(px - ViewOffset.x, py - ViewOffset.y, direction) : 0;
  const int d = tiles * 40;
  // The near edge of the first wall tile along the beam.
  switch (direction) {
    // Going up or left the wall tile lies at the far end of d. Adding 40 moves the end to that
    // tile's near side, the edge facing the crab.
    case kDirUp: endY = SnapToGrid(py - d + 40); break;
    case kDirDown: endY = SnapToGrid(py + d); break;
    case kDirLeft: endX = SnapToGrid(px - d + 40); break;
    case kDirRight: endX = SnapToGrid(px + d); break;
    default: break;
  }
  // Keeps the end inside the play area even when no wall was found.
  endX = Clamp(endX, 40, 800);
  endY = Clamp(endY, 80, 600);
  // The beam's hit segment is stored as the vector from its start to its end.
  hitW = endX - px;
  hitH = endY - py;
}

CrabLaserTask::~CrabLaserTask() {
  // Clears the owner's link only if it still points at this beam, so a link already pointing
  // elsewhere is not wiped.
  if (ownerLink_ != nullptr && *ownerLink_ == this) *ownerLink_ = nullptr;
}

void CrabLaserTask::OwnerGone() {
  ownerState = nullptr;
  ownerLink_ = nullptr;
  dead = 1;
}

void CrabLaserTask::Update() {
  // A beam without an owner reads -1 and is removed in this same update.
  const int32_t state = ownerState != nullptr ? *ownerState : -1;
  if (phase == kWarmingUp) {
    // While warming, the thickness rises at frame%8 == 0 and falls at 4, so it pulses between 2
    // and 3.
    if (frame % 8 == 0) ++thickness;
    if (frame % 8 == 4) --thickness;
    // Draw list 0 hides the beam on two of every four frames.
    drawLayer = frame % 4 >= 2 ? kBeamDrawList : 0;  // it blinks
    if (state == 1) {
      frame = 0;
      phase = kFiring;
      hitShape = kHitSegment;
      drawLayer = kBeamDrawList;
      thickness = 3;
    }
  }
  // Not an else: on the frame it starts firing this block runs too, so thickness goes from 3 to 4
  // at once. After that it climbs to 7 over frames 1..3 and falls back to 3 over 4..7.
  if (phase == kFiring) {
    if (state == 2) dead = 1;
    if (frame % 8 > 3) {
      --thickness;
    } else {
      ++thickness;
    }
  }
  if (state < 0 || StageState.hp < 1) dead = 1;
  ++frame;
  DrawRegist();
}

void CrabLaserTask::Draw() {
  const int ox = static_cast<int>(x) - ViewOffset.x, oy = static_cast<int>(y) - ViewOffset.y;
  const int ex = endX - ViewOffset.x, ey = endY - ViewOffset.y;
  const int t = thickness;
  const ColorCode colour = MakeColor(231, 48, 112);
  SetBlendMode(kBlendAdd, 250);
  PaintLine(ox, oy, ex, ey, colour, t);
  PaintCircle(ox, oy, 3 * t, colour, 1, 1);
  PaintCircle(ox, oy, 2 * t, colour, 1, 1);
  // Only a firing beam gets the thicker lines and the glow at both ends.
  if (hitShape == kHitSegment) {
    PaintLine(ox, oy, ex, ey, colour, 2 * t);
    PaintLine(ox, oy, ex, ey, colour, 3 * t);
    PaintCircle(ox, oy, 4 * t, colour, 1, 1);
    PaintCircle(ex, ey, 3 * t, colour, 1, 1);
    PaintCircle(ex, ey, 2 * t, colour, 1, 1);
    PaintCircle(ex, ey, 4 * t, colour, 1, 1);
  }
  SetBlendMode(kBlendNone, 0);
}
