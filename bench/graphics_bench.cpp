// Speed of the graphics plane primitives on the largest jobs the program gives them.
#include <benchmark/benchmark.h>

#include "platform/graphics.h"

namespace {

using pc98::GraphicsPlane;

void BM_FilledBoxFullScreen(benchmark::State& state) {
  GraphicsPlane plane;
  int colour = 0;
  for (auto _ : state) {
    plane.FilledBox(0, 0, 639, 399, ++colour);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_FilledBoxFullScreen);

// Budget: under 1 ms. Alternating colours, so every run repaints every pixel.
void BM_PaintFullScreen(benchmark::State& state) {
  GraphicsPlane plane;
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 15;
    plane.Paint(320, 200, colour, colour);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMicrosecond);

// The same with fill and border different, so painted pixels are walked as visited ones.
void BM_PaintFullScreenOtherBorder(benchmark::State& state) {
  GraphicsPlane plane;
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) % 15;
    plane.Paint(320, 200, colour, 15);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_PaintFullScreenOtherBorder)->Unit(benchmark::kMicrosecond);

// The outline of a large 8 (scale 2, origin (100, 250)): the ring arcs, then its fill. The
// figure includes about 1 us of PauseTiming/ResumeTiming for restoring the outline.
void DrawEightOutline(GraphicsPlane& plane) {
  plane.Arc(134, 280, 30, 2, 5.44f, 3.93f);
  plane.Arc(134, 280, 14, 2, 0, 6.28f);
  plane.Arc(134, 320, 30, 2, 2.355f, 0.79f);
  plane.Arc(134, 320, 14, 2, 0, 6.28f);
}

void BM_PaintLargeDigitEight(benchmark::State& state) {
  GraphicsPlane outline;
  DrawEightOutline(outline);
  for (auto _ : state) {
    state.PauseTiming();
    GraphicsPlane plane = outline;
    state.ResumeTiming();
    plane.Paint(134, 300, 2, 2);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_PaintLargeDigitEight)->Unit(benchmark::kMicrosecond);

void BM_CircleRadius100(benchmark::State& state) {
  GraphicsPlane plane;
  for (auto _ : state) {
    plane.Circle(320, 200, 100, 7);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_CircleRadius100);

}  // namespace
