// The cutscene UFO: its set-up by map kind, its phases on the script's orders, and its draw.
#include "screens/cutscenes/DemoUfoTask.h"

#include <cmath>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "screens/cutscenes/DemoBulletTask.h"

namespace {

// This is the length of the script's slots array, and it bounds both words the constructor takes.
constexpr int kSlotCount = 11;
constexpr int kPropLayer = 8;
constexpr int kAlienLayer = 2;

// The fire-shot volley's seven targets.
constexpr int kVolleyX[7] = {380, 460, 340, 420, 500, 380, 460};
// These pair by index with kVolleyX; FireVolley reads entries 0 to 6 as its seven shots.
constexpr int kVolleyY[7] = {300, 300, 340, 340, 340, 380, 380};

}  // namespace

DemoUfoTask::DemoUfoTask(double ux, double uy, int32_t (&slots)[11], int word, MapData* sceneMap)
    : Character(-1, 0, 0) {
  // The word and the one after it are slots of the script; an index past them gives no word at all.
  progress = word >= 0 && word < kSlotCount ? &slots[word] : nullptr;
  // For example, word 10 gives progress slots[10] and no nextWord, while word 11 or -1 gives
  // neither and the UFO then idles.
  nextWord = word >= 0 && word + 1 < kSlotCount ? &slots[word + 1] : nullptr;
  x = ux;
  y = uy;
  map = sceneMap;
  width = 120;
  height = 80;
  hitShape = kHitBox;
  hitX = 10;
  hitY = 20;
  hitW = 100;
  hitH = 40;
  const int32_t kind = Kind();
  // Kinds up to 249 use the graphic named ufo and later kinds use ufo2; without a map, picture is
  // left unchanged.
  if (map != nullptr) picture = map->FindGraphic(kind <= 249 ? "ufo" : "ufo2");
  drawLayer = 6;
  int layer = kPropLayer;
  switch (kind) {
    case 200:
      // vx is the distance to x = 420 split into 38 equal steps, so 38 moves land on 420 up to
      // rounding.
      vx = (420 - x) / 38;
      vy = 12;
      break;
    case 209:
      // Kind 209 starts over the player, among the aliens in update layer 2 and in draw list 12.
      phase = UfoPhase::HoverAndShoot;
      layer = kAlienLayer;
      drawLayer = 12;
      break;
    case 210:
      phase = UfoPhase::Damaged;
      drawLayer = 13;
      shadowY = y + 60;
      break;
    case 211:
      phase = UfoPhase::Idle;
      drawLayer = 13;
      shadowY = y;
      break;
    case 251:
      phase = UfoPhase::Waiting;
      drawLayer = 13;
      shadowY = y + 60;
      break;
    default:
      vy = 12;
      break;
  }
  if (progress == nullptr) phase = UfoPhase::Idle;  // nothing to take orders from: it only hovers
  CharRegist(layer);
}

int32_t DemoUfoTask::Kind() const { return map != nullptr ? map->kind : 0; }

void DemoUfoTask::Update() {
  // The Invalid sound plays only on the update in which a 3 first appears; hitResult is reset to
  // -1 each update, so it counts only if it is written again before the next one.
  if (hitResult == 3 && lastHitResult != 3) PlaySe(SoundEffect::Invalid);
  lastHitResult = hitResult;
  hitResult = -1;

  switch (phase) {
    case UfoPhase::Waiting:
      // Kind 251 waits here for the script to write 1; OpenHatch later writes 1 itself once the
      // hatch is open.
      if (*progress == 1) {
        phase = UfoPhase::OpenHatch;
        frame = 0;
      }
      break;
    case UfoPhase::SwoopIn: SwoopIn(); break;
    case UfoPhase::OpenHatch: OpenHatch(); break;
    case UfoPhase::AwaitOrder: AwaitOrder(); break;
    case UfoPhase::DropAliens: DropAliens(); break;
    case UfoPhase::Leave: Leave(); break;
    case UfoPhase::Lasers: FireLasers(); break;
    case UfoPhase::FireVolley: FireVolley(); break;
    case UfoPhase::HoverAndShoot: HoverAndShoot(); break;
    case UfoPhase::Damaged: ShakeDamaged(); break;
    case UfoPhase::Crashed: CrashedWreck(); break;
    case UfoPhase::Released: Released(); break;
    default: break;
  }

  // Movement comes after the phase handler, so a handler that zeroes the speed stops the UFO in
  // the same update.
  x += vx;
  y += vy;
  // The shadow fades in at 16 per update, up to 80, while the UFO's bottom edge is below the top
  // of the field, and fades out otherwise; from 80 it is gone in 5 updates, which Leave waits for.
  if (y + 80 > 0) {
    shadowAlpha += 16;
    if (shadowAlpha > 80) shadowAlpha = 80;
  } else {
    shadowAlpha -= 16;
    if (shadowAlpha < 0) shadowAlpha = 0;
  }
  // The ring shrinks by 1 per update from 40 while its alpha climbs by 8, reaching the 255 cap
  // after 32 updates; Draw shows it only while both are positive, so it lasts about 40 updates.
  if (ringRadius > 0) {
    ringRadius -= 1;
    ringAlpha += 8;
    if (ringAlpha > 255) ringAlpha = 255;
  }
  // The rows cycle 0, 80, 160, 80 at 8 frames each, so row 240 is never shown.
  srcY = 80 * ((frame / 8) % 4);
  if (srcY == 240) srcY = 80;
  ++frame;
  DrawRegist();
}

