// Shared helpers of the renderer tests: a fixture that resets the drawing layer, pictures made from
// pixel lists, PNG files encoded with libpng, and back-buffer reads.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace renderer_test {

// Resets pictures, fonts and the drawing state before and after each test.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A picture of 0xAARRGGBB pixels, row after row.
GraphicHandle MakePicture(int width, int height, const std::vector<uint32_t>& pixels);
// A picture whose every pixel tells its place: red = 10 + 20 x, green = 10 + 20 y, blue 7, opaque.
GraphicHandle MakeCoordinatePicture(int width, int height);
uint32_t CoordinateColour(int x, int y);

// The back buffer's pixel as 0x00RRGGBB.
uint32_t Back(int x, int y);
// Fills the whole back buffer with one colour.
void FillBack(uint32_t rgb);

struct PngSpec {
  int width = 1;
  int height = 1;
  int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS for palettes
  bool hasKeyColour = false;          // tRNS for grey or RGB
  png_color_16 keyColour{};
  std::vector<uint8_t> rows;          // packed rows exactly as stored (16-bit samples big-endian)
};
// The bytes of a PNG file.
std::string EncodePng(const PngSpec& spec);

}  // namespace renderer_test
