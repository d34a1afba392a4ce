// The report page's own texts, each named by its place, in Japanese, the program's language;
// the catalogues (po/LANG.po, context kReportContext) translate them like the screens' texts.
// "{1}", "{2}" ... stand for the figures put in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace practice {

// The catalogues' context of the report's texts.
inline constexpr std::string_view kReportContext = "practice report";

// A language as the catalogues name it: "" for Japanese, or a built-in catalogue's name ("en").
using Language = std::string_view;
inline constexpr Language kJapanese = "";
inline constexpr Language kEnglish = "en";

struct ReportText {
  const char* id;  // its place: "minutes.words"
  const char* ja;
  int count = 0;  // of a counted text, the figure ({1}, {2}...) whose number picks its form
};
std::span<const ReportText> ReportTexts();

// The code of the language for the page's lang attribute: "ja", "en", "pt-BR".
std::string LanguageCode(Language language);

// The text named `id` in `language`; asserts that the name is known. Where `language` is the
// program's current one, what its catalogue lacks comes from the languages after it.
std::string_view Text(std::string_view id, Language language);

// A day (days since 1970) as the report's pictures label it, "12月5日" or "5 Dec", and in
// full, with its year, "2026年12月5日" or "5 Dec 2026".
std::string DayLabel(int64_t day, Language language);
std::string DateLabel(int64_t day, Language language);

// Text(id) with "{1}" ... "{n}" replaced by `args` in turn; asserts that the text is not
// counted.
std::string Format(std::string_view id, Language language,
                   std::initializer_list<std::string> args);

// The same for a counted text, in the form that `language`'s plural rule gives `count`, the
// number of its counting figure; asserts that the text is counted.
std::string FormatCounted(std::string_view id, Language language, uint64_t count,
                          std::initializer_list<std::string> args);

}  // namespace practice
