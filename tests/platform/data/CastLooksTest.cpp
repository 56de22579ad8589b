// The small figures on the field and the big portraits beside the message window show the same people:
// a figure facing the viewer wears its portrait's hair colour, and Kebiishi wears his red robe on the
// field as he does in his portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/PngLoader.h"
#include "support/CellChecks.h"

namespace {

using testing_support::IsDrawnPixel;

const std::string kRun = KURUVANE_RUN_DIR;

// The colour that most of a patch of pixels shows: a hue in degrees, or no hue when most of the patch is
// black, grey, white or pale (hair can be black, and a hue read from near-grey pixels is noise). Skin is
// pale enough to count as no hue, so a face under the hair does not outweigh it.
struct Dominant {
  bool hasHue = false;
  double hue = 0;
};

Dominant DominantColour(const platform::PngImage& image, int x, int y, int w, int h) {
  constexpr int kBins = 36;  // 10 degrees each
  std::array<int, kBins> bins{};
  std::array<double, kBins> sinSum{}, cosSum{};
  int plain = 0;
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) {
      const uint32_t p = image.pixels[static_cast<size_t>(yy) * image.width + xx];
      if (!IsDrawnPixel(p)) continue;
      const double r = ((p >> 16) & 255) / 255.0, g = ((p >> 8) & 255) / 255.0, b = (p & 255) / 255.0;
      const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
      if (hi < 0.25 || hi - lo < 0.4 * hi) {
        ++plain;
        continue;
      }
      const double chroma = hi - lo;
      double hue = hi == r   ? 60 * (g - b) / chroma
                   : hi == g ? 60 * (2 + (b - r) / chroma)
                             : 60 * (4 + (r - g) / chroma);
      if (hue < 0) hue += 360;
      const int bin = static_cast<int>(hue / 10) % kBins;
      ++bins[bin];
      sinSum[bin] += std::sin(hue * M_PI / 180);
      cosSum[bin] += std::cos(hue * M_PI / 180);
    }
  }
  // The strongest three neighbouring bins, so that a hue on a bin's edge is not split in two.
  int best = 0, bestCount = -1;
  for (int i = 0; i < kBins; ++i) {
    const int count = bins[(i + kBins - 1) % kBins] + bins[i] + bins[(i + 1) % kBins];
    if (count > bestCount) best = i, bestCount = count;
  }
  Dominant d;
  if (bestCount <= plain) return d;
  double s = 0, c = 0;
  for (int k = -1; k <= 1; ++k) {
    s += sinSum[(best + k + kBins) % kBins];
    c += cosSum[(best + k + kBins) % kBins];
  }
  d.hasHue = true;
  d.hue = std::fmod(std::atan2(s, c) * 180 / M_PI + 360, 360);
  return d;
}

double HueDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The first drawn row of a cell, or -1 when it is empty.
int FirstDrawnRow(const platform::PngImage& image, int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) {
      if (IsDrawnPixel(image.pixels[static_cast<size_t>(yy) * image.width + xx])) return yy;
    }
  }
  return -1;
}

std::string Describe(const Dominant& d) {
  return d.hasHue ? "hue " + std::to_string(static_cast<int>(d.hue)) : "black, grey or white";
}

// The top of a figure is its hair (or its hat): the first rows drawn, a tenth of the figure's height at
// the portrait's scale and six rows of the 60-row cell.
TEST(CastLooks, EachFigureFacingTheViewerHasItsPortraitsHairColour) {
  const struct {
    const char* sheet;
    const char* portrait;
  } cast[] = {
      {"kyo", "tachie_kyo"},
      {"kebiishi", "tachie_kebiishi"},
      {"Molly", "tachie_molly"},
  };
  for (const auto& c : cast) {
    SCOPED_TRACE(c.sheet);
    platform::PngImage sheet, portrait;
    ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/" + c.sheet + ".png").c_str(), &sheet));
    ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/" + c.portrait + ".png").c_str(), &portrait));
    const int portraitTop = FirstDrawnRow(portrait, 0, 0, portrait.width, portrait.height);
    ASSERT_GE(portraitTop, 0);
    const Dominant hair = DominantColour(portrait, 0, portraitTop, portrait.width, portrait.height / 10);
    // The facing-down walk: left foot, standing, right foot.
    for (const int cellX : {0, 40, 80}) {
      SCOPED_TRACE("cell " + std::to_string(cellX) + ",0");
      const int top = FirstDrawnRow(sheet, cellX, 0, 40, 60);
      ASSERT_GE(top, 0);
      const Dominant figure = DominantColour(sheet, cellX, top, 40, 6);
      ASSERT_EQ(figure.hasHue, hair.hasHue) << "portrait " << Describe(hair) << ", figure " << Describe(figure);
      if (hair.hasHue) {
        EXPECT_LE(HueDistance(figure.hue, hair.hue), 30) << "portrait " << Describe(hair) << ", figure "
                                                         << Describe(figure);
      }
    }
  }
}

// Below the collar and above the hem, at every facing.
TEST(CastLooks, KebiishisRobeIsRedOnTheField) {
  platform::PngImage sheet;
  ASSERT_TRUE(platform::LoadPngFile((kRun + "/data/graphics/kebiishi.png").c_str(), &sheet));
  for (const int cellY : {0, 60, 120}) {
    SCOPED_TRACE("row " + std::to_string(cellY));
    const Dominant robe = DominantColour(sheet, 40, cellY + 28, 40, 10);
    ASSERT_TRUE(robe.hasHue) << "a black, grey or white robe";
    EXPECT_LE(HueDistance(robe.hue, 0), 20) << Describe(robe);
  }
}

}  // namespace
