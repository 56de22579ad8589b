// The golems on an in-memory field: both variants as the factory builds them, their arms growing a
// segment every five frames into a chain hung at the arm spacing, the arm targets turning with the body,
// the bend toward the player and the straightening in a hole, the hands' charge and bullets every 70
// frames while trapped in play (and never otherwise), the burial that leaves body and arms registered while
// the arms blink out from the body, a body destroyed before its arms, and full update layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/PngLoader.h"
#include "play/PlayTestSupport.h"
#include "play/aliens/GolemienTask.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/GolemArmTask.h"
#include "support/CellChecks.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::SoundMark;
using play_test::TasksOf;

GolemienTask* Golem(FieldWorld& w, int col, int row, int code = 16) {
  return dynamic_cast<GolemienTask*>(CreateAlien(col * 40, row * 40, code, &w.map, 0));
}

std::vector<GolemArmTask*> Segments() { return TasksOf<GolemArmTask>(GolemArmTask::kLayer); }

// The segments of one arm (the one hanging on armRoot[arm]), in order from the body to the hand.
std::vector<GolemArmTask*> Arm(const GolemienTask& g, int arm) {
  std::vector<GolemArmTask*> chain;
  const double* parentX = &g.arms->armRoot[arm].x;
  for (;;) {
    GolemArmTask* next = nullptr;
    for (GolemArmTask* s : Segments()) {
      if (s->parentX == parentX) next = s;
    }
    if (next == nullptr) return chain;
    chain.push_back(next);
    parentX = &next->x;
  }
}

// Keeps a golem standing where it is: a knocked-back golem recovers for 120 frames without walking.
void HoldStill(GolemienTask* g) {
  g->state = AlienRecover;
  g->frame = 1;
}

TEST(Golemien, TheFactoryBuildsBothVariantsWithTheirArmWords) {
  struct Row {
    int code;
    uint8_t variant;
    uint8_t fillsHoles;
  };
  for (const Row& r : {Row{16, 0, 0}, Row{27, 1, 1}}) {
    SCOPED_TRACE(r.code);
    FieldWorld w;
    GolemienTask* g = Golem(w, 10, 7, r.code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, 18);
    EXPECT_EQ(g->variant, r.variant);
    EXPECT_EQ(g->fillsHoles, r.fillsHoles);
    EXPECT_EQ(g->shootable, 0);
    EXPECT_EQ(g->armTimer, -1);
    EXPECT_EQ(g->lastFacing, kDirDown);
    EXPECT_EQ(g->lastState, AlienAppear);
    EXPECT_EQ(g->armTarget[0], 0.0);
    EXPECT_EQ(g->armTarget[1], M_PI);
    EXPECT_EQ(g->arms->armAngle[0], 0.0);
    EXPECT_EQ(g->arms->armAngle[1], M_PI);
    EXPECT_EQ(g->arms->armSpacing, 9.0);
    EXPECT_EQ(g->arms->armMode, GolemArmTask::kModeWalking);
    for (const Point& root : g->arms->armRoot) {
      EXPECT_EQ(root.x, 420);
      EXPECT_EQ(root.y, 300);
    }
    EXPECT_TRUE(Segments().empty()) << "the arms come with the first update";
    EXPECT_EQ(ProgressFlags.kindMet[26], r.code == 27 ? 1 : 0) << "only the Golemien Dark marks itself met";
  }
}

