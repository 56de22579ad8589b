// Hard-edged shape filling for the data set's hand-made pictures.
#include "tools/datagen/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {

void Painter::Ellipse(double cx, double cy, double rx, double ry, uint32_t colour) {
  if (rx <= 0 || ry <= 0) return;
  // Rows are sampled at their pixel centre (y + 0.5), and the span half-width comes from the
  // ellipse equation. For example, with centre (10, 10) and radius 3, row 10 has dy = 0.167 and
  // half = 2.958, so pixels 7..12 are filled. The ellipse covers a half-open x range; a radius of
  // zero or less draws nothing.
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y) {
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0) continue;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    const int x0 = static_cast<int>(std::lround(cx - half)), x1 = static_cast<int>(std::lround(cx + half));
    for (int x = x0; x < x1; ++x) image_.Set(x, y, colour);
  }
}

void Painter::Polygon(const std::vector<Point>& points, uint32_t colour) {
  if (points.size() < 3) return;
  double minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  std::vector<double> crossings;
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // This half-open test counts a vertex lying exactly on the sample line once, not twice. It
      // also skips horizontal edges, which keeps the division in the next line away from zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings are taken in pairs as inside spans, which is the even-odd rule. A leftover
    // odd crossing is ignored.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int x0 = static_cast<int>(std::lround(crossings[i]));
      const int x1 = static_cast<int>(std::lround(crossings[i + 1]));
      for (int x = x0; x < x1; ++x) image_.Set(x, y, colour);
    }
  }
}

void Painter::Stroke(double x0, double y0, double x1, double y1, double width, uint32_t colour) {
  const double r = width / 2.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    // This is the segment's unit normal scaled to half the width; it gives the four corners of the
    // band. A zero-length segment skips the band, but the two end discs still draw a round dot.
    const double nx = -dy / length * r, ny = dx / length * r;
    Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
  }
  Ellipse(x0, y0, r, r, colour);
  Ellipse(x1, y1, r, r, colour);
}

void Painter::Path(const std::vector<Point>& points, double width, uint32_t colour) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Stroke(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, width, colour);
  }
}

void Painter::Rect(double x, double y, double w, double h, uint32_t colour) {
  Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, colour);
}

void Painter::RoundRect(double x, double y, double w, double h, double radius, uint32_t colour) {
  // The radius is clamped to half the shorter side. Two overlapping rectangles (a cross) plus four
  // corner discs then cover the shape.
  radius = std::min({radius, w / 2, h / 2});
  Rect(x + radius, y, w - 2 * radius, h, colour);
  Rect(x, y + radius, w, h - 2 * radius, colour);
  Ellipse(x + radius, y + radius, radius, radius, colour);
  Ellipse(x + w - radius, y + radius, radius, radius, colour);
  Ellipse(x + radius, y + h - radius, radius, radius, colour);
  Ellipse(x + w - radius, y + h - radius, radius, radius, colour);
}

void Painter::Arc(double cx, double cy, double rx, double ry, double a0, double a1, double width,
                  uint32_t colour) {
  // About one step per three pixels of arc along the larger radius, never fewer than 4. For
  // example, a quarter circle of radius 30 gives 1.571 × 30 / 3 = 15 steps, which is 16 points.
  const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) * std::max(rx, ry) / 3.0));
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  Path(points, width, colour);
}

bool WritePictures(const std::string& dir, const NamedPicture* pictures, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The directory and file name are joined directly, hence the trailing '/'. Pictures written
    // before a failure stay on disk.
    if (!tools::WritePng(dir + pictures[i].name, pictures[i].image)) {
      std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), pictures[i].name);
      return false;
    }
  }
  return true;
}

}  // namespace datagen
