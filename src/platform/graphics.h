// The 640x400 graphics plane: one colour number 0-15 per pixel, and the drawing primitives.
//
// Conventions, once for every primitive:
// - Coordinates are pixels, origin top left, y downwards. Fractional coordinates are rounded to
//   the nearest whole pixel, halves to the even neighbour (the system's own conversion rule:
//   100.5 -> 100, 101.5 -> 102, -0.5 -> 0).
// - Box corners are inclusive: FilledBox(0, 0, 2, 2, c) paints a 3x3 square; corners may be
//   given in any order.
// - Everything is clipped to the screen; any coordinate, however far outside, is safe, and the
//   visible part is exactly the visible part of the unclipped figure. A NaN coordinate, radius
//   or angle (or an infinite angle) draws nothing.
// - Colours are taken modulo 16.
// - Lines are Bresenham lines with both end points plotted; either direction gives the same
//   pixels.
// - Circles use the midpoint (Bresenham) algorithm around the rounded centre with the rounded
//   radius (a negative radius draws nothing, 0 one pixel); an arc plots the pixels of that same
//   circle whose angle lies in the arc.
// - Angles are radians, counterclockwise as seen on the screen from 0 pointing right
//   (pi/2 points up). An arc runs counterclockwise from start to end; a start larger than the
//   end passes through 0; start and end 2pi or more apart give the whole circle. The two end
//   points, (cx + r cos a, cy - r sin a) on the rounded circle and rounded, are always plotted,
//   so strokes join.
// - Paint is the classic PAINT: from the seed, every 4-connected pixel that is not the border
//   colour is painted with the fill colour, pixels already in the fill colour included (each
//   pixel is visited once, so it always ends). A seed on the border colour or off the screen
//   paints nothing. It is a scanline fill with an explicit stack: no recursion.
#pragma once

#include <array>
#include <cstdint>

#include "platform/frame.h"

namespace pc98 {

class GraphicsPlane {
 public:
  static constexpr int kWidth = kFrameWidth;
  static constexpr int kHeight = kFrameHeight;

  GraphicsPlane() { Clear(); }

  void Clear(int colour = 0);

  // Callers must stay inside the screen.
  uint8_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  // Clipped.
  void Set(int x, int y, int colour);

  void Line(double x1, double y1, double x2, double y2, int colour);
  void Box(double x1, double y1, double x2, double y2, int colour);
  void FilledBox(double x1, double y1, double x2, double y2, int colour);
  void Circle(double cx, double cy, double radius, int colour);
  void Arc(double cx, double cy, double radius, int colour, double start, double end);
  void Paint(double x, double y, int fill, int border);

  const uint8_t* Pixels() const { return pixels_.data(); }

 private:
  std::array<uint8_t, kWidth * kHeight> pixels_{};
};

// Rounds a coordinate to a whole pixel as every primitive does, saturating far outside the
// int range; NaN gives INT_MIN.
int RoundCoord(double v);

}  // namespace pc98
