// The program in English, end to end through the harness: every screen shows its English texts
// at the Japanese texts' places and no Japanese character anywhere, while the graphics stay
// exactly the Japanese program's; and the language follows the locale variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/translate.h"
#include "platform/text.h"
#include "replay_support.h"
#include "screen_text.h"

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

const std::vector<std::string> kShots = {
    "menu",   "hiki5",  "tiles",      "numbers",    "speed",    "drill",   "fall",
    "fallprompt", "fallplay", "race", "raceprompt", "racerun",  "racebox", "page1",
    "page2",  "page3",  "page4",      "page5",      "page6",    "page7",   "page8",
    "page9",  "page10", "page11",     "back"};

// Kana, kanji, Japanese punctuation and the full- and half-width forms.
bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

ReplayRun RunIn(std::string_view language) {
  i18n::UseLanguage(language);
  ReplayRun run = RunReplay(kScript);
  i18n::UseLanguage("");
  return run;
}

TEST(EnglishScreens, EveryScreenIsEnglishWithTheJapaneseGraphics) {
  const ReplayRun english = RunIn("en");
  const ReplayRun japanese = RunIn("");
  ASSERT_EQ(english.exitCode, 0) << english.errors;
  ASSERT_EQ(japanese.exitCode, 0) << japanese.errors;
  for (const std::string& shot : kShots) {
    SCOPED_TRACE(shot);
    const std::u32string text = pc98::DecodeUtf8(english.Text(shot));
    for (char32_t c : text) {
      EXPECT_FALSE(IsJapanese(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_NE(english.Text(shot), japanese.Text(shot));
    EXPECT_EQ(english.Gfx(shot), japanese.Gfx(shot)) << "the graphics plane differs";
  }
  EXPECT_EQ(english.LogEvents(), japanese.LogEvents());
}

TEST(EnglishScreens, TextsStandAtTheirPlaces) {
  const ReplayRun run = RunIn("en");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  struct Placed {
    const char* shot;
    int row, col;
    const char* text;
  };
  const Placed kPlaced[] = {
      {"menu", 3, 27, "Take Away with Tiles Ver1.0"},
      {"menu", 5, 12, "1 Friends of 5"},
      {"menu", 5, 43, "7 Find a Friend"},
      {"menu", 11, 50, "To pick:"},
      {"menu", 20, 39, "* To stop early: [ESC]"},
      {"hiki5", 4, 51, "Friends of 5"},
      {"speed", 6, 13, "Choose:   * mouse  * [GRPH] + key  * arrows"},
      {"speed", 15, 34, " 6 s apart"},
      {"tiles", 1, 60, "Stop: [ESC]"},
      {"tiles", 2, 1, "\"Friends of 5\"  Let's find the friend!"},
      {"tiles", 2, 60, "Go on: Return"},
      {"numbers", 3, 50, "Press the number!"},
      {"drill", 1, 1, " 7 s apart now"},
      {"drill", 2, 60, "Go on: Return"},
      {"fall", 20, 35, "Find a Friend"},
      {"fallprompt", 20, 33, "Press any key to start."},
      {"fallplay", 1, 64, " 8 s apart now"},
      {"fallplay", 2, 35, "Falling speed"},
      {"fallplay", 4, 55, "F4↓↓  F5↓  F10↑"},
      {"fallplay", 20, 33, "Move the tiles with ← and →"},
      {"fallplay", 22, 33, "and make five!"},
      {"fallplay", 24, 33, "Stop: [ESC] key"},
      {"race", 2, 12, "Number race game"},
      {"raceprompt", 2, 12, "Press any key to start the race."},
      {"racerun", 7, 18, "The computer's problem"},
      {"racerun", 14, 18, "Your problem"},
      {"racerun", 8, 2, "G"},
      {"racerun", 10, 2, "!"},
      {"racerun", 8, 79, "E"},
      {"racerun", 10, 79, "D"},
      {"page1", 2, 1, "Contents"},
      {"page1", 14, 1, "Press any key to go on."},
      {"page6", 18, 13, "The sum above   2      3      4"},
      {"page6", 21, 45, "splits into these."},
      {"page6", 22, 44, "(simplest steps)"},
      {"page6", 15, 15, "(compound step)"},
      {"page10", 9, 1, "Many books explain how to teach calculation with tiles,"},
      {"page11", 9, 45, "From the makers of the program"},
  };
  for (const Placed& p : kPlaced) {
    EXPECT_TRUE(HasAt(run.Row(p.shot, p.row), p.col, p.text)) << p.shot << " row " << p.row;
  }
  const std::string box = run.Text("racebox");
  for (const char* text : {"What now?", "* Arrow keys and Return, or GRPH + letter", "A/Stop",
                           "R/Again", "I/Play on"}) {
    EXPECT_NE(box.find(text), std::string::npos) << text;
  }
}

// A translation may drop the Japanese texts' quirks but must not bring its own: every "[" it opens
// it closes, and its double quotes come in pairs.
TEST(EnglishCatalogue, BracketsAndQuotesPair) {
  const auto catalogues = i18n::BuiltInCatalogues();
  const auto english = std::find_if(catalogues.begin(), catalogues.end(),
                                    [](const i18n::Catalogue& c) { return c.language == "en"; });
  ASSERT_NE(english, catalogues.end());
  for (const i18n::Message& m : english->messages) {
    const auto count = [&](char c) { return std::count(m.text.begin(), m.text.end(), c); };
    EXPECT_EQ(count('['), count(']')) << "[" << m.context << "] " << m.text;
    EXPECT_EQ(count('"') % 2, 0) << "[" << m.context << "] " << m.text;
  }
}

TEST(Language, FollowsTheLocaleVariablesAsGettextDoes) {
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
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, "en_US.UTF-8", nullptr, "ja_JP.UTF-8", "en"},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, ""},
      {nullptr, "", "en_US.UTF-8", "ja_JP.UTF-8", "en"},
      {"fr:en", nullptr, nullptr, "ja_JP.UTF-8", "en"},
      {"ja:en", nullptr, nullptr, "en_US.UTF-8", ""},
      {"fr", nullptr, nullptr, "en_US.UTF-8", ""},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      {"en", nullptr, nullptr, "C", ""},
      {"en", nullptr, nullptr, "POSIX", ""},
      {"en", nullptr, nullptr, nullptr, ""},
      {"en", nullptr, nullptr, "de_DE.UTF-8", "en"},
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
  EXPECT_EQ(i18n::Translate("drill", id), "Stop: [ESC]");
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

}  // namespace
