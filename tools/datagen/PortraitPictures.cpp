// Hand-drawn (in code) portraits, faces and items. Each character faces the viewer's right, so that the
// left slot shows it turned to the middle and the right slot, which mirrors it, too.
#include "tools/datagen/PortraitPictures.h"

#include <cmath>
#include <vector>

#include "tools/datagen/Painter.h"

namespace datagen {

namespace {

using tools::Image;
using tools::kColorKey;

// The outline colour given to every Outlined call in this file, and the colour of pupils, lashes
// and mouth lines.
constexpr uint32_t kInk = Rgb(36, 28, 40);
constexpr uint32_t kWhite = Rgb(252, 252, 252);
constexpr uint32_t kBlush = Rgb(255, 170, 170);

// ---- Faces shared by the human characters ----------------------------------------------------------------

struct EyeStyle {
  // Iris colour; the pupil, lashes and outline are drawn in ink whatever the iris is.
  uint32_t iris;
  // Base sizes of the eye white. The ink outline ellipse adds 2 to each, and expression 1 scales
  // both by 1.15 first.
  double width = 12, height = 15;  // of the white
  // When set, Eye uses 65% of the height, so Kebiishi's height 14 becomes 9.1. The closed
  // expression 3 returns before this is applied.
  bool narrow = false;             // Kebiishi's stern eyes
};

// An eye at (x, y) looking slightly to the right; `expression` 1 surprised, 2 fierce, 3 closed (laughing).
void Eye(Painter& p, double x, double y, const EyeStyle& s, int expression, bool leftEye) {
  // Expression 3 draws only an upward curve just below the eye's centre and returns, so a laughing
  // face gets no white, iris or lash line.
  if (expression == 3) {  // closed, curved up
    p.Arc(x, y + 4, s.width * 0.8, s.height * 0.55, M_PI * 1.1, M_PI * 1.9, 3.5, kInk);
    return;
  }
  const double h = s.narrow ? s.height * 0.65 : s.height;
  // Surprise (1) enlarges the white by 15% while the iris shrinks to 0.55, giving wide eyes with
  // small irises. Every other value keeps scale 1 and iris 0.8.
  const double grow = expression == 1 ? 1.15 : 1.0;
  // The ink ellipse goes first, 2 larger, and the white over it, so only a 2-unit ink ring is left
  // as the eye's outline. Swapping the two would hide the white.
  p.Ellipse(x, y, s.width * grow + 2, h * grow + 2, kInk);
  p.Ellipse(x, y, s.width * grow, h * grow, kWhite);
  const double irisScale = expression == 1 ? 0.55 : 0.8;
  // Iris, pupil and highlight sit 2.5 right of the white's centre, which turns the gaze to the
  // viewer's right.
  const double ix = x + 2.5;
  p.Ellipse(ix, y + 1, s.width * irisScale, h * irisScale, s.iris);
  // Pupil: half the iris width and 55% of its height, one unit lower than the iris.
  p.Ellipse(ix, y + 2, s.width * irisScale * 0.5, h * irisScale * 0.55, kInk);
  // A small white catch-light up and to the left of the iris, painted after the pupil so it sits
  // on top.
  p.Ellipse(ix - 3, y - 3, 2.8, 3.2, kWhite);
  // upper lash line
  p.Arc(x, y + 2, s.width * grow + 1, h * grow + 1, M_PI * 1.05, M_PI * 1.95, 3.5, kInk);
  (void)leftEye;
}

// Draws a straight brow 22 wide centred on x. The expression moves its inner and outer ends up
// (negative) or down (positive).
void Brow(Painter& p, double x, double y, int expression, bool leftBrow, double thickness, uint32_t colour) {
  double inner = 0, outer = 0;  // vertical offsets of the brow's ends
  switch (expression) {
    case 1: inner = -6; outer = -4; break;  // raised
    // Knitted: the inner end drops 6 and the outer end rises 4, so the brow slants down toward the
    // nose.
    case 2: inner = 6; outer = -4; break;   // knitted
    // Expression 3 lifts the whole brow by 3 without tilting it. Any other value leaves it flat at
    // y.
    case 3: inner = -3; outer = -3; break;
    default: break;
  }
  // Example: a left brow at x 86 with expression 2 runs from (75, y-4) to (97, y+6). A right brow
  // at 134 runs from (145, y-4) to (123, y+6), so both lowered ends meet near the middle.
  const double dir = leftBrow ? 1 : -1;  // the inner end points to the face's middle
  p.Stroke(x - 11 * dir, y + outer, x + 11 * dir, y + inner, thickness, colour);
}

// Expression picks the mouth shape. For any value other than 1 to 3, stern chooses a flat line
// instead of the smile arc.
void Mouth(Painter& p, double x, double y, int expression, bool stern) {
  switch (expression) {
    case 1:  // a round "oh"
      // The ink ellipse is painted before the smaller red one, leaving an ink rim around the open
      // mouth.
      p.Ellipse(x, y + 2, 7, 9, kInk);
      p.Ellipse(x, y + 4, 4.5, 5, Rgb(200, 70, 80));
      break;
    case 2:  // shouting
      // A trapezoid wider at the top in ink, then a white strip for the upper teeth and a red
      // tongue near the bottom.
      p.Polygon({{x - 14, y - 4}, {x + 14, y - 4}, {x + 9, y + 12}, {x - 9, y + 12}}, kInk);
      p.Polygon({{x - 11, y - 2}, {x + 11, y - 2}, {x + 10, y + 2}, {x - 10, y + 2}}, kWhite);
      p.Ellipse(x, y + 9, 6, 3, Rgb(210, 80, 90));
      break;
    case 3:  // laughing
      p.Polygon({{x - 13, y - 3}, {x + 13, y - 3}, {x + 9, y + 7}, {x, y + 11}, {x - 9, y + 7}}, kInk);
      p.Ellipse(x, y + 5, 7, 4, Rgb(220, 90, 100));
      break;
    default:
      if (stern) {
        p.Stroke(x - 9, y, x + 9, y, 3, kInk);
      } else {
        // The arc's centre is 6 above y, and the angles 0.2π..0.8π take its lower part. With y
        // growing downward, the curve bends down into a smile whose lowest point is y+2.
        p.Arc(x, y - 6, 10, 8, M_PI * 0.2, M_PI * 0.8, 3, kInk);
      }
      break;
  }
}

// A blue triangle tip above a round base, with a lighter ellipse inside the base for the drop's
// shine.
void SweatDrop(Painter& p, double x, double y) {
  p.Polygon({{x, y - 12}, {x + 7, y + 2}, {x - 7, y + 2}}, Rgb(60, 120, 200));
  p.Ellipse(x, y + 3, 7.5, 7, Rgb(60, 120, 200));
  p.Ellipse(x, y + 3, 5.5, 5, Rgb(170, 220, 255));
}

// Anger mark on the forehead.
void CrossVein(Painter& p, double x, double y) {
  // Four quarter arcs, each centred 5 off (x, y) on a diagonal, make the four bowed strokes of the
  // mark.
  const uint32_t red = Rgb(220, 40, 50);
  p.Arc(x - 5, y - 5, 5, 5, 0, M_PI / 2, 3, red);
  p.Arc(x + 5, y - 5, 5, 5, M_PI / 2, M_PI, 3, red);
  p.Arc(x - 5, y + 5, 5, 5, -M_PI / 2, 0, 3, red);
  p.Arc(x + 5, y + 5, 5, 5, M_PI, M_PI * 1.5, 3, red);
}

// ---- Kyo: a young agent from the future with a ray gun ----------------------------------------------------

void DrawKyo(Image& img, int expression) {
  // Kyo is painted back to front: later shapes cover earlier ones, so the order of the sections
  // sets the overlaps. For example, the face covers the back hair and the bangs then cover the
  // face.
  Painter p(img);
  const uint32_t hair = Rgb(48, 168, 190), hairDark = Rgb(24, 104, 130), hairLight = Rgb(140, 226, 236);
  const uint32_t skin = Rgb(255, 226, 204), skinShade = Rgb(240, 196, 176);
  const uint32_t jacket = Rgb(240, 244, 252), jacketShade = Rgb(196, 206, 228);
  const uint32_t trim = Rgb(250, 140, 40), suit = Rgb(44, 54, 110);

  // legs and boots
  p.Outlined([&](double g, uint32_t c) {
    // The outward-facing edges of each shape move by g, so one lambda describes both the ink
    // outline and the fill that Outlined paints from it.
    p.Polygon({{76 - g, 540}, {106 + g, 540}, {102 + g, 790}, {80 - g, 790}}, c);
    p.Polygon({{114 - g, 540}, {144 + g, 540}, {140 + g, 790}, {118 - g, 790}}, c);
  }, suit, kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.RoundRect(70 - g, 700 - g, 40 + 2 * g, 118 + 2 * g, 10, c);
    p.RoundRect(112 - g, 700 - g, 40 + 2 * g, 118 + 2 * g, 10, c);
  }, jacket, kInk);
  // Orange bands drawn after the boots sit across their tops.
  p.Rect(70, 700, 40, 8, trim);
  p.Rect(112, 700, 40, 8, trim);
  // body suit
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{72 - g, 250 - g}, {148 + g, 250 - g}, {156 + g, 420}, {150 + g, 560 + g}, {70 - g, 560 + g},
               {64 - g, 420}}, c);
  }, suit, kInk);
  // A dark belt across the suit, with the orange buckle painted over it.
  p.Rect(70, 470, 80, 14, Rgb(30, 36, 80));
  p.RoundRect(100, 468, 20, 18, 4, trim);
  // jacket with orange trim, open at the front
  p.Outlined([&](double g, uint32_t c) {
    // The two jacket halves leave a gap of about 28 to 36 between their inner edges where the suit
    // shows, giving the open front.
    p.Polygon({{54 - g, 262 - g}, {96, 248 - g}, {92, 470 + g}, {50 - g, 480 + g}, {44 - g, 330}}, c);
    p.Polygon({{166 + g, 262 - g}, {124, 248 - g}, {128, 470 + g}, {170 + g, 480 + g}, {176 + g, 330}}, c);
  }, jacket, kInk);
  // Orange trim strips along the inner edge of each jacket half, drawn after the jacket so they
  // sit on it.
  p.Polygon({{88, 252}, {96, 250}, {92, 468}, {84, 470}}, trim);
  p.Polygon({{132, 252}, {124, 250}, {128, 468}, {136, 470}}, trim);
  p.Polygon({{54, 300}, {70, 300}, {68, 470}, {52, 474}}, jacketShade);
  // emblem
  p.Ellipse(150, 300, 9, 9, trim);
  p.Ellipse(150, 300, 5, 5, kWhite);
  // left arm hanging
  p.Outlined([&](double g, uint32_t c) { p.Stroke(50, 280, 36, 430, 30 + 2 * g, c); }, jacket, kInk);
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(36, 446, 14 + g, 16 + g, c); }, skin, kInk);
  // right arm raised, holding the ray gun
  p.Outlined([&](double g, uint32_t c) { p.Path({{166, 280}, {186, 360}, {170, 330}}, 30 + 2 * g, c); },
             jacket, kInk);
  // The forearm, drawn after the upper arm so it overlaps the elbow.
  p.Outlined([&](double g, uint32_t c) { p.Stroke(186, 360, 178, 318, 26 + 2 * g, c); }, jacket, kInk);
  p.Rect(168, 300, 26, 10, trim);
  // the gun, pointing up
  p.Outlined([&](double g, uint32_t c) {
    p.RoundRect(168 - g, 250 - g, 26 + 2 * g, 64 + 2 * g, 8, c);
    p.Polygon({{172 - g, 252}, {190 + g, 252}, {186 + g, 222 - g}, {176 - g, 222 - g}}, c);
  }, Rgb(200, 210, 224), kInk);
  p.Rect(174, 236, 14, 6, trim);
  p.Ellipse(181, 224, 5, 4, Rgb(120, 240, 255));
  // The hand is drawn after the gun, so it covers the grip.
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(180, 318, 15 + g, 14 + g, c); }, skin, kInk);
  // neck
  p.Outlined([&](double g, uint32_t c) { p.Rect(96 - g, 200, 28 + 2 * g, 56, c); }, skin, kInk);
  // collar
  p.Polygon({{84, 244}, {110, 262}, {136, 244}, {136, 254}, {110, 272}, {84, 254}}, trim);

  // back hair
  p.Outlined([&](double g, uint32_t c) {
    // Back hair is painted before the face, so the face and bangs cover most of it and only its
    // rim stays visible.
    p.Ellipse(110, 122, 74 + g, 76 + g, c);
    p.Polygon({{40 - g, 130}, {180 + g, 130}, {176 + g, 218 + g}, {150, 204}, {70, 204}, {44 - g, 218 + g}},
              c);
  }, hairDark, kInk);
  // face
  p.Outlined([&](double g, uint32_t c) {
    p.Ellipse(110, 146, 58 + g, 62 + g, c);
    // The face is an ellipse plus a pointed jaw polygon, outlined together in one pass so their
    // outlines merge.
    p.Polygon({{56 - g, 150}, {164 + g, 150}, {132, 204 + g}, {110, 214 + g}, {88, 204 + g}}, c);
  }, skin, kInk, 2.5);
  // bangs
  p.Outlined([&](double g, uint32_t c) {
    // The bangs' lower edge zigzags between y 98 and 128 to form the fringe tips over the
    // forehead.
    p.Polygon({{44 - g, 150}, {48 - g, 92}, {80, 56 - g}, {130, 50 - g}, {170 + g, 80}, {178 + g, 150},
               {164, 128}, {156, 108}, {146, 126}, {132, 100}, {118, 124}, {104, 98}, {90, 122}, {78, 100},
               {66, 128}, {56, 110}},
              c);
  }, hair, kInk);
  p.Arc(104, 88, 40, 26, M_PI * 1.15, M_PI * 1.6, 5, hairLight);
  // side locks
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{46 - g, 120}, {62 + g, 130}, {60 + g, 200}, {48, 226 + g}, {40 - g, 190}}, c);
    p.Polygon({{174 + g, 120}, {158 - g, 130}, {160 - g, 200}, {172, 226 + g}, {180 + g, 190}}, c);
  }, hair, kInk);
  // headset over the right ear
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(168 - g, 136 - g, 16 + 2 * g, 34 + 2 * g, 6, c); },
             trim, kInk);
  // The headset's antenna, ending in a cyan light.
  p.Stroke(176, 136, 190, 96, 4, kInk);
  p.Ellipse(190, 94, 5, 5, Rgb(120, 240, 255));

  // Only the iris colour is set; the size stays 12 by 15 and narrow stays false.
  const EyeStyle eyes{Rgb(40, 110, 200)};
  // The eyes and brows sit at x 86 and 134, 24 either side of the face's middle at 110.
  Eye(p, 86, 150, eyes, expression, true);
  Eye(p, 134, 150, eyes, expression, false);
  Brow(p, 86, 124, expression, true, 4, hairDark);
  Brow(p, 134, 124, expression, false, 4, hairDark);
  p.Ellipse(74, 176, 9, 5, kBlush);
  p.Ellipse(146, 176, 9, 5, kBlush);
  // A short shaded stroke marks the nose.
  p.Stroke(114, 172, 116, 178, 2.5, skinShade);
  Mouth(p, 112, 194, expression, false);
  // Expression 1 adds a sweat drop by the hair and expression 2 an anger mark on the forehead;
  // expression 0 adds neither.
  if (expression == 1) SweatDrop(p, 168, 104);
  if (expression == 2) CrossVein(p, 150, 70);
}

