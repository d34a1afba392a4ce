// The harness and the machine: idle simulation speed and composing a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/machine.h"
#include "platform/pc98.h"
#include "replay/replay.h"

namespace {

// A 10-minute idle wait at the menu; the counter is virtual seconds per real second.
void BM_IdleTenMinutesAtTheMenu(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "tile9-bench-idle").string();
  for (auto _ : state) {
    std::istringstream script("wait 600\n");
    std::ostringstream answers, errors;
    replay::Options options;
    options.outDir = dir;
    if (replay::Run(script, options, answers, errors) != 0) state.SkipWithError("replay failed");
  }
  state.counters["virtual_s_per_s"] =
      benchmark::Counter(600.0 * state.iterations(), benchmark::Counter::kIsRate);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_IdleTenMinutesAtTheMenu)->Unit(benchmark::kMillisecond);

// Busy counting steps (a drill's wait), per second of virtual time.
void BM_CountingStepsOneVirtualSecond(benchmark::State& state) {
  pc98::Machine m;
  for (auto _ : state) {
    for (int i = 0; i < pc98::Machine::kStepsPerSecond; ++i) m.Step();
  }
  state.counters["virtual_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountingStepsOneVirtualSecond)->Unit(benchmark::kMicrosecond);

// Composing one frame of a drill-like screen: graphics plus a few text rows.
void BM_ComposeFrame(benchmark::State& state) {
  pc98::Machine m;
  pc98::MachineScope scope(m);
  pc98::Screen(2);
  pc98::FilledBox(100, 100, 400, 300, 9);
  pc98::Locate(1, 60);
  pc98::Print("終了→[ESC]");
  pc98::Locate(2, 60);
  pc98::Print("進行→ﾘﾀｰﾝ･ｷｰ");
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (auto _ : state) {
    m.ComposeFrame(frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
