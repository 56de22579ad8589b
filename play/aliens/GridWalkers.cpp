// The grid-walking aliens: plain walker, Mars alien and Neolien.
#include "play/aliens/GridWalkers.h"

#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/MapData.h"

namespace {

constexpr int kAlienLayer = 2;

// On the map of kind 202 a scripted walker right of x 600 walks left by itself.
void LeftwardOn202(const Alien& alien) {
  // Only the scripted forms set a command pointer, so the stage forms pass through untouched;
  // while the walker stays right of x 600 the command is written over with 2 each time this runs,
  // whatever the cutscene put there.
  if (alien.command != nullptr && alien.map != nullptr && alien.map->kind == 202 && alien.x > 600) {
    *alien.command = 2;
  }
}

// Without a map the sheet index is 0.
int FindSheet(const MapData* map, const char* name) { return map != nullptr ? map->FindGraphic(name) : 0; }

}  // namespace

// ---- BasicAlienTask -------------------------------------------------------------------------------

BasicAlienTask::BasicAlienTask(int x, int y, MapData* m) : Alien(1, x, y) { SetUpCommon(m); }

// The sheet depends only on the map kind and the start x. On map 209 a walker placed at x 350
// wears "alien6" and one at x 400 wears "alien11". Any other kind, or no map (kind 0), keeps
// "alien1".
BasicAlienTask::BasicAlienTask(int x, int y, MapData* m, int32_t* cmd) : Alien(1, x, y) {
  SetUpCommon(m);
  // Cutscenes dress the plain walker as other kinds; it stays a shootable kind 1 whatever it wears.
  const char* sheet = "alien1";
  const int mapKind = m != nullptr ? m->kind : 0;
  if (mapKind == 208) {
    sheet = "alien9";
  } else if (mapKind == 209) {
    sheet = x < 400 ? "alien6" : "alien11";
  } else if (mapKind == 251) {
    sheet = "alien14";
  }
  picture = FindSheet(m, sheet);
  shootable = 1;
  scripted = 1;
  command = cmd;
  state = AlienWalk;
  CharRegist(kAlienLayer);
}

void BasicAlienTask::Update() { StandardUpdate(); }

void BasicAlienTask::Behave() { GridWalk(); }

// ---- MarsAlienTask --------------------------------------------------------------------------------

MarsAlienTask::MarsAlienTask(int x, int y, MapData* m) : Alien(3, x, y) { SetUpCommon(m); }

// The y passed in is ignored: the base is built at y 280.
MarsAlienTask::MarsAlienTask(int x, int /*y*/, MapData* m, int32_t* cmd) : Alien(3, x, 280) {
  SetUpCommon(m);
  picture = FindSheet(m, "alien3");
  shootable = 0;
  scripted = 1;
  command = cmd;
  state = AlienWalk;
  CharRegist(kAlienLayer);
}

void MarsAlienTask::Update() { StandardUpdate(); }

void MarsAlienTask::Behave() { GridWalk(); }

void MarsAlienTask::PrepareCommand() { LeftwardOn202(*this); }

// ---- NeolienTask ----------------------------------------------------------------------------------

NeolienTask::NeolienTask(int x, int y, MapData* m, uint8_t variantValue) : Alien(12, x, y), variant(variantValue) {
  SetUpCommon(m);
  picture = FindSheet(m, variant == 1 ? "alien24" : "alien14");
  fillsHoles = 1;
  shootable = 0;
  CharRegist(kAlienLayer);
}

// Each Neolien lowers the boss's summon count once, when destroyed; the constructor does not raise
// it.
NeolienTask::~NeolienTask() { --StageState.bossSummonsB; }

void NeolienTask::Update() { StandardUpdate(); }

void NeolienTask::PrepareCommand() { LeftwardOn202(*this); }

// Both centres (+20) are snapped before comparing, so the two only need to share a tile row, not
// an exact y.
bool NeolienTask::OnPlayerRow() const { return SnapToGrid(y + 20) == SnapToGrid(StageState.playerY + 20); }

bool NeolienTask::OnPlayerColumn() const { return SnapToGrid(x + 20) == SnapToGrid(StageState.playerX + 20); }

void NeolienTask::Behave() {
  // The command step runs only for scripted walkers. Otherwise, at a tile centre, a Charger with
  // no dash running tries to start one. The counter starts at 90 and must exceed 90, so the first
  // try comes on the second call.
  if (!WalkPrologueAnimationFirst()) return;
  if (phase == 0 && scripted) {
    CommandStep();
  } else if (phase == 0) {
    if (variant == 1 && !dashing && static_cast<int>(x) % 40 == 0 && static_cast<int>(y) % 40 == 0 &&
        dashCounter > 90) {
      DashTest();
    }
    if (dashing) DashStep();
    // Without a dash: the plain corridor rule and the hole-seeking junction.
    if (!dashing && phase == 0 && !(frame != 0 && CorridorStep())) JunctionStep(&Alien::HoleSeekingWeights);
  }
  ArrivalStep();
  if (!scripted) WallStopStep();
  // While a dash runs, DashStep holds the counter at 0. After a dash, 91 calls without one must
  // pass before the next test.
  if (!dashing) ++dashCounter;
}

void NeolienTask::DashTest() {
  const LayerData* layer = Layer();
  if (layer == nullptr) return;
  const double px = StageState.playerX, py = StageState.playerY;
  // The layer measures walls in screen coordinates, so the field centre is shifted by the view
  // offset.
  const int sx = static_cast<int>(x) + 20 - ViewOffset.x, sy = static_cast<int>(y) + 20 - ViewOffset.y;
  // A dash starts only when no wall stands between the alien and the player.
  if (OnPlayerRow()) {
    if (px > x && layer->DistanceToWall(sx, sy, kDirRight) > (px - x) / 40) {
      facing = kDirRight;
      dashing = 1;
    } else if (px < x && layer->DistanceToWall(sx, sy, kDirLeft) > (x - px) / 40) {
      facing = kDirLeft;
      dashing = 1;
    }
  } else if (OnPlayerColumn()) {
    if (py > y && layer->DistanceToWall(sx, sy, kDirDown) > (py - y) / 40) {
      facing = kDirDown;
      dashing = 1;
    } else if (py < y && layer->DistanceToWall(sx, sy, kDirUp) > (y - py) / 40) {
      facing = kDirUp;
      dashing = 1;
    }
  }
}

void NeolienTask::DashStep() {
  // Indexed by facing in the order Up, Down, Right, Left.
  static constexpr int kDx[4] = {0, 0, 40, -40};
  static constexpr int kDy[4] = {-40, 40, 0, 0};
  // The dash goes on only while the player stays in the same row or column and the next tile is
  // not a Wall. It runs at walkSpeed + 1.5, and phase 1 marks it as moving.
  if ((OnPlayerRow() || OnPlayerColumn()) && facing >= 0 && facing < 4) {
    if (TileClassAtField(x + 20 + kDx[facing], y + 20 + kDy[facing]) == kTileWall) {
      dashing = 0;
    } else {
      SetWalkVelocity(facing, walkSpeed + 1.5);
    }
  } else {
    dashing = 0;
  }
  dashCounter = 0;
  phase = dashing ? 1 : 0;
}
