// The window's picture scaled on the CPU into its pixels: sharp at whole-number scales, the
// pixel under each centre at 4:3, black bars, clipped to the output.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/layout.h"
#include "frontends/sdl/scale_picture.h"
#include "platform/frame.h"

namespace {

using frontends::Rect;

// A picture whose every pixel tells where it is: colour (x + 3y) mod 16.
std::vector<uint8_t> Numbered() {
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (int y = 0; y < pc98::kFrameHeight; ++y) {
    for (int x = 0; x < pc98::kFrameWidth; ++x) frame[y * pc98::kFrameWidth + x] = (x + 3 * y) % 16;
  }
  return frame;
}

constexpr std::array<uint32_t, 16> kColours = {100, 101, 102, 103, 104, 105, 106, 107,
                                               108, 109, 110, 111, 112, 113, 114, 115};
constexpr uint32_t kBars = 7;

struct Output {
  int w, h;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

Output Scale(const Rect& picture, int w, int h) {
  const std::vector<uint8_t> frame = Numbered();
  Output out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xDEAD)};
  window::ScalePicture(frame.data(), kColours, kBars, picture,
                       reinterpret_cast<uint8_t*>(out.pixels.data()), w, h, w * 4);
  return out;
}

uint32_t Source(int x, int y) { return kColours[(x + 3 * y) % 16]; }

TEST(ScalePicture, WholeScaleRepeatsEveryPixelAndBarsAreBlack) {
  // 1400 x 900 at 2x: 1280 x 800 centred, 60 columns and 50 rows of bars on each side.
  const Rect picture = frontends::PictureRect(1400, 900, frontends::Aspect::kSquare);
  ASSERT_EQ(picture, (Rect{60, 50, 1280, 800}));
  const Output out = Scale(picture, 1400, 900);
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1400; ++x) {
      const bool inside = x >= 60 && x < 1340 && y >= 50 && y < 850;
      const uint32_t want = inside ? Source((x - 60) / 2, (y - 50) / 2) : kBars;
      ASSERT_EQ(out.At(x, y), want) << "at " << x << "," << y;
    }
  }
}

TEST(ScalePicture, FourThreeTakesThePixelUnderEachCentre) {
  // 640 x 480: columns one to one, each output row the picture row under its centre.
  const Rect picture = frontends::PictureRect(640, 480, frontends::Aspect::kFourThree);
  ASSERT_EQ(picture, (Rect{0, 0, 640, 480}));
  const Output out = Scale(picture, 640, 480);
  for (int y = 0; y < 480; ++y) {
    const int row = (2 * y + 1) * 400 / 960;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(out.At(x, y), Source(x, row)) << x << "," << y;
  }
  // Every picture row shows, one in five twice.
  EXPECT_EQ(out.At(0, 0), Source(0, 0));
  EXPECT_EQ(out.At(0, 479), Source(0, 399));
}

TEST(ScalePicture, APictureLargerThanTheOutputIsClipped) {
  const Output out = Scale(Rect{-10, -20, 1280, 800}, 300, 200);
  EXPECT_EQ(out.At(0, 0), Source(5, 10));
  EXPECT_EQ(out.At(299, 199), Source((299 + 10) / 2, (199 + 20) / 2));
  const Output none = Scale(Rect{400, 0, 640, 400}, 300, 200);
  for (uint32_t p : none.pixels) ASSERT_EQ(p, kBars);
}

}  // namespace
