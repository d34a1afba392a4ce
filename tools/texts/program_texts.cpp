#include "texts/program_texts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <span>
#include <string_view>
#include <utility>

#include "complement/complement_texts.h"
#include "drills/drill_texts.h"
#include "explain/explanation_pages.h"
#include "fallgame/game_texts.h"
#include "frontends/sdl/command_texts.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "practice/record_file.h"
#include "practice/report_texts.h"
#include "race/race_texts.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "kit/timing.h"

namespace texts {

namespace {

constexpr int kCols = pc98::TextPlane::kCols;
// A message box is at most the screen wide: its rim and two blanks each side of the widest line.
constexpr int kMessageBoxRoom = kCols - 6;
// Each of its three buttons: a third of that, less the rim, blanks and gap around its caption.
constexpr int kMessageBoxButtonRoom = kMessageBoxRoom / 3 - 6;
// The speed form's interval: the seconds (" 6", up to three cells) come before the suffix.
constexpr int kIntervalDigits = 3;
// The falling-tile game prints the interval at row 1, column 64: the suffix's room there.
constexpr int kIntervalChangedRoom = kCols - 64 + 1 - kIntervalDigits;
// The window's title bar: no screen cell, but a title that a task bar still shows whole.
constexpr int kWindowTitleRoom = 40;

// Texts with no word in them (the worked example's digits and rules, blanks) stay as they are.
bool HasWords(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 || std::isalpha(static_cast<unsigned char>(c));
  });
}

// Each context's screen in words, as the translator sees it in the program.
std::string ScreenName(const std::string& context) {
  static constexpr std::pair<std::string_view, std::string_view> kScreens[] = {
      {tile9::kWindowContext, "the window"},
      {"T_sum_1", "main menu"},
      {"Hiki5", "complement sub-menu (\"Friends of 5\", the main menu's button 1)"},
      {"Sp_s", "speed form (the pace of the questions, the main menu's button S)"},
      {tile9::kSpeedKeysContext,
       "any exercise or game, once f·1 or f·6 is pressed"},
      {tile9::kDrillContext, "subtraction exercise (the main menu's buttons 2 to 6)"},
      {tile9::kComplementContext, "complement exercise (\"Friends of 5\", with tiles or with numbers)"},
      {tile9::kGameTextsContext, "falling-tile game (the main menu's button 7)"},
      {tile9::kRaceContext, "race game (the main menu's button 8)"},
      {tile9::kRaceStartContext, "race game, the start word at the left of the tracks"},
      {tile9::kRaceGoalContext, "race game, the goal word at the right of the tracks"},
      {pc98::kMessageBoxContext, "race end box (after a race, or ESC in it)"},
      {tile9::kExplanationPromptContext, "explanation pages (the main menu's button P)"},
      {practice::kReportContext, "practice report page (for the parent or teacher)"},
  };
  for (const auto& [name, screen] : kScreens) {
    if (context == name) return std::string(screen);
  }
  const std::string page = tile9::ExplanationPageContext(0);
  const std::string pagePrefix = page.substr(0, page.size() - 1);
  if (context.starts_with(pagePrefix)) return "explanation " + context;
  return context;
}

