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

// The first second of the minute, counting on from `from`, that `wanted` accepts as a seed; -1
// when none does.
int FirstSeedFrom(int from, const std::function<bool(int seed)>& wanted);

// For tests of what a start forgets: runs `script(menuSeconds)`, which leaves a first exercise
// run and starts a second after menuSeconds at the forms, with as many seconds as make the
// second run's first top reseed with `seed`, given that 1 second made it reseed with
// `probeSeed`. Returns the run and its exercise runs' lines (ExerciseRuns).
ReplayRun RunWithSecondSeed(const std::function<std::string(int menuSeconds)>& script,
                            int probeSeed, int seed, std::vector<std::vector<LogEntry>>& runs);

// One question answered and an ESC typed before the next was drawn: the exercise left (mode 82)
// as soon as the next question was up.
void ExpectLeftAtTheNextQuestion(const ReplayRun& run);

// The script lines, after an ESC, that make the shot and state "after" and then the state
// "keys" after f·1, f·6 and f·6 at the forms.
extern const char* const kAfterEscScript;

// After ESC left an exercise (shot and state "before" taken on the forms before it started,
// then kAfterEscScript): the forms came back as they were, the exercise's `variable` and its
// digit table are gone from the state, and no speed trap stayed on.
void ExpectFormsBackWithNothingLeft(const ReplayRun& run, const std::string& variable);

// Runs `exercise` on a machine of its own with `key` typed at its start, ends the program `end`
// seconds in (as a closed window does) and checks that it unwound through the exercise's
// guards without a second throw, leaving no trap on, no digit table and no `variable` in the
// state.
void ExpectProgramEndLeavesNothing(const std::function<void()>& exercise, int key, double end,
                                   const std::string& variable);

// The graphics plane after `draw` ran on a fresh machine of its own, with the digits of
// variant A loaded.
Frame DrawnAlone(const std::function<void()>& draw);

}  // namespace tile9test
