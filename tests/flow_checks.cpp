/*
 * Turns replay logs, state snapshots and short in-process runs into checks that the exercise tests
 * share. The log helpers cut a run into exercise runs of clears and reseeds, and the seed helpers
 * read those lines or choose how long a script waits so that a wanted seed comes up. The
 * expectation functions report through gtest, so a failed ASSERT leaves only the helper and the
 * calling test goes on. The last two functions need no replay: they build a machine of their own,
 * make it current through a scope and look at what is left on it.
 */
#include "flow_checks.h"

#include <algorithm>

#include "drawing/digit_glyphs.h"
#include "platform/state.h"
#include "scripted_host.h"
#include "kit/timing.h"

namespace tile9test {

// A time equal to the limit is dropped too; the remaining times keep their order.
std::vector<double> Before(std::vector<double> times, double limit) {
  times.erase(std::remove_if(times.begin(), times.end(), [&](double t) { return t >= limit; }),
              times.end());
  return times;
}

// Returns the first match in list order, so the times must be ascending. The failure is not fatal:
// the caller goes on with 0 as the time.
double FirstAfter(const std::vector<double>& times, double t) {
  for (double x : times) {
    if (x > t) return x;
  }
  ADD_FAILURE() << "nothing after " << t;
  return 0;
}

// The extra 1 is one more counting step on top of the loops. With a LoopsPerSecond of 100, 5
// seconds make 501 steps.
double Interval(const std::string& state, double seconds) {
  return (JsonNumber(state, "LoopsPerSecond") * seconds + 1) * kStep;
}

// Nothing is recorded until a "mode 2" has opened a run, so runs.back() always exists. A second
// "mode 2" without a "mode 82" between them opens a new run.
std::vector<std::vector<LogEntry>> ExerciseRuns(const ReplayRun& run) {
  std::vector<std::vector<LogEntry>> runs;
  bool inside = false;
  for (const LogEntry& entry : run.LogEntries()) {
    if (entry.event == "mode 2") {
      runs.emplace_back();
      inside = true;
    } else if (entry.event == "mode 82") {
      inside = false;
    } else if (inside && (entry.event == "cls" || entry.event.starts_with("randomize "))) {
      runs.back().push_back(entry);
    }
  }
  return runs;
}

// The 10 is the length of "randomize " with its space, so the line must have that prefix.
int SeedOf(const LogEntry& reseed) { return std::stoi(reseed.event.substr(10)); }

std::vector<int> Seeds(const std::vector<LogEntry>& lines) {
  std::vector<int> seeds;
  for (const LogEntry& l : lines) {
    if (l.event.starts_with("randomize ")) seeds.push_back(SeedOf(l));
  }
  return seeds;
}

// Index 0 is the start's clear; after it, odd indexes hold clears and even ones their reseeds.
void ExpectTopsClearThenReseedFromTheClock(const std::vector<LogEntry>& lines) {
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].event, "cls");
  for (size_t i = 1; i < lines.size(); i += 2) {
    ASSERT_EQ(lines[i].event, "cls") << "a reseed without its clear at " << lines[i].time;
    ASSERT_LT(i + 1, lines.size()) << "the top cleared at " << lines[i].time << " never reseeded";
    const LogEntry& reseed = lines[i + 1];
    ASSERT_TRUE(reseed.event.starts_with("randomize ")) << "a clear without its reseed at "
                                                         << lines[i].time;
    EXPECT_LT(reseed.time - lines[i].time, 0.01) << "reseeded late at " << reseed.time;
    // The clock is read a step before the reseed is logged, and the log rounds to milliseconds.
    const int seconds = static_cast<int>(reseed.time) % 60;
    // A reseed logged at 60.001 gives second 0 here but 59 two milliseconds earlier, and either
    // seed is accepted.
    const int secondsBefore = static_cast<int>(reseed.time - 0.002) % 60;
    EXPECT_TRUE(SeedOf(reseed) == seconds || SeedOf(reseed) == secondsBefore)
        << "reseeded with " << SeedOf(reseed) << " at " << reseed.time;
  }
}

