// PNG loading: every colour type and bit depth lands as 0xAARRGGBB; damaged or foreign files give -1.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/PngLoader.h"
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

std::string BigEndian(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A chunk as stored: its length (the declared one, which need not match the data), type, data and checksum.
std::string Chunk(const std::string& type, const std::string& data, uint32_t declaredLength) {
  const std::string typed = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  return BigEndian(declaredLength) + typed + BigEndian(static_cast<uint32_t>(crc));
}
std::string Chunk(const std::string& type, const std::string& data) {
  return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

// The signature and a header chunk for an 8-bit RGBA picture of that size.
std::string SignatureAndHeader(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5));
}

constexpr size_t kHeaderEnd = 33;  // signature and header chunk

TEST_F(PngLoaderTest, ChunksClaimingHugeLengthsAreRefusedWithoutAllocatingThem) {
  // 57 bytes: a header, then a chunk that claims nearly 2 GB and holds 16 bytes. libpng reads the text
  // chunks, the calibration chunks, the palette suggestion and the metadata chunk into a buffer of the
  // declared length before it finds the file too short.
  testing_support::TempFolder folder;
  for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "eXIf", "iCCP", "abCD", "IDAT", "PLTE"}) {
    SCOPED_TRACE(type);
    const std::string bytes = SignatureAndHeader(1, 1) + BigEndian(0x7FFFFFF0u) + type + "sixteen bytes...";
    ASSERT_EQ(bytes.size(), 57u);
    folder.Write("huge.png", bytes);
    platform::PngImage image;
    platform::PngLoadMemory memory;
    EXPECT_FALSE(platform::LoadPngFile(folder.File("huge.png").c_str(), &image, &memory));
    EXPECT_LT(memory.peakBytes, 64u * 1024);
    EXPECT_EQ(LoadGraphicFile(folder.File("huge.png").c_str(), 0), -1);
  }
}

TEST_F(PngLoaderTest, AncillaryChunksAreSkippedUnreadAndDamagedLengthsRefused) {
  PngSpec spec;
  spec.width = 4;
  spec.height = 4;
  for (int i = 0; i < 4 * 4 * 4; ++i) spec.rows.push_back(static_cast<uint8_t>(i * 13));
  const std::string good = EncodePng(spec);
  const std::string head = good.substr(0, kHeaderEnd), rest = good.substr(kHeaderEnd);
  const std::string fourMegabytes(4u << 20, 'k');

  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      // Real chunks of 4 MB each: the picture loads, and none of them is read into memory.
      {"text.png", head + Chunk("tEXt", "Comment" + std::string(1, '\0') + fourMegabytes) + rest, true},
      {"exif.png", head + Chunk("eXIf", fourMegabytes) + rest, true},
      {"private.png", head + Chunk("prIv", fourMegabytes) + rest, true},
      // A chunk whose length runs past the end of the file, even by one byte of its checksum.
      {"pastend.png", head + Chunk("tEXt", "a" + std::string(1, '\0') + "b", 3 + 1 + static_cast<uint32_t>(rest.size())) + rest, false},
      {"short.png", good.substr(0, good.size() - 1), false},
  };
  testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(c.name, c.bytes);
    platform::PngImage image;
    platform::PngLoadMemory memory;
    EXPECT_EQ(platform::LoadPngFile(folder.File(c.name).c_str(), &image, &memory), c.loads);
    EXPECT_LT(memory.peakBytes, 256u * 1024);
    if (c.loads) {
      ASSERT_EQ(image.pixels.size(), 16u);
      EXPECT_EQ(image.pixels[1], 0x5B34414Eu);  // bytes 4..7 of the pattern: 52, 65, 78, 91 as R, G, B, A
    }
  }
}

