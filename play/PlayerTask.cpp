// The player: grid walking, digging and filling, the actions it starts, damage and death, and its soul.
#include "play/PlayerTask.h"

#include <cmath>
#include <initializer_list>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/PlayerBulletTask.h"
#include "play/ShieldTask.h"
#include "play/TelepShockTask.h"
#include "play/TelepTargetTask.h"

namespace {

// Walk speed in pixels per frame; 3 does not divide the 40-pixel tile, so AlignToGrid snaps the
// last part of each step onto the tile line (13 moves of 3 reach 39, then the 14th frame snaps to
// 40).
constexpr double kWalkSpeed = 3.0;
// Bit of a scripted player's command word that marks the task dead in Update.
constexpr int32_t kCommandDeleteBit = 1 << 28;

// Every tile lookup, dig, flash fill and presence reset goes through this layer; a null map gives
// null, and each caller treats that as no floor or nothing to do.
LayerData* FirstLayer(MapData* map) { return map != nullptr ? map->PlayingLayer() : nullptr; }

// Tile id of a depth, as digging re-derives it (row 0 or row 1 of the sheet; ids of 32 and above keep
// their own art).
uint8_t TileIdForDepth(uint8_t id, int depth) {
  if (id >= 32) return id;
  // Ids 0..15 keep the first row of the sheet and 16..31 the second; the column is picked by
  // depth, e.g. id 20 at depth 40 gives 16 + 14 = 30.
  const uint8_t base = id < 16 ? 0 : 16;
  // The depth steps 10, 35 and 60 are the same ones RunFlashFill tests to decide whether a tile
  // crossed a step.
  if (depth < 10) return static_cast<uint8_t>(base + 1);
  if (depth < 35) return static_cast<uint8_t>(base + 13);
  if (depth < 60) return static_cast<uint8_t>(base + 14);
  return static_cast<uint8_t>(base + 15);
}

}  // namespace

// Unknown characters, including -1, get picture 0.
int PlayerSheet(int32_t character) {
  switch (character) {
    case Kyo: return CommonPictures::kyo;
    case Kebiishi: return CommonPictures::kebiishi;
    case Molly: return CommonPictures::molly;
    default: return 0;
  }
}

// Two rules. If moving has lasted at least one frame and the next position lands exactly on a
// multiple of 40, it is taken and the velocity cleared. Otherwise, if the move would wrap past a
// tile line, the position snaps to that line. E.g. at 39 with velocity 3: next is 42, remainder 39
// > 2, so position becomes 40 and velocity 0; at 41 with velocity -3: next is 38, remainder 1 <
// 38, so position becomes 40.
void AlignToGrid(double& position, double& velocity, int32_t moveFrames) {
  const int next = FloorToInt(position + velocity);
  if (moveFrames >= 1 && FloorMod40(next) == 0) {
    position = next;
    velocity = 0;
    return;
  }
  // Already on a line with no exact landing: nothing to snap, and the velocity is left for Update
  // to apply.
  const int r = FloorMod40(FloorToInt(position));
  if (r == 0) return;
  if (velocity < 0 && r < FloorMod40(next)) {
    position -= r;
    velocity = 0;
  } else if (velocity > 0 && r > FloorMod40(next)) {
    position = position - r + 40;
    velocity = 0;
  }
}

// In free play (kind -2) the run's character is replaced by the free-play choice before the sheet
// is picked. The position is stored with ViewOffset added, which FloorAt and Draw subtract again.
PlayerTask::PlayerTask(MapData* m) : Character(0, 0, 0) {
  if (m != nullptr && m->kind == -2) RunState.character = RunState.freePlayCharacter;
  SetUp(m, RunState.character, kDirDown);
  x = (m != nullptr ? m->startX : 0) + ViewOffset.x;
  y = (m != nullptr ? m->startY : 0) + ViewOffset.y;
}

