// The fire shots.
#include "play/projectiles/FireBulletTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/projectiles/FireTask.h"

namespace {

constexpr int kShotLayer = 8;
constexpr int kShotSize = 20;
constexpr int kCutsceneMapKind = 206;

// The cell of a fire shot, two cells alternating every 4 frames.
int ShotCell(int32_t frame) { return 360 + 20 * ((frame / 4) % 2); }

// The landing tile blinking red, then the shot's cell centred on its position.
void DrawFireShot(const Character& shot, double targetX, double targetY, bool showTarget) {
  // The target square, 40 pixels wide, blinks on two of every four frames.
  if (showTarget && shot.frame % 4 < 2) {
    const int tx = static_cast<int>(targetX) - ViewOffset.x, ty = static_cast<int>(targetY) - ViewOffset.y;
    SetBlendMode(kBlendAdd, 180);
    PaintFilledRectangle(tx - 20, ty - 20, tx + 20, ty + 20, MakeColor(255, 0, 0));
    SetBlendMode(kBlendNone, 0);
  }
  BlitGraphicRect(static_cast<int>(shot.x) - kShotSize / 2 - ViewOffset.x,
                  static_cast<int>(shot.y) - kShotSize / 2 - ViewOffset.y, shot.srcX, shot.srcY, kShotSize,
                  kShotSize, shot.picture, 1, 0, 0);
}

void SetUpFireShot(Character& shot, MapData* map) {
  shot.map = map;
  shot.picture = CommonPictures::common;
  shot.width = shot.height = kShotSize;
  shot.srcX = 360;
  shot.srcY = 40;
  // A hitShape of 0 makes the shot itself harmless; only the fire it starts on landing matters.
  shot.hitShape = 0;
  shot.drawLayer = 6;
}

}  // namespace

// ---- FireBulletTask --------------------------------------------------------------------------------

FireBulletTask* FireBulletTask::Start(double x, double y, double tx, double ty, MapData* map) {
  auto* shot = new FireBulletTask(x, y, tx, ty, map);
  // RegisterOrDestroy frees the shot when the layer is full.
  return RegisterOrDestroy(shot, kShotLayer) ? shot : nullptr;
}

FireBulletTask::FireBulletTask(double px, double py, double tx, double ty, MapData* m)
    : Character(-1, 0, 0), startX(px), startY(py), targetX(tx), targetY(ty) {
  x = px;
  y = py;
  // Shared setup comes after x and y are set. A cutscene map then overrides the draw list.
  SetUpFireShot(*this, m);
  // Cutscene maps draw it over their actors.
  if (m != nullptr && m->kind >= kCutsceneMapKind) drawLayer = 5;
}

void FireBulletTask::Update() {
  if (phase == kWarning) {
    // The shot waits on its start point, with the target blinking, for kWarningFrames before it
    // flies.
    if (frame == kWarningFrames) {
      PlaySe(SoundEffect::Bullet);
      frame = 0;
      phase = kFlight;
    }
  } else {
    // Straight-line interpolation. Example: at frame kFlightFrames / 2 the shot is at the midpoint
    // of start and target.
    x = startX + (targetX - startX) * frame / kFlightFrames;
    y = startY + (targetY - startY) * frame / kFlightFrames;
    if (frame == kFlightFrames) {
      // It lands even on a tile that burns already.
      PlaySe(SoundEffect::Fire);
      // The fire's top-left lies 20 pixels up and left of the target, matching the square drawn in
      // DrawFireShot.
      FireTask::Start(static_cast<int>(targetX) - 20, static_cast<int>(targetY) - 20, map);
      dead = 1;
    }
  }
  srcX = ShotCell(frame);
  ++frame;
  DrawRegist();
}

void FireBulletTask::Draw() { DrawFireShot(*this, targetX, targetY, true); }

// ---- FireBulletBandelTask --------------------------------------------------------------------------

FireBulletBandelTask* FireBulletBandelTask::Start(double x, double y, double tx, double ty, MapData* map) {
  auto* flame = new FireBulletBandelTask(x, y, tx, ty, map);
  return RegisterOrDestroy(flame, kShotLayer) ? flame : nullptr;
}

FireBulletBandelTask::FireBulletBandelTask(double px, double py, double tx, double ty, MapData* m)
    : Character(-1, 0, 0), targetX(tx), targetY(ty) {
  x = px;
  y = py;
  SetUpFireShot(*this, m);
  if (const LayerData* layer = m != nullptr ? m->PlayingLayer() : nullptr) {
    // Stores the target tile once, so the landing can check for fire there. It stays at its
    // default when there is no layer.
    targetTile = layer->TileIndex(static_cast<int>(tx) - ViewOffset.x, static_cast<int>(ty) - ViewOffset.y);
  }
}

void FireBulletBandelTask::Update() {
  if (phase == kRising) {
    // Rises at kSpeed until kRiseFrames, then jumps to 600 pixels above the target and falls
    // straight down on it.
    vy = -kSpeed;
    if (frame == kRiseFrames) {
      x = targetX;
      y = targetY - 600;
      vy = kSpeed;
      falling = 1;
      frame = 0;
      phase = kFalling;
    }
  } else if (frame > kRiseFrames || y >= targetY) {
    PlaySe(SoundEffect::Fire);
    const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
    const bool burning = layer != nullptr && targetTile >= 0 && layer->burning[targetTile] != 0;
    // Unlike FireBulletTask, it starts no fire on a tile that is already burning.
    if (!burning) FireTask::Start(static_cast<int>(targetX) - 20, static_cast<int>(targetY) - 20, map);
    dead = 1;
    // Returns before DrawRegist, so nothing is drawn on the landing frame.
    return;
  }
  y += vy;
  srcX = ShotCell(frame);
  ++frame;
  DrawRegist();
}

// The target square shows only during the fall, not while the shot rises.
void FireBulletBandelTask::Draw() { DrawFireShot(*this, targetX, targetY, falling != 0); }