// Each segment grows in four updates and makes the next one in its fifth, which takes its own first update
// in the same frame (a task registered in the running layer updates at once): segment k is made on frame
// 1 + 4k, the hand (index 13, or 18 for the Golemien Dark) on frame 53 (73).
TEST(Golemien, EachArmGrowsASegmentEveryFourFramesUpToItsHand) {
  for (int code : {16, 27}) {
    SCOPED_TRACE(code);
    FieldWorld w;
    StageState.stageGo = 0;  // it stands in its appearance while the arms grow
    GolemienTask* g = Golem(w, 10, 7, code);
    const int lastIndex = code == 16 ? 13 : 18;
    w.Step();
    ASSERT_EQ(Segments().size(), 2u);
    EXPECT_EQ(g->armTimer, 0);
    for (GolemArmTask* s : Segments()) {
      EXPECT_EQ(s->index, 0);
      EXPECT_EQ(s->scale, 0.25);
      EXPECT_EQ(s->updateLayer, GolemArmTask::kLayer);
      EXPECT_EQ(s->hitShape, kHitCircle);
      EXPECT_EQ(s->hitW, 4);
      EXPECT_EQ(s->hitX, 0);
      EXPECT_EQ(s->kind, -1);
      EXPECT_EQ(s->lastIndex, lastIndex);
    }
    w.Step(3);
    EXPECT_EQ(Segments().size(), 2u);
    w.Step();
    EXPECT_EQ(Segments().size(), 4u) << "the second segments come on frame 5";
    w.Step(4 * lastIndex - 5);
    EXPECT_EQ(Segments().size(), static_cast<size_t>(2 * lastIndex)) << "no hand yet on frame " << w.Frames();
    w.Step();
    EXPECT_EQ(Segments().size(), static_cast<size_t>(2 * (lastIndex + 1))) << "both hands on frame " << w.Frames();
    w.Step(40);
    EXPECT_EQ(Segments().size(), static_cast<size_t>(2 * (lastIndex + 1))) << "no segment past the hand";
    for (int arm = 0; arm < 2; ++arm) {
      const std::vector<GolemArmTask*> chain = Arm(*g, arm);
      ASSERT_EQ(chain.size(), static_cast<size_t>(lastIndex + 1));
      for (int i = 0; i <= lastIndex; ++i) {
        const GolemArmTask* s = chain[i];
        EXPECT_EQ(s->index, i);
        EXPECT_EQ(s->scale, 1.0);
        EXPECT_EQ(s->srcX, i == lastIndex ? 180 : 160) << "the hand's cell, the segment's cell";
        EXPECT_EQ(s->srcY, 180);
        // Hung at the arm spacing from its parent along its own angle.
        const double px = i == 0 ? g->arms->armRoot[arm].x : chain[i - 1]->x;
        const double py = i == 0 ? g->arms->armRoot[arm].y : chain[i - 1]->y;
        EXPECT_NEAR(s->x, px + g->arms->armSpacing * std::cos(s->angle), 1e-9) << i;
        EXPECT_NEAR(s->y, py + g->arms->armSpacing * std::sin(s->angle), 1e-9) << i;
      }
    }
    EXPECT_LE(g->arms->armSpacing, 6.0) << "drawn in while it does not walk";
  }
}

