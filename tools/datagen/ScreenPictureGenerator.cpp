// Front-door pictures, drawn with anti-aliased shapes: polygons and ellipses sampled 4 x 4 per pixel,
// letters from the writers' pixel font smoothed at their diagonals, outlines by dilation and glows by
// blurring. Transparent parts are the colour key (pure green); soft edges carry alpha.
#include "tools/datagen/ScreenPictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "tools/writers/PngWriter.h"

namespace datagen {
namespace {

using tools::Argb;
using tools::Image;

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// ---- Coverage masks ---------------------------------------------------------------------------------

struct Mask {
  int width = 0, height = 0;
  std::vector<float> v;
  Mask(int w, int h) : width(w), height(h), v(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : v[y * width + x]; }
  float& Ref(int x, int y) { return v[y * width + x]; }
};

using Point = std::pair<double, double>;
using Polygon = std::vector<Point>;

// Adds the coverage of an even-odd polygon, sampled 4 x 4 per pixel.
void AddPolygon(Mask& m, const Polygon& poly, float strength = 1.0f) {
  if (poly.size() < 3) return;
  double minY = 1e9, maxY = -1e9;
  for (const Point& p : poly) {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(m.height - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<float> row(static_cast<size_t>(m.width));
  for (int y = y0; y <= y1; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int sy = 0; sy < 4; ++sy) {
      const double py = y + (sy + 0.5) / 4.0;
      std::vector<double> xs;
      for (size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        if ((a.second <= py && b.second > py) || (b.second <= py && a.second > py)) {
          xs.push_back(a.first + (py - a.second) * (b.first - a.first) / (b.second - a.second));
        }
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        for (int sx = 0; sx < 4 * m.width; ++sx) {
          const double px = (sx + 0.5) / 4.0;
          if (px >= xs[k] && px < xs[k + 1]) row[sx / 4] += 1.0f / 16.0f;
        }
      }
    }
    for (int x = 0; x < m.width; ++x) m.Ref(x, y) = std::min(1.0f, m.Ref(x, y) + row[x] * strength);
  }
}

Polygon Ellipse(double cx, double cy, double rx, double ry, double angle = 0, int steps = 64) {
  Polygon p;
  for (int i = 0; i < steps; ++i) {
    const double t = 2 * kPi * i / steps;
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    p.push_back({cx + ex * std::cos(angle) - ey * std::sin(angle), cy + ex * std::sin(angle) + ey * std::cos(angle)});
  }
  return p;
}

Polygon Rotated(Polygon p, double cx, double cy, double angle) {
  for (Point& q : p) {
    const double dx = q.first - cx, dy = q.second - cy;
    q = {cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle)};
  }
  return p;
}

Polygon Star(double cx, double cy, double outer, double inner, int points, double turn = 0) {
  Polygon p;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double t = turn - kPi / 2 + kPi * i / points;
    p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return p;
}

void Subtract(Mask& m, const Mask& cut) {
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = std::max(0.0f, m.v[i] - cut.v[i]);
}

// Grows the covered area by a disc of the radius.
Mask Dilate(const Mask& m, int radius) {
  Mask out(m.width, m.height);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      float best = 0;
      for (int dy = -radius; dy <= radius && best < 1.0f; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius + radius) continue;
          best = std::max(best, m.At(x + dx, y + dy));
        }
      }
      out.Ref(x, y) = best;
    }
  }
  return out;
}

Mask Blur(const Mask& m, int radius, int passes) {
  Mask cur = m;
  for (int pass = 0; pass < passes; ++pass) {
    Mask tmp(m.width, m.height);
    for (int y = 0; y < m.height; ++y) {
      for (int x = 0; x < m.width; ++x) {
        float s = 0;
        for (int d = -radius; d <= radius; ++d) s += cur.At(x + d, y);
        tmp.Ref(x, y) = s / (2 * radius + 1);
      }
    }
    for (int y = 0; y < m.height; ++y) {
      for (int x = 0; x < m.width; ++x) {
        float s = 0;
        for (int d = -radius; d <= radius; ++d) s += tmp.At(x, y + d);
        cur.Ref(x, y) = s / (2 * radius + 1);
      }
    }
  }
  return cur;
}

