#include "practice/report_texts.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "i18n/translate.h"
#include "practice/record_events.h"

namespace practice {

namespace {

// clang-format off
constexpr ReportText kTexts[] = {
    {"page.title", "練習の記録"},
    {"page.intro", "このページは、この機器の中だけにある記録から作りました。記録はどこにも送られません。"},
    {"page.span", "{1} から {2} までの記録です。"},
    {"page.day", "{1} の記録です。"},
    {"page.empty", "まだ記録がありません。練習をすると、ここに表示されます。"},
    {"page.skipped", "記録の {1} 行が途中で切れていたため、読み飛ばしました。ほかの行はすべて読みました。", 1},
    {"page.outofrange", "記録の {1} 行は、値が決まった範囲の外にあったため、除きました。", 1},
    {"page.wrongclock", "記録の {1} 行は、時計の日付が正しくなかったため（明日より後か、{2}より前）、除きました。", 1},
    {"page.made", "{1}に作りました。最近30日は、今日までの30日です。"},
    {"page.child", "{1}さんの練習です。"},
    {"class.title", "クラスの練習の記録"},
    {"class.intro", "このページは、渡された記録のファイルから作りました。記録はどこにも送られません。"},
    {"class.repeated", "記録の {1} 行は、先に読んだ記録にもあった同じ練習だったため、1回だけ数えました。", 1},
    {"class.beyond", "1ページに載せるのは {1} 人までです。ほかの子どもの記録 {2} 行は除きました。", 2},
    {"class.children", "{1} 人の記録です。表のあとに、一人ずつの記録があります。", 1},
    {"class.name", "名前"},
    {"class.week", "今日までの7日間（分）"},
    {"class.month", "最近30日（分）"},
    {"class.friends", "５のほすう：1回目で正解"},
    {"class.race", "けいさんきょうそう：勝ち・負け・途中でやめた"},
    {"class.fall", "ともだちさがし：当たり／落ちたぼう"},
    {"class.friends.cell", "{1} 回（{2}%）"},
    {"class.race.cell", "{1}・{2}・{3}"},
    {"class.fall.cell", "{1}／{2} 本（{3}%）"},
    {"number.point", "."},
    {"month.1", "1月"},
    {"month.2", "2月"},
    {"month.3", "3月"},
    {"month.4", "4月"},
    {"month.5", "5月"},
    {"month.6", "6月"},
    {"month.7", "7月"},
    {"month.8", "8月"},
    {"month.9", "9月"},
    {"month.10", "10月"},
    {"month.11", "11月"},
    {"month.12", "12月"},
    {"date.day", "{1}{2}日"},
    {"date.full", "{3}年{1}{2}日"},
    {"minutes.title", "1日ごとの練習時間（分）"},
    {"minutes.words", "最近30日のうち {1} 日練習しました。合計 {2} 分、いちばん長い日は {3} 分です。", 1},
    {"friend.title", "５のほすう（かずで）：1から4の数ごとの結果"},
    {"friend.first", "1回目で正解"},
    {"friend.hint", "ヒントの後で正解"},
    {"friend.notyet", "まだ"},
    {"friend.words", "{1}：1回目で正解 {2} 回、ヒントの後で正解 {3} 回、まだ {4} 回。"},
    {"friend.none", "「５のほすう（かずで）」はまだ練習していません。"},
    {"race.title", "けいさんきょうそう：正しい答えまでの秒数"},
    {"race.words", "{1} 回競争し、{2} 回勝ち、{3} 回負け、{4} 回途中でやめました。正しい答えまで平均 {5} 秒、最後の10問では {6} 秒でした。"},
    {"race.noright", "{1} 回競争し、{2} 回勝ち、{3} 回負け、{4} 回途中でやめました。正しい答えはまだありません。"},
    {"race.ahead", "{1} 回競争し、{2} 回勝ち、{3} 回負け、{4} 回途中でやめました。正しい答えはどれも問題が出る前に打たれていたため、答えまでの秒数はありません。"},
    {"race.days", "点は正しい答えの一つずつで、最後の {1} 問を日ごとに分け、古い日から左に並べています。", 1},
    {"race.none", "けいさんきょうそうゲームはまだしていません。"},
    {"race.won", "勝ち"},
    {"race.lost", "負け"},
    {"race.left", "途中でやめた"},
    {"fall.title", "ともだちさがし：1日ごとの当たりとはずれ"},
    {"fall.hit", "当たり"},
    {"fall.miss", "はずれ"},
    {"fall.words", "{1} 本のぼうが落ち、{2} 本がともだちに当たりました（{3}%）。最後の落ちる速さの値は {4} でした（はじめは 5、小さいほど速く落ちます）。"},
    {"speed.title", "ともだちさがし：その日の最後の落ちる速さ"},
    {"speed.words", "その日の最後の落ちる速さは、{1}の {2} から、{3}の {4} になりました（はじめは 5、小さいほど速く落ちます）。"},
    {"speed.one", "{1}の最後の落ちる速さは {2} でした（はじめは 5、小さいほど速く落ちます）。"},
    {"fall.none", "ともだちさがしはまだしていません。"},
    {"drills.title", "使った練習（問題の数）"},
    {"drills.words", "{1}：{2} 問。"},
    {"drills.none", "練習はまだしていません。"},
    {"drill.UpTo9", "９までのひきざん"},
    {"drill.NineMinusTwo", "９－２がた"},
    {"drill.NineMinusSeven", "９－７がた"},
    {"drill.SevenMinusThree", "７－３がた"},
    {"drill.AllTypes", "ぜんぶのかた"},
    {"drill.ComplementWithTiles", "５のほすう（タイルで）"},
    {"drill.ComplementWithNumbers", "５のほすう（かずで）"},
    // The other exercises by their menu names, for the CSV's exercise column.
    {"drill.RunSubtractionDrill", "ひきざんの練習"},
    {"drill.FallingTileGame", "ともだち　さがし　テトリス"},
    {"drill.RunRaceGame", "けいさんきょうそうゲーム"},
    {"drill.ShowExplanationPages", "説明"},
    {"forget.ask", "練習の記録をすべて消しますか？"},
    {"forget.askchild", "{1}さんの練習の記録を消しますか？"},
    {"forget.keys", "[y/N]"},
    {"forget.yes", "y"},
    {"forget.kept", "記録はそのままです。"},
    {"forget.done", "記録を消しました。"},
};
// clang-format on

constexpr const char* kMonths[12] = {"month.1", "month.2", "month.3",  "month.4",
                                     "month.5", "month.6", "month.7",  "month.8",
                                     "month.9", "month.10", "month.11", "month.12"};

}  // namespace

std::span<const ReportText> ReportTexts() { return kTexts; }

std::string LanguageCode(Language language) {
  if (language.empty()) return "ja";
  std::string code(language);
  for (char& c : code) {
    if (c == '_') c = '-';
  }
  return code;
}

namespace {

const ReportText& Entry(std::string_view id) {
  for (const ReportText& entry : kTexts) {
    if (id == entry.id) return entry;
  }
  assert(false && "a report text without an entry");
  std::abort();
}

// `translate` in `language`: the program's languages where it is the first of them, else its
// catalogue alone for this one look-up; the program's languages stay.
template <typename Translate>
std::string_view In(Language language, const Translate& translate) {
  if (language.empty()) return translate(false);
  if (language == i18n::CurrentLanguage()) return translate(true);
  const std::span<const std::string_view> current = i18n::CurrentLanguages();
  const std::vector<std::string_view> before(current.begin(), current.end());
  i18n::UseLanguage(language);
  const std::string_view text = translate(true);
  i18n::UseLanguages(before);
  return text;
}

std::string Fill(std::string out, std::initializer_list<std::string> args) {
  int n = 1;
  for (const std::string& arg : args) {
    std::string mark(1, '{');
    mark += std::to_string(n++);
    mark += '}';
    const size_t at = out.find(mark);
    assert(at != std::string::npos && "a figure without its place in the text");
    if (at != std::string::npos) out.replace(at, mark.size(), arg);
  }
  return out;
}

}  // namespace

std::string_view Text(std::string_view id, Language language) {
  const ReportText& entry = Entry(id);
  return In(language, [&](bool translated) {
    return translated ? i18n::Translate(kReportContext, entry.ja) : std::string_view(entry.ja);
  });
}

namespace {

// The year, month and day of the month of a day.
void Civil(int64_t day, int& year, int& month, int& date) {
  std::sscanf(DayText(day).c_str(), "%d-%d-%d", &year, &month, &date);
}

}  // namespace

std::string DayLabel(int64_t day, Language language) {
  int year = 0, month = 0, date = 0;
  Civil(day, year, month, date);
  return Format("date.day", language,
                {std::string(Text(kMonths[month - 1], language)), std::to_string(date)});
}

std::string DateLabel(int64_t day, Language language) {
  int year = 0, month = 0, date = 0;
  Civil(day, year, month, date);
  return Format("date.full", language,
                {std::string(Text(kMonths[month - 1], language)), std::to_string(date),
                 std::to_string(year)});
}

std::string Format(std::string_view id, Language language,
                   std::initializer_list<std::string> args) {
  assert(Entry(id).count == 0 && "a counted text formatted without its count");
  return Fill(std::string(Text(id, language)), args);
}

std::string FormatCounted(std::string_view id, Language language, uint64_t count,
                          std::initializer_list<std::string> args) {
  const ReportText& entry = Entry(id);
  assert(entry.count > 0 && "a text with no count formatted with one");
  return Fill(std::string(In(language,
                             [&](bool translated) {
                               return translated
                                          ? i18n::TranslatePlural(kReportContext, entry.ja, count)
                                          : std::string_view(entry.ja);
                             })),
              args);
}

}  // namespace practice
