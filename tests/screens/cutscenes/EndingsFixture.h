// Shared pieces of the ending tests: the real program on a generated ending map, with what the scene
// built removed so that each test builds the ending tasks itself, as the ending scripts will; the map
// loaded a second time by the test for the tasks to use; pixels of the map's pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Character.h"
#include "framework/GameState.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "support/ScenarioHarness.h"

namespace endings_test {

using testing_support::ScenarioHarness;

class EndingScene {
 public:
  // Starts the program on the map and parks it before the scene's first frame, with no task left.
  explicit EndingScene(const std::string& mapName, int32_t language = 0) {
    ScenarioHarness::Options options;
    options.firstRequest = kSceneLoadMap;
    options.firstMap = mapName;
    harness_ = std::make_unique<ScenarioHarness>(options);
    harness_->Start();
    DeleteAllCharacters();
    Settings.language = language;
    std::strncpy(NextMapName, mapName.c_str(), sizeof NextMapName - 1);
    loaded_ = map.Load();
  }
  ~EndingScene() {
    harness_->CloseAndWait();
    harness_.reset();
  }

  bool Loaded() const { return loaded_; }
  ScenarioHarness& Harness() { return *harness_; }
  int Run(int frames) { return harness_->RunFrames(frames); }
  uint32_t Pixel(int x, int y) const { return harness_->Pixel(x, y); }
  // A pixel of a picture of the map (0x00RRGGBB, alpha dropped).
  uint32_t PicturePixel(const char* picture, int x, int y) const {
    return platform::ReadPixel(map.FindGraphic(picture), x, y) & 0xFFFFFFu;
  }

  MapData map;

 private:
  std::unique_ptr<ScenarioHarness> harness_;
  bool loaded_ = false;
};

// The tasks of a class in the order of a draw list as the last frame drew it.
template <class T>
std::vector<T*> DrawnIn(int list) {
  std::vector<T*> found;
  for (int i = 0; i < DrawLists[list].count; ++i) {
    if (T* t = dynamic_cast<T*>(DrawLists[list].entries[i])) found.push_back(t);
  }
  return found;
}

template <class T>
std::vector<T*> LiveTasks() {
  std::vector<T*> found;
  for (UpdateLayer& layer : UpdateLayers) {
    for (int i = 0; i < layer.count; ++i) {
      if (T* t = dynamic_cast<T*>(layer.tasks[i]); t != nullptr && t->dead == 0) found.push_back(t);
    }
  }
  return found;
}

inline int Red(uint32_t c) { return static_cast<int>((c >> 16) & 255); }
inline int Green(uint32_t c) { return static_cast<int>((c >> 8) & 255); }
inline int Blue(uint32_t c) { return static_cast<int>(c & 255); }
inline uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
constexpr uint32_t kKeyGreen = 0x00FF00;

// The renderer's alpha blend of a source channel over a destination channel at full picture alpha.
inline int AlphaBlend(int source, int destination, int strength) {
  return (source * strength + destination * (255 - strength) + 127) / 255;
}

}  // namespace endings_test
