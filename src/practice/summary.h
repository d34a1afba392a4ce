// The figures of the report, worked out from the record's events one at a time, in memory
// bounded by the days practised (never by the events): the events themselves are not kept.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice/record_events.h"

namespace practice {

// The exercises whose questions the report counts, in the order it shows them: the five drills
// by their kind, then the two complement exercises by their names.
extern const std::array<std::string_view, 7> kCountedExercises;

// The race shows its latest answers and games only, so that a year of races stays readable.
inline constexpr size_t kRaceAnswersShown = 200;
inline constexpr size_t kRaceGamesShown = 36;
// The days the report counts minutes over, ending today, and the class report's week.
inline constexpr int kReportDays = 30;
inline constexpr int kWeekDays = 7;
// A line dated before this day comes from a clock that was wrong (set back, or a battery gone
// flat): the program's records begin long after it.
inline constexpr std::string_view kEarliestDay = "2020-01-01";
// A line's day is its own zone's: a device a zone ahead of the report's may write tomorrow's
// date today, so only a day after that is a clock set forward.
inline constexpr int64_t kZoneSlackDays = 1;
// Sessions with an exercise open at once; beyond it the one seen longest ago is closed at the
// last time seen in it (a record of many killed windows still reads in bounded memory).
inline constexpr size_t kMaxOpenSessions = 64;

struct Summary {
  int64_t today = 0;  // days since 1970
  // The earliest and latest day of the events placed (a day from today back to kEarliestDay);
  // both 0 when there is none.
  int64_t firstDay = 0, lastDay = 0;
  int64_t events = 0;      // events placed
  int64_t wrongClock = 0;  // events set aside, dated after tomorrow or before kEarliestDay

  // Minutes in the exercises (the explanation pages not counted) on each of the kReportDays
  // days that end today, oldest first; an exercise counts on the day it was entered.
  std::vector<std::pair<int64_t, double>> minutesByDay;
  int daysPractised = 0;
  double totalMinutes = 0, longestDayMinutes = 0;
  double weekMinutes = 0;  // the kWeekDays days that end today

  // For each number shown, 1 to 4: questions answered at the first key, after the hint, and
  // left before the friend was found.
  struct Friend {
    int64_t first = 0, afterHint = 0, notYet = 0;
  };
  Friend friends[5];  // [1] to [4]
  bool friendPlayed = false;

  // The race: the latest kRaceAnswersShown right answers (by their time), each with its day;
  // the latest kRaceGamesShown results; counts and means over every game and answer.
  struct RaceAnswer {
    int64_t day = 0;
    double seconds = 0;
  };
  std::vector<RaceAnswer> raceAnswers;
  std::vector<std::string> raceResults;  // "won", "lost", "left"
  int64_t raceRight = 0, won = 0, lost = 0, left = 0;
  int64_t raceRightAhead = 0;  // right answers typed ahead: not in raceRight, no time of theirs
  double meanRightSeconds = 0, meanLastTenSeconds = 0;

  // The falling-tile game: bars, hits and the last speed on each day it was played, oldest
  // first.
  struct FallDay {
    int64_t day = 0;
    int64_t bars = 0, hits = 0, lastSpeed = 0;
  };
  std::vector<FallDay> fallDays;
  int64_t bars = 0, hits = 0, lastSpeed = 0;

  // Questions of each counted exercise (kCountedExercises' order).
  int64_t questions[7] = {};
};

// Takes the events of one child's record (or records) as they are read.
class Summariser {
 public:
  // `today`: days since 1970 of the day the report is made on.
  explicit Summariser(int64_t today);
  void Add(const Event& event);
  // The end of one record: its exercises still open end at their last event (a session does
  // not go on into another record).
  void EndRecord();
  Summary Result() const;

 private:
  // An exercise entered and not yet left in one session: the day it was entered, its start,
  // and the latest time seen in its session since, for one whose leaving was never recorded
  // (the program killed inside it).
  struct Open {
    int64_t day = 0, startMs = 0, lastMs = 0;
  };
  void Close(std::map<std::string, Open>::iterator open, int64_t ms);
  // A time and the event's place in the record: the later of two equal times is the later line.
  using When = std::pair<int64_t, int64_t>;

  int64_t today_, earliest_;
  int64_t seq_ = 0;
  Summary sum_;
  std::map<std::string, Open> open_;  // by session ("" for lines before sessions)
  std::map<int64_t, double> minutes_;  // by day
  int64_t asked_[5] = {};
  double rightSeconds_ = 0;
  std::map<When, Summary::RaceAnswer> answers_;  // the latest kRaceAnswersShown
  std::map<When, std::string_view> games_;       // the latest kRaceGamesShown
  struct FallState {
    int64_t bars = 0, hits = 0, speed = 0;
    When when{};
  };
  std::map<int64_t, FallState> fall_;  // by day
  When lastBar_{};
};

}  // namespace practice
