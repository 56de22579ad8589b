// The collision pass's pairings and result codes, the shape tests and the geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/Character.h"
#include "framework/Collision.h"
#include "framework/GameState.h"

namespace {

// x and y give the top-left corner. Boxes that only share an edge or a corner do not hit, so
// overlap is strict.
Character Box(double x, double y, int w, int h) {
  Character c(-1, 0, 0);
  c.x = x;
  c.y = y;
  c.hitShape = kHitBox;
  c.hitW = w;
  c.hitH = h;
  return c;
}
// hitW is the radius and x, y is the centre. hitH is not set.
Character Circle(double cx, double cy, int r) {
  Character c(-1, 0, 0);
  c.x = cx;
  c.y = cy;
  c.hitShape = kHitCircle;
  c.hitW = r;
  return c;
}
// The segment runs from (x, y) to (x + dx, y + dy).
Character Segment(double x, double y, int dx, int dy) {
  Character c(-1, 0, 0);
  c.x = x;
  c.y = y;
  c.hitShape = kHitSegment;
  c.hitW = dx;
  c.hitH = dy;
  return c;
}

TEST(ShapeTest, EveryPairingOfShapes) {
  struct Case {
    const char* what;
    Character a, b;
    bool hit;
  };
  const Case cases[] = {
      {"boxes overlapping", Box(0, 0, 10, 10), Box(5, 5, 10, 10), true},
      {"boxes sharing an edge", Box(0, 0, 10, 10), Box(10, 0, 10, 10), false},
      {"boxes sharing a corner", Box(0, 0, 10, 10), Box(10, 10, 5, 5), false},
      {"circles overlapping", Circle(0, 0, 5), Circle(8, 0, 5), true},
      {"circles just touching", Circle(0, 0, 5), Circle(10, 0, 5), false},
      {"circle over a box edge", Circle(15, 5, 6), Box(0, 0, 10, 10), true},
      {"box then circle (mirrored)", Box(0, 0, 10, 10), Circle(15, 5, 6), true},
      {"circle clear of a box", Circle(16, 5, 6), Box(0, 0, 10, 10), false},
      {"circle reaching a corner", Circle(13, 13, 5), Box(0, 0, 10, 10), true},
      {"circle missing a corner", Circle(14, 14, 5), Box(0, 0, 10, 10), false},
      {"segment through a circle", Segment(-10, 0, 20, 0), Circle(0, 0, 3), true},
      {"segment just reaching a circle", Segment(-10, 3, 20, 0), Circle(0, 0, 3), true},
      {"circle then segment", Circle(0, 0, 3), Segment(-10, 4, 20, 0), false},
      {"segment ending short of a circle", Segment(-10, 0, 5, 0), Circle(0, 0, 3), false},
      {"segment starting in a box", Segment(5, 5, 100, 0), Box(0, 0, 10, 10), true},
      {"segment starting on a box edge", Segment(10, 5, 100, 0), Box(0, 0, 10, 10), true},
      {"segment crossing only the top edge", Segment(5, -5, 0, 8), Box(0, 0, 10, 10), true},
      {"box then segment across it", Box(0, 0, 10, 10), Segment(-5, 5, 30, 0), true},
      {"segment passing beside a box", Segment(-5, 15, 30, 0), Box(0, 0, 10, 10), false},
      {"crossing segments", Segment(0, 0, 10, 10), Segment(0, 10, 10, -10), true},
      {"parallel segments", Segment(0, 0, 10, 10), Segment(0, 1, 10, 10), false},
      {"two vertical segments", Segment(0, 0, 0, 10), Segment(0, 0, 0, 10), false},
      {"vertical crossing horizontal", Segment(5, -5, 0, 10), Segment(0, 0, 10, 0), true},
      {"reversed end points", Segment(10, 10, -10, -10), Segment(10, 0, -10, 10), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(c.a, c.b), c.hit) << c.what;
  }
  Character off = Box(0, 0, 10, 10);
  // hitShape 0 rules out a hit whichever argument it is.
  off.hitShape = 0;
  EXPECT_FALSE(HitTest(off, Box(0, 0, 10, 10))) << "shape 0 takes no part";
  EXPECT_FALSE(HitTest(Box(0, 0, 10, 10), off));
}

TEST(ShapeTest, SegmentCrossingPointIsStoredEvenWhenTheSegmentsMiss) {
  Point p;
  // The lines y = x and x + y = 10 meet at (5,5).
  EXPECT_TRUE(HitSegmentSegment(0, 0, 10, 10, 0, 10, 10, 0, &p));
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, 5);
  // (10,0)–(9,1) lies on x + y = 10 too, so the lines again meet at (5,5), which lies outside both
  // short segments.
  EXPECT_FALSE(HitSegmentSegment(0, 0, 1, 1, 10, 0, 9, 1, &p));
  EXPECT_DOUBLE_EQ(p.x, 5);  // the lines cross beyond both segments
}

