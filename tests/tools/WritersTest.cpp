// The picture and sound writers: what is written reads back as it was drawn or synthesized.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/writers/OggWriter.h"
#include "tools/writers/PngWriter.h"

namespace {

using tools::Argb;
using tools::Image;

// Reads a PNG back as 0xAARRGGBB pixels; false when it cannot be read.
bool ReadPng(const std::string& path, Image* image) {
  // The simplified png_image interface needs a zeroed struct with its version set before
  // begin_read.
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, path.c_str())) return false;
  // Asking for RGBA has libpng turn any stored format into four bytes per pixel, in R, G, B, A
  // order, which the loop below packs.
  in.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE sizes the buffer for the chosen format. The stride of 0 passed to finish_read
  // means the rows lie packed.
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(in));
  if (!png_image_finish_read(&in, nullptr, rgba.data(), 0, nullptr)) return false;
  *image = Image(static_cast<int>(in.width), static_cast<int>(in.height));
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    image->pixels[i] = Argb(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
  }
  return true;
}

int CountColour(const Image& image, uint32_t colour) {
  int n = 0;
  for (uint32_t p : image.pixels) n += p == colour;
  return n;
}

// A pixel with alpha 0 must come back with its colour 1, 2, 3, and one with alpha 128 unchanged.
// So the writer must neither drop alpha nor premultiply by it.
TEST(PngWriter, PixelsReadBackExactlyIncludingAlpha) {
  testing_support::TempFolder folder;
  Image image(3, 2);
  const std::vector<uint32_t> expected = {Argb(255, 0, 0), Argb(0, 255, 0), Argb(0, 0, 255),
                                          Argb(1, 2, 3, 0), Argb(200, 100, 50, 128), Argb(17, 34, 51)};
  image.pixels = expected;
  const std::string path = folder.File("sub/dir/picture.png");  // folders are created
  ASSERT_TRUE(tools::WritePng(path, image));
  Image back;
  ASSERT_TRUE(ReadPng(path, &back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, expected);
}

// Three refusals: an image with no pixels, one with 3 pixels for a 2 × 2 size, and a path whose
// parent folder is a file.
TEST(PngWriter, RefusesWhatCannotBeWritten) {
  testing_support::TempFolder folder;
  EXPECT_FALSE(tools::WritePng(folder.File("empty.png"), Image()));
  Image broken(2, 2);
  broken.pixels.pop_back();
  EXPECT_FALSE(tools::WritePng(folder.File("broken.png"), broken));
  folder.Write("file", "x");  // a file where a folder should be
  EXPECT_FALSE(tools::WritePng(folder.File("file/picture.png"), Image(1, 1)));
}

TEST(ImageDrawing, ShapesLandOnTheExpectedPixelsAndClip) {
  const uint32_t ink = Argb(9, 9, 9);
  Image a(6, 5);
  // A 10 × 10 rectangle at 4, 3 in a 6 × 5 image keeps only columns 4 and 5 of rows 3 and 4, which
  // is 4 pixels.
  a.FillRect(4, 3, 10, 10, ink);  // clipped to 2 x 2 at the corner
  EXPECT_EQ(CountColour(a, ink), 4);
  EXPECT_EQ(a.Get(4, 3), ink);
  EXPECT_EQ(a.Get(3, 3), 0u);

  Image b(6, 5);
  // The border of a 4 × 3 rectangle is 4 pixels on the top, 4 on the bottom and 1 on each side, 10
  // in all. Its far corner is 1 + 4 − 1, 1 + 3 − 1, that is 4, 3.
  b.OutlineRect(1, 1, 4, 3, ink);  // 4 x 3 border: 10 pixels, centre untouched
  EXPECT_EQ(CountColour(b, ink), 10);
  EXPECT_EQ(b.Get(2, 2), 0u);
  EXPECT_EQ(b.Get(4, 3), ink);

  Image c(8, 8);
  // From column 6 to column 1 is 6 columns with 3 rows of rise, so one pixel per column gives 6.
  c.Line(6, 1, 1, 4, ink);  // both ends drawn, one pixel per column
  EXPECT_EQ(c.Get(6, 1), ink);
  EXPECT_EQ(c.Get(1, 4), ink);
  EXPECT_EQ(CountColour(c, ink), 6);

  Image d(9, 9);
  // Points with dx² + dy² ≤ 4: the centre, 4 at distance 1, 4 diagonals at √2 and 4 at distance 2,
  // 13 in all.
  d.FillCircle(4, 4, 2, ink);  // the 13 lattice points within radius 2
  EXPECT_EQ(CountColour(d, ink), 13);
  // Radius 0 fills only the centre. The empty corner brings the count to 14, and the circle wholly
  // off the image adds nothing.
  d.FillCircle(0, 0, 0, ink);
  EXPECT_EQ(d.Get(0, 0), ink);
  d.FillCircle(-50, -50, 3, ink);  // wholly outside: nothing, no fault
  EXPECT_EQ(CountColour(d, ink), 14);
}

TEST(ImageDrawing, BlitSkipsClearPixelsWhereCopyOverwrites) {
  Image src(2, 1);
  src.pixels = {Argb(1, 1, 1), tools::kClear};
  Image blitted(3, 1, Argb(7, 7, 7));
  // Placed at x 1, the source's opaque pixel lands on x 1 and its clear one is skipped, so x 2
  // keeps its colour. Copy writes the clear pixel too.
  blitted.Blit(src, 1, 0);
  EXPECT_EQ(blitted.pixels, (std::vector<uint32_t>{Argb(7, 7, 7), Argb(1, 1, 1), Argb(7, 7, 7)}));
  Image copied(3, 1, Argb(7, 7, 7));
  copied.Copy(src, 1, 0);
  EXPECT_EQ(copied.pixels, (std::vector<uint32_t>{Argb(7, 7, 7), Argb(1, 1, 1), tools::kClear}));

  Image big(4, 4);
  big.Set(3, 3, Argb(5, 5, 5));
  // The last two arguments are the cell's size: 15 clear pixels plus the set one make 16, a 4 × 4
  // cell. Only its top-left 2 × 2 lies over the source, so cell 1, 1 is big 3, 3.
  const Image cell = big.Cut(2, 2, 4, 4);  // the part outside the source stays clear
  EXPECT_EQ(cell.Get(1, 1), Argb(5, 5, 5));
  EXPECT_EQ(CountColour(cell, tools::kClear), 15);
}

TEST(PixelFont, EveryGlyphIsDistinctAndLowerCaseMatchesUpper) {
  // The rows of every glyph go into a set. A set smaller than the string means two characters
  // share a shape.
  const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,:/!?+()'=_<>*#%";
  std::set<std::vector<uint8_t>> shapes;
  for (char c : chars) {
    ASSERT_TRUE(tools::FontHasGlyph(c)) << c;
    const uint8_t* rows = tools::GlyphRows(c);
    shapes.insert(std::vector<uint8_t>(rows, rows + tools::kGlyphHeight));
  }
  EXPECT_EQ(shapes.size(), chars.size()) << "two characters share one shape";
  // '~' has no glyph, yet GlyphRows still gives rows for it. The check below requires those rows
  // to match no real glyph.
  const uint8_t* box = tools::GlyphRows('~');
  EXPECT_FALSE(tools::FontHasGlyph('~'));
  EXPECT_EQ(shapes.count(std::vector<uint8_t>(box, box + tools::kGlyphHeight)), 0u) << "a glyph looks unknown";
  // Pointers are compared, so a lower-case letter must use the same rows as its capital, not
  // merely equal ones.
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(tools::GlyphRows(c), tools::GlyphRows(c - 'a' + 'A'));
}

TEST(PixelFont, DrawnTextFillsExactlyItsMeasuredBox) {
  // "W8" at scale 2 touches all four edges of its box, so the ink bounds must equal the measure.
  for (const std::string text : {"W8", "H\nI", "1"}) {
    Image image(60, 60);
    image.DrawText(3, 4, text, Argb(255, 255, 255), 2);
    // The bounds start past every pixel so that the first inked pixel replaces all four.
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.Get(x, y)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
      }
    }
    SCOPED_TRACE(text);
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY - minY + 1, tools::TextHeight(text, 2));
    if (text != "1") {  // "1" has no ink in its left column
      EXPECT_EQ(minX, 3);
      EXPECT_EQ(maxX - minX + 1, tools::TextWidth(text, 2));
    }
  }
}

