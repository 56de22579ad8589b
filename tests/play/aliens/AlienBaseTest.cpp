// The state machine every alien kind shares, on an in-memory field: reactions to collisions, falling and
// taking jobs, knock-back slides, trapped time and escape, rescue, burial and shooting down, the scores.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "play/Score.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/GridWalkers.h"

namespace {

using play_test::CountOf;
using play_test::EffectsStartedSince;
using play_test::FieldWorld;
using play_test::Walker;
using play_test::SoundMark;

// Makes an alien sit trapped in a complete hole at its tile (it falls in during the next frame).
Alien* TrappedWalker(FieldWorld& w, int col, int row, int code = 1) {
  // A depth of 70 is the complete hole used throughout these tests; the walker is placed on that
  // tile, and the frame below is what makes it fall in.
  w.SetDepth(col, row, 70);
  Alien* a = Walker(w, col, row, code);
  // The fall is decided inside the alien's own update, so one step is needed; callers therefore
  // get an alien already one frame into its trapped time, which is why the escape test counts from
  // frame 2.
  w.Step();
  EXPECT_EQ(a->state, AlienInHole);
  return a;
}

// ---- Scores -----------------------------------------------------------------------------------------

TEST(AlienScore, CalcScoreFollowsTheTimeTrappedTheFlashAndTheTimeUp) {
  // Each row sets the globals and alien fields that CalcScore reads and names the value it must
  // produce for the base of 600 passed below.
  struct Case {
    const char* what;
    int32_t kind;
    int32_t state;
    int32_t trappedFrames;
    uint8_t timeUp;
    uint8_t flash;
    int trappedTiles;
    int32_t aliensLeft;
    int32_t expected;
  };
  // Worked values from the table: trapped under 90 frames keeps 600, 90 frames gives 500, 200
  // gives 400 and 450 gives 100, with 100 as the floor; a flash multiplies steeply with the number
  // of trapped tiles (600, 2400, 10800, 19200); the rainbow kind depends on the aliens left, 7500
  // with five and 1100 with one.
  const Case cases[] = {
      {"walking", 1, AlienWalk, 0, 0, 0, 0, 3, 100},
      {"walking after the time is up", 1, AlienWalk, 0, 1, 0, 0, 3, 0},
      {"just fell in", 1, AlienInHole, 1, 0, 0, 1, 3, 600},
      {"89 frames in", 1, AlienInHole, 89, 0, 0, 1, 3, 600},
      {"90 frames in", 1, AlienInHole, 90, 0, 0, 1, 3, 500},
      {"450 frames in", 1, AlienInHole, 450, 0, 0, 1, 3, 100},
      {"never below 100", 1, AlienInHole, 1000, 0, 0, 1, 3, 100},
      {"in a hole after the time is up", 1, AlienInHole, 10, 1, 0, 1, 3, 0},
      {"climbing out with time counted", 1, AlienClimbOut, 200, 0, 0, 0, 3, 400},
      {"flash with one trapped", 1, AlienInHole, 10, 0, 1, 1, 3, 600},
      {"flash with two trapped", 1, AlienInHole, 10, 0, 1, 2, 3, 2400},
      {"flash with three trapped", 1, AlienInHole, 10, 0, 1, 3, 3, 10800},
      {"flash with four trapped", 1, AlienInHole, 10, 0, 1, 4, 3, 19200},
      {"rainbow walking, 5 left", 29, AlienWalk, 0, 0, 0, 0, 5, 7500},
      {"rainbow walking, 1 left", 29, AlienWalk, 0, 0, 0, 0, 1, 1100},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    // Trapped flags are laid along row 2 from column 2, one per trapped tile, so the flash rows
    // see how many holes are occupied on the layer the alien points at.
    for (int i = 0; i < c.trappedTiles; ++i) w.Layer().trapped[FieldWorld::Index(2 + i, 2)] = 1;
    // StageState is global and shared by every case, so all three fields are written anew for each
    // row rather than relying on earlier values.
    StageState.timeUp = c.timeUp;
    StageState.flashRunning = c.flash;
    StageState.aliensLeft = c.aliensLeft;
    // The alien is built directly rather than through Walker, so it takes no part in any frame;
    // its map is set by hand so CalcScore can read the layer's trapped flags.
    Alien a(c.kind, 400, 280);
    a.map = &w.map;
    a.state = c.state;
    a.trappedFrames = c.trappedFrames;
    a.CalcScore(600);
    EXPECT_EQ(a.scoreValue, c.expected) << c.what;
  }
}

// ---- Collision reactions ----------------------------------------------------------------------------

TEST(AlienReaction, EachCollisionCodeTurnsTheStateAsItShould) {
  // One row per collision code and starting state; expectedEffect is a SoundEffect id or -1, and
  // expectedFacingRequest is the direction the stage is asked to turn the player, or -1 for no
  // request.
  struct Case {
    const char* what;
    int32_t state;
    int32_t code;
    int32_t lastCode;
    int32_t hp;
    int32_t framesSincePush;
    bool shootable;  // a factory code 1 alien, else code 3 (Mars)
    int32_t pushCode;
    int32_t expectedState;
    int32_t expectedHp;
    int expectedEffect;  // -1 none
    int32_t expectedAliensLeft;
    int32_t expectedFacingRequest;
  };
  // Push codes 2 to 5 map to Up, Down, Right and Left; a code equal to the one seen last frame is
  // ignored, as is a shot within 8 frames of a push, while 9 frames is enough; a code 3 alien
  // loses no hit point and plays the refusal effect.
  const Case cases[] = {
      {"touching the player", AlienWalk, kHitCaughtPlayer, -1, 3, 10, true, 0, AlienCatchPlayer, 3,
       SoundEffect::Eat, 3, -1},
      {"a wave while catching", AlienCatchPlayer, kHitByWave, -1, 3, 10, true, 2, AlienCatchPlayer, 3, -1, 3, -1},
      {"a shot while catching", AlienCatchPlayer, kHitByShot, -1, 3, 10, true, 0, AlienCatchPlayer, 3, -1, 3, -1},
      {"pushed upward", AlienWalk, kHitByWave, -1, 3, 10, true, 2, AlienKnockBack, 3, -1, 3, kDirUp},
      {"pushed downward", AlienWalk, kHitByWave, -1, 3, 10, true, 3, AlienKnockBack, 3, -1, 3, kDirDown},
      {"pushed rightward", AlienWalk, kHitByWave, -1, 3, 10, true, 4, AlienKnockBack, 3, -1, 3, kDirRight},
      {"pushed leftward", AlienWalk, kHitByWave, -1, 3, 10, true, 5, AlienKnockBack, 3, -1, 3, kDirLeft},
      {"a wave seen last frame", AlienWalk, kHitByWave, kHitByWave, 3, 10, true, 2, AlienWalk, 3, -1, 3, -1},
      {"a shot on a shootable alien", AlienWalk, kHitByShot, -1, 3, 10, true, 0, AlienStun, 2,
       SoundEffect::GunHit, 3, -1},
      {"the last hit point shot away", AlienWalk, kHitByShot, -1, 1, 10, true, 0, AlienDying, 0,
       SoundEffect::Defeat, 2, -1},
      {"a shot 8 frames after a push", AlienWalk, kHitByShot, -1, 3, 8, true, 0, AlienWalk, 3, -1, 3, -1},
      {"a shot 9 frames after a push", AlienWalk, kHitByShot, -1, 3, 9, true, 0, AlienStun, 2,
       SoundEffect::GunHit, 3, -1},
      {"a shot kept touching", AlienWalk, kHitByShot, kHitByShot, 3, 10, true, 0, AlienWalk, 3, -1, 3, -1},
      {"a shot on a Mars alien", AlienWalk, kHitByShot, -1, 3, 10, false, 0, AlienStun, 3, SoundEffect::Invalid,
       3, -1},
      {"a wave on a dying alien", AlienDying, kHitByWave, -1, 0, 10, true, 2, AlienDying, 0, -1, 3, -1},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    // Both globals are reset because earlier cases change them, and the expectations compare
    // against these starting values.
    StageState.aliensLeft = 3;
    StageState.facingRequest = -1;
    // Code 1 is a shootable alien and code 3 an unhurtable one, matching the comment on the
    // shootable field.
    Alien* a = Walker(w, 10, 7, c.shootable ? 1 : 3);
    a->state = c.state;
    a->hp = c.hp;
    a->hitResult = c.code;
    a->lastHitResult = c.lastCode;
    a->framesSincePush = c.framesSincePush;
    a->pushCode = c.pushCode;
    // Sounds started before this mark are ignored, so only effects from this case's single frame
    // are counted.
    const size_t mark = SoundMark();
    w.Step();
    EXPECT_EQ(a->state, c.expectedState) << c.what;
    EXPECT_EQ(a->hp, c.expectedHp) << c.what;
    EXPECT_EQ(StageState.aliensLeft, c.expectedAliensLeft) << c.what;
    EXPECT_EQ(StageState.facingRequest, c.expectedFacingRequest) << c.what;
    const std::vector<int> effects = EffectsStartedSince(mark);
    if (c.expectedEffect >= 0) {
      EXPECT_EQ(CountOf(effects, c.expectedEffect), 1) << c.what;
    }
    // Besides the expected effect, none of the other three reaction sounds may start in the same
    // frame.
    for (int id : {SoundEffect::Eat, SoundEffect::GunHit, SoundEffect::Invalid, SoundEffect::Defeat}) {
      if (id != c.expectedEffect) {
        EXPECT_EQ(CountOf(effects, id), 0) << c.what << ": effect " << id;
      }
    }
    EXPECT_EQ(a->hitResult, kHitNone) << c.what << ": the code is cleared once read";
    EXPECT_EQ(a->lastHitResult, c.code) << c.what;
  }
}

// A walking alien shot down scores the walking value of 100 seen in the score table, and the alien
// count falls in the same frame rather than when it vanishes.
TEST(AlienReaction, AShotDownAlienScoresBlinksForTwentyFramesAndGoes) {
  FieldWorld w;
  StageState.aliensLeft = 2;
  Alien* a = Walker(w, 10, 7);
  a->hp = 1;
  a->hitResult = kHitByShot;
  w.Step();
  EXPECT_EQ(a->state, AlienDying);
  EXPECT_EQ(RunState.score, 100);
  EXPECT_EQ(StageState.aliensLeft, 1) << "counted down at once";
  // While dying the alien stays alive but cannot be touched; frames with draw layer 0 are the
  // hidden half of its blink, and more than five of them in 20 frames shows it blinking.
  int hiddenFrames = 0;
  for (int f = 0; f < 20; ++f) {
    ASSERT_EQ(a->dead, 0) << "frame " << f;
    EXPECT_EQ(a->hitShape, 0);
    hiddenFrames += a->drawLayer == 0 ? 1 : 0;
    w.Step();
  }
  EXPECT_GT(hiddenFrames, 5) << "it blinks";
  EXPECT_EQ(a->dead, 1) << "gone after 20 frames of dying";
}

TEST(AlienReaction, ContactTurnsAMovingWalkerAwayFromTheOtherAlien) {
  struct Case {
    double angle;
    int32_t expectedFacing;
  };
  // Angles map to the facing that turns away from the other alien: 0 and π/4 give Down, π/2 and
  // 3π/4 give Left, π gives Up, −π/2 gives Right; −2.0 gives Right, and −3π/4 and 4.0 give Up.
  const Case cases[] = {
      {0.0, kDirDown},           {M_PI / 4, kDirDown},     {M_PI / 2, kDirLeft},  {3 * M_PI / 4, kDirLeft},
      {M_PI, kDirUp},            {-M_PI / 2, kDirRight},   {-2.0, kDirRight},     {-3 * M_PI / 4, kDirUp},
      {4.0, kDirUp},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    Alien* a = Walker(w, 10, 7);
    a->facing = kDirRight;
    // A nonzero speed and phase 1 make this a moving walker in the middle of a step, which is the
    // case that reacts to contact.
    a->vx = 1.5;
    a->phase = 1;
    a->x = 410;  // off the grid lines, so the walk keeps the new facing
    a->y = 290;
    a->hitResult = kHitContact;
    a->angle = c.angle;
    w.Step();
    EXPECT_EQ(a->facing, c.expectedFacing) << "angle " << c.angle;
  }
  // A standing walker does not turn.
  FieldWorld w;
  // The second walker keeps its speed at zero, so the same contact and angle leave its facing
  // unchanged.
  Alien* a = Walker(w, 10, 7);
  a->facing = kDirRight;
  a->hitResult = kHitContact;
  a->angle = M_PI / 2;
  a->phase = 1;  // not at a junction this frame
  w.Step();
  EXPECT_EQ(a->facing, kDirRight);
}

TEST(AlienReaction, TwoWalkersMeetingHeadOnBothTurnBack) {
  FieldWorld w;
  // Walls on rows 6 and 8 leave row 7 as a one-tile corridor, so the two walkers can only meet
  // head on.
  for (int col = 1; col < 20; ++col) {
    w.Wall(col, 6);
    w.Wall(col, 8);
  }
  Alien* left = Walker(w, 5, 7);
  Alien* right = Walker(w, 9, 7);
  left->facing = kDirRight;
  right->facing = kDirLeft;
  // Walk toward each other until they touch, then a little longer.
  bool touched = false;
  for (int f = 0; f < 80 && !touched; ++f) {
    w.Step();
    // Centres closer than 26 pixels count as touching; the loop stops on the first frame that
    // holds and fails after 80.
    touched = std::fabs((right->x) - (left->x)) < 26;
  }
  ASSERT_TRUE(touched);
  // Six more frames let the contact register and both walkers turn before their facings are
  // checked.
  w.Step(6);
  EXPECT_EQ(left->facing, kDirLeft);
  EXPECT_EQ(right->facing, kDirRight);
  // The gap must grow over the next ten frames, which proves both are really walking away and not
  // just facing away.
  const double gapBefore = right->x - left->x;
  w.Step(10);
  EXPECT_GT(right->x - left->x, gapBefore) << "they walk apart";
}

// ---- The tile under the centre ----------------------------------------------------------------------

TEST(AlienTile, TheTileUnderTheCentreMakesTheAlienFallOrTakeAJob) {
  // depth is the hole depth written under the alien, 70 complete and 30 partly dug; occupied adds
  // a trapped flag there as if another alien were already in the hole.
  struct Case {
    const char* what;
    bool fillsHoles;
    bool freeMover;
    int32_t state;
    int depth;       // of the tile under the alien
    bool occupied;   // with a trapped alien's flag
    int32_t expected;
  };
  // A walker falls into a full hole, fills a partly dug one and rescues on an occupied one;
  // stunned and dying aliens ignore the tile, a hole filler still falls when knocked back, and a
  // free mover passes over.
  const Case cases[] = {
      {"walking onto a hole", false, false, AlienWalk, 70, false, AlienInHole},
      {"walking onto digging", false, false, AlienWalk, 30, false, AlienFillHole},
      {"walking onto a trapped comrade", false, false, AlienWalk, 70, true, AlienRescue},
      {"appearing on digging", false, false, AlienAppear, 30, false, AlienFillHole},
      {"recovering on a trapped comrade", false, false, AlienRecover, 70, true, AlienRescue},
      {"stunned on digging", false, false, AlienStun, 30, false, AlienStun},
      {"knocked onto a hole", false, false, AlienKnockBack, 70, false, AlienInHole},
      {"dying on a hole", false, false, AlienDying, 70, false, AlienDying},
      {"a hole filler walking onto a hole", true, false, AlienWalk, 70, false, AlienFillHole},
      {"a hole filler knocked onto a hole", true, false, AlienKnockBack, 70, false, AlienInHole},
      {"a hole filler stunned on digging", true, false, AlienStun, 30, false, AlienStun},
      {"a free mover over a hole", false, true, AlienWalk, 70, false, AlienWalk},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    w.SetDepth(10, 7, c.depth);
    if (c.occupied) w.Layer().trapped[FieldWorld::Index(10, 7)] = 1;
    Alien* a = Walker(w, 10, 7, 3);
    a->fillsHoles = c.fillsHoles;
    a->freeMover = c.freeMover;
    a->state = c.state;
    // Knock-back and stun rows get a nonzero slide speed as a slide in progress would have; the
    // other states start still.
    a->pushSpeed = c.state == AlienKnockBack || c.state == AlienStun ? 3.0 : 0;
    if (c.state == AlienDying) a->hitShape = kHitCircle;
    const size_t mark = SoundMark();
    w.Step();
    EXPECT_EQ(a->state, c.expected) << c.what;
    // The fall sound must start exactly once when the alien ends in the hole and never otherwise.
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Fall), c.expected == AlienInHole ? 1 : 0) << c.what;
  }
}

