// The real-time pacer on a clock of the test's own: a host whose sleeps move that clock, and
// whose input comes at given real times.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "frontends/pacing.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

using pc98::Machine;
constexpr int64_t kMs = 1'000'000;

class FakeRealTime final : public pc98::Host, public frontends::RealTimeHost {
 public:
  explicit FakeRealTime(frontends::PacerSettings settings) : pacer(*this, settings) {}

  void Sync(Machine& machine) override { pacer.Sync(machine); }
  void Quiet(Machine& machine, int64_t until) override { pacer.Quiet(machine, until); }

  int64_t RealNanos() override { return real; }
  bool WaitForInput(int64_t nanos) override {
    sleeps.push_back(nanos);
    const int64_t end = real + nanos;
    for (const auto& [at, key] : inputs) {
      if (at <= end && at >= taken) {
        real = std::max(real, at);
        return true;
      }
    }
    real = end;
    return false;
  }
  bool TakeInput(Machine& machine) override {
    bool any = false;
    for (const auto& [at, key] : inputs) {
      if (at >= taken && at <= real) {
        machine.PushKey({key});
        any = true;
      }
    }
    taken = real + 1;
    return any;
  }
  bool Show(Machine&) override {
    shown.push_back(real);
    return true;
  }

  frontends::Pacer pacer;
  int64_t real = 1'000'000'000'000;  // any origin
  int64_t taken = 0;                 // input before this real time is delivered
  std::vector<std::pair<int64_t, int>> inputs;  // real time, key
  std::vector<int64_t> sleeps;
  std::vector<int64_t> shown;
};

constexpr frontends::PacerSettings kWindowLike = {.refreshNanos = 16 * kMs};

// A machine on the fake host with its first screen up (Machine::HasIdled), as a program's is
// once it shows its menu.
struct Paced {
  explicit Paced(frontends::PacerSettings settings) : host(settings), m(&host), scope(m) {
    m.SetNextSync(0);
    m.Idle();
  }
  FakeRealTime host;
  Machine m;
  pc98::MachineScope scope;
};

// Waits for a key as a program does; returns it.
int PollForKey() {
  int key = pc98::kKeyNone;
  while (key == pc98::kKeyNone) key = pc98::InKey();
  return key;
}

TEST(Pacing, AWaitForInputSleepsUntilTheKeyAndTheProgramSeesItThen) {
  Paced p(kWindowLike);
  FakeRealTime& host = p.host;
  Machine& m = p.m;
  const int64_t start = host.real;
  host.inputs = {{start + 2500 * kMs, 'x'}};
  EXPECT_EQ(PollForKey(), 'x');
  // Virtual time kept in step: the key is read within a sync of where real time was.
  EXPECT_NEAR(static_cast<double>(m.Now()), 2500.0 * kMs, 2.0 * frontends::kSyncNanos);
  EXPECT_EQ(host.real, start + 2500 * kMs);
  // The wait is slept through, not spun: a few long sleeps, not one per sync.
  EXPECT_LT(host.sleeps.size(), 10u);
}

TEST(Pacing, ALagBeyondTheLimitIsGivenUpNotCaughtUp) {
  Paced p(kWindowLike);
  FakeRealTime& host = p.host;
  Machine& m = p.m;
  m.CountSteps(Machine::kStepsPerSecond / 2);  // half a second, paced: real time follows
  host.real += 2000 * kMs;                     // the host stalls for two seconds
  const int64_t stalled = host.real;
  m.CountSteps(Machine::kStepsPerSecond / 5);  // 200 ms more
  // Only the limit's worth of lag stays: the 200 ms are paced down to 150 ms of sleep, not
  // run at once to catch up two seconds.
  EXPECT_NEAR(static_cast<double>(host.real - stalled), 150.0 * kMs, 1.0 * frontends::kSyncNanos);
}

TEST(Pacing, PicturesComeAtMostOncePerRefreshAndTheLastOneComes) {
  Paced p(kWindowLike);
  FakeRealTime& host = p.host;
  Machine& m = p.m;
  for (int i = 0; i < 400; ++i) pc98::Line(0, 0, i, 100, i % 16);  // a picture a step
  pc98::CountSteps(Machine::kStepsPerSecond / 10);  // 100 ms still
  ASSERT_GE(host.shown.size(), 2u);
  for (size_t i = 1; i < host.shown.size(); ++i) {
    EXPECT_GE(host.shown[i] - host.shown[i - 1], 15 * kMs) << "picture " << i;
  }
  EXPECT_FALSE(host.pacer.FramePending(m)) << "the last picture is shown while the program waits";
}

TEST(Pacing, AQuietStretchSleepsAtMostTheQuietLimitAtATime) {
  Paced p({.refreshNanos = 16 * kMs, .quietNanos = 500 * kMs});
  FakeRealTime& host = p.host;
  host.inputs = {{host.real + 3000 * kMs, 'y'}};
  EXPECT_EQ(PollForKey(), 'y');
  // Virtual time may be a step ahead of real time when a sleep starts.
  for (int64_t sleep : host.sleeps) EXPECT_LE(sleep, 500 * kMs + Machine::kStepNanos);
}

}  // namespace