// Both input words start from the command's current value, so nothing counts as a fresh press on
// the first frame.
PlayerTask::PlayerTask(int px, int py, int face, int32_t* word, int chara, MapData* m) : Character(0, px, py) {
  SetUp(m, chara, face);
  scripted = 1;
  command = word;
  inputNow = inputBefore = word != nullptr ? *word : 0;
  // On a kind 213 map the player idles in the walk cycle until a non-zero command arrives (see
  // Update).
  endingIdle = (m != nullptr && m->kind == 213) ? 1 : 0;
  StageState.healEvent = 0;
}

// hp starts at 3, the cap the heal cheat restores to; the hit box is the 20x20 centre of the 40x40
// cell.
void PlayerTask::SetUp(MapData* m, int chara, int face) {
  map = m;
  character = chara;
  picture = PlayerSheet(chara);
  hp = 3;
  width = height = 40;
  srcX = 40;
  srcY = 0;
  hitShape = kHitBox;
  hitX = hitY = 10;
  hitW = hitH = 20;
  facing = face;
  drawLayer = kDrawList;
}

PlayerTask::~PlayerTask() {
  // A shield that outlives a scripted player must not read the player's word any more.
  if (shield != nullptr) shield->Detach();
}

// Removes the view offset and asks the playing layer for the tile class; with no map or layer it
// reports no floor, so nothing can be walked on or shocked.
bool PlayerTask::FloorAt(double fx, double fy) const {
  const LayerData* layer = FirstLayer(map);
  if (layer == nullptr) return false;
  return layer->TileClassAt(FloorToInt(fx) - ViewOffset.x, FloorToInt(fy) - ViewOffset.y, 1) == kTileFloor;
}

// The story stage, or the best story stage on negative kinds, sets the run's ability flags. Flags
// are only set here and never cleared: a kind-12 map unlocks dig and shield but not teleport, and
// kinds of 100 and above unlock all four.
void PlayerTask::UnlockAbilities() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  const int32_t m = kind < 0 ? ProgressFlags.bestStoryStage : kind;
  if (m >= 4) RunState.digUnlocked = 1;
  if (m >= 10) RunState.shieldUnlocked = 1;
  if (m >= 13) RunState.teleportUnlocked = 1;
  if (m >= 16) RunState.flashUnlocked = 1;
}

// Needs a fresh press, the player alive, 60 energy, a valid target and at least one alien left.
// busy and zero velocity keep ReadMovementKeys from starting a step this frame; the blink removes
// the hit shape for 60 frames at the end of Update.
void PlayerTask::TryTeleport() {
  if (!Pressed(KeyConfig.padTeleport) || hp <= 0 || StageState.alive == 0) return;
  if (StageState.energy < 60 || StageState.teleportTargetValid == 0 || StageState.aliensLeft <= 0) return;
  teleportBlink = 60;
  StageState.energy -= 60;
  x = StageState.teleportTargetTileX;
  y = StageState.teleportTargetTileY;
  PlaySe(SoundEffect::Teleport);
  busy = 1;
  vx = vy = 0;
  struct Wave {
    double dx, dy;
    int code;
  };
  // Offsets from the new top-left corner: the cells above, below, left and right, then the
  // player's own centre, each with its own code.
  static constexpr Wave kWaves[] = {{20, -20, 2}, {20, 60, 3}, {-20, 20, 5}, {60, 20, 4}, {20, 20, 6}};
  for (const Wave& w : kWaves) {
    if (FloorAt(x + w.dx, y + w.dy)) new TelepShockTask(x + w.dx, y + w.dy, map, w.code);
  }
}

