// The teleporting aliens on an in-memory field: the warp cycle frame by frame, the reservations that keep
// two of them off one tile, the Baltalien's volleys, the Zauzulien's rolling laser from its warm-up to the
// end of its sweep, what cancels the laser, the cutscene Baltalien, slots outside the table and full
// layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/PlatformInternal.h"
#include "play/AlienPositionList.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/Teleporters.h"
#include "play/aliens/WarpReservations.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/RollingLaserTask.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::InDrawList;
using play_test::SoundMark;
using play_test::TasksOf;

// A task that only occupies a slot of a layer.
struct Filler : Character {
  Filler() : Character(-1, 0, 0) { hitShape = 0; }
};

WarpingAlien* Teleporter(FieldWorld& w, int col, int row, int code, int slot) {
  auto* a = dynamic_cast<WarpingAlien*>(CreateAlien(col * 40, row * 40, code, &w.map, slot));
  EXPECT_NE(a, nullptr) << "code " << code;
  if (a != nullptr) a->state = AlienWalk;
  return a;
}

bool IsWarpTile(int t) { return std::find(std::begin(WarpTiles), std::end(WarpTiles), t) != std::end(WarpTiles); }

RollingLaserTask* Laser() {
  const std::vector<RollingLaserTask*> lasers = TasksOf<RollingLaserTask>(RollingLaserTask::kHazardLayer);
  return lasers.empty() ? nullptr : lasers.front();
}

// Puts a walking teleporter at the start of its attack.
void StartAttack(WarpingAlien* a) {
  a->phase = WarpingAlien::kAttack;
  a->cycleFrame = 0;
}

struct KindRow {
  int code;
  int32_t kind;
  int32_t wait;  // frames before the blink
  int32_t lead;  // frames of blinking before the flash
};
const KindRow kKinds[] = {{6, 6, 60, 60}, {11, 6, 0, 30}, {22, 20, 0, 30}};

TEST(Teleporters, TheFactoryBuildsThemWithTheirFieldsAndSlots) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    auto* a = dynamic_cast<WarpingAlien*>(CreateAlien(200, 120, k.code, &w.map, 7));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, k.kind);
    EXPECT_EQ(a->warpSlot, 7) << "the placement slot";
    EXPECT_EQ(a->waitFrames, k.wait);
    EXPECT_EQ(a->shootable, 0);
    EXPECT_EQ(a->fillsHoles, 0);
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(a->beaconCell, 80);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a->flashRadius[i], 40.0);
      EXPECT_EQ(a->flashAlpha[i], 0);
    }
    EXPECT_EQ(a->state, AlienAppear);
  }
}

