// tile9-icongen OUTDIR: draws the program's icon with its own drawing kit, at every size of the
// hicolor theme that it ships, into OUTDIR/NxN/apps/tile9.png.
//
// The icon is a small PC-98 screen, 16:10 in a grey bezel, showing seven as the drills show it:
// the can of five, and under it two loose tiles. Each size is drawn afresh on the graphics
// plane with the tile size that fits it, so the outlines stay one sharp pixel wide.
#include <filesystem>
#include <iostream>
#include <string>

#include "drawing/tiles.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "pngout/png_writer.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kClear = 8;   // outside the screen: written as transparent
constexpr int kBezel = 15;  // light grey
constexpr int kScreen = 0;  // black

// Draws the icon of size n x n at the top left corner of the graphics plane.
void DrawIcon(int n) {
  pc98::M().Graphics().Clear(kClear);
  // The screen: as wide as the icon less a small margin, 16:10, centred.
  const int margin = n / 16;
  const int width = n - 2 * margin;
  const int height = (width * 10 + 8) / 16;
  const int top = (n - height) / 2;
  const int bezel = n >= 32 ? n / 32 : 0;
  pc98::FilledBox(margin, top, margin + width - 1, top + height - 1, kBezel);
  pc98::FilledBox(margin + bezel, top + bezel, margin + width - 1 - bezel,
                  top + height - 1 - bezel, kScreen);

  // The tiles: a block spans tile size + 1 pixels (neighbours share an outline), so the can
  // of five is 5 * size + 1 wide and the two rows with their gap 2 * size + 2 + gap high.
  const int inner = width - 2 * bezel;
  const int pad = inner / 10;
  const int size = (inner - 2 * pad - 1) / 5;
  const int gap = size / 3 > 0 ? size / 3 : 1;
  const int left = margin + (n - 2 * margin - (5 * size + 1)) / 2;
  const int rows = 2 * (size + 1) + gap;
  const int rowTop = top + (height - rows) / 2;

  tile9::TileSize = static_cast<int16_t>(size);
  tile9::TileRowRight = static_cast<int16_t>(left + 5 * size);
  tile9::TileRowTop = static_cast<int16_t>(rowTop);
  tile9::DrawCanOfFive(5, 0);
  tile9::TileRowRight = static_cast<int16_t>(left + 2 * size);
  tile9::TileRowTop = static_cast<int16_t>(rowTop + size + 1 + gap);
  tile9::DrawTileRow(2, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tile9-icongen OUTDIR\n";
    return 2;
  }
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  for (int n : kSizes) {
    DrawIcon(n);
    const std::string size = std::to_string(n);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (size + "x" + size) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string file = (dir / "tile9.png").string();
    if (error || !pngout::WritePng(file, machine.Graphics().Pixels(), pc98::kFrameWidth,
                                   0, 0, n, n, kClear)) {
      std::cerr << "tile9-icongen: cannot write " << file << '\n';
      return 1;
    }
  }
  return 0;
}