// A fresh press arms the fill at 70 and returns. On each later frame every non-wall tile deeper
// than the level is raised to it and re-tiled, then the level drops by 7. The fill therefore runs
// at 70, 63, ... 7 over ten frames; while it runs, DigOrFill refuses.
void PlayerTask::RunFlashFill() {
  if (RunState.flashUnlocked != 0 && StageState.energy >= 60 && flashLevel == 0 && StageState.alive != 0 &&
      Pressed(KeyConfig.padFlash)) {
    flashLevel = 70;
    StageState.energy -= 60;
    new FlashScreenTask(1);
    PlaySe(SoundEffect::Flash);
    return;
  }
  if (flashLevel <= 0) return;
  LayerData* layer = FirstLayer(map);
  if (layer != nullptr) {
    bool crossed = false;
    for (int i = 0; i < kLayerTileCount; ++i) {
      const int old = layer->holeDepth[i];
      if (old <= flashLevel || TileClassOfId(layer->tiles[i]) == kTileWall) continue;
      layer->holeDepth[i] = flashLevel;
      layer->tiles[i] = TileIdForDepth(layer->tiles[i], flashLevel);
      // E.g. a tile at depth 40 filled to 28 crosses 35, so the dig sound plays; one at 30 filled
      // to 28 crosses nothing.
      for (int t : {60, 35, 10}) {
        if (old >= t && t > flashLevel) crossed = true;
      }
    }
    if (crossed) PlaySe(SoundEffect::Dig);
  }
  flashLevel -= 7;
  if (flashLevel < 0) flashLevel = 0;
}

// Needs a fresh press, no digging and the player alive. An empty gauge only plays the refusal
// sound, but the shot pose starts either way.
void PlayerTask::TryShot() {
  if (!Pressed(KeyConfig.padShot) || digFrames != 0 || StageState.alive == 0) return;
  if (StageState.shotGauge < 1) {
    SetSeVolume(190, SoundEffect::NoShot);
    PlaySe(SoundEffect::NoShot);
  } else {
    // Resetting the refill counter puts the next refill a full 50 frames after this shot.
    shotRefillFrames = 0;
    if (!CheatFlags[3]) --StageState.shotGauge;
    SetSeVolume(160, SoundEffect::Shot);
    PlaySe(SoundEffect::Shot);
    // Each bullet starts at the edge of the player's cell on the side the player faces.
    switch (facing) {
      case kDirDown: new PlayerBulletTask(x + 10, y + 20, facing, map, 0); break;
      case kDirUp: new PlayerBulletTask(x + 10, y, facing, map, 0); break;
      case kDirLeft: new PlayerBulletTask(x, y + 10, facing, map, 0); break;
      case kDirRight: new PlayerBulletTask(x + 20, y + 10, facing, map, 0); break;
      default: break;
    }
  }
  shotPose = 1;
}

// Vertical keys are read only while vx is 0, and horizontal ones only while vy is 0, so a step in
// progress cannot turn. A key always turns the player, but a step needs busy clear and floor in
// the next cell; up and down also accept the stage's walk-through flags. Down wins over Up, and
// Left over Right.
void PlayerTask::ReadMovementKeys() {
  if (vx == 0) {
    if (Held(InputBits::Down)) {
      facing = kDirDown;
      if (!busy && (FloorAt(x + 20, y + 60) || StageState.walkThroughDown)) {
        vy = kWalkSpeed;
        vx = 0;
      }
    } else if (Held(InputBits::Up)) {
      facing = kDirUp;
      if (!busy && (FloorAt(x + 20, y - 20) || StageState.walkThroughUp)) vy = -kWalkSpeed;
    }
  }
  if (vy == 0) {
    if (Held(InputBits::Left)) {
      facing = kDirLeft;
      if (!busy && FloorAt(x - 20, y + 20)) {
        vx = -kWalkSpeed;
        vy = 0;
      }
    } else if (Held(InputBits::Right)) {
      facing = kDirRight;
      if (!busy && FloorAt(x + 60, y + 20)) vx = kWalkSpeed;
    }
  }
}

