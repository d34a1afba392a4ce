// The subtraction drill's question tops end to end: every top, a restart's included, clears the
// screen and reseeds from the clock's seconds, and a new run of a drill forgets the last one's
// minuend. The drill's own rule, replayed on a machine of its own with the seeds the drill
// logged, tells which problems those seeds must give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drills/pick_subtraction.h"
#include "drills/subtraction_state.h"
#include "flow_checks.h"
#include "platform/machine.h"
#include "replay_support.h"
#include "shell/exercises.h"

namespace {

using tile9::SubtractionDrillKind;
using tile9test::ExerciseRuns;
using tile9test::JsonNumber;
using tile9test::LogEntry;
using tile9test::ReplayRun;
using tile9test::RunReplay;
using tile9test::Seeds;
using Problem = std::pair<int, int>;

Problem Shown(const std::string& state) {
  return {static_cast<int>(JsonNumber(state, "Minuend")),
          static_cast<int>(JsonNumber(state, "Subtrahend"))};
}

// The question rule of one drill on its own generator, which starts as the program's does.
class RuleTwin {
 public:
  explicit RuleTwin(SubtractionDrillKind kind) : kind_(kind) {}

  // Reseeds with `seed` and applies the rule: the problem, or nothing when it restarts. The
  // program's own problem state is left as it was.
  std::optional<Problem> Top(int seed) {
    const int16_t programs[] = {tile9::Minuend, tile9::Subtrahend, tile9::PreviousMinuend};
    pc98::MachineScope scope(machine_);
    machine_.Randomize(seed);
    tile9::PreviousMinuend = previous_;
    const bool goOn = tile9::PickSubtraction(kind_) == tile9::PickOutcome::GoOn;
    previous_ = tile9::PreviousMinuend;
    const Problem problem{tile9::Minuend, tile9::Subtrahend};
    tile9::Minuend = programs[0];
    tile9::Subtrahend = programs[1];
    tile9::PreviousMinuend = programs[2];
    if (!goOn) return std::nullopt;
    return problem;
  }

  // The problems of a drill run given its seeds; PreviousMinuend starts afresh at 100.
  std::vector<Problem> Run(const std::vector<int>& seeds) {
    previous_ = 100;
    std::vector<Problem> asked;
    for (int seed : seeds) {
      if (std::optional<Problem> p = Top(seed)) asked.push_back(*p);
    }
    return asked;
  }

  // The first digit a reseed with `seed` would draw now.
  int FirstDraw(int seed) {
    machine_.Randomize(seed);
    return static_cast<int>(std::floor(machine_.Rnd() * 10));
  }

 private:
  SubtractionDrillKind kind_;
  pc98::Machine machine_;
  int previous_ = 100;
};

TEST(SubtractionDrillReseed, EveryQuestionTopClearsThenReseedsFromTheClocksSecondsRestartsIncluded) {
  // Three questions of SevenMinusThree, whose rule restarts often.
  const ReplayRun run = RunReplay(
      "grph 4\nwait 2\nstate q1\nkey Return\nwait 16\nstate q2\nkey Return\nwait 16\nstate q3\n"
      "key Esc\nwait 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::vector<LogEntry>> drills = ExerciseRuns(run);
  ASSERT_EQ(drills.size(), 1u);
  const std::vector<LogEntry>& lines = drills[0];

  tile9test::ExpectTopsClearThenReseedFromTheClock(lines);

  // Those seeds, and no other draws, give the problems shown.
  const std::vector<int> seeds = Seeds(lines);
  RuleTwin twin(SubtractionDrillKind::SevenMinusThree);
  const std::vector<Problem> asked = twin.Run(seeds);
  EXPECT_EQ(asked, (std::vector<Problem>{Shown(run.State("q1")), Shown(run.State("q2")),
                                         Shown(run.State("q3"))}));
  EXPECT_GT(seeds.size(), asked.size()) << "no restart happened; the case shows nothing";
}

// NineMinusTwo left at its first question, `menuSeconds` at the menu, then started again.
std::string TwoRunsScript(int menuSeconds) {
  return "grph 2\nwait 2\nstate first\nkey Esc\nwait " + std::to_string(menuSeconds) +
         "\ngrph 2\nwait 2\nstate second\nkey Esc\nwait 1\n";
}

TEST(SubtractionDrillReseed, ASecondRunMayOpenWithTheMinuendTheFirstRunAskedLast) {
  constexpr SubtractionDrillKind kKind = SubtractionDrillKind::NineMinusTwo;
  const ReplayRun probe = RunReplay(TwoRunsScript(1));
  ASSERT_EQ(probe.exitCode, 0) << probe.errors;
  const std::vector<std::vector<LogEntry>> probeRuns = ExerciseRuns(probe);
  ASSERT_EQ(probeRuns.size(), 2u);
  const std::vector<int> firstSeeds = Seeds(probeRuns[0]);
  const std::string first = probe.State("first");
  {
    RuleTwin twin(kKind);
    ASSERT_EQ(twin.Run(firstSeeds), std::vector<Problem>{Shown(first)}) << "the twin parted";
  }
  const int last = static_cast<int>(JsonNumber(first, "PreviousMinuend"));

  // The second of the minute at whose top the second run's first draw repeats that minuend: a
  // PreviousMinuend kept from the first run would restart there.
  const int probeSeed = Seeds(probeRuns[1]).at(0);
  const int seed = tile9test::FirstSeedFrom(probeSeed, [&](int s) {
    RuleTwin twin(kKind);
    twin.Run(firstSeeds);
    return twin.FirstDraw(s) == last;
  });
  ASSERT_GE(seed, 0) << "no second of the minute draws " << last << " first";

  std::vector<std::vector<LogEntry>> runs;
  const ReplayRun run = tile9test::RunWithSecondSeed(TwoRunsScript, probeSeed, seed, runs);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(Seeds(runs[0]), firstSeeds) << "the first run went otherwise than the probe's";
  ASSERT_EQ(Shown(run.State("first")), Shown(first)) << "the first run went otherwise";
  const std::vector<int> secondSeeds = Seeds(runs[1]);
  ASSERT_FALSE(secondSeeds.empty());
  ASSERT_EQ(secondSeeds[0], seed);
  EXPECT_EQ(secondSeeds.size(), 1u) << "the second run restarted at its first top";
  const std::string second = run.State("second");
  EXPECT_EQ(JsonNumber(second, "Minuend"), last);
  EXPECT_EQ(JsonNumber(second, "PreviousMinuend"), last);
}

}  // namespace
