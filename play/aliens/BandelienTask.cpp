// The Bandelien and the Bandelien Black.
#include "play/aliens/BandelienTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/ProjectileRules.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

constexpr int kAlienLayer = 2;

int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

}  // namespace

BandelienTask* BandelienTask::Spawn(int x, int y, MapData* map, uint8_t variant) {
  auto* alien = new BandelienTask(x, y, map, variant);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

BandelienTask::BandelienTask(int x, int y, MapData* m, uint8_t variantValue) : Alien(13, x, y), variant(variantValue) {
  SetUpCommon(m);
  picture = FindSheet(m, variant == 1 ? "alien28" : "alien21");
  fillsHoles = 1;
}

void BandelienTask::Update() {
  CommonUpdate();
  CalcScore(600);
  // A shot or a push during the attack ends it; so does the player going down.
  if (state != AlienWalk || StageState.hp < 1) {
    chargeAlpha = 0;
    attackFrame = 0;
  }
  FinishUpdate();
}

void BandelienTask::Draw() {
  Alien::Draw();
  DrawChargeCircle(*this, chargeRadius, chargeAlpha, 231, 24, 57);
}

void BandelienTask::Behave() {
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0) {
    if (scripted) {
      CommandStep();
    } else if (frame == 0 || !CorridorStep()) {
      // A junction: moves along corridors are not counted.
      if (steps < 5) {
        JunctionStep(&Alien::HoleSeekingWeights);
        if (phase == 1) ++steps;  // walled in, it chose nothing
      } else {
        phase = kAttackPhase;
        steps = 0;
        vx = vy = 0;
      }
    }
  } else if (phase == kAttackPhase) {
    FlameAttack();
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
}

void BandelienTask::FlameAttack() {
  if (attackFrame == 0) {
    chargeRadius = 40;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge);
  }
  if (attackFrame >= 0 && attackFrame < 30) {
    chargeRadius -= 1;
    chargeAlpha += 8;
    facing = DirectionToPlayer(x + 20, y + 20);
  }
  // Throws: 30, 40 and 50; the Black throws every 6 frames from 30 to 60.
  const bool throwFrame = variant == 1 ? attackFrame >= 30 && attackFrame <= 60 && attackFrame % 6 == 0
                                       : attackFrame == 30 || attackFrame == 40 || attackFrame == 50;
  if (throwFrame) ThrowFlame();
  if (attackFrame == (variant == 1 ? 70 : 60)) {
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}

void BandelienTask::ThrowFlame() {
  chargeAlpha = 0;
  const int t = PickFlameTile();
  // No tile on the field may take a flame: this throw is skipped.
  if (t < 0) return;
  PlaySe(SoundEffect::Bullet);
  FireBulletBandelTask::Start(static_cast<int>(x) + 20, static_cast<int>(y) + 7, (t % kLayerTilesWide) * 40 + 20,
                              (t / kLayerTilesWide) * 40 + 20, map);
}

bool BandelienTask::FlameTileAllowed(int t) const {
  const LayerData* layer = Layer();
  if (layer == nullptr || t < 0 || t >= kLayerTileCount) return false;
  if (layer->TileClassOf(t) != kTileFloor || layer->presence[t] != 0) return false;
  const int playerTile = layer->TileIndex(FloorToInt(PlayerCentreX()) - ViewOffset.x,
                                          FloorToInt(PlayerCentreY()) - ViewOffset.y);
  if (t == playerTile) return false;
  for (int i = 0; i < fireTileCount && i < kRecentTiles; ++i) {
    if (recentFireTiles[i] == t) return false;
  }
  return true;
}

int BandelienTask::PickFlameTile() {
  // Without a single allowed tile the draws below could never end; with one they end, and they are drawn
  // just as they would be without this test, so the random sequence stays the same.
  bool any = false;
  for (int t = 0; t < kLayerTileCount && !any; ++t) any = FlameTileAllowed(t);
  if (!any) return -1;
  int t = 0;
  do {
    t = RandomInt(kLayerTileCount - 1);
    recentFireTiles[fireTileCount] = t;
  } while (!FlameTileAllowed(t));
  ++fireTileCount;
  if (fireTileCount >= kRecentTiles) fireTileCount = 0;
  return t;
}

void BandelienTask::OnHit() {
  if (variant != 1) return;
  // Two bullets thrown diagonally away from its facing (it has just turned to the player); they come back
  // at the player after their pause.
  double first = 0, second = 0;
  switch (facing) {
    case kDirUp: first = M_PI / 4, second = 3 * M_PI / 4; break;
    case kDirDown: first = -3 * M_PI / 4, second = -M_PI / 4; break;
    case kDirRight: first = 3 * M_PI / 4, second = 5 * M_PI / 4; break;
    case kDirLeft: first = -M_PI / 4, second = M_PI / 4; break;
    default: return;
  }
  PlaySe(SoundEffect::Bullet);
  const int cx = static_cast<int>(x) + 20, cy = static_cast<int>(y) + 20;
  TwoStepBulletTask::Spawn(cx, cy, 4.0, first, 0.1, map, 20, 4.5);
  TwoStepBulletTask::Spawn(cx, cy, 4.0, second, 0.1, map, 20, 4.5);
}
