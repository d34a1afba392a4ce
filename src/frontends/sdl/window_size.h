// The size a window really has on the screen.
#pragma once

#include <SDL.h>

namespace window {

// The window's size in its pixels as the display server has it; false when the server cannot
// be asked (a video driver other than X11), and then SDL's own figure holds. SDL's figure
// follows what it asked for: under an X server without a window manager, a full-screen request
// sets it to the screen's size while the window keeps its old one.
bool ServerWindowSize(SDL_Window* window, int& w, int& h);

}  // namespace window
