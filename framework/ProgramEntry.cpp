// Start-up, scenes and frames. (Until the scene loop lands: a cleared window with the title.)
#include "framework/ProgramEntry.h"

#include "platform/Platform.h"

int WinMain() {
  EnableLogFile(0);
  SetWindowTitle("Kuruvane - Demo Version");
  SelectScreenMode(800, 600, 16, 60);
  ChangeWindowMode(1);
  if (StartPlatform() == -1) return -1;
  const GraphicHandle offscreen = CreateRenderTarget(800, 600, 0);
  SelectDrawTarget(offscreen);
  int64_t waitEnd = 0;
  while (IsKeyDown(KeyCode::Escape) == 0 && PumpMessages() == 0) {
    ClearDrawTarget(nullptr);
    SelectDrawTarget(kBackBuffer);
    StretchGraphic(0, 0, 800, 600, offscreen, 0);
    PresentFrame();
    SelectDrawTarget(offscreen);
    WaitUntilMicroseconds(waitEnd + 16666);
    waitEnd = ReadMicrosecondClock(0);
  }
  ShutdownPlatform();
  return 0;
}
