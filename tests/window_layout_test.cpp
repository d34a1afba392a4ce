// Where the window front end puts the picture, and which text cell a click lands on.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/sdl/layout.h"
#include "frontends/sdl/scale_picture.h"

namespace {

using window::Aspect;
using window::Cell;
using window::Rect;

// The expected rectangle lists left, top, width and height in output pixels.
struct PictureCase {
  int out_w, out_h;
  Aspect aspect;
  Rect expected;
};

TEST(WindowLayout, PictureIsSharpCentredAndLetterboxed) {
  // Square cases take the largest whole multiple of 640 x 400 and halve what is left over,
  // rounding down: 1279 wide leaves 639 columns, so the left bar is 319. A window too small for
  // scale 1 shrinks the picture instead. The 4:3 cases may use any scale: at 1280 x 800 the height
  // allows 1066.67 columns, rounded to 1067, and the 213 spare columns put the left edge at 106.
  const PictureCase cases[] = {
      {640, 400, Aspect::kSquare, {0, 0, 640, 400}},
      {1280, 800, Aspect::kSquare, {0, 0, 1280, 800}},
      {1000, 700, Aspect::kSquare, {180, 150, 640, 400}},     // whole scale 1, bars around
      {1920, 1080, Aspect::kSquare, {320, 140, 1280, 800}},   // 2x, not a blurry 2.7x
      {1279, 800, Aspect::kSquare, {319, 200, 640, 400}},     // one pixel short of 2x
      {320, 300, Aspect::kSquare, {0, 50, 320, 200}},         // smaller than the picture
      {640, 480, Aspect::kFourThree, {0, 0, 640, 480}},
      {1280, 960, Aspect::kFourThree, {0, 0, 1280, 960}},
      {1280, 800, Aspect::kFourThree, {106, 0, 1067, 800}},   // pillarboxed
      {640, 400, Aspect::kFourThree, {53, 0, 533, 400}},
  };
  for (const PictureCase& c : cases) {
    Rect r = window::PictureRect(c.out_w, c.out_h, c.aspect);
    EXPECT_EQ(r, c.expected) << c.out_w << "x" << c.out_h << " got " << r.x << "," << r.y
                             << " " << r.w << "x" << r.h;
  }
}

TEST(WindowLayout, WholeScaleThatFitsTheDesktop) {
  // The smaller of the two whole quotients wins: 1920 / 640 gives 3 but 1048 / 400 gives 2, so the
  // answer is 2.
  EXPECT_EQ(window::WholeScaleThatFits(1920, 1048), 2);
  EXPECT_EQ(window::WholeScaleThatFits(1366, 736), 1);   // 800 rows do not fit
  EXPECT_EQ(window::WholeScaleThatFits(2560, 1408), 3);
  EXPECT_EQ(window::WholeScaleThatFits(600, 300), 1);    // never below 1
}

// One click and its expected answer. Rows and columns count from 1; the zeros in the outside cases
// are fillers that are not compared.
struct CellCase {
  Rect picture;
  double x, y;
  bool inside;
  int row, col;
};

TEST(WindowLayout, PointFallsOnTheCellUnderIt) {
  const Rect one{0, 0, 640, 400};
  const Rect boxed{180, 150, 640, 400};
  const Rect twice{320, 140, 1280, 800};
  const Rect tall{0, 0, 640, 480};
  const Rect pillar{106, 0, 1067, 800};
  // The picture divides into 80 columns and 25 rows whatever its scale, and its right and bottom
  // edges are already outside. In the 2x picture a cell is 16 x 32 output pixels, so the offset
  // (632, 528) is 39.5 columns and 16.5 rows in, which is column 40, row 17.
  const CellCase cases[] = {
      {one, 0, 0, true, 1, 1},
      {one, 7.9, 15.9, true, 1, 1},
      {one, 8, 16, true, 2, 2},
      {one, 639.5, 399.5, true, 25, 80},
      {one, -0.5, 10, false, 0, 0},
      {one, 640, 10, false, 0, 0},
      {one, 10, 400, false, 0, 0},
      {boxed, 180, 150, true, 1, 1},
      {boxed, 179.5, 200, false, 0, 0},          // on the black bar
      {boxed, 180 + 316, 150 + 264, true, 17, 40},
      {twice, 320 + 632, 140 + 528, true, 17, 40},
      {twice, 320 + 1279, 140 + 799, true, 25, 80},
      {tall, 4, 19.1, true, 1, 1},                // rows are 19.2 output pixels tall
      {tall, 4, 19.3, true, 2, 1},
      {tall, 4, 479.9, true, 25, 1},
      {pillar, 105.5, 400, false, 0, 0},
      {pillar, 106 + 1066.9, 799.9, true, 25, 80},
  };
  for (const CellCase& c : cases) {
    Cell cell;
    bool inside = window::CellAt(c.picture, c.x, c.y, cell);
    EXPECT_EQ(inside, c.inside) << "at " << c.x << "," << c.y;
    // A miss leaves no cell to compare, and a disagreement about inside has already been reported
    // above.
    if (inside && c.inside) {
      EXPECT_EQ(cell.row, c.row) << "at " << c.x << "," << c.y;
      EXPECT_EQ(cell.col, c.col) << "at " << c.x << "," << c.y;
    }
  }
}

}  // namespace

