// The bomb-laying aliens.
#include "play/aliens/BomberlienTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/projectiles/BomberlienBombTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int32_t kBomberKind = 19;
// steps is zeroed both when a run starts and when it ends, so each run after the first begins only
// after six more counted junction choices following the last bomb try.
constexpr int32_t kStepsBeforeRun = 6;
// layFrames must pass 30 before a junction can lay a bomb; junctions reached earlier in the run
// pass without a try.
constexpr int32_t kWalkBeforeFirstBomb = 30;
constexpr int32_t kBombsPerRun = 3;

}  // namespace

BomberlienTask* BomberlienTask::Spawn(int x, int y, MapData* map, uint8_t variant) {
  auto* alien = new BomberlienTask(x, y, map, variant);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

BomberlienTask::BomberlienTask(int px, int py, MapData* m, uint8_t variantValue)
    : Alien(kBomberKind, px, py), variant(variantValue) {
  SetUpCommon(m);
  // Without a map the sheet index stays 0; variant 1 takes the night sheet, any other value the
  // plain one.
  picture = m != nullptr ? m->FindGraphic(variant == 1 ? "alien26" : "alien15") : 0;
  fillsHoles = 1;
}

void BomberlienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  // A stun, a fall or a lost life cancels a run in progress, clearing the flash and the try count;
  // steps is left as it is.
  if (state != AlienWalk || StageState.hp < 1) EndRun();
  FinishUpdate();
}

void BomberlienTask::EndRun() {
  laying = 0;
  layFrames = 0;
  bombsTried = 0;
}

void BomberlienTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if (frame == 0 || !CorridorStep()) {
      Junction();
    }
  }
  ArrivalStep();
  // Only frames that get past the prologue count toward the 30-frame wait.
  if (laying == 1) ++layFrames;
  if (!scripted) WallStopStep();
}

void BomberlienTask::Junction() {
  // The run starts before the choice below, so this same junction can already count toward the
  // wait.
  if (steps >= kStepsBeforeRun && laying == 0) {
    EndRun();
    laying = 1;
    steps = 0;
  }
  // Each junction past the wait uses one try whether or not a bomb is laid, so a run ends after
  // three tries: two free tiles and one burning tile give two bombs.
  if (laying == 1 && layFrames > kWalkBeforeFirstBomb) {
    LayBombIfFree();
    if (++bombsTried >= kBombsPerRun) {
      EndRun();
      steps = 0;
    }
  }
  JunctionStep(&BomberlienTask::BomberWeights);
  if (phase == 1) ++steps;  // walled in, no move was chosen
}

void BomberlienTask::LayBombIfFree() {
  LayerData* layer = Layer();
  const int t = CentreTileIndex();
  // Off the field the tile reads as a wall: nothing is laid there (the try still counts).
  if (layer == nullptr || t < 0 || layer->burning[t] != 0 || layer->bombed[t] != 0) return;
  PlaySe(SoundEffect::Land);
  BomberlienBombTask::Lay(static_cast<int>(x), static_cast<int>(y), map, variant);
}

void BomberlienTask::BomberWeights(Alien& alien, int32_t weights[4]) {
  HoleSeekingWeights(alien, weights);
  // The +20 goes on top of whatever the hole-seeking weights gave that direction, measured from
  // the sprite's centre.
  weights[DirectionToPlayer(alien.x + 20, alien.y + 20)] += 20;
}

void BomberlienTask::Draw() {
  Alien::Draw();
  // frame % 4 < 2 lights two frames out of every four, which makes the flash blink.
  if (laying == 1 && frame % 4 < 2) {
    // An orange flash over the sprite during a bomb run.
    SetBrightness(255, 64, 32);
    SetBlendMode(kBlendAdd, 255);
    BlitGraphicRect(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y - 20, srcX, srcY, width,
                    height, picture, 1, flipX, 0);
    // Blend mode and brightness are put back so later draws are not tinted.
    SetBlendMode(kBlendNone, 0);
    SetBrightness(255, 255, 255);
  }
}

void BomberlienTask::OnHit() {
  if (variant != 1) return;
  // Two bullets thrown diagonally away from its facing; they stop, wait and come back at the player.
  double first = 0, second = 0;
  switch (facing) {
    // Each pair lies 90 degrees apart, centred on the angle opposite the facing: pi/2 for Up,
    // -pi/2 for Down, pi for Right, 0 for Left.
    case kDirUp: first = M_PI / 4; second = 3 * M_PI / 4; break;
    case kDirDown: first = -3 * M_PI / 4; second = -M_PI / 4; break;
    case kDirRight: first = 3 * M_PI / 4; second = 5 * M_PI / 4; break;
    case kDirLeft: first = -M_PI / 4; second = M_PI / 4; break;
    // An unknown facing fires nothing and plays no sound.
    default: return;
  }
  PlaySe(SoundEffect::Bullet);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  TwoStepBulletTask::Spawn(cx, cy, 4.0, first, 0.1, map, 20, 4.5);
  TwoStepBulletTask::Spawn(cx, cy, 4.0, second, 0.1, map, 20, 4.5);
}
