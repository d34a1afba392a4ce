// The complement exercises' numbers end to end: every question top clears, then reseeds from the
// clock's seconds, and the numbers shown are those the generator gives for the logged seeds
// under the repeat rule, a drawn 0 letting the previous number come again; every start forgets
// the number of the run before.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "complement_checks.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "replay_support.h"

namespace {

using tile9test::ExerciseRuns;
using tile9test::FirstNewNonZero;
using tile9test::JsonNumber;
using tile9test::kWithNumbers;
using tile9test::kWithTiles;
using tile9test::LogEntry;
using tile9test::PickOfDigits;
using tile9test::ReplayRun;
using tile9test::RowPicture;
using tile9test::RunReplay;
using tile9test::Seeds;
using tile9test::SlideCountOf;
using tile9test::StartScript;

// The shot and state of question q: "q0", "q1", ...
std::string QuestionName(int q) {
  char name[16];
  std::snprintf(name, sizeof name, "q%d", q);
  return name;
}

TEST(ComplementReseed, TheNumbersShownAreTheGeneratorsForTheLoggedSeedsUnderTheRepeatRule) {
  // With the interval at 0 a question of the tiles exercise takes about 3.3 s after Return.
  constexpr int kQuestions = 40;
  std::string script = StartScript(kWithTiles) + "key F6\nkey F6\nkey F6\nkey F6\nkey F6\n";
  for (int q = 0; q < kQuestions; ++q) {
    script += "shot " + QuestionName(q) + "\nstate " + QuestionName(q) + "\nkey Return\nwait 4\n";
  }
  const ReplayRun run = RunReplay(script + "key Esc\nwait 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::vector<LogEntry>> exercises = ExerciseRuns(run);
  ASSERT_EQ(exercises.size(), 1u);
  const std::vector<LogEntry>& lines = exercises[0];

  tile9test::ExpectTopsClearThenReseedFromTheClock(lines);
  const std::vector<int> seeds = Seeds(lines);
  ASSERT_EQ(seeds.size(), static_cast<size_t>(kQuestions + 1)) << "one top after the last Return";

  // A generator of its own, reseeded with the logged seeds, draws the numbers shown.
  pc98::Machine twin;
  int previous = 100, repeatsAfterZero = 0, repeatsPassedOver = 0;
  for (int q = 0; q < kQuestions; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    twin.Randomize(seeds[q]);
    const PickOfDigits pick = FirstNewNonZero(twin, previous);
    const std::string name = QuestionName(q);
    const std::string state = run.State(name);
    ASSERT_EQ(SlideCountOf(state), pick.number);
    EXPECT_EQ(JsonNumber(state, "PreviousSlideCount"), pick.number);
    // The digit shown first is 5 - n, never 0 or 5, over the full row of five.
    EXPECT_TRUE(tile9test::SameFrame(run.Gfx(name),
                                     RowPicture(5 - pick.number, pick.number, 0)));
    if (pick.number == previous) ++repeatsAfterZero;
    if (pick.first == previous) ++repeatsPassedOver;
    previous = pick.number;
  }
  // The run shows what the rule is about: a number passed over because it came twice, and a
  // number asked twice in a row because a 0 was drawn between.
  EXPECT_GT(repeatsPassedOver, 0);
  EXPECT_GT(repeatsAfterZero, 0);
}

// The tiles exercise left at its first question, `menuSeconds` at Hiki5, then the numbers
// exercise.
std::string TwoRunsScript(int menuSeconds) {
  return StartScript(kWithTiles) + "state first\nkey Esc\nwait " + std::to_string(menuSeconds) +
         "\ngrph " + kWithNumbers + "\nwait 2\nstate second\nkey Esc\nwait 1\n";
}

TEST(ComplementReseed, AStartForgetsTheNumberTheRunBeforeAskedLast) {
  const ReplayRun probe = RunReplay(TwoRunsScript(1));
  ASSERT_EQ(probe.exitCode, 0) << probe.errors;
  const std::vector<std::vector<LogEntry>> probeRuns = ExerciseRuns(probe);
  ASSERT_EQ(probeRuns.size(), 2u);
  const std::vector<int> firstSeeds = Seeds(probeRuns[0]);
  ASSERT_EQ(firstSeeds.size(), 1u);
  const int last = SlideCountOf(probe.State("first"));

  // The second of the minute at whose top the second run's first digit is that number: a
  // PreviousSlideCount kept from the first run would pass it over.
  const int probeSeed = Seeds(probeRuns[1]).at(0);
  const int seed = tile9test::FirstSeedFrom(probeSeed, [&](int s) {
    pc98::Machine twin;
    twin.Randomize(firstSeeds[0]);
    FirstNewNonZero(twin, 100);
    twin.Randomize(s);
    return FirstNewNonZero(twin, 100).first == last;
  });
  ASSERT_GE(seed, 0) << "no second of the minute draws " << last << " first";

  std::vector<std::vector<LogEntry>> runs;
  const ReplayRun run = tile9test::RunWithSecondSeed(TwoRunsScript, probeSeed, seed, runs);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(Seeds(runs[0]), firstSeeds) << "the first run went otherwise than the probe's";
  ASSERT_EQ(Seeds(runs[1]), std::vector<int>{seed});
  const std::string second = run.State("second");
  EXPECT_EQ(SlideCountOf(second), last);
  EXPECT_EQ(JsonNumber(second, "PreviousSlideCount"), last);
}

}  // namespace
