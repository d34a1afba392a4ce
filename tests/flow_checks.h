// Checks shared by the exercises' end-to-end tests: texts at their cells, event times from the
// log, the question interval as an exercise counts it, and pictures drawn by the program's own
// drawing calls on a machine of their own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing_frames.h"
#include "platform/machine.h"
#include "replay_support.h"

namespace tile9test {

// One counting step of virtual time, in seconds.
constexpr double kStep = 1.0 / pc98::Machine::kStepsPerSecond;

// A dumped text row of 80 columns with each text from its 1-based column on, blanks elsewhere.
std::string RowOf(const std::vector<std::pair<int, std::string>>& texts);

// Whether `row` shows `text` from column `col` on and blanks everywhere else.
testing::AssertionResult ShowsAt(const std::string& row, int col, const std::string& text);

// The times before `limit`.
std::vector<double> Before(std::vector<double> times, double limit);

// The first time after `t` (a test failure when there is none).
double FirstAfter(const std::vector<double>& times, double t);

// The seconds a Delay of `seconds` takes with the LoopsPerSecond of `state`.
double Interval(const std::string& state, double seconds);

// The lines of the log without their times, in order.
std::vector<std::string> LogEvents(const ReplayRun& run);

// The graphics plane after `draw` ran on a fresh machine of its own, with the digits of
// variant A loaded.
Frame DrawnAlone(const std::function<void()>& draw);

}  // namespace tile9test
