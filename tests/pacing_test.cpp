// The real-time pacer on a clock of the test's own: a host whose sleeps move that clock, whose
// input comes at given real times, and whose sound device may be due to pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontends/pacing.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

using frontends::kUnlimited;
using pc98::Machine;
constexpr int64_t kMs = 1'000'000;

class FakeRealTime final : public pc98::Host, public frontends::RealTimeHost {
 public:
  explicit FakeRealTime(frontends::PacerSettings settings) : pacer(*this, settings) {}

  // As the window's host does, the sound device is paused at the first sync once it is due.
  void Sync(Machine& machine) override {
    pacer.Sync(machine);
    if (real >= soundPauseAt) {
      soundPaused = real;
      soundPauseAt = kUnlimited;
    }
  }
  void Quiet(Machine& machine, int64_t until) override { pacer.Quiet(machine, until); }

  int64_t RealNanos() override { return real; }
  bool WaitForInput(int64_t nanos) override {
    sleeps.push_back(nanos);
    int64_t end = real + nanos;
    bool woken = false;
    for (const auto& [at, key] : inputs) {
      if (at <= end && at >= taken) {
        end = std::max(real, at);
        woken = true;
        break;
      }
    }
    // Being seen or unseen from a moment on ends the wait then, as it does a host's.
    for (const auto& [from, to] : unseen) {
      for (const int64_t change : {from, to}) {
        if (change > real && change < end) {
          end = change;
          woken = true;
        }
      }
    }
    real = end;
    wakes.push_back(real);
    return woken;
  }
  // As the window's host does, the sound device is paused at a look once it is due.
  bool Unseen() override {
    for (const auto& [from, to] : unseen) {
      if (real >= from && real < to) {
        if (machine != nullptr) virtualWhileUnseen.push_back(machine->Now());
        if (real >= soundPauseAt) {
          soundPaused = real;
          soundPauseAt = kUnlimited;
        }
        return true;
      }
    }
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
  int64_t QuietSleepLimit() override {
    return soundPauseAt == kUnlimited ? kUnlimited : std::max<int64_t>(0, soundPauseAt - real);
  }

  frontends::Pacer pacer;
  int64_t real = 1'000'000'000'000;  // any origin
  int64_t taken = 0;                 // input before this real time is delivered
  std::vector<std::pair<int64_t, int>> inputs;  // real time, key
  std::vector<int64_t> sleeps;
  std::vector<int64_t> wakes;  // the real time at the end of each sleep
  std::vector<int64_t> shown;
  int64_t soundPauseAt = kUnlimited;  // real time; kUnlimited: no sound playing
  int64_t soundPaused = -1;           // real time the sound device was paused
  std::vector<std::pair<int64_t, int64_t>> unseen;  // real times [from, to) no one sees it
  const Machine* machine = nullptr;
  std::vector<int64_t> virtualWhileUnseen;  // the machine's time at each look while unseen
};

constexpr frontends::PacerSettings kWindowLike = {.refreshNanos = 16 * kMs};

// A machine on the fake host with its first screen up (Machine::HasIdled), as a program's is
// once it shows its menu.
struct Paced {
  explicit Paced(frontends::PacerSettings settings) : host(settings), m(&host), scope(m) {
    host.machine = &m;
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

// While the program draws without a pause, a picture comes as soon as the refresh limit allows:
// the sleep of a sync ends for it; and a refresh just longer than the sync period, within the
// limit's slack, gets a picture at every sync.
TEST(Pacing, WhileTheProgramDrawsAPictureComesAsSoonAsTheRefreshAllows) {
  struct Case {
    int64_t refresh;
    int64_t gap;  // between two pictures
  };
  const Case kCases[] = {
      {16 * kMs, 16 * kMs},
      {25 * kMs, 25 * kMs},
      {10 * kMs, 10 * kMs},
      {11 * kMs, frontends::kSyncNanos},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.refresh / kMs) + " ms refresh");
    Paced p({.refreshNanos = c.refresh});
    for (int i = 0; i < 400; ++i) pc98::Line(0, 0, i, 100, i % 16);  // a picture a step: 100 ms
    ASSERT_GE(p.host.shown.size(), static_cast<size_t>(100 * kMs / c.gap));
    for (size_t i = 1; i < p.host.shown.size(); ++i) {
      EXPECT_EQ(p.host.shown[i] - p.host.shown[i - 1], c.gap) << "picture " << i;
    }
  }
}

// A key that comes while the program draws (and so runs its syncs' sleeps) ends the sleep: the
// program reads it at that real time, not at the end of the sync period.
TEST(Pacing, AKeyEndsASyncsSleepWhileTheProgramDraws) {
  Paced p(kWindowLike);
  FakeRealTime& host = p.host;
  const int64_t start = host.real;
  const int64_t keyAt = start + 1234 * kMs + 567;  // off the sync grid
  host.inputs = {{keyAt, 'x'}};
  int key = pc98::kKeyNone;
  for (int i = 0; key == pc98::kKeyNone; ++i) {
    pc98::Line(0, 0, i % 640, 100, i % 16);
    key = pc98::InKey();
  }
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(host.real, keyAt);
  EXPECT_NEAR(static_cast<double>(p.m.Now()), 1234.0 * kMs, 1.0 * frontends::kSyncNanos);
}

// The window's sound device is paused a moment after its sound: each sleep through a quiet
// stretch ends by the time the pause is due (QuietSleepLimit), the pause comes at that sync,
// and once it is paused the rest of the wait is slept through again.
TEST(Pacing, AQuietStretchWakesWhenTheSoundDeviceMustPause) {
  struct Case {
    const char* name;
    frontends::PacerSettings settings;
    int64_t pauseIn;  // real time from the start; kUnlimited: no sound playing
  };
  const Case kCases[] = {
      {"no sound", kWindowLike, kUnlimited},
      {"pause at once", kWindowLike, 0},
      {"pause in 300 ms", kWindowLike, 300 * kMs},
      {"pause in 1.2 s, quiet limit 500 ms", {.refreshNanos = 16 * kMs, .quietNanos = 500 * kMs},
       1200 * kMs},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Paced p(c.settings);
    FakeRealTime& host = p.host;
    const int64_t start = host.real;
    if (c.pauseIn != kUnlimited) host.soundPauseAt = start + c.pauseIn;
    host.inputs = {{start + 3000 * kMs, 'y'}};
    EXPECT_EQ(PollForKey(), 'y');
    EXPECT_EQ(host.real, start + 3000 * kMs);
    if (c.pauseIn == kUnlimited) {
      EXPECT_EQ(host.soundPaused, -1);
    } else {
      EXPECT_GE(host.soundPaused, start + c.pauseIn);
      EXPECT_LT(host.soundPaused, start + c.pauseIn + frontends::kSyncNanos);
    }
    // Slept through, not in slices: a few sleeps besides the quiet limit's wake-ups.
    const int64_t quietWakes =
        c.settings.quietNanos == kUnlimited ? 0 : 3000 * kMs / c.settings.quietNanos;
    EXPECT_LT(host.sleeps.size(), static_cast<size_t>(quietWakes) + 10);
  }
}

// While the program lags behind real time (each sync period of its virtual time takes 30 ms)
// it is not slowed by sleeps, but the host still gets a moment (a sleep of 0) once its yield
// period of real time has passed since it last slept, not sooner: a browser page must get its
// turn to draw and take input.
TEST(Pacing, ALaggingProgramYieldsToTheHostOncePerYieldPeriod) {
  constexpr int64_t kCost = 30 * kMs;
  for (const int64_t yield : {16 * kMs, 50 * kMs, 90 * kMs, kUnlimited}) {
    SCOPED_TRACE(yield == kUnlimited ? "no yield period" : std::to_string(yield / kMs) + " ms");
    Paced p({.refreshNanos = 16 * kMs, .yieldNanos = yield});
    FakeRealTime& host = p.host;
    for (int i = 0; i < 100; ++i) {
      p.m.CountSteps(frontends::kSyncNanos / Machine::kStepNanos);
      host.real += kCost;
    }
    const size_t yields = std::count(host.sleeps.begin(), host.sleeps.end(), 0);
    if (yield == kUnlimited) {
      EXPECT_EQ(yields, 0u);
      EXPECT_LT(host.sleeps.size(), 3u) << "no sleep while the program lags";
      continue;
    }
    EXPECT_GE(yields, static_cast<size_t>(100 * kCost / (yield + kCost)));
    ASSERT_FALSE(host.wakes.empty());
    for (size_t i = 1; i < host.wakes.size(); ++i) {
      const int64_t gap = host.wakes[i] - host.wakes[i - 1];
      if (host.sleeps[i] == 0) EXPECT_GE(gap, yield) << "a moment too soon, sleep " << i;
      EXPECT_LT(gap, yield + kCost) << "no moment for too long, sleep " << i;
    }
    EXPECT_LT(host.real - host.wakes.back(), yield + kCost) << "no moment for too long at the end";
  }
}

// While no one sees the program (a hidden page, a minimized window) its virtual time stands
// still, slept through, and goes on where it stopped: a program that counts (the falling bar)
// and one waiting for a key alike, in the window's pacing and the page's.
TEST(Pacing, VirtualTimeStandsStillWhileNoOneSeesTheProgram) {
  struct Case {
    const char* name;
    frontends::PacerSettings settings;
    bool counting;  // counts 3 s of virtual time; else waits for a key at 12 s of real time
  };
  const Case kCases[] = {
      {"counting, window", kWindowLike, true},
      {"counting, page",
       {.refreshNanos = 16 * kMs, .quietNanos = 500 * kMs, .yieldNanos = 16 * kMs},
       true},
      {"waiting for a key, window", kWindowLike, false},
      {"waiting for a key, page",
       {.refreshNanos = 16 * kMs, .quietNanos = 500 * kMs, .yieldNanos = 16 * kMs},
       false},
  };
  constexpr int64_t kUnseenFor = 10'000 * kMs;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Paced p(c.settings);
    FakeRealTime& host = p.host;
    const int64_t start = host.real;
    const int64_t from = start + 1000 * kMs + 3 * kMs;  // off the sync grid
    host.unseen = {{from, from + kUnseenFor}};
    if (c.counting) {
      p.m.CountSteps(3 * Machine::kStepsPerSecond);
      EXPECT_NEAR(static_cast<double>(host.real - start), 3000.0 * kMs + kUnseenFor,
                  2.0 * frontends::kSyncNanos);
    } else {
      host.inputs = {{start + 12'000 * kMs, 'k'}};
      EXPECT_EQ(PollForKey(), 'k');
      EXPECT_NEAR(static_cast<double>(p.m.Now()), 12'000.0 * kMs - kUnseenFor,
                  2.0 * frontends::kSyncNanos);
    }
    // It stood still where it stopped, a moment after it was hidden.
    ASSERT_FALSE(host.virtualWhileUnseen.empty());
    const int64_t stood = host.virtualWhileUnseen.front();
    for (int64_t at : host.virtualWhileUnseen) EXPECT_EQ(at, stood);
    EXPECT_NEAR(static_cast<double>(stood), 1000.0 * kMs, 2.0 * frontends::kSyncNanos);
    // Slept through: a wake-up a second or so, not a spin.
    const size_t unseenSleeps = static_cast<size_t>(
        std::count_if(host.wakes.begin(), host.wakes.end(),
                      [&](int64_t at) { return at > from && at <= from + kUnseenFor; }));
    EXPECT_LE(unseenSleeps, static_cast<size_t>(kUnseenFor / frontends::kUnseenWaitNanos) + 3);
  }
}

// A sound device that must pause while no one sees the window pauses on time, not at the
// next of the unseen wait's looks.
TEST(Pacing, TheSoundDevicePausesOnTimeWhileNoOneSeesTheProgram) {
  Paced p(kWindowLike);
  FakeRealTime& host = p.host;
  const int64_t start = host.real;
  const int64_t from = start + 1000 * kMs + 3 * kMs;
  host.unseen = {{from, from + 10'000 * kMs}};
  host.soundPauseAt = from + 1300 * kMs;
  p.m.CountSteps(3 * Machine::kStepsPerSecond);
  EXPECT_GE(host.soundPaused, from + 1300 * kMs);
  EXPECT_LT(host.soundPaused, from + 1300 * kMs + frontends::kSyncNanos);
}

}  // namespace
