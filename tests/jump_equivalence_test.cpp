// Counted waits pass their quiet steps in jumps; these runs prove that the jumps change
// nothing: the same script gives the same log, shots and states with jumps and step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "fall_steering.h"
#include "fallgame/fall_state.h"
#include "platform/machine.h"
#include "platform/pc98.h"
#include "replay_support.h"

namespace {

using tile9test::ReplayRun;
using tile9test::RunReplay;
using tile9test::Waits;

struct Case {
  const char* name;
  const char* clock;
  const char* script;
  // A text the log or a state must hold, so that the script surely did its work.
  const char* mustReach;
};

// Keys land during every kind of wait: calibration, the take-away's Delay, the fanfare's
// counted pauses, the question interval, the page pauses, the prompts; shots at odd moments.
const Case kCases[] = {
    {"DrillWithSpeedKeysAndTypedAhead", "10:00:00",
     "grph 2\nwait 0.3\nkey F1\nwait 1.2\nshot question\nkey F1\nwait 0.3\nkey Return\n"
     "wait 2.1234\nkey F6\nwait 3\nshot sliding\nkey Return\nwait 4\nkey F1\nwait 0.05\n"
     "key F6\nwait 2\nshot praise\nstate praise\nwait 7\nshot second\nkey Return\nwait 9.5\n"
     "key Esc\nwait 0.01\nshot answered\nwait 6\nstate back\nshot back\n",
     "beep"},
    {"AllKindsAcrossAMinute", "10:00:50",
     "grph 5\nwait 2\nkey Return\nwait 15\nshot q2\nkey Return\nwait 15\nkey Return\nwait 15\n"
     "shot q4\nkey F6\nkey F6\nkey F6\nkey F6\nkey F6\nkey F6\nkey Return\nwait 9\nkey Return\n"
     "wait 9\nstate fast\nkey Esc\nwait 1\nshot menu\n",
     "randomize"},
    {"UpToNineWithRestarts", "10:00:07",
     "grph 6\nwait 1.7\nkey Return\nwait 14\nkey Return\nwait 14\nkey Return\nwait 14\n"
     "shot q4\nkey Return\nwait 13.9\nkey Return\nwait 14.1\nstate q6\nkey Esc\nwait 2\n",
     "cls"},
    {"ExplanationPagesWithKeysInThePauses", "10:00:00",
     "grph P\nwait 0.5\nkey Space\nwait 1.1\nshot p1\nkey Return\nwait 3\nkey a\nwait 0.7\n"
     "key b\nwait 2.6\nshot p3\nkey Space\nwait 3\nkey Space\nwait 3\nkey Space\nwait 3\n"
     "state p6\nkey Space\nwait 3\nkey Space\nwait 3\nkey Space\nkey Space\nwait 6\nkey Space\n"
     "wait 3\nshot p11\nkey Space\nwait 3\nkey Space\nwait 2\nshot menu\n",
     "mode 82"},
    {"MenuAndSpeedForm", "10:00:00",
     "wait 0.25\nkey Down\nwait 0.5\ngrph S\nwait 0.5\nshot speed\nkey BackSpace\ntype 12\n"
     "wait 1\nkey Return\nwait 0.5\nstate speed\nclick 5 10\nwait 0.125\nshot menu\n",
     "\"forms\":[\"T_sum_1\",\"Sp_s\"]"},
    // Both complement exercises: the tiles shown and answered, numbers typed right and wrong.
    {"ComplementExercises", "10:00:00",
     "grph 1\nwait 0.5\ngrph 1\nwait 1.8\nkey Return\nwait 4\nkey F1\nwait 6\nshot tiles\n"
     "key Return\nwait 9\nkey Esc\nwait 1\ngrph 2\nwait 2.5\ntype 3\nwait 1.5\ntype 2\n"
     "wait 4\nshot numbers\nstate numbers\ntype 4\nwait 3\nkey Esc\nwait 1\nshot back\n",
     "\"exercise\":\""},
    // Keys during the falls and the landing pauses: the bar moved, the fall made faster,
    // slower and much slower, a miss, ESC in a fall.
    {"FallingTileGameWithKeysInTheFallAndThePause", "10:00:00",
     "grph 7\nwait 0.5\nkey Left\nwait 2.2\nkey Space\nwait 0.3\nkey Right\nwait 0.13\n"
     "key Right\nkey Left\nwait 0.77\nkey F10\nwait 1.1\nshot fall1\nkey Left\nwait 2\n"
     "key F5\nwait 3\nkey F4\nwait 0.4\nstate fall\nkey Right\nwait 6\nshot landed\n"
     "key Left\nkey F10\nwait 1.9\nkey F10\nwait 5.5\nkey Right\nwait 4\nshot later\n"
     "key Esc\nwait 3\nshot menu\n",
     "\"FallDelay\":10000"},
    // The race under its one-second timer: right and wrong answers, the computer's win, the
    // end box retried, a second game, the box's abort.
    {"RaceGameUnderItsTimer", "10:00:00",
     "grph 8\nwait 1\nkey Space\nwait 3.5\nkey Space\nwait 0.7\ntype 1\nwait 0.3\ntype 2\n"
     "wait 0.4\ntype 3\nwait 0.5\ntype 4\nwait 0.6\ntype 5\nwait 0.7\ntype 6\nwait 0.8\n"
     "type 7\nwait 0.9\ntype 8\nwait 0.10\ntype 9\nwait 0.11\nshot race1\nstate race1\n"
     "wait 20\ntype 3\nwait 1.3\ntype 7\nwait 150\nshot box\nstate box\ngrph R\nwait 4\n"
     "key Return\nwait 2\ntype 0\nwait 0.25\ntype 1\nwait 0.25\ntype 2\nwait 0.25\n"
     "type 3\nwait 0.25\ntype 4\nwait 0.25\ntype 5\nwait 0.25\ntype 6\nwait 0.25\ntype 7\n"
     "wait 0.25\ntype 8\nwait 0.25\ntype 9\nwait 0.25\nwait 170\nshot box2\ngrph A\n"
     "wait 1\nshot menu\nstate menu\n",
     "msgbox result 3"},
};

// Every file of `dir` by name, with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = tile9test::ReadFile(entry.path());
  }
  return files;
}

