// The charging aliens, the Vaderlien and the rainbow alien in the running program: a Sanmeterien's ball
// grows on the screen, is thrown and bursts into 24 bullets; a Gingalien's three-laser fan of 25 degrees
// with its blue charge; a Vaderlien's 15-bullet burst and the bullets it throws back when the player shoots
// it; the rainbow alien's colours on the screen, its 15 hit points under the player's shots, and each of
// its seven attacks chosen at random under a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "play/PlacementSlots.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/StageFixture.h"
#include "play/aliens/BasicAlienRainbow.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/VaderienTask.h"
#include "play/projectiles/BigBulletTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/FireBulletTask.h"
#include "play/projectiles/LaserBulletTask.h"
#include "play/projectiles/TwoStepBulletTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::LiveAliens;
using play_test::SoundMark;
using play_test::TasksOf;
using testing_support::MapFixture;

int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// Projectiles made in the frame just run (they have had their first update).
template <typename T>
std::vector<T*> NewThisFrame(int layer) {
  std::vector<T*> fresh;
  for (T* t : TasksOf<T>(layer)) {
    if (t->frame == 1) fresh.push_back(t);
  }
  return fresh;
}

class ChargerScenario : public play_test::StageFixture {
 protected:
  // A stage of `kind` on an open field (optionally with the player's tile, (10, 7), walled in). On a
  // free-play stage (kind -2) `lineup` fills the placement slots.
  void StartStage(const std::string& name, int32_t kind, bool wallInPlayer,
                  const std::vector<int32_t>& lineup = {}, uint64_t seed = 12345) {
    MapFixture m;
    m.name = name;
    m.kind = kind;
    m.next = name + "x";
    m.pictures = play_test::AllAlienPictures();
    m.tiles = testing_support::BorderedField();
    if (wallInPlayer) {
      for (int t : {6 * 21 + 10, 8 * 21 + 10, 7 * 21 + 9, 7 * 21 + 11}) m.tiles[t] = 2;
    }
    data_.Write(m);
    testing_support::ScenarioHarness::Options o = data_.On(3, name);
    o.headless.randomSeed = seed;
    harness_ = std::make_unique<testing_support::ScenarioHarness>(o);
    harness_->Start();
    // Parked before the first frame: the free-play line-up and no madness.
    if (!lineup.empty()) {
      for (int s = 0; s < 15; ++s) PlacementSlots[s] = s < static_cast<int>(lineup.size()) ? lineup[s] : -1;
      RunState.freePlayUfo = 0;
      RunState.freePlayMadness = 0;
      RunState.freePlayCharacter = 0;
    }
    RunUntil([] { return StageState.stageGo == 1; }, 800, "play opens");
    // The one alien kept walks at its normal speed (the player's shots from below reach it).
    StageState.madnessThreshold = 0;
  }

  // Keeps only the first live alien of a kind.
  template <typename T>
  T* KeepOne(int32_t kind) {
    for (Alien* a : LiveAliens()) {
      if (a->kind == kind) {
        KeepOnly({a});
        return dynamic_cast<T*>(a);
      }
    }
    return nullptr;
  }

  // The player takes no hits for a while (bullets and lasers fly through it).
  void Shield() {
    if (PlayerTask* p = Player()) p->hurtTimer = 5000;
  }

  // Runs frames until the condition holds, keeping the player unhurt.
  void RunShielded(const std::function<bool()>& condition, int maxFrames, const char* what) {
    for (int f = 0; f < maxFrames && !condition(); ++f) {
      Shield();
      Run(1);
    }
    ASSERT_TRUE(condition()) << what << " within " << maxFrames << " frames";
  }

  // The screen point `offset` pixels beside an alien's centre, toward the middle of the field.
  int BesideX(const Alien& a, int offset) {
    const int cx = static_cast<int>(a.x) - ViewOffset.x + 20;
    return cx + (cx > 400 ? -offset : offset);
  }
  int CentreY(const Alien& a) { return static_cast<int>(a.y) - ViewOffset.y + 20; }
};

