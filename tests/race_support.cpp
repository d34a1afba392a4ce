#include "race_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/text.h"

namespace tile9test {

std::string CellsAt(const ReplayRun& run, const std::string& shot, int row, int col, int columns) {
  std::u32string out;
  int c = 1;
  for (char32_t ch : pc98::DecodeUtf8(run.Row(shot, row))) {
    if (c >= col && c < col + columns) out += ch;
    c += pc98::CharColumns(ch);
  }
  return pc98::EncodeUtf8(out);
}

testing::AssertionResult ShowsAt(const ReplayRun& run, const std::string& shot, int row, int col,
                                 const std::string& text, int colour) {
  int columns = 0;
  for (char32_t ch : pc98::DecodeUtf8(text)) columns += pc98::CharColumns(ch);
  const std::string shown = CellsAt(run, shot, row, col, columns);
  if (shown != text) {
    return testing::AssertionFailure() << shot << " row " << row << " column " << col << " shows '"
                                       << shown << "', the row is '" << run.Row(shot, row) << "'";
  }
  const std::vector<uint8_t> picture = run.Picture(shot), gfx = run.Gfx(shot);
  if (picture.size() != gfx.size() || gfx.size() != 640u * 400u) {
    return testing::AssertionFailure() << "no picture of " << shot;
  }
  std::set<int> colours;
  for (int y = 16 * (row - 1); y < 16 * row; ++y) {
    for (int x = 8 * (col - 1); x < 8 * (col - 1 + columns); ++x) {
      if (picture[y * 640 + x] != gfx[y * 640 + x]) colours.insert(picture[y * 640 + x]);
    }
  }
  if (colours != std::set<int>{colour}) {
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << shot << ": '" << text << "' at row " << row << " is drawn in colours";
    for (int c : colours) failure << ' ' << c;
    return failure << ", want " << colour;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult BlankAt(const ReplayRun& run, const std::string& shot, int row, int from,
                                 int to) {
  const std::string shown = CellsAt(run, shot, row, from, to - from + 1);
  if (shown.find_first_not_of(' ') != std::string::npos) {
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
  EXPECT_TRUE(ShowsAt(run(), "prompt", 2, 12, kRacePrompt));
  startKey_ = Now();
  Key(key);
}

double RaceSession::Now() { return JsonNumber(State(), "time"); }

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
  return std::to_string((right + which) % 10);
}

std::vector<Reseed> Reseeds(const ReplayRun& run) {
  std::vector<Reseed> out;
  std::istringstream in(run.Log());
  for (std::string line; std::getline(in, line);) {
    double time = 0;
    int seed = 0;
    if (std::sscanf(line.c_str(), "%lf randomize %d", &time, &seed) == 2)
      out.push_back({time, seed});
  }
  return out;
}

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
  do {
    p.subtrahend = static_cast<int>(std::floor(machine_.Rnd() * 10));
  } while (p.subtrahend > p.minuend);
  return p;
}

}  // namespace tile9test
