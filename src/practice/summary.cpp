#include "practice/summary.h"

#include <algorithm>

namespace practice {

const std::array<std::string_view, 7> kCountedExercises = {
    format::kDrills[0],          format::kDrills[1],        format::kDrills[2],
    format::kDrills[3],          format::kDrills[4],        format::kComplementWithTiles,
    format::kComplementWithNumbers};

namespace {

// The place of a drill or a complement exercise in kCountedExercises: the reader lets no other
// name through.
size_t CountedIndex(std::string_view name) {
  return static_cast<size_t>(
      std::find(std::begin(kCountedExercises), std::end(kCountedExercises), name) -
      std::begin(kCountedExercises));
}

// Keeps the `most` latest entries of a map ordered by time.
template <typename Map>
void KeepLatest(Map& map, size_t most) {
  while (map.size() > most) map.erase(map.begin());
}

}  // namespace

Summariser::Summariser(int64_t today) : today_(today), earliest_(DayNumber(kEarliestDay)) {
  sum_.today = today;
}

void Summariser::Close(std::map<std::string, Open>::iterator open, int64_t ms) {
  minutes_[open->second.day] += static_cast<double>(ms) / 60000;
  open_.erase(open);
}

void Summariser::Add(const Event& e) {
  const int64_t day = DayNumber(e.Day());
  if (day > today_ + kZoneSlackDays || day < earliest_) {
    ++sum_.wrongClock;
    return;
  }
  const When when{e.unixMs, seq_++};
  if (sum_.events++ == 0) {
    sum_.firstDay = sum_.lastDay = day;
  } else {
    sum_.firstDay = std::min(sum_.firstDay, day);
    sum_.lastDay = std::max(sum_.lastDay, day);
  }

  // Entering and leaving pair within the event's session, whatever another session writes
  // between them.
  auto open = open_.find(e.session);
  if (e.Is(format::kEnter) || e.Is(format::kSessionStart) || e.Is(format::kSessionEnd)) {
    if (open != open_.end()) Close(open, open->second.lastMs - open->second.startMs);
    if (e.Is(format::kEnter) && e.Name(format::kExercise) != format::kExplanationPages) {
      open_[e.session] = Open{day, e.unixMs, e.unixMs};
      if (open_.size() > kMaxOpenSessions) {
        auto oldest = open_.begin();
        for (auto i = open_.begin(); i != open_.end(); ++i) {
          if (i->second.lastMs < oldest->second.lastMs) oldest = i;
        }
        Close(oldest, oldest->second.lastMs - oldest->second.startMs);
      }
    }
  } else if (e.Is(format::kLeave)) {
    if (open != open_.end()) Close(open, e.Whole(format::kMs));
  } else if (open != open_.end()) {
    open->second.lastMs = std::max(open->second.lastMs, e.unixMs);
  }

  if (e.Is(format::kComplementAnswer)) {
    const int shown = static_cast<int>(e.Whole(format::kShown));
    const bool hint = e.Truth(format::kHint);
    sum_.friendPlayed = true;
    Summary::Friend& f = sum_.friends[shown];
    if (!hint) ++asked_[shown];
    if (e.Truth(format::kRight)) ++(hint ? f.afterHint : f.first);
    if (!hint) ++sum_.questions[CountedIndex(format::kComplementWithNumbers)];
  } else if (e.Is(format::kComplementShown)) {
    ++sum_.questions[CountedIndex(format::kComplementWithTiles)];
  } else if (e.Is(format::kDrillQuestion)) {
    ++sum_.questions[CountedIndex(e.Name(format::kDrill))];
  } else if (e.Is(format::kRaceAnswer)) {
    // A key typed ahead of its problem took no time to find the answer.
    if (e.Truth(format::kRight) && !e.Truth(format::kAhead)) {
      const double seconds = static_cast<double>(e.Whole(format::kMs)) / 1000;
      ++sum_.raceRight;
      rightSeconds_ += seconds;
      answers_[when] = {day, seconds};
      KeepLatest(answers_, kRaceAnswersShown);
    } else if (e.Truth(format::kRight)) {
      ++sum_.raceRightAhead;
    }
  } else if (e.Is(format::kRaceEnd)) {
    const std::string& result = e.Name(format::kResult);
    ++(result == format::kWon ? sum_.won : result == format::kLost ? sum_.lost : sum_.left);
    games_[when] = result == format::kWon ? format::kWon
                   : result == format::kLost ? format::kLost
                                             : format::kLeft;
    KeepLatest(games_, kRaceGamesShown);
  } else if (e.Is(format::kBar)) {
    FallState& f = fall_[day];
    const bool hit = e.Truth(format::kHit);
    ++f.bars;
    ++sum_.bars;
    f.hits += hit;
    sum_.hits += hit;
    const int64_t speed = e.Whole(format::kSpeed);
    if (when >= f.when) {
      f.when = when;
      f.speed = speed;
    }
    if (when >= lastBar_) {
      lastBar_ = when;
      sum_.lastSpeed = speed;
    }
  }
}

void Summariser::EndRecord() {
  while (!open_.empty()) {
    Close(open_.begin(), open_.begin()->second.lastMs - open_.begin()->second.startMs);
  }
}

Summary Summariser::Result() const {
  Summary sum = sum_;
  std::map<int64_t, double> minutes = minutes_;
  for (const auto& [session, open] : open_) minutes[open.day] += (open.lastMs - open.startMs) / 60000.0;

  for (int n = 1; n <= 4; ++n) {
    Summary::Friend& f = sum.friends[n];
    f.notYet = std::max<int64_t>(0, asked_[n] - f.first - f.afterHint);
  }
  for (int64_t d = today_ - (kReportDays - 1); d <= today_; ++d) {
    const auto found = minutes.find(d);
    const double m = found == minutes.end() ? 0 : found->second;
    sum.minutesByDay.emplace_back(d, m);
    if (m > 0) ++sum.daysPractised;
    sum.totalMinutes += m;
    sum.longestDayMinutes = std::max(sum.longestDayMinutes, m);
    if (d > today_ - kWeekDays) sum.weekMinutes += m;
  }

  for (const auto& [when, answer] : answers_) sum.raceAnswers.push_back(answer);
  for (const auto& [when, result] : games_) sum.raceResults.emplace_back(result);
  if (sum.raceRight > 0) sum.meanRightSeconds = rightSeconds_ / static_cast<double>(sum.raceRight);
  const size_t ten = std::min<size_t>(10, sum.raceAnswers.size());
  double lastTen = 0;
  for (size_t i = sum.raceAnswers.size() - ten; i < sum.raceAnswers.size(); ++i) {
    lastTen += sum.raceAnswers[i].seconds;
  }
  if (ten > 0) sum.meanLastTenSeconds = lastTen / static_cast<double>(ten);

  for (const auto& [day, f] : fall_) sum.fallDays.push_back({day, f.bars, f.hits, f.speed});
  return sum;
}

}  // namespace practice