TEST_F(ChargerScenario, ASanmeterienGrowsItsBallThrowsItAndTheBallBurstsIntoTwentyFour) {
  StartStage("a20", 120, true);  // arcade stage 20 has a Sanmeterien
  FlatWoodsAlienTask* s = KeepOne<FlatWoodsAlienTask>(10);
  ASSERT_NE(s, nullptr) << "arcade stage 20 has a Sanmeterien";
  RunShielded([&] { return s->phase == FlatWoodsAlienTask::kAttackPhase && s->attackFrame == 46; }, 600,
              "the ball grown to 0.9");
  EXPECT_EQ(s->drawLayer, 10);
  // The ball, about 72 pixels wide, covers the floor 30 pixels beside the alien's centre.
  const uint32_t floor = testing_support::FixtureTileColour(1);
  EXPECT_NE(H().Pixel(BesideX(*s, 30), CentreY(*s)), floor) << "the ball is on the screen";
  const int outside = play_test::FieldTileIndex(BesideX(*s, 45) + ViewOffset.x, CentreY(*s) + ViewOffset.y);
  if (outside >= 0 && Layer().tiles[outside] == 1) {
    EXPECT_EQ(H().Pixel(BesideX(*s, 45), CentreY(*s)), floor) << "but no larger than itself";
  }

  RunShielded([] { return !TasksOf<BigBulletTask>(6).empty(); }, 30, "the throw");
  BigBulletTask* ball = TasksOf<BigBulletTask>(6).front();
  const double aim = std::atan2(StageState.playerY + 20 - (static_cast<int>(s->y) + 20),
                                StageState.playerX + 20 - (static_cast<int>(s->x) + 20));
  EXPECT_NEAR(std::atan2(ball->vy, ball->vx), aim, 1e-9) << "at the player's centre";
  EXPECT_EQ(s->ballScale, 0);

  Park(s, 0);
  size_t mark = SoundMark();
  double lastX = 0, lastY = 0;
  RunShielded(
      [&] {
        const std::vector<BigBulletTask*> balls = TasksOf<BigBulletTask>(6);
        if (balls.empty() || balls.front()->dead) return true;
        lastX = balls.front()->x;
        lastY = balls.front()->y;
        mark = SoundMark();
        return false;
      },
      300, "the ball leaves the view");
  const std::vector<EnemyBulletTask*> ring = NewThisFrame<EnemyBulletTask>(6);
  ASSERT_EQ(ring.size(), 24u) << "the ring, in the frame the ball went";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Kakusan), 24);
  std::set<long> angles;
  for (const EnemyBulletTask* b : ring) {
    EXPECT_NEAR(std::hypot(b->vx, b->vy), 3.0, 1e-9);
    // 20 pixels out from where the ball was (it moved once more before it burst).
    EXPECT_NEAR(std::hypot(b->x - b->vx - lastX, b->y - b->vy - lastY), 20, 1.5);
    angles.insert(std::lround(std::atan2(b->vy, b->vx) * 180 / M_PI));
  }
  EXPECT_EQ(angles.size(), 24u) << "every 15 degrees";
}

TEST_F(ChargerScenario, AGingalienChargesBlueAndFiresThreeLasersWithTheMiddleOneAtThePlayer) {
  StartStage("a7", 107, true);  // arcade stage 7 has a Gingalien
  GingalienTask* g = KeepOne<GingalienTask>(14);
  ASSERT_NE(g, nullptr) << "arcade stage 7 has a Gingalien";
  RunShielded([&] { return g->phase == ShootingWalker::kAttackPhase && g->attackFrame == 11; }, 600,
              "ten frames of charge");
  // The blue circle, additive, 25 pixels beside its centre.
  const uint32_t floor = testing_support::FixtureTileColour(1);
  const uint32_t charged = H().Pixel(BesideX(*g, 25), CentreY(*g));
  // The floor is already nearly full blue: the blue circle tops it up and adds a little green and red.
  EXPECT_EQ(Blue(charged), 255);
  EXPECT_GE(Green(charged), Green(floor) + 10);
  EXPECT_LE(Red(charged), Red(floor) + 15);

  RunShielded([] { return !TasksOf<LaserBulletTask>(6).empty(); }, 30, "the fan");
  const std::vector<LaserBulletTask*> fan = TasksOf<LaserBulletTask>(6);
  ASSERT_EQ(fan.size(), 3u);
  const int cx = static_cast<int>(g->x) + 20, cy = static_cast<int>(g->y) + 20;
  const double aim = std::atan2(StageState.playerY + 20 - cy, StageState.playerX + 20 - cx);
  EXPECT_NEAR(fan[1]->heading, aim, 1e-9) << "the middle laser on the player's centre";
  EXPECT_NEAR(fan[0]->heading - fan[1]->heading, 0.4363323130, 1e-9);
  EXPECT_NEAR(fan[1]->heading - fan[2]->heading, 0.4363323130, 1e-9);
  for (const LaserBulletTask* l : fan) {
    EXPECT_EQ(l->mode, LaserBulletTask::Straight);
    EXPECT_EQ(l->originX, cx);
    EXPECT_EQ(l->originY, cy);
  }
  // The middle laser reaches the player (through the walls around it); the player flies on unhurt here.
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  p->hurtTimer = 0;
  RunUntil([&] { return p->hp < 3; }, 200, "the middle laser reaches the player");
}

