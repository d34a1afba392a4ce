// The report page's own texts, Japanese and English side by side, each with a name that says
// its place. "{1}", "{2}" ... stand for the figures put in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace practice {

enum class Language { kJapanese, kEnglish };

// The language of the report: as gettext chooses a program's language from LC_ALL, LC_MESSAGES
// and LANG (the first set and not empty), and within that from the list in LANGUAGE; the "C"
// and "POSIX" locales and any language without texts give Japanese, the program's own.
Language ChooseLanguage(const char* language, const char* lcAll, const char* lcMessages,
                        const char* lang);
// The same from the process's environment.
Language LanguageFromEnvironment();
// A browser's language tags in its order of preference, separated by commas ("en-GB,ja").
Language LanguageFromTags(std::string_view tags);

// The code of the language for the page's lang attribute: "ja", "en".
const char* LanguageCode(Language language);

// The text named `id` in `language`; asserts that the name is known.
std::string_view Text(std::string_view id, Language language);

// Text(id) with "{1}" ... "{n}" replaced by `args` in turn.
std::string Format(std::string_view id, Language language,
                   std::initializer_list<std::string> args);

}  // namespace practice
