// The record file's appends after a cut line, the report page's figures in both languages
// (read from the page's text), its self-containment and the choice of language; the report's
// sessions, days, charts and class in practice_summary_test.cpp; reading the record, its CSV
// and the wall clock in practice_format_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "practice/record_events.h"
#include "practice/record_file.h"
#include "practice/report.h"
#include "practice/report_texts.h"
#include "practice/wall_clock.h"
#include "i18n/translate.h"
#include "replay_support.h"

namespace tile9test {
namespace {

using practice::kEnglish;
using practice::kJapanese;

constexpr char kLine1[] = R"({"t":"2026-11-02T09:00:00.000+01:00","e":"session_start"})";
constexpr char kLine2[] = R"({"t":"2026-11-02T09:00:05.000+01:00","e":"enter","x":"RunRaceGame"})";

// A crash that cut the last line: the next run's first event still starts a line of its own.
TEST(PracticeRead, AnAppendAfterACutLineStartsANewLine) {
  const std::string path = (ScratchDir() / "tile9" / "record.jsonl").string();
  {
    practice::RecordFile file(path);
    ASSERT_TRUE(file.Append(kLine1));
  }
  {
    std::FILE* f = std::fopen(path.c_str(), "a");
    std::fputs(std::string(kLine2).substr(0, 25).c_str(), f);
    std::fclose(f);
  }
  {
    practice::RecordFile file(path);
    ASSERT_TRUE(file.Append(kLine2));
  }
  practice::Record record;
  std::string error;
  ASSERT_TRUE(practice::LoadRecord(path, record, error)) << error;
  EXPECT_EQ(record.events.size(), 2u);
  EXPECT_EQ(record.skipped, 1);
  ASSERT_TRUE(practice::RemoveRecord(path, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(practice::LoadRecord(path, record, error)) << error;
  EXPECT_TRUE(record.events.empty());
}

// Two days of practice: the complement exercise and a race on the first, the falling-tile
// game (killed inside it: no leave), drills and the explanation pages on the third.
constexpr char kFixture[] = R"({"t":"2026-11-02T09:00:00.000+01:00","e":"session_start"}
{"t":"2026-11-02T09:00:05.000+01:00","e":"enter","x":"ComplementWithNumbers"}
{"t":"2026-11-02T09:00:08.000+01:00","e":"complement_answer","shown":1,"key":"4","right":true,"ms":2000,"hint":false}
{"t":"2026-11-02T09:00:15.000+01:00","e":"complement_answer","shown":2,"key":"1","right":false,"ms":1500,"hint":false}
{"t":"2026-11-02T09:00:19.000+01:00","e":"complement_answer","shown":2,"key":"3","right":true,"ms":4000,"hint":true}
{"t":"2026-11-02T09:00:30.000+01:00","e":"complement_answer","shown":3,"key":"9","right":false,"ms":3000,"hint":false}
{"t":"2026-11-02T09:05:05.000+01:00","e":"leave","x":"ComplementWithNumbers","ms":300000}
{"t":"2026-11-02T09:05:10.000+01:00","e":"enter","x":"RunRaceGame"}
{"t":"2026-11-02T09:05:20.000+01:00","e":"race_answer","a":6,"b":1,"key":"5","right":true,"ms":3000}
{"t":"2026-11-02T09:05:30.000+01:00","e":"race_answer","a":4,"b":2,"key":"=","right":false,"ms":1000}
{"t":"2026-11-02T09:05:31.000+01:00","e":"race_answer","a":4,"b":2,"key":"2","right":true,"ms":2000}
{"t":"2026-11-02T09:06:10.000+01:00","e":"race_end","result":"won","ms":60000}
{"t":"2026-11-02T09:07:00.000+01:00","e":"race_end","result":"lost","ms":50000}
{"t":"2026-11-02T09:07:10.000+01:00","e":"leave","x":"RunRaceGame","ms":120000}
{"t":"2026-11-02T09:07:12.000+01:00","e":"session_end","ms":432000}
{"t":"2026-11-04T18:00:00.000+01:00","e":"session_start"}
{"t":"2026-11-04T18:00:02.000+01:00","e":"enter","x":"FallingTileGame"}
{"t":"2026-11-04T18:01:00.000+01:00","e":"bar","len":2,"col":8,"hit":true,"speed":5}
{"t":"2026-11-04T18:02:00.000+01:00","e":"bar","len":3,"col":1,"hit":false,"speed":4}
{"t":"2026-11-04T18:03:02.000+01:00","e":"bar","len":1,"col":12,"hit":true,"speed":4}
{"t":"2026-11-04T18:10:00.000+01:00","e":"session_start"}
{"t":"2026-11-04T18:10:01.000+01:00","e":"enter","x":"RunSubtractionDrill"}
{"t":"2026-11-04T18:10:05.000+01:00","e":"drill_question","drill":"UpTo9","a":7,"b":1,"ms":2000}
{"t":"2026-11-04T18:10:15.000+01:00","e":"drill_question","drill":"UpTo9","a":8,"b":3,"ms":2000}
{"t":"2026-11-04T18:10:25.000+01:00","e":"drill_question","drill":"NineMinusTwo","a":9,"b":2,"ms":2000}
{"t":"2026-11-04T18:11:31.000+01:00","e":"leave","x":"RunSubtractionDrill","ms":90000}
{"t":"2026-11-04T18:11:32.000+01:00","e":"enter","x":"ShowExplanationPages"}
{"t":"2026-11-04T18:21:32.000+01:00","e":"leave","x":"ShowExplanationPages","ms":600000}
)";

// The words a reader sees: the page without its tags and pictures, blanks made single.
std::string PageText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<svg[^]*?</svg>"), " ");
  text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The fixture's report on its last day.
const int64_t kFixtureToday = practice::DayNumber("2026-11-04");

TEST(PracticeReport, TheFixtureShowsItsFiguresInEitherLanguage) {
  struct Case {
    practice::Language language;
    std::vector<std::string> figures;
  } cases[] = {
      {kEnglish,
       {"Made on 4 Nov 2026; the last 30 days end today.",
        "The record runs from 2 Nov 2026 to 4 Nov 2026.",
        "Practised on 2 days of the last 30, 11.5 minutes in all; the longest day 7 minutes.",
        "1: first try 1, after a hint 0, not yet 0. 2: first try 0, after a hint 1, not yet 0. "
        "3: first try 0, after a hint 0, not yet 1.",
        "Races: 2; won 1, lost 1, left early 0. A right answer took 2.5 s on average, 2.5 s over the last 10.",
        "Bars landed: 3, on their friend: 2 (67%). The last falling speed was 4",
        "The falling speed at the end of 4 Nov was 4",
        "Take away to 9, questions: 2. Like 9 - 2, questions: 1. Friends of 5 (123), questions: 3."}},
      {kJapanese,
       {"2026年11月4日に作りました。",
        "2026年11月2日 から 2026年11月4日 までの記録です。",
        "最近30日のうち 2 日練習しました。合計 11.5 分、いちばん長い日は 7 分です。",
        "2：1回目で正解 0 回、ヒントの後で正解 1 回、まだ 0 回。",
        "3：1回目で正解 0 回、ヒントの後で正解 0 回、まだ 1 回。",
        "2 回競争し、1 回勝ち、1 回負け、0 回途中でやめました。",
        "3 本のぼうが落ち、2 本がともだちに当たりました（67%）。",
        "11月4日の最後の落ちる速さは 4 でした",
        "９までのひきざん：2 問。"}},
  };
  for (const Case& c : cases) {
    const std::string html = practice::ReportPage(kFixture, c.language, kFixtureToday);
    const std::string text = PageText(html);
    for (const std::string& figure : c.figures) {
      EXPECT_NE(text.find(figure), std::string::npos)
          << practice::LanguageCode(c.language) << ": no \"" << figure << "\" in\n" << text;
    }
    EXPECT_NE(html.find("<html lang=\"" + practice::LanguageCode(c.language)),
              std::string::npos);
    EXPECT_EQ(text.find("cut off and skipped"), std::string::npos);
    // 4 was never shown: no line of answers it never had.
    EXPECT_EQ(text.find(c.language == kEnglish ? "4: first try" : "4：1回目"), std::string::npos)
        << text;
  }
}

// The record's span: a single day once, not "from" it "to" itself, in either language.
TEST(PracticeReport, ARecordOfOneDayNamesThatDayOnce) {
  const std::string oneDay(kFixture, std::string_view(kFixture).find("{\"t\":\"2026-11-04"));
  struct Case {
    practice::Language language;
    const char* shown;
    const char* notShown;
  } cases[] = {
      {kEnglish, "The record is of one day, 2 Nov 2026.", "runs from"},
      {kJapanese, "2026年11月2日 の記録です。", "までの記録です"},
  };
  for (const Case& c : cases) {
    const std::string text = PageText(practice::ReportPage(oneDay, c.language, kFixtureToday));
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    EXPECT_EQ(text.find(c.notShown), std::string::npos) << text;
  }
}

// Each language's decimal mark in the words, the class's table and the pictures' scales
// ("11,5" in German), and a race without a right answer said in words, with no time for it;
// one whose right answers were all typed ahead says that instead, as the reason for no time.
TEST(PracticeReport, EachLanguageWritesItsDecimalMarkAndARaceWithoutTimesInWords) {
  constexpr char kNoRight[] = R"({"t":"2026-11-04T09:00:00.000+01:00","e":"session_start"}
{"t":"2026-11-04T09:00:05.000+01:00","e":"enter","x":"RunRaceGame"}
{"t":"2026-11-04T09:00:10.000+01:00","e":"race_answer","a":6,"b":1,"key":"4","right":false,"ms":3000}
{"t":"2026-11-04T09:01:00.000+01:00","e":"race_end","result":"lost","ms":50000}
)";
  // A wrong answer, then a right one typed ahead of its question: still no time.
  std::string aheadOnly = kNoRight;
  aheadOnly.insert(aheadOnly.find("{\"t\":\"2026-11-04T09:01:00"),
                   R"({"t":"2026-11-04T09:00:12.000+01:00","e":"race_answer","a":6,"b":1,"key":"5","right":true,"ms":0,"ahead":true}
)");
  struct Case {
    practice::Language language;
    const char* point;
    const char* noRight;  // the race's words without a right answer
    const char* ahead;    // ... with right answers, all typed ahead
  } cases[] = {
      {kJapanese, ".", "1 回競争し、0 回勝ち、1 回負け、0 回途中でやめました。正しい答えはまだありません。",
       "1 回競争し、0 回勝ち、1 回負け、0 回途中でやめました。正しい答えはどれも問題が出る前に打たれていたため、答えまでの秒数はありません。"},
      {kEnglish, ".", "Races: 1; won 0, lost 1, left early 0. No right answer yet.",
       "Races: 1; won 0, lost 1, left early 0. Every right answer was typed ahead of its question, so no answer time is shown."},
      {"de", ",", "Rennen: 1; gewonnen 0, verloren 1, abgebrochen 0. Noch keine richtige Antwort.",
       "Jede richtige Antwort wurde schon vor ihrer Aufgabe getippt, daher wird keine Antwortzeit gezeigt."},
      {"fr", ",", "Pas encore de bonne réponse.",
       "Chaque bonne réponse a été tapée avant sa question : aucun temps de réponse n'est donc donné."},
      {"es", ",", "Todavía ninguna respuesta correcta.",
       "Cada respuesta correcta se tecleó antes de que apareciera su pregunta"},
      {"pt_BR", ",", "Ainda nenhuma resposta certa.",
       "Toda resposta certa foi digitada antes de sua pergunta aparecer"},
      {"zh_CN", ".", "还没有答对的题。", "每个答对的答案都是在题目出现前就按下的，所以不显示答题用时。"},
      {"ko", ".", "아직 맞힌 답이 없습니다.", "맞힌 답은 모두 문제가 나오기 전에 미리 누른 것이어서"},
  };
  for (const Case& c : cases) {
    const std::string code = practice::LanguageCode(c.language);
    const std::string other = std::string(c.point) == "." ? "," : ".";
    const std::string html = practice::ReportPage(kFixture, c.language, kFixtureToday);
    const std::string text = PageText(html);
    const std::string classText = PageText(
        practice::ClassReportPage({{"Mia", kFixture}}, c.language, kFixtureToday));
    // 11.5 minutes in all, 2.5 s a right answer; the minutes' scale tops at 7, the dots' at 3.
    for (const std::string& figure : {"11" + std::string(c.point) + "5",
                                      "2" + std::string(c.point) + "5"}) {
      EXPECT_NE(text.find(figure), std::string::npos) << code << ": no " << figure << " in\n" << text;
      EXPECT_NE(classText.find("11" + std::string(c.point) + "5"), std::string::npos)
          << code << ": " << classText;
    }
    EXPECT_EQ(text.find("11" + other + "5"), std::string::npos) << code << ": " << text;
    EXPECT_EQ(text.find("2" + other + "5"), std::string::npos) << code << ": " << text;
    // A scale's figure other than whole: the dots up to 2.5 s.
    const std::string dots = practice::ReportPage(
        std::regex_replace(std::string(kFixture), std::regex("\"ms\":3000\\}"), "\"ms\":2500}"),
        c.language, kFixtureToday);
    EXPECT_NE(dots.find(">2" + std::string(c.point) + "5</text>"), std::string::npos)
        << code << ": the dots' scale in\n" << dots;
    const std::string none = PageText(practice::ReportPage(kNoRight, c.language, kFixtureToday));
    EXPECT_NE(none.find(c.noRight), std::string::npos) << code << ": " << none;
    EXPECT_FALSE(std::regex_search(none, std::regex("\\s-\\s"))) << code << ": " << none;
    const std::string ahead = PageText(practice::ReportPage(aheadOnly, c.language, kFixtureToday));
    EXPECT_NE(ahead.find(c.ahead), std::string::npos) << code << ": " << ahead;
    EXPECT_EQ(ahead.find(c.noRight), std::string::npos) << code << ": " << ahead;
  }
}

TEST(PracticeReport, ACutRecordReportsItsWholeLinesAndTheSkippedOne) {
  std::string text = kFixture;
  text.resize(text.rfind("{\"t\":\"2026-11-04T18:10:00") + 40);  // cut in the middle of a line
  const std::string page = PageText(practice::ReportPage(text, kEnglish, kFixtureToday));
  EXPECT_NE(page.find("1 line of the record was cut off and skipped"), std::string::npos) << page;
  EXPECT_NE(page.find("Bars landed: 3"), std::string::npos) << page;
  // The falling-tile game, never left, counts up to its last event: 7 + 3 minutes.
  EXPECT_NE(page.find("2 days of the last 30, 10 minutes in all"), std::string::npos) << page;
  EXPECT_EQ(page.find("Take away to 9"), std::string::npos) << page;
  // A line outside its range is told apart from a cut one.
  const std::string wild = std::string(kFixture) +
      R"({"t":"2026-11-04T18:30:00.000+01:00","e":"bar","len":2,"col":8,"hit":true,"speed":1e300})";
  const std::string wildPage = PageText(practice::ReportPage(wild, kEnglish, kFixtureToday));
  EXPECT_NE(wildPage.find("1 line of the record held a value outside its range and was left out."),
            std::string::npos) << wildPage;
  EXPECT_NE(wildPage.find("Bars landed: 3"), std::string::npos) << wildPage;
}

TEST(PracticeReport, ThePageLoadsNothingFromElsewhere) {
  for (const char* text : {kFixture, ""}) {
    for (const std::string& html :
         {practice::ReportPage(text, kEnglish, kFixtureToday),
          practice::ClassReportPage({{"Mia", text}, {"Léo", kFixture}}, kEnglish, kFixtureToday)}) {
      // Nor does it need a style sheet or a style attribute, which the web page's policy blocks.
      for (const char* loads : {"<script", "src=", "href=", "url(", "<link", "<iframe", "<style",
                                "style="}) {
        EXPECT_EQ(html.find(loads), std::string::npos) << loads;
      }
    }
  }
  const std::string empty = PageText(practice::ReportPage("", kEnglish, kFixtureToday));
  EXPECT_NE(empty.find("Nothing has been recorded yet."), std::string::npos) << empty;
  const std::string noClass = PageText(practice::ClassReportPage({}, kEnglish, kFixtureToday));
  EXPECT_NE(noClass.find("Nothing has been recorded yet."), std::string::npos) << noClass;
}

// Every catalogue's report texts keep each figure's place: a translation without "{n}" would
// lose that figure from the page. A text the catalogue lacks stays Japanese, figures and all.
TEST(PracticeReport, EveryTranslationKeepsItsFigures) {
  for (const i18n::Catalogue& catalogue : i18n::BuiltInCatalogues()) {
    for (const practice::ReportText& text : practice::ReportTexts()) {
      const std::string ja = text.ja;
      const std::string_view translated = practice::Text(text.id, catalogue.language);
      if (translated == ja) continue;  // not translated: the page shows the Japanese
      for (int n = 1; n <= 9; ++n) {
        const std::string mark = std::string(1, '{') + std::to_string(n) + "}";
        EXPECT_EQ(ja.find(mark) != std::string::npos,
                  translated.find(mark) != std::string_view::npos)
            << catalogue.language << ": " << text.id << " " << mark;
      }
    }
  }
}

}  // namespace
}  // namespace tile9test
