// The boss stage's part of the stage soak: after every frame on the final boss stage, the boss's
// invariants (play/BossTestSupport.h), a tally of its events, and a helping hand for the random player, who
// alone hardly ever wins a leg: every 120 frames of play a complete hole is dug left of a leg standing idle
// and a shock wave pushes the leg into it; 90 frames later the hole is filled if the leg is still in it.
// The legs are lost one by one, so the soak goes through the losses, the hops, the defeat and the census.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "play/BossTestSupport.h"

namespace boss_soak {

struct BossTally {
  int64_t beams = 0, legsLost = 0, defeats = 0;
};
inline BossTally tally;
inline bool helping = false;

inline void HelpAgainstTheBoss(MapData* map) {
  static int64_t frames = 0;
  static int pendingTile = -1;
  static int64_t fillAt = 0;
  if (play_test::BossBody() == nullptr || StageState.stageGo == 0 || StageState.hp <= 0) return;
  LayerData& layer = map->layers[0];
  ++frames;
  if (pendingTile >= 0 && frames >= fillAt) {
    if (layer.trapped[pendingTile] && TileClassOfId(layer.tiles[pendingTile]) != kTileFloor) {
      layer.holeDepth[pendingTile] = 0;
      layer.tiles[pendingTile] = layer.tiles[pendingTile] >= 28 ? 17 : 1;
    }
    pendingTile = -1;
  }
  if (frames % 120 != 0 || pendingTile >= 0) return;
  for (FinalUfoFootTask* leg : play_test::BossLegs()) {
    if (leg->state != AlienWalk || leg->phase != FinalUfoFootTask::kStanding || leg->lift != 0 ||
        *leg->legCommand != FinalUfoTask::kLegIdle) {
      continue;
    }
    const int t = play_test::FieldTileIndex(leg->x - 20, leg->y + 20);
    if (t < 0 || layer.TileClassOf(t) != kTileFloor || layer.presence[t] || layer.burning[t] || layer.bombed[t]) {
      continue;
    }
    layer.holeDepth[t] = 70;
    layer.tiles[t] = layer.tiles[t] == 17 ? 31 : 15;
    leg->hitResult = kHitByWave;
    leg->pushCode = 5;  // facing right: it slides left
    pendingTile = t;
    fillAt = frames + 90;
    return;
  }
}

// After a frame on the stage `map`: false (with the message) when a boss invariant broke.
inline bool AfterFrame(MapData* map, const std::string& name, int64_t frame) {
  if (map == nullptr || map->kind != 131) return true;
  const std::string violation = play_test::BossInvariantViolation();
  if (!violation.empty()) {
    std::fprintf(stderr, "stage_soak: %s, frame %lld: %s\n", name.c_str(), static_cast<long long>(frame),
                 violation.c_str());
    return false;
  }
  // A leg whose chain has just begun to blow up, the body's final blow, a beam just made.
  for (const FinalUfoFootTask* leg : play_test::BossLegs()) {
    tally.legsLost += leg->state == AlienDying && leg->frame == 1 ? 1 : 0;
  }
  const FinalUfoTask* body = play_test::BossBody();
  tally.defeats += body != nullptr && body->phase == FinalUfoTask::kCensus && body->frame == 1 ? 1 : 0;
  for (const SetAlienBeamTask* beam : play_test::TasksOf<SetAlienBeamTask>(8)) {
    tally.beams += beam->phase == 0 && beam->frame == 1 ? 1 : 0;
  }
  if (helping) HelpAgainstTheBoss(map);
  return true;
}

}  // namespace boss_soak
