#include "i18n/translate.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

namespace i18n {

namespace {

const Catalogue* current = nullptr;

const Catalogue* FindCatalogue(std::string_view language) {
  for (const Catalogue& c : BuiltInCatalogues()) {
    if (c.language == language) return &c;
  }
  return nullptr;
}

// The catalogue for one locale name ("en_US.UTF-8@euro"): "", or the catalogue's name.
const Catalogue* CatalogueFor(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty()) return nullptr;
  if (const Catalogue* c = FindCatalogue(name)) return c;
  const size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return nullptr;
  return FindCatalogue(name.substr(0, underscore));
}

bool IsJapanese(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@_"));
  return name == "ja";
}

}  // namespace

std::string_view ChooseLanguage(const std::function<const char*(const char*)>& env) {
  auto value = [&](const char* variable) -> std::string_view {
    const char* v = env(variable);
    return v ? v : "";
  };
  std::string_view locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(variable);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  std::string names(value("LANGUAGE"));
  if (names.empty()) names = locale;
  for (size_t start = 0; start < names.size();) {
    const size_t end = std::min(names.find(':', start), names.size());
    const std::string_view name = std::string_view(names).substr(start, end - start);
    if (IsJapanese(name)) return "";
    if (const Catalogue* c = CatalogueFor(name)) return c->language;
    start = end + 1;
  }
  return "";
}

std::string_view ChooseLanguageFromEnvironment() {
  return ChooseLanguage([](const char* variable) { return std::getenv(variable); });
}

void UseLanguage(std::string_view language) {
  if (language.empty()) {
    current = nullptr;
    return;
  }
  current = FindCatalogue(language);
  assert(current && "UseLanguage takes \"\" or a built-in catalogue's name");
}

std::string_view CurrentLanguage() { return current ? current->language : ""; }

std::string_view Translate(std::string_view context, std::string_view id) {
  if (!current) return id;
  const auto less = [](const Message& m, std::pair<std::string_view, std::string_view> key) {
    return std::pair(m.context, m.id) < key;
  };
  const auto key = std::pair(context, id);
  const auto it = std::lower_bound(current->messages.begin(), current->messages.end(), key, less);
  if (it == current->messages.end() || it->context != context || it->id != id) return id;
  return it->text;
}

std::string_view TranslatePlural(std::string_view context, std::string_view id, uint64_t n) {
  (void)n;  // until the catalogues carry plural forms, every count takes the one form
  return Translate(context, id);
}

}  // namespace i18n
