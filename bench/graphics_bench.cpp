// Speed of the graphics plane primitives on the largest jobs the program gives them.
#include <benchmark/benchmark.h>

#include "drawing/digit_glyphs.h"
#include "platform/graphics.h"
#include "platform/machine.h"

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

// A large 8 as the drills draw it (scale 2, origin (100, 250)) from the drawing kit's own
// table: its ring arcs, then the fills inside them. The figure includes about 1 us of
// PauseTiming/ResumeTiming for clearing the plane.
void BM_DrawLargeDigitEight(benchmark::State& state) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantA);
  for (auto _ : state) {
    state.PauseTiming();
    machine.Graphics().Clear();
    state.ResumeTiming();
    tile9::DrawDigit(8, 100, 250, 2, 2);
    benchmark::DoNotOptimize(machine.Graphics().Pixels());
  }
}
BENCHMARK(BM_DrawLargeDigitEight)->Unit(benchmark::kMicrosecond);

void BM_CircleRadius100(benchmark::State& state) {
  GraphicsPlane plane;
  for (auto _ : state) {
    plane.Circle(320, 200, 100, 7);
    benchmark::DoNotOptimize(plane.Pixels());
  }
}
BENCHMARK(BM_CircleRadius100);

}  // namespace