TEST(AlienTile, AFallSnapsTheAlienOntoTheHoleAndMarksItTrapped) {
  FieldWorld w;
  w.SetDepth(10, 7, 70);
  Alien* a = Walker(w, 10, 7);
  // The alien is 40 pixels wide, so x 393 puts its centre at 413, inside column 10 (pixels 400 to
  // 439); the fall snaps it to 400, 280, which is column 10, row 7 at 40 pixels a tile.
  a->x = 393;  // its centre is in the hole's tile
  a->facing = kDirRight;
  w.Step();
  EXPECT_EQ(a->state, AlienInHole);
  EXPECT_EQ(a->x, 400);
  EXPECT_EQ(a->y, 280);
  EXPECT_EQ(a->hitShape, 0) << "nothing touches a trapped alien";
  EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(10, 7)], 1);
  EXPECT_EQ(w.ClassAt(10, 7), kTileOccupied);
  EXPECT_EQ(a->drawLayer, 14);
}

// ---- Knock-back slides ------------------------------------------------------------------------------

bool OverlapsWall(FieldWorld& w, const Alien& a) {
  // The alien's box is 40 by 40 pixels, so its four corners are the floored position and that
  // position plus 39 on each axis.
  const int xs[2] = {static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.x)) + 39};
  const int ys[2] = {static_cast<int>(std::floor(a.y)), static_cast<int>(std::floor(a.y)) + 39};
  for (int px : xs) {
    for (int py : ys) {
      const int t = play_test::FieldTileIndex(px, py);
      // A negative index means a corner lies off the field, and that counts as overlapping a wall.
      if (t < 0 || w.Layer().TileClassOf(t) == kTileWall) return true;
    }
  }
  return false;
}

