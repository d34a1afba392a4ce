// The window program's lines on the terminal: each "{n}" takes its argument once, in one pass,
// so that a file or a child named "{2}" is printed as it is; a mark with no argument stays; a
// counted line puts its count first; and every built-in catalogue keeps the marks of each line,
// so that no argument is lost in a translation. The desktop entry's and AppStream file's texts
// as the template takes them.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/sdl/command_texts.h"
#include "i18n/translate.h"
#include "texts/program_texts.h"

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
            "r.jsonl: 3 lines of Mia removed");
  EXPECT_EQ(window::Counted(window::kChildLinesRemoved, 1, {"r.jsonl", "Mia"}),
            "r.jsonl: 1 line of Mia removed");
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

// The terminal's languages: English after the locale's, where Japanese is not named; a text
// the catalogue lacks then comes in English, not in Japanese.
TEST(CommandTexts, TheTerminalFallsBackToEnglishUnlessJapaneseIsNamed) {
  static const i18n::Message kGerman[] = {{window::kCommandLineContext, window::kNoMemory, "de"}};
  static const i18n::Message kEnglish[] = {  // sorted by their Japanese
      {window::kCommandLineContext, window::kNoBrowser, "en {1}"},
      {window::kCommandLineContext, window::kNoMemory, "en"}};
  static const i18n::Catalogue kCatalogues[] = {{"de", kGerman}, {"en", kEnglish}};
  static const i18n::Catalogue kGermanOnly[] = {{"de", kGerman}};
  using V = std::vector<std::string_view>;
  struct Case {
    const char *lc_all, *lang, *language;
    V want;
  } cases[] = {
      {nullptr, nullptr, nullptr, {"en"}},
      {"C", nullptr, "ja", {"en"}},  // LANGUAGE is not read in the C locale
      {nullptr, "POSIX", nullptr, {"en"}},
      {nullptr, "zz_ZZ.UTF-8", nullptr, {"en"}},
      {nullptr, "de_DE.UTF-8", nullptr, {"de", "en"}},
      {nullptr, "de_DE.UTF-8", "en:de", {"en", "de"}},
      {nullptr, "ja_JP.UTF-8", nullptr, {}},
      {nullptr, "de_DE.UTF-8", "ja", {}},
      {nullptr, "de_DE.UTF-8", "de:ja:en", {"de"}},
      {"ja_JP.UTF-8", "de_DE.UTF-8", nullptr, {}},
  };
  i18n::UseCatalogues(kCatalogues);
  for (const Case& c : cases) {
    const auto env = [&](const char* name) -> const char* {
      const std::string n = name;
      return n == "LC_ALL" ? c.lc_all : n == "LANG" ? c.lang : n == "LANGUAGE" ? c.language : nullptr;
    };
    EXPECT_EQ(window::TerminalLanguages(env), c.want)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-") << " "
        << (c.language ? c.language : "-");
  }
  i18n::UseLanguages(std::vector<std::string_view>{"de", "en"});
  EXPECT_EQ(window::Said(window::kNoMemory), "de");
  EXPECT_EQ(window::Said(window::kNoBrowser, {"p.html"}), "en p.html");
  // Without an English catalogue the terminal has nothing to fall back to but Japanese.
  i18n::UseCatalogues(kGermanOnly);
  EXPECT_EQ(window::TerminalLanguages([](const char*) -> const char* { return nullptr; }), V{});
  i18n::UseCatalogues(i18n::BuiltInCatalogues());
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

// The desktop entry's and the AppStream file's texts for the template: the translatable keys
// and elements in the files' own language, each text once, its blanks as msgfmt --xml reads
// them; markup inside a text, an element left open or a file missing is refused.
class DesktopTexts : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path) << text;
    return path;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A folder of this test's own: the tests run side by side.
  static std::filesystem::path MadeFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tile9-desktop-texts-XXXXXX").string();
    EXPECT_NE(mkdtemp(name.data()), nullptr);
    return name;
  }
  const std::filesystem::path folder_ = MadeFolder();
};

constexpr char kDesktop[] =
    "[Desktop Entry]\nName=Tiles\nName[ja]=タイル\nNameX=not a key\nGenericName=Trainer\n"
    "Exec=tile9\nComment=Sums\nKeywords=a;b;\n";

TEST_F(DesktopTexts, TheFilesOwnLanguageEachTextOnce) {
  const auto desktop = Write("d.desktop", kDesktop);
  const auto metainfo = Write("m.xml",
      "<component>\n  <name>Tiles</name>\n  <name xml:lang=\"ja\">タイル</name>\n"
      "  <summary>Sums</summary>\n  <description>\n    <p>\n      One\tline,\r\n"
      "      and   the next.\n    </p>\n    <p xml:lang=\"ja\">日本語</p>\n"
      "    <ul><li>an item</li></ul>\n  </description>\n  <keywords><keyword>k</keyword>"
      "<keyword translate=\"no\">PC-98</keyword></keywords>\n</component>\n");
  std::string error;
  const std::vector<texts::ProgramText> got = texts::DesktopTexts(desktop, metainfo, error);
  EXPECT_EQ(error, "");
  std::vector<std::string> ids;
  for (const texts::ProgramText& t : got) {
    ids.push_back(t.id);
    EXPECT_EQ(t.context, "") << t.id;
    EXPECT_EQ(t.room, -1) << t.id;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"Tiles", "Trainer", "Sums", "a;b;",
                                           "One line, and the next.", "an item", "k"}));
  ASSERT_EQ(got.size(), 7u);
  // A text of both files names both places.
  EXPECT_NE(got[0].place.find("desktop entry's Name"), std::string::npos) << got[0].place;
  EXPECT_NE(got[0].place.find("AppStream file's name"), std::string::npos) << got[0].place;
  EXPECT_EQ(got[1].place.find("AppStream"), std::string::npos) << got[1].place;
}

TEST_F(DesktopTexts, MarkupAnOpenElementOrNoFileIsRefused) {
  const auto desktop = Write("d.desktop", kDesktop);
  const std::pair<const char*, const char*> cases[] = {
      {"<component><p>with <em>markup</em></p></component>", "holds markup"},
      {"<component><p>Tom &amp; Jerry</p></component>", "an entity"},
      {"<component><summary>open", "not closed"},
  };
  for (const auto& [xml, want] : cases) {
    std::string error;
    EXPECT_TRUE(texts::DesktopTexts(desktop, Write("m.xml", xml), error).empty()) << xml;
    EXPECT_NE(error.find(want), std::string::npos) << xml << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(texts::DesktopTexts(folder_ / "none.desktop", Write("m.xml", ""), error).empty());
  EXPECT_NE(error.find("none.desktop: cannot read"), std::string::npos) << error;
  EXPECT_TRUE(texts::DesktopTexts(desktop, folder_ / "none.xml", error).empty());
  EXPECT_NE(error.find("none.xml: cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace tile9test