// What the place alone does not tell: the words a screen spells down, sentences that run on
// into the next entry, the names that other screens quote and must match.
struct Note {
  std::string_view context;
  std::string_view id;
  std::string_view note;
};
// clang-format off
constexpr Note kNotes[] = {
    {"window", "タイルで　ひきざん", "the program's name: the main menu's caption, the web page's title and the desktop entry name it the same"},
    {"T_sum_1", "  タイルで　ひきざん Ver1.0", "the program's name, as in the window's title, and its version"},
    {"T_sum_1", "&1 ５の　ほすう", "an exercise's name: the complement sub-menu's caption, the complement exercise and the practice report name it the same, and so do the other languages' menus within each"},
    {"T_sum_1", "&2 ９－２　がた", "an exercise's name (subtractions like 9 - 2): the practice report names it the same"},
    {"T_sum_1", "&3 ９－７　がた", "an exercise's name (subtractions like 9 - 7): the practice report names it the same"},
    {"T_sum_1", "&4 ７－３　がた", "an exercise's name (subtractions like 7 - 3): the practice report names it the same"},
    {"T_sum_1", "&5 ぜんぶの　かた", "an exercise's name (all the kinds above, mixed): the practice report names it the same"},
    {"T_sum_1", "&6 ９までのひきざん", "an exercise's name (every subtraction up to 9): the practice report names it the same"},
    {"T_sum_1", "&7 ともだち　さがし　テトリス", "a game's name: the game's own title, explanation page 3 and the practice report name it the same"},
    {"T_sum_1", "&8 けいさんきょうそうゲーム", "a game's name: the race's title and the practice report name it the same"},
    {"T_sum_1", "&E おわり", "ends the program"},
    {"T_sum_1", "&P 説明", "opens the explanation pages for parents and teachers"},
    {"T_sum_1", "&S 設定・変更", "opens the speed form; explanation page 2 quotes this name"},
    {"T_sum_1", "◆途中終了は［ESC］ｷｰ", "every exercise can be stopped with ESC: word it as the exercises' \"stop: ESC\" line"},
    {"T_sum_1", "選び方", "the heading of the three ways to choose a button, listed under it (rows 9 to 11)"},
    {"T_sum_1", "①ﾏｳｽ･ｸﾘｯｸ", "the first way to choose, under \"選び方\": a click; name the keys as today's keyboards do"},
    {"T_sum_1", "②［GRPH］＋数字ｷｰ", "the second way to choose: the PC-9800's GRPH key, the Alt key today, held with the button's digit or letter"},
    {"T_sum_1", "③↓↑ｷｰ→ﾘﾀｰﾝ･ｷｰ", "the third way to choose: the arrow keys, then Return (Enter today)"},
    {"Hiki5", "５の　ほすう", "the exercise's name, as the main menu's button 1"},
    {"Hiki5", "&1)タイルを　つかって", "the complement exercise with tiles; the practice report names it after this"},
    {"Hiki5", "&2)数", "the complement exercise with numbers (the child presses the digit); the practice report names it after this"},
    {"Sp_s", "選択　　　・ﾏｳｽ　・[GRPH＋数字ｷｰ　・矢印ｷｰ", "the ways to choose a button: the mouse, GRPH (Alt today) with the digit, the arrow keys"},
    {"Sp_s", "途中でのｽﾋﾟｰﾄﾞ変更は", "the sentence runs on into the next entry (Label5, on the row below)"},
    {"Sp_s", "f・1ｷｰ　ﾀﾞｳﾝ、f・6ｷｰ　ｱｯﾌﾟ", "continues the sentence of the entry before (Label4, on the row above)"},
    {"drill", "終了→[ESC]", "the same \"stop: ESC\" wording as the other exercises and games"},
    {"drill", "進行→ﾘﾀｰﾝ･ｷｰ", "Return (Enter today) goes on to the next question"},
    {"complement", "「５の　ほすう」　ともだちを　さがしましょう！", "the exercise's name, as the main menu's button 1, then what to do"},
    {"complement", "終了→[ESC]", "the same \"stop: ESC\" wording as the other exercises and games"},
    {"complement", "進行→ﾘﾀｰﾝ･ｷｰ", "Return (Enter today) goes on to the next question"},
    {"fallgame", "ともだち　さがし　テトリス", "the game's title, as the main menu's button 7 names it"},
    {"fallgame", "f4↓↓　f5↓ f10↑", "the keys that make the tiles fall much slower, slower, faster"},
    {"fallgame", "← → キーで　タイルを　うごかして", "the sentence runs on into the next entry (row 22)"},
    {"fallgame", "５の　タイルを　つくりましょう！", "continues the sentence of the entry before (row 20)"},
    {"fallgame", "終了　[ESC]ｷｰ", "the same \"stop: ESC\" wording as the other exercises and games"},
    {"race", "コンピューターへの　もんだい", "the label of the computer's track: the sum the computer answers"},
    {"race", "あなたへの　もんだい", "the label of the child's track: the sum the child answers (a child and a parent read it; not \"your problem\")"},
    {"race", "けいさん　きょうそう　ゲーム", "the game's title, as the main menu's button 8 names it"},
    {"race", "なにか　キーを　おすと　ゲームが　はじまります。", "takes the title's place on the same line"},
    {"race", "◇ 矢印ｷｰ→ﾘﾀｰﾝ　または　GRAPH＋記号", "how to choose a button of the box: the arrow keys then Return (Enter today), or GRPH (Alt today) with the button's letter"},
    {"race", "どうしますか　？ ", "the question the box's three buttons answer"},
    {"race start", "ｽ", "the first letter of the start word, spelled down the screen a letter a row (rows 8 to 11): the four entries read downwards as one word; one cell each, a blank for none"},
    {"race start", "ﾀ", "the second letter of the start word spelled down the screen (rows 8 to 11)"},
    {"race start", "I", "the third letter of the start word spelled down the screen (rows 8 to 11); the Japanese \"I\" stands for the long-vowel bar"},
    {"race start", "ﾄ", "the fourth letter of the start word spelled down the screen (rows 8 to 11)"},
    {"race goal", "ｺﾞ", "the first letter of the goal word, spelled down the screen a letter a row (rows 8 to 10): the three entries read downwards as one word; two cells each, a blank for none"},
    {"race goal", "I", "the second letter of the goal word spelled down the screen (rows 8 to 10); the Japanese \"I\" stands for the long-vowel bar"},
    {"race goal", "ﾙ", "the third letter of the goal word spelled down the screen (rows 8 to 10)"},
    {"MsgBox", "&A/中止", "goes back to the main menu"},
    {"MsgBox", "&R/再試行", "starts a new race"},
    {"MsgBox", "&I/無視", "starts a new race too, as R does: name what it does"},
    {"page 1", "目次", "the contents of the explanation pages"},
    {"page 2", "  「S 設定・変更」で選択", "quotes the main menu's button S: its name as that button has it"},
    {"page 2", "児童の学習実態に応じて出題スピードを変えられるように", "the sentence runs on into the next entry (row 5)"},
    {"page 2", "スピード調整機能を付けました", "continues the sentence of the entry before (row 3)"},
    {"page 2", "１）メニュー場面", "the sentence runs on into the next entry (row 11)"},
    {"page 3", "ともだち　さがし　テトリスでは", "names the game as the main menu's button 7; the sentence runs on into the next entry (row 4)"},
    {"page 4", "２ 「型分け計算指導」ついて", "the heading of part 2 of page 1's contents (\"About Teaching by Types\"); the Japanese lacks a particle (\"ついて\" for \"について\") and stays so"},
    {"page 4", "練習のための練習をただくり返すのではなく、計画された道すじにそって、", "the sentence runs on into the next entry (row 9)"},
    {"page 4", "むだな練習をはぶき、できるだけ少ない練習で", "the sentence runs on into the next entry (row 13)"},
    {"page 5", "　　タイルは数の大きさを目に見える形で表すので、", "the sentence runs on into the next entry (row 15)"},
    {"page 6", "③典型的な複合過程から、典型的でない複合過程へと広げていく。", "the next entry (row 11) gives its examples"},
    {"page 6", "　　０をふくむ型や、けたのそろわない型などです。（特殊型・退化型）", "the examples of the entry before: types with a 0 in them, and numbers of different lengths (\"uneven digits\" means nothing in English: say what is meant)"},
    {"page 6", "左の計算は", "over the worked example's sum: the sentence runs on, past the pictures, into the entry at row 21"},
    {"page 6", "に分解されます", "ends the sentence of the entry at row 18, beside the simplest steps the sum splits into"},
    {"page 6", "（素過程）", "the label under the simplest steps"},
    {"page 6", "（複合過程）", "the label of the worked example's sum"},
    {"page 8", "たとえば、十三を「１０３」と書いてしまう子どもも出てきます。", "the example: a child who learned 10 among the one-digit numbers writes thirteen (\"十三\", ten-three) as ten then three, \"103\"; make the point in words the reader's language shows"},
    {"page 9", "ものの数を、数えないでひと目でつかめるのは、", "the sentence runs on into the next entry (row 9)"},
    {"page 9", "６は、５のかんづめに１がくっついた「くっつき１」、", "the sentence runs on into the next entry (row 17)"},
    {"page 10", "タイルを使った計算の教え方や、計算を型に分けて教える方法については、", "the sentence runs on into the next entry (row 11)"},
    {"page 11", "このプログラムは、子どもたちがタイルを見て、動かして、", "the sentence runs on into the next entry (row 5)"},
    {"page 11", "　　　　　　　　　　　　　　　　　　　　　　　　　　　プログラムの作者より", "the signature: the blanks before it set it to the right"},
    {"pages", "任意キーを押すと先へ進みます。", "shown under every page; a key goes on to the next page, after the last back to the main menu"},
};
// clang-format on