// The arm targets turn a quarter turn with every turn of the body; a reversal leaves them.
TEST(Golemien, TheArmTargetsTurnWithTheBodyButNotOnAReversal) {
  struct Case {
    int from, to;
    double turn;
  };
  const double q = M_PI / 2;
  const Case cases[] = {
      {kDirRight, kDirUp, -q},  {kDirLeft, kDirUp, q},    {kDirRight, kDirDown, q}, {kDirLeft, kDirDown, -q},
      {kDirUp, kDirRight, q},   {kDirDown, kDirRight, -q}, {kDirUp, kDirLeft, -q},   {kDirDown, kDirLeft, q},
      {kDirUp, kDirDown, 0},    {kDirDown, kDirUp, 0},     {kDirLeft, kDirRight, 0}, {kDirRight, kDirLeft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    FieldWorld w;
    GolemienTask* g = Golem(w, 10, 7);
    HoldStill(g);
    g->lastState = AlienRecover;
    g->lastFacing = c.from;
    g->facing = c.to;
    w.Step();
    EXPECT_DOUBLE_EQ(g->armTarget[0], c.turn);
    EXPECT_DOUBLE_EQ(g->armTarget[1], M_PI + c.turn);
    EXPECT_EQ(g->lastFacing, c.to);
    // The arms swing after their targets at 4.5 degrees a frame, stopping within 2.25 degrees.
    EXPECT_DOUBLE_EQ(g->arms->armAngle[0], c.turn == 0 ? 0 : c.turn > 0 ? M_PI / 40 : -M_PI / 40);
    w.Step(25);
    EXPECT_NEAR(g->arms->armAngle[0], c.turn, M_PI / 80);
    EXPECT_NEAR(g->arms->armAngle[1], M_PI + c.turn, M_PI / 80);
  }
}

// A target more than half a turn away is brought nearer by half a turn: the arm takes the other side.
TEST(Golemien, ATargetMoreThanHalfATurnAwayMovesByHalfATurn) {
  FieldWorld w;
  GolemienTask* g = Golem(w, 10, 7);
  HoldStill(g);
  g->lastState = AlienRecover;
  g->arms->armAngle[0] = 0;
  g->armTarget[0] = 1.5 * M_PI;
  g->arms->armAngle[1] = M_PI;
  g->armTarget[1] = -0.25 * M_PI;
  w.Step();
  EXPECT_DOUBLE_EQ(g->armTarget[0], 0.5 * M_PI);
  EXPECT_DOUBLE_EQ(g->arms->armAngle[0], M_PI / 40);
  EXPECT_DOUBLE_EQ(g->armTarget[1], 0.75 * M_PI);
  EXPECT_DOUBLE_EQ(g->arms->armAngle[1], M_PI - M_PI / 40);
}

// While the golem walks, each joint bends toward the player by half a degree a frame, never past 15
// degrees; in a hole the joints straighten, those nearer the hand further.
TEST(Golemien, TheJointsBendTowardThePlayerAndStraightenInAHole) {
  FieldWorld w;
  StageState.playerX = 400;  // straight below the golem's right arm's end
  StageState.playerY = 520;
  GolemienTask* g = Golem(w, 8, 4);
  HoldStill(g);
  g->lastState = AlienRecover;
  w.Step(80);
  g->state = AlienWalk;
  // Walled in, it stands and walks on the spot.
  w.Wall(8, 3);
  w.Wall(8, 5);
  w.Wall(7, 4);
  w.Wall(9, 4);
  w.Step(60);
  ASSERT_EQ(g->state, AlienWalk);
  const std::vector<GolemArmTask*> right = Arm(*g, 0);
  ASSERT_EQ(right.size(), 14u);
  EXPECT_DOUBLE_EQ(g->arms->armSpacing, 9.0) << "stretched out while it walks";
  // The joints next to the body turn clockwise, down toward the player; those further out follow what
  // their parents leave to do (and may bend back), none past 15 degrees.
  for (const GolemArmTask* s : right) {
    if (s->index <= 3) {
      EXPECT_GT(s->bend, 0) << "joint " << s->index;
    }
    EXPECT_LE(std::fabs(s->bend), M_PI / 12 + 1e-12) << "joint " << s->index;
  }
  w.Step(200);
  EXPECT_DOUBLE_EQ(right[0]->bend, M_PI / 12) << "held at 15 degrees";
  // A straight arm's hand would stand 126 pixels right of the body's centre, 363 from the player's.
  EXPECT_LT(std::hypot(right.back()->x - 420, right.back()->y - 540), 300) << "curled toward the player";

  // In a hole (a complete one dug under it) the joints straighten to 15 / (13 - index + 1) degrees.
  w.SetDepth(8, 4, 70);
  w.Step(60);
  ASSERT_EQ(g->state, AlienInHole);
  for (const GolemArmTask* s : right) {
    const double limit = (M_PI / 12) / (13 - s->index + 1);
    EXPECT_LE(std::fabs(s->bend), limit + 1e-12) << "joint " << s->index;
  }
  EXPECT_GT(right[0]->bend, (M_PI / 12) / 14 - M_PI / 360) << "straightened only down to its limit";
  EXPECT_LE(g->arms->armSpacing, 6.0) << "drawn in while trapped";
}

// Trapped in play, each hand charges from its 40th frame and fires at the player on its 70th, every 70
// frames; with the player down or before play opens it never charges.
TEST(Golemien, ATrappedGolemsHandsFireEverySeventyFramesOnlyInPlay) {
  enum Situation { kInPlay, kPlayerDown, kBeforePlay };
  for (Situation s : {kInPlay, kPlayerDown, kBeforePlay}) {
    SCOPED_TRACE(s);
    FieldWorld w;
    StageState.playerX = 400;
    StageState.playerY = 520;
    GolemienTask* g = Golem(w, 10, 4);
    HoldStill(g);
    w.Step(75);  // arms complete
    if (s == kPlayerDown) StageState.hp = 0;
    if (s == kBeforePlay) StageState.stageGo = 0;
    w.SetDepth(10, 4, 70);
    w.Step();
    ASSERT_EQ(g->state, AlienInHole);
    ASSERT_EQ(g->arms->armMode, GolemArmTask::kModeInHole) << "the fall is seen by the arms in its own frame";
    std::vector<GolemArmTask*> hands;
    for (GolemArmTask* seg : Segments()) {
      if (seg->IsHand()) hands.push_back(seg);
    }
    ASSERT_EQ(hands.size(), 2u);
    const size_t mark = SoundMark();
    std::vector<int> volleyFrames;
    int shown = 0;
    for (int f = 2; f <= 360; ++f) {  // the golem climbs out at 400
      const size_t before = TasksOf<EnemyBulletTask>(6).size();
      std::vector<Point> at;
      w.Step();
      for (const GolemArmTask* h : hands) at.push_back({h->x, h->y});
      const std::vector<EnemyBulletTask*> bullets = TasksOf<EnemyBulletTask>(6);
      if (hands[0]->chargeAlpha > 0) ++shown;
      if (bullets.size() <= before) continue;
      volleyFrames.push_back(f);
      ASSERT_EQ(bullets.size(), before + 2) << "one bullet from each hand";
      for (size_t i = 0; i < 2; ++i) {
        const EnemyBulletTask* b = bullets[before + i];
        // Made during the hazards' update, after the bullets' layer: it has not moved yet.
        const double hx = b->x, hy = b->y;
        const auto fromHand = [&](const Point& h) {
          return hx == static_cast<int>(h.x) && hy == static_cast<int>(h.y);
        };
        EXPECT_TRUE(fromHand(at[0]) || fromHand(at[1])) << "from a hand's own position, truncated";
        EXPECT_NEAR(std::atan2(b->vy, b->vx), std::atan2(540 - hy, 420 - hx), 1e-12) << "aimed at the player";
        EXPECT_NEAR(std::hypot(b->vx, b->vy), 4.0, 1e-12);
        EXPECT_EQ(b->srcY, 20);
      }
    }
    const std::vector<int> effects = EffectsStartedSince(mark);
    if (s == kInPlay) {
      EXPECT_EQ(volleyFrames, (std::vector<int>{71, 141, 211, 281, 351}));
      EXPECT_EQ(CountOf(effects, SoundEffect::Charge), 10);
      EXPECT_EQ(CountOf(effects, SoundEffect::Bullet), 10);
      EXPECT_EQ(shown, 5 * 30) << "the circle shows from the charge's first frame to the one before the shot";
    } else {
      EXPECT_TRUE(volleyFrames.empty());
      EXPECT_EQ(CountOf(effects, SoundEffect::Charge), 0);
      EXPECT_EQ(hands[0]->hurtTimer, 0);
      EXPECT_EQ(hands[1]->hurtTimer, 0);
      EXPECT_EQ(shown, 0);
    }
  }
}

// A buried golem counts as defeated at once but stays registered, inert and undrawn; its segments lose
// their hit shapes, blink, and shrink away from the body out to the hands; nothing is destroyed.
TEST(Golemien, ABuriedGolemTurnsInertAndItsArmsBlinkOutFromTheBody) {
  FieldWorld w;
  GolemienTask* g = Golem(w, 10, 4);
  HoldStill(g);
  w.Step(75);
  w.SetDepth(10, 4, 70);
  w.Step(30);
  ASSERT_EQ(g->state, AlienInHole);
  const int left = StageState.aliensLeft;
  w.SetDepth(10, 4, 0);  // filled
  w.Step();
  EXPECT_EQ(StageState.aliensLeft, left - 1);
  EXPECT_EQ(g->inert, 1);
  EXPECT_EQ(g->dead, 0) << "kept registered for its arms";
  EXPECT_EQ(g->hitShape, 0);
  EXPECT_EQ(g->arms->armMode, GolemArmTask::kModeDefeated);
  EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(10, 4)], 0);
  const int32_t frameAtBurial = g->frame;
  const std::vector<GolemArmTask*> chain = Arm(*g, 1);
  ASSERT_EQ(chain.size(), 14u);

  bool blinked = false;
  for (int f = 1; f <= 60; ++f) {
    w.Step();
    for (const GolemArmTask* s : Segments()) ASSERT_EQ(s->hitShape, 0);
    blinked = blinked || (chain[13]->drawLayer == 13 && chain[13]->scale == 1);
    // Segment k starts shrinking once its frame passes 2k: nearer the body, sooner gone.
    for (int k = 1; k < 14; ++k) ASSERT_LE(chain[k - 1]->scale, chain[k]->scale) << "frame " << f << " joint " << k;
    for (int l = 0; l < kDrawListCount; ++l) {
      for (int i = 0; i < DrawLists[l].count; ++i) ASSERT_NE(DrawLists[l].entries[i], static_cast<IDraw*>(g));
    }
  }
  EXPECT_TRUE(blinked);
  for (const GolemArmTask* s : Segments()) {
    EXPECT_EQ(s->scale, 0);
    EXPECT_EQ(s->drawLayer, 0);
  }
  w.Step(300);
  EXPECT_EQ(Segments().size(), 28u) << "never destroyed during the scene";
  EXPECT_EQ(play_test::Aliens().size(), 1u);
  EXPECT_EQ(g->frame, frameAtBurial) << "the body is no longer updated";
  EXPECT_TRUE(play_test::LiveAliens().empty());
}