TEST(GeometryTest, SnapToGridAndAngles) {
  // The grid step is 40 and values are rounded down: 119 gives 80 and 39.9 gives 0. Values below 0
  // give 0.
  const std::pair<double, int> snaps[] = {{-50, 0}, {-1, 0}, {0, 0}, {39.9, 0}, {40, 40}, {119, 80}, {800, 800}};
  for (auto [v, want] : snaps) EXPECT_EQ(SnapToGrid(v), want) << v;

  // A zero-length vector on either side gives 4.0, a value outside -π..π, so callers can tell it
  // apart from any real angle.
  EXPECT_DOUBLE_EQ(SignedAngle(0, 0, 1, 0), 4.0);
  EXPECT_DOUBLE_EQ(SignedAngle(1, 0, 0, 0), 4.0);
  EXPECT_NEAR(SignedAngle(0, -100, 10, 0), M_PI / 2, 1e-12) << "right of up is clockwise on screen";
  EXPECT_NEAR(SignedAngle(0, -100, -10, 0), -M_PI / 2, 1e-12);
  EXPECT_NEAR(std::fabs(SignedAngle(0, -100, 0, 10)), M_PI, 1e-12);
  // Nearly parallel vectors whose cosine rounds past 1 still give a number.
  const double a = SignedAngle(1e-8, 1, 1e-8 * (1 + 1e-15), 1);
  EXPECT_FALSE(std::isnan(a));

  // Point (10,0) turned π/2 about the origin lands at (0,10).
  const Point p = RotatePoint(10, 0, 0, 0, M_PI / 2);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 10, 1e-12) << "a positive angle turns clockwise on screen (y down)";
}

TEST(GeometryTest, DirectionToPlayer) {
  StageState.playerX = 100;
  // The point's offset to the player's centre decides the direction: the larger axis wins. (30,40)
  // is off by (90,80) and gives Right. (40,30) is off by (80,90) and gives Down. A zero offset
  // gives Down.
  StageState.playerY = 100;  // centre (120, 120)
  struct Case {
    double x, y;
    Direction want;
  };
  const Case cases[] = {
      {120, 300, kDirUp},    {120, 0, kDirDown},   {0, 120, kDirRight}, {300, 120, kDirLeft},
      {120, 120, kDirDown},  {119, 300, kDirUp},   {0, 119, kDirRight}, {30, 40, kDirRight},
      {40, 30, kDirDown},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionToPlayer(c.x, c.y), c.want) << c.x << "," << c.y;
  // The shared stage state is reset so other tests start clean.
  StageState = StageStateGroup{};
}

class CollisionPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteAllCharacters();
    std::fill(std::begin(CheatFlags), std::end(CheatFlags), 0);
  }
  void TearDown() override {
    DeleteAllCharacters();
    std::fill(std::begin(CheatFlags), std::end(CheatFlags), 0);
  }
  // Each added character gets a default box at (x, y) of size w × h, 20 × 20 unless given. It is
  // registered into the layer and deleted later by DeleteAllCharacters.
  Character* Add(int layer, double x, double y, int32_t kind = -1, int w = 20, int h = 20) {
    auto* c = new Character(kind, 0, 0);
    c->x = x;
    c->y = y;
    c->hitW = w;
    c->hitH = h;
    c->CharRegist(layer);
    return c;
  }
};

TEST_F(CollisionPassTest, AliensTouchingEachOtherBothGetContactAndTheDirection) {
  // In layer 2, a and b are 10 apart with 20-wide boxes, so they overlap. Contact between aliens
  // writes 2.
  Character* a = Add(2, 100, 100, 1);
  Character* b = Add(2, 110, 100, 1);
  Character* c = Add(2, 100, 100, 1);  // on top of a
  Character* far = Add(2, 400, 400, 1);
  CheckAllCollisions();
  EXPECT_EQ(a->hitResult, 2);
  EXPECT_EQ(b->hitResult, 2);
  EXPECT_EQ(far->hitResult, -1);
  // Pairs are visited (a,b), (a,c), (b,c); each keeps the angle of its last contact.
  EXPECT_DOUBLE_EQ(a->angle, 4.0) << "a's last contact (c) stands at the same place";
  EXPECT_NEAR(b->angle, -M_PI / 2, 1e-12) << "b's last contact (c) is to its left";
  EXPECT_NEAR(c->angle, M_PI / 2, 1e-12) << "c's last contact (b) is to its right";
}

