/*
 * Turns a frame of one palette index per pixel, stored row by row, into an 8-bit RGB PNG file
 * through libpng, converting and writing one row at a time.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/frame.h"
#include "platform/palette.h"
#include "replay/replay.h"

namespace replay {

bool WritePng(const std::string& path, const uint8_t* frame) {
  constexpr int kW = pc98::kFrameWidth;
  constexpr int kH = pc98::kFrameHeight;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error in the later calls by jumping back to this setjmp, which then returns
  // nonzero and takes the cleanup path.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kW * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const pc98::Rgb c = pc98::ColourRgb(frame[y * kW + x]);
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may show only here.
  return std::fclose(file) == 0;
}

}  // namespace replay
