// The translation layer: the program's texts are Japanese, and every text a screen shows passes
// through Translate with a context (the screen or form it belongs to). With Japanese chosen (the
// default) Translate gives back its own argument, so the Japanese screens are the program's own;
// with another language it gives that language's text from a catalogue built into the program
// (po/LANG.po compiled by the build), or the Japanese text when the catalogue has none.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace i18n {

// One translated text: msgctxt, msgid and msgstr of a catalogue entry.
struct Message {
  std::string_view context, id, text;
};

// A language's catalogue, its messages sorted by (context, id) in byte order.
struct Catalogue {
  std::string_view language;  // the po file's name: "en", "pt_BR"
  std::span<const Message> messages;
};

// The catalogues compiled into the program (generated from po/*.po).
std::span<const Catalogue> BuiltInCatalogues();

// The language gettext programs would choose from the locale variables, read through `env`
// (which returns nullptr for an unset variable): the locale is the first set, non-empty one of
// LC_ALL, LC_MESSAGES and LANG; unless it is "C" or "POSIX", a set LANGUAGE (a colon-separated
// list) is taken instead of it. Each name is tried whole without its codeset and modifier ("en_US"), then as
// its language alone ("en"). The result is the first with a built-in catalogue, or "" for
// Japanese, which is also what a name of Japanese ("ja") or no match gives.
std::string_view ChooseLanguage(const std::function<const char*(const char*)>& env);
// The same from the process's environment.
std::string_view ChooseLanguageFromEnvironment();

// Makes `language` ("" or a built-in catalogue's name) the language of every later Translate.
void UseLanguage(std::string_view language);
std::string_view CurrentLanguage();

// `id` in the current language: the catalogue's text for (context, id), or `id` itself.
std::string_view Translate(std::string_view context, std::string_view id);

// A counted text ("{1} line was cut off" / "{1} lines were cut off") for the count `n` in the
// current language: the catalogue's form that its Plural-Forms choose for `n`, or `id` itself,
// the program's one Japanese form, when no catalogue of the current languages has it.
std::string_view TranslatePlural(std::string_view context, std::string_view id, uint64_t n);

}  // namespace i18n
