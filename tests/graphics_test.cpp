// Graphics plane primitives: rounding, inclusive corners, clipping, arcs and the flood fill.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawing/digit_glyphs.h"

namespace {

using pc98::GraphicsPlane;
using Points = std::vector<std::pair<int64_t, int64_t>>;
using Draw = std::function<void(GraphicsPlane&)>;
using Pixel = std::function<int(int x, int y)>;

// Many cases below write 639 and 399 as the last column and row, so they hold only for a plane of
// 640 by 400.
constexpr int kW = GraphicsPlane::kWidth;
constexpr int kH = GraphicsPlane::kHeight;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Whole-frame comparison that names the first wrong pixel.
testing::AssertionResult SameFrame(const GraphicsPlane& got, const GraphicsPlane& want) {
  // Goes row by row, so the pixel reported is the topmost wrong one, and the leftmost in its row.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (got.At(x, y) != want.At(x, y)) {
        return testing::AssertionFailure() << "first wrong pixel (" << x << ", " << y << "): got "
                                           << int{got.At(x, y)} << ", want " << int{want.At(x, y)};
      }
    }
  }
  return testing::AssertionSuccess();
}

GraphicsPlane FrameOf(const Pixel& pixel) {
  GraphicsPlane plane;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) plane.Set(x, y, pixel(x, y));
  }
  return plane;
}

// The visible part of a point set shifted by (-ox, -oy), in one colour.
GraphicsPlane FrameOf(const Points& points, int64_t ox, int64_t oy, int colour) {
  GraphicsPlane plane;
  for (auto [x, y] : points) {
    // The range is checked in 64 bits before the casts to int, so a point far away is dropped and
    // cannot wrap round onto the screen.
    if (x - ox >= 0 && x - ox < kW && y - oy >= 0 && y - oy < kH) {
      plane.Set(static_cast<int>(x - ox), static_cast<int>(y - oy), colour);
    }
  }
  return plane;
}

// Textbook unclipped Bresenham, walked from the end with the smaller major coordinate.
Points ReferenceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  // On a tie x is the major axis. The major coordinate moves by one at every step and the other
  // only when the error overflows.
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // After the swap the major coordinate only grows, so both directions give the same points: (4,
  // 2)-(0, 0) is walked as (0, 0)-(4, 2). The minor coordinate may still go either way, hence the
  // signed step below.
  if ((xMajor ? x1 > x2 : y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t da = xMajor ? x2 - x1 : y2 - y1;
  const int64_t dm = xMajor ? std::abs(y2 - y1) : std::abs(x2 - x1);
  const int64_t step = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  Points out;
  // The error is kept in units of 1 / (2 * da) and starts at one half, so an exact half steps at
  // once. For (0, 0)-(4, 2), da is 4 and dm 2: the error goes 4, 8 (step, back to 0), 4, 8 (step),
  // which gives y = 0, 1, 1, 2, 2.
  int64_t x = x1, y = y1, err = da;
  for (int64_t i = 0; i <= da; ++i) {
    out.emplace_back(x, y);
    err += 2 * dm;
    const bool minor = err >= 2 * da && da > 0;
    if (minor) err -= 2 * da;
    if (xMajor) {
      ++x;
      if (minor) y += step;
    } else {
      ++y;
      if (minor) x += step;
    }
  }
  return out;
}

// Textbook unclipped midpoint circle.
Points ReferenceCircle(int64_t cx, int64_t cy, int64_t r) {
  Points out;
  // Walks one eighth of the circle, from x = 0 until x passes y, with d telling whether y must
  // drop. For r = 2 it starts at (0, 2) with d = -1, goes to (1, 2) with d = 2, then to (2, 1),
  // where the loop ends.
  int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    // Mirrors the point into all eight octants. Points with x = 0 or x = y come out more than
    // once, which does no harm because FrameOf only sets the same pixel again.
    for (auto [px, py] : {std::pair{x, y}, std::pair{y, x}}) {
      for (int64_t sx : {-1, 1}) {
        for (int64_t sy : {-1, 1}) out.emplace_back(cx + sx * px, cy + sy * py);
      }
    }
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
  return out;
}

// Draws the same figure through screen-sized windows covering the box [x0, x1] x [y0, y1]
// (the figure drawn shifted by the window's origin) and checks each window against the
// reference points.
void ExpectWindowsMatch(const Points& reference, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                        const std::function<void(GraphicsPlane&, int64_t, int64_t)>& draw) {
  // The windows join without gaps, as each starts one screen after the last. The odd offsets of 37
  // and 53 put the window edges across the figure instead of along its box: for y from 0 to 400
  // the windows start at -37 and 363.
  for (int64_t oy = y0 - 37; oy <= y1; oy += kH) {
    for (int64_t ox = x0 - 53; ox <= x1; ox += kW) {
      GraphicsPlane got;
      draw(got, ox, oy);
      // The reference is painted in colour 6, so the draw function must use 6 as well. A failed
      // assertion leaves only this function; a caller's loop goes on with its next figure.
      ASSERT_TRUE(SameFrame(got, FrameOf(reference, ox, oy, 6))) << "window at (" << ox << ", " << oy << ")";
    }
  }
}

// 4-connected pixel regions whose colour is not `colour`.
int RegionsWithout(const GraphicsPlane& plane, int colour) {
  std::vector<bool> seen(kW * kH);
  std::vector<int> stack;
  int regions = 0;
  for (int start = 0; start < kW * kH; ++start) {
    // Pixels are numbered row by row, so pixel i lies at column i % kW and row i / kW. Each unseen
    // pixel of another colour starts a new region, which the stack then marks completely.
    if (seen[start] || plane.Pixels()[start] == colour) continue;
    ++regions;
    seen[start] = true;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % kW, y = i / kW;
      // A neighbour off the screen becomes -1. Without the column tests, the left neighbour of
      // pixel 640 (column 0 of row 1) would be pixel 639, the right end of row 0, and regions
      // would join across the edges.
      for (int n : {x > 0 ? i - 1 : -1, x < kW - 1 ? i + 1 : -1, y > 0 ? i - kW : -1, y < kH - 1 ? i + kW : -1}) {
        if (n >= 0 && !seen[n] && plane.Pixels()[n] != colour) {
          // Marked when pushed and not when popped, so no pixel enters the stack twice.
          seen[n] = true;
          stack.push_back(n);
        }
      }
    }
  }
  return regions;
}

}  // namespace

