/*
 * Times two stages of showing text: printing one full 80-column row into the text plane, and
 * composing a plane filled with that row onto a frame buffer. An item is one row in the first
 * benchmark and one whole plane in the second.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/text.h"

namespace {

// 80 columns of mixed text: 25 full-width characters and 30 half-width ones.
const std::string kRow = "終了→[ESC] 進行→ﾘﾀｰﾝ･ｷｰ ◆途中終了は［ESC］ｷｰ ①ﾏｳｽ･ｸﾘｯｸ けいさん　きょうそう!";

void BM_PrintRow(benchmark::State& state) {
  pc98::TextPlane plane;
  for (auto _ : state) {
    plane.Locate(1, 1);
    plane.Print(kRow, false);
    benchmark::DoNotOptimize(plane.Cell(1, 80));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintRow);

void BM_ComposeFullPlane(benchmark::State& state) {
  pc98::TextPlane plane;
  for (int r = 1; r <= pc98::TextPlane::kRows; ++r) {
    plane.Locate(r, 1);
    plane.Print(kRow, false);
  }
  std::vector<uint8_t> frame(pc98::kFramePixels, 0);
  for (auto _ : state) {
    plane.ComposeOnto(frame.data());
    benchmark::DoNotOptimize(frame.data());
    // Makes the compiler treat the frame's bytes as read, so the writes cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFullPlane);

}  // namespace
