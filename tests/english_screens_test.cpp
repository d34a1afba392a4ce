// Every built-in catalogue, end to end through the harness: every screen shows the catalogue's
// texts whole at the Japanese texts' places and no Japanese where the catalogue has a text,
// while the graphics and the log stay exactly the Japanese program's; and the language follows
// the locale variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explain/explanation_pages.h"
#include "i18n/translate.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "replay_support.h"
#include "screen_text.h"
#include "shell/menus.h"
#include "texts/program_texts.h"

namespace {

using tile9test::HasAt;
using tile9test::ReplayRun;
using tile9test::RunReplay;

// Through every screen: the menus, the speed form, both complement exercises (the wrong key's
// hint too), a drill with its speed key, the falling-tile game from its title to its speed keys,
// the race from its title to the end box, and the eleven explanation pages.
const std::string kScript = R"(wait 1
shot menu
grph 1
wait 1
shot hiki5
grph 1
wait 3
shot tiles
key Esc
wait 2
grph 2
wait 3
key x
wait 0.5
shot numbers
key Esc
wait 2
grph 3
wait 1
grph S
wait 1
grph 1
wait 1
shot speed
grph 3
wait 1
grph 2
wait 3
key F1
wait 1
shot drill
key Esc
wait 2
grph 7
wait 2
shot fall
wait 1.5
shot fallprompt
key Space
wait 1
key F4
wait 0.5
key F1
wait 0.5
shot fallplay
key Esc
wait 3
grph 8
wait 2
shot race
wait 1.5
shot raceprompt
key Space
wait 1
shot racerun
key Esc
wait 2
shot racebox
grph A
wait 2
grph P
wait 2
shot page1
key Space
wait 1
shot page2
key Space
wait 1
shot page3
key Space
wait 1
shot page4
key Space
wait 1
shot page5
key Space
wait 20
shot page6
key Space
wait 1
shot page7
key Space
wait 1
shot page8
key Space
wait 1
shot page9
key Space
wait 1
shot page10
key Space
wait 1
shot page11
key Space
wait 2
shot back
)";

// Each name here is a `shot` in kScript, in the same order. The comparison loop visits only these
// names, so a shot added to the script must be added here too or it is taken but not compared.
const std::vector<std::string> kShots = {
    "menu",   "hiki5",  "tiles",      "numbers",    "speed",    "drill",   "fall",
    "fallprompt", "fallplay", "race", "raceprompt", "racerun",  "racebox", "page1",
    "page2",  "page3",  "page4",      "page5",      "page6",    "page7",   "page8",
    "page9",  "page10", "page11",     "back"};

// The catalogues' contexts each shot shows.
const std::vector<std::string>& ShotContexts(const std::string& shot) {
  static const std::map<std::string, std::vector<std::string>> kContexts = [] {
    std::map<std::string, std::vector<std::string>> contexts = {
        {"menu", {"T_sum_1"}},
        {"back", {"T_sum_1"}},
        {"hiki5", {"Hiki5", "T_sum_1"}},
        {"tiles", {"complement"}},
        {"numbers", {"complement"}},
        {"speed", {"Sp_s", "T_sum_1"}},
        {"drill", {"drill", "speed keys"}},
        {"fall", {"fallgame"}},
        {"fallprompt", {"fallgame"}},
        {"fallplay", {"fallgame", "speed keys"}},
        {"race", {"race", "race start", "race goal"}},
        {"raceprompt", {"race", "race start", "race goal"}},
        {"racerun", {"race", "race start", "race goal"}},
        {"racebox", {"race", "MsgBox"}},
    };
    for (int page = 1; page <= 11; ++page) {
      contexts["page" + std::to_string(page)] = {tile9::ExplanationPageContext(page), "pages"};
    }
    return contexts;
  }();
  return kContexts.at(shot);
}

// The contexts of the main menu behind the forms over it: in part hidden.
bool Behind(const std::string& shot, const std::string& context) {
  return (shot == "hiki5" || shot == "speed") && context == "T_sum_1";
}

