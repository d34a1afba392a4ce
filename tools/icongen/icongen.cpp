// tile9-icongen OUTDIR: draws the program's icon (drawing/app_icon.h) at every size of
// the hicolor theme that it ships, into OUTDIR/NxN/apps/tile9.png.
#include <filesystem>
#include <iostream>
#include <string>

#include "drawing/app_icon.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "pngout/png_writer.h"

namespace {

// Sides in pixels. Each must fit in the frame, because the icon is read back from the frame's top
// left corner.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tile9-icongen OUTDIR\n";
    return 2;
  }
  pc98::Machine machine;
  // DrawAppIcon is not handed the machine, yet its drawing is read from this one, so the scope
  // must outlive the loop.
  pc98::MachineScope scope(machine);
  for (int n : kSizes) {
    tile9::DrawAppIcon(n);
    const std::string size = std::to_string(n);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (size + "x" + size) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string file = (dir / "tile9.png").string();
    // A directory that already exists is no error. If creating it failed, WritePng is not tried;
    // icons written before a failure stay.
    if (error || !pngout::WritePng(file, machine.Graphics().Pixels(), pc98::kFrameWidth, 0, 0, n,
                                   n, tile9::kAppIconClear)) {
      std::cerr << "tile9-icongen: cannot write " << file << '\n';
      return 1;
    }
  }
  return 0;
}
