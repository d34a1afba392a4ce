#include "practice/report_texts.h"

#include <cassert>

#include "i18n/translate.h"

namespace practice {

namespace {

// clang-format off
constexpr ReportText kTexts[] = {
    {"page.title", "練習の記録"},
    {"page.intro", "このページは、この機器の中だけにある記録から作りました。記録はどこにも送られません。"},
    {"page.span", "{1} から {2} までの記録です。"},
    {"page.empty", "まだ記録がありません。練習をすると、ここに表示されます。"},
    {"page.skipped", "記録の {1} 行が途中で切れていたため、読み飛ばしました。ほかの行はすべて読みました。"},
    {"minutes.title", "1日ごとの練習時間（分）"},
    {"minutes.words", "最近30日のうち {1} 日練習しました。合計 {2} 分、いちばん長い日は {3} 分です。"},
    {"friend.title", "５のほすう（かずで）：1から4の数ごとの結果"},
    {"friend.first", "1回目で正解"},
    {"friend.hint", "ヒントの後で正解"},
    {"friend.notyet", "まだ"},
    {"friend.words", "{1}：1回目で正解 {2} 回、ヒントの後で正解 {3} 回、まだ {4} 回。"},
    {"friend.none", "「５のほすう（かずで）」はまだ練習していません。"},
    {"race.title", "けいさんきょうそう：正しい答えまでの秒数"},
    {"race.words", "{1} 回競争し、{2} 回勝ち、{3} 回負け、{4} 回途中でやめました。正しい答えまで平均 {5} 秒、最後の10問では {6} 秒でした。"},
    {"race.none", "けいさんきょうそうゲームはまだしていません。"},
    {"race.won", "勝ち"},
    {"race.lost", "負け"},
    {"race.left", "途中でやめた"},
    {"fall.title", "ともだちさがし：1日ごとの当たりとはずれ"},
    {"fall.hit", "当たり"},
    {"fall.miss", "はずれ"},
    {"fall.words", "{1} 本のぼうが落ち、{2} 本がともだちに当たりました（{3}%）。最後の落ちる速さの値は {4} でした（はじめは 5、小さいほど速く落ちます）。"},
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
    {"forget.ask", "練習の記録をすべて消しますか？"},
    {"forget.kept", "記録はそのままです。"},
    {"forget.done", "記録を消しました。"},
};
// clang-format on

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

std::string_view Text(std::string_view id, Language language) {
  for (const ReportText& entry : kTexts) {
    if (id != entry.id) continue;
    if (language.empty()) return entry.ja;
    // The catalogue of `language` for this one look-up; the program's language stays.
    const std::string_view before = i18n::CurrentLanguage();
    i18n::UseLanguage(language);
    const std::string_view text = i18n::Translate(kReportContext, entry.ja);
    i18n::UseLanguage(before);
    return text;
  }
  assert(false && "a report text without an entry");
  return id;
}

std::string Format(std::string_view id, Language language,
                   std::initializer_list<std::string> args) {
  std::string out(Text(id, language));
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

}  // namespace practice