// A text as the screen shows it: a caption without its access key's "&", no blanks at its end.
std::string Shown(std::string_view text, bool caption) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (caption && text[i] == '&' && ++i == text.size()) break;
    out += text[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool IsKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF65 && c <= 0xFF9F);
}

// Ideographs, CJK punctuation and the full-width forms: Japanese on the screen of a language
// whose own texts never use them, and that language's own where they do (Chinese).
int CjkClass(char32_t c) {
  if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)) return 1;
  if (c >= 0x3000 && c <= 0x303F) return 2;
  if (c >= 0xFF00 && c <= 0xFFEF && !IsKana(c)) return 3;
  return 0;
}

// The characters of a row by screen column from 1 (index 0); a two-column character stands in
// its first column, its second holds 0.
std::vector<char32_t> Cells(const std::string& row) {
  std::vector<char32_t> cells;
  for (char32_t c : pc98::DecodeUtf8(row)) {
    cells.push_back(c);
    if (pc98::CharColumns(c) == 2) cells.push_back(0);
  }
  return cells;
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Replays the whole script in one language; "" means the Japanese texts. The language is set
// before the run starts and outlives the call, so it is put back to "" afterwards: the Language
// tests below expect to start from Japanese.
ReplayRun RunIn(std::string_view language) {
  i18n::UseLanguage(language);
  ReplayRun run = RunReplay(kScript);
  i18n::UseLanguage("");
  return run;
}

std::vector<std::string> CatalogueLanguages() {
  std::vector<std::string> languages;
  for (const i18n::Catalogue& c : i18n::BuiltInCatalogues()) languages.emplace_back(c.language);
  return languages;
}

class CatalogueScreens : public testing::TestWithParam<std::string> {};

TEST_P(CatalogueScreens, TheTourShowsTheCatalogueWholeWithTheJapaneseGraphics) {
  const std::string language = GetParam();
  const ReplayRun japanese = RunIn("");
  const ReplayRun run = RunIn(language);
  ASSERT_EQ(japanese.exitCode, 0) << japanese.errors;
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.LogEvents(), japanese.LogEvents());

  const std::vector<texts::ProgramText> all = texts::ProgramTexts();
  i18n::UseLanguage(language);
  // The CJK classes this catalogue's screen texts use themselves.
  std::set<int> own;
  for (const texts::ProgramText& t : all) {
    const std::string_view translated = i18n::Translate(t.context, t.id);
    if (translated.data() == t.id.data()) continue;  // not in the catalogue
    for (char32_t c : pc98::DecodeUtf8(std::string(translated))) own.insert(CjkClass(c));
  }
  for (const std::string& shot : kShots) {
    SCOPED_TRACE(shot);
    EXPECT_EQ(run.Gfx(shot), japanese.Gfx(shot)) << "the graphics plane differs";
    const std::vector<std::string>& contexts = ShotContexts(shot);
    // What the catalogue lacks shows in Japanese, whole or, behind a form, in part: those
    // characters stand where the Japanese run has them. What it has stands whole where the
    // Japanese stands (centred texts anywhere).
    std::u32string lacking;
    for (const texts::ProgramText& t : all) {
      if (std::find(contexts.begin(), contexts.end(), t.context) == contexts.end()) continue;
      const std::string_view translated = i18n::Translate(t.context, t.id);
      const std::string ja = Shown(t.id, t.caption);
      if (translated.data() == t.id.data()) {
        lacking += pc98::DecodeUtf8(ja);
        continue;
      }
      // Texts without a character beyond ASCII ("I") stand in other texts too.
      const bool ascii = std::all_of(ja.begin(), ja.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (ascii || Behind(shot, t.context)) continue;
      const std::string shown = Shown(translated, t.caption);
      const bool centred = t.place.find("centred") != std::string::npos;
      for (int row = 1; row <= pc98::TextPlane::kRows; ++row) {
        const int col = tile9test::ColumnOf(japanese.Row(shot, row), ja);
        if (col == 0) continue;
        if (centred) {
          EXPECT_NE(run.Text(shot).find(shown), std::string::npos)
              << "[" << t.context << "] \"" << shown << "\" is not whole on the screen";
        } else {
          EXPECT_TRUE(HasAt(run.Row(shot, row), col, shown))
              << "[" << t.context << "] row " << row << ": past its room or out of its place";
        }
      }
    }
    for (int row = 1; row <= pc98::TextPlane::kRows; ++row) {
      const std::vector<char32_t> cells = Cells(run.Row(shot, row));
      const std::vector<char32_t> japaneseCells = Cells(japanese.Row(shot, row));
      for (size_t col = 0; col < cells.size(); ++col) {
        const char32_t c = cells[col];
        if (!IsKana(c) && (CjkClass(c) == 0 || own.contains(CjkClass(c)))) continue;
        const bool untranslated = col < japaneseCells.size() && japaneseCells[col] == c &&
                                  lacking.find(c) != std::u32string::npos;
        EXPECT_TRUE(untranslated) << Hex(c) << " in row " << row << ", column " << col + 1
                                  << ": '" << run.Row(shot, row) << "'";
        if (!untranslated) break;
      }
    }
  }
  i18n::UseLanguage("");
}

INSTANTIATE_TEST_SUITE_P(EveryCatalogue, CatalogueScreens, testing::ValuesIn(CatalogueLanguages()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A translation may drop the Japanese texts' quirks but must not bring its own: every "[" it opens
// it closes, and its double quotes come in pairs.
TEST_P(CatalogueScreens, BracketsAndQuotesPair) {
  const auto catalogues = i18n::BuiltInCatalogues();
  const auto catalogue = std::find_if(catalogues.begin(), catalogues.end(),
                                      [&](const i18n::Catalogue& c) { return c.language == GetParam(); });
  ASSERT_NE(catalogue, catalogues.end());
  for (const i18n::Message& m : catalogue->messages) {
    const auto count = [&](char c) { return std::count(m.text.begin(), m.text.end(), c); };
    EXPECT_EQ(count('['), count(']')) << "[" << m.context << "] " << m.text;
    EXPECT_EQ(count('"') % 2, 0) << "[" << m.context << "] " << m.text;
  }
}

// A language name that no built-in catalogue has.
std::string NoCatalogue() {
  std::string name = "qaa";  // ISO 639's first code for local use
  const auto built = [&] {
    const auto catalogues = i18n::BuiltInCatalogues();
    return std::any_of(catalogues.begin(), catalogues.end(),
                       [&](const i18n::Catalogue& c) { return c.language == name; });
  };
  while (built()) ++name.back();
  return name;
}

TEST(Language, FollowsTheLocaleVariablesAsGettextDoes) {
  const std::string none = NoCatalogue();
  const std::string noneLocale = none + "_QA.UTF-8";
  const std::string noneThenEn = none + ":en";
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case kCases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_GB", "en"},
      {nullptr, nullptr, nullptr, "en@quot", "en"},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", ""},
      {nullptr, nullptr, nullptr, noneLocale.c_str(), ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, "en_US.UTF-8", nullptr, "ja_JP.UTF-8", "en"},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, ""},
      {nullptr, "", "en_US.UTF-8", "ja_JP.UTF-8", "en"},
      {noneThenEn.c_str(), nullptr, nullptr, "ja_JP.UTF-8", "en"},
      {"ja:en", nullptr, nullptr, "en_US.UTF-8", ""},
      {none.c_str(), nullptr, nullptr, "en_US.UTF-8", ""},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      {"en", nullptr, nullptr, "C", ""},
      {"en", nullptr, nullptr, "POSIX", ""},
      {"en", nullptr, nullptr, nullptr, ""},
      {"en", nullptr, nullptr, noneLocale.c_str(), "en"},
  };
  for (const Case& c : kCases) {
    const auto env = [&](const char* name) -> const char* {
      const std::string n = name;
      return n == "LANGUAGE" ? c.language : n == "LC_ALL" ? c.lcAll
                                        : n == "LC_MESSAGES" ? c.lcMessages
                                        : n == "LANG"        ? c.lang
                                                             : nullptr;
    };
    EXPECT_EQ(i18n::ChooseLanguage(env), c.expected)
        << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lcAll ? c.lcAll : "-")
        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-")
        << " LANG=" << (c.lang ? c.lang : "-");
  }
}