// --- Rounding -------------------------------------------------------------------------------

TEST(RoundCoordTest, NearestHalvesToEvenSaturating) {
  // Halves go to the even neighbour, so 100.5 falls to 100 and 101.5 rises to 102.
  // 0.49999999999999994 is the double just below one half: adding 0.5 and cutting off the fraction
  // would wrongly give 1. Values beyond int stop at its limits, and NaN gives INT_MIN.
  const struct {
    double v;
    int want;
  } cases[] = {
      {100.5, 100}, {101.5, 102}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {2.5, 2},
      {2.4999999, 2}, {2.5000001, 3}, {-2.6, -3}, {0.49999999999999994, 0}, {7.0, 7},
      {2147483646.5, 2147483646}, {2147483647.0, INT_MAX}, {1e9, 1000000000},
      {-1e9, -1000000000}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {kInf, INT_MAX},
      {-kInf, INT_MIN}, {kNan, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(pc98::RoundCoord(c.v), c.want) << "value " << c.v;
}

// Draws each figure with fractional and with whole coordinates and wants equal frames. In the
// paint case the seed's x of 20.5 must become 20, the wall shared by the two boxes, so nothing is
// painted; rounding up to 21 would fill the right-hand box.
TEST(GraphicsRoundingTest, PrimitivesRoundHalvesToEven) {
  const struct {
    const char* name;
    Draw draw;
    Draw same;  // the same figure in whole pixels
  } cases[] = {
      {"box corners", [](auto& g) { g.FilledBox(10.5, 11.5, 20.5, 21.5, 3); },
       [](auto& g) { g.FilledBox(10, 12, 20, 22, 3); }},
      {"negative half", [](auto& g) { g.FilledBox(-0.5, -0.5, 1.5, 0.5, 3); },
       [](auto& g) { g.FilledBox(0, 0, 2, 0, 3); }},
      {"line ends", [](auto& g) { g.Line(100.5, 7.5, 201.5, 50.5, 4); },
       [](auto& g) { g.Line(100, 8, 202, 50, 4); }},
      {"circle centre and radius", [](auto& g) { g.Circle(100.5, 101.5, 20.5, 5); },
       [](auto& g) { g.Circle(100, 102, 20, 5); }},
      {"arc centre and radius", [](auto& g) { g.Arc(300.5, 200.5, 31.5, 5, 0.5, 2.5); },
       [](auto& g) { g.Arc(300, 200, 32, 5, 0.5, 2.5); }},
      {"paint seed", [](auto& g) { g.Box(10, 10, 20, 20, 1); g.Box(20, 10, 30, 20, 1); g.Paint(20.5, 15, 2, 1); },
       [](auto& g) { g.Box(10, 10, 20, 20, 1); g.Box(20, 10, 30, 20, 1); g.Paint(20, 15, 2, 1); }},
  };
  for (const auto& c : cases) {
    GraphicsPlane got, want;
    c.draw(got);
    c.same(want);
    EXPECT_TRUE(SameFrame(got, want)) << c.name;
  }
}

// --- Boxes, lines and circles on the screen --------------------------------------------------

TEST(GraphicsShapeTest, CornersAndEndPointsAreInclusive) {
  // The wanted frames are written as rules on x and y, independent of the drawing code. Corners
  // may come in any order, both ends count, and colours wrap modulo 16: 18 becomes 2 and -1
  // becomes 15.
  const struct {
    const char* name;
    Draw draw;
    Pixel want;
  } cases[] = {
      {"3x3 filled box", [](auto& g) { g.FilledBox(0, 0, 2, 2, 5); },
       [](int x, int y) { return x <= 2 && y <= 2 ? 5 : 0; }},
      {"corners in any order", [](auto& g) { g.FilledBox(639, 399, 637, 398, 5); },
       [](int x, int y) { return x >= 637 && y >= 398 ? 5 : 0; }},
      {"one-pixel box", [](auto& g) { g.FilledBox(7, 9, 7, 9, 1); },
       [](int x, int y) { return x == 7 && y == 9 ? 1 : 0; }},
      {"box outline", [](auto& g) { g.Box(30, 20, 10, 25, 7); },
       [](int x, int y) {
         // The corners were given as (30, 20) and (10, 25), so the rule uses them sorted: x from
         // 10 to 30 and y from 20 to 25.
         const bool in = x >= 10 && x <= 30 && y >= 20 && y <= 25;
         return in && (x == 10 || x == 30 || y == 20 || y == 25) ? 7 : 0;
       }},
      {"screen-sized outline", [](auto& g) { g.Box(0, 0, 639, 399, 2); },
       [](int x, int y) { return x == 0 || x == 639 || y == 0 || y == 399 ? 2 : 0; }},
      {"horizontal line", [](auto& g) { g.Line(10, 4, 3, 4, 6); },
       [](int x, int y) { return y == 4 && x >= 3 && x <= 10 ? 6 : 0; }},
      {"vertical line", [](auto& g) { g.Line(5, 399, 5, 390, 6); },
       [](int x, int y) { return x == 5 && y >= 390 ? 6 : 0; }},
      {"single-point line", [](auto& g) { g.Line(8, 8, 8, 8, 6); },
       [](int x, int y) { return x == 8 && y == 8 ? 6 : 0; }},
      {"colour modulo 16", [](auto& g) { g.FilledBox(0, 0, 1, 0, 18); g.Set(5, 5, -1); },
       [](int x, int y) { return y == 0 && x <= 1 ? 2 : (x == 5 && y == 5 ? 15 : 0); }},
  };
  for (const auto& c : cases) {
    GraphicsPlane got;
    c.draw(got);
    EXPECT_TRUE(SameFrame(got, FrameOf(c.want))) << c.name;
  }
}

// The points are written out by hand, so they check Line without leaning on ReferenceLine. In (0,
// 0)-(5, 1) the error starts at 5 and grows by 2 a step; it reaches 10 at the third step, so y
// becomes 1 at x = 3.
TEST(GraphicsShapeTest, BresenhamPixelsOfShortLines) {
  const struct {
    int x1, y1, x2, y2;
    Points want;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},   // halves step towards the far end
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},   // and either direction agrees
      {0, 0, 5, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {10, 10, 11, 15, {{10, 10}, {10, 11}, {10, 12}, {11, 13}, {11, 14}, {11, 15}}},
      {2, 5, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
  };
  for (const auto& c : cases) {
    GraphicsPlane got;
    got.Line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_TRUE(SameFrame(got, FrameOf(c.want, 0, 0, 3)))
        << "line (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
  }
}

TEST(GraphicsShapeTest, LinesAreTheSameInBothDirections) {
  std::mt19937 rng(7);
  // The ranges reach 100 pixels or more past each edge, so clipped lines are compared as well as
  // whole ones. A clipped line must still give the same pixels from either end.
  std::uniform_int_distribution<int> x(-100, 740), y(-100, 500);
  for (int i = 0; i < 200; ++i) {
    const int x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
    GraphicsPlane forth, back;
    forth.Line(x1, y1, x2, y2, 1);
    back.Line(x2, y2, x1, y1, 1);
    ASSERT_TRUE(SameFrame(back, forth)) << "(" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
  }
}

TEST(GraphicsShapeTest, SmallCircles) {
  const struct {
    int r;
    Points want;
  } cases[] = {
      {0, {{0, 0}}},
      {1, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
      {2, {{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2},
           {2, 1}, {-2, 1}, {2, -1}, {-2, -1}}},
  };
  for (const auto& c : cases) {
    GraphicsPlane got;
    got.Circle(50, 60, c.r, 4);
    // The points are relative to the centre. FrameOf subtracts its origin, so passing (-50, -60)
    // moves them to (50, 60), where the circle is drawn.
    EXPECT_TRUE(SameFrame(got, FrameOf(c.want, -50, -60, 4))) << "radius " << c.r;
  }
}

// --- Clipping -------------------------------------------------------------------------------

TEST(GraphicsClipTest, SetOutsideTheScreenWritesNothing) {
  GraphicsPlane got;
  // Each coordinate needs its own check. With pixels numbered row by row, (-1, 400) gives 400 *
  // 640 - 1 = 255999, the number of the last pixel, and (640, 0) gives the first pixel of row 1,
  // so a test of the number alone would let both through.
  for (auto [x, y] : Points{{-1, 0}, {640, 0}, {0, -1}, {0, 400}, {-1, 400}, {639, -1}, {INT_MIN, INT_MAX}}) {
    got.Set(static_cast<int>(x), static_cast<int>(y), 9);
  }
  EXPECT_TRUE(SameFrame(got, GraphicsPlane()));
}

TEST(GraphicsClipTest, ClippedLinesMatchTheUnclippedWalk) {
  std::mt19937 rng(11);
  // The ranges go well beyond the screen on all sides, so lines enter and leave a window through
  // any edge.
  std::uniform_int_distribution<int64_t> x(-1300, 1900), y(-900, 1300);
  for (int i = 0; i < 40; ++i) {
    const int64_t x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
    SCOPED_TRACE("line (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) + ", " +
                 std::to_string(y2) + ")");
    ExpectWindowsMatch(ReferenceLine(x1, y1, x2, y2), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                       std::max(y1, y2), [&](GraphicsPlane& g, int64_t ox, int64_t oy) {
                         // Only the end points are shifted, so Line has to clip for itself. The
                         // pixels must stay those of the full line: starting the walk afresh at
                         // the point where it enters the window would lose the error built up
                         // before it and could move some steps by a pixel.
                         g.Line(double(x1 - ox), double(y1 - oy), double(x2 - ox), double(y2 - oy), 6);
                       });
  }
}

TEST(GraphicsClipTest, ClippedCirclesMatchTheUnclippedWalk) {
  std::mt19937 rng(5);
  // Radii up to 1000 make circles larger than the screen, so a window may hold only a piece of the
  // curve, or lie inside the circle and hold nothing.
  std::uniform_int_distribution<int64_t> c(-600, 1200), radius(1, 1000);
  for (int i = 0; i < 30; ++i) {
    const int64_t cx = c(rng), cy = c(rng), r = radius(rng);
    SCOPED_TRACE("circle (" + std::to_string(cx) + ", " + std::to_string(cy) + ") r " + std::to_string(r));
    ExpectWindowsMatch(ReferenceCircle(cx, cy, r), cx - r, cy - r, cx + r, cy + r,
                       [&](GraphicsPlane& g, int64_t ox, int64_t oy) { g.Circle(double(cx - ox), double(cy - oy), double(r), 6); });
  }
}

// Boxes of every small width, of widths around the fill's word size and its limit, at every
// alignment and across the edges: exactly the pixels inside, filled or framed.
TEST(GraphicsShapeTest, BoxesOfEveryWidthAndPlace) {
  // The starts at -5 and 635 cross the left and right edges, while 639 - w + 1 puts the last
  // column of the box exactly on 639. Since corners are inclusive, the end is x1 + w - 1, and
  // width 1 has both corners on the same column.
  const int widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 27, 28, 63, 64, 65, 400, 511, 512, 513, 639, 640};
  for (int w : widths) {
    for (int x1 : {-5, 0, 1, 3, 7, 100, 639 - w + 1, 635}) {
      const int x2 = x1 + w - 1, y1 = 10, y2 = 37;
      SCOPED_TRACE("box x " + std::to_string(x1) + ".." + std::to_string(x2));
      GraphicsPlane filled, framed;
      filled.FilledBox(x1, y1, x2, y2, 5);
      framed.Box(x1, y1, x2, y2, 5);
      ASSERT_TRUE(SameFrame(filled, FrameOf([&](int x, int y) {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2 ? 5 : 0;
      })));
      // A side that lies off the screen must stay invisible. A box from -5 to 4 shows its right
      // side at 4 and its top and bottom rows, but no left side at column 0.
      ASSERT_TRUE(SameFrame(framed, FrameOf([&](int x, int y) {
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        return inside && (x == x1 || x == x2 || y == y1 || y == y2) ? 5 : 0;
      })));
    }
  }
}

// Circles that fit the screen draw from their radius's kept pixels: the same as the walk.
TEST(GraphicsShapeTest, WholeCirclesOfEveryKeptRadius) {
  for (int64_t r = 1; r <= 200; ++r) {
    // The centres are the middle of the screen and the places where the circle touches the top
    // left or bottom right corner. Radius 200 spans 401 rows and so loses one row at each of the
    // three, which makes it the first radius that needs clipping.
    for (auto [cx, cy] : Points{{320, 200}, {r, r}, {639 - r, 399 - r}}) {
      SCOPED_TRACE("circle (" + std::to_string(cx) + ", " + std::to_string(cy) + ") r " +
                   std::to_string(r));
      GraphicsPlane got;
      got.Circle(double(cx), double(cy), double(r), 6);
      ASSERT_TRUE(SameFrame(got, FrameOf(ReferenceCircle(cx, cy, r), 0, 0, 6)));
    }
  }
}

TEST(GraphicsClipTest, FarAndInvalidCoordinates) {
  // The wanted frame for figures that miss the screen or have a coordinate that is no number.
  const auto none = [](int, int) { return 0; };
  // RoundCoord turns NaN into INT_MIN, a valid coordinate, so the primitives must refuse NaN
  // before they round. The saturated line runs from INT_MIN to INT_MAX, a length that does not fit
  // an int. The huge circle has its leftmost point at x = 320 and bends by far less than a pixel
  // over 400 rows, so it shows as a straight column; the arc from 3.0 to 3.3 contains that point,
  // at pi, and the one from 0 to 1 does not.
  const struct {
    const char* name;
    Draw draw;
    Pixel want;
  } cases[] = {
      {"line across the screen", [](auto& g) { g.Line(-1e9, 200, 1e9, 200, 3); },
       [](int, int y) { return y == 200 ? 3 : 0; }},
      {"line down the screen", [](auto& g) { g.Line(320, 1e9, 320, -1e9, 3); },
       [](int x, int) { return x == 320 ? 3 : 0; }},
      {"far diagonal", [](auto& g) { g.Line(320 - 1e9, 200 - 1e9, 320 + 1e9, 200 + 1e9, 3); },
       [](int x, int y) { return x - y == 120 ? 3 : 0; }},
      {"far steep line", [](auto& g) { g.Line(0, -1e9, 2, 1e9, 3); },
       [](int x, int) { return x == 1 ? 3 : 0; }},
      {"saturated line", [](auto& g) { g.Line(-1e300, 5, kInf, 5, 3); },
       [](int, int y) { return y == 5 ? 3 : 0; }},
      {"line passing by", [](auto& g) { g.Line(-1e9, -10, 1e9, -1e9, 3); }, none},
      {"line with NaN", [](auto& g) { g.Line(kNan, 0, 100, 100, 3); }, none},
      {"box covering the screen", [](auto& g) { g.FilledBox(1e9, -1e9, -1e9, 1e9, 4); },
       [](int, int) { return 4; }},
      {"outline around the screen", [](auto& g) { g.Box(-1e9, -1e9, 1e9, 1e9, 4); }, none},
      {"outline across the screen", [](auto& g) { g.Box(-1e9, 10, 1e9, 20, 4); },
       [](int, int y) { return y == 10 || y == 20 ? 4 : 0; }},
      {"box with NaN", [](auto& g) { g.FilledBox(0, 0, 10, kNan, 4); g.Box(kNan, 0, 10, 10, 4); }, none},
      {"huge circle touching the screen", [](auto& g) { g.Circle(320 + 1e9, 200, 1e9, 5); },
       [](int x, int) { return x == 320 ? 5 : 0; }},
      {"huge arc touching the screen", [](auto& g) { g.Arc(320 + 1e9, 200, 1e9, 5, 3.0, 3.3); },
       [](int x, int) { return x == 320 ? 5 : 0; }},
      {"huge arc away from the screen", [](auto& g) { g.Arc(320 + 1e9, 200, 1e9, 5, 0, 1); }, none},
      {"huge circle around the screen", [](auto& g) { g.Circle(320, 200, 1e9, 5); }, none},
      {"circle far away", [](auto& g) { g.Circle(-1e9, 1e9, 100, 5); }, none},
      {"circle with NaN or negative radius",
       [](auto& g) { g.Circle(kNan, 100, 10, 5); g.Circle(100, 100, kNan, 5); g.Circle(100, 100, -3, 5); }, none},
      {"arc with NaN or infinite angle",
       [](auto& g) { g.Arc(100, 100, 10, 5, kNan, 1); g.Arc(100, 100, 10, 5, 0, kInf); }, none},
      {"paint seed far away or NaN",
       [](auto& g) { g.Paint(1e9, 5, 2, 1); g.Paint(-1, 5, 2, 1); g.Paint(5, kNan, 2, 1); }, none},
  };
  for (const auto& c : cases) {
    GraphicsPlane got;
    c.draw(got);
    EXPECT_TRUE(SameFrame(got, FrameOf(c.want))) << c.name;
  }
}

// --- Arcs -----------------------------------------------------------------------------------

class GraphicsArcTest : public testing::Test {
 protected:
  // With this centre and radius the whole circle lies on the screen, so Lit can read offsets one
  // pixel beyond the radius without leaving the plane.
  static constexpr int kCx = 320, kCy = 200, kR = 50;
  static bool Lit(const GraphicsPlane& g, int dx, int dy) { return g.At(kCx + dx, kCy + dy) != 0; }
  // Offset of the end point pixel at angle a, which may lie just off the midpoint circle.
  static std::pair<int, int> EndOffset(double a) {
    // The sine is negated because rows grow downwards while angles run counterclockwise: 1.57
    // gives (0, -50), the top of the circle.
    return {pc98::RoundCoord(kR * std::cos(a)), pc98::RoundCoord(-kR * std::sin(a))};
  }
};

TEST_F(GraphicsArcTest, RunsCounterclockwiseFromStartToEnd) {
  // An arc whose end is smaller than its start runs on through angle 0: 4.71 to 1.57 is the right
  // half. Angles past a full turn wrap, so 8.0 to 9.0 is about 1.72 to 2.72, in the upper left.
  // The allowed rule catches pixels outside the arc, and the required points catch an arc that is
  // too short or empty.
  const struct {
    double start, end;
    std::function<bool(int dx, int dy)> allowed;
    Points required;  // offsets from the centre
  } cases[] = {
      {0, 3.14, [](int, int dy) { return dy <= 0; }, {{0, -kR}, {kR, 0}, {-kR, 0}}},         // upper half
      {3.14, 0, [](int, int dy) { return dy >= 0; }, {{0, kR}, {kR, 0}, {-kR, 0}}},          // lower half
      {0, 1.57, [](int dx, int dy) { return dx >= 0 && dy <= 0; }, {{kR, 0}, {0, -kR}}},      // upper right
      {4.71, 1.57, [](int dx, int) { return dx >= 0; }, {{0, kR}, {kR, 0}, {0, -kR}}},        // right half
      {1.57, 4.71, [](int dx, int) { return dx <= 0; }, {{0, -kR}, {-kR, 0}, {0, kR}}},       // left half
      {1.57, 0, [](int dx, int dy) { return !(dx > 0 && dy < 0); }, {{-kR, 0}, {0, kR}, {kR, 0}}},
      {-1.57, 1.57, [](int dx, int) { return dx >= 0; }, {{0, kR}, {kR, 0}, {0, -kR}}},       // negative angle
      {8.0, 9.0, [](int dx, int dy) { return dy < 0 && dx < 0; }, {{-35, -36}}},             // beyond 2pi
  };
  GraphicsPlane circle;
  circle.Circle(kCx, kCy, kR, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE("arc " + std::to_string(c.start) + " -> " + std::to_string(c.end));
    GraphicsPlane arc;
    arc.Arc(kCx, kCy, kR, 2, c.start, c.end);
    // The scan goes one pixel past the radius on each side, so pixels drawn just outside the
    // circle are looked at too.
    for (int dy = -kR - 1; dy <= kR + 1; ++dy) {
      for (int dx = -kR - 1; dx <= kR + 1; ++dx) {
        if (!Lit(arc, dx, dy)) continue;
        // An end point is rounded from its own angle and can miss the midpoint circle by a pixel,
        // so it is excused from lying on the circle, but not from the allowed side.
        const bool endPoint = std::pair{dx, dy} == EndOffset(c.start) || std::pair{dx, dy} == EndOffset(c.end);
        EXPECT_TRUE(Lit(circle, dx, dy) || endPoint) << "off the circle at offset (" << dx << ", " << dy << ")";
        EXPECT_TRUE(c.allowed(dx, dy)) << "outside the arc at offset (" << dx << ", " << dy << ")";
      }
    }
    for (auto [dx, dy] : c.required) EXPECT_TRUE(Lit(arc, int(dx), int(dy))) << "missing (" << dx << ", " << dy << ")";
  }
}

// Arcs that together go once round give the whole circle (plus any end point lying off it).
TEST_F(GraphicsArcTest, ArcsGoingRoundGiveTheCircle) {
  // Start and end of a full turn are the same direction, yet this must give the whole circle and
  // not a single point. From 0 to 6.28 the missing angle is about 0.003, or 0.16 pixels at radius
  // 50, so no gap may show.
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> arcs;
  } cases[] = {
      {"full turn", {{0, 2 * M_PI}}},
      {"more than a turn", {{1, 8}}},
      {"0 to 6.28", {{0, 6.28}}},
      {"two halves", {{0, 3.14}, {3.14, 0}}},
      {"two uneven parts", {{5.44, 3.93}, {3.93, 5.44}}},
      {"three parts", {{2.1, 4.0}, {4.0, 0.3}, {0.3, 2.1}}},
  };
  for (const auto& c : cases) {
    GraphicsPlane got, want;
    want.Circle(kCx, kCy, kR, 2);
    for (auto [start, end] : c.arcs) {
      got.Arc(kCx, kCy, kR, 2, start, end);
      // Adds the rounded end points to the wanted circle, as they may lie beside it. Where they
      // fall on it, nothing changes.
      for (double a : {start, end}) want.Set(kCx + EndOffset(a).first, kCy + EndOffset(a).second, 2);
    }
    EXPECT_TRUE(SameFrame(got, want)) << c.name;
  }
}

TEST_F(GraphicsArcTest, EndPointsArePlotted) {
  for (double a : {0.0, 0.79, 0.87, 1.53, 2.1, 2.355, 3.14, 3.93, 4.71, 5.41, 5.44, 6.28}) {
    for (int r : {7, 14, 15, 30}) {
      GraphicsPlane got;
      // An arc of 0.01 is only 0.3 pixels long even at radius 30, so often no pixel of the circle
      // falls within its angles and the end point must be plotted on its own. The second arc ends
      // at the same angle and draws over the first, so the pixel must show colour 3.
      got.Arc(kCx, kCy, r, 2, a, a + 0.01);
      got.Arc(kCx, kCy, r, 3, a - 0.01, a);
      const int x = pc98::RoundCoord(kCx + r * std::cos(a)), y = pc98::RoundCoord(kCy - r * std::sin(a));
      EXPECT_EQ(got.At(x, y), 3) << "angle " << a << " radius " << r;
    }
  }
}

// --- Paint ----------------------------------------------------------------------------------

// A box outline in the border colour with some pixels of other colours inside and outside.
class GraphicsPaintTest : public testing::Test {
 protected:
  static constexpr int kBorder = 5, kFill = 2;
  static constexpr int kLeft = 100, kTop = 100, kRight = 200, kBottom = 150;

  // Prepares traps on both sides of the outline. The patch already in the fill colour must not
  // stop a fill, the two odd pixels inside must be painted over, and the two outside show whether
  // paint got out.
  void SetUp() override {
    plane_.Box(kLeft, kTop, kRight, kBottom, kBorder);
    plane_.FilledBox(120, 110, 130, 115, kFill);  // already the fill colour
    plane_.Set(150, 120, 3);
    plane_.Set(151, 120, 7);
    plane_.Set(50, 50, kFill);                   // outside
    plane_.Set(60, 60, 3);
  }
  static bool OnBorder(int x, int y) {
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom &&
           (x == kLeft || x == kRight || y == kTop || y == kBottom);
  }
  // Strict comparisons keep the outline out, so no pixel is both Inside and OnBorder.
  static bool Inside(int x, int y) { return x > kLeft && x < kRight && y > kTop && y < kBottom; }

  GraphicsPlane plane_;
};

TEST_F(GraphicsPaintTest, StopsAtTheBorderColour) {
  GraphicsPlane want = plane_;
  // The wanted interior is solid: whatever colour a pixel had, only the border colour stops the
  // fill.
  want.FilledBox(kLeft + 1, kTop + 1, kRight - 1, kBottom - 1, kFill);
  plane_.Paint(150, 130, kFill, kBorder);
  EXPECT_TRUE(SameFrame(plane_, want));
}

TEST_F(GraphicsPaintTest, LeaksThroughAOnePixelGap) {
  // Opening one pixel of the right side lets the fill out, and as nothing else on the screen has
  // the border colour, everything but the rest of the outline ends up filled, the gap included.
  plane_.Set(kRight, 125, 0);
  plane_.Paint(150, 130, kFill, kBorder);
  EXPECT_TRUE(SameFrame(plane_, FrameOf([](int x, int y) { return OnBorder(x, y) && !(x == kRight && y == 125) ? kBorder : kFill; })));
}

TEST_F(GraphicsPaintTest, SeedOnTheBorderOrOffTheScreenPaintsNothing) {
  const GraphicsPlane before = plane_;
  // The seeds are on the left side, just past each screen edge, and at 199.6, which looks like the
  // inside but rounds to 200, the right side of the box.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{kLeft, 120}, {-1, 0}, {640, 399}, {0, 400}, {199.6, 120}}) {
    plane_.Paint(x, y, kFill, kBorder);
    EXPECT_TRUE(SameFrame(plane_, before)) << "seed (" << x << ", " << y << ")";
  }
}

