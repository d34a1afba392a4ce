// The window's own work for a changed picture: scaling it into the window's pixels on the
// CPU, at the window's usual 2x and full screen on a 4K display (scale 5, letterboxed).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/layout.h"
#include "frontends/sdl/scale_picture.h"
#include "platform/frame.h"

namespace {

void ScaleInto(benchmark::State& state, int w, int h, frontends::Aspect aspect) {
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 % 16);
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const frontends::Rect picture = frontends::PictureRect(w, h, aspect);
  for (auto _ : state) {
    window::ScalePicture(frame.data(), colours, 0xFF000000u, picture,
                         reinterpret_cast<uint8_t*>(out.data()), w, h, w * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_ScalePictureWindow2x(benchmark::State& state) {
  ScaleInto(state, 1280, 800, frontends::Aspect::kSquare);
}
BENCHMARK(BM_ScalePictureWindow2x)->Unit(benchmark::kMicrosecond);

void BM_ScalePictureFullScreen4K(benchmark::State& state) {
  ScaleInto(state, 3840, 2160, frontends::Aspect::kSquare);
}
BENCHMARK(BM_ScalePictureFullScreen4K)->Unit(benchmark::kMicrosecond);

void BM_ScalePictureFullScreen4KFourThree(benchmark::State& state) {
  ScaleInto(state, 3840, 2160, frontends::Aspect::kFourThree);
}
BENCHMARK(BM_ScalePictureFullScreen4KFourThree)->Unit(benchmark::kMicrosecond);

}  // namespace