TEST_F(PngLoaderTest, AHeaderClaimingMorePixelsThanItsDataCouldHoldIsRefusedBeforeThePixelsAreAllocated) {
  // 2048 x 2048 RGBA is 16 MiB of pixels; 100 bytes of image data inflate to 103,200 bytes at most.
  const std::string data = Chunk("IDAT", std::string(100, '\0'));
  const std::string iend = Chunk("IEND", "");
  testing_support::TempFolder folder;
  folder.Write("vast.png", SignatureAndHeader(2048, 2048) + data + iend);
  platform::PngImage image;
  platform::PngLoadMemory memory;
  EXPECT_FALSE(platform::LoadPngFile(folder.File("vast.png").c_str(), &image, &memory));
  EXPECT_LT(memory.peakBytes, 64u * 1024);

  // A picture whose data does suffice still gets its pixels, and the measure sees them.
  PngSpec spec;
  spec.width = 512;
  spec.height = 512;
  spec.rows.assign(512 * 512 * 4, 0);  // all zero: compresses close to deflate's limit
  folder.Write("flat.png", EncodePng(spec));
  ASSERT_TRUE(platform::LoadPngFile(folder.File("flat.png").c_str(), &image, &memory));
  EXPECT_EQ(image.width, 512);
  EXPECT_GE(memory.peakBytes, 512u * 512 * 4);
  EXPECT_LT(memory.peakBytes, 512u * 512 * 4 + 256u * 1024);
}

// A genuine 8-bit RGBA picture of blank pixels, its rows deflated as they are made (a gigabyte of pixels
// becomes about a megabyte of file).
std::string BlankPicture(uint32_t width, uint32_t height) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
  std::string row(static_cast<size_t>(width) * 4 + 1, '\0');  // filter byte 0, then the pixels
  std::string data;
  std::vector<Bytef> buffer(1 << 16);
  for (uint32_t y = 0; y < height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      result = deflate(&z, flush);
      data.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
  deflateEnd(&z);
  return SignatureAndHeader(width, height) + Chunk("IDAT", data) + Chunk("IEND", "");
}

TEST_F(PngLoaderTest, PicturesLargerThanTheGameCanUseAreRefusedBeforeTheirPixelsAreAllocated) {
  struct Case {
    uint32_t width, height;
    bool loads;
  };
  // Sides up to 4,096 and up to 4 Mi pixels (16 MiB decoded) load; the last picture is the one of the report,
  // 1 GB of pixels in 1 MB of file, which took seconds and over a gigabyte to decode.
  const Case cases[] = {{4097, 1, false},    {2049, 2048, false}, {1, 4097, false}, {4096, 1, true},
                        {2048, 2048, true},  {16384, 16384, false}};
  testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    folder.Write("blank.png", BlankPicture(c.width, c.height));
    platform::PngImage image;
    platform::PngLoadMemory memory;
    const bool loaded = platform::LoadPngFile(folder.File("blank.png").c_str(), &image, &memory);
    ASSERT_EQ(loaded, c.loads);
    if (c.loads) {
      EXPECT_EQ(image.width, static_cast<int>(c.width));
      EXPECT_EQ(image.pixels.size(), size_t{c.width} * c.height);
    } else {
      EXPECT_LT(memory.peakBytes, 64u * 1024);
      EXPECT_EQ(LoadGraphicFile(folder.File("blank.png").c_str(), 0), -1);
    }
  }
}

TEST_F(PngLoaderTest, FilesLargerThanAnyPictureAndFloodsOfChunksAreRefusedWithoutWalkingThemThrough) {
  const std::string head = SignatureAndHeader(1, 1);
  const std::string iend = Chunk("IEND", "");
  testing_support::TempFolder folder;
  const auto expectRefusalWithNothingAllocated = [&](const std::string& name) {
    platform::PngImage image;
    platform::PngLoadMemory memory;
    ASSERT_FALSE(platform::LoadPngFile(folder.File(name).c_str(), &image, &memory));
    EXPECT_EQ(memory.peakBytes, 0u);
  };
  // Past the header these files are holes, which read as empty chunks of no type: 12 bytes at a time
  // through gigabytes.
  for (const uint64_t size : {(uint64_t{64} << 20) + 1, uint64_t{4} << 30}) {
    SCOPED_TRACE(size);
    folder.WriteSparse("hole.png", size, iend, head);
    expectRefusalWithNothingAllocated("hole.png");
    if (HasFailure()) return;  // a loader that walks the smaller file would take hours over the larger
  }
  // Within the size bound, 64 MiB of empty chunks of a good type.
  const std::string empty = Chunk("abCD", "");
  std::string flood = head;
  flood.reserve(size_t{64} << 20);
  while (flood.size() + empty.size() + iend.size() <= (size_t{64} << 20)) flood += empty;
  flood += iend;
  folder.Write("flood.png", flood);
  SCOPED_TRACE("flood");
  expectRefusalWithNothingAllocated("flood.png");
}

}  // namespace
}  // namespace renderer_test