TEST_F(GraphicsPaintTest, FillEqualToBorderPaintsTheRegionSolid) {
  // With one colour for both, painted pixels look like border. The fill must still reach the whole
  // inside, including the pixels of colours 2, 3 and 7, and leave no pocket behind.
  plane_.Paint(150, 130, kBorder, kBorder);
  // Holds only the two pixels outside the box, which must come through unchanged.
  const GraphicsPlane before = [] {
    GraphicsPlane g;
    g.Set(50, 50, kFill);
    g.Set(60, 60, 3);
    return g;
  }();
  EXPECT_TRUE(SameFrame(plane_, FrameOf([&](int x, int y) {
    return OnBorder(x, y) || Inside(x, y) ? kBorder : int{before.At(x, y)};
  })));
}

// The fill moves in four directions only, so it cannot slip between (x, x) and (x + 1, x + 1),
// which touch at a corner. The line ends on the bottom row and so seals the left part off.
// Clearing (200, 200) opens a way, because that pixel is a direct neighbour of both (201, 200) and
// (200, 201).
TEST(GraphicsPaintDiagonalTest, DiagonalCornerTouchHoldsButAMissingPixelLeaks) {
  const auto diagonal = [](int x, int y) { return x == y && x < kH; };
  GraphicsPlane sealed, gap;
  sealed.Line(0, 0, kH - 1, kH - 1, 5);
  gap = sealed;
  gap.Set(200, 200, 0);
  sealed.Paint(300, 10, 2, 5);
  gap.Paint(300, 10, 2, 5);
  EXPECT_TRUE(SameFrame(sealed, FrameOf([&](int x, int y) { return diagonal(x, y) ? 5 : (x > y ? 2 : 0); })));
  EXPECT_TRUE(SameFrame(gap, FrameOf([&](int x, int y) { return diagonal(x, y) && x != 200 ? 5 : 2; })));
}