TEST(Language, JapaneseIsTheTextItselfAndEnglishFallsBackToIt) {
  const std::string_view id = "終了→[ESC]";
  EXPECT_EQ(i18n::Translate("drill", id).data(), id.data());
  i18n::UseLanguage("en");
  EXPECT_NE(i18n::Translate("drill", id), id);
  EXPECT_EQ(i18n::Translate("no such context", id).data(), id.data());
  EXPECT_EQ(i18n::Translate("drill", "ない").data(), std::string_view("ない").data());
  i18n::UseLanguage("");
  EXPECT_EQ(i18n::CurrentLanguage(), "");
}

// Every text is found under its own context only: a context that does not have the text gives
// the text itself, even where a neighbouring context has it. The probes are contexts that sort
// just before and just after each context, a prefix of it, and none: there a binary search
// lands on another context's entry of the same msgid.
TEST(Language, ATextIsFoundUnderItsOwnContextOnly) {
  for (const i18n::Catalogue& catalogue : i18n::BuiltInCatalogues()) {
    const auto key = [](const i18n::Message& m) { return std::pair(m.context, m.id); };
    ASSERT_TRUE(std::is_sorted(catalogue.messages.begin(), catalogue.messages.end(),
                               [&](const auto& a, const auto& b) { return key(a) < key(b); }))
        << catalogue.language;
    // The catalogue's text for (context, id) found one by one, or id.
    const auto expected = [&](std::string_view context, std::string_view id) {
      for (const i18n::Message& m : catalogue.messages) {
        if (m.context == context && m.id == id) return m.text.substr(0, m.text.find('\0'));
      }
      return id;
    };
    i18n::UseLanguage(catalogue.language);
    for (const i18n::Message& m : catalogue.messages) {
      // A counted text's forms stand one after the other; Translate gives the first.
      EXPECT_EQ(i18n::Translate(m.context, m.id), m.text.substr(0, m.text.find('\0')))
          << "[" << m.context << "] " << m.id;
      std::string before(m.context);
      if (!before.empty()) --before.back();
      const std::string probes[] = {before, std::string(m.context) + " ",
                                    std::string(m.context.substr(0, m.context.size() / 2)), ""};
      for (const std::string& context : probes) {
        if (context == m.context) continue;
        EXPECT_EQ(i18n::Translate(context, m.id), expected(context, m.id))
            << catalogue.language << ": [" << context << "] " << m.id << ", which ["
            << m.context << "] has";
      }
    }
  }
  i18n::UseLanguage("");
}