// Each kind from its first Walk frame: it stands W frames, blinks L, brightens 5, vanishes within 10 more
// and lands; the beacon shows from its 60th to its 180th frame there; it grows back in 10 frames, fades
// its flash in 4 more and then attacks.
TEST(Teleporters, TheWarpCycleRunsItsTimeline) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    StageState.playerX = 600;
    StageState.playerY = 520;
    WarpingAlien* a = Teleporter(w, 10, 7, k.code, 3);
    const int home = w.Index(10, 7);
    int vanished = -1, landed = -1, beaconOn = -1, beaconOff = -1, shown = -1, attacking = -1;
    int blinkFirst = -1;
    std::vector<int> warpSounds;
    for (int f = 0; f < 600 && attacking < 0; ++f) {
      const size_t mark = SoundMark();
      const double x0 = a->x, y0 = a->y;
      w.Step();
      if (CountOf(EffectsStartedSince(mark), SoundEffect::Warp) > 0) warpSounds.push_back(f);
      if (blinkFirst < 0 && a->escapeBlink) blinkFirst = f;
      if (vanished < 0 && a->hitShape == 0) {
        vanished = f;
        EXPECT_EQ(a->visible, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a->flashAlpha[i], 50) << "brightened 5 frames by 10";
      }
      if (landed < 0 && (a->x != x0 || a->y != y0)) {
        landed = f;
        EXPECT_EQ(a->phase, WarpingAlien::kReappear);
        EXPECT_EQ(a->cycleFrame, 1);
        const int t = play_test::CentreTile(*a);
        EXPECT_TRUE(IsWarpTile(t)) << t;
        EXPECT_NE(t, home);
        EXPECT_EQ(a->x, (t % 21) * 40);
        EXPECT_EQ(a->y, (t / 21) * 40);
        EXPECT_EQ(WarpReservations[3], t) << "its entry holds the tile it landed on";
        EXPECT_EQ(a->hitShape, 0) << "still unseen";
      }
      if (beaconOn < 0 && a->showBeacon) {
        beaconOn = f;
        EXPECT_EQ(a->drawLayer, 8);
      }
      if (beaconOn >= 0 && beaconOff < 0 && !a->showBeacon) beaconOff = f;
      if (landed >= 0 && shown < 0 && a->hitShape == kHitCircle) {
        shown = f;
        EXPECT_EQ(a->visible, 1);
      }
      if (a->phase == WarpingAlien::kAttack) attacking = f;
      if (vanished >= 0 && shown < 0) {
        EXPECT_EQ(a->hitShape, 0) << "frame " << f;
        EXPECT_EQ(AlienPositionCount, 0) << "a vanished teleporter is no teleport target";
      }
    }
    EXPECT_EQ(blinkFirst, std::max(k.wait - 1, 0)) << "the blink shows from the frame before the wait ends";
    EXPECT_EQ(vanished, k.wait + k.lead + 5);
    EXPECT_EQ(landed, k.wait + k.lead + 14);
    EXPECT_EQ(beaconOn, landed + 60);
    EXPECT_EQ(beaconOff, landed + 180);
    EXPECT_EQ(shown, landed + 190);
    EXPECT_EQ(attacking, landed + 194);
    EXPECT_EQ(warpSounds, (std::vector<int>{vanished, landed + 180}));
    EXPECT_EQ(a->cycleFrame, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a->flashAlpha[i], 0);
      EXPECT_EQ(a->flashRadius[i], 40.0);
    }
  }
}

struct VolleyRow {
  int code;
  bool mad;
  int shots;
  int interval;
  int colourRow;
};
const VolleyRow kVolleys[] = {
    {6, false, 6, 60, 40}, {6, true, 9, 35, 40}, {11, false, 9, 35, 20}, {11, true, 34, 10, 20}};

TEST(Teleporters, ABaltalienFiresItsVolleyOfAimedShotsThenWarps) {
  for (const VolleyRow& v : kVolleys) {
    SCOPED_TRACE(testing::Message() << "code " << v.code << (v.mad ? " mad" : ""));
    FieldWorld w;
    StageState.playerX = 600;  // below right
    StageState.playerY = 520;
    if (v.mad) StageState.aliensLeft = StageState.madnessThreshold = 1;
    WarpingAlien* a = Teleporter(w, 10, 7, v.code, 0);
    StartAttack(a);
    std::vector<int> shots;
    int charges = 0;
    for (int f = 0; f < 1500 && a->phase == WarpingAlien::kAttack; ++f) {
      const size_t mark = SoundMark();
      w.Step();
      const std::vector<int> sounds = EffectsStartedSince(mark);
      charges += CountOf(sounds, SoundEffect::Charge);
      if (CountOf(sounds, SoundEffect::Bullet) == 0) continue;
      shots.push_back(f);
      ASSERT_EQ(CountOf(sounds, SoundEffect::Bullet), 1) << "one bullet a shot";
      // Bullets gone out of view leave before the frame's updates; the newest comes last.
      const std::vector<EnemyBulletTask*> now = TasksOf<EnemyBulletTask>(6);
      ASSERT_FALSE(now.empty());
      const EnemyBulletTask* b = now.back();
      EXPECT_NEAR(std::atan2(b->vy, b->vx), std::atan2(540.0 - 300, 620.0 - 420), 1e-12) << "at the player";
      EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
      EXPECT_EQ(b->srcY, v.colourRow);
      EXPECT_EQ(a->chargeAlpha, 0);
      EXPECT_EQ(a->facing, kDirDown) << "it faces the player";
    }
    ASSERT_EQ(static_cast<int>(shots.size()), v.shots);
    EXPECT_EQ(shots.front(), 120) << "the first shot 120 frames into the attack";
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], v.interval) << i;
    EXPECT_EQ(a->phase, WarpingAlien::kVanish) << "the volley ends in the next warp";
    EXPECT_EQ(a->shotsFired, v.shots);
    // Every shot after a charge from radius 40 (frames 90-119), but the Rapid's mad volley recharges from
    // radius 20 for 9 frames without the charge sound.
    EXPECT_EQ(charges, v.code == 11 && v.mad ? 1 : v.shots);
  }
}