// ---- Letters ----------------------------------------------------------------------------------------

// The writers' 5 x 7 letters, doubled twice with corner smoothing (each doubling rounds the diagonals),
// then sampled 4 x 4 per pixel at the given scale (mask pixels per doubled-twice pixel). Letters stand
// `letterGap` doubled-twice pixels apart; the mask ends at the last letter's right edge.
Mask TextMask(const std::string& text, double scale, int letterGap) {
  const int cellW = 5 * 4, cellH = 7 * 4;
  const int advance = cellW + letterGap;
  const int gridW = static_cast<int>(text.size()) * advance - letterGap, gridH = cellH;
  std::vector<uint8_t> grid(static_cast<size_t>(gridW) * gridH, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = tools::GlyphRows(text[i]);
    std::vector<uint8_t> g(35);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x) g[y * 5 + x] = (rows[y] >> (4 - x)) & 1;
    int w = 5, h = 7;
    for (int round = 0; round < 2; ++round) {
      std::vector<uint8_t> d(static_cast<size_t>(w * 2) * h * 2);
      auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : g[y * w + x]; };
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y), dd = at(x, y + 1);
          int e0 = p, e1 = p, e2 = p, e3 = p;
          if (c == a && c != dd && a != b) e0 = a;
          if (a == b && a != c && b != dd) e1 = b;
          if (dd == c && dd != b && c != a) e2 = c;
          if (b == dd && b != a && dd != c) e3 = dd;
          d[(2 * y) * 2 * w + 2 * x] = static_cast<uint8_t>(e0);
          d[(2 * y) * 2 * w + 2 * x + 1] = static_cast<uint8_t>(e1);
          d[(2 * y + 1) * 2 * w + 2 * x] = static_cast<uint8_t>(e2);
          d[(2 * y + 1) * 2 * w + 2 * x + 1] = static_cast<uint8_t>(e3);
        }
      }
      g.swap(d);
      w *= 2;
      h *= 2;
    }
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < cellW; ++x) grid[y * gridW + static_cast<int>(i) * advance + x] = g[y * cellW + x];
  }
  Mask m(static_cast<int>(std::ceil(gridW * scale)), static_cast<int>(std::ceil(gridH * scale)));
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const int gx = static_cast<int>((x + (sx + 0.5) / 4) / scale);
          const int gy = static_cast<int>((y + (sy + 0.5) / 4) / scale);
          if (gx < gridW && gy < gridH && grid[gy * gridW + gx]) ++hits;
        }
      m.Ref(x, y) = hits / 16.0f;
    }
  }
  return m;
}

// Places a smaller mask into a bigger one at (ox, oy).
void Place(Mask& dst, const Mask& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
      dst.Ref(tx, ty) = std::max(dst.Ref(tx, ty), src.At(x, y));
    }
}

// ---- Painting onto pictures -------------------------------------------------------------------------

bool IsKey(uint32_t p) { return (p & 0x00FFFFFFu) == 0x0000FF00u || (p >> 24) == 0; }

// Paints a colour over the picture's pixel at coverage a (0..1), keeping the key where nothing lands.
void Paint(Image& img, int x, int y, Rgb c, double a) {
  if (a <= 0.002 || !img.Contains(x, y)) return;
  a = std::min(1.0, a);
  const uint32_t d = img.Get(x, y);
  double da = IsKey(d) ? 0.0 : (d >> 24) / 255.0;
  const double dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
  const double oa = a + da * (1 - a);
  const double r = (c.r * a + dr * da * (1 - a)) / oa;
  const double g = (c.g * a + dg * da * (1 - a)) / oa;
  const double b = (c.b * a + db * da * (1 - a)) / oa;
  int ir = static_cast<int>(std::lround(r)), ig = static_cast<int>(std::lround(g)), ib = static_cast<int>(std::lround(b));
  if (ir == 0 && ig == 255 && ib == 0) ig = 254;  // never the key by accident
  img.Set(x, y, Argb(ir, ig, ib, static_cast<int>(std::lround(oa * 255))));
}

