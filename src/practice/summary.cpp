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

bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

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

int64_t DayNumber(std::string_view day) {
  int y = 0, m = 0, d = 0;
  if (!Digits(day, 0, 4, y) || !Digits(day, 5, 2, m) || !Digits(day, 8, 2, d)) return 0;
  return DaysFromCivil(y, m, d);
}

std::string DayText(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), m, d);
  return text;
}

bool ParseWallTime(std::string_view t, int64_t& unixMs) {
  int y, mo, d, h, mi, s, ms = 0, oh, om;
  if (t.size() < 25 || !Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) ||
      !Digits(t, 11, 2, h) || !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s) ||
      !Digits(t, 20, 3, ms) || !Digits(t, 24, 2, oh) || !Digits(t, 27, 2, om) ||
      (t[23] != '+' && t[23] != '-')) {
    return false;
  }
  const int64_t offset = (oh * 60 + om) * (t[23] == '-' ? -1 : 1);
  unixMs = ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms -
           offset * 60000;
  return true;
}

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
      if (e.e == "enter" && e.Text("x") != kParentPages && timed) {
        open = true;
        openDay = std::string(e.Day());
        openStart = now;
      }
    } else if (e.e == "leave") {
      closeOpen(e.Number("ms"));
    } else if (e.e == "complement_answer") {
      const int shown = static_cast<int>(e.Number("shown"));
      if (shown >= 1 && shown <= 4) {
        sum.friendPlayed = true;
        Summary::Friend& f = sum.friends[shown];
        if (!e.Bool("hint")) ++asked[shown];
        if (e.Bool("right")) ++(e.Bool("hint") ? f.afterHint : f.first);
      }
      if (!e.Bool("hint")) ++sum.questions[CountedIndex("ComplementWithNumbers")];
    } else if (e.e == "complement_shown") {
      ++sum.questions[CountedIndex("ComplementWithTiles")];
    } else if (e.e == "drill_question") {
      const int i = CountedIndex(e.Text("drill"));
      if (i >= 0 && i < 5) ++sum.questions[i];
    } else if (e.e == "race_answer") {
      if (e.Bool("right")) sum.raceRightSeconds.push_back(e.Number("ms") / 1000);
    } else if (e.e == "race_end") {
      const std::string result = e.Text("result");
      if (result == "won" || result == "lost" || result == "left") {
        sum.raceResults.push_back(result);
        ++(result == "won" ? sum.won : result == "lost" ? sum.lost : sum.left);
      }
    } else if (e.e == "bar") {
      Summary::FallDay& day = fall[std::string(e.Day())];
      day.day = std::string(e.Day());
      ++day.bars;
      ++sum.bars;
      if (e.Bool("hit")) {
        ++day.hits;
        ++sum.hits;
      }
      sum.lastSpeed = static_cast<int>(e.Number("speed"));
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
