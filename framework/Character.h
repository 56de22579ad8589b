// The root of everything drawn (IDraw) and the base of every task (Character), with the task registry:
// 13 update layers and 30 draw lists.
#pragma once

#include <cstdint>

class MapData;

class IDraw {
 public:
  virtual ~IDraw() = default;
  virtual void Draw() = 0;
};

// Collision shapes; any other value takes no part in collisions.
enum HitShape : uint8_t { kHitSegment = 2, kHitBox = 4, kHitCircle = 8 };

enum Direction : int32_t { kDirUp = 0, kDirDown = 1, kDirRight = 2, kDirLeft = 3 };

class Character : public IDraw {
 public:
  Character(int32_t kind, int x, int y);
  ~Character() override = default;

  // Draws the sprite cell at the position (truncated toward zero) minus the view offset.
  void Draw() override;
  virtual void Update() {}

  // Registers the task in an update layer (0..12).
  void CharRegist(int layer);
  // Enters the task in its draw list for this frame (spilling upward when the list is full).
  void DrawRegist();
  // Loads the shared sprite sheets (common, kyo, kebiishi, Molly) at start-up.
  static void LoadCommonGraphics();

  int8_t updateLayer = -1;
  int32_t slot = -1;
  MapData* map = nullptr;
  int32_t phase = 0;
  int32_t frame = 0;
  int32_t drawLayer = 0;
  uint8_t hitShape = kHitBox;
  int32_t hitResult = -1;
  int32_t lastHitResult = -1;
  int32_t srcX = 0, srcY = 0;
  int32_t hitX = 0, hitY = 0;
  int32_t hitW = 0, hitH = 0;
  int32_t facing = kDirDown;
  uint8_t flipX = 0;
  int32_t hurtTimer = 0;
  int32_t picture = 0;
  double vx = 0, vy = 0;
  double aux = 0;
  double pushSpeed = 0;
  uint8_t shadow = 1;
  int32_t scoreValue = 0;
  double angle = 0;
  int32_t kind;
  uint8_t dead = 0;
  double x, y;
  int32_t width = 0, height = 0;
  int32_t hp = 1;
  int32_t pushCode = 0;
  int32_t state = 0;
};

constexpr int kUpdateLayerCount = 13;
constexpr int kLayerCapacity = 800;
constexpr int kDrawListCount = 30;
constexpr int kDrawListCapacity = 800;

struct UpdateLayer {
  Character* tasks[kLayerCapacity] = {};
  int32_t count = 0;
};
struct DrawList {
  IDraw* entries[kDrawListCapacity] = {};
  int32_t count = 0;
};

inline UpdateLayer UpdateLayers[kUpdateLayerCount];
inline DrawList DrawLists[kDrawListCount];

// Enters any drawable (a map layer, a task) at the end of a draw list; false when it found no room.
bool EnterDrawList(IDraw* item, int list);
// Empties all 30 draw lists.
void ClearDrawLists();
// The deletion pass over one update layer: destroys its dead tasks, filling each hole with the last task.
void DeleteDeadTasks(int layer);
// The frame's passes over the tables: deletion over layers 0..12; updates layer by layer (stopping after a
// layer once the update is halted); drawing lists 29 down to 1 (list 0 is never drawn).
void RunDeletionPass();
void RunUpdatePass();
void RunDrawPass();
// Destroys every task of the 13 layers (and any refused registration) and empties the layers.
void DeleteAllCharacters();
// Tasks whose registration was refused because their layer was full; destroyed with all the others.
int RefusedTaskCount();
// Registers a task just made, or destroys it at once when its layer has no room (with the registry's
// message); true when registered. For creators that must not keep a task nobody will ever update.
bool RegisterOrDestroy(Character* task, int layer);
