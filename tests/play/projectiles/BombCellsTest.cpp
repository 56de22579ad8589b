// The generated pictures the bombs, their flames and the Borglien's facing-left row cut: every cell shows a
// shape or shading rather than a flat box or nothing, the two cells of each flame animation differ, and
// the night cells are not the day's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PngLoader.h"
#include "support/CellChecks.h"

namespace {

const std::string kRun = KURUVANE_RUN_DIR;

struct Cell {
  int x, y, w, h;
};

platform::PngImage Load(const std::string& name) {
  platform::PngImage image;
  EXPECT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/" + name + ".png").c_str(), &image)) << name;
  return image;
}

std::vector<uint32_t> Pixels(const platform::PngImage& image, const Cell& c) {
  std::vector<uint32_t> out;
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) out.push_back(image.pixels[static_cast<size_t>(y * image.width + x)]);
  }
  return out;
}

void ExpectShowsSomething(const platform::PngImage& image, const Cell& c) {
  SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y << " " << c.w << "x" << c.h);
  testing_support::ExpectCellShowsAShape(image, c.x, c.y, c.w, c.h);
}

// The cells of the day rows; the night ones lie 120 pixels lower.
std::vector<Cell> BombCells() {
  std::vector<Cell> cells;
  for (int row : {280, 320}) {
    for (int x = 240; x <= 360; x += 40) cells.push_back({x, row, 40, 40});  // the fuse
  }
  cells.push_back({80, 280, 40, 40});  // bursting
  return cells;
}

// Pairs of cells a flame segment or a blast alternates between.
std::vector<std::pair<Cell, Cell>> AnimationPairs() {
  return {
      {{80, 320, 40, 40}, {120, 320, 40, 40}},    // blast
      {{120, 280, 20, 40}, {140, 280, 20, 40}},   // left end
      {{160, 280, 20, 40}, {180, 280, 20, 40}},   // right end
      {{200, 280, 20, 40}, {220, 280, 20, 40}},   // left and right middles
      {{80, 360, 40, 20}, {120, 360, 40, 20}},    // up end
      {{80, 380, 40, 20}, {120, 380, 40, 20}},    // down end
      {{160, 360, 40, 20}, {200, 360, 40, 20}},   // up and down middles
  };
}

TEST(BombCells, EveryCellOfTheBombsAndTheirFlamesShowsSomethingInBothVariants) {
  const platform::PngImage common = Load("common");
  for (int night : {0, 120}) {
    SCOPED_TRACE(night ? "night" : "day");
    for (Cell c : BombCells()) {
      c.y += night;
      ExpectShowsSomething(common, c);
    }
    for (auto [a, b] : AnimationPairs()) {
      a.y += night;
      b.y += night;
      ExpectShowsSomething(common, a);
      ExpectShowsSomething(common, b);
      EXPECT_NE(Pixels(common, a), Pixels(common, b)) << "the two cells at " << a.x << "," << a.y << " differ";
    }
  }
  for (const auto& [a, b] : AnimationPairs()) {
    Cell nightCell = a;
    nightCell.y += 120;
    EXPECT_NE(Pixels(common, a), Pixels(common, nightCell)) << "night and day at " << a.x << "," << a.y;
  }
}

TEST(BombCells, TheBorgliensOwnFacingLeftRowAndTheSheetsOfTheseKindsShowSomething) {
  const platform::PngImage borglien = Load("alien10");
  for (int x = 0; x < 160; x += 40) ExpectShowsSomething(borglien, {x, 240, 40, 60});
  for (const char* name : {"alien15", "alien18", "alien26"}) {
    SCOPED_TRACE(name);
    const platform::PngImage sheet = Load(name);
    for (int row = 0; row < 240; row += 60) {
      for (int x = 0; x < 160; x += 40) ExpectShowsSomething(sheet, {x, row, 40, 60});
    }
  }
  EXPECT_NE(Pixels(Load("alien15"), {0, 0, 40, 60}), Pixels(Load("alien26"), {0, 0, 40, 60}))
      << "the night variant has a look of its own";
}

}  // namespace
