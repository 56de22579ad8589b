// Support of the player tests.
#include "PlayerTestSupport.h"

#include <cstring>
#include <filesystem>

#include "framework/GameState.h"
#include "framework/Sound.h"
#include "platform/SoundLog.h"
#include "play/AlienPositionList.h"
#include "play/PlayerTask.h"

namespace player_tests {

// Counts StartSound events in the log whose handle equals the effect's current handle, so
// effectHandles must already be set by the program or by FakeSoundHandles; effects that share a
// handle are counted together.
int Plays(int id) {
  int n = 0;
  const int handle = SoundEffect::effectHandles[id];
  for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::StartSound)) {
    if (e.handle == handle) ++n;
  }
  return n;
}

void ClearSounds() { platform::RecordedSounds().Clear(); }

// Tile coordinates become pixels at 40 per tile; the hit circle is placed 20 pixels into the tile
// with hitW 13; registration is in update layer 2.
StandInAlien::StandInAlien(int tileX, int tileY, MapData* m) : Character(1, tileX * 40, tileY * 40) {
  map = m;
  hitShape = kHitCircle;
  hitX = hitY = 20;
  hitW = 13;
  CharRegist(2);
}

// Records this frame's hitResult and pushCode, then clears them, so each frame adds one entry (-1
// or 0 when nothing touched it).
void StandInAlien::Update() {
  codes.push_back(hitResult);
  pushCodes.push_back(pushCode);
  hitResult = -1;
  pushCode = 0;
  // The centre is turned from field to view coordinates by subtracting ViewOffset; a negative tile
  // index (off the layer) marks nothing.
  if (marksPresence && map != nullptr && map->layerCount > 0) {
    const int t = map->layers[0].TileIndex(static_cast<int>(x) + 20 - ViewOffset.x,
                                           static_cast<int>(y) + 20 - ViewOffset.y);
    if (t >= 0) map->layers[0].presence[t] = 1;
  }
  // At most 50 centres are kept and later ones are dropped; the Field constructor resets the count
  // to 0.
  if (AlienPositionCount < 50) AlienPositionList[AlienPositionCount++] = {x + 20, y + 20};
}

StandInHazard::StandInHazard(double px, double py, int w, int h, int layer) : Character(-1, 0, 0) {
  x = px;
  y = py;
  hitShape = kHitBox;
  hitW = w;
  hitH = h;
  CharRegist(layer);
}

// The caller owns the map; the tiles come from BorderedField, and the layer scroll is copied from
// the map's camera.
std::unique_ptr<MapData> MemoryField(int32_t kind) {
  auto map = std::make_unique<MapData>();
  map->kind = kind;
  map->width = kLayerTilesWide;
  map->height = kLayerTilesHigh;
  map->layerCount = 1;
  map->layers = new LayerData[1];
  const std::vector<uint8_t> tiles = testing_support::BorderedField();
  std::memcpy(map->layers[0].tiles, tiles.data(), tiles.size());
  map->layers[0].scrollX = map->cameraX;
  map->layers[0].scrollY = map->cameraY;
  return map;
}

namespace {

// Draws the test's own copy of the field over the scene's, so pictures show the holes the test digs.
class FieldLayerTask : public Character {
 public:
  // hitShape 0 keeps it out of collisions; registration in layer 0 makes it update before the
  // player in layer 1 each frame.
  explicit FieldLayerTask(MapData* m) : Character(-1, 0, 0) {
    map = m;
    hitShape = 0;
    CharRegist(0);
  }
  void Update() override {
    // Each layer is entered into its own draw list, so the layer is drawn from there and Draw has
    // nothing to do.
    for (int i = 0; i < map->layerCount; ++i) EnterDrawList(&map->layers[i], map->layers[i].drawList);
  }
  void Draw() override {}
};

}  // namespace

