// Kept apart from the rest of the back end: Xlib's names (KeyCode, None, Status...) would clash with the
// platform's own.
#include "platform/X11WindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // SDL has loaded libX11 already; it is reached the same way, so the game does not link it.
  static void* const x11 = SDL_LoadObject("libX11.so.6");
  static const auto getAttributes =
      x11 != nullptr ? reinterpret_cast<decltype(&XGetWindowAttributes)>(SDL_LoadFunction(x11, "XGetWindowAttributes"))
                     : nullptr;
  XWindowAttributes attributes;
  if (getAttributes == nullptr || getAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  *width = attributes.width;
  *height = attributes.height;
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace platform
