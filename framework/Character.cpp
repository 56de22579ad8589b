// The Character base class and the task registry.
#include "framework/Character.h"

#include <vector>

#include "framework/GameState.h"
#include "platform/Platform.h"

namespace {

// A registration into a full layer is refused; the task is kept here (its creator may still hold its
// address) and destroyed with the scene's other tasks.
std::vector<Character*>& RefusedTasks() {
  static std::vector<Character*> refused;
  return refused;
}

}  // namespace

Character::Character(int32_t kindValue, int xValue, int yValue) : kind(kindValue), x(xValue), y(yValue) {}

void Character::Draw() {
  BlitGraphicRect(static_cast<int>(x) - ViewOffset.x, static_cast<int>(y) - ViewOffset.y, srcX, srcY, width, height,
                  picture, 1, flipX, 0);
}

void Character::CharRegist(int layer) {
  if (layer < 0 || layer >= kUpdateLayerCount || UpdateLayers[layer].count >= kLayerCapacity) {
    SetWindowTitle("Error : Character::CharRegist() : Character over");
    RefusedTasks().push_back(this);
    return;
  }
  UpdateLayer& l = UpdateLayers[layer];
  updateLayer = static_cast<int8_t>(layer);
  slot = l.count;
  l.tasks[l.count] = this;
  ++l.count;
  if (l.count == kLayerCapacity) SetWindowTitle("Error : Character::CharRegist() : Character over");
}

bool EnterDrawList(IDraw* item, int list) {
  if (list < 0 || list >= kDrawListCount) return false;
  // List 0 is never drawn and never spills into a drawn list.
  const int last = list == 0 ? 0 : kDrawListCount - 1;
  for (int l = list; l <= last; ++l) {
    DrawList& d = DrawLists[l];
    if (d.count < kDrawListCapacity) {
      d.entries[d.count++] = item;
      return true;
    }
  }
  return false;
}

void Character::DrawRegist() { EnterDrawList(this, drawLayer); }

void ClearDrawLists() {
  for (DrawList& d : DrawLists) d.count = 0;
}

void DeleteDeadTasks(int layer) {
  UpdateLayer& l = UpdateLayers[layer];
  int i = 0;
  while (i < l.count) {
    Character* task = l.tasks[i];
    if (task != nullptr && task->dead == 1) {
      l.tasks[i] = nullptr;
      delete task;
      --l.count;
      Character* last = l.tasks[l.count];
      if (last != nullptr && last->slot > i && l.tasks[i] == nullptr) {
        l.tasks[i] = last;
        l.tasks[l.count] = nullptr;
        last->slot = i;
      }
      continue;  // examine the same slot again
    }
    ++i;
  }
}

void RunDeletionPass() {
  for (int layer = 0; layer < kUpdateLayerCount; ++layer) DeleteDeadTasks(layer);
}

void RunUpdatePass() {
  for (int layer = 0; layer < kUpdateLayerCount; ++layer) {
    UpdateLayer& l = UpdateLayers[layer];
    // The count is re-read before every call: a task registered in this layer or a later one runs too.
    for (int i = 0; i < l.count; ++i) l.tasks[i]->Update();
    if (StageState.updateHalted == 1) break;
  }
}

void RunDrawPass() {
  for (int list = kDrawListCount - 1; list >= 1; --list) {
    DrawList& d = DrawLists[list];
    for (int i = 0; i < d.count; ++i) d.entries[i]->Draw();
  }
}

void DeleteAllCharacters() {
  // A destructor may register new tasks; sweep until nothing is left. Each slot is emptied before its
  // task is destroyed, so no destructor meets a destroyed task through the tables.
  bool any = true;
  while (any) {
    any = false;
    for (UpdateLayer& l : UpdateLayers) {
      for (int i = 0; i < l.count; ++i) {
        Character* task = l.tasks[i];
        l.tasks[i] = nullptr;
        if (task != nullptr) {
          any = true;
          delete task;
        }
      }
      l.count = 0;
    }
    std::vector<Character*> refused;
    refused.swap(RefusedTasks());
    for (Character* task : refused) {
      any = true;
      delete task;
    }
  }
  for (UpdateLayer& l : UpdateLayers) l.count = 0;
}

int RefusedTaskCount() { return static_cast<int>(RefusedTasks().size()); }

bool RegisterOrDestroy(Character* task, int layer) {
  if (task == nullptr) return false;
  if (layer < 0 || layer >= kUpdateLayerCount || UpdateLayers[layer].count >= kLayerCapacity) {
    SetWindowTitle("Error : Character::CharRegist() : Character over");
    delete task;
    return false;
  }
  task->CharRegist(layer);
  return true;
}