// The report's texts that other screens name: the exercises' names as the menus have them.
constexpr std::pair<std::string_view, std::string_view> kReportNotes[] = {
    {"drill.UpTo9", "the main menu's button 6 (\"&6 ９までのひきざん\"): the same name"},
    {"drill.NineMinusTwo", "the main menu's button 2 (\"&2 ９－２　がた\"): the same name"},
    {"drill.NineMinusSeven", "the main menu's button 3 (\"&3 ９－７　がた\"): the same name"},
    {"drill.SevenMinusThree", "the main menu's button 4 (\"&4 ７－３　がた\"): the same name"},
    {"drill.AllTypes", "the main menu's button 5 (\"&5 ぜんぶの　かた\"): the same name"},
    {"drill.ComplementWithTiles", "the main menu's button 1 and its sub-menu's button 1: the same names"},
    {"drill.ComplementWithNumbers", "the main menu's button 1 and its sub-menu's button 2: the same names"},
    {"drill.RunSubtractionDrill", "the subtraction exercises of the main menu's buttons 2 to 6, together"},
    {"drill.FallingTileGame", "the main menu's button 7: the same name"},
    {"drill.RunRaceGame", "the main menu's button 8: the same name"},
    {"drill.ShowExplanationPages", "the main menu's button P: the same name"},
    {"class.friends", "a column's heading; names the exercise as the main menu's button 1"},
    {"class.race", "a column's heading; names the game as the main menu's button 8"},
    {"class.fall", "a column's heading; names the game as the main menu's button 7"},
    {"friend.title", "names the exercise as the complement sub-menu's button 2"},
    {"friend.words", "one number's line: {1} is a number from 1 to 4, the others how often it was answered so"},
    {"friend.none", "names the exercise as the complement sub-menu's button 2"},
    {"race.title", "names the game as the main menu's button 8"},
    {"race.none", "names the game as the main menu's button 8"},
    {"fall.title", "names the game as the main menu's button 7"},
    {"speed.title", "names the game as the main menu's button 7"},
    {"fall.none", "names the game as the main menu's button 7"},
    {"number.point", "the decimal mark of the report's figures (\"0.5 min\", \"2.5 s\"): \".\" in English, \",\" where 0,5 is written; the CSV keeps \".\""},
    {"race.noright", "the race's line while no answer has been right yet: race.words without its times"},
    {"race.ahead", "the race's line when every right answer was typed ahead of its question, so none has a time: race.words without its times"},
    {"forget.keys", "the terminal's forget prompt (tile9 --forget): the letters for yes and no, N the default; its yes-letter must be forget.yes"},
    {"forget.yes", "the one letter that answers yes at the forget prompt, as forget.keys shows it (y is always taken too)"},
    {"page.span", "the first and the last day of the record, when they differ"},
    {"page.day", "the one day of a record kept on a single day"},
    {"date.day", "a day in the pictures: {1} the month's name (month.1 ...), {2} the day of the month"},
    {"date.full", "a day in full: {1} the month's name, {2} the day of the month, {3} the year"},
};

