// The figures of the report, worked out from the record's events.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "practice/record_events.h"

namespace practice {

// The exercises whose questions the report counts, in the order it shows them: the five drills
// by their kind, then the two complement exercises by their names.
extern const char* const kCountedExercises[7];

struct Summary {
  std::string firstDay, lastDay;  // "2026-12-21"; empty for a record without events
  int64_t skipped = 0;               // lines of the record that could not be read

  // Minutes in the exercises (the explanation pages not counted) on each of the 30 days that
  // end with the record's last day, oldest first.
  std::vector<std::pair<std::string, double>> minutesByDay;
  int daysPractised = 0;
  double totalMinutes = 0, longestDayMinutes = 0;

  // For each number shown, 1 to 4: questions answered at the first key, after the hint, and
  // left before the friend was found.
  struct Friend {
    int first = 0, afterHint = 0, notYet = 0;
  };
  Friend friends[5];  // [1] to [4]
  bool friendPlayed = false;

  // The race: each right answer's seconds in order, each game's result in order.
  std::vector<double> raceRightSeconds;
  std::vector<std::string> raceResults;  // "won", "lost", "left"
  int won = 0, lost = 0, left = 0;
  double meanRightSeconds = 0, meanLastTenSeconds = 0;

  // The falling-tile game: bars and hits on each day it was played, oldest first.
  struct FallDay {
    std::string day;
    int bars = 0, hits = 0;
  };
  std::vector<FallDay> fallDays;
  int bars = 0, hits = 0, lastSpeed = 0;

  // Questions of each counted exercise (kCountedExercises' order).
  int questions[7] = {};
};

Summary Summarise(const Record& record);

}  // namespace practice
