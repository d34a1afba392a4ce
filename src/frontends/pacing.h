// How a front end that shows the program to a person keeps virtual time in step with real
// time (the window, the web page): one pacer for both. At every sync it takes the input that
// came, presents the picture when it changed (at most once per display refresh) and sleeps
// while virtual time is ahead of real time, waking early for input or for a picture held back
// by the refresh limit; a lag behind real time beyond kMaxLagNanos is given up rather than
// caught up in a burst. While the program only counts or waits for input (Host::Quiet) it
// sleeps through the whole quiet stretch, until input comes or anything else is due, and the
// next sync goes where it woke. While no one can see the program (a hidden page, a minimized
// window) virtual time stands still, and it goes on where it stopped once the program is seen
// again. The host only translates: it tells the time, sleeps, hands input over and shows
// pictures.
#pragma once

#include <cstdint>

namespace pc98 {
class Machine;
}

namespace frontends {

// Virtual time between two syncs: how often input is taken and the picture looked at while
// the program runs. While it waits, input wakes the host at once whatever this is, so it only
// needs to be short against the eye; each sync that sleeps costs a wake-up.
inline constexpr int64_t kSyncNanos = 10'000'000;
// How far virtual time may lag behind real time before the lag is given up rather than caught
// up in a burst.
inline constexpr int64_t kMaxLagNanos = 50'000'000;
// While the program is not seen, the host is asked this often whether it is seen again, in
// case the change did not end its wait.
inline constexpr int64_t kUnseenWaitNanos = 1'000'000'000;
// No limit, for the pacer's settings below.
inline constexpr int64_t kUnlimited = INT64_MAX;

// What the pacer asks of a real-time host.
class RealTimeHost {
 public:
  virtual ~RealTimeHost() = default;
  // Real time in nanoseconds, from any fixed origin.
  virtual int64_t RealNanos() = 0;
  // Sleeps until input comes or `nanos` (>= 0) have passed; true when woken early. Input that
  // came stays for TakeInput.
  virtual bool WaitForInput(int64_t nanos) = 0;
  // Hands the input that came to the machine (Machine::PushKey, PushClick); true when there
  // was any.
  virtual bool TakeInput(pc98::Machine& machine) = 0;
  // Shows the machine's picture (Machine::ComposeFrame); false when it left the screen as it
  // was (the same picture), which does not count against the refresh limit.
  virtual bool Show(pc98::Machine& machine) = 0;
  // The longest sleep through a quiet stretch from now, in real nanoseconds (a sound device
  // that should close or suspend first); kUnlimited for none.
  virtual int64_t QuietSleepLimit() { return kUnlimited; }
  // True while no one can see the program (the page hidden, the window minimized): virtual
  // time stands still until it is false again. The host ends a wait (WaitForInput) when it
  // changes, and may learn of it in TakeInput. While unseen the host is asked again by the
  // time QuietSleepLimit says, so that it can close or suspend its sound device then.
  virtual bool Unseen() { return false; }
};

struct PacerSettings {
  int64_t refreshNanos;  // at most one picture in this much real time
  // The longest sleep through a quiet stretch, in virtual nanoseconds.
  int64_t quietNanos = kUnlimited;
  // While virtual time lags behind, the host still sleeps a moment this often (a browser page
  // that must get its turn to draw and take input).
  int64_t yieldNanos = kUnlimited;
};

class Pacer {
 public:
  Pacer(RealTimeHost& host, PacerSettings settings) : host_(host), settings_(settings) {}

  // Host::Sync: the first call ties real time to virtual time; then input, picture, sleep,
  // and the next sync kSyncNanos on.
  void Sync(pc98::Machine& machine);
  // Host::Quiet: sleeps through the stretch up to `until` (see above); nothing before the
  // first Sync.
  void Quiet(pc98::Machine& machine, int64_t until);
  // Shows the picture when it changed since the last one shown and the refresh limit allows;
  // nothing before the program's first screen is up (Machine::HasIdled).
  void Present(pc98::Machine& machine);

  bool Started() const { return started_; }
  // True while the machine has a picture the host does not show yet.
  bool FramePending(const pc98::Machine& machine) const;

 private:
  // Sleeps while virtual time is ahead of real time, waking early for input.
  void Pace(pc98::Machine& machine);
  // While the host is unseen: sleeps until it is seen again, and moves real time's tie to
  // virtual time on by the time that passed, so that virtual time goes on where it stopped.
  void HoldWhileUnseen(pc98::Machine& machine);
  // How far virtual time is ahead of real time `real` (negative: behind), after giving up a
  // lag beyond kMaxLagNanos.
  int64_t Ahead(const pc98::Machine& machine, int64_t real);

  RealTimeHost& host_;
  const PacerSettings settings_;
  bool started_ = false;
  int64_t offset_ = 0;  // virtual minus real time while the two are in step
  int64_t lastPresent_ = INT64_MIN / 2;
  int64_t lastYield_ = 0;
  uint64_t shownVersion_ = 0;
};

}  // namespace frontends