TEST(AlienSlide, AWavePushSlidesUpTo164PixelsAndLeavesTheAlienDazedFor120Frames) {
  FieldWorld w;
  Alien* a = Walker(w, 10, 3);
  a->hitResult = kHitByWave;
  // Push code 3 is a downward push; the alien turns Up to face the wave while its slide carries y
  // downward.
  a->pushCode = 3;  // pushed downward: it faces Up, back toward the wave, and slides down
  const double startY = a->y;
  w.Step();
  EXPECT_EQ(a->facing, kDirUp);
  int frames = 1;
  while (a->state == AlienKnockBack && frames < 100) {
    w.Step();
    ++frames;
  }
  EXPECT_EQ(a->state, AlienRecover);
  // The slide distance is checked to a tolerance of about 0.3 pixels around 164, allowing for
  // fractional speeds.
  EXPECT_GE(a->y - startY, 163.7);
  EXPECT_LE(a->y - startY, 164.01);
  EXPECT_EQ(a->x, 400) << "the cross axis stays on the grid";
  // After the slide the alien is dazed: 119 more frames still show recovery, and two more bring it
  // back to walking.
  w.Step(119);
  EXPECT_EQ(a->state, AlienRecover);
  w.Step(2);
  EXPECT_EQ(a->state, AlienWalk);
}