TEST(Teleporters, TheMadRapidRechargesFromRadius20) {
  FieldWorld w;
  StageState.aliensLeft = StageState.madnessThreshold = 1;
  WarpingAlien* a = Teleporter(w, 10, 7, 11, 0);
  StartAttack(a);
  w.Step(121);  // the first shot at frame 120
  ASSERT_EQ(a->shotsFired, 1);
  EXPECT_EQ(a->cycleFrame, 111);
  w.Step();  // cycle frame 111: the short recharge
  EXPECT_EQ(a->chargeRadius, 19);
  EXPECT_EQ(a->chargeAlpha, 168);
  w.Step(8);
  EXPECT_EQ(a->chargeRadius, 11);
  EXPECT_EQ(a->chargeAlpha, 232);
  w.Step();
  EXPECT_EQ(a->shotsFired, 2);
  EXPECT_EQ(a->chargeAlpha, 0);
}

// Twenty Rapids standing on twenty of the 31 warp tiles leave eleven free: every landing must redraw
// often. After every frame the entries are twenty different tiles, each alien's own.
TEST(Teleporters, TwoTeleportersNeverReserveOneTileAndNoneLandsWhereItStood) {
  for (uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    FieldWorld w(seed);
    std::vector<WarpingAlien*> all;
    for (int slot = 0; slot < 20; ++slot) {
      const int t = WarpTiles[slot];
      all.push_back(Teleporter(w, t % 21, t / 21, 11, slot));
    }
    int landings = 0;
    for (int f = 0; f < 2600; ++f) {
      std::vector<int> before;
      for (const WarpingAlien* a : all) before.push_back(play_test::CentreTile(*a));
      w.Step();
      std::set<int> held;
      for (int slot = 0; slot < 20; ++slot) {
        const WarpingAlien* a = all[slot];
        const int t = play_test::CentreTile(*a);
        ASSERT_EQ(WarpReservations[slot], t) << "frame " << f << " slot " << slot;
        ASSERT_TRUE(held.insert(t).second) << "frame " << f << ": tile " << t << " held twice";
        if (a->phase == WarpingAlien::kReappear && a->cycleFrame == 1) {
          ++landings;
          ASSERT_TRUE(IsWarpTile(t)) << t;
          ASSERT_NE(t, before[slot]) << "it never lands where it stood";
        }
      }
    }
    EXPECT_GE(landings, 60);
  }
}

// The draw skips only reserved tiles: a walker standing on a free warp tile does not keep a teleporter off.
TEST(Teleporters, AWarpDrawSkipsReservedTilesOnly) {
  FieldWorld w;
  WarpingAlien* a = Teleporter(w, 1, 1, 6, 0);
  for (int i = 0; i < 20; ++i) WarpReservations[i] = WarpTiles[i];
  const int walkerTile = WarpTiles[25];
  play_test::Walker(w, walkerTile % 21, walkerTile / 21);
  std::set<int> drawn;
  for (int i = 0; i < 600; ++i) {
    const int t = a->GetWarpPos();
    ASSERT_TRUE(IsWarpTile(t));
    ASSERT_EQ(std::count(WarpReservations, WarpReservations + 20, t), 0) << t;
    drawn.insert(t);
  }
  EXPECT_EQ(drawn.size(), 11u) << "every free tile in turn";
  EXPECT_EQ(drawn.count(walkerTile), 1u);
}