// ---- Kebiishi: a guard of the old capital ------------------------------------------------------------------

void DrawKebiishi(Image& img, int expression) {
  // Kebiishi is painted back to front as Kyo is, starting with the staff so the body and sleeve
  // cover part of it.
  Painter p(img);
  const uint32_t robe = Rgb(168, 36, 48), robeShade = Rgb(120, 24, 36), robeLight = Rgb(206, 70, 76);
  const uint32_t under = Rgb(246, 240, 226), hakama = Rgb(54, 48, 86), hat = Rgb(28, 26, 32);
  const uint32_t skin = Rgb(240, 204, 168), skinShade = Rgb(214, 170, 136), hair = Rgb(30, 26, 30);
  const uint32_t wood = Rgb(150, 96, 52), woodDark = Rgb(96, 58, 30);

  // staff in the right hand, behind the body
  p.Outlined([&](double g, uint32_t c) { p.Stroke(186, 120, 178, 830, 12 + 2 * g, c); }, wood, kInk);
  p.Stroke(188, 120, 182, 830, 3, woodDark);
  // hakama trousers
  p.Outlined([&](double g, uint32_t c) {
    // The polygon runs down to the feet, back up to the crotch at (110, 620) and down again, which
    // splits the hakama into two legs. The ink stroke on the next line is their seam.
    p.Polygon({{60 - g, 500}, {160 + g, 500}, {184 + g, 812 + g}, {114, 812 + g}, {110, 620}, {106, 812 + g},
               {36 - g, 812 + g}},
              c);
  }, hakama, kInk);
  p.Stroke(110, 620, 110, 810, 3, kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.RoundRect(44 - g, 806 - g, 54 + 2 * g, 26 + 2 * g, 8, c);
    p.RoundRect(122 - g, 806 - g, 54 + 2 * g, 26 + 2 * g, 8, c);
  }, Rgb(80, 60, 40), kInk);
  // robe with wide sleeves
  p.Outlined([&](double g, uint32_t c) {
    // The robe's body, its hem at y 530.
    p.Polygon({{66 - g, 246 - g}, {154 + g, 246 - g}, {176 + g, 330}, {168 + g, 530 + g}, {52 - g, 530 + g},
               {44 - g, 330}},
              c);
  }, robe, kInk);
  p.Outlined([&](double g, uint32_t c) {
    // The left sleeve hangs past the hem down to y 560, with a darker patch inside its lower end.
    p.Polygon({{52 - g, 262 - g}, {20 - g, 430}, {8 - g, 560 + g}, {70 + g, 560 + g}, {74 + g, 330}}, c);
  }, robe, kInk);
  p.Polygon({{28, 470}, {14, 552}, {64, 552}, {68, 470}}, robeShade);
  p.Outlined([&](double g, uint32_t c) {
    // The right sleeve is shorter, ending at 470 where the hand is drawn.
    p.Polygon({{168 + g, 262 - g}, {196 + g, 380}, {200 + g, 470 + g}, {150 - g, 470 + g}, {146 - g, 330}}, c);
  }, robe, kInk);
  // under-robe collar
  p.Polygon({{80, 246}, {110, 300}, {140, 246}, {150, 250}, {110, 320}, {70, 250}}, under);
  p.Path({{80, 246}, {110, 300}, {140, 246}}, 3, kInk);
  // round crest on the chest and a black belt with the sword
  p.Ellipse(138, 360, 14, 14, robeLight);
  p.Ellipse(138, 360, 8, 8, under);
  // The belt in the cap's black, then a black scabbard stroke slanting across it.
  p.Rect(46, 470, 128, 18, hat);
  p.Outlined([&](double g, uint32_t c) { p.Stroke(20, 520, 150, 462, 12 + 2 * g, c); }, hat, kInk);
  // The gold hilt continues from the scabbard toward the right hand.
  p.Outlined([&](double g, uint32_t c) { p.Stroke(150, 462, 196, 442, 9 + 2 * g, c); }, Rgb(220, 190, 90),
             kInk);
  p.Rect(138, 452, 8, 24, Rgb(230, 200, 100));
  // hands
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(180, 470, 15 + g, 14 + g, c); }, skin, kInk);
  // neck
  p.Outlined([&](double g, uint32_t c) { p.Rect(94 - g, 200, 32 + 2 * g, 56, c); }, skin, kInk);

  // face: a squarer jaw
  p.Outlined([&](double g, uint32_t c) {
    p.Ellipse(110, 146, 56 + g, 60 + g, c);
    p.Polygon({{56 - g, 146}, {164 + g, 146}, {154 + g, 196}, {126, 216 + g}, {94, 216 + g}, {66 - g, 196}}, c);
  }, skin, kInk, 2.5);
  // sideburns and the hair under the hat
  p.Polygon({{54, 90}, {166, 90}, {166, 150}, {156, 120}, {64, 120}, {54, 150}}, hair);
  p.Polygon({{54, 120}, {64, 120}, {62, 168}, {54, 160}}, hair);
  p.Polygon({{166, 120}, {156, 120}, {158, 168}, {166, 160}}, hair);
  // the tall black cap, leaning back, with its cord
  p.Outlined([&](double g, uint32_t c) {
    // The cap is drawn after the hair and covers its top.
    p.Polygon({{50 - g, 104 + g}, {56 - g, 58}, {80 - g, 10 - g}, {124 + g, 2 - g}, {150 + g, 30}, {170 + g, 104 + g}},
              c);
  }, hat, kInk);
  p.Arc(112, 70, 40, 40, M_PI * 1.2, M_PI * 1.6, 3, Rgb(70, 70, 84));
  p.Stroke(52, 98, 168, 98, 4, Rgb(70, 70, 84));

  // A brown iris at 12 by 14 with narrow set, so the open eye's height becomes 14 × 0.65 = 9.1.
  const EyeStyle eyes{Rgb(70, 50, 40), 12, 14, true};
  // The portrait expression maps onto Eye's codes: 1 gives 2, 2 gives the closed eye 3, and 0
  // gives 0.
  Eye(p, 86, 150, eyes, expression == 1 ? 2 : (expression == 2 ? 3 : 0), true);
  Eye(p, 134, 150, eyes, expression == 1 ? 2 : (expression == 2 ? 3 : 0), false);
  // Both 0 and 1 use the knitted brow 2, so Kebiishi looks stern even at rest. Only expression 2
  // (laughing) gives the level, lifted brow 3.
  const int browMood = expression == 1 ? 2 : (expression == 2 ? 3 : 2);
  Brow(p, 86, 130, browMood, true, 6, hair);
  Brow(p, 134, 130, browMood, false, 6, hair);
  p.Stroke(112, 168, 116, 180, 3, skinShade);
  // The mouth uses the same mapping as the eyes: 1 shouts and 2 laughs. At 0 the stern flag gives
  // a flat line instead of a smile.
  Mouth(p, 112, 196, expression == 1 ? 2 : (expression == 2 ? 3 : 0), true);
  // Only expression 1 adds the anger mark, at the right of the forehead below the cap.
  if (expression == 1) CrossVein(p, 152, 124);
}

