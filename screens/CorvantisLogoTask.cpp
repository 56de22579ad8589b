// The start-up logo and its hand-over to the title screen; the scene loop builds it for request 1.
#include "screens/CorvantisLogoTask.h"

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/SceneTasks.h"
#include "framework/Sound.h"
#include "platform/Platform.h"
#include "screens/TitleDecorations.h"
#include "screens/TitleScreenTask.h"

namespace {

// The 48 bars sink one after another. The last one reaching zero ends the assembly.
constexpr int kBarCount = 48;
constexpr int kBarsDrawn = 35;  // the others only time the assembly
constexpr int kFullBar = 160;

}  // namespace

// The task is registered on update layer 8 as soon as it is built. No pointer to it is kept here.
void BuildLogoScene(bool straightToTitle) { (new CorvantisLogoTask(straightToTitle))->CharRegist(8); }

CorvantisLogoTask::CorvantisLogoTask(bool straightToTitle) : Character(-1, 144, 200) {
  picture = LoadGraphicFile("./data/graphics/cv_logo.png", 0);
  width = 512;
  height = 160;
  // Every bar starts at its full 160 and loses 12 per update once its turn comes.
  for (int32_t& h : stripHeight) h = kFullBar;
  // When going straight to the title, Assemble and Hold are skipped. The title then follows at
  // frame 20 of Handover.
  phase = straightToTitle ? LogoPhase::Handover : LogoPhase::Assemble;
  drawLayer = 2;
}

CorvantisLogoTask::~CorvantisLogoTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void CorvantisLogoTask::Update() {
  // The phase is recorded before the switch, so a press during Handover does not restart its
  // count. A press in the update that moved into Handover does still apply.
  const int32_t startPhase = phase;
  switch (phase) {
    case LogoPhase::Assemble:
      if (frame == 10) {
        tint[0] = tint[1] = tint[2] = 255;
        PlaySe(SoundEffect::CvLogo);
      } else if (frame >= 11 && frame <= 50) {
        // Over frames 11 to 50 (40 updates), green falls by 148 to 107 and blue by 255 to 0, while
        // red stays 255.
        tint[1] -= 3.7;
        tint[2] -= 6.375;
      }
      for (int i = 0; i < kBarCount; ++i) {
        // Bar i starts sinking once frame passes i, one update after bar i - 1. Bar 47 starts at
        // frame 48 and needs 14 updates (13 × 12 = 156, then a clamp to 0). The hold therefore
        // starts at frame 61.
        if (frame > i) {
          stripHeight[i] -= 12;
          if (stripHeight[i] < 0) stripHeight[i] = 0;
        }
      }
      if (stripHeight[kBarCount - 1] == 0) {
        frame = 0;
        phase = LogoPhase::Hold;
      }
      break;
    case LogoPhase::Hold:
      // After 200 updates of holding, alpha falls 8 per update, going below 0 after 32 updates.
      // The shake's spread, RandomInt(t) - t / 2, grows with each of those updates.
      if (frame > 200) {
        alpha -= 8;
        const int t = frame - 200;
        for (int i = 0; i < 8; ++i) {
          shakeX[i] = RandomInt(t) - t / 2;
          shakeY[i] = RandomInt(t) - t / 2;
        }
        if (alpha < 0) {
          alpha = 0;
          frame = 0;
          phase = LogoPhase::Handover;
        }
      }
      break;
    case LogoPhase::Handover:
      // The title and its background are built on the 20th update of Handover, and this task ends.
      if (frame == 20) {
        RunState.character = Kyo;
        (new TitleScreenTask())->CharRegist(8);
        (new TitleBackTask())->CharRegist(8);
        dead = 1;
      }
      break;
    default:
      break;
  }
  // A skip hides the logo at once and brings the title ten updates later.
  if (startPhase != LogoPhase::Handover && (DecidePressed() || CancelPressed() || StartPressed())) {
    HaltSound(SoundEffect::effectHandles[SoundEffect::CvLogo]);
    drawLayer = 0;
    frame = 10;
    phase = LogoPhase::Handover;
  }
  // The counter advances and the task queues its draw on every update, in every phase.
  ++frame;
  DrawRegist();
}

void CorvantisLogoTask::Draw() {
  SetBlendMode(kBlendAlpha, alpha);
  // Four copies of the logo row at source y 160 are drawn at the current shake offsets, with the
  // fading alpha.
  for (int i = 0; i < 4; ++i) BlitGraphicRect(144 + shakeX[i], 200 + shakeY[i], 0, 160, 512, 160, picture, 1, 0, 0);
  SetBlendMode(kBlendNone, 0);
  for (int i = 0; i < kBarsDrawn; ++i) {
    const int h = stripHeight[i];
    // Each bar keeps its bottom at y 360 and takes the bottom h rows of the source band that ends
    // at y 480. When h = 160, it covers 200 to 360 from source 320 to 480. As h shrinks, the bar
    // sinks.
    BlitGraphicRect(96 + 16 * i, 360 - h, 0, 480 - h, 96, h, picture, 1, 0, 0);
  }
  if (phase == LogoPhase::Assemble) {
    SetBrightness(static_cast<int>(tint[0]), static_cast<int>(tint[1]), static_cast<int>(tint[2]));
    BlitGraphicRect(144, 200, 0, 0, 512, 160, picture, 1, 0, 0);
    // Brightness is reset so draws after this one are not tinted.
    SetBrightness(255, 255, 255);
  }
}
