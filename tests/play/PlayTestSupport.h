// Shared by the stage-play tests: an in-memory field that steps tasks the way the frame loop does, a data
// folder of the generated data set with hand-made maps beside it, the invariants every frame of play must
// keep, and small lookups of tasks and sounds.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/Collision.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Sound.h"
#include "platform/HeadlessBackend.h"
#include "platform/SoundLog.h"
#include "play/AlienPositionList.h"
#include "play/Effects.h"
#include "play/PlacementSlots.h"
#include "play/StageStartTask.h"
#include "play/aliens/Alien.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/GolemienTask.h"
#include "play/aliens/Teleporters.h"
#include "play/aliens/WarpReservations.h"
#include "play/projectiles/BomberlienBombTask.h"
#include "play/projectiles/FireTask.h"
#include "support/MapFixture.h"
#include "support/ScenarioHarness.h"
#include "support/TempFolder.h"

namespace play_test {

// ---- Lookups --------------------------------------------------------------------------------------

template <typename T>
std::vector<T*> TasksOf(int layer) {
  std::vector<T*> found;
  const UpdateLayer& l = UpdateLayers[layer];
  for (int i = 0; i < l.count; ++i) {
    if (T* t = dynamic_cast<T*>(l.tasks[i])) found.push_back(t);
  }
  return found;
}

inline std::vector<Alien*> Aliens() { return TasksOf<Alien>(2); }

// The task entered draw list `list` in this frame's updates.
inline bool InDrawList(const IDraw* task, int list) {
  for (int i = 0; i < DrawLists[list].count; ++i) {
    if (DrawLists[list].entries[i] == task) return true;
  }
  return false;
}

// Defeated, or about to be destroyed: dead, or a buried golem, which stays registered for its arms.
inline bool OutOfPlay(const Alien* a) {
  const auto* golem = dynamic_cast<const GolemienTask*>(a);
  return a->dead || (golem != nullptr && golem->inert);
}

// Aliens still in play: registered, not out of play and not dying.
inline std::vector<Alien*> LiveAliens() {
  std::vector<Alien*> live;
  for (Alien* a : Aliens()) {
    if (!OutOfPlay(a) && a->state != AlienDying) live.push_back(a);
  }
  return live;
}

inline StageStartTask* StageFlow() {
  const std::vector<StageStartTask*> flows = TasksOf<StageStartTask>(8);
  return flows.empty() ? nullptr : flows.front();
}

// The grid index of the tile under a field point (the camera cancels out: queries add back what they take).
inline int FieldTileIndex(double fx, double fy) {
  const int col = static_cast<int>(fx) / 40, row = static_cast<int>(fy) / 40;
  if (fx < 0 || fy < 0 || col >= kLayerTilesWide || row >= kLayerTilesHigh) return -1;
  return row * kLayerTilesWide + col;
}

inline int CentreTile(const Character& c) { return FieldTileIndex(c.x + 20, c.y + 20); }

// Sound-effect ids started since `from` (an index into the sound log).
inline std::vector<int> EffectsStartedSince(size_t from) {
  std::vector<int> ids;
  const auto& events = platform::RecordedSounds().events;
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i].call != platform::SoundCall::StartSound) continue;
    for (int id = 0; id < SoundEffect::kCount; ++id) {
      if (SoundEffect::effectHandles[id] == events[i].handle && events[i].handle != 0) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

inline size_t SoundMark() { return platform::RecordedSounds().events.size(); }

inline int CountOf(const std::vector<int>& ids, int id) {
  int n = 0;
  for (int v : ids) n += v == id ? 1 : 0;
  return n;
}

// ---- Invariants -----------------------------------------------------------------------------------

// The teleporters' tile reservations: each entry held belongs to the one live teleporter of its slot and is
// the tile under its centre (as the alien counts it; not checked while the screen shakes, which moves that
// count), and a teleporter that has just landed holds a tile no other teleporter standing on a tile holds.
// Empty when all hold.
inline std::string WarpReservationViolation(const MapData* map) {
  std::vector<const WarpingAlien*> owners(kWarpReservationCount, nullptr);
  std::vector<const WarpingAlien*> live;
  for (const Alien* a : Aliens()) {
    const auto* w = dynamic_cast<const WarpingAlien*>(a);
    if (w == nullptr || w->dead) continue;
    live.push_back(w);
    if (w->warpSlot < 0 || w->warpSlot >= kWarpReservationCount) continue;
    if (owners[w->warpSlot] != nullptr) return "two teleporters own warp slot " + std::to_string(w->warpSlot);
    owners[w->warpSlot] = w;
  }
  const LayerData* layer = map != nullptr && map->layerCount > 0 ? &map->layers[0] : nullptr;
  const bool shaking = !TasksOf<ShakeScreenTask>(8).empty();
  for (int slot = 0; slot < kWarpReservationCount; ++slot) {
    const int32_t held = WarpReservations[slot];
    if (held == 0) continue;
    const WarpingAlien* w = owners[slot];
    if (w == nullptr) return "warp slot " + std::to_string(slot) + " holds tile " + std::to_string(held) + " for nobody";
    if (layer == nullptr || shaking) continue;
    const int under = layer->TileIndex(FloorToInt(w->x + 20) - ViewOffset.x, FloorToInt(w->y + 20) - ViewOffset.y);
    if (held != under) {
      return "warp slot " + std::to_string(slot) + " holds tile " + std::to_string(held) + " but its teleporter stands on " +
             std::to_string(under);
    }
  }
  for (const WarpingAlien* w : live) {
    if (w->phase != WarpingAlien::kReappear || w->cycleFrame != 1) continue;
    if (w->warpSlot < 0 || w->warpSlot >= kWarpReservationCount) continue;
    const int32_t landing = WarpReservations[w->warpSlot];
    for (const WarpingAlien* other : live) {
      if (other == w || other->warpSlot < 0 || other->warpSlot >= kWarpReservationCount) continue;
      // Compared only with those standing still on a tile: one knocked back may have slid onto the tile
      // after the draw, and the tile counted for one left off the grid moves with the shaking screen.
      if (other->vx != 0 || other->vy != 0 || FloorMod40(FloorToInt(other->x)) != 0 ||
          FloorMod40(FloorToInt(other->y)) != 0) {
        continue;
      }
      if (WarpReservations[other->warpSlot] == landing) {
        return "a teleporter landed on tile " + std::to_string(landing) + ", held by another";
      }
    }
  }
  return "";
}

// What every frame of play must keep; an empty text when all hold. `ordinaryPlay` adds the count of aliens
// left, which holds while an ordinary stage is being played.
inline std::string PlayInvariantViolation(const MapData* map, bool ordinaryPlay) {
  for (int l = 0; l < kUpdateLayerCount; ++l) {
    if (UpdateLayers[l].count < 0 || UpdateLayers[l].count > kLayerCapacity) {
      return "update layer " + std::to_string(l) + " holds " + std::to_string(UpdateLayers[l].count);
    }
  }
  const std::vector<Alien*> aliens = Aliens();
  if (map != nullptr && map->layerCount > 0) {
    const LayerData& layer = map->layers[0];
    for (int t = 0; t < kLayerTileCount; ++t) {
      int holders = 0;
      for (const Alien* a : aliens) {
        if (!OutOfPlay(a) && a->state == AlienInHole && CentreTile(*a) == t) ++holders;
      }
      if (layer.trapped[t] && holders != 1) {
        return "the trapped flag of tile " + std::to_string(t) + " has " + std::to_string(holders) +
               " aliens in its hole";
      }
      if (!layer.trapped[t] && holders != 0) {
        return "tile " + std::to_string(t) + " holds a trapped alien without its flag";
      }
    }
  }
  // Fires: the count is the fires there are, and a tile burns only under a fire that ignites or burns.
  const std::vector<FireTask*> fires = TasksOf<FireTask>(6);
  if (StageState.fireCount != static_cast<int32_t>(fires.size())) {
    return "fire count " + std::to_string(StageState.fireCount) + " but " + std::to_string(fires.size()) + " fires";
  }
  if (map != nullptr && map->layerCount > 0) {
    for (int t = 0; t < kLayerTileCount; ++t) {
      if (!map->layers[0].burning[t]) continue;
      bool underFire = false;
      for (const FireTask* f : fires) underFire = underFire || (f->tileIndex == t && f->phase != FireTask::kDying);
      if (!underFire) return "tile " + std::to_string(t) + " burns without a fire";
    }
  }
  const std::string warps = WarpReservationViolation(map);
  if (!warps.empty()) return warps;
  // Bombs: a tile is marked only under a bomb of its own.
  if (map != nullptr && map->layerCount > 0) {
    const std::vector<BomberlienBombTask*> bombs = TasksOf<BomberlienBombTask>(7);
    for (int t = 0; t < kLayerTileCount; ++t) {
      if (!map->layers[0].bombed[t]) continue;
      bool underBomb = false;
      for (const BomberlienBombTask* b : bombs) underBomb = underBomb || b->tile == t;
      if (!underBomb) return "tile " + std::to_string(t) + " is marked bombed without a bomb";
    }
  }
  if (ordinaryPlay) {
    int live = 0;
    for (const Alien* a : aliens) live += (!OutOfPlay(a) && a->state != AlienDying) ? 1 : 0;
    if (StageState.aliensLeft != live) {
      return "aliens left " + std::to_string(StageState.aliensLeft) + " but " + std::to_string(live) +
             " live aliens";
    }
  }
  return "";
}

// During play on an ordinary stage (not the boss stage), once the flow has opened play.
inline bool OrdinaryPlay(const MapData* map) {
  const StageStartTask* flow = StageFlow();
  return flow != nullptr && StageState.stageGo == 1 && map != nullptr && map->kind != 131 &&
         flow->phase != StageEntry && flow->phase != StageIntro && flow->phase != StageWipeOut;
}

// ---- An in-memory field ---------------------------------------------------------------------------

// A stage field without the program around it: a map with one wall-bordered layer, the registry, and a
// step that runs the deletion pass, the collision pass and the update pass like the frame loop (no
// drawing). Sounds are logged under stand-in handles (1000 + id).
class FieldWorld {
 public:
  explicit FieldWorld(uint64_t seed = 1) {
    platform::HeadlessConfig config;
    config.randomSeed = seed;
    platform::UseHeadlessBackend(config);
    testing_support::RestoreWholeProgramState();
    for (int id = 0; id < SoundEffect::kCount; ++id) {
      SoundEffect::effectHandles[id] = 1000 + id;
      SoundEffect::effectVolume[id] = 255;
    }
    map.kind = 5;
    map.width = kLayerTilesWide;
    map.height = kLayerTilesHigh;
    map.layers = new LayerData[1];
    map.layerCount = 1;
    map.layers[0].scrollX = map.cameraX;
    map.layers[0].scrollY = map.cameraY;
    const std::vector<uint8_t> tiles = testing_support::BorderedField();
    std::memcpy(map.layers[0].tiles, tiles.data(), tiles.size());
    StageState.stageGo = 1;
    StageState.hp = 3;
    StageState.playerX = 40;  // top-left corner, out of the way
    StageState.playerY = 40;
    StageState.madnessThreshold = 0;
    StageState.aliensLeft = 10;  // above the threshold: nobody mad unless a test says so
    platform::RecordedSounds().Clear();
  }
  ~FieldWorld() {
    DeleteAllCharacters();
    ClearDrawLists();
    for (int id = 0; id < SoundEffect::kCount; ++id) {
      SoundEffect::effectHandles[id] = 0;
      SoundEffect::effectVolume[id] = 0;
    }
  }
  FieldWorld(const FieldWorld&) = delete;
  FieldWorld& operator=(const FieldWorld&) = delete;

  LayerData& Layer() { return map.layers[0]; }
  static int Index(int col, int row) { return row * kLayerTilesWide + col; }
  void SetTile(int col, int row, uint8_t id) { Layer().tiles[Index(col, row)] = id; }
  void Wall(int col, int row) { SetTile(col, row, 2); }
  // Sets a tile's dig depth and the tile id that depth gives.
  void SetDepth(int col, int row, int depth) {
    const int t = Index(col, row);
    Layer().holeDepth[t] = depth;
    Layer().tiles[t] = depth < 10 ? 1 : depth < 35 ? 13 : depth < 60 ? 14 : 15;
  }
  TileClass ClassAt(int col, int row) { return Layer().TileClassOf(Index(col, row)); }

  // Runs frames: deletion, collisions, updates of layers 0..12; the player's clearing of the presence and
  // busy grids and of the position list is done here, since no player runs.
  void Step(int frames = 1) {
    for (int f = 0; f < frames; ++f) {
      ClearDrawLists();
      for (int l = 0; l < kUpdateLayerCount; ++l) DeleteDeadTasks(l);
      CheckAllCollisions();
      std::memset(Layer().presence, 0, sizeof Layer().presence);
      std::memset(Layer().busy, 0, sizeof Layer().busy);
      AlienPositionCount = 0;
      for (int l = 0; l < kUpdateLayerCount; ++l) {
        UpdateLayer& layer = UpdateLayers[l];
        for (int i = 0; i < layer.count; ++i) layer.tasks[i]->Update();
      }
      ++frames_;
    }
  }
  int Frames() const { return frames_; }

  MapData map;

 private:
  int frames_ = 0;
};

// The junctions (counted from 1, a junction being a frame that takes the alien out of phase 0) at which its
// first three attacks begin, as `attacking` tells them, within `maxFrames` frames of the field.
inline std::vector<int> AttackJunctions(FieldWorld& w, const Alien& a, int maxFrames,
                                        const std::function<bool(const Alien&)>& attacking) {
  std::vector<int> attacks;
  int junctions = 0;
  for (int f = 0; f < maxFrames && attacks.size() < 3; ++f) {
    const int before = a.phase;
    w.Step();
    if (before == 0 && a.phase != 0) {
      ++junctions;
      if (attacking(a)) attacks.push_back(junctions);
    }
  }
  return attacks;
}

// ---- Data folders for the real program ------------------------------------------------------------

// A data root for the scenario harness: the generated data set, with hand-made maps written beside the
// generated ones (data/map is a folder of its own whose generated files are linked in).
class StageDataRoot {
 public:
  StageDataRoot() {
    namespace fs = std::filesystem;
    const fs::path generated = fs::path(KURUVANE_RUN_DIR);
    const fs::path root = fs::path(folder_.Path());
    fs::create_directories(root / "data" / "map");
    if (fs::exists(generated / "bgm")) fs::create_directory_symlink(generated / "bgm", root / "bgm");
    if (fs::exists(generated / "data")) {
      for (const auto& entry : fs::directory_iterator(generated / "data")) {
        if (entry.path().filename() == "map") continue;
        const fs::path link = root / "data" / entry.path().filename();
        if (entry.is_directory()) {
          fs::create_directory_symlink(entry.path(), link);
        } else {
          fs::create_symlink(entry.path(), link);
        }
      }
    }
    if (fs::exists(generated / "data" / "map")) {
      for (const auto& entry : fs::directory_iterator(generated / "data" / "map")) {
        fs::create_symlink(entry.path(), root / "data" / "map" / entry.path().filename());
      }
    }
  }

  // Writes a hand-made map (replacing a generated one of the same name).
  void Write(const testing_support::MapFixture& map) {
    namespace fs = std::filesystem;
    for (const char* ext : {".dat", ".lyr", ".png"}) {
      const fs::path p = fs::path(folder_.Path()) / "data" / "map" / (map.name + ext);
      if (fs::is_symlink(p)) fs::remove(p);
    }
    testing_support::WriteMapFixture(folder_.Path(), map);
  }

  bool HasMap(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(folder_.Path()) / "data" / "map" / (name + ".dat"));
  }

  testing_support::ScenarioHarness::Options On(int32_t request, const std::string& map) const {
    testing_support::ScenarioHarness::Options o;
    o.dataRoot = folder_.Path();
    o.firstRequest = request;
    o.firstMap = map;
    return o;
  }

  const std::string& Path() const { return folder_.Path(); }

 private:
  testing_support::TempFolder folder_;
};

// Every alien sheet name, for the picture table of a hand-made stage map.
inline std::vector<std::string> AllAlienPictures() {
  std::vector<std::string> names;
  for (int code = 1; code <= 30; ++code) names.push_back("alien" + std::to_string(code));
  return names;
}

// A walker of a factory code standing at a tile's top-left, walking, past its first Walk frame.
inline Alien* Walker(FieldWorld& w, int col, int row, int code = 1) {
  Alien* a = CreateAlien(col * 40, row * 40, code, &w.map, 0);
  EXPECT_NE(a, nullptr);
  a->state = AlienWalk;
  a->frame = 1;
  return a;
}

}  // namespace play_test