TEST(AlienSlide, AShotOnAnUnhurtableAlienSlidesItAwayFromThePlayerThenItWalksOn) {
  FieldWorld w;
  // Against the alien at 400, 280 the player is 360 pixels left and 80 up, so the horizontal axis
  // wins and it faces left while sliding right.
  StageState.playerX = 40;  // up and to the left, mostly left
  StageState.playerY = 200;
  Alien* a = Walker(w, 10, 7, 3);
  a->hitResult = kHitByShot;
  const double startX = a->x;
  w.Step();
  EXPECT_EQ(a->state, AlienStun);
  EXPECT_EQ(a->facing, kDirLeft) << "it faces the player";
  int frames = 1;
  while (a->state == AlienStun && frames < 100) {
    w.Step();
    ++frames;
  }
  // The slide ends directly in walking, about 65 pixels away, with no recovery phase and all three
  // hit points kept.
  EXPECT_EQ(a->state, AlienWalk) << "no recovery after a shot";
  EXPECT_GE(a->x - startX, 64.7);
  EXPECT_LE(a->x - startX, 65.01);
  EXPECT_EQ(a->hp, 3);
}

TEST(AlienSlide, ASlideAgainstAWallNeverEntersTheWall) {
  struct Case {
    int32_t pushCode;
    int wallCol, wallRow;
  };
  // The alien at (10, 7), a wall two tiles away on the side it is pushed to.
  const Case cases[] = {{2, 10, 5}, {3, 10, 9}, {4, 12, 7}, {5, 8, 7}};
  for (const Case& c : cases) {
    FieldWorld w;
    w.Wall(c.wallCol, c.wallRow);
    Alien* a = Walker(w, 10, 7);
    a->hitResult = kHitByWave;
    a->pushCode = c.pushCode;
    for (int f = 0; f < 60; ++f) {
      w.Step();
      // The box is tested every frame, so a wall entered even for one frame of the slide fails the
      // case.
      ASSERT_FALSE(OverlapsWall(w, *a)) << "push code " << c.pushCode << " frame " << f << " at " << a->x << ","
                                        << a->y;
    }
    EXPECT_EQ(a->state, AlienRecover);
    // Manhattan distance from the start; with a 40-pixel box and the wall two tiles away, the
    // slide may cover at most one tile plus a little.
    const double moved = std::fabs(a->x - 400) + std::fabs(a->y - 280);
    EXPECT_GT(moved, 30) << "it slid up to the wall";
    EXPECT_LE(moved, 45);
  }
}