TEST_F(ChargerScenario, AVaderlienBurstsFifteenBulletsAndThrowsTwoBackWhenShot) {
  StartStage("a2", 102, false);  // arcade stage 2 has a Vaderlien
  VaderienTask* v = KeepOne<VaderienTask>(15);
  ASSERT_NE(v, nullptr) << "arcade stage 2 has a Vaderlien";
  RunShielded([&] { return v->phase == ShootingWalker::kAttackPhase; }, 600, "the burst begins");
  const size_t mark = SoundMark();
  int bullets = 0, fast = 0;
  std::vector<double> offsets;
  for (int f = 0; f < 71; ++f) {
    Shield();
    Run(1);
    for (const EnemyBulletTask* b : NewThisFrame<EnemyBulletTask>(6)) {
      ++bullets;
      fast += b->srcY == 20 ? 1 : 0;
      const double from = std::atan2(StageState.playerY + 20 - (b->y - b->vy), StageState.playerX + 20 - (b->x - b->vx));
      offsets.push_back(std::remainder(std::atan2(b->vy, b->vx) - from, 2 * M_PI) * 180 / M_PI);
    }
  }
  EXPECT_EQ(v->phase, 0) << "a burst takes 71 frames";
  EXPECT_EQ(bullets, 15);
  EXPECT_EQ(fast, 7) << "fast red on frames 32, 36, ..., 56; slow blue on 30, 34, ..., 58";
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Bullet), 5);
  for (double d : offsets) {
    EXPECT_LE(std::fabs(d), 50.5) << "scattered within 50 degrees of the player";
  }

  // Shut away until the burst has left the view; then the player shoots it: stunned, it throws two
  // bullets back, which return at the player.
  Park(v, 0);
  RunShielded([] { return TasksOf<EnemyBulletTask>(6).empty(); }, 400, "the burst leaves the view");
  ShootFromBelow(v);
  RunUntil([&] { return v->state == AlienStun; }, 20, "the shot hits");
  const std::vector<TwoStepBulletTask*> back = TasksOf<TwoStepBulletTask>(6);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(v->facing, kDirUp) << "turned toward the player above";
  EXPECT_NEAR(back[0]->heading, M_PI / 4, 1e-12);
  EXPECT_NEAR(back[1]->heading, 3 * M_PI / 4, 1e-12);
  EXPECT_EQ(back[0]->srcY, 40);
  EXPECT_EQ(v->hp, 3);
  PlayerTask* p = Player();
  ASSERT_NE(p, nullptr);
  Park(v, 0);
  p->hurtTimer = 0;
  RunUntil([&] { return p->hp < 3; }, 300, "a returning bullet reaches the player");
  bool returned = false;
  for (const TwoStepBulletTask* b : TasksOf<TwoStepBulletTask>(6)) {
    returned = returned || (b->phase == TwoStepBulletTask::kSecondRun &&
                            std::hypot(b->x - (p->x + 20), b->y - (p->y + 20)) < 30);
  }
  EXPECT_TRUE(returned) << "the hit came from a bullet thrown back";

}

// The six colour blocks of the sheet, in the order the game shows them from the start: orange, yellow,
// green, blue, purple, red (the generated sheet paints each block's body in one of these).
const uint32_t kRainbowBodies[6] = {0xFA9628, 0xF0DC32, 0x46C850, 0x3C78F0, 0xA050DC, 0xF03C3C};