// A note for a text that is not there any more is the table's fault.
void NoteBelongs(bool found, std::string_view context, std::string_view id) {
  if (found) return;
  std::cerr << "tile9-texts: a note for [" << context << "] \"" << id << "\", which no table has\n";
  std::abort();
}

class List {
 public:
  void Add(std::string context, std::string id, std::string place, int room, bool caption = false) {
    if (!HasWords(id)) return;
    for (ProgramText& t : texts_) {
      if (t.context == context && t.id == id) {
        t.place += "; " + place;
        t.room = std::min(t.room, room);
        return;
      }
    }
    texts_.push_back({std::move(context), std::move(id), std::move(place), room, caption});
  }

  // Texts of one screen: each has the room up to the next text on its row, or the row's end.
  void AddScreen(const std::string& context, std::span<const i18n::PlacedText> screen,
                 int messageEnd = kCols + 1) {
    for (const i18n::PlacedText& t : screen) {
      int end = messageEnd;
      for (const i18n::PlacedText& other : screen) {
        if (other.row == t.row && other.col > t.col) end = std::min(end, other.col);
      }
      Add(context, t.text, At(t.row, t.col), end - t.col);
    }
  }

  void AddForm(const pc98::FormLayout& form) {
    const std::string name(form.name);
    Add(name, std::string(form.caption),
        "the caption of form " + name + ", centred in its title bar", form.width - 2);
    for (const pc98::ControlLayout& c : form.controls) {
      const bool boxed = c.height >= 3;
      std::string kind = "label";
      // The form's rim clips a control that reaches past its inner width.
      int room = std::min(c.width, form.width - 2 - c.col);
      if (c.kind == pc98::ControlKind::kButton) {
        kind = "button";
        room -= boxed ? 2 : 0;
      } else if (c.kind == pc98::ControlKind::kTextBox) {
        kind = "text box";
        room -= boxed ? 3 : 1;  // its bevel and, while focused, the caret
      }
      const std::string place = name + " " + kind + " " + std::string(c.name) + " at row " +
                                std::to_string(c.row) + ", column " + std::to_string(c.col) +
                                " of the form (from 0), " + std::to_string(c.width) +
                                " cells wide" + (kind == "button" ? ", centred" : "");
      Add(name, std::string(c.caption), place, room, c.kind != pc98::ControlKind::kTextBox);
    }
  }

