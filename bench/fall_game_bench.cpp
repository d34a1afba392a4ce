// A whole falling-tile game, steered like a child who looks and presses a cursor key every
// 50 ms (tests/fall_steering.h): from the start key to the sixteenth hit and the three firework
// shows. Budget: under 50 ms. The second figure passes every counted step one by one, as
// before the jumps.
#include <benchmark/benchmark.h>

#include "fall_steering.h"
#include "fallgame/fall_state.h"

namespace {

void PlayWholeGame(benchmark::State& state, bool stepping) {
  for (auto _ : state) {
    tile9test::PlaySteeredGame(stepping, [](pc98::Machine&) {}, [&](pc98::Machine&) {
      if (tile9::Hits != 16) state.SkipWithError("the game did not end with its sixteenth hit");
    });
  }
}

void BM_WholeFallingTileGame(benchmark::State& state) { PlayWholeGame(state, false); }
BENCHMARK(BM_WholeFallingTileGame)->Unit(benchmark::kMillisecond);

void BM_WholeFallingTileGameStepByStep(benchmark::State& state) { PlayWholeGame(state, true); }
BENCHMARK(BM_WholeFallingTileGameStepByStep)->Unit(benchmark::kMillisecond);

}  // namespace