TEST_F(ChargerScenario, TheRainbowAliensColoursCycleOnTheScreenEveryFiveFrames) {
  StartStage("rb1", -2, true, {29});
  BasicAlienRainbow* r = KeepOne<BasicAlienRainbow>(29);
  ASSERT_NE(r, nullptr);
  std::vector<uint32_t> shown;
  for (int f = 0; f < 30; ++f) {
    Run(1);
    // The middle of its body, below the eyes, on the screen.
    const int sx = static_cast<int>(r->x) - ViewOffset.x, sy = static_cast<int>(r->y) - ViewOffset.y;
    const uint32_t body = H().Pixel(sx + 20, sy + 26);
    const int block = r->colourX / 200 + (r->colourY / 240) * 3;
    const uint32_t expected[6] = {kRainbowBodies[5], kRainbowBodies[0], kRainbowBodies[1],
                                  kRainbowBodies[2], kRainbowBodies[3], kRainbowBodies[4]};
    EXPECT_EQ(body, expected[block]) << "frame " << f << " block " << block;
    if (shown.empty() || shown.back() != body) shown.push_back(body);
  }
  EXPECT_EQ(shown.size(), 6u) << "six colours in 30 frames";
  EXPECT_EQ(std::set<uint32_t>(shown.begin(), shown.end()).size(), 6u);
}

TEST_F(ChargerScenario, FifteenShotsOfThePlayerBringTheRainbowAlienDown) {
  StartStage("rb2", -2, false, {29});
  BasicAlienRainbow* r = KeepOne<BasicAlienRainbow>(29);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(StageState.aliensLeft, 1);
  int thrown = 0;
  for (int shot = 1; shot <= 15; ++shot) {
    SCOPED_TRACE(shot);
    Shield();
    const int hpBefore = r->hp;
    ShootFromBelow(r);
    for (int f = 0; f < 20 && r->hp == hpBefore; ++f) {
      Shield();
      Run(1);
    }
    ASSERT_EQ(r->hp, hpBefore - 1) << "each shot takes one hit point";
    for (const TwoStepBulletTask* b : TasksOf<TwoStepBulletTask>(6)) {
      if (b->frame <= 3 && b->phase == TwoStepBulletTask::kSlowing) {
        ++thrown;
        EXPECT_EQ(b->laserVariant, 1);
      }
    }
    if (r->hp > 0) {
      EXPECT_EQ(r->state, AlienStun);
      for (int f = 0; f < 55; ++f) {  // the stun, and a shot pip back
        Shield();
        Run(1);
      }
    }
  }
  EXPECT_EQ(r->state, AlienDying);
  EXPECT_EQ(thrown, 28) << "two bullets for each of the first fourteen shots";
  EXPECT_EQ(StageState.aliensLeft, 0);
  RunUntil([] { return play_test::StageFlow() != nullptr && play_test::StageFlow()->phase == StageClear; }, 200, "the stage is clear");
}

// What each attack leaves from the alien's centre: small bullets, Straight lasers, Reflect lasers,
// flames, balls.
struct Volley {
  int bullets = 0, straight = 0, reflect = 0, flames = 0, balls = 0;
  bool operator==(const Volley& o) const {
    return bullets == o.bullets && straight == o.straight && reflect == o.reflect && flames == o.flames &&
           balls == o.balls;
  }
};