  static std::string At(int row, int col) {
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
  }

  // The texts, each place led by its screen's name and followed by its note.
  std::vector<ProgramText> Take() {
    for (ProgramText& t : texts_) t.place.insert(0, ScreenName(t.context) + ", ");
    for (const Note& n : kNotes) {
      const auto t = std::find_if(texts_.begin(), texts_.end(), [&](const ProgramText& t) {
        return n.context == t.context && n.id == t.id;
      });
      NoteBelongs(t != texts_.end(), n.context, n.id);
      t->place += '\n';
      t->place += n.note;
    }
    return std::move(texts_);
  }

 private:
  std::vector<ProgramText> texts_;
};

// Screen cells of a text; in a caption "&" takes none ("&&" one).
int Columns(const std::string& text, bool caption) {
  const std::u32string chars = pc98::DecodeUtf8(text);
  int columns = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (caption && chars[i] == U'&' && !(i + 1 < chars.size() && chars[++i] == U'&')) continue;
    columns += pc98::CharColumns(chars[i]);
  }
  return columns;
}

// A po string; a text of several lines as gettext writes it, a line a string after an empty one.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n\"\n\"";
      continue;
    }
    out += c;
  }
  out += "\"";
  if (s.find('\n') == std::string::npos) return out;
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, "\n\"\"") == 0) out.resize(out.size() - 3);
  return "\"\"\n" + out;
}

}  // namespace

