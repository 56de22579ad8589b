// The Devilien: its walk toward thin walls, its long jumps and its nine-bullet fan.
#include "play/aliens/DevilienTask.h"

#include <cmath>

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/projectiles/EnemyBulletTask.h"
#include "play/projectiles/ProjectileRules.h"

namespace {

constexpr int kAlienLayer = 2;
constexpr int kStepX[4] = {0, 0, 1, -1};  // Up, Down, Right, Left
constexpr int kStepY[4] = {-1, 1, 0, 0};
constexpr int kMaxJunctionDraws = 100000;  // far beyond any real sequence; only a broken generator reaches it

bool IsDirection(int d) { return d >= kDirUp && d <= kDirLeft; }

// The nine bullets of the fan: speed 4 at 0, 15 and 30 degrees either side of the aim, speed 3 at 7.5 and
// 22.5 degrees.
struct FanBullet {
  double offset;
  double speed;
};
constexpr FanBullet kNineFan[9] = {
    {+0.5235987755982988, 4.0},  {+0.39269908169872414, 3.0}, {+0.2617993877991494, 4.0},
    {+0.1308996938995747, 3.0},  {0.0, 4.0},                  {-0.1308996938995747, 3.0},
    {-0.2617993877991494, 4.0},  {-0.39269908169872414, 3.0}, {-0.5235987755982988, 4.0},
};

// Whether a long-jump landing lies toward a direction (any landing with a step that way).
bool LiesToward(const JumpingAlien::TileOffset& landing, int direction) {
  switch (direction) {
    case kDirUp: return landing.dy < 0;
    case kDirDown: return landing.dy > 0;
    case kDirRight: return landing.dx > 0;
    case kDirLeft: return landing.dx < 0;
    default: return false;
  }
}

// The two knight's landings two tiles toward a direction, in the order RandomInt(1) picks them.
void KnightLandings(int direction, int* first, int* second) {
  switch (direction) {
    case kDirUp: *first = 5, *second = 4; break;
    case kDirDown: *first = 9, *second = 8; break;
    case kDirRight: *first = 6, *second = 7; break;
    default: *first = 10, *second = 11; break;
  }
}

}  // namespace

DevilienTask* DevilienTask::Spawn(int x, int y, MapData* map, int /*variant*/) {
  auto* alien = new DevilienTask(16, x, y, map, "alien19", 1, 3);
  return RegisterOrDestroy(alien, kAlienLayer) ? alien : nullptr;
}

DevilienTask::DevilienTask(int32_t kindValue, int x, int y, MapData* m, const char* sheet, uint8_t variantValue,
                           int32_t firstJumpCode)
    : JumpingAlien(kindValue, x, y, m, sheet), variant(variantValue) {
  // A code other than -1 tells the first junction to turn away from a wall it faces, as after a landing.
  jumpCode = firstJumpCode;
}

DevilienTask::~DevilienTask() { --StageState.bossSummonsA; }

// ---- Update and drawing ------------------------------------------------------------------------------

void DevilienTask::Update() { JumperUpdate(true); }

void DevilienTask::JumperUpdate(bool aboveOthers) {
  CommonUpdate();
  CalcScore(600);
  if (state != AlienWalk) {
    chargeAlpha = 0;
    attackFrame = 0;
  }
  if (!JumpCleanUp(aboveOthers)) scale = 1.0;
  FinishUpdate();
}

void DevilienTask::Draw() {
  DrawLifted(scale);
  if (variant == 1) {
    DrawChargeCircle(*this, chargeRadius, chargeAlpha, 24, 57, 231);
  } else {
    DrawChargeCircle(*this, chargeRadius, chargeAlpha, 231, 24, 57);
  }
}

void DevilienTask::OnHit() {
  if (variant == 1) FireReturnPair(40);
}

// ---- The attack --------------------------------------------------------------------------------------

bool DevilienTask::AttackTest() {
  if (steps < 5) return false;
  steps = 0;
  vx = vy = 0;
  phase = kAttackPhase;
  return true;
}

void DevilienTask::CountMove() {
  // Walled in, no move was chosen: it stands, and nothing brings its next attack nearer.
  if (phase == 1) ++steps;
}

void DevilienTask::ChargeFrame() {
  if (attackFrame == 0) {
    chargeRadius = 40.0;
    chargeAlpha = 0;
    PlaySe(SoundEffect::Charge);
  }
  // The circle shrinks from 39 to 10 while it brightens from 8 to 240.
  chargeRadius -= 1;
  chargeAlpha += 8;
  facing = DirectionToPlayer(x + 20, y + 20);
}

double DevilienTask::AimAtPlayer() const {
  return std::atan2(PlayerCentreY() - (y + 20), PlayerCentreX() - (x + 20));
}

