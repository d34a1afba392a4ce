// tile9-icongen OUTDIR: draws the program's icon (drawing/app_icon.h) at every size of
// the hicolor theme that it ships, into OUTDIR/NxN/apps/tile9.png.
// tile9-icongen --web OUTDIR: the web page's installed-app icons, into OUTDIR: icon-192.png,
// icon-512.png (the 256 icon, each pixel doubled: the graphics plane holds no larger one) and
// icon-maskable-512.png (the icon on black, inside the middle circle that every launcher's
// mask keeps, 80% of the width).
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "drawing/app_icon.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "pngout/png_writer.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kBlack = 0;
// The largest square inside the maskable icon's safe circle (0.8 x 512 across) is 289 pixels
// wide; the icon's own drawing at that size, whole.
constexpr int kMaskableSize = 512;
constexpr int kMaskableIcon = 288;

bool Write(const std::string& file, const uint8_t* pixels, int stride, int n, int transparent) {
  if (pngout::WritePng(file, pixels, stride, 0, 0, n, n, transparent)) return true;
  std::cerr << "tile9-icongen: cannot write " << file << '\n';
  return false;
}

int Hicolor(pc98::Machine& machine, const std::filesystem::path& out) {
  for (int n : kSizes) {
    tile9::DrawAppIcon(n);
    const std::string size = std::to_string(n);
    const std::filesystem::path dir = out / (size + "x" + size) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string file = (dir / "tile9.png").string();
    if (error) {
      std::cerr << "tile9-icongen: cannot write " << file << '\n';
      return 1;
    }
    if (!Write(file, machine.Graphics().Pixels(), pc98::kFrameWidth, n, tile9::kAppIconClear)) {
      return 1;
    }
  }
  return 0;
}

int Web(pc98::Machine& machine, const std::filesystem::path& out) {
  std::error_code error;
  std::filesystem::create_directories(out, error);
  const uint8_t* plane = machine.Graphics().Pixels();
  tile9::DrawAppIcon(192);
  if (!Write((out / "icon-192.png").string(), plane, pc98::kFrameWidth, 192, tile9::kAppIconClear)) {
    return 1;
  }
  tile9::DrawAppIcon(256);
  std::vector<uint8_t> doubled(512 * 512);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) doubled[y * 512 + x] = plane[(y / 2) * pc98::kFrameWidth + x / 2];
  }
  if (!Write((out / "icon-512.png").string(), doubled.data(), 512, 512, tile9::kAppIconClear)) {
    return 1;
  }
  tile9::DrawAppIcon(kMaskableIcon);
  std::vector<uint8_t> maskable(kMaskableSize * kMaskableSize, kBlack);
  const int at = (kMaskableSize - kMaskableIcon) / 2;
  for (int y = 0; y < kMaskableIcon; ++y) {
    for (int x = 0; x < kMaskableIcon; ++x) {
      const uint8_t c = plane[y * pc98::kFrameWidth + x];
      maskable[(at + y) * kMaskableSize + at + x] = c == tile9::kAppIconClear ? kBlack : c;
    }
  }
  return Write((out / "icon-maskable-512.png").string(), maskable.data(), kMaskableSize,
               kMaskableSize, -1)
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool web = argc == 3 && std::strcmp(argv[1], "--web") == 0;
  if (argc != 2 && !web) {
    std::cerr << "usage: tile9-icongen [--web] OUTDIR\n";
    return 2;
  }
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  return web ? Web(machine, argv[2]) : Hicolor(machine, argv[1]);
}
