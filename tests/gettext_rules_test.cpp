// gettext's rules as the program keeps them: a catalogue means what msgfmt makes of it (read by
// libgettextpo, tools/pocompile/po_reader.h), plural rules pick the forms gettext picks, and the
// languages of LANGUAGE are fallen back along message by message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "i18n/plural.h"
#include "i18n/translate.h"
#include "pocompile/po_reader.h"

namespace {

constexpr char kHeader[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: test\\n\"\n"
    "\"PO-Revision-Date: 2027-01-02 00:00+0000\\n\"\n"
    "\"Last-Translator: test\\n\"\n"
    "\"Language-Team: test\\n\"\n"
    "\"Language: fr\\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n";
constexpr char kTwoForms[] = "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n";

struct Snippet {
  const char* what;
  std::string po;  // after the header
  // The one entry read: context, id, forms; or, when `refused` is set, a part of the error.
  const char* context;
  const char* id;
  std::vector<std::string> forms;
  const char* refused = nullptr;
  bool plural = false;  // the header gives two forms
};

struct ReadResult {
  bool ok;
  pocompile::PoFile file;
  std::string errors;
};

ReadResult Read(const std::string& text) {
  char path[] = "/tmp/tile9-po-XXXXXX.po";
  const int fd = mkstemps(path, 3);
  EXPECT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << text;
  ReadResult r;
  std::vector<std::string> errors, warnings;
  r.ok = pocompile::ReadPo(path, r.file, errors, warnings);
  for (const std::string& e : errors) r.errors += e + "\n";
  std::remove(path);
  return r;
}

TEST(PoReading, EachSnippetMeansWhatMsgfmtMakesOfIt) {
  const std::vector<Snippet> kSnippets = {
      {"hex, octal and C escapes", "msgid \"a\"\nmsgstr \"\\x41\\101\\r\\t\\\"\\\\\"\n", "", "a",
       {"AA\r\t\"\\"}},
      {"strings one after another are one", "msgid \"a\"\nmsgstr \"Take\" \"Away\"\n\"!\"\n", "",
       "a", {"TakeAway!"}},
      {"a context", "msgctxt \"drill\"\nmsgid \"a\"\nmsgstr \"b\"\n", "drill", "a", {"b"}},
      {"a context of its own for the same id",
       "msgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"c\"\n", "menu", "a",
       {"c"}},
      {"an obsolete entry is none", "msgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"old\"\n#~ msgstr \"x\"\n",
       "", "a", {"b"}},
      {"a counted text's forms",
       "msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[0] \"one\"\nmsgstr[1] \"many\"\n", "", "a",
       {"one", "many"}, nullptr, true},
      {"a context without its msgid", "msgctxt \"drill\"\nmsgstr \"b\"\n", "", "", {}, "syntax error"},
      {"a msgstr without its msgid", "msgstr \"b\"\n", "", "", {}, "syntax error"},
      {"an unknown escape", "msgid \"a\"\nmsgstr \"\\q\"\n", "", "", {}, "invalid control sequence"},
      {"an unterminated string", "msgid \"a\"\nmsgstr \"b\n", "", "", {}, "end-of-line within string"},
      {"the same entry twice", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "", "",
       {}, "duplicate message definition"},
      {"one newline at the end, not the other", "msgid \"a\\n\"\nmsgstr \"b\"\n", "", "", {},
       "end with '\\n'"},
      {"counted forms without Plural-Forms",
       "msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[0] \"one\"\nmsgstr[1] \"many\"\n", "", "", {},
       "Plural-Forms"},
      {"fewer forms than Plural-Forms gives",
       "msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[0] \"one\"\n", "", "", {}, "nplurals", true},
      {"a c-format text that drops its figure", "#, c-format\nmsgid \"%d lines\"\nmsgstr \"lines\"\n",
       "", "", {}, "in 'msgid' and 'msgstr' does not match"},
  };
  for (const Snippet& s : kSnippets) {
    const ReadResult r = Read(std::string(kHeader) + (s.plural ? kTwoForms : "") + "\n" + s.po);
    if (s.refused) {
      EXPECT_FALSE(r.ok) << s.what;
      EXPECT_NE(r.errors.find(s.refused), std::string::npos) << s.what << ": " << r.errors;
      continue;
    }
    EXPECT_TRUE(r.ok) << s.what << ": " << r.errors;
    ASSERT_FALSE(r.file.entries.empty()) << s.what;
    const pocompile::PoEntry& e = r.file.entries.back();
    EXPECT_EQ(e.context, s.context) << s.what;
    EXPECT_EQ(e.id, s.id) << s.what;
    EXPECT_EQ(e.forms, s.forms) << s.what;
    EXPECT_EQ(e.idPlural.empty(), s.forms.size() == 1) << s.what;
  }
}

TEST(PoReading, KeepsFuzzinessTheLineAndThePluralForms) {
  const ReadResult r = Read(std::string(kHeader) + kTwoForms +
                            "\n#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\"\n");
  ASSERT_TRUE(r.ok) << r.errors;
  ASSERT_EQ(r.file.entries.size(), 2u);
  EXPECT_TRUE(r.file.entries[0].fuzzy);
  EXPECT_FALSE(r.file.entries[1].fuzzy);
  EXPECT_EQ(r.file.entries[0].line, 14);
  EXPECT_EQ(r.file.entries[1].line, 17);
  EXPECT_EQ(r.file.pluralForms, "nplurals=2; plural=(n > 1);");
  EXPECT_FALSE(Read("msgid \"a\"\n").ok);
  std::vector<std::string> errors, warnings;
  pocompile::PoFile none;
  EXPECT_FALSE(pocompile::ReadPo("/nonexistent/tile9.po", none, errors, warnings));
  ASSERT_FALSE(errors.empty());
}

// The forms of gettext's rules for English, French, Polish and Russian, and of one that looks at
// large counts, for counts where they part.
TEST(PluralRules, PickTheFormsGettextPicks) {
  struct Case {
    const char* forms;
    std::vector<std::pair<uint64_t, uint64_t>> countAndForm;
  };
  const Case kCases[] = {
      {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
      {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {1000000, 1}}},
      {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {14, 2}, {22, 1}, {25, 2}, {104, 1}, {112, 2}, {0, 2}}},
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2);",
       {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {111, 2}, {121, 0}}},
      {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      {"nplurals=4; plural=n == 0 ? 3 : n <= 2 ? n - 1 + 0 * 5 / 1 : !(n >= 10) + 1;",
       {{0, 3}, {1, 0}, {2, 1}, {3, 2}, {9, 2}, {10, 1}, {18446744073709551615u, 1}}},
  };
  for (const Case& c : kCases) {
    std::string error;
    const auto forms = i18n::ParsePluralForms(c.forms, error);
    ASSERT_TRUE(forms) << c.forms << ": " << error;
    for (const auto& [n, form] : c.countAndForm) {
      EXPECT_EQ(forms->rule.Evaluate(n), form) << c.forms << " for " << n;
    }
  }
  std::string error;
  const auto divides = i18n::PluralRule::Parse("n % (n - 3)", error);
  ASSERT_TRUE(divides) << error;
  EXPECT_EQ(divides->Evaluate(3), std::nullopt);
  EXPECT_EQ(divides->Evaluate(5), 1u);
  EXPECT_EQ(i18n::PluralRule::Parse("n != 1 || 1 / 0", error)->Evaluate(2), 1u);
  EXPECT_EQ(i18n::PluralRule::Parse("n == 1 && 1 / 0", error)->Evaluate(2), 0u);
}