// ---- Molly: a mechanic from the future with a big wrench ---------------------------------------------------

void DrawMolly(Image& img) {
  // Molly has one fixed look with no expression argument: open eyes, level raised brows and a
  // laughing mouth.
  Painter p(img);
  const uint32_t hair = Rgb(236, 118, 168), hairDark = Rgb(184, 70, 120), hairLight = Rgb(255, 190, 214);
  const uint32_t skin = Rgb(255, 232, 214), overalls = Rgb(250, 196, 56), overallsShade = Rgb(214, 156, 30);
  const uint32_t shirt = Rgb(250, 250, 250), metal = Rgb(180, 188, 200), brass = Rgb(196, 148, 64);

  // legs and boots
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{72 - g, 520}, {108 + g, 520}, {104 + g, 760}, {78 - g, 760}}, c);
    p.Polygon({{112 - g, 520}, {148 + g, 520}, {142 + g, 760}, {116 - g, 760}}, c);
  }, overalls, kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.RoundRect(66 - g, 740 - g, 46 + 2 * g, 80 + 2 * g, 12, c);
    p.RoundRect(110 - g, 740 - g, 46 + 2 * g, 80 + 2 * g, 12, c);
  }, Rgb(120, 80, 60), kInk);
  // shirt and overalls
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{70 - g, 248 - g}, {150 + g, 248 - g}, {160 + g, 330}, {154 + g, 470}, {66 - g, 470}, {60 - g, 330}},
              c);
  }, shirt, kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{72 - g, 330 - g}, {148 + g, 330 - g}, {158 + g, 540 + g}, {62 - g, 540 + g}}, c);
  }, overalls, kInk);
  // The overall straps run from the shoulders down to the bib, each ending at a brass button.
  p.Stroke(82, 250, 84, 334, 8, overalls);
  p.Stroke(138, 250, 136, 334, 8, overalls);
  p.Ellipse(84, 334, 5, 5, brass);
  p.Ellipse(136, 334, 5, 5, brass);
  // A bib pocket, with a dark stroke for its opening.
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(90 - g, 370 - g, 40 + 2 * g, 34 + 2 * g, 6, c); },
             overallsShade, kInk);
  p.Stroke(100, 380, 120, 380, 3, kInk);
  // arms: the right one holds the wrench over the shoulder
  p.Outlined([&](double g, uint32_t c) { p.Stroke(62, 270, 50, 420, 24 + 2 * g, c); }, shirt, kInk);
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(50, 432, 13 + g, 14 + g, c); }, skin, kInk);
  p.Outlined([&](double g, uint32_t c) {
    // The wrench's handle and its round head share one outlined pass, so their outlines join.
    p.Stroke(128, 140, 196, 330, 14 + 2 * g, c);
    p.Ellipse(124, 128, 22 + g, 22 + g, c);
  }, metal, kInk);
  // Painting the colour key over the wrench head cuts its jaw opening. The key is also the colour
  // the picture starts with, so the opening shows as background.
  p.Ellipse(120, 120, 10, 10, kColorKey);
  p.Polygon({{112, 108}, {124, 100}, {108, 96}}, kColorKey);
  // The raised right arm is drawn after the wrench, so the sleeve and hand cover the handle's
  // lower end.
  p.Outlined([&](double g, uint32_t c) { p.Path({{158, 270}, {186, 330}, {176, 290}}, 24 + 2 * g, c); }, shirt,
             kInk);
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(180, 290, 13 + g, 13 + g, c); }, skin, kInk);
  // neck
  p.Outlined([&](double g, uint32_t c) { p.Rect(98 - g, 200, 24 + 2 * g, 54, c); }, skin, kInk);

  // buns and back hair
  p.Outlined([&](double g, uint32_t c) {
    // Both buns and the back hair are outlined in one pass, so their outlines join.
    p.Ellipse(56, 70, 28 + g, 28 + g, c);
    p.Ellipse(164, 70, 28 + g, 28 + g, c);
    p.Ellipse(110, 128, 70 + g, 72 + g, c);
  }, hair, kInk);
  p.Arc(56, 70, 18, 18, M_PI * 1.1, M_PI * 1.7, 4, hairLight);
  p.Arc(164, 70, 18, 18, M_PI * 1.3, M_PI * 1.9, 4, hairLight);
  // face
  p.Outlined([&](double g, uint32_t c) {
    p.Ellipse(110, 150, 56 + g, 60 + g, c);
    p.Polygon({{58 - g, 150}, {162 + g, 150}, {130, 204 + g}, {110, 212 + g}, {90, 204 + g}}, c);
  }, skin, kInk, 2.5);
  // bangs
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{48 - g, 150}, {52 - g, 96}, {110, 66 - g}, {168 + g, 96}, {172 + g, 150}, {160, 118}, {140, 124},
               {124, 110}, {108, 126}, {92, 110}, {76, 126}, {60, 118}},
              c);
  }, hair, kInk);
  // goggles on the forehead
  p.Stroke(50, 100, 170, 96, 10, Rgb(110, 70, 40));
  // Two goggle lenses on the strap at x 88 and 132. Each is an ink ring, a brass rim, amber glass
  // and a white glint.
  for (const double x : {88.0, 132.0}) {
    p.Ellipse(x, 96, 18, 15, kInk);
    p.Ellipse(x, 96, 15, 12, brass);
    p.Ellipse(x, 96, 11, 9, Rgb(255, 190, 80));
    p.Ellipse(x - 4, 92, 3.5, 3, kWhite);
  }
  // A green iris with a 13 by 15 white; narrow is not set.
  const EyeStyle eyes{Rgb(60, 170, 90), 13, 15};
  Eye(p, 86, 154, eyes, 0, true);
  Eye(p, 134, 154, eyes, 0, false);
  Brow(p, 86, 130, 3, true, 3.5, hairDark);
  Brow(p, 134, 130, 3, false, 3.5, hairDark);
  // Freckles: the first three x values lie left of 100 and go at y 180, the last three at y 182,
  // giving three dots per cheek.
  for (const double x : {66.0, 74.0, 70.0, 146.0, 154.0, 150.0}) p.Ellipse(x, x < 100 ? 180 : 182, 1.8, 1.8, Rgb(210, 140, 110));
  p.Ellipse(72, 178, 9, 5, kBlush);
  p.Ellipse(148, 178, 9, 5, kBlush);
  Mouth(p, 112, 196, 3, false);
}

