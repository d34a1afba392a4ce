/*
 * Asks the X server for a window's size through the handles SDL gives out; without X11 support it
 * just returns false.
 */
#include "frontends/sdl/window_size.h"

#include <SDL_syswm.h>

#if defined(TILE9_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace window {

bool ServerWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(TILE9_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  w = attributes.width;
  h = attributes.height;
  return true;
#else
  (void)window;
  (void)w;
  (void)h;
  return false;
#endif
}

}  // namespace window