TEST(PluralRules, RefuseWhatIsNotOne) {
  const std::string deep = std::string(100, '(') + "n" + std::string(100, ')');
  const std::string deepNot = std::string(100, '!') + "n";
  const char* const kBad[] = {"", "n %", "(n != 1", "n ? 1", "x", "n = 1", "n != 1)", "- n",
                              "n | 1", "99999999999999999999", "n 1"};
  for (const std::string& expression : std::vector<std::string>(std::begin(kBad), std::end(kBad))) {
    std::string error;
    EXPECT_FALSE(i18n::PluralRule::Parse(expression, error)) << "\"" << expression << "\"";
    EXPECT_FALSE(error.empty()) << expression;
  }
  // The reason names the place.
  std::string error;
  i18n::PluralRule::Parse("n %", error);
  EXPECT_EQ(error, "the expression ends too early at column 4");
  i18n::PluralRule::Parse("n == 1 ? x : 0", error);
  EXPECT_EQ(error, "unexpected \"x\" at column 10");
  for (const std::string& expression : {deep, deepNot}) {
    std::string error;
    EXPECT_FALSE(i18n::PluralRule::Parse(expression, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  }
  const char* const kBadForms[] = {"plural=n != 1;", "nplurals=2;", "nplurals=0; plural=0;",
                                   "nplurals=x; plural=0;", "nplurals=2; plural=n +;"};
  for (const char* value : kBadForms) {
    std::string error;
    EXPECT_FALSE(i18n::ParsePluralForms(value, error)) << value;
    EXPECT_FALSE(error.empty()) << value;
  }
}

// Catalogues of their own, so that the fallback is seen between languages that all have some
// texts and lack others.
using namespace std::string_view_literals;
const i18n::Message kFrench[] = {
    {"c", "counted", "une ligne\0des lignes"sv},
    {"c", "one", "un"},
};
const i18n::Message kEnglish[] = {
    {"c", "counted", "a line\0lines"sv},
    {"c", "one", "one"},
    {"c", "two", "two"},
    {"d", "lonely", "line\0lines"sv},
};
const i18n::Message kPolish[] = {
    {"c", "counted", "linia\0linie\0linii"sv},
};
const i18n::Message kPortuguese[] = {
    {"c", "one", "um"},
    {"c", "two", "dois"},
};
const i18n::Message kBrazilian[] = {
    {"c", "two", "dois (BR)"},
};
const i18n::Message kSerbianLatin[] = {
    {"c", "one", "jedan"},
};
const i18n::Catalogue kCatalogues[] = {
    {"fr", kFrench, "n > 1", 2},
    {"en", kEnglish, "(n != 1)", 2},
    {"pl", kPolish, "n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 3},
    {"pt", kPortuguese, "n > 1", 2},
    {"pt_BR", kBrazilian, "n > 1", 2},
    {"sr@latin", kSerbianLatin,
     "n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 3},
};

class Fallback : public ::testing::Test {
 protected:
  void SetUp() override { i18n::UseCatalogues(kCatalogues); }
  void TearDown() override { i18n::UseCatalogues(i18n::BuiltInCatalogues()); }

  static std::vector<std::string_view> Choose(const char* language, const char* lang) {
    return i18n::ChooseLanguages([&](const char* name) -> const char* {
      const std::string n = name;
      return n == "LANGUAGE" ? language : n == "LANG" ? lang : nullptr;
    });
  }
};

TEST_F(Fallback, TheLanguagesAreTheCataloguesFoundUpToJapanese) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(Choose("fr:en", "de_DE.UTF-8"), (V{"fr", "en"}));
  EXPECT_EQ(Choose("de:fr_CA:en", "C.UTF-8"), (V{"fr", "en"}));
  EXPECT_EQ(Choose("fr:ja:en", "fr_FR.UTF-8"), (V{"fr"}));
  EXPECT_EQ(Choose("ja_JP:fr", "fr_FR.UTF-8"), V{});
  EXPECT_EQ(Choose("pt_BR:en:pt", "pt_BR.UTF-8"), (V{"pt_BR", "pt", "en"}));
  EXPECT_EQ(Choose(nullptr, "pt_BR.UTF-8@euro"), (V{"pt_BR", "pt"}));
  // A modifier names a catalogue of its own (another script), tried before the name without it.
  EXPECT_EQ(Choose("sr_RS@latin:en", "fr_FR.UTF-8"), (V{"sr@latin", "en"}));
  EXPECT_EQ(Choose(nullptr, "sr_RS.UTF-8@latin"), V{"sr@latin"});
  EXPECT_EQ(Choose("sr_RS:en", "fr_FR.UTF-8"), V{"en"});
  EXPECT_EQ(Choose("fr:en", "C"), V{});
  // "C" and "POSIX" in the list end it as "ja" does; "C.UTF-8" there is a name like others.
  EXPECT_EQ(Choose("fr:C:en", "fr_FR.UTF-8"), (V{"fr"}));
  EXPECT_EQ(Choose("POSIX:en", "fr_FR.UTF-8"), V{});
  EXPECT_EQ(Choose("C.UTF-8:en", "fr_FR.UTF-8"), (V{"en"}));
  EXPECT_EQ(i18n::ChooseLanguage([](const char* name) -> const char* {
              return std::string(name) == "LANGUAGE" ? "de:fr:en" : "fr_FR.UTF-8";
            }),
            "fr");
}

TEST_F(Fallback, EachTextComesFromTheFirstLanguageThatHasIt) {
  const std::vector<std::string_view> chain = Choose("fr:en", "fr_FR.UTF-8");
  i18n::UseLanguages(chain);
  EXPECT_EQ(i18n::CurrentLanguage(), "fr");
  EXPECT_EQ(i18n::Translate("c", "one"), "un");
  EXPECT_EQ(i18n::Translate("c", "two"), "two");
  EXPECT_EQ(i18n::Translate("c", "none"), "none");
  EXPECT_EQ(i18n::Translate("d", "one"), "one");  // the context counts in every catalogue
  EXPECT_EQ(i18n::Translate("c", "counted"), "une ligne");
  i18n::UseLanguages(Choose("pt_BR", "C.UTF-8"));
  EXPECT_EQ(i18n::Translate("c", "two"), "dois (BR)");
  EXPECT_EQ(i18n::Translate("c", "one"), "um");
  i18n::UseLanguages(Choose("fr:ja:en", "fr_FR.UTF-8"));
  EXPECT_EQ(i18n::Translate("c", "two"), "two");  // Japanese, the program's own text
  i18n::UseLanguage("");
  EXPECT_EQ(i18n::Translate("c", "one"), "one");
  EXPECT_TRUE(i18n::CurrentLanguages().empty());
}

TEST_F(Fallback, ACountedTextTakesTheFormOfTheLanguageThatHasIt) {
  struct Case {
    const char* languages;
    const char* context;
    uint64_t n;
    const char* form;
  };
  const Case kCases[] = {
      {"fr:en", "c", 0, "une ligne"},  {"fr:en", "c", 1, "une ligne"}, {"fr:en", "c", 2, "des lignes"},
      {"en", "c", 0, "lines"},         {"en", "c", 1, "a line"},       {"fr:en", "d", 0, "lines"},
      {"fr:en", "d", 1, "line"},       {"pl", "c", 1, "linia"},        {"pl", "c", 3, "linie"},
      {"pl", "c", 5, "linii"},         {"pl", "c", 22, "linie"},       {"pl", "c", 112, "linii"},
      {"fr:ja:en", "d", 1, "lonely"},  {"ja", "c", 2, "counted"},
  };
  for (const Case& c : kCases) {
    i18n::UseLanguages(Choose(c.languages, "fr_FR.UTF-8"));
    const char* id = std::string_view(c.context) == "d" ? "lonely" : "counted";
    EXPECT_EQ(i18n::TranslatePlural(c.context, id, c.n), c.form)
        << "LANGUAGE=" << c.languages << " n=" << c.n;
  }
  // A form past the forms a text has is its first, as gettext gives.
  const i18n::Message shortOne[] = {{"c", "counted", "only"}};
  const i18n::Catalogue wrong[] = {{"xx", shortOne, "n", 9}};
  i18n::UseCatalogues(wrong);
  i18n::UseLanguage("xx");
  EXPECT_EQ(i18n::TranslatePlural("c", "counted", 5), "only");
}

}  // namespace