std::vector<ProgramText> ProgramTexts() {
  using namespace tile9;
  List list;
  list.Add(kWindowContext, TILE9_PROGRAM_TITLE, "the window's title", kWindowTitleRoom);
  list.Add(kWindowContext, practice::kRecordStoppedTitle,
           "after the window's title while the practice record cannot be written; no dash "
           "(X's titles take only the locale's characters)",
           kWindowTitleRoom);
  list.AddForm(MainFormLayout());
  list.AddForm(ComplementMenuLayout());
  list.AddForm(SpeedFormLayout());
  const pc98::FormLayout& speed = SpeedFormLayout();
  const auto box = std::find_if(speed.controls.begin(), speed.controls.end(), [](const auto& c) {
    return c.kind == pc98::ControlKind::kTextBox;
  });
  list.Add(std::string(speed.name), kIntervalSuffix,
           "after the seconds in text box " + std::string(box->name) + " (\" 6\" and this)",
           box->width - 3 - kIntervalDigits);
  list.Add(kSpeedKeysContext, kIntervalChanged,
           "after the seconds where f.1 and f.6 show the interval (row 1, column 1 in the "
           "exercises, column 64 in the falling-tile game); keep blanks at its end to clear a "
           "longer line",
           kIntervalChangedRoom);

  list.AddScreen(kDrillContext, kDrillTexts);
  std::vector<i18n::PlacedText> complement(std::begin(kComplementTexts),
                                           std::end(kComplementTexts));
  complement.push_back(kWithTilesPrompt);
  list.AddScreen(kComplementContext, complement);
  list.AddScreen(kComplementContext, std::span(&kWithNumbersPrompt, 1));

  // The falling-tile game: the board's texts; the start prompt and then the instructions take
  // the title's place in turn, and the blanks that come first clear the title and the prompt;
  // the speed marks (f.4, f.5, f.10) follow the label at column 55.
  const auto placed = [](const PlacedText& t) { return i18n::PlacedText{t.row, t.col, t.text}; };
  const int speedMarksCol = 55;
  list.AddScreen(kGameTextsContext, std::vector{placed(kSpeedLabel),
                                                i18n::PlacedText{kSpeedLabel.row, speedMarksCol, ""},
                                                placed(kSpeedKeys)});
  const int clearedEnd = kInstructions[0].col + static_cast<int>(std::string_view(kInstructions[0].text).size());
  list.AddScreen(kGameTextsContext, std::vector{placed(kTitle)}, clearedEnd);
  list.AddScreen(kGameTextsContext, std::vector{placed(kStartPrompt)}, clearedEnd);
  std::vector<i18n::PlacedText> instructions;
  for (const PlacedText& t : kInstructions) instructions.push_back(placed(t));
  list.AddScreen(kGameTextsContext, instructions);

  // The race: the tracks' labels and the start and goal words, a letter a row; the message
  // line, cleared by its blanks; the verdicts over its end; the end box.
  list.AddScreen(kRaceContext, std::vector{kComputerTrackLabel, kChildTrackLabel});
  list.AddScreen(kRaceStartContext, kStartLetters, kStartLetters[0].col + 1);
  list.AddScreen(kRaceGoalContext, kGoalLetters);
  const int messageEnd = kMessageCol + kMessageLineBlanks;
  list.AddScreen(kRaceContext, std::vector<i18n::PlacedText>{{kMessageRow, kMessageCol, kRaceTitle}},
                 messageEnd);
  list.AddScreen(kRaceContext,
                 std::vector<i18n::PlacedText>{{kMessageRow, kMessageCol, kPressAnyKey}},
                 messageEnd);
  for (const Verdict& v : {kComputerWon, kChildWon}) {
    list.AddScreen(kRaceContext, std::vector<i18n::PlacedText>{{kMessageRow, kVerdictCol, v.text}},
                   messageEnd);
  }
  list.Add(kRaceContext, kEndBoxText, "the end box's text, centred", kMessageBoxRoom);
  list.Add(kRaceContext, kEndBoxTitle, "the end box's title, centred", kMessageBoxRoom);
  for (const pc98::MessageBoxButton& b : pc98::kAbortRetryIgnore) {
    list.Add(pc98::kMessageBoxContext, std::string(b.caption),
             "message box button " + std::string(b.name) + ", centred", kMessageBoxButtonRoom,
             true);
  }

  // The explanation pages, and the prompt each ends with (row 10 to 25, column 1).
  for (size_t i = 0; i < ExplanationPages.size(); ++i) {
    const ExplanationPage& page = ExplanationPages[i];
    const std::string context = ExplanationPageContext(static_cast<int>(i) + 1);
    for (const ExplanationLine& line : page.lines) {
      int end = kCols + 1;
      for (const ExplanationLine& other : page.lines) {
        if (other.row == line.row && other.column > line.column) end = std::min(end, other.column);
      }
      std::string place = List::At(line.row, line.column);
      // The prompt's line feed on the last row scrolls the top row away as the page is drawn.
      if (page.promptRow == pc98::TextPlane::kRows && line.row == 1) {
        place += "; never seen: the prompt on the last row scrolls it away at once";
      }
      list.Add(context, line.text, place, end - line.column);
    }
  }
  list.Add(kExplanationPromptContext, ExplanationPrompt,
           "the last line of every explanation page, column 1", kCols);
  return list.Take();
}

