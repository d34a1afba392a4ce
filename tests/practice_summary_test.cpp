// The report's figures as the page shows them: exercises paired within their session however
// two windows' lines interleave, the last 30 days ending today, lines of a wrong clock set
// aside, the race's latest answers by day, the falling speed a day, the day labels of either
// language, and the class's report of several records.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "practice/record_events.h"
#include "practice/report.h"
#include "practice/report_texts.h"
#include "practice/summary.h"
#include "practice/svg_chart.h"

namespace tile9test {
namespace {

using practice::kEnglish;
using practice::kJapanese;

// A record line at `time` of `day` ("2027-01-02", "10:00:05"), in UTC, in `session` (none when
// empty) and for `child` (none when empty), with the event's other members.
std::string Line(const std::string& day, const std::string& time, const std::string& session,
                 const std::string& child, const std::string& rest) {
  std::string line = "{\"t\":\"" + day + "T" + time + ".000+00:00\"," + rest.substr(0, rest.find(','));
  if (!session.empty()) line += ",\"session\":\"" + session + "\"";
  if (!child.empty()) line += ",\"child\":\"" + child + "\"";
  if (rest.find(',') != std::string::npos) line += rest.substr(rest.find(','));
  return line + "}\n";
}

constexpr char kDay[] = "2027-01-02";
const int64_t kToday = practice::DayNumber(kDay);

// The words of the page, tags and pictures left out, blanks made single (by hand: a regular
// expression over a page of 200 dots runs out of stack).
std::string Words(const std::string& html) {
  std::string text;
  for (size_t i = 0; i < html.size();) {
    if (html.compare(i, 4, "<svg") == 0) {
      const size_t end = html.find("</svg>", i);
      i = end == std::string::npos ? html.size() : end + 6;
      text += ' ';
    } else if (html[i] == '<') {
      const size_t end = html.find('>', i);
      i = end == std::string::npos ? html.size() : end + 1;
      text += ' ';
    } else {
      const bool blank = html[i] == ' ' || html[i] == '\n' || html[i] == '\t';
      if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : html[i];
      ++i;
    }
    if (text.size() >= 2 && text.back() == ' ' && text[text.size() - 2] == ' ') text.pop_back();
  }
  return text;
}

std::string Report(const std::string& record, int64_t today = kToday,
                   practice::Language language = kEnglish) {
  return practice::ReportPage(record, language, today);
}

// The picture of the section whose heading is `title`.
std::string Picture(const std::string& html, const std::string& title) {
  const size_t at = html.find(">" + title + "</h");
  if (at == std::string::npos) return "";
  const size_t from = html.find("<svg", at), to = html.find("</svg>", at);
  return from == std::string::npos || to == std::string::npos ? "" : html.substr(from, to - from);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Two windows open at once, and records from before sessions: entering and leaving pair within
// their session.
TEST(PracticeSummary, ExercisesPairWithinTheirSession) {
  auto L = [](const char* time, const char* session, const std::string& rest) {
    return Line(kDay, time, session, "", rest);
  };
  const std::string enterDrill = R"("e":"enter","x":"RunSubtractionDrill")";
  const std::string question = R"("e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000)";
  struct Case {
    const char* what;
    std::string record;
    const char* minutes;  // "N minutes in all"
  } cases[] = {
      {"a second window's end does not end the first window's 37 s drill",
       L("10:00:00", "a", R"("e":"session_start")") + L("10:00:01", "a", enterDrill) +
           L("10:00:05", "b", R"("e":"session_start")") + L("10:00:06", "a", question) +
           L("10:00:07", "b", R"("e":"session_end","ms":2000)") +
           L("10:00:38", "a", R"("e":"leave","x":"RunSubtractionDrill","ms":37000)") +
           L("10:00:39", "a", R"("e":"session_end","ms":39000)"),
       "0.6 minutes in all"},
      {"two windows killed inside their exercises count to each one's last event",
       L("10:00:00", "a", enterDrill) + L("10:01:00", "b", R"("e":"enter","x":"FallingTileGame")") +
           L("10:02:00", "a", question) +
           L("10:03:00", "b", R"("e":"bar","len":2,"col":8,"hit":true,"speed":5)") +
           L("10:04:00", "c", R"("e":"session_start")"),
       "4 minutes in all"},
      {"a session's start in another session closes nothing, its end closes its own",
       L("10:00:00", "a", enterDrill) + L("10:01:00", "a", question) +
           L("10:02:00", "b", R"("e":"session_start")") + L("10:03:00", "a", question) +
           L("10:03:30", "a", R"("e":"session_end","ms":210000)") + L("10:09:00", "a", question),
       "3 minutes in all"},
      {"lines before sessions: a start closes the open exercise at its last event",
       L("10:00:00", "", enterDrill) + L("10:02:00", "", question) +
           L("10:10:00", "", R"("e":"session_start")") + L("10:11:00", "", question),
       "2 minutes in all"},
      {"lines before sessions: an enter closes the one before, the pages count nothing",
       L("10:00:00", "", enterDrill) + L("10:01:00", "", question) +
           L("10:01:30", "", R"("e":"enter","x":"ShowExplanationPages")") +
           L("10:20:00", "", R"("e":"leave","x":"ShowExplanationPages","ms":1110000)"),
       "1 minutes in all"},
      {"a line of another session out of order shortens nothing",
       L("10:00:00", "a", enterDrill) + L("10:03:00", "a", question) +
           L("09:00:00", "b", question) + L("10:01:00", "a", question),
       "3 minutes in all"},
  };
  for (const Case& c : cases) {
    const std::string words = Words(Report(c.record));
    EXPECT_NE(words.find(c.minutes), std::string::npos) << c.what << "\n" << words;
  }
}

// Sessions with an exercise open at once are bounded: the 65th closes the one seen longest ago
// at its last event, and a later line of that one adds nothing.
TEST(PracticeSummary, OpenSessionsBeyondTheBoundCloseAtTheirLastEvent) {
  std::string record;
  char session[16], time[16];
  for (size_t i = 0; i <= practice::kMaxOpenSessions; ++i) {
    std::snprintf(session, sizeof session, "s%zu", i);
    std::snprintf(time, sizeof time, "%02zu:%02zu:00", 10 + i / 60, i % 60);
    record += Line(kDay, time, session, "", R"("e":"enter","x":"RunSubtractionDrill")");
    std::snprintf(time, sizeof time, "%02zu:%02zu:30", 10 + i / 60, i % 60);
    record += Line(kDay, time, session, "", R"("e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000)");
  }
  // 65 drills of half a minute each.
  const std::string words = Words(Report(record));
  EXPECT_NE(words.find("32.5 minutes in all"), std::string::npos) << words;
  // The first, closed when the 65th began, takes no later line; the last one still does.
  const std::string later =
      record + Line(kDay, "12:00:00", "s0", "", R"("e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000)");
  EXPECT_NE(Words(Report(later)).find("32.5 minutes in all"), std::string::npos);
  const std::string last =
      record + Line(kDay, "11:05:30", "s64", "", R"("e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000)");
  EXPECT_NE(Words(Report(last)).find("33.5 minutes in all"), std::string::npos);
}

// The 30 days end today, whatever day the record's last line has; a line from a wrong clock is
// set aside and counted; lines out of order are placed by their own day.
TEST(PracticeSummary, TheLastThirtyDaysEndTodayAndAWrongClockIsSetAside) {
  const std::string tenMinutes = R"("e":"leave","x":"RunRaceGame","ms":600000)";
  auto session = [&](const std::string& day) {
    return Line(day, "10:00:00", "", "", R"("e":"enter","x":"RunRaceGame")") +
           Line(day, "10:10:00", "", "", tenMinutes);
  };
  struct Case {
    const char* what;
    std::string record;
    int64_t today;
    std::vector<std::string> words;
    bool wrongClock = false;  // whether the page tells of a wrong clock
  } cases[] = {
      {"a session in October read in January", session("2026-10-20"),
       practice::DayNumber("2027-01-15"),
       {"Practised on 0 days of the last 30, 0 minutes in all",
        "The record is of one day, 20 Oct 2026."}},
      {"the first of the 30 days counts", session("2026-12-04"), kToday,
       {"Practised on 1 day of the last 30, 10 minutes in all"}},
      {"the day before them does not", session("2026-12-03"), kToday,
       {"Practised on 0 days of the last 30, 0 minutes in all"}},
      {"today counts", session(kDay), kToday,
       {"Practised on 1 day of the last 30, 10 minutes in all"}},
      {"a line with the clock set back to 2000 among today's",
       session(kDay) + Line("2000-01-01", "00:00:05", "", "", R"("e":"session_start")") +
           session(kDay),
       kToday,
       {"1 line had a wrong clock (dated after tomorrow or before 1 Jan 2020) and was left out.",
        "The record is of one day, 2 Jan 2027.",
        "Practised on 1 day of the last 30, 20 minutes in all"},
       true},
      {"the earliest day a clock may have is kept", session("2020-01-01") + session(kDay), kToday,
       {"The record runs from 1 Jan 2020 to 2 Jan 2027."}},
      {"two days after today is set aside", session(kDay) + session("2027-01-04"), kToday,
       {"2 lines had a wrong clock", "The record is of one day, 2 Jan 2027.",
        "10 minutes in all"},
       true},
      // A device a zone ahead writes tomorrow's date while it is today here.
      {"tomorrow, a zone ahead, is placed", session(kDay) + session("2027-01-03"), kToday,
       {"The record runs from 2 Jan 2027 to 3 Jan 2027.", "10 minutes in all"}},
      {"lines out of order", session(kDay) + session("2026-12-30") + session("2027-01-01"), kToday,
       {"The record runs from 30 Dec 2026 to 2 Jan 2027.",
        "Practised on 3 days of the last 30, 30 minutes in all; the longest day 10 minutes."}},
      {"only a wrong clock", Line("2000-01-01", "00:00:05", "", "", R"("e":"session_start")"),
       kToday, {"1 line had a wrong clock", "Nothing has been recorded yet."}, true},
  };
  for (const Case& c : cases) {
    const std::string words = Words(Report(c.record, c.today));
    for (const std::string& w : c.words) {
      EXPECT_NE(words.find(w), std::string::npos) << c.what << ": no \"" << w << "\" in\n" << words;
    }
    EXPECT_EQ(words.find("wrong clock") != std::string::npos, c.wrongClock) << c.what;
  }
  // The minutes' chart has a bar a day from the 30th day back to today, a date under today's
  // and each week's before it.
  const std::string html = Report(session(kDay));
  const std::string chart = Picture(html, "Minutes of practice a day");
  EXPECT_EQ(Count(chart, "<rect"), 1u) << chart;
  for (const char* day : {"2 Jan", "26 Dec", "19 Dec", "12 Dec", "5 Dec"}) {
    EXPECT_NE(chart.find(std::string(">") + day + "</text>"), std::string::npos) << day;
  }
  EXPECT_EQ(Count(chart, "font-size=\"11\""), 5u) << chart;
}

// The race: the mean of the last ten right answers, the latest 200 shown a group a day, the
// results over every game.
TEST(PracticeSummary, TheRaceShowsItsLatestAnswersByDay) {
  std::string record;
  char time[16];
  // Eleven right answers of 1 to 11 s, a wrong one between, on the day before.
  for (int i = 1; i <= 11; ++i) {
    std::snprintf(time, sizeof time, "10:00:%02d", i);
    record += Line("2027-01-01", time, "", "",
                   R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":)" + std::to_string(i * 1000));
    record += Line("2027-01-01", time, "", "", R"("e":"race_answer","a":7,"b":2,"key":"4","right":false,"ms":500)");
  }
  record += Line("2027-01-01", "10:01:00", "", "", R"("e":"race_end","result":"left","ms":60000)");
  const std::string words = Words(Report(record));
  EXPECT_NE(words.find("Races: 1; won 0, lost 0, left early 1. A right answer took 6 s on average, 6.5 s over the last 10."),
            std::string::npos) << words;
  EXPECT_NE(words.find("the last 11 of them"), std::string::npos) << words;

  // 205 more on today, each 2 s: the chart shows the latest 200, today's, as one group; one
  // more of yesterday's, written late, goes before them by its time.
  std::string more = record;
  for (int i = 0; i < 205; ++i) {
    std::snprintf(time, sizeof time, "11:%02d:%02d", i / 60, i % 60);
    more += Line(kDay, time, "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":2000)");
  }
  more += Line("2027-01-01", "12:00:00", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":9000)");
  for (int i = 0; i < 40; ++i) {
    more += Line(kDay, "11:59:00", "", "", std::string(R"("e":"race_end","result":")") +
                                               (i % 2 ? "won" : "lost") + R"(","ms":60000)");
  }
  const std::string html = Report(more);
  const std::string chart = Picture(html, "Number race game: seconds to each right answer");
  EXPECT_EQ(Count(chart, "<circle"), 200u);
  EXPECT_NE(chart.find(">2 Jan</text>"), std::string::npos) << chart;
  EXPECT_EQ(chart.find(">1 Jan</text>"), std::string::npos) << chart;
  EXPECT_EQ(Count(chart, "<rect"), 36u);  // the latest games
  const std::string moreWords = Words(html);
  EXPECT_NE(moreWords.find("Races: 41; won 20, lost 20, left early 1."), std::string::npos) << moreWords;
  EXPECT_NE(moreWords.find("the last 200 of them"), std::string::npos) << moreWords;
  EXPECT_NE(moreWords.find("2 s over the last 10."), std::string::npos) << moreWords;

  // Two days: two groups, each dated, a line between them; the games' strip in their colours.
  std::string two = Line("2027-01-01", "10:00:00", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":3000)") +
                    Line(kDay, "10:00:00", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":1000)") +
                    Line(kDay, "10:01:00", "", "", R"("e":"race_end","result":"won","ms":60000)") +
                    Line(kDay, "10:02:00", "", "", R"("e":"race_end","result":"left","ms":60000)") +
                    Line(kDay, "10:03:00", "", "", R"("e":"race_end","result":"lost","ms":60000)");
  const std::string twoChart = Picture(Report(two), "Number race game: seconds to each right answer");
  const std::regex fill("<rect [^>]*fill=\"([^\"]*)\"");
  std::vector<std::string> fills;
  for (auto i = std::sregex_iterator(twoChart.begin(), twoChart.end(), fill); i != std::sregex_iterator(); ++i) {
    fills.push_back((*i)[1]);
  }
  EXPECT_EQ(fills, (std::vector<std::string>{"#2e9e4f", "#b0b0b0", "#d64545"})) << twoChart;
  EXPECT_NE(twoChart.find(">1 Jan</text>"), std::string::npos) << twoChart;
  EXPECT_NE(twoChart.find(">2 Jan</text>"), std::string::npos) << twoChart;
  EXPECT_EQ(Count(twoChart, "stroke-dasharray"), 1u) << twoChart;
}

// A right answer typed ahead of its problem took no time to find: it is left out of the
// answer times; one of a line from before the mark counts as it did.
TEST(PracticeSummary, AnswersTypedAheadAreLeftOutOfTheAnswerTimes) {
  const std::string record =
      Line(kDay, "10:00:00", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":3000,"ahead":false)") +
      Line(kDay, "10:00:05", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":0,"ahead":true)") +
      Line(kDay, "10:00:09", "", "", R"("e":"race_answer","a":7,"b":2,"key":"5","right":true,"ms":1000)");
  practice::Summariser summariser(kToday);
  for (const practice::Event& e : practice::ReadEvents(record).events) summariser.Add(e);
  const practice::Summary sum = summariser.Result();
  ASSERT_EQ(sum.raceAnswers.size(), 2u);
  EXPECT_EQ(sum.raceAnswers[0].seconds, 3.0);
  EXPECT_EQ(sum.raceAnswers[1].seconds, 1.0);
  EXPECT_EQ(sum.raceRight, 2);
  EXPECT_EQ(sum.meanRightSeconds, 2.0);
}

// The falling-tile game: each day dated under its bar, the last speed of each day by its time.
TEST(PracticeSummary, TheFallingSpeedIsShownADay) {
  auto bar = [](const char* day, const char* time, bool hit, int speed) {
    return Line(day, time, "", "", std::string(R"("e":"bar","len":2,"col":8,"hit":)") +
                                       (hit ? "true" : "false") + ",\"speed\":" + std::to_string(speed));
  };
  const std::string record = bar("2026-12-30", "10:00:00", true, 5) +
                             bar("2026-12-30", "10:01:00", false, 4) +
                             bar(kDay, "10:05:00", true, 2) + bar(kDay, "10:06:00", true, 1) +
                             // written late: not the day's last speed
                             bar(kDay, "10:00:00", false, 5);
  const std::string html = Report(record);
  const std::string words = Words(html);
  EXPECT_NE(words.find("Bars landed: 5, on their friend: 3 (60%). The last falling speed was 1"),
            std::string::npos) << words;
  EXPECT_NE(words.find("The falling speed at the end of a day went from 4 on 30 Dec to 1 on 2 Jan"),
            std::string::npos) << words;
  const std::string bars = Picture(html, "Find a friend: hits and misses a day");
  EXPECT_NE(bars.find(">30 Dec</text>"), std::string::npos) << bars;
  EXPECT_NE(bars.find(">2 Jan</text>"), std::string::npos) << bars;
  const std::string speeds = Picture(html, "Find a friend: the falling speed at the end of each day");
  EXPECT_EQ(Count(speeds, "<circle"), 2u) << speeds;
  EXPECT_EQ(Count(speeds, "<polyline"), 1u) << speeds;
  const std::string oneDay = Picture(Report(bar(kDay, "10:00:00", true, 5)),
                                     "Find a friend: the falling speed at the end of each day");
  EXPECT_EQ(Count(oneDay, "<circle"), 1u) << oneDay;
  EXPECT_EQ(Count(oneDay, "<polyline"), 0u) << oneDay;
  EXPECT_NE(speeds.find(">30 Dec</text>"), std::string::npos) << speeds;

  // A chart of ten days labels every bar; of thirty, enough to read.
  for (int days : {10, 30}) {
    std::string many;
    for (int d = 0; d < days; ++d) {
      many += bar(practice::DayText(kToday - 2 * d).c_str(), "10:00:00", true, 5);
    }
    const std::string chart = Picture(Report(many), "Find a friend: hits and misses a day");
    const size_t labels = Count(chart, "font-size=\"11\"");
    if (days == 10) {
      EXPECT_EQ(labels, 10u) << chart;
    } else {
      EXPECT_GE(labels, 8u) << chart;
      EXPECT_LT(labels, 30u) << chart;
    }
  }
}

// The race's dots: spread over the whole width, two steps between two days, each day's label
// under the middle of its dots; a lone dot in the middle.
TEST(PracticeSummary, TheRacesDotsAreSpreadAndGroupedByDay) {
  auto xs = [](const std::string& svg, const char* element, const char* attribute) {
    std::vector<std::string> found;
    const std::regex at(std::string("<") + element + " " + attribute + "=\"([^\"]*)\"");
    for (auto i = std::sregex_iterator(svg.begin(), svg.end(), at); i != std::sregex_iterator(); ++i) {
      found.push_back((*i)[1]);
    }
    return found;
  };
  const std::string two = practice::DotChart({{"1 Jan", {1, 2}}, {"2 Jan", {3}}}, {}, "race", ".");
  EXPECT_EQ(xs(two, "circle", "cx"), (std::vector<std::string>{"45", "190", "480"})) << two;
  EXPECT_NE(two.find("<line x1=\"335\""), std::string::npos) << two;
  EXPECT_NE(two.find("<text x=\"117.5\" y=\"186\" text-anchor=\"middle\" font-size=\"11\">1 Jan</text>"),
            std::string::npos) << two;
  EXPECT_NE(two.find("<text x=\"480\" y=\"186\" text-anchor=\"middle\" font-size=\"11\">2 Jan</text>"),
            std::string::npos) << two;
  const std::string one = practice::DotChart({{"1 Jan", {4}}}, {}, "race", ".");
  EXPECT_EQ(xs(one, "circle", "cx"), (std::vector<std::string>{"335"})) << one;
}

TEST(PracticeSummary, DaysAreLabelledInTheReportsLanguage) {
  const char* english[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 1; month <= 12; ++month) {
    char day[16];
    std::snprintf(day, sizeof day, "2026-%02d-05", month);
    const int64_t n = practice::DayNumber(day);
    EXPECT_EQ(practice::DayLabel(n, kEnglish), std::string("5 ") + english[month - 1]);
    EXPECT_EQ(practice::DayLabel(n, kJapanese), std::to_string(month) + "月5日");
    EXPECT_EQ(practice::DateLabel(n, kEnglish), std::string("5 ") + english[month - 1] + " 2026");
    EXPECT_EQ(practice::DateLabel(n, kJapanese), "2026年" + std::to_string(month) + "月5日");
  }
  EXPECT_EQ(practice::DayLabel(practice::DayNumber("2027-12-31"), kEnglish), "31 Dec");
  // The page's lang attribute.
  EXPECT_EQ(practice::LanguageCode(kJapanese), "ja");
  EXPECT_EQ(practice::LanguageCode(kEnglish), "en");
  EXPECT_EQ(practice::LanguageCode("pt_BR"), "pt-BR");
}

// The class: a row per child, sorted by name, the same child of two records merged, a record's
// name for the lines that name no child; then each child's own report.
TEST(PracticeSummary, TheClassReportHasARowPerChild) {
  auto L = [](const char* day, const char* time, const char* child, const std::string& rest) {
    return Line(day, time, "", child, rest);
  };
  const std::string enter = R"("e":"enter","x":"ComplementWithNumbers")";
  const std::string leave5 = R"("e":"leave","x":"ComplementWithNumbers","ms":300000)";
  const std::string first = R"("e":"complement_answer","shown":1,"key":"4","right":true,"ms":2000,"hint":false)";
  const std::string wrong = R"("e":"complement_answer","shown":2,"key":"1","right":false,"ms":1500,"hint":false)";
  const std::string four = R"("e":"complement_answer","shown":4,"key":"1","right":true,"ms":1500,"hint":false)";
  // Mia's own device: lines without a child; five minutes today, five ten days ago.
  const std::string mia = L(kDay, "10:00:00", "", enter) + L(kDay, "10:00:10", "", first) +
                          L(kDay, "10:00:20", "", wrong) + L(kDay, "10:05:00", "", leave5) +
                          L("2026-12-23", "10:00:00", "", enter) +
                          L("2026-12-23", "10:05:00", "", leave5);
  // The class's tablet: Zoé, an escaped name, and Mia again.
  const std::string tablet =
      L(kDay, "09:00:00", "Zoé", enter) + L(kDay, "09:00:10", "Zoé", first) +
      L(kDay, "09:00:20", "Zoé", wrong) + L(kDay, "09:00:30", "Zoé", four) +
      L(kDay, "09:05:00", "Zoé", leave5) +
      L(kDay, "09:10:00", "Zoé", R"("e":"race_end","result":"won","ms":60000)") +
      L(kDay, "09:11:00", "Zoé", R"("e":"race_end","result":"lost","ms":60000)") +
      L(kDay, "09:12:00", "Zoé", R"("e":"bar","len":2,"col":8,"hit":true,"speed":5)") +
      L(kDay, "09:13:00", "Zoé", R"("e":"bar","len":2,"col":8,"hit":false,"speed":5)") +
      L(kDay, "09:20:00", "Mia", enter) + L(kDay, "09:21:00", "Mia", first) +
      L(kDay, "09:25:00", "Mia", leave5) +
      L(kDay, "09:30:00", "<b>&amp;", R"("e":"session_start")");
  const std::string html = practice::ClassReportPage({{"Mia", mia}, {"tablet", tablet}}, kEnglish, kToday);
  const std::string words = Words(html);
  // Rows: name, minutes this week, in the last 30 days, friends at the first try, races, hits.
  for (const char* row : {
           "Name Minutes, the 7 days to today Minutes, the last 30 days Friends of 5: right at the first try Number race game: won, lost, left early Find a friend: hits of bars landed",
           "&lt;b&gt;&amp;amp; 0 0 - - -",
           "Mia 10 15 2 (67%) - -",
           "Zoé 5 5 2 (67%) 1 / 1 / 0 1 of 2 (50%)"}) {
    EXPECT_NE(words.find(row), std::string::npos) << "no \"" << row << "\" in\n" << words;
  }
  EXPECT_NE(words.find("The records of 3 children"), std::string::npos) << words;
  // The records came from the class's devices, not from this one.
  EXPECT_EQ(words.find("on this device"), std::string::npos) << words;
  EXPECT_NE(words.find("This page was made from the records given to it"), std::string::npos) << words;
  EXPECT_EQ(html.find("<b>&amp;"), std::string::npos);
  // Each child's own report, in the table's order, under the child's name.
  const size_t b = html.find("<h2>&lt;b&gt;"), m = html.find("<h2>Mia</h2>"),
               z = html.find("<h2>Zoé</h2>");
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(m, std::string::npos);
  ASSERT_NE(z, std::string::npos);
  EXPECT_LT(b, m);
  EXPECT_LT(m, z);
  // Their sections' headings come under the child's.
  EXPECT_EQ(Count(html, "<h3>Minutes of practice a day</h3>"), 3u);
  EXPECT_EQ(html.find("<h2>Minutes of practice a day</h2>"), std::string::npos);
  const std::string miaPart = Words(html.substr(m, z - m));
  EXPECT_NE(miaPart.find("Practised on 2 days of the last 30, 15 minutes in all"), std::string::npos) << miaPart;
  EXPECT_NE(miaPart.find("1: first try 2, after a hint 0, not yet 0."), std::string::npos) << miaPart;
  EXPECT_NE(Words(html.substr(z)).find("Races: 2; won 1, lost 1"), std::string::npos);

  // One child's report of the tablet's record.
  const std::string zoe = Words(practice::ReportPage(tablet, kEnglish, kToday, "Zoé"));
  // The page says whose it is, the name escaped; the page of every child names none.
  EXPECT_NE(zoe.find("Made on 2 Jan 2027; the last 30 days end today. The practice of Zoé."),
            std::string::npos) << zoe;
  EXPECT_NE(practice::ReportPage(tablet, kJapanese, kToday, "<b>&amp;").find("&lt;b&gt;&amp;amp;さんの練習です。"),
            std::string::npos);
  EXPECT_EQ(Words(practice::ReportPage(tablet, kEnglish, kToday)).find("The practice of"), std::string::npos);
  EXPECT_NE(zoe.find("Practised on 1 day of the last 30, 5 minutes in all"), std::string::npos) << zoe;
  EXPECT_NE(zoe.find("Races: 2"), std::string::npos) << zoe;
}

// A record with nothing in it is a child who has not practised yet: a row of its own, not a
// child left out of the table.
TEST(PracticeSummary, AnEmptyRecordIsAChildsRow) {
  const std::string mia = Line(kDay, "10:00:00", "", "", R"("e":"session_start")");
  const std::string cut = R"({"t":"2027-01-02T10:00:00.000+00:00","e":"sess)" "\n";
  for (const std::string& ken : {std::string(), cut}) {
    const std::string words =
        Words(practice::ClassReportPage({{"Ken", ken}, {"Mia", mia}, {"tablet", ""}}, kEnglish, kToday));
    EXPECT_NE(words.find("The records of 3 children"), std::string::npos) << words;
    EXPECT_NE(words.find("Ken 0 0 - - -"), std::string::npos) << words;
    EXPECT_NE(words.find("tablet 0 0 - - -"), std::string::npos) << words;
    EXPECT_NE(words.find("Ken Nothing has been recorded yet."), std::string::npos) << words;
    EXPECT_EQ(words.find("A page holds"), std::string::npos) << words;
  }
  // A record whose lines all name their children adds no row of its own.
  const std::string tablet = Line(kDay, "10:00:00", "", "Zoé", R"("e":"session_start")");
  const std::string words = Words(practice::ClassReportPage({{"tablet", tablet}}, kEnglish, kToday));
  EXPECT_NE(words.find("The record of 1 child."), std::string::npos) << words;
  EXPECT_EQ(words.find("tablet"), std::string::npos) << words;
}

// However many children a hostile record names, the class's page holds kMaxClassChildren: the
// lines of any further child are left out and counted, those of the children kept still count.
TEST(PracticeSummary, TheClassReportHoldsABoundedNumberOfChildren) {
  std::string record;
  char child[16];
  for (size_t i = 0; i <= practice::kMaxClassChildren; ++i) {
    std::snprintf(child, sizeof child, "c%03zu", i);
    record += Line(kDay, "10:00:00", "", child, R"("e":"race_end","result":"won","ms":60000)");
  }
  record += Line(kDay, "10:01:00", "", "c000", R"("e":"race_end","result":"lost","ms":60000)");
  const std::string words = Words(practice::ClassReportPage({{"a", record}, {"b", ""}}, kEnglish, kToday));
  EXPECT_NE(words.find("The records of " + std::to_string(practice::kMaxClassChildren) + " children"),
            std::string::npos) << words;
  EXPECT_NE(words.find("c000 0 0 - 1 / 1 / 0"), std::string::npos);
  std::snprintf(child, sizeof child, "c%03zu", practice::kMaxClassChildren - 1);
  EXPECT_NE(words.find(child), std::string::npos);
  std::snprintf(child, sizeof child, "c%03zu", practice::kMaxClassChildren);
  EXPECT_EQ(words.find(child), std::string::npos);
  EXPECT_EQ(words.find("b 0 0"), std::string::npos);
  EXPECT_NE(words.find("A page holds " + std::to_string(practice::kMaxClassChildren) +
                       " children at most: 1 line of further children was left out."),
            std::string::npos) << words;
}

// Two exports of one device, the later holding the earlier's lines too: each session counts
// once, whichever export comes first.
TEST(PracticeSummary, ASessionInTwoRecordsCountsOnce) {
  const std::string monday = Line(kDay, "10:00:00", "s1", "Mia", R"("e":"enter","x":"RunRaceGame")") +
                             Line(kDay, "10:05:00", "s1", "Mia", R"("e":"leave","x":"RunRaceGame","ms":300000)");
  const std::string friday = monday + Line(kDay, "11:00:00", "s2", "Mia", R"("e":"enter","x":"RunRaceGame")") +
                             Line(kDay, "11:02:00", "s2", "Mia", R"("e":"leave","x":"RunRaceGame","ms":120000)");
  for (const auto& records : {std::vector<std::pair<std::string, std::string>>{{"mon", monday}, {"fri", friday}},
                              std::vector<std::pair<std::string, std::string>>{{"fri", friday}, {"mon", monday}}}) {
    const std::string words = Words(practice::ClassReportPage(records, kEnglish, kToday));
    EXPECT_NE(words.find("Mia 7 7"), std::string::npos) << words;
    EXPECT_NE(words.find("2 lines were of practice already in a record read before"), std::string::npos)
        << words;
  }
  // Lines without a session (records from before sessions) cannot be told apart: all count.
  const std::string old = Line(kDay, "10:00:00", "", "Mia", R"("e":"enter","x":"RunRaceGame")") +
                          Line(kDay, "10:05:00", "", "Mia", R"("e":"leave","x":"RunRaceGame","ms":300000)");
  EXPECT_NE(Words(practice::ClassReportPage({{"a", old}, {"b", old}}, kEnglish, kToday)).find("Mia 10 10"),
            std::string::npos);
}

// A record's end ends its sessions: an exercise open at the end of one record is not left by a
// line of the next.
TEST(PracticeSummary, ARecordsEndClosesItsExercises) {
  const std::string open = Line(kDay, "10:00:00", "", "", R"("e":"enter","x":"RunSubtractionDrill")") +
                           Line(kDay, "10:01:00", "", "", R"("e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000)");
  const std::string next = Line(kDay, "11:00:00", "", "", R"("e":"leave","x":"RunSubtractionDrill","ms":3600000)");
  const std::string words = Words(practice::ClassReportPage({{"Mia", open}, {"Mia", next}}, kEnglish, kToday));
  EXPECT_NE(words.find("Mia 1 1"), std::string::npos) << words;
}

}  // namespace
}  // namespace tile9test