void DemoUfoTask::SwoopIn() {
  // vy falls by 0.4 per update but not below -8; from 12 it turns upward after about 30 updates,
  // and the swoop ends once the UFO is above y 80 while rising.
  if (vy > -8) vy -= 0.4;
  if (y < 80 && vy < 0) {
    vx = vy = 0;
    phase = UfoPhase::OpenHatch;
    frame = 0;
  }
}

void DemoUfoTask::OpenHatch() {
  // The hatch waits until frame 21, then shrinks by 2 per update from 40: twenty steps reach 0, a
  // 21st goes to -2 and is clamped, and only then does the word become 1.
  if (frame < 21) return;
  if (doorHeight >= 0) {
    if (doorHeight == 40) PlaySe(SoundEffect::Door);
    doorHeight -= 2;
  }
  if (doorHeight < 0) {
    doorHeight = 0;
    *progress = 1;
    phase = UfoPhase::AwaitOrder;
    frame = 0;
  }
}

void DemoUfoTask::AwaitOrder() {
  switch (*progress) {
    case 2:
    case 13: {
      // Order 2 widens the beam to 86 and order 13 to 106, by 2 per update (43 updates for 86),
      // with the charge sound only on the first step.
      const int32_t limit = *progress == 2 ? 86 : 106;
      if (beamWidth < limit) {
        if (beamWidth == 0) PlaySe(SoundEffect::Charge2);
        beamWidth += 2;
      } else {
        beamWidth = limit;
        phase = UfoPhase::DropAliens;
        frame = 0;
      }
      break;
    }
    // Order 4 leaves without a drop; order 5 starts the ring and the blinking light and moves to
    // the lasers.
    case 4:
      phase = UfoPhase::Leave;
      frame = 0;
      break;
    case 5:
      ringRadius = 40;
      ringAlpha = 0;
      blink = 1;
      PlaySe(SoundEffect::Charge2);
      phase = UfoPhase::Lasers;
      frame = 0;
      break;
    default:
      break;  // 12 (a volley finished) and anything else are no orders
  }
}

void DemoUfoTask::DropAliens() {
  // Aliens appear at frame 20; from frame 31 the beam narrows by 4 per update, so a width of 86
  // closes in 22 updates and the word becomes 3.
  if (frame == 20) {
    MakeAliens();
    PlaySe(SoundEffect::Warp);
  }
  if (frame >= 31) {
    beamWidth -= 4;
    if (beamWidth <= 0) {
      beamWidth = 0;
      *progress = 3;
      phase = UfoPhase::Leave;  // the frame count runs on
    }
  }
}

void DemoUfoTask::MakeAliens() {
  // The swoop's sum of fractions leaves x a hair below its resting point (419.999...); the drop stands on
  // the whole pixel the UFO came to rest at.
  const int ax = static_cast<int>(std::lround(x));
  // ay is 40 above the beam's foot, which Draw places 160 below the UFO's y.
  const int ay = static_cast<int>(y + 160) - 40;
  const int32_t kind = Kind();
  // At x 420 the five aliens stand at 380 to 540: kind 209 puts a Viraslien at both ends and a
  // Flyerlien in the middle, and the other two kinds put a Viraslien at 420 and 500. The
  // four-walker case stands at 400 to 520.
  if (kind == 208 || kind == 251 || kind == 209) {
    // Five from x - 40, 40 pixels apart, without command words.
    for (int i = 0; i < 5; ++i) {
      const int px = ax - 40 + 40 * i;
      const bool outer = i == 0 || i == 4;
      const bool middle = i == 2;
      if (kind == 209) {
        if (outer) {
          ViraslienTask::SpawnScripted(px, ay, map, nullptr);
        } else if (middle) {
          FlyerlienTask::SpawnScripted(px, ay, map, nullptr);
        } else {
          new BasicAlienTask(px, ay, map, nullptr);
        }
      } else if (i % 2 == 1) {
        ViraslienTask::SpawnScripted(px, ay, map, nullptr);
      } else {
        new BasicAlienTask(px, ay, map, nullptr);
      }
    }
    return;
  }
  // Four plain walkers from x - 20; the third takes the word after the UFO's.
  for (int i = 0; i < 4; ++i) new BasicAlienTask(ax - 20 + 40 * i, ay, map, i == 2 ? nextWord : nullptr);
}

