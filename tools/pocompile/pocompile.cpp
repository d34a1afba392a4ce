// tile9-pocompile --font FONT_CELLS.txt TEMPLATE.pot OUT.cpp [LANG.po...]
//                 [--page PAGE_TEXTS.tsv OUT.js]: compiles
// gettext catalogues into the C++ table of i18n::BuiltInCatalogues (src/i18n/translate.h),
// after checking every translation against the template: its entry must be there (context and
// Japanese text), it must fit the room the template's comment gives ("room N cells"; in a
// caption, whose comment names the access key, "&" takes no room and "&&" one cell; a caption
// whose Japanese marks a key marks one too, each character counted in the cells the built-in
// font's glyph takes, as tile9-fontgen's FONT_CELLS.txt lists them), and each of its characters
// must be printable ASCII or one that font draws. A catalogue using a script that needs
// shaping or runs right to left is refused whole (font_cells.h). A text with no room in its
// comment is the web page's, which the browser lays out in its own fonts: neither the room nor
// the font applies. With --page, OUT.js gets the web page's
// texts (NAME, a tab, the Japanese text a line, maybe a tab and a note) in Japanese and in each catalogue's language,
// as tile9PageTexts = {"ja": {NAME: text, ...}, LANG: {...}}.
// Fuzzy and untranslated entries are left out, as msgfmt leaves them out. Each fault is
// reported as FILE:LINE with the text and its width; any fault fails the run (exit code 1).
#include <algorithm>
#include <cctype>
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

#include "font_cells.h"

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

// Screen columns, as the text plane counts them.
int Columns(const font_cells::FontCells& font, const std::u32string& text, bool caption) {
  int columns = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (caption && text[i] == U'&') {
      if (i + 1 < text.size() && text[i + 1] == U'&') ++i, ++columns;
      continue;
    }
    columns += font.Columns(text[i]);
  }
  return columns;
}

// Whether a caption marks an access key: an "&" that is not half of "&&".
bool MarksAccessKey(const std::u32string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') continue;
    if (i + 1 < text.size() && text[i + 1] == U'&') {
      ++i;
      continue;
    }
    return i + 1 < text.size();
  }
  return false;
}

// The room in "room N cells", or -1 when the comment gives none.
int Room(const std::string& comments) {
  const size_t at = comments.find("room ");
  if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(comments[at + 5]))) {
    return -1;
  }
  return std::atoi(comments.c_str() + at + 5);
}

// A JavaScript string literal, ASCII only.
std::string JsLiteral(const std::string& s) {
  std::string out = "\"";
  for (char32_t c : Decode(s)) {
    char escape[16];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      const char32_t v = c - 0x10000;
      std::snprintf(escape, sizeof escape, "\\u%04x\\u%04x", static_cast<unsigned>(0xD800 + (v >> 10)),
                    static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
      out += escape;
    }
  }
  return out + "\"";
}

// The web page's texts: NAME, a tab, the Japanese text a line; "#" lines are comments.
bool ReadPageTexts(const std::string& path, std::vector<std::pair<std::string, std::string>>& texts) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot read\n";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
      std::cerr << path << ":" << number << ": not NAME, a tab, a text\n";
      return false;
    }
    const size_t noteTab = line.find('\t', tab + 1);  // a note for the translator follows
    texts.emplace_back(line.substr(0, tab), line.substr(tab + 1, noteTab - tab - 1));
  }
  return true;
}

// The context of the web page's texts in the catalogues.
constexpr char kPageContext[] = "web page";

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

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  if (!file.flush()) {
    std::cerr << path << ": cannot write\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string pageTextsPath, pageJsPath, fontPath;
  if (args.size() >= 2 && args[0] == "--font") {
    fontPath = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--page" && i + 2 < args.size()) {
      pageTextsPath = args[i + 1];
      pageJsPath = args[i + 2];
      args.erase(args.begin() + i, args.begin() + i + 3);
      break;
    }
  }
  if (args.size() < 2 || fontPath.empty()) {
    std::cerr << "usage: tile9-pocompile --font FONT_CELLS.txt TEMPLATE.pot OUT.cpp [LANG.po...] "
                 "[--page PAGE_TEXTS.tsv OUT.js]\n";
    return 2;
  }
  font_cells::FontCells font;
  if (std::string error; !font.Read(fontPath, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::vector<Entry> templ;
  if (!ReadPo(args[0], templ)) return 1;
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
  std::vector<std::pair<std::string, std::string>> pageTexts;
  if (!pageTextsPath.empty() && !ReadPageTexts(pageTextsPath, pageTexts)) return 1;
  std::ostringstream pageJs;
  const auto pageTable = [&](const std::string& language, const auto& text) {
    pageJs << "  " << JsLiteral(language) << ": {\n";
    for (const auto& [name, japanese] : pageTexts) {
      const std::string* t = text(japanese);
      if (t) pageJs << "    " << JsLiteral(name) << ": " << JsLiteral(*t) << ",\n";
    }
    pageJs << "  },\n";
  };
  pageTable("ja", [](const std::string& japanese) { return &japanese; });
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string path = args[i];
    std::vector<Entry> entries;
    if (!ReadPo(path, entries)) return 1;
    std::string refusal;
    for (const Entry& e : entries) {
      if (e.id.empty() || e.text.empty() || e.fuzzy) continue;
      refusal = font_cells::ShapedScript(Decode(e.text));
      if (refusal.empty()) continue;
      std::cerr << path << ":" << e.line << ": " << refusal
                << ", which the screens' fixed cells cannot show: the program cannot take this "
                   "translation\n";
      ++faults;
      break;
    }
    if (!refusal.empty()) continue;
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
      const std::string& comments = place->second->comments;
      const int room = Room(comments);
      const std::u32string text = Decode(e.text);
      for (char32_t c : room < 0 ? std::u32string() : text) {
        if ((c >= 0x20 && c < 0x7F) || fontChars.count(c) || font.Has(c)) continue;
        std::cerr << where << ": character U+" << std::hex << static_cast<unsigned>(c)
                  << std::dec << " is not in the built-in font's set for translations\n";
        ++faults;
        break;
      }
      const bool caption = comments.find("access key") != std::string::npos;
      const int width = Columns(font, text, caption);
      if (room >= 0 && width > room) {
        std::cerr << where << ": takes " << width << " cells, room " << room << "\n";
        ++faults;
      }
      if (caption && MarksAccessKey(Decode(e.id)) && !MarksAccessKey(text)) {
        std::cerr << where << ": marks no access key (\"&\" before its key)\n";
        ++faults;
      }
      kept.push_back(&e);
    }
    pageTable(std::filesystem::path(path).stem().string(), [&](const std::string& japanese) {
      for (const Entry* e : kept) {
        if (e->context == kPageContext && e->id == japanese) return &e->text;
      }
      return static_cast<const std::string*>(nullptr);
    });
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
  if (!WriteFile(args[1], text)) return 1;
  if (!pageJsPath.empty() &&
      !WriteFile(pageJsPath, "// Generated by tile9-pocompile: the web page's texts by language.\n"
                             "var tile9PageTexts = {\n" + pageJs.str() + "};\n")) {
    return 1;
  }
  return 0;
}