// Tries `from` itself first and wraps after 59: from 58 the order is 58, 59, 0. `from` must not be
// negative.
int FirstSeedFrom(int from, const std::function<bool(int seed)>& wanted) {
  for (int k = 0; k < 60; ++k) {
    if (wanted((from + k) % 60)) return (from + k) % 60;
  }
  return -1;
}

// Adding 60 keeps the remainder from going negative for seeds 0 to 59. A probe seed of 50 and a
// wanted seed of 5 give 1 + 15 = 16 seconds at the forms; equal seeds give 1.
ReplayRun RunWithSecondSeed(const std::function<std::string(int menuSeconds)>& script,
                            int probeSeed, int seed, std::vector<std::vector<LogEntry>>& runs) {
  // Each second longer at the forms moves the second run's top one second on.
  ReplayRun run = RunReplay(script(1 + (seed - probeSeed + 60) % 60));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  runs = ExerciseRuns(run);
  return run;
}

void ExpectLeftAtTheNextQuestion(const ReplayRun& run) {
  const std::vector<double> beeps = run.EventTimes("beep");
  ASSERT_EQ(beeps.size(), 8u);
  const double top = FirstAfter(run.EventTimes("cls"), beeps[7]);
  const double left = FirstAfter(run.EventTimes("mode 82"), beeps[7]);
  EXPECT_GT(left, top);
  EXPECT_LT(left - top, 0.5) << "it left as soon as the next question was drawn";
}

const char* const kAfterEscScript =
    "shot after\nstate after\nkey F1\nkey F6\nkey F6\nwait 1\nstate keys\n";

void ExpectFormsBackWithNothingLeft(const ReplayRun& run, const std::string& variable) {
  const std::string before = run.State("before"), after = run.State("after");
  EXPECT_EQ(JsonNumber(after, "mode"), 82);
  EXPECT_TRUE(JsonIsNull(after, "exercise"));
  EXPECT_EQ(JsonStringList(after, "forms"), JsonStringList(before, "forms"));
  EXPECT_EQ(run.Text("after"), run.Text("before"));
  // This searches the raw JSON text, so a longer name containing `variable` would also count as a
  // match.
  EXPECT_EQ(after.find(variable), std::string::npos) << "the exercise's state outlived it";
  EXPECT_EQ(after.find("DigitGlyphTable"), std::string::npos) << "the digit table was kept";
  // Had a speed trap stayed on, these keys would change the interval at the forms.
  EXPECT_EQ(JsonNumber(run.State("keys"), "SpeedOffset"), 0);
}

void ExpectProgramEndLeavesNothing(const std::function<void()>& exercise, int key, double end,
                                   const std::string& variable) {
  SCOPED_TRACE(end);
  // Declared before the machine that points to it, so it is destroyed after it.
  ScriptedHost host;
  host.EndAt(static_cast<int64_t>(end * pc98::Machine::kNanosPerSecond));
  pc98::Machine machine(&host);
  pc98::MachineScope scope(machine);
  machine.SetNextSync(0);
  machine.PushKey({key});
  EXPECT_THROW(exercise(), pc98::ProgramEnd);
  tile9::ResetTiming();
  EXPECT_FALSE(tile9::DigitGlyphsLoaded());
  EXPECT_FALSE(machine.AnyTrapOn());
  pc98::StateWriter out;
  machine.WriteState(out);
  EXPECT_EQ(out.Json().find(variable), std::string::npos) << out.Json();
  EXPECT_EQ(out.Json().find("DigitGlyphTable"), std::string::npos) << out.Json();
}

Frame DrawnAlone(const std::function<void()>& draw) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  // Held until the function returns, so the digits stay loaded while `draw` runs, and released
  // before the scope and the machine go.
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantA);
  draw();
  Frame f;
  f.px = PlaneCopy(machine.Graphics());
  return f;
}

}  // namespace tile9test