TEST_F(CollisionPassTest, PlayerAgainstAliensHazardsAndBullets) {
  struct Case {
    const char* what;
    bool cheat;
    int32_t firstAlienKind;
    bool alien, hazard, bullet;
    int32_t player, firstAlien, secondAlien;
  };
  // Layer 1 holds the player, 2 aliens, 7 hazards and 6 bullets. The codes come from the cases: a
  // catch gives the player 2, a kind-30 alien hurts with 7, a hazard gives 7 and a bullet 6.
  const Case cases[] = {
      {"caught by an alien", false, 1, true, false, false, 2, 1, -1},
      {"a boss leg hurts instead", false, 30, true, false, false, 7, 1, -1},
      {"no-death cheat: aliens get nothing", true, 1, true, false, false, 7, -1, -1},
      {"caught, so the bullet does not count", false, 1, true, false, true, 2, 1, -1},
      {"hazard alone", false, 1, false, true, false, 7, -1, -1},
      {"a bullet overrides a hazard", false, 1, false, true, true, 6, -1, -1},
      {"cheat: alien, hazard and bullet", true, 1, true, true, true, 6, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteAllCharacters();
    CheatFlags[1] = c.cheat ? 1 : 0;
    Character* player = Add(1, 100, 100, 0);
    // An alien is either beside the player or parked at 500, out of reach.
    Character* a1 = Add(2, c.alien ? 105 : 500, 100, c.firstAlienKind);
    Character* a2 = Add(2, c.alien ? 95 : 500, 105, 1);
    if (c.hazard) Add(7, 110, 110);
    if (c.bullet) Add(6, 90, 90);
    CheckAllCollisions();
    EXPECT_EQ(player->hitResult, c.player);
    // Both aliens also touch each other and get the alien–alien 2, so that value is shown as -1 to
    // compare only player-related codes.
    EXPECT_EQ(a1->hitResult == 2 ? -1 : a1->hitResult, c.firstAlien);
    EXPECT_EQ(a2->hitResult == 2 ? -1 : a2->hitResult, c.secondAlien) << "only the first alien catches";
  }
}

TEST_F(CollisionPassTest, ShotsHitOnlyTheFirstAlienAndNotOneThatCaughtThePlayer) {
  Character* shot = Add(3, 100, 100);
  // The shot in layer 3 touches both aliens. It takes 2 and only the first alien gets 3.
  Character* first = Add(2, 110, 100, 1);
  Character* second = Add(2, 90, 100, 1);
  CheckAllCollisions();
  EXPECT_EQ(shot->hitResult, 2);
  EXPECT_EQ(first->hitResult, 3);
  EXPECT_EQ(second->hitResult, -1) << "the shot touches it too but hits only the first";

  DeleteAllCharacters();
  Add(1, 300, 300, 0);
  // An alien holding the player carries 1, and a shot on it gets no code.
  Character* catcher = Add(2, 305, 300, 1);
  Character* shot2 = Add(3, 310, 305);
  CheckAllCollisions();
  EXPECT_EQ(catcher->hitResult, 1);
  EXPECT_EQ(shot2->hitResult, -1) << "a shot on an alien holding the player flies on";
}

TEST_F(CollisionPassTest, WavesPushAliensAndPutOutFiresAndTheShieldStopsBulletsOnly) {
  // The wave's pushCode is copied onto the alien it hits.
  Character* wave = Add(4, 100, 100);
  wave->pushCode = 3;
  Character* alien = Add(2, 110, 110, 1);
  // In layer 6, kind -9 is the fire. It ends with 4 even though the shield touches it too, while
  // the plain bullet gets 5.
  Character* fire = Add(6, 90, 90, -9);
  Character* bullet = Add(6, 95, 95);
  Character* shield = Add(5, 90, 90);
  CheckAllCollisions();
  EXPECT_EQ(alien->hitResult, 4);
  EXPECT_EQ(alien->pushCode, 3);
  EXPECT_EQ(wave->hitResult, 2);
  EXPECT_EQ(fire->hitResult, 4);
  EXPECT_EQ(bullet->hitResult, 5);
  EXPECT_EQ(shield->hitResult, 6);

  // Codes are only written, never cleared, by the pass.
  alien->x = 600;
  bullet->x = 600;
  CheckAllCollisions();
  EXPECT_EQ(alien->hitResult, 4);
  EXPECT_EQ(bullet->hitResult, 5);
}

TEST_F(CollisionPassTest, AShotAndAWaveOnOneAlienLeaveTheWaveCode) {
  Add(3, 100, 100);
  Character* w = Add(4, 100, 100);
  Character* alien = Add(2, 105, 100, 1);
  CheckAllCollisions();
  // The alien touched by both ends with the wave's 4.
  EXPECT_EQ(alien->hitResult, 4);
  EXPECT_EQ(w->hitResult, 2);
}

}  // namespace