// ---- A Zakolien, the most common alien ------------------------------------------------------------------------

void DrawAlien(Image& img) {
  // The alien has no expression argument. It is painted back to front: legs, body, arms, collar,
  // then the head.
  Painter p(img);
  const uint32_t green = Rgb(128, 214, 96), greenShade = Rgb(84, 160, 64), greenLight = Rgb(190, 244, 160);
  const uint32_t suit = Rgb(196, 204, 220), suitShade = Rgb(150, 158, 184), collar = Rgb(220, 50, 60);

  // legs
  p.Outlined([&](double g, uint32_t c) {
    p.Stroke(90, 520, 84, 790, 26 + 2 * g, c);
    p.Stroke(130, 520, 136, 790, 26 + 2 * g, c);
  }, suit, kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.Ellipse(80, 800, 24 + g, 14 + g, c);
    p.Ellipse(140, 800, 24 + g, 14 + g, c);
  }, green, kInk);
  // body: a round silver suit
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(110, 400, 64 + g, 150 + g, c); }, suit, kInk);
  // A shade ellipse, then a suit-coloured one shifted right over it, leave a dark crescent on the
  // body's left side.
  p.Ellipse(88, 400, 22, 120, suitShade);
  p.Ellipse(96, 390, 22, 110, suit);
  p.Rect(50, 470, 120, 16, Rgb(90, 90, 120));
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(98 - g, 464 - g, 24 + 2 * g, 28 + 2 * g, 5, c); },
             Rgb(250, 220, 60), kInk);
  // thin arms; the right one waves
  p.Outlined([&](double g, uint32_t c) { p.Path({{56, 300}, {30, 400}, {44, 470}}, 14 + 2 * g, c); }, suit,
             kInk);
  p.Outlined([&](double g, uint32_t c) { p.Path({{164, 300}, {196, 250}, {190, 200}}, 14 + 2 * g, c); }, suit,
             kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.Ellipse(44, 478, 11 + g, 11 + g, c);
    p.Ellipse(190, 190, 12 + g, 12 + g, c);
  }, green, kInk);
  // collar
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(110, 262, 44 + g, 16 + g, c); }, collar, kInk);
  // head: a big bulb narrowing to a small chin
  p.Outlined([&](double g, uint32_t c) {
    // The head is an ellipse joined to a trapezoid that narrows to a small chin at y 248.
    p.Ellipse(110, 120, 78 + g, 82 + g, c);
    p.Polygon({{40 - g, 140}, {180 + g, 140}, {128, 248 + g}, {92, 248 + g}}, c);
  }, green, kInk, 2.5);
  p.Arc(96, 92, 50, 50, M_PI * 1.1, M_PI * 1.5, 8, greenLight);
  // A darker wedge down the right side of the chin.
  p.Polygon({{150, 150}, {176, 150}, {128, 240}, {120, 240}}, greenShade);
  // antennae
  for (const double dir : {-1.0, 1.0}) {
    // Using dir −1 and 1 mirrors each antenna about x 110: the stalk runs from 30 to 52 off the
    // middle, and the ball sits 54 off at y 8.
    p.Outlined([&](double g, uint32_t c) { p.Stroke(110 + 30 * dir, 48, 110 + 52 * dir, 8, 5 + 2 * g, c); },
               greenShade, kInk);
    p.Outlined([&](double g, uint32_t c) { p.Ellipse(110 + 54 * dir, 8, 8 + g, 8 + g, c); },
               Rgb(255, 230, 80), kInk);
  }
  // big black eyes, tilted
  p.Polygon({{50, 130}, {70, 108}, {100, 120}, {98, 150}, {72, 160}}, kInk);
  p.Polygon({{170, 130}, {150, 108}, {122, 120}, {124, 150}, {150, 160}}, kInk);
  p.Ellipse(78, 124, 6, 5, kWhite);
  p.Ellipse(146, 124, 6, 5, kWhite);
  p.Ellipse(90, 142, 2.5, 2.5, kWhite);
  p.Ellipse(158, 142, 2.5, 2.5, kWhite);
  // a little grin
  p.Arc(112, 186, 16, 12, M_PI * 0.15, M_PI * 0.85, 3, kInk);
}