TEST(AlienSlide, ACentreWaveSendsTheAlienTowardTheNearestHoleItCanReach) {
  FieldWorld w;
  w.SetDepth(12, 7, 70);  // two tiles right
  Alien* a = Walker(w, 10, 7);
  EXPECT_EQ(a->GetHoleDirection(), kDirRight);
  a->hitResult = kHitByWave;
  // Push code 6 is the centre wave: the alien faces back toward it, the stage is asked to face the
  // player toward the chosen hole, and the slide heads there.
  a->pushCode = 6;
  w.Step();
  EXPECT_EQ(a->facing, kDirLeft) << "it faces back toward the wave";
  EXPECT_EQ(StageState.facingRequest, kDirRight);
  for (int f = 0; f < 30 && a->state != AlienInHole; ++f) w.Step();
  EXPECT_EQ(a->state, AlienInHole) << "the slide carries it into the hole";
  // The hole is at column 12, so the alien ends snapped to x 480.
  EXPECT_EQ(a->x, 480);
}

TEST(AlienSlide, GetHoleDirectionWeighsHolesAgainstWallsAndOtherAliens) {
  {
    // No hole: the direction with the most room (the longest clear run right of column 1).
    FieldWorld w;
    // With no hole, an alien at column 1 has its longest clear run to the right.
    Alien* a = Walker(w, 1, 7);
    EXPECT_EQ(a->GetHoleDirection(), kDirRight);
  }
  {
    // A hole behind a nearer wall cannot be reached: the hole is dropped.
    FieldWorld w;
    // The wall at column 12 stands before the hole at column 13, so the hole three tiles below is
    // picked instead.
    w.Wall(12, 7);
    w.SetDepth(13, 7, 70);
    w.SetDepth(10, 10, 70);
    Alien* a = Walker(w, 10, 7);
    EXPECT_EQ(a->GetHoleDirection(), kDirDown);
  }
  {
    // An alien standing between: that hole is not usable either.
    FieldWorld w;
    w.SetDepth(13, 7, 70);
    Alien* a = Walker(w, 10, 7);
    // A second alien at column 11 blocks the way to the hole at column 13.
    Walker(w, 11, 7);
    EXPECT_NE(a->GetHoleDirection(), kDirRight);
  }
  {
    // Two holes at the same distance: the tie goes Up, Down, Left, Right.
    FieldWorld w;
    // Holes two tiles left and two right tie; the tie order Up, Down, Left, Right puts Left before
    // Right.
    w.SetDepth(8, 7, 70);
    w.SetDepth(12, 7, 70);
    Alien* a = Walker(w, 10, 7);
    EXPECT_EQ(a->GetHoleDirection(), kDirLeft);
  }
}

// ---- Trapped time, escape and rescue ----------------------------------------------------------------

TEST(AlienTrapped, AnAlienClimbsOutAfter400FramesWithTheWarningInTheLast60) {
  FieldWorld w;
  Alien* a = TrappedWalker(w, 10, 7);  // one frame in
  const int tile = FieldWorld::Index(10, 7);
  int firstBlink = -1;
  // The trapped alien was one frame in already, so frames 2 to 400 fill its trapped time and frame
  // 401 is the first out.
  for (int f = 2; f <= 400; ++f) {
    w.Step();
    ASSERT_EQ(a->state, AlienInHole) << "frame " << f;
    if (a->escapeBlink && firstBlink < 0) firstBlink = f;
  }
  EXPECT_EQ(firstBlink, 342) << "the warning shows while 59..1 frames are left";
  EXPECT_EQ(a->escapeBlink, 1);
  const size_t mark = SoundMark();
  w.Step();
  EXPECT_EQ(a->state, AlienClimbOut);
  // Climbing out plays the dig sound once, clears the hole depth and trapped flag, and leaves the
  // tile as floor.
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Dig), 1);
  EXPECT_EQ(w.Layer().holeDepth[tile], 0);
  EXPECT_EQ(w.ClassAt(10, 7), kTileFloor) << "the hole is gone";
  EXPECT_EQ(w.Layer().trapped[tile], 0);
  // Touch is restored one frame after the climb starts, not in the frame it leaves the hole.
  EXPECT_EQ(a->hitShape, 0);
  w.Step();
  EXPECT_EQ(a->hitShape, kHitCircle) << "it can be touched again while climbing";
  w.Step(19);
  EXPECT_EQ(a->state, AlienClimbOut);
  w.Step();
  EXPECT_EQ(a->state, AlienWalk) << "20 frames of climbing";
}

