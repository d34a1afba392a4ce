// A whole falling-tile game, steered like a child who looks and presses a cursor key every
// 50 ms: from the start key to the sixteenth hit and the three firework shows. Budget: under
// 50 ms. The second figure passes every counted step one by one, as before the jumps.
#include <benchmark/benchmark.h>

#include "fallgame/fall_delay.h"
#include "fallgame/fall_state.h"
#include "fallgame/fallgame.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "shell/timing.h"

namespace {

class Steering final : public pc98::Host {
 public:
  void Sync(pc98::Machine& m) override {
    m.SetNextSync(m.Now() + 50'000'000);
    if (!started_) {
      m.PushKey({' '});
      started_ = true;
    }
    const int friendColumn = tile9::FriendColumn();
    if (m.TrapIsOn(pc98::kKeyLeft) && !m.InputPending() && tile9::BarColumn != friendColumn) {
      m.PushKey({tile9::BarColumn > friendColumn ? pc98::kKeyLeft : pc98::kKeyRight});
    }
  }

 private:
  bool started_ = false;
};

void PlayWholeGame(benchmark::State& state, bool stepping) {
  for (auto _ : state) {
    tile9::ResetTiming();
    tile9::FallDelay = 0;
    Steering host;
    pc98::Machine machine(&host);
    pc98::MachineScope scope(machine);
    machine.SetStepping(stepping);
    machine.SetNextSync(0);
    tile9::FallingTileGame();
    if (tile9::Hits != 16) state.SkipWithError("the game did not end with its sixteenth hit");
  }
}

void BM_WholeFallingTileGame(benchmark::State& state) { PlayWholeGame(state, false); }
BENCHMARK(BM_WholeFallingTileGame)->Unit(benchmark::kMillisecond);

void BM_WholeFallingTileGameStepByStep(benchmark::State& state) { PlayWholeGame(state, true); }
BENCHMARK(BM_WholeFallingTileGameStepByStep)->Unit(benchmark::kMillisecond);

}  // namespace
