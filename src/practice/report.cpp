#include "practice/report.h"

#include <algorithm>
#include <cmath>

#include "practice/summary.h"
#include "practice/svg_chart.h"

namespace practice {

namespace {

constexpr char kGreen[] = "#2e9e4f";
constexpr char kYellow[] = "#e0a800";
constexpr char kGrey[] = "#b0b0b0";
constexpr char kRed[] = "#d64545";
constexpr char kBlue[] = "#2a6fdb";

// The race shows its latest answers and games only, so that a year of races stays readable.
constexpr size_t kRaceAnswersShown = 200;
constexpr size_t kRaceGamesShown = 36;

std::string Int(int v) { return std::to_string(v); }

std::string Section(const std::string& title, const std::string& picture, const std::string& words) {
  return "<section><h2>" + Escape(title) + "</h2>" + picture + "<p>" + Escape(words) +
         "</p></section>\n";
}

std::string Minutes(const Summary& s, Language l) {
  std::vector<Bar> bars;
  for (const auto& [day, minutes] : s.minutesByDay) bars.push_back({day.substr(5), {minutes}});
  const std::string title(Text("minutes.title", l));
  return Section(title, ColumnChart(bars, {kBlue}, title, 7),
                 Format("minutes.words", l,
                        {Int(s.daysPractised), Figure(s.totalMinutes),
                         Figure(s.longestDayMinutes)}));
}

std::string Friends(const Summary& s, Language l) {
  const std::string title(Text("friend.title", l));
  if (!s.friendPlayed) return Section(title, "", std::string(Text("friend.none", l)));
  std::vector<Bar> bars;
  std::string words;
  for (int n = 1; n <= 4; ++n) {
    const Summary::Friend& f = s.friends[n];
    bars.push_back({Int(n), {double(f.first), double(f.afterHint), double(f.notYet)}});
    words += Format("friend.words", l, {Int(n), Int(f.first), Int(f.afterHint), Int(f.notYet)});
    if (n < 4) words += " ";
  }
  const std::vector<std::string> colours = {kGreen, kYellow, kGrey};
  return Section(title,
                 RowChart(bars, colours, title) +
                     Legend(colours, {std::string(Text("friend.first", l)),
                                      std::string(Text("friend.hint", l)),
                                      std::string(Text("friend.notyet", l))}),
                 words);
}

std::string Race(const Summary& s, Language l) {
  const std::string title(Text("race.title", l));
  if (s.raceResults.empty() && s.raceRightSeconds.empty()) {
    return Section(title, "", std::string(Text("race.none", l)));
  }
  const auto& r = s.raceRightSeconds;
  const std::vector<double> dots(r.size() > kRaceAnswersShown ? r.end() - kRaceAnswersShown
                                                               : r.begin(),
                                 r.end());
  std::vector<std::string> strip;
  const auto& g = s.raceResults;
  for (auto i = g.size() > kRaceGamesShown ? g.end() - kRaceGamesShown : g.begin(); i != g.end();
       ++i) {
    strip.push_back(*i == "won" ? kGreen : *i == "lost" ? kRed : kGrey);
  }
  const std::string none = "-";
  return Section(
      title,
      DotChart(dots, strip, title) +
          Legend({kGreen, kRed, kGrey}, {std::string(Text("race.won", l)),
                                          std::string(Text("race.lost", l)),
                                          std::string(Text("race.left", l))}),
      Format("race.words", l,
             {Int(static_cast<int>(g.size())), Int(s.won), Int(s.lost), Int(s.left),
              r.empty() ? none : Figure(s.meanRightSeconds),
              r.empty() ? none : Figure(s.meanLastTenSeconds)}));
}

std::string Fall(const Summary& s, Language l) {
  const std::string title(Text("fall.title", l));
  if (s.bars == 0) return Section(title, "", std::string(Text("fall.none", l)));
  std::vector<Bar> bars;
  const size_t from = s.fallDays.size() > 30 ? s.fallDays.size() - 30 : 0;
  for (size_t i = from; i < s.fallDays.size(); ++i) {
    const Summary::FallDay& d = s.fallDays[i];
    bars.push_back({d.day.substr(5), {double(d.hits), double(d.bars - d.hits)}});
  }
  const int percent = static_cast<int>(std::lround(100.0 * s.hits / s.bars));
  return Section(title,
                 ColumnChart(bars, {kGreen, kGrey}, title, 7) +
                     Legend({kGreen, kGrey}, {std::string(Text("fall.hit", l)),
                                              std::string(Text("fall.miss", l))}),
                 Format("fall.words", l,
                        {Int(s.bars), Int(s.hits), Int(percent), Int(s.lastSpeed)}));
}

std::string Drills(const Summary& s, Language l) {
  const std::string title(Text("drills.title", l));
  std::vector<Bar> bars;
  std::string words;
  for (int i = 0; i < 7; ++i) {
    const std::string name(Text(std::string("drill.") + kCountedExercises[i], l));
    bars.push_back({name, {double(s.questions[i])}});
    if (s.questions[i] == 0) continue;
    if (!words.empty()) words += " ";
    words += Format("drills.words", l, {name, Int(s.questions[i])});
  }
  if (words.empty()) return Section(title, "", std::string(Text("drills.none", l)));
  return Section(title, RowChart(bars, {kBlue}, title), words);
}

}  // namespace

std::string ReportPage(const Record& record, Language l) {
  const Summary s = Summarise(record);
  const std::string title(Text("page.title", l));
  std::string html = "<!DOCTYPE html>\n<html lang=\"" + std::string(LanguageCode(l)) +
                     "\"><head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                     "<title>tile9: " + Escape(title) + "</title></head><body>\n<h1>" +
                     Escape(title) + "</h1>\n<p>" +
                     Escape(std::string(Text("page.intro", l))) + "</p>\n";
  if (s.skipped > 0) {
    html += "<p><strong>" + Escape(Format("page.skipped", l, {std::to_string(s.skipped)})) +
            "</strong></p>\n";
  }
  if (record.events.empty()) {
    return html + "<p>" + Escape(std::string(Text("page.empty", l))) +
           "</p>\n</body></html>\n";
  }
  html += "<p>" + Escape(Format("page.span", l, {s.firstDay, s.lastDay})) + "</p>\n";
  html += Minutes(s, l) + Friends(s, l) + Race(s, l) + Fall(s, l) + Drills(s, l);
  return html + "</body></html>\n";
}

}  // namespace practice
