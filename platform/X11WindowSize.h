// The size an SDL window really has on an X server, for the SDL back end.
#pragma once

struct SDL_Window;

namespace platform {

// Asks the X server for the window's size. SDL takes a full-screen window to have the desktop's size, but
// without a window manager (a kiosk X session) nothing resizes it, and it stays as it was. False when the
// window is not an X window or the server cannot tell.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

}  // namespace platform
