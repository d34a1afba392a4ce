#include "frontends/pacing.h"

#include <algorithm>

#include "platform/machine.h"

namespace frontends {

namespace {
constexpr int64_t kMillis = 1'000'000;
}

void Pacer::Sync(pc98::Machine& machine) {
  if (!started_) {
    started_ = true;
    offset_ = machine.Now() - host_.RealNanos();
    lastYield_ = host_.RealNanos();
  }
  host_.TakeInput(machine);
  HoldWhileUnseen(machine);
  Present(machine);
  Pace(machine);
  machine.SetNextSync(machine.Now() + kSyncNanos);
}

void Pacer::Quiet(pc98::Machine& machine, int64_t until) {
  if (!started_) return;  // real time is not tied to virtual time before the first sync
  Present(machine);
  Ahead(machine, host_.RealNanos());  // a long lag is given up here too, as the pacing does
  const int64_t end = settings_.quietNanos == kUnlimited
                          ? until
                          : std::min(until, machine.Now() + settings_.quietNanos);
  for (;;) {
    const int64_t real = host_.RealNanos();
    int64_t deadline = end - offset_;
    // A picture held back by the refresh limit is shown as soon as the limit allows.
    if (FramePending(machine)) deadline = std::min(deadline, lastPresent_ + settings_.refreshNanos);
    const int64_t limit = host_.QuietSleepLimit();
    if (limit != kUnlimited) deadline = std::min(deadline, real + limit);
    if (deadline - real < kMillis) break;
    const bool woken = host_.WaitForInput(deadline - real);
    lastYield_ = host_.RealNanos();
    if (woken) break;
    Present(machine);
  }
  // The quiet steps pass at once up to where real time is; input that came meanwhile reaches
  // the program there, at the next sync.
  machine.SetNextSync(std::clamp(host_.RealNanos() + offset_,
                                 machine.Now() + pc98::Machine::kStepNanos, until));
}

void Pacer::Present(pc98::Machine& machine) {
  // The first picture is the program's first screen, once it waits for input.
  if (!machine.HasIdled() || !FramePending(machine)) return;
  const int64_t now = host_.RealNanos();
  // At most once per display refresh (with a little slack for the sync grid).
  if (now - lastPresent_ < settings_.refreshNanos - kMillis) return;
  shownVersion_ = machine.FrameVersion();
  if (host_.Show(machine)) lastPresent_ = now;
}

void Pacer::HoldWhileUnseen(pc98::Machine& machine) {
  if (!host_.Unseen()) return;
  const int64_t stopped = host_.RealNanos();
  do {
    // A sound device that must close meanwhile is closed on time (the host's Unseen does it).
    host_.WaitForInput(std::max(kMillis, std::min(kUnseenWaitNanos, host_.QuietSleepLimit())));
    // Input that comes meanwhile reaches the program at the time it stopped.
    host_.TakeInput(machine);
  } while (host_.Unseen());
  const int64_t resumed = host_.RealNanos();
  offset_ -= resumed - stopped;
  lastYield_ = resumed;
}

bool Pacer::FramePending(const pc98::Machine& machine) const {
  return machine.FrameVersion() != shownVersion_;
}

void Pacer::Pace(pc98::Machine& machine) {
  for (;;) {
    const int64_t real = host_.RealNanos();
    const int64_t ahead = Ahead(machine, real);
    if (ahead < kMillis) {
      // Behind real time: no sleep, but the host still gets its moment now and then.
      if (settings_.yieldNanos != kUnlimited && real - lastYield_ >= settings_.yieldNanos) {
        host_.WaitForInput(0);
        lastYield_ = host_.RealNanos();
        host_.TakeInput(machine);
      }
      return;
    }
    // A picture held back by the refresh limit is shown as soon as the limit allows.
    int64_t wait = ahead;
    if (FramePending(machine)) {
      wait = std::clamp(lastPresent_ + settings_.refreshNanos - real, kMillis, ahead);
    }
    host_.WaitForInput(wait);
    lastYield_ = host_.RealNanos();
    Present(machine);
    if (host_.TakeInput(machine)) return;  // let the program see it now
  }
}

int64_t Pacer::Ahead(const pc98::Machine& machine, int64_t real) {
  const int64_t ahead = machine.Now() - (real + offset_);
  if (ahead < -kMaxLagNanos) offset_ = machine.Now() - real + kMaxLagNanos;
  return ahead;
}

}  // namespace frontends