TEST(Teleporters, ASlotOutsideTheTableOwnsNoEntry) {
  for (int slot : {-1, 20, 25, 1000}) {
    SCOPED_TRACE(slot);
    FieldWorld w;
    int32_t command = 0;
    WarpingAlien* scripted = BaltalienTask::SpawnScripted(400, 320, &w.map, slot, 0, &command);
    ASSERT_NE(scripted, nullptr);
    WarpingAlien* a = Teleporter(w, 5, 5, 11, slot);
    w.Step(200);  // the stage one warps and lands meanwhile
    EXPECT_EQ(a->phase, WarpingAlien::kReappear);
    for (int32_t r : WarpReservations) EXPECT_EQ(r, 0);
    a->dead = 1;
    scripted->dead = 1;
    w.Step();
  }
  // The last slot of the table is used as any other.
  FieldWorld w;
  ASSERT_NE(Teleporter(w, 5, 5, 6, 19), nullptr);
  w.Step();
  EXPECT_EQ(WarpReservations[19], w.Index(5, 5));
}

// The entry is written every frame and emptied in the frame the alien is removed: buried here.
TEST(Teleporters, ABuriedTeleporterEmptiesItsEntryInItsLastFrame) {
  FieldWorld w;
  WarpingAlien* a = Teleporter(w, 6, 4, 6, 2);
  w.Step();
  ASSERT_EQ(WarpReservations[2], w.Index(6, 4));
  w.SetDepth(6, 4, 70);
  w.Step();
  ASSERT_EQ(a->state, AlienInHole);
  EXPECT_EQ(WarpReservations[2], w.Index(6, 4)) << "a trapped teleporter keeps its tile";
  w.SetDepth(6, 4, 0);
  w.Step();
  ASSERT_EQ(a->dead, 1);
  EXPECT_EQ(WarpReservations[2], 0);
  // Removed by someone else, without a last update: its entry is emptied all the same.
  WarpingAlien* b = Teleporter(w, 8, 4, 11, 5);
  w.Step();
  ASSERT_EQ(WarpReservations[5], w.Index(8, 4));
  b->dead = 1;
  w.Step();
  EXPECT_EQ(WarpReservations[5], 0);
}

// Where another alien is hidden in the frame it is buried, a teleporter keeps its hole's draw list.
TEST(Teleporters, ABuriedTeleporterIsDrawnInItsHoleInItsLastFrame) {
  for (const KindRow& k : kKinds) {
    SCOPED_TRACE(k.code);
    FieldWorld w;
    WarpingAlien* a = Teleporter(w, 6, 4, k.code, 2);
    w.SetDepth(6, 4, 70);
    w.Step();
    ASSERT_EQ(a->state, AlienInHole);
    EXPECT_TRUE(InDrawList(a, 14));
    w.SetDepth(6, 4, 0);
    w.Step();
    ASSERT_EQ(a->dead, 1);
    EXPECT_EQ(a->drawLayer, 14);
    EXPECT_TRUE(InDrawList(a, 14));
  }
}

// A vanished teleporter has no hit shape: it does not fall into a hole under it, nor does a shot or a push
// reach it.
TEST(Teleporters, AVanishedTeleporterCannotFallOrBeHit) {
  FieldWorld w;
  WarpingAlien* a = Teleporter(w, 10, 7, 11, 0);
  w.Step(36);
  ASSERT_EQ(a->hitShape, 0);
  ASSERT_EQ(a->phase, WarpingAlien::kVanish);
  w.SetDepth(10, 7, 70);
  w.Step();
  EXPECT_EQ(a->state, AlienWalk);
  w.Step(10);
  ASSERT_EQ(a->phase, WarpingAlien::kReappear);
  const int landing = play_test::CentreTile(*a);
  w.SetDepth(landing % 21, landing / 21, 70);
  w.Step(100);
  EXPECT_EQ(a->state, AlienWalk) << "unseen on a hole";
  w.Step(90);
  EXPECT_EQ(a->state, AlienInHole) << "it falls once it shows again";
}