void DemoUfoTask::Leave() {
  // Leave acts only on order 4, so after a drop the UFO hovers until the script writes it; the
  // door closes by 2 per update, then the frame count restarts for a 21-frame wait before the
  // climb.
  if (*progress != 4) return;
  if (doorHeight < 40) {
    if (doorHeight == 0) PlaySe(SoundEffect::Door);
    doorHeight += 2;
    if (doorHeight >= 40) {
      doorHeight = 40;
      frame = 0;
    }
    return;
  }
  if (frame < 21) return;
  if (vy > -12) vy -= 0.4;
  // It dies only once it is above y -80 and its shadow has faded, writing 5 so that the script
  // knows it has gone.
  if (y < -80 && shadowAlpha == 0) {
    *progress = 5;
    dead = 1;
  }
}

void DemoUfoTask::FireLasers() {
  // The script raises the word from 5 to 6 to start the shots. Every 25th frame while the word is
  // 6 to 9, a laser goes at the player's centre and the word steps up, so four shots end at 10.
  // The volley starts only at 11, which the script writes.
  if (*progress >= 6 && *progress <= 9 && frame % 25 == 0) {
    blink = 0;
    const int ox = static_cast<int>(x) + 60;
    const int oy = static_cast<int>(y) + 30;
    const double aim = std::atan2(StageState.playerY + 20 - oy, StageState.playerX + 20 - ox);
    LaserBulletTask::Spawn(ox, oy, aim, map, LaserBulletTask::Straight, 5.0);
    PlaySe(SoundEffect::Laser);
    ++*progress;
  }
  if (*progress == 11) {
    phase = UfoPhase::FireVolley;
    frame = 0;
  }
}

void DemoUfoTask::FireVolley() {
  if (frame >= 10 && frame <= 70 && frame % 10 == 0) {
    // Frames 10, 20 and so on up to 70 give shots 0 to 6 from below the UFO's middle; at frame 140
    // it writes 12, which AwaitOrder treats as no order.
    const int shot = frame / 10 - 1;
    FireBulletTask::Start(x + 60, y + 60, kVolleyX[shot], kVolleyY[shot], map);
  }
  if (frame == 140) {
    *progress = 12;
    phase = UfoPhase::AwaitOrder;
    frame = 0;
  }
}

void DemoUfoTask::HoverAndShoot() {
  // While the word is 0 the UFO stays 240 above the player's y but keeps its x. A shot goes when
  // frame % 20 is 16 or frame % 38 is 5, aimed 20 right of the player's x on even frames and 100
  // right on odd ones: frame 16 aims at +20, frame 43 at +100.
  if (*progress == 0) {
    y = StageState.playerY - 240;
    shadowY = y + 60;
    if (frame % 20 == 16 || frame % 38 == 5) {
      const double tx = StageState.playerX + (frame % 2 == 1 ? 100 : 20);
      new DemoBulletTask(x + 60, y + 60, tx, StageState.playerY + 20, 12, map);
      PlaySe(SoundEffect::Bullet);
    }
  } else if (*progress == -1) {
    drawLayer = 6;
    phase = UfoPhase::OpenHatch;
    frame = 0;
  }
}

// The offsets run -2, -2, +2, +2 over each four frames, so x is back where it was after every full
// cycle.
void DemoUfoTask::Shake() { x += frame % 4 <= 1 ? -2 : 2; }

void DemoUfoTask::ShakeDamaged() {
  // Below order 1 the hull is still. From 1 it shakes; from 2, small bursts go off every 6 frames
  // inside its 120 by 80 body, and only while the order is exactly 2 an explosion sounds every 12
  // frames.
  if (*progress < 1) return;
  Shake();
  if (*progress >= 2 && frame % 6 == 0) {
    const int dy = RandomInt(80);  // drawn first
    const int dx = RandomInt(120);
    new ExplodeSmallEffectTask(static_cast<int>(x) + dx, static_cast<int>(y) + dy, 1, 8);
  }
  if (*progress == 2 && frame % 12 == 0) PlaySe(SoundEffect::Explode);
  // At order 4 the UFO lands: x is placed relative to the view, y is set 20 above the old shadow
  // line, and the shadow moves up to the hull.
  if (*progress == 4) {
    phase = UfoPhase::Crashed;
    frame = 0;
    x = ViewOffset.x + 340;
    y = shadowY - 20;
    shadowY = y;
  }
}

