// The real SDL back end in a real window, on an X server of the test's own (Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "XvfbServer.h"
#include "platform/Backend.h"
#include "platform/Platform.h"

// The real window loads X11, D-Bus and GL driver libraries that leak and are unloaded before the leak check,
// so their leaks cannot even be attributed; our own code is leak-checked by every other test program.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using window_test::XvfbServer;

void UseRealBackendOn(const XvfbServer& server) {
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::InstallBackend(nullptr);  // the real back end
}

// One pixel of the window's surface, where the presented picture goes, as 0xRRGGBB.
uint32_t ShownPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xDEADBEEF;
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel,
              surface->format->BytesPerPixel);
  uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// Pumps the window's messages until its surface has the size asked for (the server answers a resize
// with an event). The limit only ends a wait for an answer that never comes, however busy the machine.
bool PumpUntilSurfaceIs(SDL_Window* window, int w, int h) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    PumpMessages();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && surface->w == w && surface->h == h) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(RealWindowTest, OpensAn800By600WindowWithItsTitleAndSwitchesToFullScreen) {
  XvfbServer server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";
  UseRealBackendOn(server);

  // The title is code page 932 text; a Japanese title must arrive in UTF-8.
  SetWindowTitle("Kuruvane - \x83\x66\x83\x82");  // "デモ"
  ChangeWindowMode(1);
  ASSERT_EQ(StartPlatform(), 0);
  auto* window = static_cast<SDL_Window*>(QueryWindowHandle());
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Kuruvane - \xE3\x83\x87\xE3\x83\xA2");

  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(PresentFrame(), 0);
  }
  ChangeWindowMode(0);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  ChangeWindowMode(1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

  // The clock is monotonic and the pacing wait reaches its deadline.
  const int64_t start = ReadMicrosecondClock(0);
  WaitUntilMicroseconds(start + 5000);
  EXPECT_GE(ReadMicrosecondClock(0), start + 5000);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(PumpMessages(), -1) << "a closed window is reported";
  ShutdownPlatform();
}

// The picture goes into the window's own surface: 1:1 in the 800 x 600 window, fitted with its aspect
// kept and black bars in a larger one (whole multiples sharp, others filtered), and, in full screen
// without a window manager, fitted to the window's real size rather than to the desktop's.
TEST(RealWindowTest, ThePictureIsFittedToTheWindowsRealSize) {
  XvfbServer server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb could not start (package xvfb)";
  UseRealBackendOn(server);
  ChangeWindowMode(1);
  ASSERT_EQ(StartPlatform(), 0);
  auto* window = static_cast<SDL_Window*>(QueryWindowHandle());
  ASSERT_NE(window, nullptr);
  // Grey picture, a blue 100-pixel box at the top left and a red one at the bottom right.
  SelectDrawTarget(kBackBuffer);
  PaintFilledRectangle(0, 0, 800, 600, MakeColor(80, 80, 80));
  PaintFilledRectangle(0, 0, 100, 100, MakeColor(0, 0, 255));
  PaintFilledRectangle(700, 500, 800, 600, MakeColor(255, 0, 0));
  constexpr uint32_t kGrey = 0x505050, kBlue = 0x0000FF, kRed = 0xFF0000, kBlack = 0;

  struct Point {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    const char* what;
    int width, height;  // 0: the window as it is
    std::vector<Point> points;
  };
  const Case cases[] = {
      {"the 800 x 600 window shows the picture 1:1", 0, 0,
       {{0, 0, kBlue}, {99, 99, kBlue}, {100, 100, kGrey}, {699, 499, kGrey}, {700, 500, kRed}, {799, 599, kRed}}},
      {"twice the size: every pixel doubled", 1600, 1200,
       {{199, 199, kBlue}, {200, 200, kGrey}, {1399, 999, kGrey}, {1400, 1000, kRed}, {1599, 1199, kRed}}},
      {"a wider window: 1:1 between bars", 1000, 600,
       {{99, 300, kBlack}, {100, 0, kBlue}, {199, 99, kBlue}, {200, 100, kGrey}, {899, 599, kRed}, {900, 300, kBlack}}},
      {"1.25 times: filtered, the corners keep their colours", 1000, 750,
       {{0, 0, kBlue}, {120, 120, kBlue}, {500, 375, kGrey}, {999, 749, kRed}, {880, 630, kRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.width > 0) {
      SDL_SetWindowSize(window, c.width, c.height);
      ASSERT_TRUE(PumpUntilSurfaceIs(window, c.width, c.height));
    }
    EXPECT_EQ(PresentFrame(), 0);
    for (const Point& p : c.points) {
      EXPECT_EQ(ShownPixel(window, p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
  }

  // Back to 800 x 600, then full screen with no window manager to resize the window: SDL takes it to have
  // the desktop's size, but it stays 800 x 600, so the picture stays 1:1 at the top left.
  SDL_SetWindowSize(window, 800, 600);
  ASSERT_TRUE(PumpUntilSurfaceIs(window, 800, 600));
  ChangeWindowMode(0);
  ASSERT_TRUE(PumpUntilSurfaceIs(window, 1024, 768)) << "SDL's idea of the full-screen window";
  EXPECT_EQ(PresentFrame(), 0);
  for (const Point& p : {Point{99, 99, kBlue}, Point{100, 100, kGrey}, Point{700, 500, kRed}, Point{799, 599, kRed}}) {
    EXPECT_EQ(ShownPixel(window, p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
  }
  ShutdownPlatform();
}

}  // namespace