// Works only while standing still, alive and with no flash fill running; otherwise the dig counter
// resets. The target is the centre of the neighbouring cell the player faces. Dig adds 1 depth and
// fill removes 1; Kebiishi doubles it on two of every three frames after the 10th.
void PlayerTask::DigOrFill() {
  busy = 0;
  const bool dig = Held(KeyConfig.padDig);
  const bool fill = Held(KeyConfig.padFill);
  if (vx != 0 || vy != 0 || StageState.alive == 0 || flashLevel != 0 || !(dig || fill)) {
    digFrames = 0;
    return;
  }
  busy = 1;  // even without the ability: holding the key keeps the player standing
  if (RunState.digUnlocked == 0) return;
  int amount = dig ? 1 : -1;
  if (character == Kebiishi && digFrames > 10 && digFrames % 3 != 0) amount *= 2;
  double tx = x + 20, ty = y + 20;
  switch (facing) {
    case kDirUp: ty = y - 20; break;
    case kDirDown: ty = y + 60; break;
    case kDirLeft: tx = x - 20; break;
    case kDirRight: tx = x + 60; break;
    default: break;
  }
  LayerData* layer = FirstLayer(map);
  if (layer == nullptr) {
    digFrames = 0;
    return;
  }
  const int sx = FloorToInt(tx) - ViewOffset.x;
  const int sy = FloorToInt(ty) - ViewOffset.y;
  // A negative index means the point is off the layer: AddDig is still called, but no sound or
  // effect can follow.
  const int index = layer->TileIndex(sx, sy);
  // An alien walking there or working on the tile refuses the dig.
  if (index >= 0 && (layer->presence[index] != 0 || layer->busy[index] != 0)) {
    digFrames = 0;
    return;
  }
  const int oldId = index >= 0 ? layer->tiles[index] : -1;
  // A dig that AddDig refuses resets the counter, which also ends the dig animation in ChooseCell.
  digFrames = layer->AddDig(sx, sy, amount) ? digFrames + 1 : 0;
  // Sound and effects come only when the tile's id changed, not on every frame the depth moves.
  if (index >= 0 && layer->tiles[index] != oldId) {
    PlaySe(SoundEffect::Dig);
    new DigEffectTask(tx, ty, -2, -2, map);
    new DigEffectTask(tx, ty, -2, 2, map);
    new DigEffectTask(tx, ty, 2, -2, map);
    new DigEffectTask(tx, ty, 2, 2, map);
  }
}

// In the victory pose, the frame is reset on entering it, so the two columns alternate every 14
// frames from column 0. When dead, the cell trembles around column 80 while hurtTimer runs, then
// settles on the lying cell at 120.
void PlayerTask::ChooseCell() {
  if (StageState.victoryPose != 0) {
    if (srcY != 180) frame = 0;
    srcY = 180;
    srcX = 40 * ((frame / 14) % 2);
    return;
  }
  if (hp <= 0) {
    srcY = 180;
    if (hurtTimer > 0) {
      srcX = 80 + RandomInt(2) - 1;
      srcY = 180 + RandomInt(2) - 1;
    } else {
      srcX = 120;
    }
    return;
  }
  int rowFacing = facing;
  // The stage can override a scripted character's facing for a single frame; the slot is consumed
  // (set back to -1) here.
  const bool overridden = scripted && character >= 0 && character < 3 && StageState.scriptFacing[character] != -1;
  if (overridden) {
    rowFacing = StageState.scriptFacing[character];
    StageState.scriptFacing[character] = -1;
  }
  switch (rowFacing) {
    case kDirUp: srcY = 120; break;
    case kDirRight:
    case kDirLeft: srcY = 60; break;
    default: srcY = 0; break;
  }
  flipX = rowFacing == kDirLeft ? 1 : 0;
  if (digFrames > 0) {
    const int d = character == Kebiishi ? 8 : 10;
    // Dig cells alternate between columns 240 and 280, every 8 frames for Kebiishi and every 10
    // for the others.
    srcX = 240 + 40 * ((digFrames / d) % 2);
  } else if (moveFrames > 0) {
    // Walk cycle 0, 40, 80, 40 with 10 frames each: column 120 folds back to the standing 40.
    srcX = 40 * ((moveFrames / 10) % 4);
    if (srcX == 120) srcX = 40;
  } else {
    srcX = 40;
  }
  // The shot pose moves the walk and stand columns up by 120 (40 becomes 160); dig columns of 240
  // and up are left alone.
  if (shotPose > 0 && srcX < 120) srcX += 120;
}