namespace {

// A picture whose every pixel tells where it is: colour (x + 3y) mod 16.
std::vector<uint8_t> Numbered() {
  // One step right changes the colour by 1 and one step down by 3, modulo 16, so a picture shifted
  // by a single row or column no longer matches.
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (int y = 0; y < pc98::kFrameHeight; ++y) {
    for (int x = 0; x < pc98::kFrameWidth; ++x) frame[y * pc98::kFrameWidth + x] = (x + 3 * y) % 16;
  }
  return frame;
}

constexpr std::array<uint32_t, 16> kColours = {100, 101, 102, 103, 104, 105, 106, 107,
                                               108, 109, 110, 111, 112, 113, 114, 115};
// Lies outside kColours, so a bar pixel cannot pass for a picture pixel.
constexpr uint32_t kBars = 7;

struct Output {
  int w, h;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

Output Scale(const Rect& picture, int w, int h) {
  const std::vector<uint8_t> frame = Numbered();
  // The fill value is neither a colour nor the bar value, so a pixel that ScalePicture leaves
  // unwritten fails the comparison.
  Output out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xDEAD)};
  window::ScalePicture(frame.data(), kColours, kBars, picture,
                       reinterpret_cast<uint8_t*>(out.pixels.data()), w, h, w * 4);
  return out;
}

uint32_t Source(int x, int y) { return kColours[(x + 3 * y) % 16]; }

TEST(ScalePicture, WholeScaleRepeatsEveryPixelAndBarsAreBlack) {
  // 1400 x 900 at 2x: 1280 x 800 centred, 60 columns and 50 rows of bars on each side.
  const Rect picture = window::PictureRect(1400, 900, window::Aspect::kSquare);
  // The loop below has these edges written in as numbers, so it means nothing if the rectangle
  // differs.
  ASSERT_EQ(picture, (Rect{60, 50, 1280, 800}));
  const Output out = Scale(picture, 1400, 900);
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1400; ++x) {
      const bool inside = x >= 60 && x < 1340 && y >= 50 && y < 850;
      const uint32_t want = inside ? Source((x - 60) / 2, (y - 50) / 2) : kBars;
      // Stops at the first wrong pixel; otherwise one mistake could print over a million failures.
      ASSERT_EQ(out.At(x, y), want) << "at " << x << "," << y;
    }
  }
}

TEST(ScalePicture, FourThreeTakesThePixelUnderEachCentre) {
  // 640 x 480: columns one to one, each output row the picture row under its centre.
  const Rect picture = window::PictureRect(640, 480, window::Aspect::kFourThree);
  ASSERT_EQ(picture, (Rect{0, 0, 640, 480}));
  const Output out = Scale(picture, 640, 480);
  for (int y = 0; y < 480; ++y) {
    // The centre y + 0.5 times 400 / 480, kept in whole numbers by doubling. Output rows 0 to 5
    // take picture rows 0, 1, 2, 2, 3, 4.
    const int row = (2 * y + 1) * 400 / 960;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(out.At(x, y), Source(x, row)) << x << "," << y;
  }
  // Every picture row shows, one in five twice.
  EXPECT_EQ(out.At(0, 0), Source(0, 0));
  EXPECT_EQ(out.At(0, 479), Source(0, 399));
}

TEST(ScalePicture, APictureLargerThanTheOutputIsClipped) {
  const Output out = Scale(Rect{-10, -20, 1280, 800}, 300, 200);
  // The output's corner lies 10 columns and 20 rows into the 2x picture, which is source pixel (5,
  // 10).
  EXPECT_EQ(out.At(0, 0), Source(5, 10));
  EXPECT_EQ(out.At(299, 199), Source((299 + 10) / 2, (199 + 20) / 2));
  // This picture starts to the right of the 300-pixel output, so bars must fill all of it.
  const Output none = Scale(Rect{400, 0, 640, 400}, 300, 200);
  for (uint32_t p : none.pixels) ASSERT_EQ(p, kBars);
}

}  // namespace
