// The harness and the machine: idle simulation speed and composing a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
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

// Runs `script` once per iteration in a scratch folder named `name`.
void RunScript(benchmark::State& state, const std::string& name, const std::string& script) {
  std::string dir = (std::filesystem::temp_directory_path() / name).string();
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream answers, errors;
    replay::Options options;
    options.outDir = dir;
    if (replay::Run(in, options, answers, errors) != 0) state.SkipWithError("replay failed");
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// An hour of the 9 - 2 drill: the child presses Return every 15 s, once each question is up
// (take-away, answer, fanfare, ring and the 5 s pause take about 14 s), 240 questions.
// Budget: under 10 ms.
void BM_AnHourOfASubtractionDrill(benchmark::State& state) {
  std::string script = "grph 2\nwait 2\n";
  for (int question = 0; question < 240; ++question) script += "key Return\nwait 15\n";
  RunScript(state, "tile9-bench-drill-hour", script);
}
BENCHMARK(BM_AnHourOfASubtractionDrill)->Unit(benchmark::kMillisecond);

// An hour at a drill's Return prompt: nothing happens but the waiting.
void BM_AnHourAtADrillPrompt(benchmark::State& state) {
  RunScript(state, "tile9-bench-drill-prompt", "grph 2\nwait 3600\n");
}
BENCHMARK(BM_AnHourAtADrillPrompt)->Unit(benchmark::kMillisecond);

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