// The template's room of each form text is what the form shows: a caption of exactly that many
// cells stands whole, also where a control reaches past the form's inner edge.
TEST(FormRooms, ATextThatFillsItsRoomShowsWhole) {
  const std::vector<texts::ProgramText> all = texts::ProgramTexts();
  for (const pc98::FormLayout* form :
       {&tile9::MainFormLayout(), &tile9::ComplementMenuLayout(), &tile9::SpeedFormLayout()}) {
    for (const pc98::ControlLayout& c : form->controls) {
      const auto text = std::find_if(all.begin(), all.end(), [&](const texts::ProgramText& t) {
        return t.context == form->name && t.id == c.caption;
      });
      if (text == all.end()) continue;  // no words in it
      SCOPED_TRACE(std::string(form->name) + " " + std::string(c.name));
      ASSERT_GT(text->room, 0);
      pc98::Machine machine;
      pc98::MachineScope scope(machine);
      machine.Forms().Load(*form);
      const std::string filling(static_cast<size_t>(text->room), 'M');
      machine.Forms().SetText(form->name, c.name, filling);
      machine.Forms().Show(form->name);
      bool whole = false;
      for (int row = 1; row <= pc98::TextPlane::kRows; ++row) {
        whole = whole || machine.FormsScreen().RowText(row).find(filling) != std::string::npos;
      }
      EXPECT_TRUE(whole) << text->room << " cells do not show whole";
    }
  }
}

}  // namespace
