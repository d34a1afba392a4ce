// Draws the 640x400 picture into a window's 32-bit pixels, sharp: every output pixel takes the
// picture pixel under its centre (nearest neighbour), so a whole-number scale repeats each
// pixel exactly; black bars around. No SDL here, so it can be tested on its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontends/layout.h"

namespace window {

using frontends::kPictureHeight;
using frontends::kPictureWidth;
using frontends::Rect;

// `frame` holds colour numbers (platform/frame.h), `colours` their pixel values, `bars` the
// value of the black around the picture. The output is out_w x out_h pixels, `pitch` bytes a
// row. Only rows of the picture that differ are converted: every other output row is a copy.
inline void ScalePicture(const uint8_t* frame, const std::array<uint32_t, 16>& colours,
                         uint32_t bars, const Rect& picture, uint8_t* out, int out_w, int out_h,
                         int pitch) {
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * pitch); };
  const int left = std::clamp(picture.x, 0, out_w);
  const int right = std::clamp(picture.x + picture.w, left, out_w);
  const int top = std::clamp(picture.y, 0, out_h);
  const int bottom = std::clamp(picture.y + picture.h, top, out_h);
  for (int y = 0; y < top; ++y) std::fill_n(row(y), out_w, bars);
  for (int y = bottom; y < out_h; ++y) std::fill_n(row(y), out_w, bars);
  if (left >= right || top >= bottom) {
    for (int y = top; y < bottom; ++y) std::fill_n(row(y), out_w, bars);
    return;
  }
  // The picture column under the centre of each output column.
  std::vector<int> column(right - left);
  for (int x = left; x < right; ++x) {
    column[x - left] = static_cast<int>((2 * int64_t{x - picture.x} + 1) * kPictureWidth /
                                        (2 * int64_t{picture.w}));
  }
  int previous = -1;
  for (int y = top; y < bottom; ++y) {
    uint32_t* line = row(y);
    const int source = static_cast<int>((2 * int64_t{y - picture.y} + 1) * kPictureHeight /
                                        (2 * int64_t{picture.h}));
    if (source == previous) {
      std::memcpy(line, row(y - 1), static_cast<size_t>(out_w) * sizeof(uint32_t));
      continue;
    }
    previous = source;
    std::fill(line, line + left, bars);
    std::fill(line + right, line + out_w, bars);
    const uint8_t* src = frame + static_cast<size_t>(source) * kPictureWidth;
    for (int x = left; x < right; ++x) line[x] = colours[src[column[x - left]] & 15];
  }
}

}  // namespace window
