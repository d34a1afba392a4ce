// The translation layer: the program's texts are Japanese, and every text a screen shows passes
// through Translate with a context (the screen or form it belongs to). With Japanese chosen (the
// default) Translate gives back its own argument, so the Japanese screens are the program's own;
// with other languages it gives, message by message as gettext does, the text of the first of
// their catalogues built into the program (po/LANG.po compiled by the build) that has it, or the
// Japanese text when none has.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace i18n {

// One translated text: msgctxt, msgid and msgstr of a catalogue entry. A counted text's
// msgstr[0], msgstr[1] ... follow each other in `text`, each ended by a '\0' but the last.
struct Message {
  std::string_view context, id, text;
};

// A language's catalogue, its messages sorted by (context, id) in byte order.
struct Catalogue {
  std::string_view language;  // the po file's name: "en", "pt_BR"
  std::span<const Message> messages;
  // Its Plural-Forms: the C expression that picks a counted text's form for n
  // (i18n/plural.h), checked by the build, and the number of forms.
  std::string_view plural = "n != 1";
  int forms = 2;
};

// The catalogues compiled into the program (generated from po/*.po).
std::span<const Catalogue> BuiltInCatalogues();

// The catalogues that the functions below look among: BuiltInCatalogues() unless a test gives
// others (and the Japanese alone to use). Their names must outlive their use.
void UseCatalogues(std::span<const Catalogue> catalogues);

// The languages gettext programs would choose from the locale variables, read through `env`
// (which returns nullptr for an unset variable): the locale is the first set, non-empty one of
// LC_ALL, LC_MESSAGES and LANG; unless it is "C" or "POSIX", a set LANGUAGE (a colon-separated
// list) is taken instead of it. Each name is tried without its codeset, whole ("sr_RS@latin")
// and as its language alone ("sr@latin"), then so without its modifier ("sr_RS", "sr"). The result lists the built-in catalogues found
// so, in order and each once, up to a name of Japanese ("ja"), the program's own language, or
// "C" or "POSIX", either of which ends it; empty for Japanese alone.
std::vector<std::string_view> ChooseLanguages(const std::function<const char*(const char*)>& env);
// Whether a name of Japanese ("ja", "ja_JP.UTF-8" in the locale or LANGUAGE) ends them, so
// that Japanese is chosen by name for what their catalogues lack, not by default (no locale,
// "C", "POSIX", or no catalogue for the names).
bool NamesJapanese(const std::function<const char*(const char*)>& env);
// The first of them, or "" for Japanese.
std::string_view ChooseLanguage(const std::function<const char*(const char*)>& env);
// The same from the process's environment.
std::vector<std::string_view> ChooseLanguagesFromEnvironment();
std::string_view ChooseLanguageFromEnvironment();

// Makes `languages` (built-in catalogues' names; none for Japanese) the languages of every
// later Translate, the first before the others.
void UseLanguages(std::span<const std::string_view> languages);
// The same for one language, "" for Japanese.
void UseLanguage(std::string_view language);
std::span<const std::string_view> CurrentLanguages();
// The first of them, or "" for Japanese.
std::string_view CurrentLanguage();

// `id` in the current languages: the text for (context, id) of the first of their catalogues
// that has it (a counted text's first form), or `id` itself.
std::string_view Translate(std::string_view context, std::string_view id);

// A counted text ("{1} line was cut off" / "{1} lines were cut off") for the count `n` in the
// current languages: of the first catalogue that has it, the form its Plural-Forms choose for
// `n`, or `id` itself, the program's one Japanese form, when no catalogue of the current
// languages has it.
std::string_view TranslatePlural(std::string_view context, std::string_view id, uint64_t n);

}  // namespace i18n