TEST(GraphicsPaintFullScreenTest, PaintsEveryPixel) {
  const struct {
    const char* name;
    int fill, border;
  } cases[] = {{"fill equals border", 7, 7}, {"fill differs from border", 3, 9}};
  for (const auto& c : cases) {
    GraphicsPlane got;
    // Scattered pixels of every colour but the border, the fill colour among them.
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) {
      const int colour = static_cast<int>(rng() % 16);
      // Leaving out the border colour guarantees that nothing can stop the fill and that the seed
      // is not on a border, so a single pixel left over is an error.
      if (colour != c.border) got.Set(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH), colour);
    }
    got.Paint(320, 200, c.fill, c.border);
    EXPECT_TRUE(SameFrame(got, FrameOf([&](int, int) { return c.fill; }))) << c.name;
  }
}

// Paint against a plain breadth-first 4-connected fill on random mazes of border pixels.
TEST(GraphicsPaintNoiseTest, MatchesAPlainFloodFill) {
  // The densities give mazes from open to cramped. In two cases fill and border are the same
  // colour, and in one the fill is 0, the colour of an empty plane.
  const struct {
    int density;  // percent of border pixels
    int fill, border;
    unsigned seed;
  } cases[] = {{30, 4, 1, 1}, {40, 4, 1, 2}, {45, 1, 1, 3}, {25, 0, 6, 4}, {10, 6, 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("density " + std::to_string(c.density) + " fill " + std::to_string(c.fill));
    std::mt19937 rng(c.seed);
    GraphicsPlane got;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Walls of the border colour; any other colour elsewhere, the fill colour included.
        const int colour = static_cast<int>(rng() % 16);
        const bool wall = static_cast<int>(rng() % 100) < c.density;
        // A pixel outside the walls that draws the border colour gets the fill colour instead, so
        // walls come only from the density. Where fill and border are equal this makes it a wall
        // after all, which raises the 45 percent to about 48.
        got.Set(x, y, wall ? c.border : colour == c.border ? c.fill : colour);
      }
    }
    const int sx = 320, sy = 200;
    // Flipping the lowest bit always gives a colour other than the border, so the seed is open in
    // every maze: border 6 gives 7 and border 1 gives 0.
    got.Set(sx, sy, c.border ^ 1);
    GraphicsPlane want = got;
    // Visited pixels are kept apart from the colours, because a pixel may have the fill colour
    // before the fill ever reaches it.
    std::vector<bool> seen(kW * kH);
    std::vector<std::pair<int, int>> queue{{sx, sy}};
    seen[sy * kW + sx] = true;
    for (size_t i = 0; i < queue.size(); ++i) {
      // Copies the pair, since emplace_back below may move the queue's storage and leave a
      // reference dangling.
      const auto [x, y] = queue[i];
      want.Set(x, y, c.fill);
      for (auto [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
        // The range tests come first because the index into seen is valid only after them. Walls
        // are read from got, which is still unpainted; in want, a painted pixel would look like a
        // wall when fill and border are equal.
        if (nx < 0 || nx >= kW || ny < 0 || ny >= kH || seen[ny * kW + nx] || got.At(nx, ny) == c.border) continue;
        seen[ny * kW + nx] = true;
        queue.emplace_back(nx, ny);
      }
    }
    // Only now is got painted, as the reference fill above needed its original colours.
    got.Paint(sx, sy, c.fill, c.border);
    EXPECT_TRUE(SameFrame(got, want));
  }
}

