// The program's icon, for the desktop (drawn into PNGs at build time by tools/icongen) and
// for the window: a small PC-98 screen, 4:3 in a grey bezel, showing seven as the drills
// show it, the can of five and under it two loose tiles, drawn with the drawing kit's tiles.
#pragma once

namespace tile9 {

// The colour number around the screen, which the icon's users make see-through.
inline constexpr int kAppIconClear = 8;
// Sizes from 16 up make sense; the icon must fit the graphics plane.
inline constexpr int kAppIconMinSize = 16;
inline constexpr int kAppIconMaxSize = 400;

// Draws the icon, size x size pixels, at the top left corner of the current machine's
// graphics plane, which it clears to kAppIconClear first. Each size is drawn afresh with the
// tile size that fits it, so the outlines stay one sharp pixel wide. Sets the tile row
// geometry (TileSize, TileRowRight, TileRowTop) as a drill does.
void DrawAppIcon(int size);

}  // namespace tile9