// Decodes a whole Ogg Vorbis file into interleaved floats.
bool DecodeOgg(const std::string& path, std::vector<float>* samples, int* channels, long* rate) {
  OggVorbis_File vf;
  // ov_fopen returns 0 on success. Any other value means the file was not opened, so ov_clear is
  // not called.
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  *channels = info->channels;
  *rate = info->rate;
  samples->clear();
  int section = 0;
  float** pcm = nullptr;
  long n;
  // ov_read_float returns frames per channel with one array per channel, and the loop interleaves
  // them. It returns 0 at the end of the stream and a negative value on error, so n == 0 means the
  // whole file decoded.
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < n; ++i) {
      for (int c = 0; c < *channels; ++c) samples->push_back(pcm[c][i]);
    }
  }
  ov_clear(&vf);
  return n == 0;
}

TEST(OggWriter, EncodedToneDecodesWithItsLengthPitchAndChannels) {
  constexpr int kRate = 44100;
  constexpr int kFrames = kRate / 2;
  std::vector<float> stereo;
  for (int i = 0; i < kFrames; ++i) {
    // At 44100 samples per second, 441 Hz is exactly 100 samples a cycle, so half a second holds
    // 220.5 cycles.
    stereo.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * 441.0 * i / kRate)));  // left: a tone
    stereo.push_back(0.0f);                                                                // right: silence
  }
  testing_support::TempFolder folder;
  const std::string path = folder.File("tone/a.ogg");
  ASSERT_TRUE(tools::WriteOggVorbis(path, stereo, 2, kRate));

  std::vector<float> back;
  int channels = 0;
  long rate = 0;
  ASSERT_TRUE(DecodeOgg(path, &back, &channels, &rate));
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, kRate);
  ASSERT_EQ(back.size(), stereo.size());
  // The loop starts at 1 because a rise compares each sample with the one before it.
  double leftPower = 0, rightPower = 0;
  int rises = 0;
  for (int i = 1; i < kFrames; ++i) {
    leftPower += back[2 * i] * back[2 * i];
    rightPower += back[2 * i + 1] * back[2 * i + 1];
    rises += back[2 * (i - 1)] < 0 && back[2 * i] >= 0;
  }
  // A sine of peak 0.5 has a root mean square of 0.5 / √2, about 0.354.
  EXPECT_NEAR(std::sqrt(leftPower / kFrames), 0.5 / std::sqrt(2.0), 0.03);
  EXPECT_LT(std::sqrt(rightPower / kFrames), 0.01);
  // Each cycle rises through zero once, so 220.5 cycles give about 220 rises, which is 441 / 2 in
  // integers.
  EXPECT_NEAR(rises, 441 / 2, 3);  // 441 Hz over half a second
}

TEST(OggWriter, SameInputSameBytesAndBadArgumentsRefused) {
  std::vector<float> mono(8000);
  // A square wave of ±0.3 that flips every 25 samples, a period of 50.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (i % 50 < 25) ? 0.3f : -0.3f;
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(tools::EncodeOggVorbis(mono, 1, 22050, &first));
  ASSERT_TRUE(tools::EncodeOggVorbis(mono, 1, 22050, &second));
  // Two encodings of the same input must match byte for byte.
  EXPECT_EQ(first, second);
  ASSERT_GE(first.size(), 4u);
  // Every Ogg page begins with the four bytes "OggS".
  EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "OggS");

  std::vector<uint8_t> out;
  // Refused: zero channels, a rate of 100, 3 floats for 2 channels (a frame and a half) and a null
  // output.
  EXPECT_FALSE(tools::EncodeOggVorbis(mono, 0, 44100, &out));
  EXPECT_FALSE(tools::EncodeOggVorbis(mono, 1, 100, &out));
  EXPECT_FALSE(tools::EncodeOggVorbis(std::vector<float>(3), 2, 44100, &out));  // half a frame
  EXPECT_FALSE(tools::EncodeOggVorbis(mono, 1, 44100, nullptr));
}

}  // namespace