void DevilienTask::FireBullet(double angle, int colourRow, double speed) {
  EnemyBulletTask::Spawn(static_cast<int>(x) + 20, static_cast<int>(y) + 20, angle, map, colourRow, speed);
}

void DevilienTask::NineFan() {
  if (attackFrame >= 0 && attackFrame < kVolleyFrame) {
    ChargeFrame();
  } else if (attackFrame == kVolleyFrame) {
    chargeAlpha = 0;
    PlaySe(SoundEffect::Bullet);
    const double aim = AimAtPlayer();
    for (const FanBullet& b : kNineFan) FireBullet(aim + b.offset, 40, b.speed);
  } else if (attackFrame == kFanEnd) {
    phase = 0;
    attackFrame = -1;
  }
  ++attackFrame;
}

// ---- The walk and the long jump ----------------------------------------------------------------------

void DevilienTask::Behave() {
  if (!JumpPrologue()) return;
  if (phase == 0) {
    TurnFromWallAfterLanding();
    bool attacking = false;
    if (frame == 0 || !CorridorStep()) {
      attacking = AttackTest();
      if (!attacking) {
        DevilJunction();
        CountMove();
      }
    }
    if (!attacking) LongJumpCheck();
  } else if (phase == kAttackPhase) {
    NineFan();
  } else if (phase == kJumpPhase) {
    JumpStep(true, true);
  }
  ArrivalStep();
  if (phase != kJumpPhase) WallStopStep();
}

void DevilienTask::TurnFromWallAfterLanding() {
  if (jumpCode == -1) return;
  if (NeighbourClass(facing) == kTileWall) {
    bool anyOpen = false;
    for (int d = 0; d < 4; ++d) anyOpen = anyOpen || NeighbourClass(d) != kTileWall;
    // Walled in on all four sides no draw could end: skip the turn this frame and look again at the next.
    if (!anyOpen) return;
    do {
      facing = RandomInt(3);
    } while (NeighbourClass(facing) == kTileWall);
  }
  jumpCode = -1;
}

void DevilienTask::DevilJunction() {
  bool open[4];
  bool anyOpen = false;
  for (int d = 0; d < 4; ++d) {
    open[d] = NeighbourClass(d) != kTileWall;
    anyOpen = anyOpen || open[d];
  }
  // A thin wall ahead, with open ground behind it, is worth heading at: the Devilien jumps it.
  const bool thinWall =
      IsDirection(facing) && !open[facing] && TileClassAtTiles(3 * kStepX[facing], 3 * kStepY[facing]) != kTileWall;
  if (!anyOpen && !thinWall) {
    vx = vy = 0;
    return;
  }
  for (int attempt = 0; attempt < kMaxJunctionDraws; ++attempt) {
    int32_t w[4];
    TowardPlayerWeights(*this, w);
    for (int d = 0; d < 4; ++d) {
      if (!open[d]) w[d] = 0;
    }
    if (thinWall) w[facing] += 200;
    for (int d = 0; d < 4; ++d) {
      bool strict = true;
      for (int e = 0; e < 4; ++e) strict = strict && (e == d || w[d] > w[e]);
      if (strict) {
        SetWalkVelocity(d, walkSpeed);
        return;
      }
    }
  }
  vx = vy = 0;
}

void DevilienTask::LongJumpCheck() {
  if (!IsDirection(facing)) return;
  const TileClass ahead = NeighbourClass(facing);
  const int back = OppositeDirection(facing);
  if (ahead == kTileWall) {
    jumpCode = PickLanding(facing, back);
  } else if (ahead == kTileHole) {
    jumpCode = PickLanding(DirectionToPlayer(x + 20, y + 20), back);
  } else {
    return;
  }
  if (jumpCode < 0) return;
  const int straight = StraightCodeDirection(jumpCode);
  if (straight >= 0 && NeighbourClass(straight) == kTileFloor) {
    // Open floor that way: it turns and walks there instead of jumping.
    SetWalkVelocity(straight, walkSpeed);
    return;
  }
  BeginJump(jumpCode);
}

int DevilienTask::PickLanding(int preferred, int excluded) {
  bool open[12];
  bool anyOpen = false;
  for (int c = 0; c < 12; ++c) {
    const TileOffset& landing = kLongJumpLandings[c];
    open[c] = !LiesToward(landing, excluded) && TileClassAtTiles(landing.dx, landing.dy) != kTileWall;
    anyOpen = anyOpen || open[c];
  }
  if (!anyOpen) return -1;
  const int straight = StraightCode(preferred);
  if (straight >= 0 && open[straight]) return straight;
  if (IsDirection(preferred)) {
    int first, second;
    KnightLandings(preferred, &first, &second);
    if (open[first] && open[second]) return RandomInt(1) == 0 ? first : second;
    if (open[first]) return first;
    if (open[second]) return second;
  }
  for (;;) {
    const int c = RandomInt(11);
    if (open[c]) return c;
  }
}
