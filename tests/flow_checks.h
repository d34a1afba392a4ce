// Checks shared by the exercises' end-to-end tests: event times from the log, the question tops'
// clears and reseeds, the question interval as an exercise counts it, and pictures drawn by the
// program's own drawing calls on a machine of their own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing_frames.h"
#include "platform/machine.h"
#include "replay_support.h"

namespace tile9test {

// One counting step of virtual time, in seconds.
constexpr double kStep = 1.0 / pc98::Machine::kStepsPerSecond;

// The times before `limit`.
std::vector<double> Before(std::vector<double> times, double limit);

// The first time after `t` (a test failure when there is none).
double FirstAfter(const std::vector<double>& times, double t);

// The seconds a Delay of `seconds` takes with the LoopsPerSecond of `state`.
double Interval(const std::string& state, double seconds);

// The "cls" and "randomize V" lines of each exercise run, from its "mode 2" to the next
// "mode 82".
std::vector<std::vector<LogEntry>> ExerciseRuns(const ReplayRun& run);

// The seed V of a "randomize V" line, and the seeds among a run's lines.
int SeedOf(const LogEntry& reseed);
std::vector<int> Seeds(const std::vector<LogEntry>& lines);

// Checks one run's lines from ExerciseRuns: the start's own clear, then for every question top
// a clear and right after it the reseed with the clock's seconds, the clock having started at
// 10:00:00.
void ExpectTopsClearThenReseedFromTheClock(const std::vector<LogEntry>& lines);

// The graphics plane after `draw` ran on a fresh machine of its own, with the digits of
// variant A loaded.
Frame DrawnAlone(const std::function<void()>& draw);

}  // namespace tile9test
