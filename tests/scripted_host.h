// A host for tests that drive a machine directly, without the harness: it acts at given
// virtual times (presses keys, clicks, ends the program, or runs a test's own look at the
// machine), and keeps the sounds the machine asks for with their virtual times. Each action
// runs once, at the first sync at or after its time, in the order of
// the times (actions of the same time in the order they were added); then the host asks for
// its next sync at the next action's time. Add the actions before the machine runs (or set
// the machine's next sync again after adding one).
//
//   tile9test::ScriptedHost host;
//   host.KeyAt(2 * pc98::Machine::kNanosPerSecond, {pc98::FunctionKey(1)});
//   pc98::Machine machine(&host);
//   pc98::MachineScope scope(machine);
//   machine.SetNextSync(0);  // the host is asked at the first step and keeps itself asked
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/sound.h"

namespace tile9test {

class ScriptedHost : public pc98::Host {
 public:
  using Action = std::function<void(pc98::Machine&)>;

  // Runs `action` once virtual time reaches `nanos`.
  ScriptedHost& At(int64_t nanos, Action action);
  ScriptedHost& KeyAt(int64_t nanos, pc98::KeyEvent key);
  // A left click on a text cell (1-based).
  ScriptedHost& ClickAt(int64_t nanos, int row, int col);
  // Ends the program (throws pc98::ProgramEnd, as a closed window does).
  ScriptedHost& EndAt(int64_t nanos);

  void Sync(pc98::Machine& machine) override;
  void Beep(pc98::Machine& machine) override;
  void Tone(pc98::Machine& machine, double hz, double ticks) override;

  // A sound as a front end is asked to play it: at virtual time `at`.
  struct Sound {
    int64_t at;
    pc98::SquareWave wave;
  };
  const std::vector<Sound>& Sounds() const { return sounds_; }

 private:
  std::multimap<int64_t, Action> actions_;
  std::vector<Sound> sounds_;
};

}  // namespace tile9test
