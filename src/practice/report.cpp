#include "practice/report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "practice/summary.h"
#include "practice/svg_chart.h"
#include "practice/wall_clock.h"

namespace practice {

namespace {

constexpr char kGreen[] = "#2e9e4f";
constexpr char kYellow[] = "#e0a800";
constexpr char kGrey[] = "#b0b0b0";
constexpr char kRed[] = "#d64545";
constexpr char kBlue[] = "#2a6fdb";

// The days of the falling-tile game's charts: its latest 30.
constexpr size_t kFallDaysShown = 30;

std::string Int(int64_t v) { return std::to_string(v); }

// The decimal mark of `l`'s figures: "0.5" or "0,5".
std::string_view Point(Language l) { return Text("number.point", l); }

int Percent(int64_t part, int64_t whole) {
  return whole > 0 ? static_cast<int>(std::lround(100.0 * static_cast<double>(part) /
                                                  static_cast<double>(whole)))
                   : 0;
}

// One section of a child's report; `level` is its heading's (2 on a child's own page, 3 under
// the child's name on the class's).
std::string Section(int level, const std::string& title, const std::string& picture,
                    const std::string& words) {
  const std::string h = std::string("h") += std::to_string(level);
  std::string html = "<section><";
  html += h + ">" + Escape(title) + "</" + h + ">" + picture + "<p>" + Escape(words);
  return html + "</p></section>\n";
}

std::string Para(const std::string& words) { return "<p>" + Escape(words) + "</p>\n"; }
std::string Strong(const std::string& words) {
  return "<p><strong>" + Escape(words) + "</strong></p>\n";
}

std::string Minutes(const Summary& s, Language l, int level) {
  std::vector<Bar> bars;
  for (const auto& [day, minutes] : s.minutesByDay) bars.push_back({DayLabel(day, l), {minutes}});
  const std::string title(Text("minutes.title", l));
  return Section(level, title, ColumnChart(bars, {kBlue}, title, 7, Point(l)),
                 FormatCounted("minutes.words", l, static_cast<uint64_t>(s.daysPractised),
                        {Int(s.daysPractised), Figure(s.totalMinutes, Point(l)),
                         Figure(s.longestDayMinutes, Point(l))}));
}

std::string Friends(const Summary& s, Language l, int level) {
  const std::string title(Text("friend.title", l));
  if (!s.friendPlayed) return Section(level, title, "", std::string(Text("friend.none", l)));
  std::vector<Bar> bars;
  std::string words;
  for (int n = 1; n <= 4; ++n) {
    const Summary::Friend& f = s.friends[n];
    bars.push_back({Int(n), {double(f.first), double(f.afterHint), double(f.notYet)}});
    // A number never shown has no line of its own; its bar stays empty.
    if (f.first + f.afterHint + f.notYet == 0) continue;
    if (!words.empty()) words += " ";
    words += Format("friend.words", l, {Int(n), Int(f.first), Int(f.afterHint), Int(f.notYet)});
  }
  const std::vector<std::string> colours = {kGreen, kYellow, kGrey};
  return Section(level, title,
                 RowChart(bars, colours, title) +
                     Legend(colours, {std::string(Text("friend.first", l)),
                                      std::string(Text("friend.hint", l)),
                                      std::string(Text("friend.notyet", l))}),
                 words);
}

std::string Race(const Summary& s, Language l, int level) {
  const std::string title(Text("race.title", l));
  if (s.raceResults.empty() && s.raceAnswers.empty()) {
    return Section(level, title, "", std::string(Text("race.none", l)));
  }
  // The answers shown, a group a day.
  std::vector<DotGroup> groups;
  for (size_t i = 0; i < s.raceAnswers.size(); ++i) {
    const Summary::RaceAnswer& a = s.raceAnswers[i];
    if (i == 0 || a.day != s.raceAnswers[i - 1].day) groups.push_back({DayLabel(a.day, l), {}});
    groups.back().values.push_back(a.seconds);
  }
  std::vector<std::string> strip;
  for (const std::string& result : s.raceResults) {
    strip.push_back(result == format::kWon ? kGreen : result == format::kLost ? kRed : kGrey);
  }
  const std::string races = Int(s.won + s.lost + s.left);
  // Without a right answer there is no time to give: the words say so, and say why when the
  // right answers were all typed ahead of their questions.
  std::string words =
      s.raceRight == 0
          ? Format(s.raceRightAhead > 0 ? "race.ahead" : "race.noright", l,
                   {races, Int(s.won), Int(s.lost), Int(s.left)})
          : Format("race.words", l,
                   {races, Int(s.won), Int(s.lost), Int(s.left),
                    Figure(s.meanRightSeconds, Point(l)), Figure(s.meanLastTenSeconds, Point(l))});
  if (!s.raceAnswers.empty()) {
    words += ' ';
    words += FormatCounted("race.days", l, s.raceAnswers.size(),
                           {Int(static_cast<int64_t>(s.raceAnswers.size()))});
  }
  return Section(level, title,
                 DotChart(groups, strip, title, Point(l)) +
                     Legend({kGreen, kRed, kGrey}, {std::string(Text("race.won", l)),
                                                     std::string(Text("race.lost", l)),
                                                     std::string(Text("race.left", l))}),
                 words);
}

std::string Fall(const Summary& s, Language l, int level) {
  const std::string title(Text("fall.title", l));
  if (s.bars == 0) return Section(level, title, "", std::string(Text("fall.none", l)));
  std::vector<Bar> bars;
  std::vector<std::string> days;
  std::vector<double> speeds;
  const size_t from = s.fallDays.size() > kFallDaysShown ? s.fallDays.size() - kFallDaysShown : 0;
  for (size_t i = from; i < s.fallDays.size(); ++i) {
    const Summary::FallDay& d = s.fallDays[i];
    days.push_back(DayLabel(d.day, l));
    bars.push_back({days.back(), {double(d.hits), double(d.bars - d.hits)}});
    speeds.push_back(static_cast<double>(d.lastSpeed));
  }
  std::string html = Section(
      level, title,
      ColumnChart(bars, {kGreen, kGrey}, title, 0, Point(l)) +
          Legend({kGreen, kGrey},
                 {std::string(Text("fall.hit", l)), std::string(Text("fall.miss", l))}),
      Format("fall.words", l,
             {Int(s.bars), Int(s.hits), Int(Percent(s.hits, s.bars)), Int(s.lastSpeed)}));
  const std::string speedTitle(Text("speed.title", l));
  const Summary::FallDay& first = s.fallDays[from];
  const Summary::FallDay& last = s.fallDays.back();
  const std::string speedWords =
      days.size() == 1
          ? Format("speed.one", l, {days.front(), Int(last.lastSpeed)})
          : Format("speed.words", l,
                   {days.front(), Int(first.lastSpeed), days.back(), Int(last.lastSpeed)});
  return html + Section(level, speedTitle, LineChart(days, speeds, speedTitle, 0), speedWords);
}

std::string Drills(const Summary& s, Language l, int level) {
  const std::string title(Text("drills.title", l));
  std::vector<Bar> bars;
  std::string words;
  for (int i = 0; i < 7; ++i) {
    const std::string name(Text("drill." + std::string(kCountedExercises[i]), l));
    bars.push_back({name, {double(s.questions[i])}});
    if (s.questions[i] == 0) continue;
    if (!words.empty()) words += " ";
    words += Format("drills.words", l, {name, Int(s.questions[i])});
  }
  if (words.empty()) return Section(level, title, "", std::string(Text("drills.none", l)));
  return Section(level, title, RowChart(bars, {kBlue}, title), words);
}

// The lines of a record the reader set aside, if any.
std::string SetAsideLines(const ReadCounts& counts, Language l) {
  std::string html;
  if (counts.unreadable > 0) html += Strong(FormatCounted("page.skipped", l, static_cast<uint64_t>(counts.unreadable),
                                                               {Int(counts.unreadable)}));
  if (counts.outOfRange > 0) html += Strong(FormatCounted("page.outofrange", l, static_cast<uint64_t>(counts.outOfRange),
                                                               {Int(counts.outOfRange)}));
  return html;
}

// One child's report: the lines of a wrong clock, then the record's span and each section.
std::string ChildReport(const Summary& s, Language l, int level) {
  std::string html;
  if (s.wrongClock > 0) {
    html += Strong(FormatCounted("page.wrongclock", l, static_cast<uint64_t>(s.wrongClock),
                          {Int(s.wrongClock), DateLabel(DayNumber(kEarliestDay), l)}));
  }
  if (s.events == 0) return html + Para(std::string(Text("page.empty", l)));
  html += Para(s.firstDay == s.lastDay
                   ? Format("page.day", l, {DateLabel(s.firstDay, l)})
                   : Format("page.span", l, {DateLabel(s.firstDay, l), DateLabel(s.lastDay, l)}));
  return html + Minutes(s, l, level) + Friends(s, l, level) + Race(s, l, level) +
         Fall(s, l, level) + Drills(s, l, level);
}

// The page's start up to its introduction (the text `intro`), and the day it was made.
std::string Head(const std::string& title, const char* intro, Language l, int64_t today) {
  return "<!DOCTYPE html>\n<html lang=\"" + LanguageCode(l) +
         "\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
         "<title>tile9: " + Escape(title) + "</title></head><body>\n<h1>" + Escape(title) +
         "</h1>\n" + Para(std::string(Text(intro, l))) +
         Para(Format("page.made", l, {DateLabel(today, l)}));
}

void Count(ReadCounts& into, const ReadCounts& counts) {
  into.events += counts.events;
  into.unreadable += counts.unreadable;
  into.outOfRange += counts.outOfRange;
}

}  // namespace

struct ReportBuilder::State {
  std::string language, child;
  int64_t today;
  Summariser summary;
  ReadCounts counts;
};

ReportBuilder::ReportBuilder(Language language, int64_t today, std::string child)
    : state_(new State{std::string(language), std::move(child), today, Summariser(today), {}}) {}

ReportBuilder::~ReportBuilder() { delete state_; }

void ReportBuilder::Add(const Event& event) {
  if (!state_->child.empty() && event.child != state_->child) return;
  state_->summary.Add(event);
}

void ReportBuilder::SetAside(const ReadCounts& counts) { Count(state_->counts, counts); }

std::string ReportBuilder::Page() const {
  const Language l = state_->language;
  const Summary s = state_->summary.Result();
  const std::string title(Text("page.title", l));
  std::string html = Head(title, "page.intro", l, state_->today);
  if (!state_->child.empty()) html += Para(Format("page.child", l, {state_->child}));
  return html + SetAsideLines(state_->counts, l) + ChildReport(s, l, 2) + "</body></html>\n";
}

struct ClassReportBuilder::State {
  std::string language;
  int64_t today;
  std::string record;                        // the child of a line that names none
  bool started = false, recordRead = false;  // a record begun; an event of it read
  std::map<std::string, Summariser> children;  // by name, kMaxClassChildren at most
  int64_t beyond = 0;                          // lines of children beyond them
  ReadCounts counts;
  // Sessions of the records read before this one, and of this one: a session's lines that an
  // earlier record held already are the same practice, counted once.
  std::unordered_set<std::string> earlierSessions, recordSessions;
  int64_t repeated = 0;  // lines left out so

