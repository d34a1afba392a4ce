// tile9-pocompile --font FONT_CELLS.txt TEMPLATE.pot OUT.cpp [LANG.po...]
//                 [--page PAGE_TEXTS.tsv OUT.js]: compiles gettext catalogues into the C++ table
// of i18n::BuiltInCatalogues (src/i18n/translate.h). Every file is read by gettext's own library
// and checked as `msgfmt --check` checks it (po_reader.h), so that each text is what msgfmt makes
// of it. Then every translation is checked against the template: its entry must be there
// (context and msgid, counted or not), it must fit the room the program's tables give it
// (TEMPLATE's stem with ".rooms", written by tile9-texts beside the template; in a caption "&"
// takes no room and "&&" one cell, and a caption whose Japanese marks a key marks one too), each
// character counted in the cells the built-in font's glyph takes, as tile9-fontgen's
// FONT_CELLS.txt lists them, and each of its characters must be printable ASCII or one that font
// draws. A catalogue using a script that needs shaping or runs right to left is refused whole
// (font_cells.h). A text with no room is the web page's or another the browser or the desktop
// lays out in its own fonts: neither the room nor the font applies. A catalogue's Plural-Forms
// must give one of its forms for every count. With --page, OUT.js gets the web page's texts
// (NAME, a tab, the Japanese text a line, maybe a tab and a note) in Japanese and in each
// catalogue's language, as tile9PageTexts = {"ja": {NAME: text, ...}, LANG: {...}}.
// Fuzzy and untranslated entries are left out, as msgfmt leaves them out. Each fault is
// reported on a line of its own, as FILE:LINE with the text and its width; any fault fails the
// run (exit code 1). Each output file is replaced whole or not at all.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "font_cells.h"
#include "i18n/plural.h"
#include "pocompile/po_reader.h"

namespace {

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

// The room of each text of the template, as the program's tables give it (tile9-texts ROOMS).
struct Room {
  int cells;     // -1 for none
  bool caption;  // a forms caption: "&" marks its access key
};
using Key = std::pair<std::string, std::string>;  // context and Japanese text

std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char c = field[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
  }
  return out;
}

bool ReadRooms(const std::string& path, std::map<Key, Room>& rooms) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot read (scripts/update-po.sh writes it with the template)\n";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const auto isCount = [](const std::string& f) {
      return f == "-" || (!f.empty() && f.size() < 6 && std::all_of(f.begin(), f.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c));
                          }));
    };
    if (fields.size() != 4 || !isCount(fields[0]) ||
        (fields[1] != "caption" && fields[1] != "text")) {
      std::cerr << path << ":" << number << ": not ROOM, caption or text, CONTEXT, TEXT\n";
      return false;
    }
    const Room room{fields[0] == "-" ? -1 : std::stoi(fields[0]), fields[1] == "caption"};
    rooms[{Unescape(fields[2]), Unescape(fields[3])}] = room;
  }
  return true;
}

// What a catalogue's Plural-Forms gets wrong for the first count, from 0 to 1000 (as msgfmt
// looks) and beyond in growing steps to the largest, that it gives no form: "" for none.
std::string PluralFault(const i18n::PluralForms& forms) {
  const auto check = [&](uint64_t n) -> std::string {
    const std::optional<uint64_t> form = forms.rule.Evaluate(n);
    if (!form) return "it divides by zero for n = " + std::to_string(n);
    if (*form >= static_cast<uint64_t>(forms.count)) {
      return "it gives form " + std::to_string(*form) + " for n = " + std::to_string(n) +
             ", past its nplurals=" + std::to_string(forms.count);
    }
    return "";
  };
  for (uint64_t n = 0; n <= 1000; ++n) {
    if (std::string fault = check(n); !fault.empty()) return fault;
  }
  for (uint64_t n = 1001; n < UINT64_MAX / 4; n = n * 3 + 7) {
    if (std::string fault = check(n); !fault.empty()) return fault;
  }
  return check(UINT64_MAX);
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

// Writes `text` to `path` whole or not at all: into a file beside it, synced, that then takes
// its name. A full disk or a failed write leaves the old file, or none, never half of the new.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int error = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) ok = false;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::cerr << path << ": cannot write: " << std::strerror(error ? error : errno) << "\n";
    ::unlink(temp.c_str());
  }
  return ok;
}