// Fills a mask placed at (ox, oy) with a colour chosen per pixel.
void FillMask(Image& img, const Mask& m, int ox, int oy, const std::function<Rgb(int, int)>& colour, double opacity = 1.0) {
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      const float a = m.At(x, y);
      if (a > 0) Paint(img, ox + x, oy + y, colour(x, y), a * opacity);
    }
}

void FillMask(Image& img, const Mask& m, int ox, int oy, Rgb colour, double opacity = 1.0) {
  FillMask(img, m, ox, oy, [&](int, int) { return colour; }, opacity);
}

void FillShape(Image& img, const Polygon& poly, Rgb colour, double opacity = 1.0) {
  Mask m(img.width, img.height);
  AddPolygon(m, poly);
  FillMask(img, m, 0, 0, colour, opacity);
}

// Pixels whose alpha is low go back to the key, so that colour-keyed drawing skips them cleanly.
void Harden(Image& img, int x0, int y0, int w, int h, int minAlpha) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = img.Get(x, y);
      if (!IsKey(p) && static_cast<int>(p >> 24) < minAlpha) img.Set(x, y, tools::kColorKey);
      if (IsKey(p)) img.Set(x, y, tools::kColorKey);
    }
}

bool Save(const std::string& root, const char* name, const Image& img) {
  const std::string path = root + "/data/graphics/" + name;
  if (!tools::WritePng(path, img)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---- cv_logo.png: the studio logo -------------------------------------------------------------------

constexpr Rgb kLogoOrange{255, 107, 0};

// The emblem: a crow's head in a ring, the studio's bird, looking right; its eye is a hole.
struct Emblem {
  Mask ring{512, 160};
  Mask bird{512, 160};
  Mask eye{512, 160};
};

Emblem MakeEmblem() {
  Emblem e;
  AddPolygon(e.ring, Ellipse(80, 80, 62, 62));
  Mask hole(512, 160);
  AddPolygon(hole, Ellipse(80, 80, 54, 54));
  Subtract(e.ring, hole);
  AddPolygon(e.bird, Ellipse(72, 84, 30, 28));
  AddPolygon(e.bird, Polygon{{88, 66}, {134, 84}, {92, 90}});   // upper beak
  AddPolygon(e.bird, Polygon{{92, 92}, {126, 90}, {94, 100}});  // lower beak
  AddPolygon(e.bird, Polygon{{48, 64}, {26, 52}, {42, 80}});    // feathers at the back of the head
  AddPolygon(e.bird, Polygon{{44, 90}, {24, 96}, {46, 104}});
  AddPolygon(e.bird, Polygon{{54, 106}, {44, 126}, {74, 110}});
  AddPolygon(e.eye, Ellipse(84, 76, 5, 5));
  Subtract(e.bird, e.eye);
  return e;
}

Image StudioLogo() {
  Image img(512, 480, tools::kColorKey);
  const Emblem parts = MakeEmblem();
  Mask emblem = parts.ring;
  Place(emblem, parts.bird, 0, 0);
  Mask word(512, 160);
  {
    const Mask name = TextMask("CORVANTIS", 1.7, 2);  // about 334 x 48
    Place(word, name, 162, 46);
    const Mask tag = TextMask("GAME STUDIO", 0.5, 6);
    Place(word, tag, 162 + (name.width - tag.width) / 2, 108);
  }
  Mask all = emblem;
  Place(all, word, 0, 0);
  const Mask rim = Dilate(all, 2);

  // Row A: the rim alone in white, which the logo task tints from black through white to orange.
  Mask rimOnly = rim;
  Subtract(rimOnly, all);
  FillMask(img, rimOnly, 0, 0, Rgb{255, 255, 255});
  // Row B: the finished logo with the orange rim it keeps after row A is gone.
  FillMask(img, rimOnly, 0, 160, kLogoOrange);
  FillMask(img, parts.ring, 0, 160, [](int, int y) { return Mix(Rgb{255, 200, 120}, Rgb{230, 90, 20}, y / 160.0); });
  FillMask(img, parts.bird, 0, 160, [](int, int y) { return Mix(Rgb{70, 60, 96}, Rgb{24, 18, 36}, y / 160.0); });
  FillMask(img, parts.eye, 0, 160, Rgb{255, 200, 60});
  FillMask(img, word, 0, 160, [](int, int y) { return Mix(Rgb{255, 255, 255}, Rgb{255, 190, 140}, (y - 40) / 90.0); });
  Harden(img, 0, 0, 512, 320, 24);
  // The wipe bar: a dark slat with a faint orange edge at its foot, where it meets the line it sinks below.
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 96; ++x) {
      Rgb c{10, 10, 16};
      if (x < 2) c = Rgb{24, 22, 30};
      if (y >= 156) c = Mix(Rgb{10, 10, 16}, kLogoOrange, (y - 155) / 4.0);
      img.Set(x, 320 + y, Argb(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
    }
  return img;
}

// ---- title.png: the title logo, glow, sparkles, UFO and clouds ---------------------------------------

Image TitlePicture() {
  Image img(760, 560, tools::kColorKey);

  // The name, large, with a dark rim and a warm gradient; the subtitle under it.
  const Mask name = TextMask("KURUVANE", 2.6, 3);  // about 471 x 73
  const int nameX = (540 - name.width) / 2, nameY = 88;
  Mask logo(540, 270);
  Place(logo, name, nameX, nameY);
  const Mask subHalf = TextMask("DIG  LURE  BURY", 0.75, 3);
  Mask subtitle(540, 270);
  Place(subtitle, subHalf, 540 - 40 - subHalf.width, 196);
  Mask rule(540, 270);
  AddPolygon(rule, Polygon{{40, 204}, {540 - 60 - subHalf.width, 204}, {540 - 60 - subHalf.width, 207}, {40, 207}});
  Mask all = logo;
  Place(all, subtitle, 0, 0);
  Place(all, rule, 0, 0);
  // A small moon behind the top right of the name.
  Mask moon(540, 270);
  AddPolygon(moon, Ellipse(470, 60, 26, 26));
  Mask bite(540, 270);
  AddPolygon(bite, Ellipse(482, 52, 22, 22));
  Subtract(moon, bite);

  const Mask rim = Dilate(all, 4);
  FillMask(img, rim, 0, 0, Rgb{40, 16, 60});
  FillMask(img, moon, 0, 0, Rgb{255, 236, 170});
  FillMask(img, logo, 0, 0, [&](int, int y) {
    const double t = std::clamp((y - nameY) / 73.0, 0.0, 1.0);
    return t < 0.5 ? Mix(Rgb{255, 250, 210}, Rgb{255, 200, 70}, t * 2) : Mix(Rgb{255, 200, 70}, Rgb{230, 90, 30}, (t - 0.5) * 2);
  });
  // A light stroke across the upper half of each letter.
  Mask shine(540, 270);
  for (int y = nameY + 10; y < nameY + 22; ++y)
    for (int x = 0; x < 540; ++x) shine.Ref(x, y) = logo.At(x, y) * 0.45f;
  FillMask(img, shine, 0, 0, Rgb{255, 255, 255});
  FillMask(img, subtitle, 0, 0, Rgb{235, 240, 255});
  FillMask(img, rule, 0, 0, Rgb{235, 240, 255});
  Harden(img, 0, 0, 540, 270, 16);

  // The glow: the logo's shape spread out and softened, in a warm light with alpha.
  Mask glowShape = logo;
  Place(glowShape, moon, 0, 0);
  Mask glow = Blur(Dilate(glowShape, 5), 6, 3);
  FillMask(img, glow, 0, 280, Rgb{255, 190, 110}, 0.75);
  Harden(img, 0, 280, 540, 270, 6);

  // Sparkles: a dot, a small cross, a four-pointed star and a bright star.
  FillShape(img, Ellipse(545, 55, 2.2, 2.2), Rgb{255, 255, 255});
  FillShape(img, Star(555, 55, 4.5, 1.3, 4), Rgb{255, 255, 240});
  FillShape(img, Star(565, 55, 5, 1.2, 4), Rgb{255, 250, 220});
  FillShape(img, Star(565, 55, 3, 1.2, 4, kPi / 4), Rgb{255, 250, 220});
  FillShape(img, Star(575, 55, 5, 1.5, 4), Rgb{255, 255, 255});
  FillShape(img, Star(575, 55, 3.5, 1.3, 4, kPi / 4), Rgb{255, 255, 255});
  FillShape(img, Ellipse(575, 55, 1.8, 1.8), Rgb{255, 255, 200});

  // The UFO: diving (540), climbing (610), level (680).
  const double tilts[3] = {0.28, -0.22, 0.0};
  for (int k = 0; k < 3; ++k) {
    const double cx = 540 + 70 * k + 35, cy = 27, a = tilts[k];
    FillShape(img, Rotated(Ellipse(cx, cy - 6, 13, 12), cx, cy, a), Rgb{150, 220, 255}, 0.95);
    FillShape(img, Rotated(Ellipse(cx - 4, cy - 10, 4, 3), cx, cy, a), Rgb{235, 250, 255});
    FillShape(img, Rotated(Ellipse(cx, cy + 3, 32, 10), cx, cy, a), Rgb{120, 124, 140});
    FillShape(img, Rotated(Ellipse(cx, cy + 1, 30, 7), cx, cy, a), Rgb{190, 194, 210});
    FillShape(img, Rotated(Ellipse(cx, cy + 11, 14, 4), cx, cy, a), Rgb{80, 80, 96});
    for (int i = -2; i <= 2; ++i) {
      const Rgb lamp = i % 2 == 0 ? Rgb{255, 80, 60} : Rgb{255, 230, 80};
      FillShape(img, Rotated(Ellipse(cx + 11 * i, cy + 4, 2.4, 2.4), cx, cy, a), lamp);
    }
  }
  // Cloud cells: a rounded left end, a middle and a rounded right end, and a thin middle piece.
  for (int k = 0; k < 3; ++k) {
    const double x0 = 540 + 20 * k;
    Polygon body = k == 0 ? Ellipse(x0 + 20, 70, 16, 9) : k == 2 ? Ellipse(x0, 70, 16, 9) : Polygon{{x0, 61}, {x0 + 20, 61}, {x0 + 20, 79}, {x0, 79}};
    FillShape(img, body, Rgb{255, 255, 255});
    if (k == 1) FillShape(img, Ellipse(x0 + 10, 64, 9, 6), Rgb{255, 255, 255});
  }
  FillShape(img, Ellipse(615, 65, 15, 4.5), Rgb{255, 255, 255});
  Harden(img, 540, 0, 220, 80, 20);
  return img;
}

// ---- titleback.png: the background tile and its drifting pattern ------------------------------------

Image TitleBack() {
  Image img(380, 80, tools::kColorKey);
  // The tile: a deep night blue with a faint woven lattice.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      Rgb c{18, 22, 52};
      const int d1 = (x + y) % 30, d2 = (x - y + 60) % 30;
      if (d1 == 0 || d2 == 0) c = Rgb{28, 34, 74};
      if ((d1 == 15 && d2 == 15)) c = Rgb{44, 52, 104};
      img.Set(x, y, Argb(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
    }
  // The pattern: a band of soft clouds in a slightly lighter blue.
  Mask moyo(160, 80);
  AddPolygon(moyo, Ellipse(40, 44, 34, 16));
  AddPolygon(moyo, Ellipse(80, 34, 30, 20));
  AddPolygon(moyo, Ellipse(118, 46, 34, 15));
  AddPolygon(moyo, Polygon{{6, 48}, {154, 48}, {154, 58}, {6, 58}});
  Mask inner(160, 80);
  AddPolygon(inner, Ellipse(40, 46, 28, 10));
  AddPolygon(inner, Ellipse(80, 37, 24, 14));
  AddPolygon(inner, Ellipse(118, 48, 28, 9));
  AddPolygon(inner, Polygon{{12, 50}, {148, 50}, {148, 55}, {12, 55}});
  Mask ring = moyo;
  Subtract(ring, inner);
  FillMask(img, inner, 220, 0, Rgb{30, 38, 84});
  FillMask(img, ring, 220, 0, Rgb{52, 62, 120});
  Harden(img, 220, 0, 160, 80, 128);
  return img;
}

// ---- select.png: character select, play records and the free-play editor ---------------------------

Image SelectSheet() {
  Image img(300, 200, tools::kColorKey);
  // Three background tiles for the card flip, each a different family crest on a coloured card.
  const Rgb cards[3] = {Rgb{60, 84, 150}, Rgb{120, 60, 120}, Rgb{50, 110, 110}};
  for (int i = 0; i < 3; ++i) {
    const int x0 = 100 * i;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool border = x < 3 || y < 3 || x >= 97 || y >= 97;
        const Rgb c = border ? Mix(cards[i], Rgb{255, 255, 255}, 0.35) : Mix(cards[i], Rgb{0, 0, 0}, 0.15 * y / 100.0);
        img.Set(x0 + x, y, Argb(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
      }
    const Rgb crest = Mix(cards[i], Rgb{255, 255, 255}, 0.45);
    if (i == 0) {
      FillShape(img, Star(x0 + 50, 50, 30, 12, 5), crest);
    } else if (i == 1) {
      for (int k = 0; k < 5; ++k) FillShape(img, Ellipse(x0 + 50 + 18 * std::cos(k * 2 * kPi / 5), 50 + 18 * std::sin(k * 2 * kPi / 5), 12, 12), crest);
      FillShape(img, Ellipse(x0 + 50, 50, 8, 8), Mix(cards[i], Rgb{255, 230, 120}, 0.7));
    } else {
      FillShape(img, Polygon{{x0 + 50.0, 18}, {x0 + 82.0, 50}, {x0 + 50.0, 82}, {x0 + 18.0, 50}}, crest);
      FillShape(img, Polygon{{x0 + 50.0, 32}, {x0 + 68.0, 50}, {x0 + 50.0, 68}, {x0 + 32.0, 50}}, cards[i]);
    }
  }
  // Two frames of an arrow pointing left, kept inside x 20..60 of each 60 x 60 cell so that the 40 x 60
  // slices at x 20 and 80 hold the whole arrow.
  for (int k = 0; k < 2; ++k) {
    const double x0 = 60 * k + 22 - 2 * k;
    const Polygon arrow{{x0, 130}, {x0 + 20, 108}, {x0 + 20, 120}, {x0 + 34, 120}, {x0 + 34, 140}, {x0 + 20, 140}, {x0 + 20, 152}};
    Mask m(240, 200);
    AddPolygon(m, arrow);
    FillMask(img, Dilate(m, 2), 0, 0, Rgb{30, 20, 60});
    FillMask(img, m, 0, 0, [](int, int y) { return Mix(Rgb{255, 240, 150}, Rgb{255, 150, 40}, (y - 108) / 44.0); });
  }
  // Editor tiles: a story stage (blue), an arcade stage (red) and an entry not yet open (grey, locked).
  const Rgb tiles[3] = {Rgb{60, 110, 220}, Rgb{220, 70, 60}, Rgb{90, 90, 100}};
  for (int i = 0; i < 3; ++i) {
    const int x0 = 40 * i;
    for (int y = 160; y < 200; ++y)
      for (int x = x0; x < x0 + 40; ++x) {
        const bool edge = x == x0 || x == x0 + 39 || y == 160 || y == 199 || x == x0 + 1 || y == 161;
        const Rgb c = edge ? Mix(tiles[i], Rgb{255, 255, 255}, 0.5) : Mix(tiles[i], Rgb{0, 0, 0}, (y - 160) / 100.0);
        img.Set(x, y, Argb(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
      }
  }
  FillShape(img, Ellipse(100, 176, 6, 7), Rgb{200, 200, 210});
  FillShape(img, Ellipse(100, 176, 3, 4), tiles[2]);
  for (int y = 178; y < 192; ++y)
    for (int x = 92; x < 108; ++x) Paint(img, x, y, Rgb{200, 200, 210}, 1.0);
  // Selection corners: top-left, top-right, bottom-left, bottom-right brackets.
  const Rgb corner{255, 220, 60};
  for (int k = 0; k < 4; ++k) {
    const int x0 = 120 + 20 * (k % 2), y0 = 160 + 20 * (k / 2);
    const bool right = k % 2 == 1, bottom = k / 2 == 1;
    for (int d = 0; d < 16; ++d)
      for (int t = 0; t < 4; ++t) {
        const int hx = right ? x0 + 19 - d : x0 + d, hy = bottom ? y0 + 19 - t : y0 + t;
        const int vx = right ? x0 + 19 - t : x0 + t, vy = bottom ? y0 + 19 - d : y0 + d;
        Paint(img, hx, hy, corner, 1.0);
        Paint(img, vx, vy, corner, 1.0);
      }
  }
  // Value arrows (two frames, pointing left) for the editor's setting rows.
  for (int k = 0; k < 2; ++k) {
    const double x0 = 160 + 40 * k + 8 - 3 * k;
    FillShape(img, Polygon{{x0, 180}, {x0 + 20, 166}, {x0 + 20, 194}}, Rgb{30, 20, 60});
    FillShape(img, Polygon{{x0 + 3, 180}, {x0 + 18, 170}, {x0 + 18, 190}}, Rgb{255, 220, 80});
  }
  Harden(img, 0, 100, 300, 100, 96);
  return img;
}

// ---- pad.png: the pad with its recommended buttons --------------------------------------------------

Image PadPicture() {
  Image img(300, 180, tools::kColorKey);
  // The pad in the cell (0, 0, 300 x 130). The recommended buttons sit where the options screen blinks
  // its cells: face buttons X (left, 202,57), B (right, 252,57), A (bottom, 227,82), Y (top, 227,32), each
  // 30 x 30; LB (27,2) and RB (210,2), 70 x 20; START (149,80), 20 x 10.
  const Rgb body{70, 74, 88}, bodyLight{104, 108, 124}, dark{36, 38, 46};
  FillShape(img, Polygon{{30, 8}, {96, 8}, {96, 20}, {30, 20}}, dark);
  FillShape(img, Polygon{{213, 8}, {278, 8}, {278, 20}, {213, 20}}, dark);
  FillShape(img, Ellipse(29, 26, 3, 3), dark);
  Mask pad(300, 130);
  AddPolygon(pad, Ellipse(72, 70, 62, 52));
  AddPolygon(pad, Ellipse(228, 70, 62, 52));
  AddPolygon(pad, Polygon{{72, 18}, {228, 18}, {228, 110}, {72, 110}});
  AddPolygon(pad, Ellipse(70, 104, 36, 24));
  AddPolygon(pad, Ellipse(230, 104, 36, 24));
  Mask padCut(300, 130);
  AddPolygon(padCut, Ellipse(150, 136, 50, 22));
  Subtract(pad, padCut);
  FillMask(img, Dilate(pad, 2), 0, 0, dark);
  FillMask(img, pad, 0, 0, [&](int, int y) { return Mix(bodyLight, body, y / 130.0); });
  // Shoulder buttons.
  FillShape(img, Polygon{{34, 4}, {92, 4}, {92, 18}, {34, 18}}, Rgb{150, 154, 170});
  FillShape(img, Polygon{{216, 4}, {274, 4}, {274, 18}, {216, 18}}, Rgb{150, 154, 170});
  img.DrawText(56, 8, "LB", Argb(40, 40, 50));
  img.DrawText(239, 8, "RB", Argb(40, 40, 50));
  // The cross pad.
  FillShape(img, Polygon{{58, 40}, {74, 40}, {74, 58}, {92, 58}, {92, 74}, {74, 74}, {74, 92}, {58, 92}, {58, 74}, {40, 74}, {40, 58}, {58, 58}}, dark);
  // Sticks.
  FillShape(img, Ellipse(110, 96, 15, 15), dark);
  FillShape(img, Ellipse(110, 96, 10, 10), Rgb{120, 124, 140});
  FillShape(img, Ellipse(190, 96, 15, 15), dark);
  FillShape(img, Ellipse(190, 96, 10, 10), Rgb{120, 124, 140});
  // BACK and START.
  FillShape(img, Polygon{{126, 80}, {144, 80}, {144, 88}, {126, 88}}, dark);
  FillShape(img, Polygon{{151, 81}, {167, 81}, {167, 89}, {151, 89}}, dark);
  // Face buttons: centres at the blink cells' centres.
  struct Face {
    double x, y;
    Rgb colour;
    const char* label;
  };
  const Face faces[4] = {{217, 72, Rgb{60, 110, 230}, "X"}, {267, 72, Rgb{220, 60, 50}, "B"},
                         {242, 97, Rgb{60, 180, 70}, "A"}, {242, 47, Rgb{230, 190, 40}, "Y"}};
  for (const Face& f : faces) {
    FillShape(img, Ellipse(f.x, f.y, 11, 11), dark);
    FillShape(img, Ellipse(f.x, f.y, 9.5, 9.5), f.colour);
    img.DrawText(static_cast<int>(f.x) - 2, static_cast<int>(f.y) - 3, f.label, Argb(255, 255, 255));
  }
  Harden(img, 0, 0, 300, 130, 128);
  // The blinking cells: a ring for a face button, bars for the shoulders, a small bar for START.
  const Rgb glow{255, 250, 120};
  Mask ring(300, 180);
  AddPolygon(ring, Ellipse(15, 155, 14, 14));
  Mask ringHole(300, 180);
  AddPolygon(ringHole, Ellipse(15, 155, 10, 10));
  Subtract(ring, ringHole);
  FillMask(img, ring, 0, 0, glow);
  for (int y = 140; y < 180; y += 20) {
    for (int x = 40; x < 110; ++x)
      for (int t = 0; t < 20; ++t) {
        const bool edge = x < 43 || x >= 107 || t < 3 || t >= 17;
        if (edge) Paint(img, x, y + t, glow, 1.0);
      }
  }
  for (int y = 170; y < 180; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool edge = x < 2 || x >= 18 || y < 172 || y >= 178;
      if (edge) Paint(img, x, y, glow, 1.0);
    }
  Harden(img, 0, 130, 300, 50, 128);
  return img;
}

}  // namespace

bool GenerateScreenPictures(const std::string& root) {
  return Save(root, "cv_logo.png", StudioLogo()) && Save(root, "title.png", TitlePicture()) &&
         Save(root, "titleback.png", TitleBack()) && Save(root, "select.png", SelectSheet()) &&
         Save(root, "pad.png", PadPicture());
}

}  // namespace datagen