// The order of steps is relied on. Input is read before any action. Positions are snapped before
// DigOrFill, so digging only ever sees a standing player. The presence grid is cleared after the
// dig check, so aliens rebuild it later in the frame.
void PlayerTask::Update() {
  // 1. Abilities by the map.
  if (!scripted) UnlockAbilities();

  // 2. Input.
  if (!scripted) {
    inputNow = InputState.word;
    inputBefore = InputState.previous;
  } else {
    inputNow = command != nullptr ? *command : 0;
    // A negative command keeps a scripted player from starting a step; DigOrFill recomputes busy
    // before the step is applied.
    if (inputNow < 0) busy = 1;
    if (inputNow & kCommandDeleteBit) dead = 1;
    if (inputNow != 0) endingIdle = 0;
  }

  // 3. While input is off the stage flow turns the player.
  if (StageState.inputEnabled == 0) facing = StageState.facing;

  // 4. Companion tasks.
  if (firstFrame) {
    const int32_t kind = map != nullptr ? map->kind : 0;
    // Made once: for the live player, or a scripted Kyo, on maps below kind 250. A scripted shield
    // reads this player's inputNow, which is why the destructor detaches it.
    if (RunState.shieldUnlocked != 0 && (!scripted || character == Kyo) && kind < 250) {
      shield = new ShieldTask(map, scripted ? &inputNow : nullptr);
      shield->owner = this;
    }
    new TelepTargetTask(map);
    firstFrame = 0;
  }

  // 5. Heal on defeat (cheat).
  if (StageState.healEvent != 0 && CheatFlags[2]) {
    // One hp per event up to 3; without cheat 2 the event stays pending.
    if (hp < 3) ++hp;
    StageState.healEvent = 0;
  }

  // 6. A shock wave's push turns the player and shakes the screen.
  if (StageState.facingRequest != -1) {
    facing = StageState.facingRequest;
    new ShakeScreenTask(10, 10, map);
    StageState.facingRequest = -1;
  }

  // 7. Damage.
  if (StageState.inputEnabled != 0 && StageState.alive != 0) {
    // Only the frame the result first becomes 2 counts. An hp of -1000 keeps step 19 from making a
    // soul, since that step requires hp > -100.
    if (hitResult == 2 && lastHitResult != 2) {
      // Caught by an alien: gone at once, even while invulnerable; the alien shows the catch.
      StageState.alive = 0;
      drawLayer = 0;
      hurtTimer = 60;
      hp = -1000;
    } else if (hurtTimer <= 0 && (hitResult == 6 || hitResult == 7)) {
      --hp;
      PlaySe(SoundEffect::Damage);
      if (hp > 0) {
        hurtTimer = 180;
      } else {
        StageState.alive = 0;
        vx = vy = 0;
        hurtTimer = 60;
      }
    }
  }

  // 8.
  lastHitResult = hitResult;
  // -1 means nothing hit this frame; lastHitResult keeps this frame's result for the caught-edge
  // test.
  hitResult = -1;
  // The pose counts 1 to 24 and then clears, so it shows for 24 frames.
  if (shotPose > 0 && ++shotPose > 24) shotPose = 0;

  // 9. Shot refill.
  if (!scripted || character == Kyo) {
    ++shotRefillFrames;
    // One shot back every 50 frames, up to 6; the live player and a scripted Kyo both refill the
    // same stage gauge.
    if (shotRefillFrames % 50 == 0 && StageState.shotGauge < 6) ++StageState.shotGauge;
  }

  TryTeleport();   // 10
  RunFlashFill();  // 11
  TryShot();       // 12

  // 13. Movement keys.
  if (StageState.alive != 0) ReadMovementKeys();

  // 14.
  if (std::fabs(vx) > 1 || std::fabs(vy) > 1) {
    // Counts frames of movement faster than 1 pixel; AlignToGrid's exact-landing rule and the walk
    // cycle use it.
    ++moveFrames;
  } else {
    moveFrames = 0;
  }

  // 15. A step ends exactly on the next tile line.
  AlignToGrid(x, vx, moveFrames);
  // Snapping runs before the velocity is applied, so the final part of a step lands in this frame.
  AlignToGrid(y, vy, moveFrames);

  DigOrFill();  // 16

  // 17.
  if (!busy) {
    // While busy, the position is frozen but the velocity is kept.
    x += vx;
    y += vy;
  }

  ChooseCell();  // 18

  // 19. The death tremble ends in the lying pose and the soul (a caught player has none of its own).
  if (hurtTimer > 0) {
    --hurtTimer;
    // E.g. a hit that takes hp to 0 gives 60 tremble frames, then the soul at the spot where the
    // player lies.
    if (hurtTimer == 0 && hp > -100 && hp <= 0) {
      new PlayerSoulTask(static_cast<int>(x), static_cast<int>(y), map, picture);
    }
  }

  // 20.
  if (teleportBlink > 0) {
    --teleportBlink;
    // No hit shape while blinking, so nothing touches the player during the 60 frames after a
    // teleport.
    hitShape = 0;
  } else {
    hitShape = kHitBox;
  }

  // 21. The aliens fill these again during their updates later in the frame.
  if (LayerData* layer = FirstLayer(map)) {
    for (int i = 0; i < kLayerTileCount; ++i) {
      layer->presence[i] = 0;
      layer->busy[i] = 0;
    }
  }

  // 22.
  if (endingIdle) {
    // Cycles the walk columns every 16 frames, overriding ChooseCell's standing cell until a
    // command arrives.
    srcX = 40 * ((frame / 16) % 4);
    if (srcX == 120) srcX = 40;
  }

  // 23. Publish.
  if (!scripted || StageState.publishedActor == character) {
    // Scripted players publish only when the stage names their character; ShieldTask follows these
    // coordinates.
    StageState.playerX = x;
    StageState.playerY = y;
    StageState.hp = hp;
    StageState.facing = facing;
  }

  // 24.
  StageState.flashRunning = flashLevel > 0 ? 1 : 0;
  // Scripted players keep their own previous word, so Pressed sees edges in the command word; live
  // players take it from InputState.
  if (scripted) inputBefore = inputNow;
  ++frame;
  DrawRegist();
}