// Something destroying the body while its arms live (not the game itself, which never does) must not
// leave the segments reading freed memory: they fade as after a defeat.
TEST(Golemien, ABodyDestroyedBeforeItsArmsLeavesThemFadingNotDangling) {
  FieldWorld w;
  GolemienTask* g = Golem(w, 10, 4);
  HoldStill(g);
  w.Step(40);
  const size_t segments = Segments().size();
  ASSERT_GT(segments, 2u);
  g->dead = 1;
  w.Step(80);
  EXPECT_TRUE(play_test::Aliens().empty());
  EXPECT_GE(Segments().size(), segments);
  for (const GolemArmTask* s : Segments()) {
    EXPECT_EQ(s->hitShape, 0);
    EXPECT_EQ(*s->mode, GolemArmTask::kModeDefeated);
  }
}

// A full hazard layer ends the arms where they are (each refused segment destroyed at once); a full alien
// layer builds no golem at all.
TEST(Golemien, FullLayersShortenTheArmsOrRefuseTheGolem) {
  FieldWorld w;
  for (int i = 0; i < kLayerCapacity - 5; ++i) {
    auto* c = new Character(-1, 0, 0);
    c->hitShape = 0;
    c->CharRegist(GolemArmTask::kLayer);
  }
  GolemienTask* g = Golem(w, 10, 4);
  ASSERT_NE(g, nullptr);
  HoldStill(g);
  const int refused = RefusedTaskCount();
  w.Step(120);
  EXPECT_EQ(UpdateLayers[GolemArmTask::kLayer].count, kLayerCapacity);
  EXPECT_EQ(Segments().size(), 5u);
  EXPECT_EQ(RefusedTaskCount(), refused) << "nothing kept aside";
  EXPECT_EQ(g->armTimer, 119) << "the body goes on";

  for (int i = UpdateLayers[2].count; i < kLayerCapacity; ++i) {
    auto* c = new Character(-1, 0, 0);
    c->hitShape = 0;
    c->CharRegist(2);
  }
  EXPECT_EQ(CreateAlien(200, 200, 27, &w.map, 0), nullptr);
  EXPECT_EQ(RefusedTaskCount(), refused);
}

