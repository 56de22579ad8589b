// The alien factory and the placement of aliens in their slots.
#include "play/aliens/AlienFactory.h"

#include <cstdio>
#include <cstring>

#include "framework/GameState.h"
#include "framework/MapData.h"
#include "platform/Platform.h"
#include "play/aliens/Alien.h"
#include "play/aliens/BasicAlienRainbow.h"
#include "play/aliens/ChargingAliens.h"
#include "play/aliens/DevilienTask.h"
#include "play/aliens/FlyerlienTask.h"
#include "play/aliens/BandelienTask.h"
#include "play/aliens/BomberlienTask.h"
#include "play/aliens/BorglienTask.h"
#include "play/aliens/CrabalienTask.h"
#include "play/aliens/GolemienTask.h"
#include "play/aliens/GrayAliens.h"
#include "play/aliens/GridWalkers.h"
#include "play/aliens/HarukalienTask.h"
#include "play/aliens/ShootingWalkers.h"
#include "play/aliens/VaderienTask.h"
#include "play/aliens/Teleporters.h"

namespace {

// The update layer every alien is registered in; CreateAlien compares an alien's updateLayer with
// it to tell whether the registration took.
constexpr int kAlienLayer = 2;

// "alien" plus the decimal code, e.g. code 23 gives "alien23"; 12 bytes hold any code from 1 to
// 30.
void AlienPictureName(int code, char name[12]) { std::snprintf(name, 12, "alien%d", code); }

// The values every alien built in place by the factory starts with.
void SetUpInPlace(Alien* alien, int code, MapData* map) {
  char name[12];
  AlienPictureName(code, name);
  alien->map = map;
  alien->picture = map != nullptr ? map->FindGraphic(name) : 0;
  // Code 30 alone gets 15 hit points, an escape period of 2 instead of 400, and hole filling;
  // codes 1, 2 and 30 are made shootable.
  alien->hp = code == 30 ? 15 : 3;
  alien->width = 40;
  alien->height = 60;
  alien->srcX = 40;
  alien->srcY = 0;
  alien->hitShape = kHitCircle;
  alien->hitX = alien->hitY = 20;
  alien->hitW = 13;
  alien->state = AlienAppear;
  alien->facing = kDirDown;
  alien->walkAnimation = 1;
  alien->trappedFrames = 0;
  alien->escapePeriod = code == 30 ? 2 : 400;
  alien->shootable = (code == 1 || code == 2 || code == 30) ? 1 : 0;
  alien->fillsHoles = code == 30 ? 1 : 0;
  alien->drawLayer = 11;
}

// Codes 1 and 3 are constructed, then set up and registered here. Every other code goes to its
// kind's own constructor or Spawn, with a trailing variant argument where two codes share one
// class (14/24, 5/23, 7/9, 6/11, 21/28, 15/26, 16/27, 25/29). Codes 6, 11 and 22 also receive the
// slot. Any other code, 0 included, gives nullptr.
Alien* Build(int x, int y, int code, MapData* map, int slot) {
  switch (code) {
    case 1: {
      Alien* a = new BasicAlienTask(x, y, map);
      SetUpInPlace(a, code, map);
      a->CharRegist(kAlienLayer);
      return a;
    }
    case 3: {
      Alien* a = new MarsAlienTask(x, y, map);
      SetUpInPlace(a, code, map);
      a->CharRegist(kAlienLayer);
      return a;
    }
    case 2:
      return BasicAlienShooterTask::Spawn(x, y, map);
    case 4:
      return MarsAlienShooterTask::Spawn(x, y, map);
    case 8:
      return ViraslienTask::Spawn(x, y, map);
    case 14:
      return new NeolienTask(x, y, map, 0);
    case 24:
      return new NeolienTask(x, y, map, 1);
    case 13:
      return FlatWoodsAlienTask::Spawn(x, y, map);
    case 20:
      return GingalienTask::Spawn(x, y, map);
    case 17:
      return VaderienTask::Spawn(x, y, map);
    case 30:
      return BasicAlienRainbow::Spawn(x, y, map);
    case 5:
      return HarukalienTask::Spawn(x, y, map, 0);
    case 23:
      return HarukalienTask::Spawn(x, y, map, 1);
    case 7:
      return FlyerlienTask::Spawn(x, y, map, 0);
    case 9:
      return FlyerlienTask::Spawn(x, y, map, 1);
    case 19:
      return DevilienTask::Spawn(x, y, map, 0);
    case 6:
      return BaltalienTask::Spawn(x, y, map, slot, 0);
    case 11:
      return BaltalienTask::Spawn(x, y, map, slot, 1);
    case 22:
      return ZauzlienTask::Spawn(x, y, map, slot);
    case 21:
      return BandelienTask::Spawn(x, y, map, 0);
    case 28:
      return BandelienTask::Spawn(x, y, map, 1);
    case 10:
      return BorglienTask::Spawn(x, y, map);
    case 15:
      return BomberlienTask::Spawn(x, y, map, 0);
    case 26:
      return BomberlienTask::Spawn(x, y, map, 1);
    case 18:
      return CrabalienTask::Spawn(x, y, map);
    case 12:
      return GrayAlienTask::Spawn(x, y, map);
    case 16:
      return GolemienTask::Spawn(x, y, map, 0);
    case 27:
      return GolemienTask::Spawn(x, y, map, 1);
    case 25:
      return GrayAlienGoldTask::Spawn(x, y, map, 1, 0);
    case 29:
      return GrayAlienGoldTask::Spawn(x, y, map, 1, 1);
    default:
      return nullptr;
  }
}

}  // namespace

