// tile9-pocompile TEMPLATE.pot OUT.cpp [LANG.po...]: compiles gettext catalogues into the C++
// table of i18n::BuiltInCatalogues (src/i18n/translate.h), after checking every translation
// against the template: its entry must be there (context and Japanese text), it must fit the
// room the template's comment gives ("room N cells"; in a caption, whose comment names the
// access key, "&" takes no room and "&&" one cell), and each of its characters must be
// printable ASCII or one the template's own texts use, so that the built-in font has it.
// Fuzzy and untranslated entries are left out, as msgfmt leaves them out. Each fault is
// reported as FILE:LINE with the text and its width; any fault fails the run (exit code 1).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string context, id, text;
  std::string comments;  // the extracted comments ("#."), joined
  bool fuzzy = false;
  int line = 0;  // of its msgid
};

std::string Unquote(const std::string& s, bool& ok) {
  std::string out;
  const size_t open = s.find('"');
  const size_t close = s.rfind('"');
  ok = open != std::string::npos && close > open;
  if (!ok) return out;
  for (size_t i = open + 1; i < close; ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= close) {
      ok = false;
      return out;
    }
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: out += s[i]; break;
    }
  }
  return out;
}

// Reads a po or pot file; false (with a message) when it cannot be read or parsed.
bool ReadPo(const std::string& path, std::vector<Entry>& entries) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot read\n";
    return false;
  }
  Entry e;
  std::string* field = nullptr;
  bool started = false;
  auto finish = [&] {
    if (started) entries.push_back(e);
    e = Entry{};
    field = nullptr;
    started = false;
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool ok = true;
    if (line.rfind("#~", 0) == 0) continue;  // obsolete
    if (line.rfind("#", 0) == 0 || line.empty()) {
      if (field == &e.text) finish();
      if (line.rfind("#.", 0) == 0) e.comments += line.substr(2) + "\n";
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) e.fuzzy = true;
      continue;
    }
    if (line.rfind("msgctxt ", 0) == 0) {
      if (field == &e.text) finish();
      field = &e.context;
      started = true;
      *field = Unquote(line.substr(7), ok);
    } else if (line.rfind("msgid ", 0) == 0) {
      if (field == &e.text) finish();
      field = &e.id;
      started = true;
      e.line = number;
      *field = Unquote(line.substr(5), ok);
    } else if (line.rfind("msgstr ", 0) == 0 && field) {
      field = &e.text;
      *field = Unquote(line.substr(6), ok);
    } else if (line[0] == '"' && field) {
      *field += Unquote(line, ok);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << path << ":" << number << ": cannot read this line: " << line << "\n";
      return false;
    }
  }
  finish();
  return true;
}

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out += cp;
    i += length;
  }
  return out;
}

// Screen columns, as the text plane counts them: ASCII and half-width katakana one, the rest two.
int Columns(const std::u32string& text, bool caption) {
  int columns = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (caption && text[i] == U'&') {
      if (i + 1 < text.size() && text[i + 1] == U'&') ++i, ++columns;
      continue;
    }
    columns += (text[i] < 0x80 || (text[i] >= 0xFF61 && text[i] <= 0xFF9F)) ? 1 : 2;
  }
  return columns;
}

int Room(const std::string& comments) {
  const size_t at = comments.find("room ");
  if (at == std::string::npos) return -1;
  return std::atoi(comments.c_str() + at + 5);
}

std::string Literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tile9-pocompile TEMPLATE.pot OUT.cpp [LANG.po...]\n";
    return 2;
  }
  std::vector<Entry> templ;
  if (!ReadPo(argv[1], templ)) return 1;
  std::map<std::pair<std::string, std::string>, const Entry*> places;
  std::set<char32_t> fontChars;
  for (const Entry& t : templ) {
    if (t.id.empty()) continue;  // the header
    places[{t.context, t.id}] = &t;
    for (char32_t c : Decode(t.id)) fontChars.insert(c);
  }

  int faults = 0;
  std::ostringstream tables, list;
  int count = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string path = argv[i];
    std::vector<Entry> entries;
    if (!ReadPo(path, entries)) return 1;
    std::vector<const Entry*> kept;
    for (const Entry& e : entries) {
      if (e.id.empty() || e.text.empty() || e.fuzzy) continue;
      const std::string where = path + ":" + std::to_string(e.line) + ": [" + e.context + "] \"" +
                                e.id + "\" -> \"" + e.text + "\"";
      const auto place = places.find({e.context, e.id});
      if (place == places.end()) {
        std::cerr << where << ": not in the template (scripts/update-po.sh merges it)\n";
        ++faults;
        continue;
      }
      const std::u32string text = Decode(e.text);
      for (char32_t c : text) {
        if ((c >= 0x20 && c < 0x7F) || fontChars.count(c)) continue;
        std::cerr << where << ": character U+" << std::hex << static_cast<unsigned>(c)
                  << std::dec << " is not in the built-in font's set for translations\n";
        ++faults;
        break;
      }
      const std::string& comments = place->second->comments;
      const int room = Room(comments);
      const int width = Columns(text, comments.find("access key") != std::string::npos);
      if (room >= 0 && width > room) {
        std::cerr << where << ": takes " << width << " cells, room " << room << "\n";
        ++faults;
      }
      kept.push_back(&e);
    }
    std::sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) {
      return std::pair(a->context, a->id) < std::pair(b->context, b->id);
    });
    if (kept.empty()) continue;
    tables << "constexpr Message kMessages" << count << "[] = {\n";
    for (const Entry* e : kept) {
      tables << "    {" << Literal(e->context) << ", " << Literal(e->id) << ", "
             << Literal(e->text) << "},\n";
    }
    tables << "};\n";
    list << "    {" << Literal(std::filesystem::path(path).stem().string()) << ", kMessages"
         << count << "},\n";
    ++count;
  }
  if (faults) {
    std::cerr << "tile9-pocompile: " << faults << " translation(s) to fix\n";
    return 1;
  }

  std::ostringstream out;
  out << "// Generated by tile9-pocompile from the po files; do not edit.\n"
         "#include \"i18n/translate.h\"\n\nnamespace i18n {\n\nnamespace {\n\n"
      << tables.str();
  if (count) out << "constexpr Catalogue kCatalogues[] = {\n" << list.str() << "};\n";
  out << "\n}  // namespace\n\nstd::span<const Catalogue> BuiltInCatalogues() { return "
      << (count ? "kCatalogues" : "{}") << "; }\n\n}  // namespace i18n\n";
  const std::string text = out.str();
  std::ofstream file(argv[2]);
  file << text;
  if (!file.flush()) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
