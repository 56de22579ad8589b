// Screenshots: the current target's rectangle as a 24-bit bottom-up BMP file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace renderer_test {
namespace {

using ScreenImageTest = RendererTest;

// Going through uint8_t keeps bytes above 0x7F from sign-extending.
uint32_t Byte(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }
uint32_t Le16(const std::string& b, size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
// The colour of pixel (x, y) of a saved image, read back from the file.
uint32_t BmpPixel(const std::string& b, int x, int y) {
  const int width = static_cast<int>(Le32(b, 18)), height = static_cast<int>(Le32(b, 22));
  // BMP rows are padded to a multiple of 4 bytes. For example, 3 pixels of 3 bytes make 9 bytes,
  // which rounds up to 12.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // The pixel data starts at the offset stored at byte 10. Row y is stored at position height - 1
  // - y, so with height 2, row 0 is the second row stored.
  const size_t at = Le32(b, 10) + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * 3;
  // Each pixel is stored as blue, green, red.
  return Byte(b, at + 2) << 16 | Byte(b, at + 1) << 8 | Byte(b, at);
}

TEST_F(ScreenImageTest, WritesTheRectangleBottomUp) {
  FillBack(0x010203);
  const GraphicHandle picture = MakeCoordinatePicture(3, 2);
  BlitGraphic(10, 20, picture, 0);
  testing_support::TempFolder folder;
  // The right and bottom edges are exclusive, so (10, 20) to (13, 22) is exactly the 3 by 2
  // picture just blitted.
  ASSERT_EQ(SaveScreenImage(10, 20, 13, 22, folder.File("shot.bmp").c_str(), 0), 0);
  const std::string b = folder.Read("shot.bmp");
  // 54 is the 14-byte file header plus the 40-byte info header.
  ASSERT_EQ(b.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(Le32(b, 2), b.size());
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), 3u);
  EXPECT_EQ(Le32(b, 22), 2u);  // positive height: bottom row first
  // These fields are one plane, 24 bits a pixel, no compression, and 24 bytes of pixel data.
  EXPECT_EQ(Le16(b, 26), 1u);
  EXPECT_EQ(Le16(b, 28), 24u);
  EXPECT_EQ(Le32(b, 30), 0u);
  EXPECT_EQ(Le32(b, 34), 24u);
  // The first row stored is the bottom one.
  EXPECT_EQ(static_cast<uint8_t>(b[54]), CoordinateColour(0, 1) & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(b[55]), (CoordinateColour(0, 1) >> 8) & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(b[56]), CoordinateColour(0, 1) >> 16);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(BmpPixel(b, x, y), CoordinateColour(x, y)) << x << "," << y;
  }
  // These three zero bytes follow the 9 pixel bytes of the first stored row.
  EXPECT_EQ(b.substr(54 + 9, 3), std::string(3, '\0'));  // padding
}

TEST_F(ScreenImageTest, SavesTheSelectedTargetClippedToIt) {
  FillBack(0xFFFFFF);
  const GraphicHandle target = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
  SelectDrawTarget(target);
  PaintFilledRectangle(795, 595, 800, 600, 0x00AA00);
  testing_support::TempFolder folder;
  // Clipping the request to the target's right and bottom edges leaves 790 to 800 by 590 to 600,
  // which is 10 by 10.
  ASSERT_EQ(SaveScreenImage(790, 590, 900, 700, folder.File("edge.bmp").c_str(), 0), 0);
  const std::string b = folder.Read("edge.bmp");
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(Le32(b, 18), 10u);
  EXPECT_EQ(Le32(b, 22), 10u);
  EXPECT_EQ(BmpPixel(b, 0, 0), 0u);  // the target, not the white back buffer
  // The green square starting at (795, 595) becomes columns and rows 5 to 9 of the shot.
  EXPECT_EQ(BmpPixel(b, 9, 9), 0x00AA00u);
  EXPECT_EQ(BmpPixel(b, 5, 5), 0x00AA00u);
  EXPECT_EQ(BmpPixel(b, 4, 5), 0u);

  // The checks are, in order, zero width, entirely outside the target, an unopenable path and no
  // name; each gives -1.
  EXPECT_EQ(SaveScreenImage(10, 10, 10, 20, folder.File("empty.bmp").c_str(), 0), -1);
  EXPECT_EQ(SaveScreenImage(900, 0, 1000, 10, folder.File("outside.bmp").c_str(), 0), -1);
  EXPECT_EQ(SaveScreenImage(0, 0, 10, 10, folder.File("no/such/folder/x.bmp").c_str(), 0), -1);
  EXPECT_EQ(SaveScreenImage(0, 0, 10, 10, nullptr, 0), -1);
  // A rejected rectangle leaves no file behind.
  EXPECT_FALSE(folder.Exists("empty.bmp"));
}

}  // namespace
}  // namespace renderer_test
