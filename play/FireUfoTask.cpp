// The fire UFO.
#include "play/FireUfoTask.h"

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/StageTaskBuilders.h"
#include "play/projectiles/FireBulletTask.h"

namespace {

constexpr int kUfoLayer = 8;
constexpr int kUfoWidth = 120, kUfoHeight = 80;
// The UFO enters and leaves at 8 pixels a frame; kBrake takes 0.4 off that per braking frame.
constexpr double kArrivalSpeed = 8;
constexpr double kBrake = 0.4;

}  // namespace

// The task Start returns is dropped; a refused UFO is simply gone.
void BuildFireUfoTask(int x, int y, MapData* map, int32_t strength) { FireUfoTask::Start(x, y, map, strength); }

FireUfoTask* FireUfoTask::Start(int x, int y, MapData* map, int32_t strength) {
  auto* ufo = new FireUfoTask(x, y, map, strength);
  return RegisterOrDestroy(ufo, kUfoLayer) ? ufo : nullptr;
}

FireUfoTask::FireUfoTask(int, int, MapData* m, int32_t s) : Character(-1, 0, 0), strength(s) {
  map = m;
  x = ViewOffset.x + 340;
  y = ViewOffset.y - 80;
  vy = kArrivalSpeed;
  width = kUfoWidth;
  height = kUfoHeight;
  hitShape = 0;
  drawLayer = 2;
  picture = map != nullptr ? map->FindGraphic("ufo") : 0;
  // Without a map sheet named ufo the picture comes from file, and ownsPicture makes the
  // destructor release it.
  if (picture == 0) {
    picture = LoadGraphicFile("./data/graphics/ufo.png", 0);
    ownsPicture = 1;
  }
}

FireUfoTask::~FireUfoTask() {
  if (ownsPicture) ReleaseGraphic(picture);
}

void FireUfoTask::ChangePhase(int32_t next) {
  phase = next;
  frame = 0;
}

bool FireUfoTask::IsFreeTarget(const LayerData& layer, int tile, int playerTile) const {
  if (layer.TileClassOf(tile) != kTileFloor || layer.presence[tile] != 0 || tile == playerTile) return false;
  for (int i = 0; i < targetCount; ++i) {
    if (targets[i] == tile) return false;
  }
  return true;
}

void FireUfoTask::Bomb() {
  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  if (layer == nullptr) return;
  const int playerTile =
      layer->TileIndex(static_cast<int>(StageState.playerX) + 20 - ViewOffset.x,
                       static_cast<int>(StageState.playerY) + 20 - ViewOffset.y);
  // The draw below repeats until it meets a free tile; with none on the field this shot waits for the
  // next shot frame instead of drawing for ever.
  bool anyFree = false;
  // This scan proves some free tile exists, so the random draw below must end.
  for (int t = 0; t < kLayerTileCount && !anyFree; ++t) anyFree = IsFreeTarget(*layer, t, playerTile);
  if (!anyFree) return;
  int t = RandomInt(kLayerTileCount - 1);
  while (!IsFreeTarget(*layer, t, playerTile)) t = RandomInt(kLayerTileCount - 1);
  // targets holds 20; a visit stops bombing at 8 and the second at 16, because reaching the end
  // switches to kLeaving.
  targets[targetCount++] = t;
  // A shot the full layer refuses still counts, so the UFO goes on with its visit.
  FireBulletTask::Start(x + 60, y + 60, (t % kLayerTilesWide) * 40 + 20, (t / kLayerTilesWide) * 40 + 20, map);
  const int visitEnd = secondVisit ? 2 * kShotsPerVisit : kShotsPerVisit;
  if (targetCount >= visitEnd) ChangePhase(kLeaving);
}

void FireUfoTask::Update() {
  switch (phase) {
    case kDescent:
      // Braking starts once y passes 40 pixels above the view's top; about 20 frames then take 8
      // down to 0.
      if (y > ViewOffset.y - 40) vy -= kBrake;
      if (vy <= 0) {
        vy = 0;
        ChangePhase(kBombing);
      }
      break;
    case kBombing:
      // A shot is tried every 10 frames from frame 10; frame 0 is left out by the frame >= 3 test.
      if (frame >= 3 && frame % 10 == 0) Bomb();
      break;
    case kLeaving:
      // After hovering 60 frames it speeds upward until it moves 8 pixels a frame.
      if (frame > 60 && vy > -kArrivalSpeed) vy -= kBrake;
      // True once the whole 80-pixel body is above the view; a second departure ends the task.
      if (ViewOffset.y > y + kUfoHeight) {
        if (secondVisit) {
          dead = 1;
          return;
        }
        vx = vy = 0;
        ChangePhase(kWaiting);
      }
      break;
    default:  // waiting above the view
      // It returns once, while the stage runs with between 1 and strength aliens left; secondVisit
      // raises the shot limit to 16 and makes the next departure final.
      if (StageState.stageGo && StageState.aliensLeft > 0 && StageState.aliensLeft <= strength) {
        ChangePhase(kDescent);
        vy = kArrivalSpeed;
        secondVisit = 1;
      }
      break;
  }
  x += vx;
  y += vy;
  // Cells cycle 0, 80, 160, 80 at 8 frames each, the 240 cell being replaced by 80.
  srcY = 80 * ((frame / 8) % 4);
  if (srcY == 240) srcY = 80;
  ++frame;
  DrawRegist();
}

void FireUfoTask::Draw() {
  const int dx = static_cast<int>(x) - ViewOffset.x, dy = static_cast<int>(y) - ViewOffset.y;
  BlitGraphicRect(dx, dy, 0, srcY, kUfoWidth, kUfoHeight, picture, 1, 0, 0);
  BlitGraphicRect(dx + 30, dy, 120, 0, 60, 40, picture, 1, 0, 0);
}