TEST(AlienTrapped, APartlyFilledHoleNeedsMoreEscapeSteps) {
  FieldWorld w;
  Alien* a = TrappedWalker(w, 10, 7);
  const int tile = FieldWorld::Index(10, 7);
  // Partly filling the hole after the fall means each 400-frame wait only raises the depth one
  // step: 30 to 35, then 35 to 60, and only the third wait frees the alien.
  w.SetDepth(10, 7, 30);
  w.Step(399);
  EXPECT_EQ(w.Layer().holeDepth[tile], 30);
  w.Step();
  EXPECT_EQ(w.Layer().holeDepth[tile], 35);
  w.Step(400);
  EXPECT_EQ(w.Layer().holeDepth[tile], 60);
  EXPECT_EQ(a->state, AlienInHole);
  w.Step(400);
  EXPECT_EQ(a->state, AlienClimbOut);
}

TEST(AlienTrapped, AScriptedAlienNeverClimbsOut) {
  FieldWorld w;
  int32_t command = 0;
  w.SetDepth(10, 7, 70);
  // A scripted alien reports through the command word it is given; it is allocated and left to the
  // world, which runs it with the other tasks.
  auto* a = new BasicAlienTask(400, 280, &w.map, &command);
  w.Step();
  ASSERT_EQ(a->state, AlienInHole);
  w.Step(1300);
  EXPECT_EQ(a->state, AlienInHole);
  // Clearing the depth buries the scripted alien: it dies and writes the deleted command, gives no
  // score, and still lowers the alien count.
  w.SetDepth(10, 7, 0);
  const int scoreBefore = RunState.score;
  StageState.aliensLeft = 1;
  w.Step();
  EXPECT_EQ(a->dead, 1);
  EXPECT_EQ(command, kAlienCommandDeleted);
  EXPECT_EQ(RunState.score, scoreBefore) << "no score for a scripted alien";
  EXPECT_EQ(StageState.aliensLeft, 0) << "but it still counts down";
}

TEST(AlienTrapped, ARescuerStandingOnTheHoleFreesItsComradeWithin30Frames) {
  FieldWorld w;
  Alien* trapped = TrappedWalker(w, 10, 7);
  const int tile = FieldWorld::Index(10, 7);
  // Depth 20 needs three escape steps, 35, 60 and out, matching the three dig sounds expected
  // below.
  w.SetDepth(10, 7, 20);  // partly filled: three escape steps
  Alien* rescuer = Walker(w, 10, 7, 3);
  const size_t mark = SoundMark();
  w.Step();
  EXPECT_EQ(rescuer->state, AlienRescue);
  int frames = 1;
  while (trapped->state == AlienInHole && frames < 60) {
    // While a rescue runs, the busy flag on the hole tile keeps the player from filling it.
    EXPECT_EQ(w.Layer().busy[tile], 1) << "the player may not fill there meanwhile";
    w.Step();
    ++frames;
  }
  EXPECT_EQ(trapped->state, AlienClimbOut);
  EXPECT_LE(frames, 30);
  EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Dig), 3) << "35, 60, out";
  w.Step(2);
  EXPECT_EQ(rescuer->state, AlienWalk) << "nothing left to help";
}

TEST(AlienTrapped, AWalkerOnAPartlyDugTileFillsItTwoDepthAFrame) {
  FieldWorld w;
  w.SetDepth(11, 7, 30);
  Alien* a = Walker(w, 10, 7);
  a->facing = kDirRight;
  // x 421 puts the centre at 441, just inside column 11; the first fill frame takes back the
  // 1.5-pixel step, so the alien stands outside the dug tile.
  a->x = 421;  // moving right, its centre just entered the dug tile
  a->vx = 1.5;
  a->phase = 1;
  w.Step();
  ASSERT_EQ(a->state, AlienFillHole);
  EXPECT_DOUBLE_EQ(a->x, 421 - 1.5) << "it takes back its last step";
  const int tile = FieldWorld::Index(11, 7);
  // The first frame of the fill already lowers 30 to 28.
  EXPECT_EQ(w.Layer().holeDepth[tile], 28);
  int frames = 1;
  while (a->state == AlienFillHole && frames < 40) {
    w.Step();
    ++frames;
  }
  // Two a frame brings the depth down to 8, the first value under 10, where the tile is floor
  // again; the whole job takes 12 frames.
  EXPECT_EQ(w.Layer().holeDepth[tile], 8) << "below 10 the tile is floor again";
  EXPECT_EQ(w.ClassAt(11, 7), kTileFloor);
  EXPECT_EQ(a->state, AlienWalk);
  EXPECT_EQ(frames, 12);
}

// ---- Burial -----------------------------------------------------------------------------------------

