/*
 * Plays a list of timed actions against a machine. Keys, clicks and the program's end are all
 * queued through At; Sync runs those that are due and tells the machine when to ask again, while
 * sounds are only recorded with their time.
 */
#include "scripted_host.h"

#include <utility>

namespace tile9test {

ScriptedHost& ScriptedHost::At(int64_t nanos, Action action) {
  actions_.emplace(nanos, std::move(action));
  return *this;
}

ScriptedHost& ScriptedHost::KeyAt(int64_t nanos, pc98::KeyEvent key) {
  return At(nanos, [key](pc98::Machine& m) { m.PushKey(key); });
}

ScriptedHost& ScriptedHost::ClickAt(int64_t nanos, int row, int col) {
  return At(nanos, [row, col](pc98::Machine& m) { m.PushClick(row, col); });
}

ScriptedHost& ScriptedHost::EndAt(int64_t nanos) {
  return At(nanos, [](pc98::Machine&) { throw pc98::ProgramEnd{}; });
}

void ScriptedHost::Sync(pc98::Machine& machine) {
  while (!actions_.empty() && actions_.begin()->first <= machine.Now()) {
    // Taken off the list before it runs: an action may throw.
    Action action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    // Set before the action runs, because one that throws skips the call after the loop.
    machine.SetNextSync(actions_.empty() ? pc98::Machine::kNever : actions_.begin()->first);
    action(machine);
  }
  machine.SetNextSync(actions_.empty() ? pc98::Machine::kNever : actions_.begin()->first);
}

void ScriptedHost::Beep(pc98::Machine& machine) {
  sounds_.push_back({machine.Now(), pc98::kBeepWave});
}

void ScriptedHost::Tone(pc98::Machine& machine, double hz, double ticks) {
  sounds_.push_back({machine.Now(), pc98::ToneWave(hz, ticks)});
}

}  // namespace tile9test
