#include "i18n/translate.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "i18n/plural.h"

namespace i18n {

namespace {

// The current languages' catalogues and names, the first before the others.
std::vector<const Catalogue*> current;
std::vector<std::string_view> currentNames;

// The catalogues looked among, BuiltInCatalogues() until UseCatalogues gives others.
std::span<const Catalogue>& Catalogues() {
  static std::span<const Catalogue> catalogues = BuiltInCatalogues();
  return catalogues;
}

const Catalogue* FindCatalogue(std::string_view language) {
  for (const Catalogue& c : Catalogues()) {
    if (c.language == language) return &c;
  }
  return nullptr;
}

// The catalogues for one locale name ("sr_RS.UTF-8@latin"), in gettext's order: with its
// modifier the whole name's ("sr_RS@latin") and its language's ("sr@latin"), then without it
// the whole name's ("sr_RS") and its language's ("sr"), as far as they are built in.
std::vector<const Catalogue*> CataloguesFor(std::string_view name) {
  std::vector<const Catalogue*> found;
  const size_t at = name.find('@');
  const std::string modifier(at == std::string_view::npos ? "" : name.substr(at));
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty()) return found;
  const std::string_view language = name.substr(0, name.find('_'));
  std::vector<std::string> names;
  if (!modifier.empty()) names = {std::string(name) + modifier, std::string(language) + modifier};
  names.insert(names.end(), {std::string(name), std::string(language)});
  for (const std::string& n : names) {
    const Catalogue* c = FindCatalogue(n);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  }
  return found;
}

// The message (context, id) of a catalogue, or nullptr.
const Message* Find(const Catalogue& catalogue, std::string_view context, std::string_view id) {
  const auto less = [](const Message& m, std::pair<std::string_view, std::string_view> key) {
    return std::pair(m.context, m.id) < key;
  };
  const auto key = std::pair(context, id);
  const auto it = std::lower_bound(catalogue.messages.begin(), catalogue.messages.end(), key, less);
  if (it == catalogue.messages.end() || it->context != context || it->id != id) return nullptr;
  return &*it;
}

// Form `index` of a message's text ('\0' between forms); the first where it has no such form.
std::string_view Form(std::string_view text, uint64_t index) {
  size_t start = 0;
  for (uint64_t i = 0; i < index; ++i) {
    const size_t end = text.find('\0', start);
    if (end == std::string_view::npos) return Form(text, 0);
    start = end + 1;
  }
  return text.substr(start, text.find('\0', start) - start);
}

bool IsJapanese(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@_"));
  return name == "ja";
}

}  // namespace

void UseCatalogues(std::span<const Catalogue> given) {
  Catalogues() = given;
  UseLanguages({});
}

namespace {

// ChooseLanguages, and in `japanese` whether a Japanese name ended the list.
std::vector<std::string_view> Chosen(const std::function<const char*(const char*)>& env,
                                     bool& japanese) {
  auto value = [&](const char* variable) -> std::string_view {
    const char* v = env(variable);
    return v ? v : "";
  };
  japanese = false;
  std::string_view locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(variable);
    if (!locale.empty()) break;
  }
  std::vector<std::string_view> languages;
  if (locale.empty() || locale == "C" || locale == "POSIX") return languages;
  std::string names(value("LANGUAGE"));
  if (names.empty()) names = locale;
  for (size_t start = 0; start < names.size();) {
    const size_t end = std::min(names.find(':', start), names.size());
    const std::string_view name = std::string_view(names).substr(start, end - start);
    // The program's texts are Japanese: past a Japanese name no catalogue is looked at; nor,
    // as gettext does, past "C" or "POSIX", which name the program's own texts.
    if (IsJapanese(name)) {
      japanese = true;
      break;
    }
    if (name == "C" || name == "POSIX") break;
    for (const Catalogue* c : CataloguesFor(name)) {
      if (std::find(languages.begin(), languages.end(), c->language) == languages.end()) {
        languages.push_back(c->language);
      }
    }
    start = end + 1;
  }
  return languages;
}

}  // namespace

std::vector<std::string_view> ChooseLanguages(const std::function<const char*(const char*)>& env) {
  bool japanese = false;
  return Chosen(env, japanese);
}

bool NamesJapanese(const std::function<const char*(const char*)>& env) {
  bool japanese = false;
  Chosen(env, japanese);
  return japanese;
}

std::string_view ChooseLanguage(const std::function<const char*(const char*)>& env) {
  const std::vector<std::string_view> languages = ChooseLanguages(env);
  return languages.empty() ? "" : languages.front();
}

std::vector<std::string_view> ChooseLanguagesFromEnvironment() {
  return ChooseLanguages([](const char* variable) { return std::getenv(variable); });
}

std::string_view ChooseLanguageFromEnvironment() {
  return ChooseLanguage([](const char* variable) { return std::getenv(variable); });
}

void UseLanguages(std::span<const std::string_view> languages) {
  std::vector<const Catalogue*> catalogues;
  std::vector<std::string_view> names;
  for (std::string_view language : languages) {
    const Catalogue* c = FindCatalogue(language);
    assert(c && "UseLanguages takes built-in catalogues' names");
    if (!c) continue;
    catalogues.push_back(c);
    names.push_back(c->language);
  }
  current = std::move(catalogues);
  currentNames = std::move(names);
}

void UseLanguage(std::string_view language) {
  if (language.empty()) {
    UseLanguages({});
    return;
  }
  assert(FindCatalogue(language) && "UseLanguage takes \"\" or a built-in catalogue's name");
  UseLanguages(std::span(&language, 1));
}

std::span<const std::string_view> CurrentLanguages() { return currentNames; }

std::string_view CurrentLanguage() { return current.empty() ? "" : current.front()->language; }

std::string_view Translate(std::string_view context, std::string_view id) {
  for (const Catalogue* c : current) {
    if (const Message* m = Find(*c, context, id)) return Form(m->text, 0);
  }
  return id;
}

std::string_view TranslatePlural(std::string_view context, std::string_view id, uint64_t n) {
  for (const Catalogue* c : current) {
    const Message* m = Find(*c, context, id);
    if (!m) continue;
    // The build checked the rule; one that still gives no form here takes the first, as
    // gettext does.
    std::string error;
    const std::optional<PluralRule> rule = PluralRule::Parse(c->plural, error);
    assert(rule && "a catalogue's plural rule the build let through");
    const std::optional<uint64_t> form = rule ? rule->Evaluate(n) : std::nullopt;
    return Form(m->text, form && *form < static_cast<uint64_t>(c->forms) ? *form : 0);
  }
  return id;
}

}  // namespace i18n