// ---- Items --------------------------------------------------------------------------------------------------

void DrawShovel(Painter& p) {
  // Items are drawn on a square of kItemSize (200) around (100, 100). The shovel handle is a
  // diagonal stroke from the dark grip at the top left to the blade.
  p.Outlined([&](double g, uint32_t c) { p.Stroke(40, 40, 128, 128, 14 + 2 * g, c); }, Rgb(170, 110, 60), kInk);
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(24 - g, 22 - g, 36 + 2 * g, 18 + 2 * g, 8, c); },
             Rgb(60, 60, 70), kInk);
  p.Outlined([&](double g, uint32_t c) {
    p.Polygon({{112 - g, 128}, {128, 112 - g}, {186 + g, 150}, {178 + g, 184 + g}, {150, 188 + g}}, c);
  }, Rgb(190, 200, 210), kInk);
  p.Stroke(132, 134, 170, 170, 4, Rgb(240, 244, 250));
}

void DrawRayGun(Painter& p) {
  // The body, then an orange grip below it, three orange fins and a cyan muzzle at the right end.
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(40 - g, 70 - g, 120 + 2 * g, 46 + 2 * g, 20, c); },
             Rgb(200, 210, 226), kInk);
  p.Outlined([&](double g, uint32_t c) { p.Polygon({{60 - g, 110}, {96 + g, 110}, {84 + g, 170 + g}, {50 - g, 170 + g}}, c); },
             Rgb(250, 140, 40), kInk);
  // Fins at x 100, 114 and 128, each 6 wide.
  for (int k = 0; k < 3; ++k) p.Rect(100 + 14 * k, 74, 6, 38, Rgb(250, 140, 40));
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(166, 93, 14 + g, 14 + g, c); }, Rgb(120, 240, 255), kInk);
  p.Ellipse(162, 89, 4, 4, Rgb(255, 255, 255));
}