// A shot in the attack stuns it and puts its cycle back to the start: once it walks again it vanishes
// first, and attacks only after its next landing.
TEST(Teleporters, AStunStartsTheCycleOver) {
  FieldWorld w;
  StageState.playerX = 600;
  StageState.playerY = 520;
  WarpingAlien* a = Teleporter(w, 10, 7, 6, 0);
  StartAttack(a);
  w.Step(100);
  ASSERT_GT(a->chargeAlpha, 0);
  a->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(a->state, AlienStun);
  EXPECT_EQ(a->chargeAlpha, 0);
  EXPECT_EQ(a->cycleFrame, 0);
  EXPECT_EQ(a->phase, 0);
  for (int f = 0; f < 60 && a->state != AlienWalk; ++f) w.Step();
  ASSERT_EQ(a->state, AlienWalk);
  const double x0 = a->x, y0 = a->y;
  for (int f = 0; f < 200 && a->x == x0 && a->y == y0; ++f) {
    w.Step();
    ASSERT_TRUE(TasksOf<EnemyBulletTask>(6).empty());
  }
  EXPECT_EQ(a->phase, WarpingAlien::kReappear) << "it warped before firing again";
}

TEST(Teleporters, WhileThePlayerIsDownTheCycleStandsStill) {
  FieldWorld w;
  WarpingAlien* a = Teleporter(w, 10, 7, 11, 0);
  w.Step(20);
  const int32_t cycle = a->cycleFrame;
  StageState.hp = 0;
  w.Step(100);
  EXPECT_EQ(a->cycleFrame, cycle);
  EXPECT_EQ(a->hitShape, kHitCircle);
  StageState.hp = 1;
  w.Step(30);
  EXPECT_EQ(a->hitShape, 0) << "it goes on where it stood";
}

TEST(Teleporters, ACutsceneBaltalienNeverVanishesAndKeepsFacingThePlayer) {
  FieldWorld w;
  int32_t command = 0;
  BaltalienTask* a = BaltalienTask::SpawnScripted(400, 320, &w.map, 0, 0, &command);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->state, AlienWalk);
  EXPECT_EQ(a->facing, kDirLeft);
  EXPECT_EQ(a->scripted, 1);
  EXPECT_EQ(a->command, &command);
  EXPECT_EQ(a->updateLayer, 2);
  StageState.playerX = 200;
  StageState.playerY = 320;
  for (int f = 0; f < 600; ++f) {
    w.Step();
    ASSERT_EQ(a->hitShape, kHitCircle) << f;
    ASSERT_EQ(a->visible, 1);
    ASSERT_EQ(a->phase, WarpingAlien::kVanish);
    ASSERT_EQ(a->escapeBlink, 0) << "no warning blink";
    ASSERT_EQ(a->facing, kDirLeft);
  }
  StageState.playerX = 400;
  StageState.playerY = 520;
  w.Step();
  EXPECT_EQ(a->facing, kDirDown);
  EXPECT_EQ(a->x, 400);
  EXPECT_EQ(a->y, 320);
  EXPECT_EQ(WarpReservations[0], w.Index(10, 8));
}

TEST(Teleporters, AFullAlienLayerRefusesThemAndAScriptsWordReadsAsDeleted) {
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity; ++i) (new Filler)->CharRegist(2);
  for (int code : {6, 11, 22}) EXPECT_EQ(CreateAlien(200, 120, code, &w.map, 0), nullptr) << code;
  int32_t command = 0;
  EXPECT_EQ(BaltalienTask::SpawnScripted(400, 320, &w.map, 0, 0, &command), nullptr);
  EXPECT_EQ(command, kAlienCommandDeleted);
  EXPECT_EQ(UpdateLayers[2].count, kLayerCapacity);
  EXPECT_EQ(RefusedTaskCount(), 0) << "refused ones are destroyed at once";
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Character::CharRegist() : Character over");
  w.Step();
}

// ---- The Zauzulien and its rolling laser -----------------------------------------------------------

// The Zauzulien at (400, 280), its centre (420, 300), with the player straight below; the attack runs to
// the frame before the release (its cycle frame 240).
struct ZauzulienField {
  FieldWorld w;
  ZauzlienTask* z = nullptr;
  ZauzulienField() {
    StageState.playerX = 400;
    StageState.playerY = 520;
    z = dynamic_cast<ZauzlienTask*>(Teleporter(w, 10, 7, 22, 4));
    StartAttack(z);
  }
};