  // A record without an event is its child's, who has not practised yet: a row all the same.
  void EndRecord() {
    if (started && !recordRead && children.size() < kMaxClassChildren) {
      children.try_emplace(record, today);
    }
  }
};

ClassReportBuilder::ClassReportBuilder(Language language, int64_t today)
    : state_(new State{std::string(language), today, "", false, false, {}, 0, {}}) {}

ClassReportBuilder::~ClassReportBuilder() { delete state_; }

void ClassReportBuilder::StartRecord(std::string name) {
  state_->EndRecord();
  for (auto& [child, summary] : state_->children) summary.EndRecord();
  state_->earlierSessions.merge(state_->recordSessions);
  state_->recordSessions.clear();
  state_->record = std::move(name);
  state_->started = true;
  state_->recordRead = false;
}

void ClassReportBuilder::Add(const Event& event) {
  const std::string& child = event.child.empty() ? state_->record : event.child;
  state_->recordRead = true;
  if (!event.session.empty()) {
    if (state_->earlierSessions.contains(event.session)) {
      ++state_->repeated;
      return;
    }
    if (state_->earlierSessions.size() + state_->recordSessions.size() < kMaxClassSessions) {
      state_->recordSessions.insert(event.session);
    }
  }
  auto found = state_->children.find(child);
  if (found == state_->children.end()) {
    if (state_->children.size() >= kMaxClassChildren) {
      ++state_->beyond;
      return;
    }
    found = state_->children.try_emplace(child, state_->today).first;
  }
  found->second.Add(event);
}

void ClassReportBuilder::SetAside(const ReadCounts& counts) { Count(state_->counts, counts); }

std::string ClassReportBuilder::Page() const {
  const Language l = state_->language;
  const std::string title(Text("class.title", l));
  std::string html = Head(title, "class.intro", l, state_->today) + SetAsideLines(state_->counts, l);
  state_->EndRecord();
  if (state_->repeated > 0) html += Para(FormatCounted("class.repeated", l,
                                                         static_cast<uint64_t>(state_->repeated),
                                                         {Int(state_->repeated)}));
  if (state_->beyond > 0) {
    html += Strong(FormatCounted("class.beyond", l, static_cast<uint64_t>(state_->beyond),
                                {Int(static_cast<int64_t>(kMaxClassChildren)),
                                 Int(state_->beyond)}));
  }
  if (state_->children.empty()) {
    return html + Para(std::string(Text("page.empty", l))) + "</body></html>\n";
  }
  html += Para(FormatCounted("class.children", l, state_->children.size(),
                             {Int(static_cast<int64_t>(state_->children.size()))}));
  std::vector<std::pair<std::string, Summary>> summaries;
  for (const auto& [child, summary] : state_->children) summaries.emplace_back(child, summary.Result());

  const std::string none = "-";
  html += "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>";
  for (const char* id : {"class.name", "class.week", "class.month", "class.friends", "class.race",
                         "class.fall"}) {
    html += "<th>" + Escape(std::string(Text(id, l))) + "</th>";
  }
  html += "</tr>\n";
  for (const auto& [child, s] : summaries) {
    int64_t first = 0, asked = 0;
    for (int n = 1; n <= 4; ++n) {
      first += s.friends[n].first;
      asked += s.friends[n].first + s.friends[n].afterHint + s.friends[n].notYet;
    }
    const std::string cells[] = {
        child,
        Figure(s.weekMinutes, Point(l)),
        Figure(s.totalMinutes, Point(l)),
        s.friendPlayed ? Format("class.friends.cell", l, {Int(first), Int(Percent(first, asked))})
                       : none,
        s.won + s.lost + s.left > 0
            ? Format("class.race.cell", l, {Int(s.won), Int(s.lost), Int(s.left)})
            : none,
        s.bars > 0
            ? Format("class.fall.cell", l, {Int(s.hits), Int(s.bars), Int(Percent(s.hits, s.bars))})
            : none,
    };
    html += "<tr>";
    for (const std::string& cell : cells) html += "<td>" + Escape(cell) + "</td>";
    html += "</tr>\n";
  }
  html += "</table>\n";
  for (const auto& [child, s] : summaries) {
    html += "<h2>" + Escape(child) + "</h2>\n" + ChildReport(s, l, 3);
  }
  return html + "</body></html>\n";
}

std::string ReportPage(std::string_view recordText, Language language, int64_t today,
                       std::string_view child) {
  ReportBuilder builder(language, today, std::string(child));
  RecordReader reader([&builder](const Event& e, std::string_view) { builder.Add(e); });
  reader.Feed(recordText);
  reader.Finish();
  builder.SetAside(reader.Counts());
  return builder.Page();
}

std::string ClassReportPage(const std::vector<std::pair<std::string, std::string>>& records,
                            Language language, int64_t today) {
  ClassReportBuilder builder(language, today);
  for (const auto& [name, text] : records) {
    builder.StartRecord(name);
    RecordReader reader([&builder](const Event& e, std::string_view) { builder.Add(e); });
    reader.Feed(text);
    reader.Finish();
    builder.SetAside(reader.Counts());
  }
  return builder.Page();
}

}  // namespace practice