// Most list indices map to index + 1 (0 gives 1, 29 gives 30), but thirteen are moved by the cases
// below, e.g. list 4 builds code 7. Negative indices and those from 30 up give 0, which the
// placing functions treat as no alien.
int AlienListToFactoryCode(int listIndex) {
  switch (listIndex) {
    case 4: return 7;
    case 6: return 5;
    case 12: return 14;
    case 13: return 23;
    case 14: return 17;
    case 15: return 24;
    case 16: return 20;
    case 17: return 15;
    case 19: return 18;
    case 20: return 16;
    case 21: return 13;
    case 22: return 21;
    case 23: return 22;
    default: return listIndex >= 0 && listIndex < kAlienKindCount ? listIndex + 1 : 0;
  }
}

Alien* CreateAlien(int x, int y, int code, MapData* map, int slot) {
  // The slot is the teleporting kinds' entry in WarpReservations.
  Alien* alien = Build(x, y, code, map, slot);
  if (alien == nullptr) return nullptr;
  // A full layer refuses the registration; the registry keeps the alien until the scene ends, and it must
  // not count as placed.
  if (alien->updateLayer != kAlienLayer) return nullptr;
  // Codes 26 to 30 come only from list indices 25 to 29, which no case above remaps, so code - 1
  // is their list index: code 28 marks kindMet[27].
  if (code >= 26 && code <= 30) ProgressFlags.kindMet[code - 1] = 1;
  return alien;
}

// The column is slot / 5, each 120 further left; the row is slot % 5, each 120 further down. Slot
// 7 with the camera at (20, 20), the value used without a map, lands at (640, 320).
int SlotX(int slot, const MapData* map) {
  const int camera = map != nullptr ? map->cameraX : 20;
  return camera + 740 - (slot / 5) * 120;
}

int SlotY(int slot, const MapData* map) {
  const int camera = map != nullptr ? map->cameraY : 20;
  return camera + 60 + (slot % 5) * 120;
}

Alien* PlaceAlien(int listIndex, int slot, MapData* map) {
  const int code = AlienListToFactoryCode(listIndex);
  if (code == 0 || slot < 0 || slot >= 15) return nullptr;
  // The kind counts as met as soon as index and slot pass, even when the build or registration
  // then fails.
  ProgressFlags.kindMet[listIndex] = 1;
  return CreateAlien(SlotX(slot, map), SlotY(slot, map), code, map, slot);
}

Alien* PlaceAlienWithPicture(int tableSize, int listIndex, int slot, MapData* map) {
  const int code = AlienListToFactoryCode(listIndex);
  if (code == 0 || slot < 0 || slot >= 15) return nullptr;
  char name[12];
  AlienPictureName(code, name);
  // The search covers the first tableSize entries, cut to pictureCount, and takes the first with
  // an empty name. When none is empty nothing is loaded, and the alien is still built.
  if (map != nullptr && map->FindGraphic(name) == 0 && tableSize > 0) {
    const int n = tableSize < map->pictureCount ? tableSize : map->pictureCount;
    for (int i = 0; i < n; ++i) {
      MapGraphic& entry = map->pictures[i];
      if (entry.name[0] != '\0') continue;
      std::memcpy(entry.name, name, sizeof entry.name);
      char path[64];
      std::snprintf(path, sizeof path, "./data/graphics/%s.png", name);
      // The entry is named and loaded before CreateAlien runs, since the kinds look their picture
      // up by name while being built.
      entry.picture = LoadGraphicFile(path, 0);
      break;
    }
  }
  return CreateAlien(SlotX(slot, map), SlotY(slot, map), code, map, slot);
}