TEST(Teleporters, TheRollingLaserWarmsUpHarmlessAndBlinking) {
  ZauzulienField f;
  const size_t mark = SoundMark();
  f.w.Step(90);
  EXPECT_EQ(Laser(), nullptr);
  f.w.Step();  // cycle frame 90
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Charge3), 1);
  RollingLaserTask* l = Laser();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(f.z->laser, l);
  EXPECT_EQ(l->x, 420);
  EXPECT_EQ(l->y, 300);
  EXPECT_NEAR(l->heading, M_PI / 2, 1e-12) << "aimed at the player";
  EXPECT_NEAR(f.z->laserAngle, M_PI / 2, 1e-12);
  EXPECT_EQ(f.z->facing, kDirDown) << "it faces along the beam";
  std::set<int> thickness, drawLists;
  for (int i = 0; i < 149; ++i) {
    ASSERT_EQ(l->hitShape, 0) << "harmless while warming up";
    ASSERT_EQ(f.z->laserState, RollingLaserTask::kWarmingUp);
    thickness.insert(l->thickness);
    drawLists.insert(l->drawLayer);
    f.w.Step();
  }
  EXPECT_EQ(thickness, (std::set<int>{2, 3}));
  EXPECT_EQ(drawLists, (std::set<int>{0, 10}));
  EXPECT_EQ(f.z->chargeAlpha, 255);
  EXPECT_EQ(f.z->chargeRadius, 0.0);
  EXPECT_NEAR(l->tipX, 420, 1e-9);
  EXPECT_NEAR(l->tipY, 1300, 1e-9);
}

