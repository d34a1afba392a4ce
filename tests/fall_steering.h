// A host that plays the falling-tile game like a child who steers every bar onto its friend:
// it presses a key at the start screen, then looks every 50 ms of virtual time and presses the
// cursor key that brings the falling bar nearer its friend's column. Played to the end, the
// game ends with its sixteenth hit and the three firework shows. The tests and the benchmarks
// share it.
#pragma once

#include "fallgame/fall_delay.h"
#include "fallgame/fall_state.h"
#include "fallgame/fallgame.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "kit/timing.h"

namespace tile9test {

class FallSteering final : public pc98::Host {
 public:
  static constexpr int64_t kLookNanos = 50'000'000;

  void Sync(pc98::Machine& m) override {
    m.SetNextSync(m.Now() + kLookNanos);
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

// Plays one whole game steered, from the program-wide values of a new run, on a machine of its
// own that passes counted steps in jumps or (stepping) one by one. `before(machine)` runs
// before the game starts (to set a logger, say), `after(machine)` once it has ended.
template <class Before, class After>
void PlaySteeredGame(bool stepping, Before before, After after) {
  tile9::ResetTiming();
  tile9::FallDelay = 0;
  FallSteering host;
  pc98::Machine machine(&host);
  pc98::MachineScope scope(machine);
  machine.SetStepping(stepping);
  before(machine);
  machine.SetNextSync(0);
  tile9::FallingTileGame();
  after(machine);
  tile9::ResetTiming();
}

}  // namespace tile9test
