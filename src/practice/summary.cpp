#include "practice/summary.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace practice {

const char* const kCountedExercises[7] = {"UpTo9",           "NineMinusTwo",
                                          "NineMinusSeven",  "SevenMinusThree",
                                          "AllTypes",        "ComplementWithTiles",
                                          "ComplementWithNumbers"};

namespace {

constexpr char kParentPages[] = "ShowExplanationPages";

int CountedIndex(std::string_view name) {
  for (int i = 0; i < 7; ++i) {
    if (name == kCountedExercises[i]) return i;
  }
  return -1;
}

double Mean(std::vector<double>::const_iterator from, std::vector<double>::const_iterator to) {
  if (from == to) return 0;
  double sum = 0;
  for (auto i = from; i != to; ++i) sum += *i;
  return sum / static_cast<double>(to - from);
}

}  // namespace

Summary Summarise(const Record& record) {
  Summary sum;
  sum.skipped = record.skipped;
  if (record.events.empty()) return sum;
  sum.firstDay = std::string(record.events.front().Day());
  sum.lastDay = std::string(record.events.back().Day());

  std::map<std::string, double> minutes;  // by day
  std::map<std::string, Summary::FallDay> fall;
  int asked[5] = {};

  // An exercise entered and not yet left: its day and start, and the last time seen in it, for
  // an exercise whose leaving was never recorded (the program killed inside it).
  bool open = false;
  std::string openDay;
  int64_t openStart = 0, lastSeen = 0;
  auto closeOpen = [&](double ms) {
    if (open) minutes[openDay] += ms / 60000;
    open = false;
  };

  for (const Event& e : record.events) {
    int64_t now = lastSeen;
    const bool timed = ParseWallTime(e.t, now);
    if (e.e == "enter" || e.e == "session_start" || e.e == "session_end") {
      closeOpen(static_cast<double>(lastSeen - openStart));
      if (e.e == "enter" && e.Name(format::kExercise) != kParentPages && timed) {
        open = true;
        openDay = std::string(e.Day());
        openStart = now;
      }
    } else if (e.e == "leave") {
      closeOpen(static_cast<double>(e.Whole(format::kMs)));
    } else if (e.e == "complement_answer") {
      const int shown = static_cast<int>(e.Whole(format::kShown));
      if (shown >= 1 && shown <= 4) {
        sum.friendPlayed = true;
        Summary::Friend& f = sum.friends[shown];
        if (!e.Truth(format::kHint)) ++asked[shown];
        if (e.Truth(format::kRight)) ++(e.Truth(format::kHint) ? f.afterHint : f.first);
      }
      if (!e.Truth(format::kHint)) ++sum.questions[CountedIndex("ComplementWithNumbers")];
    } else if (e.e == "complement_shown") {
      ++sum.questions[CountedIndex("ComplementWithTiles")];
    } else if (e.e == "drill_question") {
      const int i = CountedIndex(e.Name(format::kDrill));
      if (i >= 0 && i < 5) ++sum.questions[i];
    } else if (e.e == "race_answer") {
      if (e.Truth(format::kRight)) sum.raceRightSeconds.push_back(static_cast<double>(e.Whole(format::kMs)) / 1000);
    } else if (e.e == "race_end") {
      const std::string result = e.Name(format::kResult);
      if (result == "won" || result == "lost" || result == "left") {
        sum.raceResults.push_back(result);
        ++(result == "won" ? sum.won : result == "lost" ? sum.lost : sum.left);
      }
    } else if (e.e == "bar") {
      Summary::FallDay& day = fall[std::string(e.Day())];
      day.day = std::string(e.Day());
      ++day.bars;
      ++sum.bars;
      if (e.Truth(format::kHit)) {
        ++day.hits;
        ++sum.hits;
      }
      sum.lastSpeed = static_cast<int>(e.Whole(format::kSpeed));
    }
    if (timed) lastSeen = now;
  }
  closeOpen(static_cast<double>(lastSeen - openStart));

  for (int n = 1; n <= 4; ++n) {
    Summary::Friend& f = sum.friends[n];
    f.notYet = std::max(0, asked[n] - f.first - f.afterHint);
  }
  const int64_t last = DayNumber(sum.lastDay);
  for (int64_t d = last - 29; d <= last; ++d) {
    const std::string day = DayText(d);
    const auto found = minutes.find(day);
    const double m = found == minutes.end() ? 0 : found->second;
    sum.minutesByDay.emplace_back(day, m);
    if (m > 0) ++sum.daysPractised;
    sum.totalMinutes += m;
    sum.longestDayMinutes = std::max(sum.longestDayMinutes, m);
  }
  const auto& r = sum.raceRightSeconds;
  sum.meanRightSeconds = Mean(r.begin(), r.end());
  sum.meanLastTenSeconds = Mean(r.size() > 10 ? r.end() - 10 : r.begin(), r.end());
  for (auto& [day, f] : fall) sum.fallDays.push_back(f);
  return sum;
}

}  // namespace practice