void DrawShield(Painter& p) {
  // Six corners on a circle of radius 84 around (100, 100), starting at 30° and 60° apart. With y
  // growing downward, k = 1 gives the bottom corner (100, 184) and k = 4 the top one (100, 16).
  std::vector<Point> hex;
  for (int k = 0; k < 6; ++k) {
    const double a = M_PI / 6 + k * M_PI / 3;
    hex.push_back({100 + 84 * std::cos(a), 100 + 84 * std::sin(a)});
  }
  p.Polygon(hex, Rgb(30, 60, 140));
  std::vector<Point> inner;
  // The inner face is the hexagon scaled by 0.9 toward the centre (radius 75.6), so the dark outer
  // hexagon shows as a rim about 8 wide.
  for (const Point& q : hex) inner.push_back({100 + (q.x - 100) * 0.9, 100 + (q.y - 100) * 0.9});
  p.Polygon(inner, Rgb(120, 200, 255));
  // Repeating inner[0] at the end closes the highlight around all six edges.
  p.Path({inner[0], inner[1], inner[2], inner[3], inner[4], inner[5], inner[0]}, 4, Rgb(230, 250, 255));
  p.Outlined([&](double g, uint32_t c) { p.RoundRect(60 - g, 84 - g, 80 + 2 * g, 34 + 2 * g, 14, c); },
             Rgb(200, 210, 226), kInk);
  p.Ellipse(100, 101, 10, 10, Rgb(250, 140, 40));
}

