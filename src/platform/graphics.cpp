#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace pc98 {

namespace {

constexpr int64_t kMaxX = GraphicsPlane::kWidth - 1;
constexpr int64_t kMaxY = GraphicsPlane::kHeight - 1;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool OnScreen(int64_t x, int64_t y) { return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY; }

bool AnyNan(std::initializer_list<double> values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

// Row of the midpoint circle of radius r at column offset x (0 <= x <= r, r >= 1): the largest
// y with y(y-1) < r^2 - x^2, which is exactly where the incremental midpoint walk lands.
int64_t MidpointRow(int64_t r, int64_t x) {
  const int64_t n = r * r - x * x;
  auto y = static_cast<int64_t>(std::floor(0.5 + std::sqrt(std::max(0.0, static_cast<double>(n) - 0.75))));
  while (y > 0 && y * (y - 1) >= n) --y;
  while ((y + 1) * y < n) ++y;
  return y;
}

// Calls plot(dx, dy) for the on-screen pixels of the midpoint circle of radius r >= 0 around
// (cx, cy); pixels on the octant seams come twice. Only the visible stretch of each octant is
// walked, so a huge circle costs no more than a small one.
template <class Plot>
void ForEachCirclePixel(int64_t cx, int64_t cy, int64_t r, Plot plot) {
  if (cx + r < 0 || cx - r > kMaxX || cy + r < 0 || cy - r > kMaxY) return;
  if (r == 0) {
    if (OnScreen(cx, cy)) plot(0, 0);
    return;
  }
  // One octant runs t = 0..last with t <= MidpointRow(r, t); the others are its mirror images.
  auto last = static_cast<int64_t>(static_cast<double>(r) / std::numbers::sqrt2);
  while (last + 1 <= r && last + 1 <= MidpointRow(r, last + 1)) ++last;
  while (last > 0 && last > MidpointRow(r, last)) --last;

  for (int octant = 0; octant < 8; ++octant) {
    const bool swap = octant & 1;  // t runs along y instead of x
    const int64_t sx = (octant & 2) ? -1 : 1;
    const int64_t sy = (octant & 4) ? -1 : 1;
    // t moves the coordinate that runs along it; keep that one on the screen.
    const int64_t centre = swap ? cy : cx;
    const int64_t sign = swap ? sy : sx;
    const int64_t limit = swap ? kMaxY : kMaxX;
    int64_t lo = sign > 0 ? -centre : centre - limit;
    int64_t hi = sign > 0 ? limit - centre : centre;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min(hi, last);
    if (lo > hi) continue;
    int64_t y = MidpointRow(r, lo);
    for (int64_t t = lo; t <= hi; ++t) {
      if (t > lo && y * (y - 1) >= r * r - t * t) --y;  // the midpoint step: stay or move in by one
      const int64_t dx = swap ? sx * y : sx * t;
      const int64_t dy = swap ? sy * t : sy * y;
      if (OnScreen(cx + dx, cy + dy)) plot(dx, dy);
    }
  }
}

// Angle of an offset as seen on the screen (y grows downwards), in [0, 2pi).
double ScreenAngle(int64_t dx, int64_t dy) {
  double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
  return a < 0 ? a + kTwoPi : a;
}

// The pixels of a whole circle of a small radius, as ForEachCirclePixel visits them, kept for
// the circles and arcs the program draws again and again (the praise ring, the digits): their
// offsets from the centre in the plane and their screen angles, computed once per radius.
struct CircleShape {
  std::vector<int32_t> offsets;
  std::vector<double> angles;
};
constexpr int64_t kLargestKeptRadius = 199;  // a circle that fits the screen around its centre

const CircleShape& KeptCircle(int64_t r) {
  static std::vector<CircleShape> kept(kLargestKeptRadius + 1);
  CircleShape& shape = kept[static_cast<size_t>(r)];
  if (shape.offsets.empty()) {
    ForEachCirclePixel(kMaxX / 2, kMaxY / 2, r, [&](int64_t dx, int64_t dy) {
      shape.offsets.push_back(static_cast<int32_t>(dy * GraphicsPlane::kWidth + dx));
      shape.angles.push_back(ScreenAngle(dx, dy));
    });
  }
  return shape;
}

// Whether the circle lies wholly on the screen with a kept shape.
bool Kept(int64_t cx, int64_t cy, int64_t r) {
  return r >= 1 && r <= kLargestKeptRadius && cx - r >= 0 && cx + r <= kMaxX && cy - r >= 0 &&
         cy + r <= kMaxY;
}

// Fills the inclusive rectangle, clipped; corners in any order.
void FillRect(uint8_t* pixels, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min(x2, kMaxX);
  y2 = std::min(y2, kMaxY);
  if (x1 > x2 || y1 > y2) return;
  uint8_t* row = pixels + y1 * GraphicsPlane::kWidth + x1;
  const auto width = static_cast<size_t>(x2 - x1 + 1);
  if (width == 1) {  // a box's side: one byte a row, no call
    for (int64_t y = y1; y <= y2; ++y, row += GraphicsPlane::kWidth) *row = c;
    return;
  }
  if (width >= 8 && width <= 512) {
    // Short rows: eight bytes at a time (the last word overlapping), cheaper than a fill call.
    const uint64_t word = uint64_t{c} * 0x0101010101010101ULL;
    for (int64_t y = y1; y <= y2; ++y, row += GraphicsPlane::kWidth) {
      for (size_t x = 0; x + 8 < width; x += 8) std::memcpy(row + x, &word, 8);
      std::memcpy(row + width - 8, &word, 8);
    }
    return;
  }
  for (int64_t y = y1; y <= y2; ++y, row += GraphicsPlane::kWidth) std::memset(row, c, width);
}

// An angle reduced into [0, 2pi).
double ReduceAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

}  // namespace

int RoundCoord(double v) {
  if (std::isnan(v)) return INT_MIN;
  double r = std::round(v);  // halves away from zero, so redo the halves to even
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

void GraphicsPlane::Clear(int colour) { pixels_.fill(static_cast<uint8_t>(colour & 15)); }

void GraphicsPlane::Set(int x, int y, int colour) {
  if (OnScreen(x, y)) pixels_[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
}

void GraphicsPlane::Line(double x1, double y1, double x2, double y2, int colour) {
  if (AnyNan({x1, y1, x2, y2})) return;
  const auto c = static_cast<uint8_t>(colour & 15);
  int64_t ax = RoundCoord(x1), ay = RoundCoord(y1), bx = RoundCoord(x2), by = RoundCoord(y2);
  // Walk along the major axis from the end with the smaller major coordinate, so that both
  // directions give the same pixels. (a, m) are (major, minor) coordinates.
  const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
  int64_t a0 = xMajor ? ax : ay, m0 = xMajor ? ay : ax;
  int64_t a1 = xMajor ? bx : by, m1 = xMajor ? by : bx;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(m0, m1);
  }
  const int64_t aLimit = xMajor ? kMaxX : kMaxY;
  const int64_t mLimit = xMajor ? kMaxY : kMaxX;
  auto plot = [&](int64_t a, int64_t m) {
    if (m >= 0 && m <= mLimit) pixels_[xMajor ? m * kWidth + a : a * kWidth + m] = c;
  };
  const int64_t lo = std::max<int64_t>(a0, 0), hi = std::min(a1, aLimit);
  if (lo > hi) return;
  const int64_t da = a1 - a0;
  if (da == 0) {
    plot(a0, m0);
    return;
  }
  const int64_t dm = std::abs(m1 - m0);
  const int64_t sm = m1 >= m0 ? 1 : -1;
  // At step i the minor offset is floor((2 i dm + da) / (2 da)): the nearest pixel, halves
  // towards the far end. Start that walk at the first visible step. With p = (lo - a0) dm =
  // q da + r, the numerator is 2 q da + (2 r + da): exact in 64 bits on every machine, since
  // coordinates are ints and so lo - a0 <= da < 2^32 and dm <= da.
  const auto p = static_cast<uint64_t>(lo - a0) * static_cast<uint64_t>(dm);
  const auto d = static_cast<uint64_t>(da);
  const uint64_t rest = 2 * (p % d) + d;
  int64_t m = m0 + sm * static_cast<int64_t>(p / d + rest / (2 * d));
  auto e = static_cast<int64_t>(rest % (2 * d));
  for (int64_t a = lo; a <= hi; ++a) {
    if ((sm > 0 && m > mLimit) || (sm < 0 && m < 0)) break;  // gone off for good
    plot(a, m);
    e += 2 * dm;
    if (e >= 2 * da) {
      e -= 2 * da;
      m += sm;
    }
  }
}

void GraphicsPlane::Box(double x1, double y1, double x2, double y2, int colour) {
  if (AnyNan({x1, y1, x2, y2})) return;
  const auto c = static_cast<uint8_t>(colour & 15);
  const int64_t ax = RoundCoord(x1), ay = RoundCoord(y1), bx = RoundCoord(x2), by = RoundCoord(y2);
  FillRect(pixels_.data(), ax, ay, bx, ay, c);
  FillRect(pixels_.data(), ax, by, bx, by, c);
  FillRect(pixels_.data(), ax, ay, ax, by, c);
  FillRect(pixels_.data(), bx, ay, bx, by, c);
}

void GraphicsPlane::FilledBox(double x1, double y1, double x2, double y2, int colour) {
  if (AnyNan({x1, y1, x2, y2})) return;
  FillRect(pixels_.data(), RoundCoord(x1), RoundCoord(y1), RoundCoord(x2), RoundCoord(y2),
           static_cast<uint8_t>(colour & 15));
}

void GraphicsPlane::Circle(double cx, double cy, double radius, int colour) {
  if (AnyNan({cx, cy, radius})) return;
  const int64_t r = RoundCoord(radius);
  if (r < 0) return;
  const int64_t icx = RoundCoord(cx), icy = RoundCoord(cy);
  const auto c = static_cast<uint8_t>(colour & 15);
  if (Kept(icx, icy, r)) {
    uint8_t* centre = pixels_.data() + icy * kWidth + icx;
    for (int32_t offset : KeptCircle(r).offsets) centre[offset] = c;
    return;
  }
  ForEachCirclePixel(icx, icy, r, [&](int64_t dx, int64_t dy) {
    pixels_[(icy + dy) * kWidth + (icx + dx)] = c;
  });
}

void GraphicsPlane::Arc(double cx, double cy, double radius, int colour, double start, double end) {
  if (AnyNan({cx, cy, radius}) || !std::isfinite(start) || !std::isfinite(end)) return;
  const int64_t r = RoundCoord(radius);
  if (r < 0) return;
  const int64_t icx = RoundCoord(cx), icy = RoundCoord(cy);
  const auto c = static_cast<uint8_t>(colour & 15);
  const bool full = std::fabs(end - start) >= kTwoPi;
  const double s = ReduceAngle(start), e = ReduceAngle(end);
  auto inside = [&](double a) {
    return full || (s <= e ? (a >= s && a <= e) : (a >= s || a <= e));
  };
  if (Kept(icx, icy, r)) {
    uint8_t* centre = pixels_.data() + icy * kWidth + icx;
    const CircleShape& shape = KeptCircle(r);
    for (size_t i = 0; i < shape.offsets.size(); ++i) {
      if (inside(shape.angles[i])) centre[shape.offsets[i]] = c;
    }
  } else {
    ForEachCirclePixel(icx, icy, r, [&](int64_t dx, int64_t dy) {
      if (inside(ScreenAngle(dx, dy))) pixels_[(icy + dy) * kWidth + (icx + dx)] = c;
    });
  }
  // The exact end points, on the rounded circle, so that strokes meeting there join.
  for (double a : {start, end}) {
    const int64_t x = RoundCoord(static_cast<double>(icx) + static_cast<double>(r) * std::cos(a));
    const int64_t y = RoundCoord(static_cast<double>(icy) - static_cast<double>(r) * std::sin(a));
    if (OnScreen(x, y)) pixels_[y * kWidth + x] = c;
  }
}

namespace {

// The flood fill scans pixels eight at a time. Pixel bytes stay below 0x20 (colours 0-15,
// plus bit 4 as the fill's visited mark), so per-byte sums below never carry.
constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint8_t kVisited = 0x10;

// Eight pixels as one word, the first pixel in the lowest byte whatever the machine's byte
// order, so that counting zero bits from either end finds the first or the last pixel.
uint64_t Load8(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Bit 7 of every byte of w that is closed to the fill: the border colour or already visited.
uint64_t ClosedBytes(uint64_t w, uint64_t borders) {
  const uint64_t notBorder = ((w ^ borders) + 0x7F * kLowBits) & kHighBits;
  const uint64_t visited = (w << 3) & kHighBits;
  return (~notBorder | visited) & kHighBits;
}

// Pixel scans within one row for the fill; `from` and `to` inclusive.
struct FillRow {
  const uint8_t* row;
  uint8_t border;
  uint64_t borders;

  bool Open(int i) const { return row[i] != border && row[i] < kVisited; }
  // First closed pixel in [from, to], or to + 1.
  int NextClosed(int from, int to) const {
    for (; from + 7 <= to; from += 8) {
      if (uint64_t c = ClosedBytes(Load8(row + from), borders)) return from + std::countr_zero(c) / 8;
    }
    while (from <= to && Open(from)) ++from;
    return from;
  }
  // First open pixel in [from, to], or to + 1.
  int NextOpen(int from, int to) const {
    for (; from + 7 <= to; from += 8) {
      if (uint64_t o = ~ClosedBytes(Load8(row + from), borders) & kHighBits) {
        return from + std::countr_zero(o) / 8;
      }
    }
    while (from <= to && !Open(from)) ++from;
    return from;
  }
  // Last closed pixel in [0, from], or -1.
  int PreviousClosed(int from) const {
    for (; from >= 7; from -= 8) {
      if (uint64_t c = ClosedBytes(Load8(row + from - 7), borders)) return from - std::countl_zero(c) / 8;
    }
    while (from >= 0 && Open(from)) --from;
    return from;
  }
};

}  // namespace

void GraphicsPlane::Paint(double x, double y, int fill, int border) {
  if (AnyNan({x, y})) return;
  const int64_t sx = RoundCoord(x), sy = RoundCoord(y);
  if (!OnScreen(sx, sy)) return;
  const auto b = static_cast<uint8_t>(border & 15);
  const auto f = static_cast<uint8_t>(fill & 15);
  // With fill != border, painted pixels carry the visited mark until the end, so a region
  // that already holds the fill colour is still walked exactly once. With fill == border,
  // painted pixels are border pixels and close themselves.
  const auto mark = static_cast<uint8_t>(f == b ? f : f | kVisited);
  uint8_t* px = pixels_.data();
  auto rowAt = [&](int ry) { return FillRow{px + ry * kWidth, b, b * kLowBits}; };
  if (!rowAt(static_cast<int>(sy)).Open(static_cast<int>(sx))) return;

  struct Seed {
    int16_t x, y;
  };
  std::vector<Seed> stack;
  stack.reserve(256);
  stack.push_back({static_cast<int16_t>(sx), static_cast<int16_t>(sy)});
  int top = kHeight, bottom = -1;
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    const FillRow row = rowAt(seed.y);
    if (!row.Open(seed.x)) continue;
    const int left = row.PreviousClosed(seed.x - 1) + 1;
    const int right = row.NextClosed(seed.x + 1, kWidth - 1) - 1;
    std::memset(px + seed.y * kWidth + left, mark, static_cast<size_t>(right - left + 1));
    top = std::min<int>(top, seed.y);
    bottom = std::max<int>(bottom, seed.y);
    // One seed for every open run touching the span in the rows above and below.
    for (int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      const FillRow next = rowAt(ny);
      for (int i = next.NextOpen(left, right); i <= right; i = next.NextOpen(i, right)) {
        stack.push_back({static_cast<int16_t>(i), static_cast<int16_t>(ny)});
        i = next.NextClosed(i + 1, right);
      }
    }
  }
  if (mark == f) return;
  for (uint8_t* p = px + top * kWidth; p < px + (bottom + 1) * kWidth; p += 8) {
    uint64_t w;  // the same mask in every byte: byte order does not matter
    std::memcpy(&w, p, sizeof w);
    w &= 0x0F * kLowBits;
    std::memcpy(p, &w, sizeof w);
  }
}

}  // namespace pc98
