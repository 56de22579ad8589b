// The title screen's decorations.
#include "screens/TitleDecorations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Has to match the size of the sparkles array declared with the class.
constexpr int kSparkleCount = 200;
// Cloud shapes are drawn until one fits; a generator that keeps repeating itself gets a fixed shape.
constexpr int kRerollTries = 1000;

}  // namespace

// ---- Title logo ------------------------------------------------------------------------------------

TitleLogoTask::TitleLogoTask(GraphicHandle titlePicture, int32_t* state)
    : Character(-1, 130, 30), logoState(state) {
  width = 540;
  height = 270;
  picture = titlePicture;
  drawLayer = 7;
  for (int i = 0; i < kSparkleCount; ++i) MakeSparkle(i, false);
}

void TitleLogoTask::MakeSparkle(int i, bool remade) {
  Sparkle& s = sparkles[i];
  // Remade sparkles are offset by 460, so they come back from beyond the right of the field rather
  // than appearing inside it.
  s.x = RandomInt(460) + (remade ? 460 : 0);
  s.y = RandomInt(180);
  // The index fixes the kind: 140 sparkles use cell 540, 42 use 550, 12 use 560 and 6 use 570;
  // scale is used in Draw as a factor on the blend alpha, not as a size.
  if (i < 140) {
    s.cellX = 540;
    s.scale = (RandomInt(3) + 5) * 0.1;
  } else if (i < 182) {
    s.cellX = 550;
    s.scale = (RandomInt(3) + 7) * 0.1;
  } else if (i < 194) {
    s.cellX = 560;
    s.scale = (RandomInt(2) + 8) * 0.1;
  } else {
    s.cellX = 570;
    s.scale = 1.0;
  }
  // Each tint channel is 255 divided by RandomInt(2) + 1, for example 255 with a divisor of 1 and
  // 127 with 2.
  for (int32_t& c : s.tint) c = 255 / (RandomInt(2) + 1);
}

void TitleLogoTask::Update() {
  switch (phase) {
    case 0:
      // Starting at y 30 and alpha 0, both the one-pixel sinking and the 8.5 alpha steps finish on
      // the 30th update, when the logo reports state 1 to the title.
      if (y < 60) y += 1;
      alpha = std::min(255.0, alpha + 8.5);
      if (static_cast<int>(alpha) >= 255 && y == 60) {
        *logoState = 1;
        phase = 1;
      }
      // The first update builds the shadow and ten clouds, one per side for each y from 0 to 560
      // in steps of 140.
      if (frame == 0) {
        (new TitleLogoShadowTask(picture, &alpha))->CharRegist(8);
        for (int y0 = 0; y0 <= 560; y0 += 140) {
          (new TitleCloudTask(picture, y0, 0))->CharRegist(8);
          (new TitleCloudTask(picture, y0, 1))->CharRegist(8);
        }
      }
      if (frame == 15) (new TitleUfoTask(picture, logoState))->CharRegist(8);
      break;
    case 1:
      // The title sets state 2 on a key press; the logo then rises 3 pixels and loses 51 alpha per
      // update, reaching 0 after five updates.
      if (*logoState == 2) {
        y -= 3;
        alpha = std::max(0.0, alpha - 51);
        if (alpha <= 1) {
          frame = 0;
          phase = 2;
        }
      }
      break;
    case 2:
      // About 20 updates after the fade ends, state 3 tells the title that the menu may appear.
      if (frame > 19) {
        *logoState = 3;
        phase = 3;
      }
      break;
    default:
      break;
  }
  if (phase == 0 || phase == 1) {
    for (int i = 0; i < kSparkleCount; ++i) {
      Sparkle& s = sparkles[i];
      // Speed grows with the cell: 0.25, 0.5, 0.75 or 1.0 pixels per update; a sparkle that
      // reaches x 0 is remade at the right.
      s.x -= s.cellX == 540 ? 0.25 : s.cellX == 550 ? 0.5 : s.cellX == 560 ? 0.75 : 1.0;
      if (s.x <= 0) MakeSparkle(i, true);
    }
  }
  ++frame;
  DrawRegist();
}

