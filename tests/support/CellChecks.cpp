/*
 * Scans one cell of a loaded picture, counting its drawn pixels and how many pixels each drawn
 * colour covers, and turns those counts into gtest expectations.
 */
#include "support/CellChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace testing_support {

void ExpectCellShowsAShape(const platform::PngImage& image, int x, int y, int w, int h) {
  // ASSERT returns from this function on failure, so the loop below never reads outside the
  // picture.
  ASSERT_LE(x + w, image.width);
  ASSERT_LE(y + h, image.height);
  int opaque = 0;
  std::map<uint32_t, int> colours;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      const uint32_t p = image.pixels[static_cast<size_t>(row * image.width + col)];
      if (!IsDrawnPixel(p)) continue;
      ++opaque;
      ++colours[p];
    }
  }
  const int area = w * h;
  EXPECT_GE(opaque * 20, area) << "at least a twentieth of the cell is drawn";
  // In a 40 x 40 cell (area 1600), shaped holds for up to 1520 drawn pixels, and a colour is
  // marked from 32 pixels.
  const bool shaped = opaque * 20 <= area * 19;
  int marked = 0;
  for (const auto& [colour, count] : colours) marked += count * 50 >= area ? 1 : 0;
  EXPECT_TRUE(shaped || marked >= 2) << "not a flat box";
}

}  // namespace testing_support
