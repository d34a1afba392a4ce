// What every timed exercise shares: the reseed from the clock, the waits for Return and for any
// key, the f·1/f·6 speed keys and the state report the harness shows while the exercise runs.
//
// The guards below clean up in their destructors without costing a platform step, so that a
// pc98::ProgramEnd may unwind through them (see pc98.h).
#pragma once

#include <string>

#include "platform/pc98.h"

namespace tile9 {

// Reseeds the random generator from the seconds of the time of day ("hh:mm:ss").
void ReseedFromClock();

// Reads keys without waiting until Return (true) or ESC (false); every other key is consumed
// and ignored.
bool WaitForReturn();

// Reads keys without waiting until one comes, ESC included; returns it. Keys typed ahead are
// read in turn, one per call.
int WaitForAnyKey();

// The numeric value of a key's text, as the answer waits read it: a digit key its digit, any
// other key 0.
constexpr int KeyValue(int key) { return key >= '0' && key <= '9' ? key - '0' : 0; }

// Shows an exercise's variables under `name` in the harness's state dumps for the guard's
// lifetime, unwinding included.
class ScopedStateReport {
 public:
  ScopedStateReport(std::string name, pc98::StateProvider provider);
  ~ScopedStateReport();
  ScopedStateReport(const ScopedStateReport&) = delete;
  ScopedStateReport& operator=(const ScopedStateReport&) = delete;

 private:
  std::string name_;
};

// The speed keys of the drills and complement exercises: f·1 lengthens and f·6 shortens the
// question interval by one second, printing the new interval at (row, col). Constructing arms
// both traps (two platform steps); On and Off switch them (two steps each). The destructor
// switches them off without a step, for an exercise left by unwinding.
class SpeedKeys {
 public:
  static constexpr int kSlowerKey = 1;  // f·1
  static constexpr int kFasterKey = 6;  // f·6

  SpeedKeys(int row, int col);
  ~SpeedKeys();
  SpeedKeys(const SpeedKeys&) = delete;
  SpeedKeys& operator=(const SpeedKeys&) = delete;

  void On();
  void Off();
};

}  // namespace tile9
