#include "texts/program_texts.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "complement/complement_texts.h"
#include "drills/drill_texts.h"
#include "explain/explanation_pages.h"
#include "fallgame/game_texts.h"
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
      int room = c.width;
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

  std::vector<ProgramText> Take() { return std::move(texts_); }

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

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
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
      list.Add(context, line.text, List::At(line.row, line.column), end - line.column);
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
                     "the web page's text " + line.substr(0, tab) + note +
                         "; the browser lays it out, in any characters",
                     -1, false});
  }
  return texts;
}

std::vector<ProgramText> ReportTexts() {
  std::vector<ProgramText> texts;
  for (const practice::ReportText& text : practice::ReportTexts()) {
    std::string place = std::string("the practice report page's text ") + text.id +
                        "; {1}, {2} ... stand for its figures and must stay";
    if (text.count) {
      place += "; its forms follow the number in {" + std::to_string(text.count) + "}";
    }
    texts.push_back({std::string(practice::kReportContext), text.ja,
                     place + "; the browser lays it out, in any characters", -1, false,
                     text.count > 0});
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
    out += "\n#. " + t.place + "\n";
    if (t.room >= 0) {
      out += "#. room " + std::to_string(t.room) + " cells (the Japanese takes " +
             std::to_string(Columns(t.id, t.caption)) + ")";
      if (t.caption) out += "; \"&\" marks the access key and takes no room";
      out += "\n";
    }
    out += "msgctxt " + Quoted(t.context) + "\nmsgid " + Quoted(t.id) + "\n";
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
      "# caption, its context and its Japanese text, for tile9-pocompile's check.\n"
      "# Made by tile9-texts from the program's text tables (scripts/update-po.sh); do not edit.\n";
  for (const ProgramText& t : texts) {
    out += (t.room >= 0 ? std::to_string(t.room) : "-") + "\t" + (t.caption ? "caption" : "text") +
           "\t" + field(t.context) + "\t" + field(t.id) + "\n";
  }
  return out;
}

}  // namespace texts
