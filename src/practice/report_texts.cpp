#include "practice/report_texts.h"

#include <cassert>
#include <cstdlib>

namespace practice {

namespace {

struct Entry {
  const char* id;
  const char* ja;
  const char* en;
};

// clang-format off
constexpr Entry kTexts[] = {
  {"page.title", "練習の記録", "Practice record"},
  {"page.intro", "このページは、この機器の中だけにある記録から作りました。記録はどこにも送られません。",
   "This page was made from the record kept on this device alone. Nothing is ever sent anywhere."},
  {"page.span", "{1} から {2} までの記録です。", "The record runs from {1} to {2}."},
  {"page.empty", "まだ記録がありません。練習をすると、ここに表示されます。",
   "Nothing has been recorded yet. Practice shows up here."},
  {"page.skipped", "記録の {1} 行が途中で切れていたため、読み飛ばしました。ほかの行はすべて読みました。",
   "{1} line(s) of the record were cut off and skipped; every other line was read."},
  {"minutes.title", "1日ごとの練習時間（分）", "Minutes of practice a day"},
  {"minutes.words", "最近30日のうち {1} 日練習しました。合計 {2} 分、いちばん長い日は {3} 分です。",
   "Practised on {1} of the last 30 days, {2} minutes in all; the longest day {3} minutes."},
  {"friend.title", "５のほすう（かずで）：1から4の数ごとの結果", "Friends of five, for each number 1 to 4"},
  {"friend.first", "1回目で正解", "found at the first try"},
  {"friend.hint", "ヒントの後で正解", "found after a hint"},
  {"friend.notyet", "まだ", "not yet"},
  {"friend.words", "{1}：1回目で正解 {2} 回、ヒントの後で正解 {3} 回、まだ {4} 回。",
   "{1}: first try {2}, after a hint {3}, not yet {4}."},
  {"friend.none", "「５のほすう（かずで）」はまだ練習していません。",
   "The complement of five with numbers has not been played yet."},
  {"race.title", "けいさんきょうそう：正しい答えまでの秒数", "The race: seconds to each right answer"},
  {"race.words", "{1} 回競争し、{2} 回勝ち、{3} 回負け、{4} 回途中でやめました。正しい答えまで平均 {5} 秒、最後の10問では {6} 秒でした。",
   "Races: {1}; won {2}, lost {3}, left early {4}. A right answer took {5} s on average, {6} s over the last 10."},
  {"race.none", "けいさんきょうそうゲームはまだしていません。", "The race game has not been played yet."},
  {"race.won", "勝ち", "won"},
  {"race.lost", "負け", "lost"},
  {"race.left", "途中でやめた", "left early"},
  {"fall.title", "ともだちさがし：1日ごとの当たりとはずれ", "Friend-finding game: hits and misses a day"},
  {"fall.hit", "当たり", "hit"},
  {"fall.miss", "はずれ", "miss"},
  {"fall.words", "{1} 本のぼうが落ち、{2} 本がともだちに当たりました（{3}%）。最後の落ちる速さの値は {4} でした（はじめは 5、小さいほど速く落ちます）。",
   "Bars landed: {1}, on their friend: {2} ({3}%). The last falling speed was {4} (5 at the start; lower falls faster)."},
  {"fall.none", "ともだちさがしはまだしていません。", "The friend-finding game has not been played yet."},
  {"drills.title", "使った練習（問題の数）", "Exercises used (questions)"},
  {"drills.words", "{1}：{2} 問。", "{1}, questions: {2}."},
  {"drills.none", "練習はまだしていません。", "No exercise has been used yet."},
  {"drill.UpTo9", "９までのひきざん", "Subtraction up to 9"},
  {"drill.NineMinusTwo", "９－２がた", "The 9 - 2 kind"},
  {"drill.NineMinusSeven", "９－７がた", "The 9 - 7 kind"},
  {"drill.SevenMinusThree", "７－３がた", "The 7 - 3 kind"},
  {"drill.AllTypes", "ぜんぶのかた", "All kinds"},
  {"drill.ComplementWithTiles", "５のほすう（タイルで）", "Complement of five with tiles"},
  {"drill.ComplementWithNumbers", "５のほすう（かずで）", "Complement of five with numbers"},
  {"forget.ask", "練習の記録をすべて消しますか？", "Remove the whole practice record?"},
  {"forget.kept", "記録はそのままです。", "The record is kept as it was."},
  {"forget.done", "記録を消しました。", "The record has been removed."},
};
// clang-format on

// The language named by the start of a locale or language name ("en_GB.UTF-8", "ja").
bool KnownLanguage(std::string_view name, Language& language) {
  const std::string_view code = name.substr(0, name.find_first_of("_-.@"));
  if (code == "ja") {
    language = Language::kJapanese;
    return true;
  }
  if (code == "en") {
    language = Language::kEnglish;
    return true;
  }
  return false;
}

const char* SetOrNull(const char* value) { return value != nullptr && *value ? value : nullptr; }

}  // namespace

Language ChooseLanguage(const char* language, const char* lcAll, const char* lcMessages,
                        const char* lang) {
  const char* locale = SetOrNull(lcAll);
  if (locale == nullptr) locale = SetOrNull(lcMessages);
  if (locale == nullptr) locale = SetOrNull(lang);
  if (locale == nullptr) return Language::kJapanese;
  const std::string_view name = locale;
  if (name == "C" || name == "POSIX" || name.substr(0, 2) == "C.") return Language::kJapanese;
  Language chosen = Language::kJapanese;
  if (SetOrNull(language) != nullptr) {
    std::string_view list = language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      if (KnownLanguage(list.substr(0, colon), chosen)) return chosen;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  return KnownLanguage(name, chosen) ? chosen : Language::kJapanese;
}

Language LanguageFromEnvironment() {
  return ChooseLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                        std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language LanguageFromTags(std::string_view tags) {
  Language chosen = Language::kJapanese;
  while (!tags.empty()) {
    const size_t comma = tags.find(',');
    if (KnownLanguage(tags.substr(0, comma), chosen)) return chosen;
    tags = comma == std::string_view::npos ? std::string_view() : tags.substr(comma + 1);
  }
  return Language::kJapanese;
}

const char* LanguageCode(Language language) {
  return language == Language::kEnglish ? "en" : "ja";
}

std::string_view Text(std::string_view id, Language language) {
  for (const Entry& entry : kTexts) {
    if (id == entry.id) return language == Language::kEnglish ? entry.en : entry.ja;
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