TEST_F(ChargerScenario, UnderAFixedSeedTheRainbowAlienUsesEachOfItsSevenAttacks) {
  StartStage("rb3", -2, true, {29}, 4242);
  BasicAlienRainbow* r = KeepOne<BasicAlienRainbow>(29);
  ASSERT_NE(r, nullptr);
  const std::map<int, Volley> expected = {
      {BasicAlienRainbow::kSpiral, {19, 0, 0, 0, 0}},    {BasicAlienRainbow::kFan, {9, 0, 0, 0, 0}},
      {BasicAlienRainbow::kLaserVolley, {0, 3, 0, 0, 0}}, {BasicAlienRainbow::kLaserFan, {0, 3, 0, 0, 0}},
      {BasicAlienRainbow::kFireRain, {0, 0, 0, 3, 0}},   {BasicAlienRainbow::kBigBullet, {0, 0, 0, 0, 1}},
      {BasicAlienRainbow::kReflect, {0, 0, 2, 0, 0}},
  };
  const uint32_t floor = testing_support::FixtureTileColour(1);
  std::map<int, int> seen;
  std::vector<int> order;
  bool redCircleSeen = false, blueCircleSeen = false;
  ColorCode colourBefore = r->chargeColour;
  int attack = 0;
  Volley volley;
  for (int f = 0; f < 20000 && seen.size() < 7; ++f) {
    Shield();
    const int phaseBefore = r->phase;
    Run(1);
    ASSERT_EQ(r->state, AlienWalk) << "nothing interrupts it here";
    if (phaseBefore < 2 && r->phase >= 2) {
      attack = r->phase;
      volley = Volley{};
      // The charge colour: blue for the lasers, red for the rest; the big bullet keeps the last one.
      if (attack == BasicAlienRainbow::kBigBullet) {
        EXPECT_EQ(r->chargeColour, colourBefore);
      } else {
        const bool blue = attack == BasicAlienRainbow::kLaserVolley || attack == BasicAlienRainbow::kLaserFan ||
                          attack == BasicAlienRainbow::kReflect;
        EXPECT_EQ(r->chargeColour, blue ? MakeColor(24, 57, 231) : MakeColor(231, 24, 57)) << attack;
      }
    }
    if (attack == 0) continue;
    const int cx = static_cast<int>(r->x) + 20, cy = static_cast<int>(r->y) + 20;
    for (const EnemyBulletTask* b : NewThisFrame<EnemyBulletTask>(6)) {
      if (std::fabs(b->x - b->vx - cx) < 1e-6 && std::fabs(b->y - b->vy - cy) < 1e-6) ++volley.bullets;
    }
    for (const LaserBulletTask* l : NewThisFrame<LaserBulletTask>(6)) {
      if (l->originX != cx || l->originY != cy) continue;
      ++(l->mode == LaserBulletTask::Reflect ? volley.reflect : volley.straight);
    }
    volley.flames += static_cast<int>(NewThisFrame<FireBulletBandelTask>(8).size());
    volley.balls += static_cast<int>(NewThisFrame<BigBulletTask>(6).size());
    // The charge circle on the screen, 25 pixels beside the centre, over plain floor.
    if (r->phase == attack && r->attackFrame == 11 && attack != BasicAlienRainbow::kBigBullet) {
      const int px = BesideX(*r, 25), py = CentreY(*r);
      const int tile = play_test::FieldTileIndex(px + ViewOffset.x, py + ViewOffset.y);
      const int playerTile = play_test::FieldTileIndex(StageState.playerX + 20, StageState.playerY + 20);
      // Clear of the status display over the top of the screen, the player, walls and fires.
      if (py >= 60 && tile >= 0 && tile != playerTile && Layer().tiles[tile] == 1 && !Layer().burning[tile]) {
        const uint32_t pixel = H().Pixel(px, py);
        if (r->chargeColour == MakeColor(24, 57, 231)) {
          EXPECT_EQ(Blue(pixel), 255);
          EXPECT_GE(Green(pixel), Green(floor) + 10);
          EXPECT_LE(Red(pixel), Red(floor) + 15);
          blueCircleSeen = true;
        } else {
          EXPECT_GE(Red(pixel), Red(floor) + 60);
          EXPECT_LE(Green(pixel), Green(floor) + 15);
          redCircleSeen = true;
        }
      }
    }
    if (r->phase == 0) {
      // The attack is over.
      EXPECT_TRUE(volley == expected.at(attack))
          << "attack " << attack << ": bullets " << volley.bullets << " straight " << volley.straight
          << " reflect " << volley.reflect << " flames " << volley.flames << " balls " << volley.balls;
      ++seen[attack];
      order.push_back(attack);
      colourBefore = r->chargeColour;
      attack = 0;
    }
  }
  EXPECT_EQ(seen.size(), 7u) << "every attack at least once";
  EXPECT_TRUE(redCircleSeen);
  EXPECT_TRUE(blueCircleSeen);
  std::string sequence;
  for (int a : order) sequence += std::to_string(a);
  SCOPED_TRACE(sequence);
  EXPECT_GE(order.size(), 7u);
}

}  // namespace
