/*
 * Turns a rectangle of colour numbers into PNG bytes with libpng and, for the file variants, saves
 * them. The file writers go through EncodePng, which builds the whole PNG in a vector, so no file
 * is opened until encoding has succeeded. WriteRows looks up the palette and hands libpng one row
 * at a time, while EncodePng creates and releases the libpng structs, since an error inside
 * WriteRows jumps straight back to it.
 */
#include "pngout/png_writer.h"

#include <png.h>

#include <cassert>
#include <cstdio>
#include <vector>

#include "platform/frame.h"
#include "platform/palette.h"

namespace pngout {

namespace {

// Called by libpng for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The image's rows into `png`, whose errors longjmp back to the caller.
void WriteRows(png_structp png, png_infop info, const uint8_t* pixels, int stride, int x, int y,
               int w, int h, int transparent, std::vector<png_byte>& row) {
  // The default of -1 gives RGB, three bytes a pixel; 0 to 15 adds an alpha byte.
  const bool alpha = transparent >= 0 && transparent < 16;
  const int channels = alpha ? 4 : 3;
  png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int j = 0; j < h; ++j) {
    const uint8_t* source = pixels + static_cast<size_t>(y + j) * stride + x;
    for (int i = 0; i < w; ++i) {
      const int colour = source[i] & 15;
      const pc98::Rgb c = pc98::ColourRgb(colour);
      png_byte* px = &row[static_cast<size_t>(i) * channels];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      if (alpha) px[3] = colour == transparent ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
}

}  // namespace

bool EncodePng(std::vector<uint8_t>& out, const uint8_t* pixels, int stride, int x, int y, int w,
               int h, int transparent) {
  // The image's height is not passed in, so the caller must keep y + h within it.
  assert(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= stride && "part outside the image");
  out.clear();
  // Before setjmp: a longjmp out of libpng must not skip a destructor.
  std::vector<png_byte> row(static_cast<size_t>(w) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns 0 at first; a later libpng error returns here with another value, and `out` may
  // then hold part of a PNG.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  WriteRows(png, info, pixels, stride, x, y, w, h, transparent, row);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const std::string& path, const uint8_t* pixels, int stride, int x, int y, int w,
              int h, int transparent) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(bytes, pixels, stride, x, y, w, h, transparent)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closes the file even after a short write, and counts a failed close as failure because
  // buffered bytes may reach the disk only then.
  return (std::fclose(file) == 0) && written;
}

bool EncodeScreenPng(std::vector<uint8_t>& out, const uint8_t* frame) {
  return EncodePng(out, frame, pc98::kFrameWidth, 0, 0, pc98::kFrameWidth, pc98::kFrameHeight);
}

bool WriteScreenPng(const std::string& path, const uint8_t* frame) {
  return WritePng(path, frame, pc98::kFrameWidth, 0, 0, pc98::kFrameWidth, pc98::kFrameHeight);
}

}  // namespace pngout
