// The window's own icon, for task bars and window switchers that do not take it from the
// desktop entry (a program started from its build folder, or from a terminal).
#pragma once

#include <SDL.h>

namespace window {

// Gives the window the program's icon (drawing/app_icon.h). Where the video driver
// cannot show window icons, nothing happens.
void SetWindowIcon(SDL_Window* window);

}  // namespace window
