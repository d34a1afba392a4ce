#include "texts/program_texts.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <span>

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
    texts.push_back({std::string(practice::kReportContext), text.ja,
                     std::string("the practice report page's text ") + text.id +
                         "; {1}, {2} ... stand for its figures and must stay; the browser lays "
                         "it out, in any characters",
                     -1, false});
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
                     -1, false});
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
    out += "\n#. " + t.place + "\n";
    if (t.room >= 0) {
      out += "#. room " + std::to_string(t.room) + " cells (the Japanese takes " +
             std::to_string(Columns(t.id, t.caption)) + ")";
      if (t.caption) out += "; \"&\" marks the access key and takes no room";
      out += "\n";
    }
    // The desktop entry's and the AppStream file's texts have none: msgfmt --desktop and --xml
    // look them up without one.
    if (!t.context.empty()) out += "msgctxt " + Quoted(t.context) + "\n";
    out += "msgid " + Quoted(t.id) + "\nmsgstr \"\"\n";
  }
  return out;
}

}  // namespace texts
