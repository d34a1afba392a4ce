#include "drawing/app_icon.h"

#include <cassert>

#include "drawing/tiles.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

constexpr int kBezel = 15;  // light grey
constexpr int kScreen = 0;  // black
// The graphics plane's far corner: the icon clears the whole plane.
constexpr int kPlaneRight = 639;
constexpr int kPlaneBottom = 399;

}  // namespace

void DrawAppIcon(int n) {
  assert(n >= kAppIconMinSize && n <= kAppIconMaxSize && "icon size out of range");
  pc98::FilledBox(0, 0, kPlaneRight, kPlaneBottom, kAppIconClear);
  // The screen: as wide as the icon less a small margin, 4:3 as the original monitors showed
  // the picture, centred.
  const int margin = n / 32;
  const int width = n - 2 * margin;
  const int height = (width * 3 + 2) / 4;
  const int top = (n - height) / 2;
  const int bezel = n >= 32 ? n / 32 : 0;
  pc98::FilledBox(margin, top, margin + width - 1, top + height - 1, kBezel);
  pc98::FilledBox(margin + bezel, top + bezel, margin + width - 1 - bezel,
                  top + height - 1 - bezel, kScreen);

  // The tiles: a block spans tile size + 1 pixels (neighbours share an outline), so the can
  // of five is 5 * size + 1 wide and the two rows with their gap 2 * size + 2 + gap high.
  const int inner = width - 2 * bezel;
  const int pad = inner / 12;
  const int size = (inner - 2 * pad - 1) / 5;
  const int gap = size / 3 > 0 ? size / 3 : 1;
  const int left = margin + (width - (5 * size + 1)) / 2;
  const int rows = 2 * (size + 1) + gap;
  const int rowTop = top + (height - rows) / 2;

  TileSize = static_cast<int16_t>(size);
  TileRowRight = static_cast<int16_t>(left + 5 * size);
  TileRowTop = static_cast<int16_t>(rowTop);
  DrawCanOfFive(5, 0);
  TileRowRight = static_cast<int16_t>(left + 2 * size);
  TileRowTop = static_cast<int16_t>(rowTop + size + 1 + gap);
  DrawTileRow(2, false);
}

}  // namespace tile9