// The 60-high cell is drawn 20 pixels above the position, so the body stands on the 40-pixel tile.
// While hurt, it turns red on two of every four frames; while the teleport blink runs, an additive
// copy brightens it on two of every four.
void PlayerTask::Draw() {
  const int sx = static_cast<int>(x) - ViewOffset.x;
  const int sy = static_cast<int>(y) - ViewOffset.y;
  if (shadow) DrawGroundShadow(sx, sy);
  if (hurtTimer > 0 && hurtTimer % 4 < 2) SetBrightness(255, 0, 0);
  BlitGraphicRect(sx, sy - 20, srcX, srcY, 40, 60, picture, 1, flipX, 0);
  SetBrightness(255, 255, 255);
  if (teleportBlink > 0 && teleportBlink % 4 < 2) {
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRect(sx, sy - 20, srcX, srcY, 40, 60, picture, 1, flipX, 0);
    SetBlendMode(kBlendNone, 0);
  }
}

// Starts at the player's last position, with no hit shape.
PlayerSoulTask::PlayerSoulTask(int px, int py, MapData* m, int pic) : Character(-1, px, py) {
  map = m;
  picture = pic;
  width = 40;
  height = 60;
  srcX = 240;
  srcY = 180;
  flipX = 0;
  hitShape = 0;
  drawLayer = 6;
  CharRegist(8);
}

void PlayerSoulTask::Update() {
  // Fades in by 6 per frame up to 180 (30 frames) and rises 1.5 pixels a frame until y + 60 drops
  // below 0.
  if (alpha < 180) alpha += 6;
  y -= 1.5;
  if (y + 60 < 0) dead = 1;
  // Every 8 frames the cell steps from 240 to 280, then wraps to 240 with the flip toggled, so the
  // two cells play mirrored in turn.
  if (frame % 8 == 0) {
    srcX += 40;
    if (srcX > 319) {
      srcX = 240;
      flipX = flipX ? 0 : 1;
    }
  }
  ++frame;
  DrawRegist();
}

void PlayerSoulTask::Draw() {
  SetBlendMode(kBlendAlpha, alpha);
  BlitGraphicRect(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y - 20, srcX, 180, 40, 60,
                  picture, 1, flipX, 0);
  SetBlendMode(kBlendNone, 0);
}
