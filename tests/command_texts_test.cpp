// The window program's lines on the terminal: each "{n}" takes its argument once, in one pass,
// so that a file or a child named "{2}" is printed as it is; a mark with no argument stays; a
// counted line puts its count first; and every built-in catalogue keeps the marks of each line,
// so that no argument is lost in a translation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/sdl/command_texts.h"
#include "i18n/translate.h"

namespace tile9test {
namespace {

TEST(CommandTexts, EachMarkTakesItsArgumentOnce) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> args;
    std::string_view want;
  };
  const Case cases[] = {
      {"{1} and {2}", {"a", "b"}, "a and b"},
      {"{2} before {1}", {"a", "b"}, "b before a"},
      {"{1}{1}", {"x"}, "xx"},
      {"'{1}'", {"{2}"}, "'{2}'"},         // what is put in is not read for marks
      {"{1}: {2}", {"{2}", "b"}, "{2}: b"},
      {"{3} {0} {} {1", {"a", "b"}, "{3} {0} {} {1"},  // no argument of that number
      {"end {1}", {"a"}, "end a"},
      {"{1}", {}, "{1}"},
      {"", {"a"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window::Fill(c.text, c.args), c.want) << c.text;
  }
}

TEST(CommandTexts, CountedLinesPutTheirCountFirst) {
  i18n::UseLanguage("");
  EXPECT_EQ(window::Counted(window::kChildLinesRemoved, 3, {"r.jsonl", "Mia"}),
            "r.jsonl: Mia の 3 行を消しました");
  i18n::UseLanguage("en");
  EXPECT_EQ(window::Counted(window::kChildLinesRemoved, 3, {"r.jsonl", "Mia"}),
            "r.jsonl: lines of Mia removed: 3");
  EXPECT_EQ(window::Said(window::kNoBrowser, {"/tmp/r.html"}),
            "cannot open a browser (xdg-open); the report is /tmp/r.html");
  i18n::UseLanguage("");
}

// The marks "{1}" ... of a text, counted.
std::multiset<std::string> Marks(std::string_view text) {
  std::multiset<std::string> marks;
  for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    if (at + 2 < text.size() && text[at + 2] == '}') marks.insert(std::string(text.substr(at, 3)));
  }
  return marks;
}

TEST(CommandTexts, EveryCatalogueKeepsEveryMark) {
  for (const i18n::Catalogue& catalogue : i18n::BuiltInCatalogues()) {
    i18n::UseLanguage(catalogue.language);
    for (const window::CommandText& text : window::kCommandTexts) {
      const std::string_view translated = i18n::Translate(window::kCommandLineContext, text.id);
      std::set<std::string> want, got;
      for (const std::string& m : Marks(text.id)) want.insert(m);
      for (const std::string& m : Marks(translated)) got.insert(m);
      EXPECT_EQ(got, want) << catalogue.language << ": " << translated;
    }
  }
  i18n::UseLanguage("");
}

}  // namespace
}  // namespace tile9test