std::vector<ProgramText> PageTexts(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read";
    return {};
  }
  std::vector<ProgramText> texts;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
      error = path + ":" + std::to_string(number) + ": not NAME, a tab, a text";
      return {};
    }
    // An optional third column is a note for the translator.
    const size_t noteTab = line.find('\t', tab + 1);
    const std::string note = noteTab == std::string::npos ? "" : "; " + line.substr(noteTab + 1);
    texts.push_back({"web page", line.substr(tab + 1, noteTab - tab - 1),
                     "web page, text " + line.substr(0, tab) + note +
                         "; the browser lays it out, in any characters",
                     -1, false});
  }
  return texts;
}

std::vector<ProgramText> ReportTexts() {
  std::vector<ProgramText> texts;
  for (const practice::ReportText& text : practice::ReportTexts()) {
    std::string place = ScreenName(std::string(practice::kReportContext)) + ", text " +
                        text.id +
                        "; {1}, {2} ... stand for its figures and must stay; the browser lays "
                        "it out, in any characters";
    if (text.count) {
      place += "; its forms follow the number in {" + std::to_string(text.count) + "}";
    }
    for (const auto& [id, note] : kReportNotes) {
      if (id == text.id) (place += '\n') += note;
    }
    texts.push_back({std::string(practice::kReportContext), text.ja, std::move(place), -1, false,
                     text.count > 0});
  }
  for (const auto& [id, note] : kReportNotes) {
    NoteBelongs(std::any_of(practice::ReportTexts().begin(), practice::ReportTexts().end(),
                            [name = id](const practice::ReportText& t) { return name == t.id; }),
                practice::kReportContext, id);
  }
  return texts;
}

std::vector<ProgramText> CommandLineTexts() {
  std::vector<ProgramText> texts;
  for (const window::CommandText& text : window::kCommandTexts) {
    texts.push_back({window::kCommandLineContext, text.id,
                     std::string("the terminal, ") + text.place +
                         (text.counted ? "; counted: {1} is the number" : "") +
                         (std::string_view(text.id).find("{1}") != std::string_view::npos
                              ? "; {1}, {2} ... stand for what is put in and must stay"
                              : ""),
                     -1, false, text.counted});
  }
  return texts;
}