void DrawTeleporter(Painter& p) {
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(100, 100, 80 + g, 80 + g, c); }, Rgb(80, 40, 140), kInk);
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2;
    // Arc k has radius 62 − 12k (62, 50, 38, 26), starts a quarter turn further on than the last,
    // and spans 4 radians, about 229°. Odd k are lilac and even k are white.
    p.Arc(100, 100, 62 - 12 * k, 62 - 12 * k, a, a + 4.0, 7, k % 2 ? Rgb(200, 150, 255) : Rgb(255, 255, 255));
  }
  p.Ellipse(100, 100, 10, 10, Rgb(255, 255, 255));
}

void DrawFlash(Painter& p) {
  // Twelve rays 30° apart, each from radius 40 to 88. For example, k = 3 runs straight down from
  // (100, 140) to (100, 188).
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    p.Outlined([&](double g, uint32_t c) {
      p.Stroke(100 + 40 * std::cos(a), 100 + 40 * std::sin(a), 100 + 88 * std::cos(a), 100 + 88 * std::sin(a),
               10 + 2 * g, c);
    }, Rgb(255, 220, 90), kInk);
  }
  // The disc of radius 52 is drawn after the rays and covers their inner ends.
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(100, 100, 52 + g, 52 + g, c); }, Rgb(255, 236, 120), kInk);
  p.Ellipse(100, 100, 36, 36, Rgb(255, 250, 220));
  p.Ellipse(86, 86, 10, 10, Rgb(255, 255, 255));
}

void DrawGear(Painter& p) {
  std::vector<Point> teeth;
  // Each 15° step adds two points 0.1 rad either side of its angle, 48 points in all. The radius
  // alternates between 88 (even k) and 70 (odd k), making twelve flat-topped teeth.
  for (int k = 0; k < 24; ++k) {
    const double a = k * M_PI / 12;
    const double r = k % 2 ? 70 : 88;
    teeth.push_back({100 + r * std::cos(a - 0.1), 100 + r * std::sin(a - 0.1)});
    teeth.push_back({100 + r * std::cos(a + 0.1), 100 + r * std::sin(a + 0.1)});
  }
  p.Polygon(teeth, kInk);
  std::vector<Point> inner;
  // The grey fill is the toothed outline scaled by 0.94, leaving an ink border about 5 wide at the
  // tips (88 × 0.06) and 4 at the roots (70 × 0.06).
  for (const Point& q : teeth) inner.push_back({100 + (q.x - 100) * 0.94, 100 + (q.y - 100) * 0.94});
  p.Polygon(inner, Rgb(170, 180, 196));
  p.Ellipse(100, 100, 36, 36, kInk);
  p.Ellipse(100, 100, 32, 32, Rgb(120, 240, 255));
  p.Ellipse(92, 92, 8, 8, Rgb(255, 255, 255));
}