void TitleLogoTask::Draw() {
  const int a = static_cast<int>(alpha);
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  SetBlendMode(kBlendAlpha, a);
  // The picture's lower half (source y 280) is drawn before the sparkles and its upper half after
  // them, so the sparkles lie between the two.
  BlitGraphicRect(left, top, 0, 280, 540, 270, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
  // twinkle steps through 0 to 7 once every 4 frames, so an eighth of the sparkles are tinted at a
  // time, each for 4 frames.
  const int twinkle = (frame / 4) % 8;
  for (int i = 0; i < kSparkleCount; ++i) {
    const Sparkle& s = sparkles[i];
    // Sparkles in these two corners of the field are skipped when drawing but still move.
    if ((s.y < 50 && s.x > 220) || (s.y > 160 && s.x < 250)) continue;
    SetBlendMode(kBlendAlpha, static_cast<int>(s.scale * alpha));
    const bool tinted = twinkle == i % 8;
    if (tinted) SetBrightness(s.tint[0], s.tint[1], s.tint[2]);
    // Subtracting (y − 70) × 0.25 slants the field: a sparkle at y 170 is shifted 25 pixels left,
    // one at y 0 17.5 pixels right.
    BlitGraphicRect(static_cast<int>(s.x + 40 + x - (s.y - 70) * 0.25), static_cast<int>(s.y + 70 + y), s.cellX, 50,
                    10, 10, picture, 1, 0, 0);
    if (tinted) SetBrightness(255, 255, 255);
  }
  SetBlendMode(kBlendAlpha, a);
  BlitGraphicRect(left, top, 0, 0, 540, 270, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}

TitleLogoShadowTask::TitleLogoShadowTask(GraphicHandle titlePicture, const double* alphaOfLogo)
    : Character(-1, 130, 110), logoAlpha(alphaOfLogo) {
  picture = titlePicture;
  srcX = 0;
  srcY = 280;
  width = 540;
  height = 270;
  drawLayer = 10;
}

void TitleLogoShadowTask::Update() { DrawRegist(); }

void TitleLogoShadowTask::Draw() {
  // The glow takes a fifth of the logo's alpha, 51 at full, and stays at a fixed place while the
  // logo moves.
  SetBlendMode(kBlendAlpha, static_cast<int>(*logoAlpha / 5));
  BlitGraphicRect(130, 110, 0, 280, 540, 270, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
}

// ---- Clouds ----------------------------------------------------------------------------------------

TitleCloudTask::TitleCloudTask(GraphicHandle titlePicture, int y0, uint8_t sideValue)
    : Character(-1, 0, y0), side(sideValue) {
  picture = titlePicture;
  width = 160;
  height = 60;
  drawLayer = 6;
  Reroll();
}

void TitleCloudTask::Reroll() {
  upperLen = lowerLen = upperStart = lowerStart = 0;
  bool fits = false;
  // Starts must differ and row ends must differ; when 1000 tries all fail, the fixed shape below
  // is used.
  for (int tries = 0; tries < kRerollTries && !fits; ++tries) {
    upperLen = RandomInt(4) + 4;
    lowerLen = RandomInt(4) + 4;
    upperStart = RandomInt(4);
    lowerStart = RandomInt(4);
    fits = upperStart != lowerStart && upperStart + upperLen != lowerStart + lowerLen;
  }
  if (!fits) {
    upperLen = 4;
    lowerLen = 6;
    upperStart = 1;
    lowerStart = 0;
  }
  // spanA and spanB are the cell range shared by both rows; for the fixed shape (cells 1–5 over
  // 0–6) they are 1 and 5.
  spanA = std::max(upperStart, lowerStart);
  spanB = std::min(upperStart + upperLen, lowerStart + lowerLen);
  xShift = RandomInt(160) - 80;
  // The old jitter is removed before the new one is added, so y stays within one jitter of its
  // base instead of drifting.
  y -= yJitter;
  yJitter = RandomInt(80);
  y += yJitter;
}

void TitleCloudTask::Update() {
  y += 0.5;
  // A cloud that passes y 600 goes back 700 pixels above, for example 600.5 to −99.5, with a new
  // shape.
  if (y > 600) {
    y -= 700;
    Reroll();
  }
  ++frame;
  DrawRegist();
}

void TitleCloudTask::DrawRow(int start, int length, int rowY) {
  // The right side mirrors the left across 40 cells of 20 pixels: a row starting at cell 1 with
  // length 4 begins at 700 − xShift.
  const int base = side == 0 ? xShift + 20 * start : 20 * (40 - start - length) - xShift;
  for (int k = 0; k < length; ++k) {
    // End caps use cells 540 and 580 and the inside uses 560; rows have at least four cells, so
    // both caps always show.
    const int cellX = k == 0 ? 540 : k == length - 1 ? 580 : 560;
    BlitGraphicRect(base + 20 * k, rowY, cellX, 60, 20, 20, picture, 1, 0, 0);
  }
}

void TitleCloudTask::Draw() {
  const int top = static_cast<int>(y);
  SetBlendMode(kBlendAlpha, alpha);
  DrawRow(upperStart, upperLen, top);
  DrawRow(lowerStart, lowerLen, top + 30);
  // The 30-pixel middle piece is drawn only when the rows share more than two cells, centred on
  // their shared span; the right side mirrors it from 785.
  if (std::abs(spanA - spanB) > 2) {
    const int middleX = side == 0 ? 10 * (spanA + spanB) - 15 + xShift : 785 - 10 * (spanA + spanB) - xShift;
    BlitGraphicRect(middleX, top + 20, 600, 60, 30, 10, picture, 1, 0, 0);
  }
  SetBlendMode(kBlendNone, 0);
}

// ---- UFO -------------------------------------------------------------------------------------------

TitleUfoTask::TitleUfoTask(GraphicHandle titlePicture, int32_t* state) : Character(-1, 450, -50), logoState(state) {
  picture = titlePicture;
  srcX = 540;
  srcY = 0;
  width = 70;
  height = 50;
  vx = -10;
  vy = 15;
  drawLayer = 8;
}

void TitleUfoTask::Update() {
  // Once the logo leaves, this forces phase 5 on every update, so the UFO climbs and speeds right,
  // up to 15 per update, until it is off the top or the right and dies.
  if (*logoState >= 2) {
    phase = 5;
    frame = 0;
    srcX = 680;
  }
  switch (phase) {
    case 0:
      vx += 0.3;
      // Below y 210 the fall is damped by a tenth per update until it drops under 0.5.
      if (y > homeY + 150) {
        vy *= 0.9;
        if (vy < 0.5) {
          vy = 0;
          drawLayer = 6;  // from behind the title logo to in front of it
          srcX = 680;
          frame = 0;
          phase = 1;
        }
      }
      break;
    case 1:
      // Swings right and upward until x passes 300.
      if (x > 300) {
        frame = 0;
        phase = 2;
      } else {
        vx += 0.4;
        vy -= 0.3;
      }
      break;
    case 2:
      // Above y 140 the climb is damped and the sideways speed eased off; it stops rising once vy
      // is above −0.5.
      if (y < homeY + 80) {
        vy *= 0.9;
        if (vx < 0.5) {
          vx -= 0.2;
        } else {
          vx *= 0.8;
        }
        if (vy > -0.5) {
          vy = 0;
          frame = 0;
          phase = 3;
        }
        if (vy < 1) srcX = 610;
      } else {
        vx += 0.2;
        vy -= 0.4;
      }
      break;
    case 3:
      // vy creeps toward +1 while the UFO drifts back left past x 580; when vx climbs back to 0
      // the hover begins.
      vy = std::min(1.0, vy + 0.06);
      if (x > homeX + 450) {
        vx -= 0.2;
      } else if (vx < 0) {
        vx += 0.2;
        if (vx >= 0) {
          vx = 0;
          frame = 0;
          phase = 4;
        }
      }
      break;
    case 4:
      // Accelerating toward y 60 with speed capped at 1 makes it bob up and down around that line.
      if (y > homeY) {
        vy = std::max(-1.0, vy - 0.06);
      } else {
        vy = std::min(1.0, vy + 0.06);
      }
      break;
    case 5:
      if (vy > -15) vy -= 0.2;
      if (vx < 15) vx += 0.2;
      if (x > 800 || y + 50 < 0) dead = 1;
      break;
    default:
      break;
  }
  // Velocities are applied after the phase logic, so changes made in a phase take effect on the
  // same update.
  x += vx;
  y += vy;
  ++frame;
  DrawRegist();
}

void TitleUfoTask::Draw() {
  BlitGraphicRect(static_cast<int>(x), static_cast<int>(y), srcX, 0, 70, 50, picture, 1, 0, 0);
}

// ---- Background ------------------------------------------------------------------------------------

TitleBackTask::TitleBackTask() : Character(-1, 0, 0) {
  picture = LoadGraphicFile("./data/graphics/titleback.png", 0);
  drawLayer = 14;
}

TitleBackTask::~TitleBackTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void TitleBackTask::Update() {
  if (frame == 0) {
    // Four columns (x0 = 0, 240, 480, 720) of four patterns give sixteen, in two staggered rows
    // near the top and two near the bottom.
    for (int x0 = 0; x0 <= 720; x0 += 240) {
      (new TitleBackMoyoTask(picture, x0, 20))->CharRegist(8);
      (new TitleBackMoyoTask(picture, x0 - 120, -40))->CharRegist(8);
      (new TitleBackMoyoTask(picture, x0, 560))->CharRegist(8);
      (new TitleBackMoyoTask(picture, x0 - 120, 500))->CharRegist(8);
    }
  }
  ++frame;
  DrawRegist();
}

void TitleBackTask::Draw() {
  for (int tileY = 0; tileY < 600; tileY += 60) {
    // Tiles start at x −4, giving 14 columns of 60 pixels and 10 rows.
    for (int tileX = -4; tileX < 800; tileX += 60) BlitGraphicRect(tileX, tileY, 0, 0, 60, 60, picture, 1, 0, 0);
  }
}

TitleBackMoyoTask::TitleBackMoyoTask(GraphicHandle backPicture, int xValue, int yValue)
    : Character(-1, xValue, yValue) {
  picture = backPicture;
  srcX = 220;
  srcY = 0;
  width = 160;
  height = 80;
  // The starting y picks the direction: 300 or less moves right at 0.5, lower moves left.
  vx = yValue <= 300 ? 0.5 : -0.5;
  drawLayer = 13;
}

void TitleBackMoyoTask::Update() {
  x += vx;
  // Wrapping by 960 (screen 800 plus width 160) lets a pattern leave completely before it comes
  // back on the other side.
  if (vx < 0 && x + 160 < 0) x += 960;
  if (vx > 0 && x > 800) x -= 960;
  ++frame;
  DrawRegist();
}

void TitleBackMoyoTask::Draw() {
  BlitGraphicRect(static_cast<int>(x), static_cast<int>(y), 220, 0, 160, 80, picture, 1, 0, 0);
}
