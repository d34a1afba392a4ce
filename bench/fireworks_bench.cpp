// Real time of the firework shows and of a fall step: the window paces virtual time to real time,
// so each must take far less than the virtual time it spans (about three seconds a show, a
// fall step's pause 0.13 s).
#include <benchmark/benchmark.h>

#include "fallgame/board.h"
#include "fallgame/fall_state.h"
#include "fireworks/fireworks.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

// Budget: under 30 ms (1% of the show's three virtual seconds).
void BM_PlayFireworks(benchmark::State& state) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  for (auto _ : state) {
    tile9::PlayFireworks();
    benchmark::DoNotOptimize(machine.Graphics().Pixels());
  }
}
BENCHMARK(BM_PlayFireworks)->Unit(benchmark::kMillisecond);

// Budget: under 30 ms. Drawn over a black screen, as the game runs it.
void BM_PlayFireworks2(benchmark::State& state) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  for (auto _ : state) {
    tile9::PlayFireworks2();
    benchmark::DoNotOptimize(machine.Graphics().Pixels());
  }
}
BENCHMARK(BM_PlayFireworks2)->Unit(benchmark::kMillisecond);

// Budget: under 50 us. A bar of four at step 20 with its black-outs.
void BM_DropBarStep(benchmark::State& state) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  tile9::SetUpNewGame();
  tile9::BarLength = 4;
  tile9::BarColumn = 6;
  for (auto _ : state) {
    tile9::FallStep = 19;
    benchmark::DoNotOptimize(tile9::DropBarStep());
  }
}
BENCHMARK(BM_DropBarStep)->Unit(benchmark::kMicrosecond);

}  // namespace