// Every cell the golems and gray aliens cut from their sheets shows a figure: some of it drawn, the colour
// key around it, and several colours. The hand's fingers reach right, the way its angle turns it.
TEST(GolemAndGraySheets, EveryCellTheseKindsCutShowsAFigure) {
  struct Cell {
    int code;
    int x, y, w, h;
  };
  std::vector<Cell> cells;
  for (int code : {16, 27}) {
    cells.push_back({code, 160, 180, 20, 20});  // an arm segment
    cells.push_back({code, 180, 180, 20, 20});  // the hand
  }
  for (int code : {12, 16, 25, 27, 29}) {
    for (int y : {0, 60, 120}) {
      for (int x : {0, 40, 80, 120, 160}) cells.push_back({code, x, y, 40, 60});
    }
    for (int x : {0, 40, 80, 120}) cells.push_back({code, x, 180, 40, 60});
  }
  for (int y : {0, 60, 120}) cells.push_back({25, 200, y, 40, 60});  // the pilot's jump
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "alien" << c.code << " " << c.x << "," << c.y);
    platform::PngImage image;
    const std::string path = std::string(KURUVANE_RUN_DIR) + "/data/graphics/alien" + std::to_string(c.code) + ".png";
    ASSERT_TRUE(platform::LoadPngFile(path.c_str(), &image));
    ASSERT_LE(c.x + c.w, image.width);
    ASSERT_LE(c.y + c.h, image.height);
    int opaque = 0, leftEdge = 0, rightEdge = 0;
    std::set<uint32_t> colours;
    for (int y = c.y; y < c.y + c.h; ++y) {
      for (int x = c.x; x < c.x + c.w; ++x) {
        const uint32_t p = image.pixels[static_cast<size_t>(y * image.width + x)];
        if (!testing_support::IsDrawnPixel(p)) continue;
        ++opaque;
        leftEdge += x < c.x + 7 ? 1 : 0;
        rightEdge += x >= c.x + c.w - 7 ? 1 : 0;
        colours.insert(p);
      }
    }
    const int area = c.w * c.h;
    EXPECT_GE(opaque * 8, area) << "drawn";
    EXPECT_LE(opaque * 10, area * 9) << "a figure with the key around it, not a box";
    EXPECT_GE(colours.size(), 3u);
    if (c.x == 180 && c.y == 180) {
      EXPECT_GT(rightEdge, leftEdge) << "fingers toward +x";
    }
  }
}

}  // namespace
