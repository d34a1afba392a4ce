// Where the window and the browser put the picture, and which text cell a click lands on.
#include <gtest/gtest.h>

#include "frontends/layout.h"

namespace {

using frontends::Aspect;
using frontends::Cell;
using frontends::Pixels;
using frontends::Rect;

struct PictureCase {
  int out_w, out_h;
  Aspect aspect;
  Rect expected;
};

// Exact pixels chosen: always the whole-number scale.
TEST(PictureLayout, PictureIsSharpCentredAndLetterboxed) {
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
    Rect r = frontends::PictureRect(c.out_w, c.out_h, c.aspect, Pixels::kExact);
    EXPECT_EQ(r, c.expected) << c.out_w << "x" << c.out_h << " got " << r.x << "," << r.y
                             << " " << r.w << "x" << r.h;
  }
}

// Filling: the whole-number scale while it fills at least half of the largest picture's area,
// else the largest picture that fits.
TEST(PictureLayout, AWholeScaleFillingLessThanHalfGivesTheLargestPicture) {
  const PictureCase cases[] = {
      {1366, 768, Aspect::kSquare, {68, 0, 1229, 768}},       // a school laptop: 1.92x, not 1x
      {1366, 736, Aspect::kSquare, {94, 0, 1178, 736}},       // the same with a panel
      {1000, 700, Aspect::kSquare, {0, 37, 1000, 625}},
      {1279, 800, Aspect::kSquare, {0, 0, 1279, 799}},        // one pixel short of 2x
      {1850, 1150, Aspect::kSquare, {5, 0, 1840, 1150}},      // 2x would fill 48%
      {900, 580, Aspect::kSquare, {130, 90, 640, 400}},       // 1x fills 53%: sharp
      {640, 400, Aspect::kSquare, {0, 0, 640, 400}},
      {1920, 1080, Aspect::kSquare, {320, 140, 1280, 800}},   // 2x fills 55%: sharp
      {2560, 1440, Aspect::kSquare, {320, 120, 1920, 1200}},
      {320, 300, Aspect::kSquare, {0, 50, 320, 200}},
      {1366, 768, Aspect::kFourThree, {171, 0, 1024, 768}},
  };
  for (const PictureCase& c : cases) {
    Rect r = frontends::PictureRect(c.out_w, c.out_h, c.aspect, Pixels::kFill);
    EXPECT_EQ(r, c.expected) << c.out_w << "x" << c.out_h << " got " << r.x << "," << r.y
                             << " " << r.w << "x" << r.h;
  }
}

// A phone: three device pixels per CSS pixel, so a whole-number scale must reach 3 before the
// picture is as large as 640x400 CSS pixels; short of that, the largest uneven picture.
TEST(PictureLayout, TooSmallAWholeScaleGivesTheLargestPictureThatFits) {
  struct Case {
    int out_w, out_h;
    double min_sharp;
    Rect expected;
    Pixels pixels = Pixels::kFill;
  };
  const Case cases[] = {
      {2532, 750, 3, {666, 0, 1200, 750}},     // landscape phone above its touch keys: 1.875x
      {1170, 1000, 3, {0, 134, 1170, 731}},    // portrait phone, the full width: 1.83x
      {2000, 1200, 3, {40, 0, 1920, 1200}},    // 3x reached: sharp
      {1400, 900, 2, {60, 50, 1280, 800}},     // 2x is one CSS pixel a pixel at ratio 2
      {2532, 750, 3, {946, 175, 640, 400}, Pixels::kExact},  // exact pixels chosen: 1x
      {900, 580, 1, {130, 90, 640, 400}},      // ratio 1: the whole scale as ever
      {1000, 700, 1.5, {0, 37, 1000, 625}},    // ratio 1.5: 1x is under one CSS pixel
  };
  for (const Case& c : cases) {
    Rect r = frontends::PictureRect(c.out_w, c.out_h, Aspect::kSquare, c.pixels, c.min_sharp);
    EXPECT_EQ(r, c.expected) << c.out_w << "x" << c.out_h << "/" << c.min_sharp << " got " << r.x
                             << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(PictureLayout, WholeScaleThatFitsTheDesktop) {
  EXPECT_EQ(frontends::WholeScaleThatFits(1920, 1048), 2);
  EXPECT_EQ(frontends::WholeScaleThatFits(1366, 736), 1);   // 800 rows do not fit
  EXPECT_EQ(frontends::WholeScaleThatFits(2560, 1408), 3);
  EXPECT_EQ(frontends::WholeScaleThatFits(600, 300), 1);    // never below 1
}

struct CellCase {
  Rect picture;
  double x, y;
  bool inside;
  int row, col;
};

TEST(PictureLayout, PointFallsOnTheCellUnderIt) {
  const Rect one{0, 0, 640, 400};
  const Rect boxed{180, 150, 640, 400};
  const Rect twice{320, 140, 1280, 800};
  const Rect tall{0, 0, 640, 480};
  const Rect pillar{106, 0, 1067, 800};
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
    bool inside = frontends::CellAt(c.picture, c.x, c.y, cell);
    EXPECT_EQ(inside, c.inside) << "at " << c.x << "," << c.y;
    if (inside && c.inside) {
      EXPECT_EQ(cell.row, c.row) << "at " << c.x << "," << c.y;
      EXPECT_EQ(cell.col, c.col) << "at " << c.x << "," << c.y;
    }
  }
}

}  // namespace