// Prints what reading a file found (a template's warnings are of its header, which a template
// leaves unfilled); true when it found no error.
bool ReadChecked(const std::string& path, pocompile::PoFile& file, bool isTemplate = false) {
  std::vector<std::string> errors, warnings;
  const bool ok = pocompile::ReadPo(path, file, errors, warnings);
  for (const std::string& w : isTemplate ? std::vector<std::string>() : warnings) {
    std::cerr << "warning: " << w << "\n";
  }
  for (const std::string& e : errors) std::cerr << e << "\n";
  return ok;
}

// A message's text in the generated table: its forms, a '\0' between each two.
std::string Joined(const std::vector<std::string>& forms) {
  std::string out;
  for (size_t i = 0; i < forms.size(); ++i) out += (i ? std::string(1, '\0') : "") + forms[i];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // A file grown past its size limit fails its write, as a full disk does, rather than killing.
  std::signal(SIGXFSZ, SIG_IGN);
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
  pocompile::PoFile templ;
  if (!ReadChecked(args[0], templ, true)) return 1;
  const std::string roomsPath = std::filesystem::path(args[0]).replace_extension(".rooms").string();
  std::map<Key, Room> rooms;
  if (!ReadRooms(roomsPath, rooms)) return 1;
  std::map<Key, const pocompile::PoEntry*> places;
  for (const pocompile::PoEntry& t : templ.entries) places[{t.context, t.id}] = &t;
  // A rooms file behind its template (a merge brought new texts) must not stop the build that
  // makes the program's tables anew (scripts/update-po.sh): those texts go unchecked, said in
  // one line, and the tests' check that both files are current fails until they are made again.
  std::vector<std::string> roomless;
  for (const auto& [key, entry] : places) {
    if (!rooms.count(key)) roomless.push_back("[" + key.first + "] \"" + key.second + "\"");
  }
  if (!roomless.empty()) {
    std::cerr << "warning: " << roomsPath << " has no room for " << roomless.size()
              << (roomless.size() == 1 ? " text" : " texts") << " of the template, " << roomless.front()
              << (roomless.size() > 1 ? " ..." : "")
              << ", whose room goes unchecked: scripts/update-po.sh makes the two again\n";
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
  std::vector<pocompile::PoFile> files(args.size());
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string path = args[i];
    pocompile::PoFile& file = files[i];
    if (!ReadChecked(path, file)) {
      ++faults;
      continue;
    }
    // gettext's rule where a catalogue names none: one form for 1, another for the rest.
    std::string pluralError;
    const std::string pluralValue =
        file.pluralForms.empty() ? "nplurals=2; plural=n != 1;" : file.pluralForms;
    const std::optional<i18n::PluralForms> plural = i18n::ParsePluralForms(pluralValue, pluralError);
    if (!plural) {
      std::cerr << path << ": Plural-Forms: " << pluralError << "\n";
      ++faults;
      continue;
    }
    if (const std::string fault = PluralFault(*plural); !fault.empty()) {
      std::cerr << path << ": Plural-Forms: plural=" << plural->expression << ": " << fault << "\n";
      ++faults;
      continue;
    }
    std::string refusal;
    for (const pocompile::PoEntry& e : file.entries) {
      if (e.fuzzy) continue;
      for (const std::string& form : e.forms) {
        if (refusal.empty()) refusal = font_cells::ShapedScript(Decode(form));
      }
      if (refusal.empty()) continue;
      std::cerr << path << ":" << e.line << ": " << refusal
                << ", which the screens' fixed cells cannot show: the program cannot take this "
                   "translation\n";
      ++faults;
      break;
    }
    if (!refusal.empty()) continue;
    std::vector<const pocompile::PoEntry*> kept;
    for (const pocompile::PoEntry& e : file.entries) {
      const bool untranslated = std::any_of(e.forms.begin(), e.forms.end(),
                                            [](const std::string& f) { return f.empty(); });
      if (untranslated || e.fuzzy) continue;
      const std::string where = path + ":" + std::to_string(e.line) + ": [" + e.context + "] \"" +
                                e.id + "\" -> \"" + Joined(e.forms).c_str() + "\"";
      const auto place = places.find({e.context, e.id});
      if (place == places.end()) {
        std::cerr << where << ": not in the template (scripts/update-po.sh merges it)\n";
        ++faults;
        continue;
      }
      const bool counted = !place->second->idPlural.empty();
      if (counted != !e.idPlural.empty()) {
        std::cerr << where << ": the template's text is " << (counted ? "" : "not ")
                  << "counted (scripts/update-po.sh merges it)\n";
        ++faults;
        continue;
      }
      if (counted && e.forms.size() != static_cast<size_t>(plural->count)) {
        std::cerr << where << ": has " << e.forms.size() << " forms, Plural-Forms says "
                  << plural->count << "\n";
        ++faults;
        continue;
      }
      const auto roomFound = rooms.find({e.context, e.id});
      const Room room = roomFound == rooms.end() ? Room{-1, false} : roomFound->second;
      for (const std::string& form : e.forms) {
        const std::string at = path + ":" + std::to_string(e.line) + ": [" + e.context + "] \"" +
                               e.id + "\" -> \"" + form + "\"";
        const std::u32string text = Decode(form);
        for (char32_t c : room.cells < 0 ? std::u32string() : text) {
          if (font.Has(c)) continue;
          std::cerr << at << ": character U+" << std::hex << static_cast<unsigned>(c)
                    << std::dec << " is not in the built-in font's set for translations\n";
          ++faults;
          break;
        }
        const int width = Columns(font, text, room.caption);
        if (room.cells >= 0 && width > room.cells) {
          std::cerr << at << ": takes " << width << " cells, room " << room.cells << "\n";
          ++faults;
        }
        if (room.caption && MarksAccessKey(Decode(e.id)) && !MarksAccessKey(text)) {
          std::cerr << at << ": marks no access key (\"&\" before its key)\n";
          ++faults;
        }
      }
      kept.push_back(&e);
    }
    pageTable(std::filesystem::path(path).stem().string(), [&](const std::string& japanese) {
      for (const pocompile::PoEntry* e : kept) {
        if (e->context == kPageContext && e->id == japanese) return &e->forms[0];
      }
      return static_cast<const std::string*>(nullptr);
    });
    std::sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
      return std::pair(a->context, a->id) < std::pair(b->context, b->id);
    });
    if (kept.empty()) continue;
    tables << "constexpr Message kMessages" << count << "[] = {\n";
    for (const pocompile::PoEntry* e : kept) {
      tables << "    {" << Literal(e->context) << "sv, " << Literal(e->id) << "sv, "
             << Literal(Joined(e->forms)) << "sv},\n";
    }
    tables << "};\n";
    list << "    {" << Literal(std::filesystem::path(path).stem().string()) << "sv, kMessages"
         << count << ", " << Literal(plural->expression) << "sv, " << plural->count << "},\n";
    ++count;
  }
  if (faults) {
    std::cerr << "tile9-pocompile: " << faults << (faults == 1 ? " fault" : " faults")
              << " to mend\n";
    return 1;
  }

  std::ostringstream out;
  out << "// Generated by tile9-pocompile from the po files; do not edit.\n"
         "#include \"i18n/translate.h\"\n\nnamespace i18n {\n\nnamespace {\n\n"
         "using namespace std::string_view_literals;\n\n"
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