// The first line where two logs part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream ina(a), inb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(ina, la));
    const bool moreB = static_cast<bool>(std::getline(inb, lb));
    if (!moreA && !moreB) return "none";
    if (!moreA || !moreB || la != lb) {
      return "line " + std::to_string(line) + ": '" + (moreA ? la : "") + "' with jumps, '" +
             (moreB ? lb : "") + "' step by step";
    }
  }
}

class JumpsChangeNothing : public ::testing::TestWithParam<Case> {};

TEST_P(JumpsChangeNothing, SameLogShotsAndStatesAsStepByStep) {
  const Case& c = GetParam();
  const ReplayRun jumps = RunReplay(c.script, c.clock, Waits::kJumps);
  const ReplayRun steps = RunReplay(c.script, c.clock, Waits::kStepByStep);
  ASSERT_EQ(jumps.exitCode, 0) << jumps.errors;
  ASSERT_EQ(steps.exitCode, 0) << steps.errors;
  const auto a = Files(jumps.dir);
  const auto b = Files(steps.dir);
  std::vector<std::string> namesA, namesB;
  for (const auto& [name, bytes] : a) namesA.push_back(name);
  for (const auto& [name, bytes] : b) namesB.push_back(name);
  ASSERT_EQ(namesA, namesB);
  EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const auto& file) {
    return (file.first == "log.txt" || file.first.ends_with(".json")) &&
           file.second.find(c.mustReach) != std::string::npos;
  })) << "the script never reached " << c.mustReach;
  for (const auto& [name, bytes] : a) {
    if (name == "log.txt") {
      EXPECT_EQ(bytes, b.at(name)) << "the logs part at " << FirstDifference(bytes, b.at(name));
    } else {
      EXPECT_EQ(bytes, b.at(name)) << name << " differs";
    }
  }
}

struct WholeGame {
  std::string log;
  int hits = 0;
  std::string text;
  std::vector<uint8_t> picture;
};

// The game steered to its win and its three shows.
WholeGame PlaySteered(bool stepping) {
  WholeGame game;
  tile9test::PlaySteeredGame(
      stepping,
      [&game](pc98::Machine& machine) {
        machine.SetLogger([&game](int64_t nanos, const std::string& line) {
          game.log += std::to_string(nanos) + " " + line + "\n";
        });
      },
      [&game](pc98::Machine& machine) {
        game.hits = tile9::Hits;
        game.text = machine.Text().Dump();
        game.picture.assign(machine.Graphics().Pixels(),
                            machine.Graphics().Pixels() + pc98::kFramePixels);
      });
  return game;
}

TEST(JumpsChangeNothingInAWholeGame, FallingTileGameToItsWinAndThreeShows) {
  const WholeGame jumps = PlaySteered(false);
  const WholeGame steps = PlaySteered(true);
  EXPECT_EQ(jumps.hits, 16);
  EXPECT_EQ(jumps.hits, steps.hits);
  // The shows select mode 2 after the game's own start did.
  EXPECT_NE(jumps.log.find("mode 2", jumps.log.find("mode 2") + 1), std::string::npos);
  EXPECT_EQ(jumps.log, steps.log) << "the logs part at " << FirstDifference(jumps.log, steps.log);
  EXPECT_EQ(jumps.text, steps.text);
  EXPECT_TRUE(jumps.picture == steps.picture) << "the last pictures differ";
}

INSTANTIATE_TEST_SUITE_P(Scripts, JumpsChangeNothing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
