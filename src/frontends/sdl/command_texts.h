// The window program's own lines on the terminal: its help, its refusals of arguments and what
// the practice record's commands say. Japanese, the program's language; the catalogues
// translate them (context kCommandLineContext) like the screens' texts. "{1}", "{2}" ... stand
// for what is put in (an argument, a file, a count) and stay in every translation; an
// argument quoted '{1}' keeps its quotes. No room: a terminal takes any width, but the help
// keeps every line within 80 columns (a Japanese character takes two).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/translate.h"

namespace window {

inline constexpr char kCommandLineContext[] = "command line";

// The help, after its first line ("tile9 VERSION: " and the window's title).
inline constexpr char kHelpAbout[] =
    "タイルと「５のかんづめ」で９までのひきざんを練習する、幼い子どものための\n"
    "プログラムです。ひきざんのドリルが５つ、５のほすうの練習が２つ、ゲームが２つ\n"
    "と、保護者と先生のための説明のページがあり、小さな仮想の NEC PC-9800 の上で\n"
    "動きます。画面はデスクトップの言葉で出ます（ない言葉なら日本語）。\n";
inline constexpr char kHelpOptions[] =
    "書式: tile9 [--record F] [--child N] [--report [F.html]|--export F|--forget]\n"
    "      tile9 --report F.html RECORD...   （いくつもの記録からクラスの記録）\n"
    "  -h, --help       この説明を出して終わる\n"
    "      --version    版を出して終わる\n"
    "      --record F   練習の記録を F に置く（ふだんは\n"
    "                   $XDG_DATA_HOME/tile9/record.jsonl、~/.local/share/tile9/）\n"
    "      --child N    練習している子ども。下のオプションでは、その子の記録だけ\n"
    "      --report [F] 記録のページを F に書く。F がなければブラウザで開く\n"
    "      --export F   記録を F.csv には CSV で、F.jsonl には記録のままで書き出す\n"
    "      --forget     記録と、その記録のページを消す（先にたずねます）\n"
    "記録はこのコンピューターにだけ残り、どこへも送られません。\n";
inline constexpr char kHelpKeys[] =
    "メニュー：マウスでクリック、GRPH（Alt）とボタンの数字か文字、または矢印キー\n"
    "とリターン。練習：リターンで進み、ESC でメニューに戻り、F1 と F6 で問題の\n"
    "あいだを長く・短くします。F11：全画面。F12：4:3 の画面。\n"
    "Shift+F12：等倍のドット（小さくてもくっきり）。説明は man 6 tile9。\n";

// Refusals of the command line (exit code 2); '{1}' is the argument.
inline constexpr char kNeedsRecordFile[] = "'{1}' のあとに記録のファイルを書いてください";
inline constexpr char kNeedsChildName[] = "'{1}' のあとに子どもの名前を書いてください";
inline constexpr char kBadChildName[] =
    "子どもの名前は 1〜40 バイトで、制御文字を含まず、前後に空白のない文字です。'{1}' は"
    "使えません";
inline constexpr char kSecondAction[] =
    "'{1}' は --report、--export、--forget のほかのものと一緒には使えません";
inline constexpr char kNeedsExportFile[] =
    "'{1}' のあとに書き出すファイル（.csv か .jsonl）を書いてください";
inline constexpr char kReportOverRecord[] =
    "記録のページは .html のファイルに書きます。記録には書きません: '{1}'";
inline constexpr char kExportEnding[] =
    "書き出すファイルの名前は .csv か .jsonl で終わります。'{1}' は使えません";
inline constexpr char kUnknownArgument[] =
    "'{1}' という引数はありません（tile9 --help にオプションの一覧があります）";
inline constexpr char kClassRecordOption[] =
    "クラスの記録は、記録のファイルをページのあとに並べます。'{1}' は使えません";
inline constexpr char kClassChildOption[] =
    "クラスの記録はすべての子どもの記録です。'{1}' は使えません";

// The practice record's commands (exit code 1 for a fault).
inline constexpr char kNoDataHome[] =
    "XDG_DATA_HOME も HOME もありません。--record で記録のファイルを書いてください";
inline constexpr char kNothingRecorded[] =
    "XDG_DATA_HOME も HOME もないので、練習は記録されません";
inline constexpr char kNoWindow[] = "ウィンドウを開けません: {1}";
inline constexpr char kNoMemory[] = "練習の記録を読むためのメモリーが足りません";
inline constexpr char kNoSuchRecord[] = "練習の記録 {1} を読めません: ファイルがありません";
inline constexpr char kNoCacheHome[] =
    "XDG_CACHE_HOME も HOME もありません。--report のあとにページのファイルを書いてください";
inline constexpr char kNoReportFile[] = "{1} に記録のページのファイルを作れません";
inline constexpr char kNoBrowser[] = "ブラウザを開けません（xdg-open）。記録のページは {1} です";
inline constexpr char kNoRecordToForget[] = "{1} に練習の記録はありません。消すものはありません";
inline constexpr char kRecordRemoved[] = "{1} を消しました";
// Counted: {1} is the count.
inline constexpr char kLinesSetAside[] =
    "{2} の {1} 行は、途中で切れているか読めないので、のぞきました";
inline constexpr char kChildLinesRemoved[] = "{2}: {3} の {1} 行を消しました";
inline constexpr char kReportPagesRemoved[] = "記録のページを {1} まい消しました";

// The window's warnings while it runs.
inline constexpr char kBadTestScale[] = "TILE9_SCALE は 1 から 8 までの整数です。使いません";
inline constexpr char kNoSoundDevice[] = "音を出す装置がありません（{1}）。音なしで動きます";
inline constexpr char kRecordingStops[] = "{1}。ここからは練習を記録しません";

struct CommandText {
  const char* id;
  const char* place;  // where it stands, for the translator
  bool counted;       // "{1}" is a count: the catalogues give its plural forms
};

inline constexpr CommandText kCommandTexts[] = {
    {kHelpAbout, "tile9 --help: what the program is, after the line 'tile9 VERSION: TITLE'", false},
    {kHelpOptions,
     "tile9 --help: the usage and the options; keep the options, F, N, RECORD and the column "
     "where the descriptions start",
     false},
    {kHelpKeys, "tile9 --help: the keys, last; names the keys as the keyboard does", false},
    {kNeedsRecordFile, "refusal of --record without a file; '{1}' is the argument", false},
    {kNeedsChildName, "refusal of --child without a name; '{1}' is the argument", false},
    {kBadChildName, "refusal of a child's name; '{1}' is the name", false},
    {kSecondAction, "refusal of a second of --report, --export, --forget; '{1}' is it", false},
    {kNeedsExportFile, "refusal of --export without a file; '{1}' is the argument", false},
    {kReportOverRecord, "refusal of --report naming a record as the page; '{1}' is the file", false},
    {kExportEnding, "refusal of an export's file of another kind; '{1}' is the file", false},
    {kUnknownArgument, "refusal of an argument not known; '{1}' is the argument", false},
    {kClassRecordOption, "refusal of --record with a class's report; '{1}' is the option", false},
    {kClassChildOption, "refusal of --child with a class's report; '{1}' is the option", false},
    {kNoDataHome, "when neither variable is set and --report, --export or --forget is asked", false},
    {kNothingRecorded, "when neither variable is set and the program starts", false},
    {kNoWindow, "when no window can be opened; {1} is the system's reason, in English", false},
    {kNoMemory, "when the record is larger than the memory allowed", false},
    {kNoSuchRecord, "a class's report naming a file that is not there; {1} is the file", false},
    {kNoCacheHome, "tile9 --report without a file, with neither variable set", false},
    {kNoReportFile, "tile9 --report: the reports' folder refuses a file; {1} is the folder", false},
    {kNoBrowser, "tile9 --report: xdg-open failed; {1} is the report's file", false},
    {kNoRecordToForget, "tile9 --forget when there is no record; {1} is the record's file", false},
    {kRecordRemoved,
     "tile9 --forget: in brackets after 'The practice record is removed.'; {1} is the file",
     false},
    {kLinesSetAside,
     "after reading a record: {1} lines of the file {2} that could not be read are left out", true},
    {kChildLinesRemoved,
     "tile9 --forget --child: in brackets after 'The practice record is removed.'; {1} lines "
     "removed from the file {2} for the child {3}",
     true},
    {kReportPagesRemoved,
     "tile9 --forget: after what was removed, following a comma; {1} report pages removed", true},
    {kBadTestScale,
     "when the test setting TILE9_SCALE is not a whole number from 1 to 8; the window opens at "
     "the desktop's size",
     false},
    {kNoSoundDevice,
     "when no sound device opens; the program runs on silently; {1} is SDL's reason, in English",
     false},
    {kRecordingStops,
     "when the practice record cannot be written while the program runs; {1} is the reason, in "
     "English (\"cannot write the practice record F: ...\")",
     false},
};

// `text` with each "{1}" ... "{n}" replaced by `args` in turn, in one pass: what is put in is
// never read again for marks.
inline std::string Fill(std::string_view text, std::span<const std::string_view> args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t n = i + 2 < text.size() && text[i] == '{' && text[i + 2] == '}'
                         ? static_cast<size_t>(text[i + 1] - '1')
                         : args.size();
    if (n < args.size()) {
      out += args[n];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The languages of the terminal's lines for the locale variables read through `env`: the
// screens' languages and, after them, English, so that the terminal is never Japanese only by
// default (no locale, "C", "POSIX", no catalogue for what it names, or a text the catalogue
// lacks): a terminal in the C locale cannot show Japanese and a packager's tools (help2man,
// build logs) run there. Japanese where the locale or LANGUAGE names it.
inline std::vector<std::string_view> TerminalLanguages(
    const std::function<const char*(const char*)>& env) {
  std::vector<std::string_view> languages = i18n::ChooseLanguages(env);
  if (i18n::NamesJapanese(env)) return languages;
  // English as far as it is built in: what a locale of "en" chooses.
  for (std::string_view english : i18n::ChooseLanguages([](const char*) { return "en"; })) {
    if (std::find(languages.begin(), languages.end(), english) == languages.end()) {
      languages.push_back(english);
    }
  }
  return languages;
}

// A text of the table above in the current language, with `args` put in.
inline std::string Said(const char* id, std::initializer_list<std::string_view> args = {}) {
  return Fill(i18n::Translate(kCommandLineContext, id), std::span(args.begin(), args.size()));
}

// A counted one, in the form its language takes for `count`, which is put in as "{1}" before
// `args`.
inline std::string Counted(const char* id, uint64_t count,
                           std::initializer_list<std::string_view> args = {}) {
  const std::string number = std::to_string(count);
  std::vector<std::string_view> all{number};
  all.insert(all.end(), args.begin(), args.end());
  return Fill(i18n::TranslatePlural(kCommandLineContext, id, count), all);
}

}  // namespace window
