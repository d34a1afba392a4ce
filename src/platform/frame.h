// The picture a person sees, as Machine::ComposeFrame writes it and every front end shows it:
// kFrameWidth x kFrameHeight colour numbers 0-15, one byte per pixel, row-major. The graphics
// plane has the same size; the 80x25 text plane's 8x16 cells cover it exactly.
#pragma once

namespace pc98 {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 400;
inline constexpr int kFramePixels = kFrameWidth * kFrameHeight;

}  // namespace pc98
