// The PNG writer's parts and transparency, as the build's icons use them: a part of a larger
// image comes out at its place, in the palette's colours, with one colour number see-through.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "pngout/png_writer.h"
#include "replay_support.h"

namespace {

TEST(PngWriter, PartWithATransparentColourKeepsPlaceColoursAndAlpha) {
  // A 40x30 image in which every pixel's colour number follows its place, numbers above 15
  // included; the part is 13x9 from (5, 7), colour 2 see-through.
  constexpr int kStride = 40, kRows = 30, kX = 5, kY = 7, kW = 13, kH = 9, kClear = 2;
  std::vector<uint8_t> pixels(kStride * kRows);
  for (int i = 0; i < kStride * kRows; ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 37);
  const std::string path = (tile9test::ScratchDir() / "part.png").string();
  ASSERT_TRUE(pngout::WritePng(path, pixels.data(), kStride, kX, kY, kW, kH, kClear));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  ASSERT_EQ(image.width, unsigned{kW});
  ASSERT_EQ(image.height, unsigned{kH});
  EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "no alpha channel";
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0) << image.message;
  int wrong = 0, clear = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int colour = pixels[(kY + y) * kStride + kX + x] & 15;
      const uint8_t* got = &rgba[(y * kW + x) * 4];
      const pc98::Rgb want = pc98::ColourRgb(colour);
      const uint8_t alpha = colour == kClear ? 0 : 255;
      clear += alpha == 0;
      // A see-through pixel's colour does not matter.
      wrong += got[3] != alpha ||
               (alpha != 0 && (got[0] != want.r || got[1] != want.g || got[2] != want.b));
    }
  }
  EXPECT_GT(clear, 0) << "the fixture has no pixel of the see-through colour";
  EXPECT_EQ(wrong, 0) << "pixels whose colour or alpha is wrong";
}

TEST(PngWriter, UnwritablePathIsReported) {
  const std::vector<uint8_t> pixels(16);
  EXPECT_FALSE(pngout::WritePng("/nonexistent-folder/x.png", pixels.data(), 4, 0, 0, 4, 4));
}

}  // namespace