// --- Large digit outlines -------------------------------------------------------------------

namespace {

// Strokes one digit the way the digit drawing does, in single precision.
void StrokeDigit(GraphicsPlane& g, const tile9::DigitGlyphTable& table, int digit, float ox, float oy, float s, int colour) {
  // A digit owns a fixed block of rows, and a row of kind 0 ends it early. The order of rows
  // matters: a paint row stops at what earlier rows have drawn.
  for (int i = 0; i < tile9::kGlyphRowsPerDigit; ++i) {
    const tile9::GlyphRow& r = table[digit * tile9::kGlyphRowsPerDigit + i];
    if (r.kind == 0) break;
    if (r.kind == 1) {
      // Centre and radius are scaled, but p4 and p5 are angles and are passed as they are.
      g.Arc(ox + r.p1 * s, oy + r.p2 * s, r.p3 * s, colour, r.p4, r.p5);
    } else if (r.kind == 2 && r.p5 == 0) {
      g.Line(ox + r.p1 * s, oy + r.p2 * s, ox + r.p3 * s, oy + r.p4 * s, colour);
    } else if (r.kind == 2 && r.p5 == 1) {
      g.FilledBox(ox + r.p1 * s, oy + r.p2 * s, ox + r.p3 * s, oy + r.p4 * s, colour);
    } else if (r.kind == 3) {
      // Fill and border are both the stroke colour, so the outline already drawn is what holds the
      // paint in.
      g.Paint(ox + r.p1 * s, oy + r.p2 * s, colour, colour);
    }
  }
}

}  // namespace

