#include "flow_checks.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "drawing/digit_glyphs.h"
#include "platform/text.h"

namespace tile9test {

std::string RowOf(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row;
  int col = 1;
  for (const auto& [at, text] : texts) {
    EXPECT_GE(at, col) << "texts overlap or are out of order at column " << at;
    for (; col < at; ++col) row += ' ';
    row += text;
    for (char32_t ch : pc98::DecodeUtf8(text)) col += pc98::CharColumns(ch);
  }
  for (; col <= pc98::TextPlane::kCols; ++col) row += ' ';
  return row;
}

testing::AssertionResult ShowsAt(const std::string& row, int col, const std::string& text) {
  if (row != RowOf({{col, text}})) return testing::AssertionFailure() << "row is '" << row << "'";
  return testing::AssertionSuccess();
}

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

std::vector<std::string> LogEvents(const ReplayRun& run) {
  std::vector<std::string> events;
  std::istringstream in(run.Log());
  std::string line;
  while (std::getline(in, line)) events.push_back(line.substr(line.find(' ') + 1));
  return events;
}

Frame DrawnAlone(const std::function<void()>& draw) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  const tile9::LoadedDigitGlyphs glyphs = tile9::LoadDigitGlyphs(tile9::DigitGlyphVariantA);
  draw();
  const uint8_t* px = machine.Graphics().Pixels();
  Frame f;
  f.px.assign(px, px + f.px.size());
  return f;
}

}  // namespace tile9test