// At the release the beam turns toward the side where the player stands then, at 2 pi / 2200 a frame
// (2 pi / 1100 in madness), and hurts along its length.
TEST(Teleporters, TheRollingLaserSweepsTowardThePlayersSide) {
  struct Case {
    double playerX;
    bool mad;
    double rate;
  };
  const Case cases[] = {{600, false, -RollingLaserTask::kTurnRate},
                        {200, false, +RollingLaserTask::kTurnRate},
                        {600, true, -RollingLaserTask::kMadTurnRate},
                        {200, true, +RollingLaserTask::kMadTurnRate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player x " << c.playerX << (c.mad ? " mad" : ""));
    ZauzulienField f;
    if (c.mad) StageState.aliensLeft = StageState.madnessThreshold = 1;
    f.w.Step(240);
    RollingLaserTask* l = Laser();
    ASSERT_NE(l, nullptr);
    StageState.playerX = c.playerX;  // the player moves aside before the release
    const size_t mark = SoundMark();
    f.w.Step();  // cycle frame 240: the release
    EXPECT_EQ(f.z->laserState, RollingLaserTask::kSweeping);
    EXPECT_EQ(f.z->chargeAlpha, 0);
    EXPECT_EQ(l->hitShape, kHitSegment);
    EXPECT_EQ(l->drawLayer, 10);
    EXPECT_DOUBLE_EQ(l->vx, c.rate);
    EXPECT_EQ(l->thickness, 4) << "3 at the release, swelling at once";
    EXPECT_NEAR(l->heading, M_PI / 2 + c.rate, 1e-12);
    EXPECT_EQ(l->hitW, static_cast<int>(l->tipX - 420));
    EXPECT_EQ(l->hitH, static_cast<int>(l->tipY - 300));
    EXPECT_GE(CountOf(EffectsStartedSince(mark), SoundEffect::Laser2), 1);
    std::set<int> thickness;
    for (int i = 0; i < 16; ++i) {
      f.w.Step();
      thickness.insert(l->thickness);
    }
    EXPECT_EQ(thickness, (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(f.z->laserAngle, l->heading) << "the laser writes its direction into its owner";
  }
}

TEST(Teleporters, AfterItsSweepTheZauzulienWarpsOnAndSpraysBulletsMeanwhile) {
  ZauzulienField f;
  f.w.Step(241);
  RollingLaserTask* l = Laser();
  ASSERT_NE(l, nullptr);
  std::vector<int> shots;
  int frames = 0;
  while (!l->dead && frames < 1200) {
    const size_t mark = SoundMark();
    f.w.Step();
    ++frames;
    const int fired = CountOf(EffectsStartedSince(mark), SoundEffect::Bullet);
    if (fired == 0) continue;
    ASSERT_EQ(fired, 1);
    shots.push_back(f.z->cycleFrame - 1);
    const std::vector<EnemyBulletTask*> now = TasksOf<EnemyBulletTask>(6);
    ASSERT_FALSE(now.empty());
    const EnemyBulletTask* b = now.back();  // the newest comes last
    const double off = std::remainder(std::atan2(b->vy, b->vx) - M_PI / 2, 2 * M_PI);
    EXPECT_LE(std::fabs(off), M_PI / 3 + 1e-12) << "within 60 degrees of the aim";
    EXPECT_EQ(b->srcY, 40);
  }
  EXPECT_EQ(frames, 1101) << "it swept until its frame passed 1100";
  EXPECT_EQ(f.z->laserState, RollingLaserTask::kFinished);
  EXPECT_TRUE(InDrawList(l, 10)) << "drawn in its last frame";
  f.w.Step();
  EXPECT_EQ(Laser(), nullptr) << "the laser is gone";
  EXPECT_EQ(f.z->laser, nullptr);
  EXPECT_EQ(f.z->phase, WarpingAlien::kVanish) << "the finished laser sends it warping";
  EXPECT_EQ(f.z->laserState, RollingLaserTask::kWarmingUp);
  EXPECT_EQ(f.z->cycleFrame, 1);
  ASSERT_GE(shots.size(), 90u);
  for (int s : shots) EXPECT_EQ(s % 12, 0) << s;
  EXPECT_EQ(shots.front(), 252) << "every 12th frame from the release on";
}

TEST(Teleporters, ARefusedLaserLetsTheZauzulienWarpOn) {
  ZauzulienField f;
  while (UpdateLayers[RollingLaserTask::kHazardLayer].count < kLayerCapacity) {
    (new Filler)->CharRegist(RollingLaserTask::kHazardLayer);
  }
  f.w.Step(91);
  EXPECT_EQ(Laser(), nullptr);
  EXPECT_EQ(f.z->laser, nullptr);
  EXPECT_EQ(f.z->phase, WarpingAlien::kVanish) << "it does not wait for a laser that is not there";
  EXPECT_EQ(UpdateLayers[RollingLaserTask::kHazardLayer].count, kLayerCapacity);
  f.w.Step(60);
  EXPECT_EQ(f.z->hitShape, 0) << "it warps";
}

// Whatever takes the Zauzulien out of its walk, the laser ends in the same frame and is drawn in it for the
// last time; an owner removed without its update takes the laser with it before either is drawn again.
TEST(Teleporters, TheLaserIsCancelledInTheFrameItsOwnerStopsOrThePlayerIsDown) {
  enum What { kStunned, kPushed, kTrapped, kPlayerDown, kRemoved };
  for (What what : {kStunned, kPushed, kTrapped, kPlayerDown, kRemoved}) {
    SCOPED_TRACE(what);
    ZauzulienField f;
    f.w.Step(300);  // sweeping
    RollingLaserTask* l = Laser();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->hitShape, kHitSegment);
    switch (what) {
      case kStunned: f.z->hitResult = kHitByShot; break;
      case kPushed:
        f.z->hitResult = kHitByWave;
        f.z->pushCode = 2;
        break;
      case kTrapped: f.w.SetDepth(10, 7, 70); break;
      case kPlayerDown: StageState.hp = 0; break;
      case kRemoved: f.z->dead = 1; break;  // destroyed by the next deletion pass, without its update
    }
    f.w.Step();
    if (what == kRemoved) {
      // The owner's destruction cancels the laser, which the same deletion pass then removes: it is never
      // updated with a pointer into a destroyed alien.
      EXPECT_EQ(TasksOf<ZauzlienTask>(2).size(), 0u);
      EXPECT_EQ(Laser(), nullptr);
      continue;
    }
    EXPECT_EQ(f.z->laserState, what == kPlayerDown ? RollingLaserTask::kSweeping : RollingLaserTask::kCancel);
    EXPECT_EQ(l->dead, 1);
    EXPECT_TRUE(InDrawList(l, 10)) << "drawn in its last frame";
    f.w.Step();
    EXPECT_EQ(Laser(), nullptr);
    EXPECT_EQ(f.z->laser, nullptr);
  }
}

}  // namespace
