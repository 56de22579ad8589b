// Shape drawing over tools::Image for the hand-made pictures of the data set (portraits, items, frames):
// ellipses, polygons and thick lines with hard edges, since every picture is drawn with the colour key and
// soft edges would leave green fringes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/PngWriter.h"

namespace datagen {

struct Point {
  double x = 0, y = 0;
};

class Painter {
 public:
  explicit Painter(tools::Image& image) : image_(image) {}

  void Ellipse(double cx, double cy, double rx, double ry, uint32_t colour);
  // Even-odd scanline fill; the polygon closes itself.
  void Polygon(const std::vector<Point>& points, uint32_t colour);
  // A line of the given width with round ends.
  void Stroke(double x0, double y0, double x1, double y1, double width, uint32_t colour);
  // A polyline through the points, each segment as Stroke.
  void Path(const std::vector<Point>& points, double width, uint32_t colour);
  void Rect(double x, double y, double w, double h, uint32_t colour);
  void RoundRect(double x, double y, double w, double h, double radius, uint32_t colour);
  // An arc of an ellipse from angle a0 to a1 (radians, clockwise on screen from +x), drawn as a stroke.
  void Arc(double cx, double cy, double rx, double ry, double a0, double a1, double width, uint32_t colour);

  // Draws `shape` twice: first grown by `outline` pixels in the outline colour, then as itself. The shape
  // is a callable taking (grow, colour).
  template <typename Shape>
  void Outlined(Shape shape, uint32_t fill, uint32_t outlineColour, double outline = 2.0) {
    shape(outline, outlineColour);
    shape(0.0, fill);
  }

  tools::Image& image() { return image_; }

 private:
  tools::Image& image_;
};

// Colours with full alpha.
constexpr uint32_t Rgb(int r, int g, int b) { return tools::Argb(r, g, b, 255); }

// A picture of the data set and the file name it is written under.
struct NamedPicture {
  const char* name;
  tools::Image image;
};

// Writes the pictures into the folder `dir` (ending in '/'); false, with a message, at the first that cannot
// be written.
bool WritePictures(const std::string& dir, const NamedPicture* pictures, size_t count);
template <size_t N>
bool WritePictures(const std::string& dir, const NamedPicture (&pictures)[N]) {
  return WritePictures(dir, pictures, N);
}

}  // namespace datagen
