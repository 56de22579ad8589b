// The frame's copy of the off-screen picture onto the back buffer is owed rather than made: the presenter
// shows the picture's own pixels, and whatever reads or draws afterwards sees exactly what a real copy
// would have left.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RendererTestSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

namespace renderer_test {
namespace {

constexpr uint32_t kGrey = 0x505050, kBlue = 0x0000FF, kRed = 0xFF0000;

class BackBufferCopyTest : public RendererTest {
 protected:
  // An off-screen picture, grey with a blue box at the top left, copied onto the back buffer the way the
  // frame loop does it.
  GraphicHandle DrawFrame(uint32_t colour = kGrey) {
    if (offscreen_ == 0) offscreen_ = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
    SelectDrawTarget(offscreen_);
    ClearDrawTarget(nullptr);
    PaintFilledRectangle(0, 0, kScreenWidth, kScreenHeight, colour);
    PaintFilledRectangle(0, 0, 10, 10, kBlue);
    SelectDrawTarget(kBackBuffer);
    StretchGraphic(0, 0, kScreenWidth, kScreenHeight, offscreen_, 0);
    return offscreen_;
  }
  GraphicHandle offscreen_ = 0;
};

TEST_F(BackBufferCopyTest, ThePresenterShowsThePicturesOwnPixelsUntilSomethingNeedsTheCopy) {
  const GraphicHandle offscreen = DrawFrame();
  EXPECT_EQ(platform::PresentedPixels(), platform::GraphicPixels(offscreen, nullptr, nullptr)) << "no copy made";
  EXPECT_EQ(Back(5, 5), kBlue);
  EXPECT_EQ(Back(500, 400), kGrey);
  // Reading made the copy: the back buffer's own pixels, alpha 0, are shown from now on.
  const uint32_t* back = platform::BackBufferPixels();
  EXPECT_EQ(platform::PresentedPixels(), back);
  for (int i = 0; i < kScreenWidth * kScreenHeight; i += 997) ASSERT_EQ(back[i] >> 24, 0u) << i;
}

TEST_F(BackBufferCopyTest, DrawingAfterTheCopyChangesOnlyWhatItDrawsOn) {
  struct Case {
    const char* what;
    void (*after)(GraphicHandle offscreen);
    uint32_t at5, at500;  // the back buffer at (5, 5) and (500, 400) afterwards
  };
  const Case cases[] = {
      {"the next frame clears and draws on the picture", [](GraphicHandle offscreen) {
         SelectDrawTarget(offscreen);
         ClearDrawTarget(nullptr);
         PaintFilledRectangle(0, 0, 800, 600, kRed);
       }, kBlue, kGrey},
      {"a draw on the picture without a clear", [](GraphicHandle offscreen) {
         SelectDrawTarget(offscreen);
         PaintFilledRectangle(0, 0, 800, 600, kRed);
       }, kBlue, kGrey},
      {"a draw on the back buffer lands over the copied picture", [](GraphicHandle) {
         PaintFilledRectangle(400, 300, 600, 500, kRed);
       }, kBlue, kRed},
      {"the picture is released", [](GraphicHandle offscreen) { ReleaseGraphic(offscreen); }, kBlue, kGrey},
      {"the back buffer is cleared", [](GraphicHandle) { ClearDrawTarget(nullptr); }, 0u, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offscreen_ = 0;
    c.after(DrawFrame());
    EXPECT_EQ(Back(5, 5), c.at5);
    EXPECT_EQ(Back(500, 400), c.at500);
    EXPECT_EQ(Back(799, 599), c.at500 == kRed ? kGrey : c.at500);
    const uint32_t* back = platform::BackBufferPixels();
    EXPECT_EQ(back[0] >> 24, 0u) << "the back buffer's alpha stays 0";
    EXPECT_EQ(platform::PresentedPixels(), back);
    platform::ReleaseAllGraphics();
  }
}

TEST_F(BackBufferCopyTest, FramesAfterFramesEachShowTheirOwnPicture) {
  // As the frame loop runs: clear and draw, copy, present; the swap of stores on every clear keeps
  // each frame's picture and never mixes two.
  const uint32_t colours[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  for (uint32_t colour : colours) {
    const GraphicHandle offscreen = DrawFrame(colour);
    const uint32_t* shown = platform::PresentedPixels();
    EXPECT_EQ(shown[500 * kScreenWidth + 500] & 0xFFFFFFu, colour);
    EXPECT_EQ(shown[5 * kScreenWidth + 5] & 0xFFFFFFu, kBlue);
    SelectDrawTarget(offscreen);  // as the loop leaves it
  }
  EXPECT_EQ(Back(500, 400), colours[3]);
}

TEST_F(BackBufferCopyTest, CopiesThatAreNotPlainAreMadeAtOnce) {
  struct Case {
    const char* what;
    void (*draw)(GraphicHandle offscreen);
    uint32_t at500;
  };
  const Case cases[] = {
      {"half strength", [](GraphicHandle o) {
         SetBlendMode(kBlendAlpha, 128);
         StretchGraphic(0, 0, 800, 600, o, 0);
         SetBlendMode(kBlendNone, 0);
       }, 0x282828},
      {"darkened", [](GraphicHandle o) {
         SetBrightness(0, 255, 255);
         StretchGraphic(0, 0, 800, 600, o, 0);
         SetBrightness(255, 255, 255);
       }, 0x005050},
      {"moved by a pixel", [](GraphicHandle o) { StretchGraphic(1, 0, 801, 600, o, 0); }, kGrey},
      {"clipped", [](GraphicHandle o) {
         SetClipRect(0, 0, 400, 600);
         StretchGraphic(0, 0, 800, 600, o, 0);
         SetClipRect(0, 0, 800, 600);
       }, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GraphicHandle offscreen = CreateRenderTarget(kScreenWidth, kScreenHeight, 0);
    SelectDrawTarget(offscreen);
    PaintFilledRectangle(0, 0, kScreenWidth, kScreenHeight, kGrey);
    SelectDrawTarget(kBackBuffer);
    ClearDrawTarget(nullptr);
    c.draw(offscreen);
    EXPECT_NE(platform::PresentedPixels(), platform::GraphicPixels(offscreen, nullptr, nullptr));
    EXPECT_EQ(Back(500, 400), c.at500);
    platform::ReleaseAllGraphics();
  }
}

}  // namespace
}  // namespace renderer_test