namespace {

// What each translatable key of the desktop entry is, for the translator.
constexpr std::pair<std::string_view, std::string_view> kDesktopKeys[] = {
    {"Name", "the program's name in the desktop's menu; the same as the window's title"},
    {"GenericName", "what kind of program it is, in the desktop's menu (a short noun phrase)"},
    {"Comment", "the desktop menu's tooltip: one line on what the program is for"},
    {"Keywords",
     "words a parent might search the desktop's menu with, each ended by \";\" (not a "
     "translation word for word: the words of your language)"},
};

constexpr char kEnglishFirst[] = "; in English, the file's own language (po/en.po repeats it)";

// The text of an XML element with its blanks and line breaks made single spaces, as msgfmt
// --xml reads it.
std::string Normalized(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!blank) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::vector<ProgramText> DesktopTexts(const std::string& desktopPath,
                                      const std::string& metainfoPath, std::string& error) {
  std::vector<ProgramText> texts;
  // A text both files have is one entry, with both places.
  const auto add = [&texts](const std::string& id, const std::string& place) {
    for (ProgramText& t : texts) {
      if (t.id == id) {
        t.place = t.place.substr(0, t.place.find("; in English")) + "; and " + place;
        return;
      }
    }
    texts.push_back({"", id, place, -1, false});
  };
  std::ifstream desktop(desktopPath);
  if (!desktop) {
    error = desktopPath + ": cannot read";
    return {};
  }
  std::string line;
  while (std::getline(desktop, line)) {
    for (const auto& [key, note] : kDesktopKeys) {
      if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
          line[key.size()] == '=') {
        add(line.substr(key.size() + 1), "the desktop entry's " + std::string(key) + ": " +
                                             std::string(note) + kEnglishFirst);
      }
    }
  }
  std::ifstream metainfo(metainfoPath);
  if (!metainfo) {
    error = metainfoPath + ": cannot read";
    return {};
  }
  std::stringstream whole;
  whole << metainfo.rdbuf();
  const std::string xml = whole.str();
  // The elements in the file's own language (no xml:lang), in their order: the name, the
  // summary and the description's paragraphs and list items.
  constexpr std::pair<std::string_view, std::string_view> kElements[] = {
      {"name", "the AppStream file's name, in software centres; the same as the window's title"},
      {"summary", "the AppStream file's summary: one line under the name"},
      {"p", "a paragraph of the AppStream file's description"},
      {"li", "an item of the list in the AppStream file's description"},
      {"keyword", "a word a software centre's search finds the program by (AppStream keywords)"},
  };
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    for (const auto& [tag, note] : kElements) {
      const std::string open = "<" + std::string(tag) + ">";
      if (xml.compare(at, open.size(), open) != 0) continue;
      const size_t end = xml.find("</" + std::string(tag) + ">", at);
      const std::string text = Normalized(std::string_view(xml).substr(at + open.size(),
                                                                     end - at - open.size()));
      if (end == std::string::npos || text.find_first_of("<&") != std::string::npos) {
        error = metainfoPath + ": <" + std::string(tag) + "> holds markup or an entity, or is "
                "not closed: only plain text is translated";
        return {};
      }
      add(text, std::string(note) + kEnglishFirst);
    }
  }
  return texts;
}

std::string Template(const std::vector<ProgramText>& texts) {
  std::string out =
      "# The texts of tile9, to translate into po/LANG.po (README: adding a language).\n"
      "# Made by tile9-texts from the program's text tables (scripts/update-po.sh); do not edit.\n"
      "# Each text keeps its place: a translation may take at most the room its comment gives,\n"
      "# counted in screen cells (a Latin letter is one cell); the build checks it.\n"
      "#, fuzzy\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: tile9\\n\"\n"
      "\"Language: \\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const ProgramText& t : texts) {
    // A place of several lines: a comment line each.
    out += "\n#. ";
    for (char c : t.place) out += c == '\n' ? std::string("\n#. ") : std::string(1, c);
    out += "\n";
    if (t.room >= 0) {
      out += "#. room " + std::to_string(t.room) + " cells (the Japanese takes " +
             std::to_string(Columns(t.id, t.caption)) + ")";
      if (t.caption) out += "; \"&\" marks the access key and takes no room";
      out += "\n";
    }
    // The desktop entry's and the AppStream file's texts have none: msgfmt --desktop and --xml
    // look them up without one.
    if (!t.context.empty()) out += "msgctxt " + Quoted(t.context) + "\n";
    out += "msgid " + Quoted(t.id) + "\n";
    if (t.counted) {
      out += "msgid_plural " + Quoted(t.id) + "\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
    } else {
      out += "msgstr \"\"\n";
    }
  }
  return out;
}

std::string Rooms(const std::vector<ProgramText>& texts) {
  const auto field = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\\') out += "\\\\";
      else if (c == '\t') out += "\\t";
      else if (c == '\n') out += "\\n";
      else out += c;
    }
    return out;
  };
  std::string out =
      "# The room of each text of po/tile9.pot in screen cells (\"-\" for none), whether it is a\n"
      "# caption, its context and its msgid, for tile9-pocompile's check.\n"
      "# Made by tile9-texts from the program's text tables (scripts/update-po.sh); do not edit.\n";
  for (const ProgramText& t : texts) {
    out += (t.room >= 0 ? std::to_string(t.room) : "-") + "\t" + (t.caption ? "caption" : "text") +
           "\t" + field(t.context) + "\t" + field(t.id) + "\n";
  }
  return out;
}

}  // namespace texts