void DrawCannon(Painter& p) {
  p.Outlined([&](double g, uint32_t c) {
    // The barrel is a slanted quadrilateral pointing up to the right, with a cyan muzzle ellipse
    // at its top end.
    p.Polygon({{30 - g, 120 + g}, {150 + g, 40 - g}, {176 + g, 76 + g}, {56 + g, 156 + g}}, c);
  }, Rgb(90, 100, 130), kInk);
  p.Outlined([&](double g, uint32_t c) { p.Ellipse(164, 58, 18 + g, 24 + g, c); }, Rgb(120, 240, 255), kInk);
  p.Stroke(60, 110, 150, 50, 5, Rgb(150, 160, 190));
  // Two wooden wheels at x 50 and 120, each with a dark hub.
  for (const double x : {50.0, 120.0}) {
    p.Outlined([&](double g, uint32_t c) { p.Ellipse(x, 160, 26 + g, 26 + g, c); }, Rgb(150, 96, 52), kInk);
    p.Ellipse(x, 160, 8, 8, kInk);
  }
}

void DrawRiceBall(Painter& p) {
  p.Outlined([&](double g, uint32_t c) {
    // A rounded triangle of rice with a wider outline (3), then a dark seaweed band over its lower
    // middle.
    p.Polygon({{100, 24 - g}, {176 + g, 150}, {168 + g, 176 + g}, {32 - g, 176 + g}, {24 - g, 150}}, c);
  }, Rgb(252, 252, 246), kInk, 3);
  p.Outlined([&](double g, uint32_t c) { p.Rect(64 - g, 112 - g, 72 + 2 * g, 66 + 2 * g, c); },
             Rgb(30, 50, 40), kInk);
  p.Ellipse(70, 90, 3, 3, Rgb(200, 200, 190));
  p.Ellipse(128, 80, 3, 3, Rgb(200, 200, 190));
}

void DrawScroll(Painter& p) {
  p.Outlined([&](double g, uint32_t c) { p.Rect(36 - g, 44 - g, 128 + 2 * g, 112 + 2 * g, c); },
             Rgb(246, 232, 196), kInk);
  // the capital's grid of streets
  for (int k = 0; k < 5; ++k) {
    // Five vertical streets at x 50, 75, 100, 125 and 150, and five horizontal ones at y 60, 81,
    // 102, 123 and 144.
    p.Stroke(50 + 25 * k, 56, 50 + 25 * k, 144, 3, Rgb(170, 130, 90));
    p.Stroke(48, 60 + 21 * k, 152, 60 + 21 * k, 3, Rgb(170, 130, 90));
  }
  p.Ellipse(112, 100, 9, 9, Rgb(220, 40, 50));
  for (const double x : {30.0, 170.0}) {
    // Rollers at x 30 and 170 are drawn last, so they cover the paper's left and right edges.
    p.Outlined([&](double g, uint32_t c) { p.RoundRect(x - 10 - g, 34 - g, 20 + 2 * g, 132 + 2 * g, 8, c); },
               Rgb(150, 40, 50), kInk);
  }
}

}  // namespace

Image MakePortrait(Who who, int expression) {
  // The picture starts filled with the colour key, so anything a drawing function leaves unpainted
  // stays keyed.
  Image img(kPortraitWidth, kPortraitHeight, kColorKey);
  switch (who) {
    // Only Kyo and Kebiishi use the expression. Molly and the alien draw the same picture whatever
    // value is passed.
    case Who::Kyo: DrawKyo(img, expression); break;
    case Who::Kebiishi: DrawKebiishi(img, expression); break;
    case Who::Molly: DrawMolly(img); break;
    case Who::Alien: DrawAlien(img); break;
  }
  return img;
}

// Each call builds a fresh key-filled square and one Painter that the chosen item function draws
// with.
Image MakeItem(int number) {
  Image img(kItemSize, kItemSize, kColorKey);
  Painter p(img);
  switch (number) {
    case 1: DrawShovel(p); break;
    case 2: DrawRayGun(p); break;
    case 3: DrawShield(p); break;
    case 4: DrawTeleporter(p); break;
    case 5: DrawFlash(p); break;
    case 6: DrawGear(p); break;
    case 7: DrawCannon(p); break;
    case 8: DrawRiceBall(p); break;
    // Any number outside 1 to 8, including 9, 0 or a negative, draws the scroll.
    default: DrawScroll(p); break;
  }
  return img;
}

bool WritePortraitPictures(const std::string& folder) {
  // The folder is joined to the file name with no separator, so it must end with one. The && chain
  // stops at the first failed write: later files are skipped and false is returned.
  bool ok = tools::WritePng(folder + "tachie_kyo.png", MakePortrait(Who::Kyo));
  ok = ok && tools::WritePng(folder + "tachie_kebiishi.png", MakePortrait(Who::Kebiishi));
  ok = ok && tools::WritePng(folder + "tachie_molly.png", MakePortrait(Who::Molly));
  ok = ok && tools::WritePng(folder + "tachie_alien1.png", MakePortrait(Who::Alien));
  // A face overlay is the top of the same portrait drawn with another expression.
  for (int e = 1; e <= 2; ++e) {
    const std::string n = std::to_string(e);
    // Cut(0, 0, 220, 240) keeps the top 240 of the 840 rows at full width, so the overlay holds
    // the head drawn with expression e.
    ok = ok && tools::WritePng(folder + "face_kyo" + n + ".png",
                               MakePortrait(Who::Kyo, e).Cut(0, 0, kPortraitWidth, kFaceHeight));
    ok = ok && tools::WritePng(folder + "face_kebiishi" + n + ".png",
                               MakePortrait(Who::Kebiishi, e).Cut(0, 0, kPortraitWidth, kFaceHeight));
  }
  // Items 1 to 9 are written as item_1.png to item_9.png; number 9 reaches MakeItem's default and
  // becomes the scroll.
  for (int k = 1; k <= 9; ++k) {
    ok = ok && tools::WritePng(folder + "item_" + std::to_string(k) + ".png", MakeItem(k));
  }
  return ok;
}

}  // namespace datagen