void DemoUfoTask::Rubble() {
  // The rubble starts at one random point within 40 pixels right of and below (400, 160), not
  // shifted by the view, and four pieces fly off diagonally from it.
  const double px = 400 + RandomInt(40);
  const double py = 160 + RandomInt(40);
  static constexpr double kVelocities[4][2] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
  for (const auto& v : kVelocities) new RubbleEffectTask(px, py, v[0], v[1], map);
}

void DemoUfoTask::CrashedWreck() {
  // The wreck counts its frames from the order to break open: the scene may let it lie for any time
  // first, and a count run past 90 would never let the pilot out.
  if (*progress != 5) {
    frame = 0;
    return;
  }
  // Until frame 90, every 8th frame brings a dig sound and rubble; at frame 90 the pilot comes out
  // at (400, 160) with nextWord as its command word, along with five bursts of rubble.
  Shake();
  if (frame == 90) {
    FlyerlienTask::SpawnScripted(400, 160, map, nextWord);
    PlaySe(SoundEffect::Dig);
    for (int i = 0; i < 5; ++i) Rubble();
    phase = UfoPhase::Released;
    frame = 0;
  } else if (frame % 8 == 0) {
    PlaySe(SoundEffect::Dig);
    Rubble();
  }
}

void DemoUfoTask::Released() {
  // The first Released update sees frame 1 and gives the pilot order 1; 59 updates later the UFO's
  // own word becomes 6.
  if (frame == 1 && nextWord != nullptr) *nextWord = 1;
  if (frame == 60) *progress = 6;
}

void DemoUfoTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  // The wreck and its shadow come from a 120 by 100 cell at source x 240; the flying UFO uses 120
  // by 80 rows and a 120 by 60 shadow.
  const bool wrecked = phase == UfoPhase::Crashed || phase == UfoPhase::Released;
  if (shadowAlpha > 0) {
    SetBlendMode(kBlendAlpha, shadowAlpha);
    const int shadowTop = static_cast<int>(shadowY) - ViewOffset.y;
    if (wrecked) {
      BlitGraphicRect(sx, shadowTop, 240, 100, 120, 100, picture, 1, 0, 0);
    } else {
      BlitGraphicRect(sx, shadowTop, 120, 140, 120, 60, picture, 1, 0, 0);
    }
    SetBlendMode(kBlendNone, 0);
  }
  if (beamWidth > 0) {
    // The beam is additive and flickers between 100 and 40 every two frames; it is a triangle from
    // the hatch point to a base 130 below, reaching beamWidth to each side.
    SetBlendMode(kBlendAdd, (frame / 2) % 2 == 1 ? 100 : 40);
    PaintTriangle(sx + 60, sy + 30, sx + 60 - beamWidth, sy + 160, sx + 60 + beamWidth, sy + 160,
                  MakeColor(255, 255, 255), 1);
    SetBlendMode(kBlendNone, 0);
  }
  if (wrecked) {
    BlitGraphicRect(sx, sy, 240, 0, 120, 100, picture, 1, 0, 0);
  } else {
    BlitGraphicRect(sx, sy, 0, srcY, 120, 80, picture, 1, 0, 0);
    BlitGraphicRect(sx + 40, sy - 10, lightCellX, 80, 40, 60, picture, 1, 0, 0);
    // The blinking light draws the same cell a second time, additively, on two of every four
    // frames.
    if (blink && frame % 4 <= 1) {
      SetBlendMode(kBlendAdd, 255);
      BlitGraphicRect(sx + 40, sy - 10, lightCellX, 80, 40, 60, picture, 1, 0, 0);
      SetBlendMode(kBlendNone, 0);
    }
    BlitGraphicRect(sx + 40, sy + 20, 120, 40, 40, 40, picture, 1, 0, 0);
    // The door keeps its bottom at sy + 40 and shows the lowest doorHeight rows of its cell, so it
    // shrinks upward as the hatch opens and vanishes at 0.
    BlitGraphicRect(sx + 30, sy + 40 - doorHeight, 120, 40 - doorHeight, 60, doorHeight, picture, 1, 0, 0);
    // Only kinds above 250 get the two side pieces, so kind 250 uses the ufo2 graphic without
    // them.
    if (Kind() > 250) {
      BlitGraphicRect(sx + 9, sy + 10, 180, 0, 20, 40, picture, 1, 0, 0);
      BlitGraphicRect(sx + 91, sy + 10, 180, 0, 20, 40, picture, 1, 1, 0);
    }
  }
  // The ring is centred on the hatch point, which is also the beam's apex.
  if (ringAlpha > 0 && ringRadius > 0) {
    SetBlendMode(kBlendAdd, ringAlpha);
    PaintCircle(sx + 60, sy + 30, static_cast<int>(ringRadius), MakeColor(24, 57, 231), 1, 1);
    SetBlendMode(kBlendNone, 0);
  }
}
