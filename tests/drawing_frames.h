// Expected pictures for the drawing and drill tests, painted pixel by pixel (independent of the
// graphics primitives), and a whole-frame comparison that names the first wrong pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "drawing/tiles.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace tile9test {

constexpr int kFrameW = pc98::kFrameWidth;
constexpr int kFrameH = pc98::kFrameHeight;

// The drills' tile row: tiles 27 pixels wide, the row's right edge at x 350, its top at y 120.
constexpr int kDrillTileSize = 27;
constexpr int kDrillRowRight = 350;
constexpr int kDrillRowTop = 120;

// Sets the drawing kit's row geometry as the subtraction drills do at their start.
inline void UseDrillTileRow() {
  tile9::TileSize = kDrillTileSize;
  tile9::TileRowRight = kDrillRowRight;
  tile9::TileRowTop = kDrillRowTop;
}

// The graphics plane's pixels, copied.
inline std::vector<uint8_t> PlaneCopy(const pc98::GraphicsPlane& plane) {
  return {plane.Pixels(), plane.Pixels() + kFrameW * kFrameH};
}

struct Frame {
  std::vector<uint8_t> px = std::vector<uint8_t>(kFrameW * kFrameH, 0);

  int At(int x, int y) const { return px[y * kFrameW + x]; }
  void Set(int x, int y, int c) {
    if (x >= 0 && x < kFrameW && y >= 0 && y < kFrameH)
      px[y * kFrameW + x] = static_cast<uint8_t>(c);
  }
  // Inclusive corners, clipped.
  void Fill(int x1, int y1, int x2, int y2, int c) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Set(x, y, c);
    }
  }
  void Outline(int x1, int y1, int x2, int y2, int c) {
    Fill(x1, y1, x2, y1, c);
    Fill(x1, y2, x2, y2, c);
    Fill(x1, y1, x1, y2, c);
    Fill(x2, y1, x2, y2, c);
  }
  // A tile or a block of tiles: light blue with a white outline.
  void TileBox(int x1, int y1, int x2, int y2) {
    Fill(x1, y1, x2, y2, 9);
    Outline(x1, y1, x2, y2, 7);
  }
  // A tile or the can on the drills' row (y 120 to 147).
  void Tile(int x1, int x2) { TileBox(x1, kDrillRowTop, x2, kDrillRowTop + kDrillTileSize); }
};

// Blocks of the row as (x from, x to).
using Blocks = std::vector<std::pair<int, int>>;

// Tiles first to last of the row, one by one, shifted right by `shift`: tile i spans
// x 350 - 27 (i + 1) to 350 - 27 i.
inline Blocks Singles(int first, int last, int shift = 0) {
  Blocks b;
  for (int i = first; i <= last; ++i) {
    const int right = kDrillRowRight - kDrillTileSize * i + shift;
    b.emplace_back(right - kDrillTileSize, right);
  }
  return b;
}

inline Blocks Join(std::initializer_list<Blocks> parts) {
  Blocks all;
  for (const Blocks& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Frame Picture(const Blocks& blocks) {
  Frame f;
  for (const auto& [x1, x2] : blocks) f.Tile(x1, x2);
  return f;
}

// The bounding box of the pixels of one colour; right < left when there are none.
struct Extent {
  int left = kFrameW, right = -1, top = kFrameH, bottom = -1;
  bool operator==(const Extent&) const = default;
};

inline Extent ExtentOf(const uint8_t* px, int colour) {
  Extent e;
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      if (px[y * kFrameW + x] != colour) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

inline std::ostream& operator<<(std::ostream& out, const Extent& e) {
  return out << "x " << e.left << " to " << e.right << ", y " << e.top << " to " << e.bottom;
}

inline testing::AssertionResult SameFrame(const uint8_t* got, const Frame& want) {
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      if (got[y * kFrameW + x] == want.At(x, y)) continue;
      if (wrong++ == 0) firstX = x, firstY = y;
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << wrong << " wrong pixels, the first at (" << firstX << ", " << firstY << "): got "
         << int{got[firstY * kFrameW + firstX]} << ", want " << want.At(firstX, firstY);
}

inline testing::AssertionResult SameFrame(const std::vector<uint8_t>& got, const Frame& want) {
  if (got.size() != want.px.size()) {
    return testing::AssertionFailure() << "frame of " << got.size() << " bytes";
  }
  return SameFrame(got.data(), want);
}

}  // namespace tile9test