TEST(AlienBurial, FillingTheHoleBuriesTheAlienForTheScoreOfTheFrameBefore) {
  struct Case {
    const char* what;
    // wait counts frames from the fall; the time-up case spends one extra frame with the flag set
    // before the fill.
    int wait;        // frames in the hole before the fill
    bool timeUp;     // the time runs out one frame before the fill
    int32_t points;
  };
  // The burial scores what the alien was worth the frame before: 600 under 90 frames, 400 after
  // 200, and nothing once the time is up.
  const Case cases[] = {
      {"buried at once", 10, false, 600},
      {"after 200 frames", 200, false, 400},
      {"after the time is up", 10, true, 0},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    StageState.aliensLeft = 2;
    Alien* a = TrappedWalker(w, 10, 7);
    w.Step(c.wait - 1);
    if (c.timeUp) {
      StageState.timeUp = 1;
      w.Step();
    }
    // Depth 5 is below the floor limit of 10, so the hole counts as filled in this frame.
    w.SetDepth(10, 7, 5);  // the player fills it to floor
    const size_t mark = SoundMark();
    w.Step();
    EXPECT_EQ(a->dead, 1) << c.what;
    EXPECT_EQ(RunState.score, c.points) << c.what;
    EXPECT_EQ(StageState.aliensLeft, 1) << c.what;
    EXPECT_EQ(w.Layer().trapped[FieldWorld::Index(10, 7)], 0) << c.what;
    EXPECT_EQ(CountOf(EffectsStartedSince(mark), SoundEffect::Defeat), 1) << c.what;
    // Each burial launches one score pop-up task, whatever the points.
    EXPECT_EQ(play_test::TasksOf<PopScoreTask>(8).size(), 1u) << c.what;
  }
}

TEST(AlienBurial, ThreeAliensBuriedByOneFlashFillScore10800Each) {
  FieldWorld w;
  StageState.aliensLeft = 3;
  Alien* a[3];
  // The three holes sit at columns 4, 7 and 10, apart from one another, so each alien falls into
  // its own hole.
  for (int i = 0; i < 3; ++i) a[i] = TrappedWalker(w, 4 + 3 * i, 7);
  StageState.flashRunning = 1;
  w.Step(5);
  // All three holes are filled in the same frame while the flash runs, so each alien scores the
  // three-trapped value 10800 from the score table.
  for (int i = 0; i < 3; ++i) w.SetDepth(4 + 3 * i, 7, 7);
  w.Step();
  for (Alien* alien : a) {
    EXPECT_EQ(alien->dead, 1);
  }
  EXPECT_EQ(RunState.score, 3 * 10800);
  EXPECT_EQ(StageState.aliensLeft, 0);
}

TEST(AlienBurial, TheHealCheatSignalsAHealOnEveryDefeat) {
  FieldWorld w;
  // Index 2 of CheatFlags is the cheat under test; a single burial must raise the heal event.
  CheatFlags[2] = 1;
  StageState.aliensLeft = 1;
  TrappedWalker(w, 10, 7);
  w.SetDepth(10, 7, 0);
  w.Step();
  EXPECT_EQ(StageState.healEvent, 1);
}

// ---- Madness, catching, the picture -----------------------------------------------------------------

TEST(AlienMadness, AWalkerGoesMadOnceTheCountFallsToTheThresholdAndStaysMad) {
  FieldWorld w;
  // With a threshold of 2 and three aliens left the walker stays at 1.5; lowering the count to 2
  // makes it mad at 3.0.
  StageState.madnessThreshold = 2;
  StageState.aliensLeft = 3;
  Alien* a = Walker(w, 10, 7);
  w.Step(30);
  EXPECT_EQ(a->walkSpeed, 1.5);
  StageState.aliensLeft = 2;
  w.Step();
  EXPECT_EQ(a->walkSpeed, 3.0);
  // Clearing the threshold afterwards must not bring the speed back, since madness is kept once
  // set.
  StageState.madnessThreshold = 0;
  w.Step(30);
  EXPECT_EQ(a->walkSpeed, 3.0) << "it never goes back";
  // A mad walker moves 3 pixels a frame.
  bool sawFullSpeed = false;
  for (int f = 0; f < 40; ++f) {
    w.Step();
    // Movement is checked on both axes, because the walker may be going either way at any frame.
    sawFullSpeed = sawFullSpeed || std::fabs(a->vx) == 3.0 || std::fabs(a->vy) == 3.0;
  }
  EXPECT_TRUE(sawFullSpeed);
}

TEST(AlienCatch, ACatchingAlienReleasesTheSoulAt60FramesAndStaysPut) {
  FieldWorld w;
  // The catch picture depends on the player's character; Kyo's cell is at 160, 60.
  RunState.character = Kyo;
  Alien* a = Walker(w, 10, 7);
  a->hitResult = kHitCaughtPlayer;
  w.Step();
  ASSERT_EQ(a->state, AlienCatchPlayer);
  EXPECT_EQ(a->srcX, 160);
  EXPECT_EQ(a->srcY, 60) << "the cell of catching Kyo";
  // The soul task is absent after 59 further frames and appears on the next, 60 frames after the
  // catch.
  w.Step(59);
  EXPECT_TRUE(play_test::TasksOf<PlayerSoulTask>(8).empty());
  w.Step();
  EXPECT_EQ(play_test::TasksOf<PlayerSoulTask>(8).size(), 1u);
  // The catching alien never leaves its state or moves, even 100 frames later.
  w.Step(100);
  EXPECT_EQ(a->state, AlienCatchPlayer);
  EXPECT_EQ(a->x, 400);
  EXPECT_EQ(a->y, 280);
}

