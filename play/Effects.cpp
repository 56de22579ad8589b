// The visual effect tasks.
#include "play/Effects.h"

#include <cmath>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

// Each effect below registers in this update layer except afterimages, which pick theirs with
// ChooseLayer.
constexpr int kEffectLayer = 8;

// Moves a velocity `step` toward zero; a value near zero alternates around it, and zero stays still.
double TowardZero(double v, double step) {
  if (v > 0) return v - step;
  if (v < 0) return v + step;
  return 0;
}

// World to screen: truncates, then subtracts the view offset that the shake task moves.
int ScreenX(double x) { return static_cast<int>(x) - ViewOffset.x; }
int ScreenY(double y) { return static_cast<int>(y) - ViewOffset.y; }

}  // namespace

void DrawGroundShadow(int screenX, int screenY) {
  // Alpha 80 softens the shadow; the blend is reset afterwards so later draws are unaffected.
  SetBlendMode(kBlendAlpha, 80);
  BlitGraphicRect(screenX, screenY + 20, 360, 20, 40, 20, CommonPictures::common, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}

// Sets everything but registration, so the public constructor and Spawn can each register in their
// own way.
AfterimageTask::AfterimageTask(Unregistered, int x, int y, int w, int h, int sx, int sy, int pic, int mode, int a,
                               int life)
    : Character(-1, x, y), frames(life), alpha(a), blendMode(mode), startAlpha(a) {
  width = w;
  height = h;
  srcX = sx;
  srcY = sy;
  picture = pic;
  // An afterimage lasting until the scene ends draws in list 5, a timed one in list 10.
  drawLayer = frames < 0 ? 5 : 10;
  hitShape = 0;
}

AfterimageTask::AfterimageTask(int x, int y, int w, int h, int sx, int sy, int pic, int mode, int a, int life)
    : AfterimageTask(Unregistered{}, x, y, w, h, sx, sy, pic, mode, a, life) {
  CharRegist(ChooseLayer());
}

AfterimageTask* AfterimageTask::Spawn(int x, int y, int w, int h, int sx, int sy, int pic, int mode, int a,
                                      int life) {
  auto* afterimage = new AfterimageTask(Unregistered{}, x, y, w, h, sx, sy, pic, mode, a, life);
  // When the chosen layer refuses the task it is destroyed and the caller gets nullptr.
  return RegisterOrDestroy(afterimage, ChooseLayer()) ? afterimage : nullptr;
}

int AfterimageTask::ChooseLayer() {
  // Keep layer 8 free for other effects and screens: overflow into layers 9 to 12.
  if (UpdateLayers[8].count < 750) return 8;
  // When every overflow layer is at 799, 12 is still returned and registration there may be
  // refused.
  for (int l = 9; l <= 12; ++l) {
    if (UpdateLayers[l].count < 799) return l;
  }
  return 12;
}

void AfterimageTask::Update() {
  // A lifetime of 0 would divide by zero; such an afterimage simply ends at once.
  if (frames >= 0) {
    // A linear fade: startAlpha 200 over 20 frames drops 10 a frame; integer division truncates,
    // so 100 over 30 drops 3 a frame and ends at 10.
    if (frames > 0) alpha -= startAlpha / frames;
    if (alpha < 0) alpha = 0;
    if (frame >= frames) {
      drawLayer = 0;
      dead = 1;
    }
  }
  ++frame;
  DrawRegist();
}

void AfterimageTask::Draw() {
  SetBlendMode(blendMode, alpha);
  BlitGraphicRect(ScreenX(x), ScreenY(y), srcX, srcY, width, height, picture, 1, flipX, 0);
  SetBlendMode(0, 0);
}

DigEffectTask::DigEffectTask(double px, double py, double dx, double dy, MapData* m) : Character(-1, 0, 0) {
  x = px;
  y = py;
  vx = dx;
  vy = dy;
  map = m;
  picture = CommonPictures::common;
  srcX = 360;
  srcY = 0;
  width = height = 20;
  hitShape = 0;
  // Turns the sprite by a quarter turn chosen from the velocity's signs; any zero component falls
  // to the last case.
  if (vx < 0 && vy < 0) {
    rotation = 0;
  } else if (vx > 0 && vy < 0) {
    rotation = M_PI / 2;
  } else if (vx > 0 && vy > 0) {
    rotation = M_PI;
  } else {
    rotation = 3 * M_PI / 2;
  }
  drawLayer = 10;
  CharRegist(kEffectLayer);
}

void DigEffectTask::Update() {
  x += vx;
  y += vy;
  vx = TowardZero(vx, 0.2);
  vy = TowardZero(vy, 0.2);
  // From 255 at 20 a frame, alpha is 15 after 12 updates and goes below 0 on the 13th.
  alpha -= 20;
  if (alpha < 0) {
    alpha = 0;
    dead = 1;
  }
  ++frame;
  DrawRegist();
}

void DigEffectTask::Draw() {
  SetBlendMode(1, alpha);
  BlitGraphicRectRotated(ScreenX(x), ScreenY(y), srcX, srcY, width, height, 1.0, rotation, picture, 1, 0, 0);
  SetBlendMode(0, 0);
}

RubbleEffectTask::RubbleEffectTask(double px, double py, double dx, double dy, MapData* m) : Character(-1, 0, 0) {
  map = m;
  // Map kind 131 picks the ufo2 sheet here and the slower fade in Update.
  const bool bossStage = m != nullptr && m->kind == 131;
  picture = m != nullptr ? m->FindGraphic(bossStage ? "ufo2" : "ufo") : 0;
  srcX = 180 + 20 * RandomInt(1);
  srcY = 40 + 20 * RandomInt(1);
  width = height = 20;
  // Moves up and left by half the 20-pixel sprite so the given point becomes its centre.
  x = px - 10;
  y = py - 10;
  vx = dx;
  vy = dy;
  hitShape = 0;
  drawLayer = 10;
  CharRegist(kEffectLayer);
}

void RubbleEffectTask::Update() {
  x += vx;
  y += vy;
  vx = TowardZero(vx, 0.1);
  vy = TowardZero(vy, 0.1);
  // From 255, 10 a frame ends the debris on its 26th update, 5 a frame on its 52nd.
  alpha -= (map != nullptr && map->kind == 131) ? 5 : 10;
  if (alpha < 0) {
    alpha = 0;
    dead = 1;
  }
  ++frame;
  DrawRegist();
}

void RubbleEffectTask::Draw() {
  SetBlendMode(1, alpha);
  BlitGraphicRect(ScreenX(x), ScreenY(y), srcX, srcY, width, height, picture, 1, flipX, 0);
  SetBlendMode(0, 0);
}

ExplodeEffectTask::ExplodeEffectTask(double px, double py) : Character(-1, 0, 0) {
  x = px;
  y = py;
  picture = CommonPictures::common;
  srcX = 0;
  srcY = 80;
  width = height = 80;
  vx = 0.25;  // the growth rate
  hitShape = 0;
  drawLayer = 8;
  CharRegist(kEffectLayer);
}

void ExplodeEffectTask::Update() {
  scale += vx;
  // Growth slows by 0.02 a frame, 0.25, 0.23 and on, so the fade starts on the eighth update and
  // alpha 40 reaches 0 on the eleventh.
  vx = vx > 0 ? vx - 0.02 : 0;
  if (vx < 0.1) {
    alpha -= 10;
    if (alpha < 1) dead = 1;
  }
  ++frame;
  DrawRegist();
}

void ExplodeEffectTask::Draw() {
  for (int i = 0; i < 8; ++i) {
    SetBlendMode(2, alpha);
    BlitGraphicRectRotated(ScreenX(x), ScreenY(y), srcX, srcY, width, height, scale, 0, picture, 1, 0, 0);
  }
  SetBlendMode(0, 0);
}

ExplodeSmallEffectTask::ExplodeSmallEffectTask(int px, int py, int count, int list)
    : Character(-1, px, py), remaining(count) {
  picture = CommonPictures::common;
  srcX = 80;
  srcY = 220;
  width = height = 40;
  hitShape = 0;
  drawLayer = list;
  CharRegist(kEffectLayer);
}

void ExplodeSmallEffectTask::Update() {
  if (remaining < 1) {
    dead = 1;
    return;
  }
  // One 40-pixel cell per odd frame: 80 to 320 in six steps, the last on frame 11.
  if (frame % 2 == 1 && srcX < 320) srcX += 40;
  // At frame 8 a burst with one less count starts at a random spot nearby, so a count of n makes n
  // + 1 tasks, the last ending on its first update without drawing.
  if (frame == 8) {
    const int nx = static_cast<int>(x + RandomInt(80) - 40);
    const int ny = static_cast<int>(y + RandomInt(80) - 40);
    new ExplodeSmallEffectTask(nx, ny, remaining - 1, 8);
    spawned = 1;
  }
  // Ends on frame 11, after passing the chain on at frame 8; the cell at 320 is never drawn.
  if (spawned && srcX >= 320) dead = 1;
  ++frame;
  if (srcX < 320) DrawRegist();
}

void ExplodeSmallEffectTask::Draw() {
  // Shifted by 20 so the 40-pixel sprite is centred on the point.
  BlitGraphicRect(ScreenX(x) - 20, ScreenY(y) - 20, srcX, srcY, width, height, picture, 1, 0, 0);
}

FlashScreenTask::FlashScreenTask(int hold) : Character(-1, 0, 0), holdFrames(hold) {
  hitShape = 0;
  drawLayer = 2;
  CharRegist(kEffectLayer);
}

void FlashScreenTask::Update() {
  // Full white holds for holdFrames + 1 frames, then halves each frame, 127, 63, 31, 15, 7, and
  // ends below 10.
  if (frame > holdFrames) {
    intensity /= 2;
    if (intensity < 10) dead = 1;
  }
  ++frame;
  DrawRegist();
}

void FlashScreenTask::Draw() {
  SetBlendMode(2, intensity);
  PaintFilledRectangle(0, 0, 800, 600, MakeColor(255, 255, 255));
  SetBlendMode(0, 0);
}

ShakeScreenTask::ShakeScreenTask(int frames, int strength, MapData* m)
    : Character(-1, 0, 0), duration(frames), amplitude(2 * strength) {
  map = m;
  hitShape = 0;
  drawLayer = 0;
  CharRegist(kEffectLayer);
}

void ShakeScreenTask::Update() {
  if (map == nullptr) {
    dead = 1;
    return;
  }
  // At the end the camera goes back to 20, 20; before that it is moved only on even frames.
  if (frame >= duration) {
    map->SetCamera(20, 20);
    dead = 1;
  } else if (frame % 2 == 0) {
    const int a = RandomInt(amplitude);
    const int b = RandomInt(amplitude);
    map->SetCamera(b - amplitude / 2 + 20, a - amplitude / 2 + 20);
  }
  // ViewOffset follows the camera every frame, shifting every draw that subtracts it.
  ViewOffset.x = map->cameraX;
  ViewOffset.y = map->cameraY;
  ++frame;
}
