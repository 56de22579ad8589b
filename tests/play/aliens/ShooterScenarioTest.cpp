// Shooting walkers in the running program on story stages: a Zakolien Shooter charges (its red circle on
// the screen) and fires its 3-bullet volley of 25 degrees either side of the player at its second junction,
// and the middle bullet costs the player a heart; a Virusien walks among complete holes without falling
// into one and fires its 5-bullet fan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/EnemyBulletTask.h"

namespace {

using play_test::LiveAliens;
using play_test::TasksOf;
using testing_support::MapFixture;

int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }

// The difference of two directions, in -pi..pi.
double AngleBetween(double a, double b) { return std::remainder(a - b, 2 * M_PI); }

class ShooterScenario : public play_test::StageFixture {
 protected:
  // A story stage of `kind` on an open field (optionally with the player's tile walled in).
  void StartStage(const std::string& name, int32_t kind, bool wallInPlayer) {
    MapFixture m;
    m.name = name;
    m.kind = kind;
    m.next = name + "x";
    m.pictures = play_test::AllAlienPictures();
    m.tiles = testing_support::BorderedField();
    if (wallInPlayer) {
      // The player starts on tile (10, 7).
      for (int t : {6 * 21 + 10, 8 * 21 + 10, 7 * 21 + 9, 7 * 21 + 11}) m.tiles[t] = 2;
    }
    data_.Write(m);
    Start(name);
    RunUntil([] { return StageState.stageGo == 1; }, 800, "play opens");
  }

  // Keeps only the first live alien of a factory kind.
  ShootingWalker* KeepOne(int32_t kind) {
    for (Alien* a : LiveAliens()) {
      if (a->kind == kind) {
        KeepOnly({a});
        return dynamic_cast<ShootingWalker*>(a);
      }
    }
    return nullptr;
  }
};

TEST_F(ShooterScenario, AZakolienShooterFiresAtItsSecondJunctionAndTheMiddleBulletCostsAHeart) {
  StartStage("z2", 2, false);
  ShootingWalker* s = KeepOne(2);
  ASSERT_NE(s, nullptr) << "story stage 2 has a Zakolien Shooter";
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);

  // Count the junctions (moves chosen at tile centres on this open field) until the attack begins.
  int junctions = 0;
  bool attacking = false;
  for (int f = 0; f < 200 && !attacking; ++f) {
    const int before = s->phase;
    Run(1);
    if (before == 0 && s->phase != 0) ++junctions;
    attacking = s->phase == ShootingWalker::kAttackPhase;
  }
  ASSERT_TRUE(attacking);
  EXPECT_EQ(junctions, 2) << "the first attack comes at the second junction";

  // The charge circle: red, additive, about its centre, shrinking as it brightens.
  RunUntil([&] { return s->attackFrame == 11; }, 20, "ten frames of charge");
  ASSERT_EQ(s->chargeRadius, 29);
  ASSERT_EQ(s->chargeAlpha, 88);
  const int cx = static_cast<int>(s->x) - ViewOffset.x + 20, cy = static_cast<int>(s->y) - ViewOffset.y + 20;
  const uint32_t floor = testing_support::FixtureTileColour(1);
  const int inward = cx > 400 ? -1 : 1;  // the side toward the middle of the field, clear of the border
  EXPECT_GE(Red(H().Pixel(cx + inward * 25, cy)), std::min(255, Red(floor) + 60))
      << "inside the circle, beside the sprite";
  EXPECT_EQ(H().Pixel(cx + inward * 32, cy), floor) << "outside the circle";

  RunUntil([] { return !TasksOf<EnemyBulletTask>(6).empty(); }, 30, "the volley");
  EXPECT_EQ(s->attackFrame, ShootingWalker::kVolleyFrame + 1);
  const std::vector<EnemyBulletTask*> volley = TasksOf<EnemyBulletTask>(6);
  ASSERT_EQ(volley.size(), 3u);
  const double aim = std::atan2(StageState.playerY + 20 - (s->y + 20), StageState.playerX + 20 - (s->x + 20));
  const double offsets[3] = {0.4363323129985824, 0.0, -0.4363323129985824};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(AngleBetween(std::atan2(volley[i]->vy, volley[i]->vx), aim + offsets[i]), 0, 1e-12) << i;
    EXPECT_NEAR(std::hypot(volley[i]->vx, volley[i]->vy), 4.0, 1e-12);
  }

  // Shut away before it comes nearer; the middle bullet flies on to the player.
  Park(s, 0);
  RunUntil([&] { return p->hp < 3; }, 200, "the middle bullet reaches the player");
  EXPECT_EQ(p->hp, 2);
  EXPECT_EQ(StageState.hp, 2);
  EXPECT_EQ(p->hurtTimer, 179);
  EXPECT_EQ(StageState.alive, 1);
}

TEST_F(ShooterScenario, AVirusienWalksAmongHolesWithoutFallingAndFiresItsFan) {
  StartStage("v13", 13, true);
  ShootingWalker* v = KeepOne(8);
  ASSERT_NE(v, nullptr) << "story stage 13 has Virusiens";
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  // Complete holes all over the field, clear of the alien's tile and the player's cell.
  const int alienTile = play_test::CentreTile(*v);
  int holes = 0;
  for (int row = 2; row <= 13; row += 3) {
    for (int col = 2; col <= 18; col += 4) {
      const int t = row * 21 + col;
      if (t == alienTile || Layer().tiles[t] != 1 || (std::abs(col - 10) <= 1 && std::abs(row - 7) <= 1)) continue;
      Layer().tiles[t] = 15;
      Layer().holeDepth[t] = 70;
      ++holes;
    }
  }
  ASSERT_GE(holes, 15);

  int volleys = 0;
  int attacks = 0;
  for (int f = 0; f < 2500; ++f) {
    p->hurtTimer = 100;  // the player takes no hits in this run
    const int phaseBefore = v->phase;
    Run(1);
    ASSERT_EQ(v->state, AlienWalk) << "frame " << f << ": it never falls into a hole";
    ASSERT_NE(Layer().TileClassOf(play_test::CentreTile(*v)), kTileHole) << "frame " << f;
    if (phaseBefore != ShootingWalker::kAttackPhase && v->phase == ShootingWalker::kAttackPhase) ++attacks;
    if (v->phase != ShootingWalker::kAttackPhase || v->attackFrame != ShootingWalker::kVolleyFrame + 1) continue;
    ++volleys;
    // The volley is the newest five bullets: aimed at the player's centre, 24 and 12 degrees either side, blue.
    const std::vector<EnemyBulletTask*> now = TasksOf<EnemyBulletTask>(6);
    ASSERT_GE(now.size(), 5u);
    const double aim = std::atan2(StageState.playerY + 20 - (v->y + 20), StageState.playerX + 20 - (v->x + 20));
    const double offsets[5] = {0.41887902047863906, 0.20943951023931953, 0.0, -0.20943951023931953,
                               -0.41887902047863906};
    for (int i = 0; i < 5; ++i) {
      const EnemyBulletTask* b = now[now.size() - 5 + i];
      EXPECT_NEAR(AngleBetween(std::atan2(b->vy, b->vx), aim + offsets[i]), 0, 1e-12)
          << "volley " << volleys << " bullet " << i;
      EXPECT_EQ(b->srcY, 40);
    }
  }
  EXPECT_GE(volleys, 3);
  EXPECT_LE(attacks - volleys, 1) << "every attack ends in a volley (the last may still be charging)";
}

}  // namespace