// Each outline must close: the fill stays inside the digit's cell, and the only unpainted
// regions left are the outside and the digit's real holes (0, 4, 6, 9 have one, 8 two).
TEST(GraphicsDigitOutlineTest, EveryDigitFillsSolidWithoutLeaking) {
  constexpr int kHoles[10] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
  for (bool variantB : {false, true}) {
    const tile9::DigitGlyphTable& table = variantB ? tile9::DigitGlyphVariantB : tile9::DigitGlyphVariantA;
    for (int digit = 0; digit < 10; ++digit) {
      SCOPED_TRACE(std::string("variant ") + (variantB ? "B" : "A") + " digit " + std::to_string(digit));
      GraphicsPlane g;
      // With origin (100, 250) and scale 2, the limits below are table units: columns 104 to 170
      // are 2 to 35, and rows 250 to 350 are 0 to 50.
      StrokeDigit(g, table, digit, 100, 250, 2, 2);
      // The limits start beyond the opposite edges, so the first painted pixel replaces all four.
      int left = kW, right = -1, top = kH, bottom = -1;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          if (g.At(x, y) == 0) continue;
          EXPECT_EQ(g.At(x, y), 2);
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      // Paint that escaped through a gap in the outline would spread to the edges of the screen
      // and break these bounds.
      EXPECT_GE(left, 104);
      EXPECT_LE(right, 170);
      EXPECT_GE(top, 250);
      EXPECT_LE(bottom, 350);
      if (digit == 8) {
        EXPECT_EQ(std::vector({left, right, top, bottom}), std::vector({104, 164, 250, 350}));
      }
      // One region is the outside, the others are the holes, so an 8 must give 3. A part of a
      // stroke that the paint did not reach would count as one region more, and a hole filled by
      // mistake as one less.
      EXPECT_EQ(RegionsWithout(g, 2), 1 + kHoles[digit]);
    }
  }
}