// An alien climbs out of its hole while the player is down. The kinds that test the player before they set
// the walk animation stand still on the climbing cell; the others tread on the spot.
TEST(AlienPicture, WhileThePlayerIsDownAnAlienThatClimbsOutStandsOrTreadsByItsKind) {
  struct Case {
    const char* what;
    int code;
    bool treads;
  };
  const Case cases[] = {
      {"Zakolien", 1, true},        {"Borglien", 10, true},       {"Greylien Gray", 12, false},
      {"Greylien Goldo", 25, false}, {"Greylien Shadow", 29, false}, {"Vaderlien", 17, false},
      {"Zakolienn Rainbow", 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldWorld w;
    Alien* a = Walker(w, 10, 7, c.code);
    a->state = AlienClimbOut;
    a->frame = 0;
    // A player hit point count of 0 stands for the player being down, the condition these kinds
    // test.
    StageState.hp = 0;
    // 20 frames of climbing plus one turn the alien to walking before the picture is sampled.
    w.Step(21);
    ASSERT_EQ(a->state, AlienWalk);
    std::set<int> cells;
    for (int f = 0; f < 40; ++f) {
      w.Step();
      cells.insert(a->srcX);
      ASSERT_EQ(a->vx, 0);
      ASSERT_EQ(a->vy, 0);
    }
    EXPECT_EQ(a->walkAnimation, c.treads ? 1 : 0);
    // A treading kind cycles cells 0, 40 and 80 without moving; the others hold cell 40.
    EXPECT_EQ(cells, c.treads ? (std::set<int>{0, 40, 80}) : (std::set<int>{40}));
  }
}

TEST(AlienPicture, TheCellFollowsFacingStateAndHoleDepth) {
  struct Case {
    const char* what;
    int32_t state;
    int32_t facing;
    int32_t frame;  // before the update
    int depth;      // of the alien's tile (InHole only)
    bool shootable;
    int32_t srcX, srcY;
    uint8_t flipX;
  };
  // Stun and recovery use fixed cells, with a left facing drawn as the right cell flipped; in a
  // hole the cell follows depth, 70 giving 0 then 40 as the frame count grows, 40 giving 80 and 20
  // giving 120.
  const Case cases[] = {
      {"stunned, shootable, facing down", AlienStun, kDirDown, 5, 0, true, 120, 0, 0},
      {"stunned, not shootable, facing up", AlienStun, kDirUp, 5, 0, false, 40, 120, 0},
      {"recovering, facing left", AlienRecover, kDirLeft, 5, 0, true, 120, 60, 1},
      {"recovering, facing right", AlienRecover, kDirRight, 5, 0, true, 120, 60, 0},
      {"in a complete hole, first frames", AlienInHole, kDirDown, 3, 70, true, 0, 180, 0},
      {"in a complete hole, later", AlienInHole, kDirDown, 13, 70, true, 40, 180, 0},
      {"in a hole filled to 40", AlienInHole, kDirDown, 3, 40, true, 80, 180, 0},
      {"in a hole filled to 20", AlienInHole, kDirDown, 3, 20, true, 120, 180, 0},
  };
  for (const Case& c : cases) {
    FieldWorld w;
    Alien* a = Walker(w, 10, 7, c.shootable ? 1 : 3);
    if (c.state == AlienInHole) {
      w.SetDepth(10, 7, c.depth);
      w.Layer().trapped[FieldWorld::Index(10, 7)] = 1;
      a->hitShape = 0;
    }
    a->state = c.state;
    a->facing = c.facing;
    a->frame = c.frame;
    // Speed is cleared so ChooseFrame sees a still alien in every row.
    a->pushSpeed = 0;
    a->ChooseFrame();
    EXPECT_EQ(a->srcX, c.srcX) << c.what;
    EXPECT_EQ(a->srcY, c.srcY) << c.what;
    EXPECT_EQ(a->flipX, c.flipX) << c.what;
    // Trapped aliens draw on layer 14, all other states on 11.
    EXPECT_EQ(a->drawLayer, c.state == AlienInHole ? 14 : 11) << c.what;
  }
  // The walk cycle runs 0, 40, 80, 40 every 10 frames (every 4 while filling).
  FieldWorld w;
  Alien* a = Walker(w, 10, 7);
  const int32_t expected[8] = {0, 40, 80, 40, 0, 40, 80, 40};
  for (int n = 0; n < 8; ++n) {
    a->frame = n * 10;
    a->ChooseFrame();
    EXPECT_EQ(a->srcX, expected[n]) << "walk frame " << n * 10;
    // The fill cycle uses the same cells as the walk cycle on a period of 4 frames instead of 10,
    // so frame n·4 while filling matches frame n·10 while walking.
    a->state = AlienFillHole;
    a->frame = n * 4;
    a->ChooseFrame();
    EXPECT_EQ(a->srcX, expected[n]) << "fill frame " << n * 4;
    a->state = AlienWalk;
  }
}

TEST(AlienPositions, TheListHoldsFiftyCentresAndRefusesMore) {
  FieldWorld w;
  // The position list and its count are global, so the count is cleared before filling it.
  AlienPositionCount = 0;
  Alien a(1, 0, 0);
  for (int i = 0; i < 50; ++i) {
    a.x = i * 10;
    a.y = 7;
    a.PushAlienPos();
  }
  EXPECT_EQ(AlienPositionCount, 50);
  // The stored point is the centre, 20 pixels past the corner on each axis: x 490 becomes 510 and
  // y 7 becomes 27.
  EXPECT_EQ(AlienPositionList[49].x, 510);
  EXPECT_EQ(AlienPositionList[49].y, 27);
  // The fifty-first push is refused: the count stays at 50 and the error is shown in the window
  // title.
  a.PushAlienPos();
  EXPECT_EQ(AlienPositionCount, 50);
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Alien::PushAlienPos() : Too many Aliens!");
}

}  // namespace