Field::Field(int32_t kind, const std::vector<std::pair<int, uint8_t>>& tileEdits, const std::string& tileSheet) {
  namespace fs = std::filesystem;
  testing_support::MapFixture fixture;
  fixture.name = "field";
  fixture.kind = kind;
  fixture.tiles = testing_support::BorderedField();
  for (const auto& [index, id] : tileEdits) fixture.tiles[static_cast<size_t>(index)] = id;
  const fs::path run = fs::path(KURUVANE_RUN_DIR) / "data";
  // A named sheet is only referenced, not written; its .png and .anm are linked from the run
  // folder when they exist there.
  if (!tileSheet.empty()) {
    fixture.sheet = tileSheet;
    fixture.writeSheet = false;
  }
  testing_support::WriteMapFixture(data_.Path(), fixture);
  if (!tileSheet.empty()) {
    for (const char* ext : {".png", ".anm"}) {
      const fs::path sheet = run / "map" / (tileSheet + ext);
      if (fs::exists(sheet)) fs::create_symlink(sheet, fs::path(data_.Path()) / "data" / "map" / (tileSheet + ext));
    }
  }
  // The real pictures and sounds beside the hand-made map.
  for (const char* sub : {"graphics", "se"}) {
    if (fs::exists(run / sub)) fs::create_directory_symlink(run / sub, fs::path(data_.Path()) / "data" / sub);
  }
  testing_support::ScenarioHarness::Options options;
  options.dataRoot = data_.Path();
  options.firstRequest = kSceneLoadMap;
  options.firstMap = "field";
  harness_ = std::make_unique<testing_support::ScenarioHarness>(options);
  harness_->Start();

  // The program is parked before the scene's first frame.
  DeleteAllCharacters();
  // The same name as the harness's first map, set before map_ loads its own copy.
  std::strcpy(NextMapName, "field");
  map_.Load();
  StageState.inputEnabled = 1;
  StageState.stageGo = 1;
  StageState.aliensLeft = 1;
  AlienPositionCount = 0;
  // Made after the deletion above, so it survives.
  new FieldLayerTask(&map_);
  // Plays then counts only sounds started by the test.
  ClearSounds();
}

// The program is closed and waited for while map_, which it uses, still exists.
Field::~Field() {
  harness_->CloseAndWait();
  harness_.reset();
}

PlayerTask* Field::AddPlayer() {
  PlayerTask* p = new PlayerTask(&map_);
  p->CharRegist(1);
  return p;
}

int Field::TileIndexAtField(int fx, int fy) const {
  return map_.layers[0].TileIndex(fx - ViewOffset.x, fy - ViewOffset.y);
}

}  // namespace player_tests

#include "framework/Collision.h"

namespace player_tests {

// Handles 1000 + id are all distinct, so Plays can tell the effects apart without the program.
void FakeSoundHandles() {
  for (int id = 0; id < SoundEffect::kCount; ++id) {
    SoundEffect::effectHandles[id] = 1000 + id;
    SoundEffect::effectVolume[id] = 255;
  }
  SoundEffect::masterEffectVolume = 1.0f;
  ClearSounds();
}

// Each frame clears the draw lists, deletes dead tasks, runs collisions and then updates layers in
// ascending order: a task marked dead in one frame is removed at the start of the next, and
// collision results are in place before any update reads them.
void StepTasks(int frames) {
  for (int f = 0; f < frames; ++f) {
    ClearDrawLists();
    for (int layer = 0; layer < kUpdateLayerCount; ++layer) DeleteDeadTasks(layer);
    CheckAllCollisions();
    for (int layer = 0; layer < kUpdateLayerCount; ++layer) {
      for (int i = 0; i < UpdateLayers[layer].count; ++i) UpdateLayers[layer].tasks[i]->Update();
    }
  }
}

// List 0 is not searched.
bool InDrawnList(const IDraw* task) {
  for (int list = 1; list < kDrawListCount; ++list) {
    for (int i = 0; i < DrawLists[list].count; ++i) {
      if (DrawLists[list].entries[i] == task) return true;
    }
  }
  return false;
}

}  // namespace player_tests
