#include "flow_checks.h"

#include <algorithm>

#include "drawing/digit_glyphs.h"

namespace tile9test {

std::vector<double> Before(std::vector<double> times, double limit) {
  times.erase(std::remove_if(times.begin(), times.end(), [&](double t) { return t >= limit; }),
              times.end());
  return times;
}

double FirstAfter(const std::vector<double>& times, double t) {
  for (double x : times) {
    if (x > t) return x;
  }
  ADD_FAILURE() << "nothing after " << t;
  return 0;
}

double Interval(const std::string& state, double seconds) {
  return (JsonNumber(state, "LoopsPerSecond") * seconds + 1) * kStep;
}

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

int SeedOf(const LogEntry& reseed) { return std::stoi(reseed.event.substr(10)); }

std::vector<int> Seeds(const std::vector<LogEntry>& lines) {
  std::vector<int> seeds;
  for (const LogEntry& l : lines) {
    if (l.event.starts_with("randomize ")) seeds.push_back(SeedOf(l));
  }
  return seeds;
}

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
    const int secondsBefore = static_cast<int>(reseed.time - 0.002) % 60;
    EXPECT_TRUE(SeedOf(reseed) == seconds || SeedOf(reseed) == secondsBefore)
        << "reseeded with " << SeedOf(reseed) << " at " << reseed.time;
  }
}

Frame DrawnAlone(const std::function<void()>& draw) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantA);
  draw();
  Frame f;
  f.px = PlaneCopy(machine.Graphics());
  return f;
}

}  // namespace tile9test
