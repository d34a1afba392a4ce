/*
 * Drives a race through a ReplaySession and checks what its shots show. The lines reach the
 * harness one at a time, and the race's clock is read back from the reported state, so the times
 * here are the program's and not the test's. PressAtPrompt stores the time of the start key, and
 * At turns seconds since that key into a wait from now. The seeds that Reseeds reads from a log
 * can be fed to ProblemTwin, which works out the problems that must follow from them.
 */
#include "race_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "screen_text.h"

namespace tile9test {

testing::AssertionResult ShowsInColourAt(const ReplayRun& run, const std::string& shot, int row,
                                         int col, const std::string& text, int colour) {
  const int columns = TextColumns(text);
  std::string want = text;
  // Trailing blanks are dropped before the comparison; a text of blanks alone becomes empty, since
  // npos + 1 is 0.
  want.erase(want.find_last_not_of(' ') + 1);
  const std::string shown = Slice(run.Row(shot, row), col, col + columns - 1);
  if (shown != want) {
    return testing::AssertionFailure() << shot << " row " << row << " column " << col << " shows '"
                                       << shown << "', the row is '" << run.Row(shot, row) << "'";
  }
  const std::vector<uint8_t> screen = run.Screen(shot), gfx = run.Gfx(shot);
  // Both pictures are indexed alike below, so a graphics file of another size has to stop here.
  if (screen.size() != gfx.size()) return testing::AssertionFailure() << "no picture of " << shot;
  std::set<int> colours;
  // A cell is 8 by 16 pixels and counting starts at 1: row 2, column 12 begins at y 16, x 88.
  for (int y = 16 * (row - 1); y < 16 * row; ++y) {
    for (int x = 8 * (col - 1); x < 8 * (col - 1 + columns); ++x) {
      if (screen[y * 640 + x] != gfx[y * 640 + x]) colours.insert(screen[y * 640 + x]);
    }
  }
  // A text with no pixel that differs from the graphics fails too, as the set is then empty.
  if (!want.empty() && colours != std::set<int>{colour}) {
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << shot << ": '" << text << "' at row " << row << " is drawn in colours";
    for (int c : colours) failure << ' ' << c;
    return failure << ", want " << colour;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult BlankAt(const ReplayRun& run, const std::string& shot, int row, int from,
                                 int to) {
  const std::string shown = Slice(run.Row(shot, row), from, to);
  if (!shown.empty()) {
    return testing::AssertionFailure() << shot << " row " << row << " columns " << from << "-" << to
                                       << " show '" << shown << "'";
  }
  return testing::AssertionSuccess();
}

void RaceSession::Start(const std::string& key) {
  Send("grph 8");
  // The one-second calibration, then the title for two seconds before the prompt.
  PressAtPrompt(3.2, key);
}

void RaceSession::Restart(const std::string& choice, const std::string& key) {
  Send(choice);
  PressAtPrompt(2.2, key);
}

void RaceSession::PressAtPrompt(double seconds, const std::string& key) {
  Wait(seconds);
  Shot("prompt");
  EXPECT_TRUE(ShowsInColourAt(run(), "prompt", 2, 12, kRacePrompt));
  // Read before the key goes in, so that At counts from the moment of the press.
  startKey_ = Now();
  Key(key);
}

double RaceSession::Now() { return JsonNumber(State(), "time"); }

// With the start key at 6.5 and the time now 8.0, At(4) waits 2.5 seconds. A time already passed
// fails the test and gives the present state.
std::string RaceSession::At(double t) {
  const double wait = startKey_ + t - Now();
  EXPECT_GE(wait, 0) << "time " << t << " has passed";
  if (wait > 0) Wait(wait);
  return State();
}

std::string RaceSession::RightKey(const std::string& state) {
  return std::to_string(StateInt(state, "ChildMinuend") - StateInt(state, "ChildSubtrahend"));
}

std::string RaceSession::WrongKey(const std::string& state, int which) {
  const int right = StateInt(state, "ChildMinuend") - StateInt(state, "ChildSubtrahend");
  // With the right answer in 0 to 9, any `which` from 1 to 9 misses it: 9 with 1 wraps to 0.
  return std::to_string((right + which) % 10);
}

std::vector<Reseed> Reseeds(const ReplayRun& run) {
  std::vector<Reseed> out;
  for (const LogEntry& entry : run.LogEntries()) {
    int seed = 0;
    if (std::sscanf(entry.event.c_str(), "randomize %d", &seed) == 1) {
      out.push_back({entry.time, seed});
    }
  }
  return out;
}

// Needs at least one seed, as the minuend is drawn only in the loop over them. The caller keeps
// `previousMinuend` from one call to the next.
ProblemTwin::Problem ProblemTwin::Make(const std::vector<int>& seeds, int& previousMinuend) {
  Problem p{-1, -1};
  for (size_t i = 0; i < seeds.size(); ++i) {
    machine_.Randomize(seeds[i]);
    p.minuend = static_cast<int>(std::floor(machine_.Rnd() * 10));
    if (i + 1 < seeds.size()) {
      EXPECT_EQ(p.minuend, previousMinuend) << "reseeded again after a new minuend";
    }
  }
  EXPECT_NE(p.minuend, previousMinuend) << "the same minuend twice in a row";
  previousMinuend = p.minuend;
  // These draws go on from the last seed without a new reseed, so their number and order matter.
  do {
    p.subtrahend = static_cast<int>(std::floor(machine_.Rnd() * 10));
  } while (p.subtrahend > p.minuend);
  return p;
}

}  // namespace tile9test
