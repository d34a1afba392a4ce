// Where the 640x400 picture sits in a front end's output (the window, the browser page), and
// which text cell an output point falls on. Pure geometry in output pixels, so it can be tested
// on its own.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/frame.h"

namespace frontends {

inline constexpr int kPictureWidth = pc98::kFrameWidth;
inline constexpr int kPictureHeight = pc98::kFrameHeight;
// The original monitors showed the 640x400 picture at 4:3: pixels 1.2 times as tall as wide.
inline constexpr double kTallPixel = 1.2;

enum class Aspect { kSquare, kFourThree };

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest whole-number scale at which the picture fits in avail_w x avail_h, at least 1.
inline int WholeScaleThatFits(int avail_w, int avail_h) {
  return std::max(1, std::min(avail_w / kPictureWidth, avail_h / kPictureHeight));
}

// Square pixels at a whole-number scale, or the largest picture that fits.
enum class Pixels { kFill, kExact };

// Below this share of the largest picture's area, a whole-number scale leaves too much of the
// screen empty (1x on a 1366x768 laptop: a quarter of it).
inline constexpr double kLeastWholeShare = 0.5;

// The picture's rectangle, centred with black bars around it, in an output of out_w x out_h.
// Square pixels: the largest whole-number scale that fits, so every pixel is a sharp square;
// smaller than 1x only when the output is smaller than the picture. With kFill, that scale
// gives way to the largest picture that fits, drawn nearest-neighbour, its rows and columns
// differing by one output pixel, where it would fill less than kLeastWholeShare of it, or
// where it is below `min_sharp` output pixels a pixel, too small to read (a phone's screen of
// three device pixels per CSS pixel). kExact keeps the whole-number scale there. 4:3: the
// largest picture of that shape that fits (its rows cannot all be the same height anyway).
inline Rect PictureRect(int out_w, int out_h, Aspect aspect, Pixels pixels = Pixels::kFill,
                        double min_sharp = 1) {
  double height = aspect == Aspect::kSquare ? kPictureHeight : kPictureHeight * kTallPixel;
  double scale = std::min(out_w / double{kPictureWidth}, out_h / height);
  if (aspect == Aspect::kSquare && scale >= 1) {
    const double whole = std::floor(scale);
    if (pixels == Pixels::kExact ||
        (whole >= min_sharp && whole * whole >= kLeastWholeShare * scale * scale)) {
      scale = whole;
    }
  }
  Rect r;
  r.w = std::max(1, static_cast<int>(std::lround(kPictureWidth * scale)));
  r.h = std::max(1, static_cast<int>(std::lround(height * scale)));
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

struct Cell {
  int row = 0, col = 0;  // 1-based text position
};

// The text cell (8x16 picture pixels) under output point (x, y); false outside the picture.
inline bool CellAt(const Rect& picture, double x, double y, Cell& cell) {
  if (picture.w <= 0 || picture.h <= 0) return false;
  double px = (x - picture.x) * kPictureWidth / picture.w;
  double py = (y - picture.y) * kPictureHeight / picture.h;
  if (px < 0 || py < 0 || px >= kPictureWidth || py >= kPictureHeight) return false;
  cell.col = static_cast<int>(px) / 8 + 1;
  cell.row = static_cast<int>(py) / 16 + 1;
  return true;
}

}  // namespace frontends
