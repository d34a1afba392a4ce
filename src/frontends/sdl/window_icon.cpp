/*
 * Draws the program's icon with the machine's own graphics, then turns the colour numbers in the
 * plane's top left corner into an RGBA surface for SDL.
 */
#include "frontends/sdl/window_icon.h"

#include <cstdint>

#include "drawing/app_icon.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/palette.h"

namespace window {

namespace {

constexpr int kIconSize = 64;

}  // namespace

void SetWindowIcon(SDL_Window* window) {
  // Drawn on a machine of its own, before the program's machine exists.
  pc98::Machine machine;
  // DrawAppIcon is passed no machine, so the scope has to be in place before it draws.
  pc98::MachineScope scope(machine);
  tile9::DrawAppIcon(kIconSize);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  const uint8_t* plane = machine.Graphics().Pixels();
  for (int y = 0; y < kIconSize; ++y) {
    // Rows are stepped by the surface's pitch in bytes, which may exceed kIconSize * 4.
    auto* row = static_cast<uint8_t*>(icon->pixels) + y * icon->pitch;
    for (int x = 0; x < kIconSize; ++x) {
      const int colour = plane[y * pc98::kFrameWidth + x] & 15;
      const pc98::Rgb c = pc98::ColourRgb(colour);
      uint8_t* out = row + x * 4;
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = colour == tile9::kAppIconClear ? 0 : 255;
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace window
