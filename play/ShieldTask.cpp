// The shield and its gauge.
#include "play/ShieldTask.h"

#include <initializer_list>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/PlayerTask.h"

namespace {

// Full ring radius in pixels; also the radius of the hit circle (hitW).
constexpr int kMaxRadius = 35;
// Radius change per frame: the ring opens fully in 6 frames and closes just as fast.
constexpr int kStep = 6;

}  // namespace

ShieldTask::ShieldTask(MapData* m, int32_t* word) : Character(-1, 0, 0), command(word) {
  map = m;
  scriptedOwner = word != nullptr ? 1 : 0;
  picture = LoadGraphicFile("./data/graphics/gauge1.png", 0);
  fillPicture = LoadGraphicFile("./data/graphics/gauge2.png", 0);
  emptyPicture = LoadGraphicFile("./data/graphics/gauge3.png", 0);
  width = 0;
  hitShape = 0;
  hitX = hitY = 0;
  hitW = kMaxRadius;
  // An open shield drains the full gauge in drainFrames frames: 100 for Kebiishi, 150 for the
  // others. Cheat 5 cuts the wait before recharging to 40 frames.
  drainFrames = RunState.character == Kebiishi ? 100.0 : 150.0;
  rechargeDelay = CheatFlags[5] ? 40 : 120;
  x = StageState.playerX + 20;
  y = StageState.playerY + 20;
  drawLayer = 7;
  CharRegist(5);
}

// Clears the owner's pointer so the player does not detach a freed shield, then releases each
// picture with a positive handle.
ShieldTask::~ShieldTask() {
  if (owner != nullptr) owner->shield = nullptr;
  for (int32_t pic : {picture, fillPicture, emptyPicture}) {
    if (pic > 0) ReleaseGraphic(pic);
  }
}

void ShieldTask::Detach() {
  command = nullptr;
  owner = nullptr;
}

void ShieldTask::Update() {
  StageState.shieldBlocked = hitResult == 6 ? 1 : 0;
  hitResult = -1;

  // A scripted player's shield follows that player's word; once the player is gone, nothing is held.
  int32_t word = 0;
  if (scriptedOwner) {
    word = command != nullptr ? *command : 0;
  } else {
    word = InputState.word;
  }
  const bool held = (word & KeyConfig.padShield) != 0;

  // Opening needs the ability, gauge left and the key held; the live player must also be alive.
  // The sound plays only on the first frame of opening.
  if (RunState.shieldUnlocked != 0 && (scriptedOwner || StageState.alive != 0) && gauge > 0 && held) {
    if (width == 0) PlaySe(SoundEffect::Shield);
    width += kStep;
    if (width > kMaxRadius) width = kMaxRadius;
  }
  if (gauge <= 0 || !held) {
    width -= kStep;
    if (width < 0) width = 0;
  }

  // Closed: after rechargeWait runs out, the gauge refills by 0.5 a frame (200 frames from empty),
  // and the meter fades out once it is full.
  if (width < 1) {
    hitShape = 0;
    if (rechargeWait > 0) --rechargeWait;
    if (rechargeWait == 0) {
      gauge += CheatFlags[5] ? 2.0 : 0.5;
      if (gauge > 100) gauge = 100;
    }
    if (gauge >= 99.99) {
      gaugeAlpha -= 10;
      if (gaugeAlpha < 0) gaugeAlpha = 0;
    }
  } else {
    gauge -= 100.0 / drainFrames;
    if (gauge < 0) gauge = 0;
    if (width > 10) hitShape = kHitCircle;
    rechargeWait = rechargeDelay;
    gaugeAlpha = 255;
    // The ring colour moves from 133/33 at an empty gauge to 33/133 at a full one.
    red = 133 - static_cast<int>(gauge);
    green = 33 + static_cast<int>(gauge);
    blue = 45;
  }

  // Counts frames with the gauge below 1, which drives the blink in Draw.
  if (static_cast<int>(gauge) != 0) {
    emptyFrames = 0;
  } else {
    ++emptyFrames;
  }

  x = StageState.playerX + 20;
  y = StageState.playerY + 20;
  DrawRegist();
}

void ShieldTask::Draw() {
  if (StageState.hp <= 0) return;
  const int cx = static_cast<int>(x) - ViewOffset.x;
  const int cy = static_cast<int>(y) - ViewOffset.y;
  if (width > 0) {
    int strength = 10 * width - 100;
    for (int n = width; n >= 11; --n, strength -= 10) {
      SetBlendMode(kBlendAdd, strength < 0 ? 0 : strength);
      PaintCircle(cx, cy, n, MakeColor(red, green, blue), 0, 2);
    }
    SetBlendMode(kBlendNone, 0);
  }
  if (gaugeAlpha > 0) {
    SetBlendMode(kBlendAlpha, gaugeAlpha);
    // Once emptied, the empty picture shows on 6 of every 8 frames.
    const bool showEmpty = emptyFrames >= 1 && emptyFrames % 8 >= 2;
    BlitGraphicGauge(cx, cy - 3, 65, showEmpty ? emptyPicture : picture, 35);
    BlitGraphicGauge(cx, cy - 3, 65, fillPicture, 65 - 0.3 * gauge);
    SetBlendMode(kBlendNone, 0);
  }
}
