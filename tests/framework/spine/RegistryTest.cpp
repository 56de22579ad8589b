// The task registry: registration, the deletion pass, draw-list entry and spill, and the full sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Character.h"
#include "platform/PlatformInternal.h"

namespace {

// Destructors record names here in call order, so tests can check which tasks were destroyed and
// in what order.
std::vector<std::string> destroyed;

class NamedTask : public Character {
 public:
  explicit NamedTask(std::string name) : Character(-1, 0, 0), name_(std::move(name)) {}
  ~NamedTask() override { destroyed.push_back(name_); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteAllCharacters();
    ClearDrawLists();
    destroyed.clear();
  }
  void TearDown() override {
    DeleteAllCharacters();
    ClearDrawLists();
  }
};

// Names are concatenated in slot order, and each task's slot must equal its index.
std::string LayerOrder(int layer) {
  std::string order;
  for (int i = 0; i < UpdateLayers[layer].count; ++i) {
    auto* t = static_cast<NamedTask*>(UpdateLayers[layer].tasks[i]);
    order += t->Name();
    EXPECT_EQ(t->slot, i) << "task " << t->Name() << " does not know its slot";
  }
  return order;
}

TEST_F(RegistryTest, DeletionPassKeepsSlotsConsistent) {
  struct Case {
    std::string tasks;
    std::string dead;
    std::string after;
    std::string destroyedOrder;
  };
  // A dead task is destroyed and the last task moves into its slot, which is then checked again.
  // For ABC with all dead: A goes, C fills slot 0 and goes, then B goes, giving ACB. For ABCDE
  // with B and D dead, E fills slot 1, giving AEC.
  const Case cases[] = {
      {"ABC", "A", "CB", "A"},      {"ABC", "C", "AB", "C"},   {"ABC", "B", "AC", "B"},
      {"ABC", "AB", "C", "AB"},     {"ABC", "ABC", "", "ACB"}, {"A", "A", "", "A"},
      {"ABCDE", "BD", "AEC", "BD"}, {"ABC", "", "ABC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tasks + " with " + c.dead + " dead");
    DeleteAllCharacters();
    destroyed.clear();
    for (char name : c.tasks) {
      auto* t = new NamedTask(std::string(1, name));
      t->CharRegist(2);
      // Tasks are marked dead only after registration, so every one of them gets a slot first.
      if (c.dead.find(name) != std::string::npos) t->dead = 1;
    }
    DeleteDeadTasks(2);
    EXPECT_EQ(LayerOrder(2), c.after);
    std::string order;
    for (const auto& n : destroyed) order += n;
    EXPECT_EQ(order, c.destroyedOrder);
    EXPECT_EQ(UpdateLayers[2].count, static_cast<int>(c.after.size()));
  }
}

TEST_F(RegistryTest, RegistrationSetsLayerAndSlotAndWarnsWhenTheLayerFills) {
  SetWindowTitle("");
  std::vector<NamedTask*> tasks;
  for (int i = 0; i < kLayerCapacity - 1; ++i) {
    tasks.push_back(new NamedTask("t"));
    tasks.back()->CharRegist(5);
  }
  EXPECT_EQ(platform::WindowTitleUtf8(), "");
  // tasks[10] sits in slot 10, assuming a capacity above 11.
  EXPECT_EQ(tasks[10]->updateLayer, 5);
  EXPECT_EQ(tasks[10]->slot, 10);
  // The registration that fills the layer, not a later one, sets the warning title.
  auto* filling = new NamedTask("full");
  filling->CharRegist(5);
  EXPECT_EQ(filling->slot, kLayerCapacity - 1);
  EXPECT_EQ(UpdateLayers[5].count, kLayerCapacity);
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Character::CharRegist() : Character over");

  // One more is refused without touching the next layer, and still destroyed with the others.
  auto* refused = new NamedTask("refused");
  // The refused task gets slot -1 and is counted aside. The next layer is not used.
  refused->CharRegist(5);
  EXPECT_EQ(UpdateLayers[5].count, kLayerCapacity);
  EXPECT_EQ(UpdateLayers[6].count, 0);
  EXPECT_EQ(refused->slot, -1);
  EXPECT_EQ(RefusedTaskCount(), 1);
  destroyed.clear();
  DeleteAllCharacters();
  // DeleteAllCharacters also destroys refused tasks, kLayerCapacity + 1 in all, and resets their
  // count.
  EXPECT_EQ(destroyed.size(), static_cast<size_t>(kLayerCapacity + 1));
  EXPECT_EQ(RefusedTaskCount(), 0);
}

TEST_F(RegistryTest, RegistrationIntoALayerOutsideTheTableIsRefused) {
  auto* t = new NamedTask("bad");
  // Layer 12 is accepted further down this file, while 13 and -1 are refused and counted.
  t->CharRegist(13);
  auto* u = new NamedTask("bad2");
  u->CharRegist(-1);
  EXPECT_EQ(RefusedTaskCount(), 2);
  for (const UpdateLayer& l : UpdateLayers) EXPECT_EQ(l.count, 0);
}

TEST_F(RegistryTest, RegisterOrDestroyDestroysARefusedTaskAtOnce) {
  auto* kept = new NamedTask("kept");
  // On success it registers the task exactly as CharRegist does and returns true.
  ASSERT_TRUE(RegisterOrDestroy(kept, 4));
  EXPECT_EQ(kept->updateLayer, 4);
  EXPECT_EQ(kept->slot, 0);
  for (int i = 1; i < kLayerCapacity; ++i) (new NamedTask("t"))->CharRegist(4);
  SetWindowTitle("");
  destroyed.clear();
  EXPECT_FALSE(RegisterOrDestroy(new NamedTask("refused"), 4));
  EXPECT_FALSE(RegisterOrDestroy(new NamedTask("outside"), 13));
  // A refused task is destroyed before the call returns and is not counted aside. A null task just
  // returns false.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"refused", "outside"})) << "destroyed before returning";
  EXPECT_EQ(RefusedTaskCount(), 0) << "nothing kept aside";
  EXPECT_EQ(UpdateLayers[4].count, kLayerCapacity);
  EXPECT_EQ(UpdateLayers[5].count, 0);
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Character::CharRegist() : Character over");
  EXPECT_FALSE(RegisterOrDestroy(nullptr, 4));
}

TEST_F(RegistryTest, DrawListsSpillUpwardButListZeroNeverReachesADrawnList) {
  // t lives on the stack and is never put in an update layer, so no sweep deletes it.
  NamedTask t("t");
  // A full list spills into the first list above it with room.
  DrawLists[7].count = kDrawListCapacity;
  DrawLists[8].count = kDrawListCapacity;
  t.drawLayer = 7;
  t.DrawRegist();
  EXPECT_EQ(DrawLists[9].count, 1);
  EXPECT_EQ(DrawLists[9].entries[0], &t);
  ClearDrawLists();

  // Every list from 28 up full: not drawn, nothing else happens.
  DrawLists[28].count = kDrawListCapacity;
  DrawLists[29].count = kDrawListCapacity;
  t.drawLayer = 28;
  t.DrawRegist();
  EXPECT_EQ(DrawLists[28].count, kDrawListCapacity);
  EXPECT_EQ(DrawLists[29].count, kDrawListCapacity);
  ClearDrawLists();

  // List 0 holds its entries but a full list 0 does not spill into list 1.
  t.drawLayer = 0;
  t.DrawRegist();
  EXPECT_EQ(DrawLists[0].count, 1);
  DrawLists[0].count = kDrawListCapacity;
  t.DrawRegist();
  EXPECT_EQ(DrawLists[1].count, 0);
  ClearDrawLists();

  // Out-of-range list numbers are not drawn and index nothing.
  for (int bad : {-1, 30, 1000}) {
    t.drawLayer = bad;
    t.DrawRegist();
  }
  for (const DrawList& d : DrawLists) EXPECT_EQ(d.count, 0);
}

// A destructor that registers a new task during the sweep: that one is destroyed too.
class SpawnOnDeath : public NamedTask {
 public:
  SpawnOnDeath() : NamedTask("S") {}
  // The child is registered into layer 1 while the sweep is already past it.
  ~SpawnOnDeath() override { (new NamedTask("child"))->CharRegist(1); }
};

TEST_F(RegistryTest, DeleteAllCharactersEmptiesEveryLayerIncludingTasksBornDuringTheSweep) {
  (new NamedTask("a"))->CharRegist(0);
  (new SpawnOnDeath())->CharRegist(8);
  (new NamedTask("b"))->CharRegist(12);
  DeleteAllCharacters();
  for (const UpdateLayer& l : UpdateLayers) EXPECT_EQ(l.count, 0);
  // Layers are swept in ascending order: a in layer 0, S in layer 8, b in layer 12. The child born
  // in layer 1 is still destroyed, after b.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "S", "b", "child"}));
}

TEST_F(RegistryTest, CharacterStartsWithTheDocumentedValues) {
  NamedTask t("t");
  EXPECT_EQ(t.updateLayer, -1);
  EXPECT_EQ(t.slot, -1);
  EXPECT_EQ(t.map, nullptr);
  EXPECT_EQ(t.angle, 0.0);
  EXPECT_EQ(t.hitShape, kHitBox);
  EXPECT_EQ(t.hitResult, -1);
  EXPECT_EQ(t.lastHitResult, -1);
  EXPECT_EQ(t.facing, kDirDown);
  EXPECT_EQ(t.shadow, 1);
  EXPECT_EQ(t.hp, 1);
  EXPECT_EQ(t.kind, -1);
  // The constructor's arguments set kind, x and y in that order.
  Character c(7, -3, 41);
  EXPECT_EQ(c.kind, 7);
  EXPECT_EQ(c.x, -3.0);
  EXPECT_EQ(c.y, 41.0);
}

}  // namespace
