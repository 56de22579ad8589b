// PNG loading: every colour type and bit depth lands as 0xAARRGGBB; damaged or foreign files give -1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "support/TempFolder.h"

namespace renderer_test {
namespace {

using PngLoaderTest = RendererTest;

std::vector<uint32_t> LoadPixels(const testing_support::TempFolder& folder, const std::string& name,
                                 const std::string& bytes, int* width, int* height) {
  folder.Write(name, bytes);
  const GraphicHandle picture = LoadGraphicFile(folder.File(name).c_str(), 0);
  EXPECT_GT(picture, 0) << name;
  const uint32_t* pixels = platform::GraphicPixels(picture, width, height);
  if (pixels == nullptr) return {};
  return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(*width) * *height);
}

struct FormatCase {
  const char* name;
  PngSpec spec;
  std::vector<uint32_t> expected;
};

TEST_F(PngLoaderTest, EveryColourTypeAndDepth) {
  PngSpec rgba;
  rgba.width = 2;
  rgba.height = 2;
  rgba.rows = {10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 128, 0, 255, 0, 255};

  PngSpec rgb = rgba;
  rgb.colourType = PNG_COLOR_TYPE_RGB;
  rgb.rows = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 255, 0};

  PngSpec palette;  // 2 bits per index, four pixels in one byte; index 1 half transparent
  palette.width = 4;
  palette.colourType = PNG_COLOR_TYPE_PALETTE;
  palette.bitDepth = 2;
  palette.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {200, 100, 0}};
  palette.paletteAlpha = {255, 100};
  palette.rows = {0b00011011};

  PngSpec grey1;
  grey1.width = 3;
  grey1.colourType = PNG_COLOR_TYPE_GRAY;
  grey1.bitDepth = 1;
  grey1.rows = {0b10100000};

  PngSpec greyKey;
  greyKey.width = 3;
  greyKey.colourType = PNG_COLOR_TYPE_GRAY;
  greyKey.hasKeyColour = true;
  greyKey.keyColour.gray = 77;
  greyKey.rows = {0, 77, 200};

  PngSpec greyAlpha;
  greyAlpha.width = 2;
  greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {50, 255, 60, 30};

  PngSpec deep;  // 16-bit samples keep their high byte (rounded)
  deep.width = 1;
  deep.bitDepth = 16;
  deep.rows = {0x12, 0x34, 0xAB, 0xAB, 0xFF, 0xFF, 0x80, 0x80};

  PngSpec deepKey;
  deepKey.width = 2;
  deepKey.colourType = PNG_COLOR_TYPE_RGB;
  deepKey.bitDepth = 16;
  deepKey.hasKeyColour = true;
  deepKey.keyColour.red = 0x0101;
  deepKey.keyColour.green = 0x0202;
  deepKey.keyColour.blue = 0x0303;
  deepKey.rows = {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x01, 0x01, 0x02, 0x02, 0x03, 0x04};

  PngSpec interlaced;
  interlaced.width = 5;
  interlaced.height = 5;
  interlaced.colourType = PNG_COLOR_TYPE_RGB;
  interlaced.interlaced = true;
  std::vector<uint32_t> interlacedPixels;
  for (int i = 0; i < 25; ++i) {
    const uint8_t r = static_cast<uint8_t>(i * 10), g = static_cast<uint8_t>(255 - i), b = static_cast<uint8_t>(i);
    interlaced.rows.insert(interlaced.rows.end(), {r, g, b});
    interlacedPixels.push_back(0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
  }

  const FormatCase cases[] = {
      {"rgba.png", rgba, {0xFF0A141E, 0x0028323C, 0x8046505A, 0xFF00FF00}},
      {"rgb.png", rgb, {0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF00FF00}},
      {"palette.png", palette, {0xFF010203, 0x64040506, 0xFF070809, 0xFFC86400}},
      {"grey1.png", grey1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"greykey.png", greyKey, {0xFF000000, 0x004D4D4D, 0xFFC8C8C8}},
      {"greyalpha.png", greyAlpha, {0xFF323232, 0x1E3C3C3C}},
      {"deep.png", deep, {0x8012ABFF}},
      {"deepkey.png", deepKey, {0x00010203, 0xFF010203}},
      {"interlaced.png", interlaced, interlacedPixels},
  };
  testing_support::TempFolder folder;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = LoadPixels(folder, c.name, EncodePng(c.spec), &width, &height);
    EXPECT_EQ(width, c.spec.width);
    EXPECT_EQ(height, c.spec.height);
    EXPECT_EQ(pixels, c.expected);
  }
}

TEST_F(PngLoaderTest, DamagedOrForeignFilesGiveMinusOne) {
  PngSpec spec;
  spec.width = 16;
  spec.height = 16;
  spec.colourType = PNG_COLOR_TYPE_RGB;
  for (int i = 0; i < 16 * 16 * 3; ++i) spec.rows.push_back(static_cast<uint8_t>(i * 37));
  const std::string good = EncodePng(spec);
  std::string badCrc = good;
  badCrc[20] = static_cast<char>(badCrc[20] ^ 0x40);  // inside the header chunk
  std::string badData = good;
  badData[good.size() - 20] = static_cast<char>(badData[good.size() - 20] ^ 0x01);  // inside the image data

  const std::pair<const char*, std::string> cases[] = {
      {"empty.png", ""},
      {"text.png", "This is not a picture at all.\n"},
      {"signature.png", good.substr(0, 8)},
      {"header.png", good.substr(0, 33)},
      {"half.png", good.substr(0, good.size() / 2)},
      {"noend.png", good.substr(0, good.size() - 12)},
      {"lastbyte.png", good.substr(0, good.size() - 1)},
      {"badcrc.png", badCrc},
      {"baddata.png", badData},
  };
  testing_support::TempFolder folder;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    folder.Write(name, bytes);
    EXPECT_EQ(LoadGraphicFile(folder.File(name).c_str(), 0), -1);
  }
  EXPECT_EQ(LoadGraphicFile(folder.File("missing.png").c_str(), 0), -1);
  EXPECT_EQ(LoadGraphicFile(folder.Path().c_str(), 0), -1);  // a folder
  EXPECT_EQ(LoadGraphicFile(nullptr, 0), -1);
  // The loader still works after all of that.
  folder.Write("good.png", good);
  const GraphicHandle picture = LoadGraphicFile(folder.File("good.png").c_str(), 0);
  ASSERT_GT(picture, 0);
  // Pixel 1 holds the bytes 3, 4 and 5 of the pattern.
  EXPECT_EQ(platform::ReadPixel(picture, 1, 0), uint32_t{(111u << 16) | (148u << 8) | 185u});
}

}  // namespace
}  // namespace renderer_test
