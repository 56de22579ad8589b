// Every cell the ending tasks cut from the generated pictures shows a picture: mostly drawn (not the
// colour key) and in several colours, not a flat box.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "EndingsFixture.h"

namespace endings_test {
namespace {

struct Cell {
  const char* map;
  const char* picture;
  int x, y, w, h;
  int drawnPercent;  // at least this share of the cell is not the colour key
  int colours;       // at least this many colours
};

TEST(EndingPicturesTest, EveryCellTheEndingsCutShowsAPicture) {
  const Cell cells[] = {
      {"end3", "ending", 0, 0, 80, 440, 100, 8},      // the avenue column
      {"end3", "ending", 80, 0, 360, 200, 100, 8},    // the gate at its head
      {"end3", "ending", 280, 0, 40, 20, 100, 3},     // the middle of the gate's top beam
      {"end3", "ending", 80, 200, 20, 20, 15, 3},     // the petal's eight cells
      {"end3", "ending", 100, 200, 20, 20, 15, 3},
      {"end3", "ending", 120, 200, 20, 20, 10, 3},
      {"end3", "ending", 140, 200, 20, 20, 15, 3},
      {"end3", "ending", 160, 200, 20, 20, 15, 3},
      {"end3", "ending", 180, 200, 20, 20, 15, 3},
      {"end3", "ending", 200, 200, 20, 20, 10, 3},
      {"end3", "ending", 220, 200, 20, 20, 15, 3},
      {"aend3", "ending2", 0, 0, 160, 190, 30, 8},   // the time ship from behind
      {"aend1", "alien25", 120, 0, 40, 60, 20, 4},    // the golden alien
  };
  std::string loaded;
  std::unique_ptr<EndingScene> scene;
  for (const Cell& c : cells) {
    SCOPED_TRACE(::testing::Message() << c.picture << " (" << c.x << ", " << c.y << ")");
    if (loaded != c.map) {
      scene.reset();
      scene = std::make_unique<EndingScene>(c.map);
      ASSERT_TRUE(scene->Loaded());
      loaded = c.map;
    }
    ASSERT_GT(scene->map.FindGraphic(c.picture), 0);
    int drawn = 0;
    std::set<uint32_t> colours;
    for (int y = c.y; y < c.y + c.h; ++y) {
      for (int x = c.x; x < c.x + c.w; ++x) {
        const uint32_t p = scene->PicturePixel(c.picture, x, y);
        if (p == kKeyGreen) continue;
        ++drawn;
        colours.insert(p);
      }
    }
    EXPECT_GE(drawn * 100, c.drawnPercent * c.w * c.h);
    EXPECT_GE(static_cast<int>(colours.size()), c.colours);
  }
}

}  // namespace
}  // namespace endings_test
