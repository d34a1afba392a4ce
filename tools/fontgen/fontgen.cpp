// tile9-fontgen KANJI.bdf ROMAN.bdf FALLBACK.hex UNIFONT.hex OUT.cpp CELLS.txt: builds the
// built-in 16-dot font.
//
// The glyphs come from two BDF fonts drawn in the style of the Japanese terminals of the PC-98's
// time: KANJI holds the JIS X 0208 set (ENCODING = the JIS code, 0x2121-0x7E7E), ROMAN the
// JIS X 0201 set (ASCII 0x20-0x7E and half-width katakana 0xA1-0xDF). JIS codes become Unicode
// through EUC-JP, taking both the plain and the Microsoft mapping of each code, so that − and
// － (or 〜 and ～) show the same glyph. Characters of the PC-98's own character set that JIS
// lacks (the NEC special rows: ① ② ③ …), that is every other BMP character that code page 932
// encodes in two bytes, come from the unifont hex font FALLBACK (its Japanese set).
//
// For the translations, the scripts that fit a grid of cells without shaping come on top from
// UNIFONT (the plain set, whose ideographs are drawn the Chinese way), for the characters the
// fonts above lack: Latin with every accent, Greek, Cyrillic, the Hangul syllables and the CJK
// ideographs of everyday Chinese (GB 2312's for simplified, Big5's first level for traditional:
// the whole block would double the program's size). Each takes one cell or two as its glyph is
// 8 or 16 pixels wide; a glyph of the other width there is unifont's box for an unassigned or
// invisible code point, and is left out.
//
// Each glyph becomes 16 rows of 16 bits, bit 15 leftmost: one-cell characters in bits 15-8;
// an 8-wide fallback glyph of a two-column character centred (shifted right by 4 pixels).
// OUT.cpp holds the glyphs and the runs of one-cell characters (platform/font_data.h); CELLS.txt
// lists every character with a glyph and its cells, for the translations' check.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::array<uint16_t, 16>;

struct Glyph {
  Rows rows;
  int cells;  // screen columns: 1 or 2
};

// The blocks taken from the plain unifont, each character of it in `cells` columns.
struct Block {
  uint32_t first, last;
  int cells;
  bool everyday = false;  // only the ideographs of everyday Chinese (EverydayHanzi)
};
constexpr Block kBlocks[] = {
    {0x00A0, 0x00FF, 1},  // Latin-1 Supplement
    {0x0100, 0x017F, 1},  // Latin Extended-A
    {0x0180, 0x024F, 1},  // Latin Extended-B
    {0x0370, 0x03FF, 1},  // Greek and Coptic
    {0x0400, 0x0482, 1},  // Cyrillic, but for its combining marks 0483-0489
    {0x048A, 0x04FF, 1},
    {0x1E00, 0x1EFF, 1},  // Latin Extended Additional (Vietnamese)
    {0x4E00, 0x9FFF, 2, true},  // CJK Unified Ideographs
    {0xAC00, 0xD7A3, 2},  // Hangul Syllables
};

struct Failure {
  std::string message;
};

bool IsHalfWidth(uint32_t cp) { return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xFF61 && cp <= 0xFF9F); }

// One iconv conversion direction; throws Failure when the C library lacks it.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw Failure{std::string("iconv cannot convert from ") + from + " to " + to + ": " +
                    std::strerror(errno)};
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The converted bytes, or nullopt when `in` has no mapping.
  std::optional<std::string> operator()(const std::string& in) {
    std::string buf = in;
    char out[16];
    char* inp = buf.data();
    char* outp = out;
    size_t inleft = buf.size(), outleft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    if (iconv(cd_, &inp, &inleft, &outp, &outleft) == size_t(-1) || inleft != 0) return std::nullopt;
    return std::string(out, sizeof out - outleft);
  }

 private:
  iconv_t cd_;
};

// The one code point that UTF-32LE bytes hold, or nullopt.
std::optional<uint32_t> SingleCodePoint(const std::optional<std::string>& utf32) {
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  uint32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<unsigned char>((*utf32)[i]);
  return cp;
}

// The BMP characters that code page 932 encodes in two bytes: the PC-98's double-byte set.
std::vector<bool> DoubleByteChars() {
  std::vector<bool> set(0x10000, false);
  Converter toCp932("CP932", "UTF-32LE");
  for (uint32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates
    if (cp >= 0xE000 && cp <= 0xF8FF) continue;  // the user-defined rows map to private use
    const std::string in = {char(cp & 0xFF), char((cp >> 8) & 0xFF), 0, 0};
    const std::optional<std::string> out = toCp932(in);
    if (out && out->size() == 2) set[cp] = true;
  }
  return set;
}

// The ideographs of everyday Chinese: those of GB 2312 (simplified) and of Big5's first level,
// the characters in common use (traditional, rows A4-C6).
std::vector<bool> EverydayHanzi() {
  std::vector<bool> set(0x10000, false);
  Converter toGb("GB2312", "UTF-32LE");
  Converter toBig5("BIG5", "UTF-32LE");
  for (uint32_t cp = 0x4E00; cp <= 0x9FFF; ++cp) {
    const std::string in = {char(cp & 0xFF), char((cp >> 8) & 0xFF), 0, 0};
    const std::optional<std::string> gb = toGb(in), big5 = toBig5(in);
    unsigned code = 0;
    if (big5 && big5->size() == 2) {
      code = static_cast<unsigned char>((*big5)[0]) << 8 | static_cast<unsigned char>((*big5)[1]);
    }
    set[cp] = (gb && gb->size() == 2) || (code >= 0xA440 && code <= 0xC67E);
  }
  return set;
}

// The EUC-JP bytes of a code of a BDF font of the given JIS set; empty when the code is none.
std::string EucBytes(unsigned code, bool kanji) {
  if (kanji) {
    const unsigned hi = code >> 8, lo = code & 0xFF;
    if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) return {};
    return {char(hi | 0x80), char(lo | 0x80)};
  }
  if (code >= 0x20 && code <= 0x7E) return {char(code)};
  if (code >= 0xA1 && code <= 0xDF) return {char(0x8E), char(code)};  // half-width katakana
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A run of hex digits as a number; nullopt for anything else.
std::optional<uint32_t> ParseHex(const std::string& text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + d;
  }
  return v;
}

std::ifstream OpenFont(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure{"cannot read font " + path + ": " + std::strerror(errno)};
  return in;
}

// Reads a BDF font of 16-pixel cells: glyphs by ENCODING, each placed in its cell from the
// font's ascent and the glyph's bounding box. Glyphs must fit `cellWidth` pixels.
std::map<unsigned, Rows> ReadBdf(const std::string& path, int cellWidth) {
  std::ifstream in = OpenFont(path);
  std::map<unsigned, Rows> glyphs;
  int ascent = -1, descent = -1;
  int lineNo = 0;
  auto fail = [&](const std::string& what) { return Failure{path + ":" + std::to_string(lineNo) + ": " + what}; };

  std::string line;
  long encoding = -1;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  bool inBitmap = false;
  int bitmapRow = 0;
  Rows rows{};
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        if (bitmapRow != h) throw fail("bitmap has " + std::to_string(bitmapRow) + " rows, BBX says " + std::to_string(h));
        if (encoding >= 0) glyphs[static_cast<unsigned>(encoding)] = rows;
        inBitmap = false;
        continue;
      }
      const std::optional<uint32_t> bits = ParseHex(key);
      const int bytes = (w + 7) / 8;
      if (!bits || static_cast<int>(key.size()) != 2 * bytes) throw fail("not a bitmap row");
      const int y = ascent - (yoff + h) + bitmapRow++;
      if (y < 0 || y >= 16) {
        if (*bits != 0) throw fail("glyph reaches outside the 16-pixel cell");
        continue;
      }
      // Left-aligned in `bytes` bytes; shifted to bit 15 and then right by the x offset.
      const uint32_t aligned = *bits << (32 - 8 * bytes) >> xoff;
      if (aligned & (0xFFFFFFFFu >> cellWidth)) throw fail("glyph wider than its cell");
      rows[y] = static_cast<uint16_t>(aligned >> 16);
      continue;
    }
    if (key == "FONT_ASCENT") {
      words >> ascent;
    } else if (key == "FONT_DESCENT") {
      words >> descent;
    } else if (key == "STARTCHAR") {
      encoding = -1;
      w = h = xoff = yoff = 0;
    } else if (key == "ENCODING") {
      words >> encoding;
    } else if (key == "BBX") {
      if (!(words >> w >> h >> xoff >> yoff) || w < 0 || h < 0 || xoff < 0 || w + xoff > cellWidth) {
        throw fail("bounding box does not fit a " + std::to_string(cellWidth) + "-pixel cell");
      }
    } else if (key == "BITMAP") {
      if (ascent + descent != 16) throw fail("not a 16-dot font (FONT_ASCENT + FONT_DESCENT)");
      inBitmap = true;
      bitmapRow = 0;
      rows = Rows{};
    }
  }
  if (in.bad()) throw Failure{"cannot read font " + path};
  if (glyphs.empty()) throw Failure{path + " holds no glyph"};
  return glyphs;
}

// Reads a unifont hex font: "XXXX:hex" lines, glyphs 8 or 16 pixels wide. Keeps the BMP.
struct HexGlyph {
  Rows rows;
  int width;
};
std::map<uint32_t, HexGlyph> ReadHex(const std::string& path) {
  std::ifstream in = OpenFont(path);
  std::map<uint32_t, HexGlyph> glyphs;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    const std::optional<uint32_t> cp = ParseHex(line.substr(0, colon));
    const std::string hex = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (!cp || colon > 6 || (hex.size() != 32 && hex.size() != 64)) {
      throw Failure{path + ":" + std::to_string(lineNo) + ": not a hex font line"};
    }
    HexGlyph g;
    g.width = hex.size() == 32 ? 8 : 16;
    const size_t digits = g.width / 4;
    for (int r = 0; r < 16; ++r) {
      const std::optional<uint32_t> v = ParseHex(hex.substr(r * digits, digits));
      if (!v) throw Failure{path + ":" + std::to_string(lineNo) + ": not a hex font line"};
      g.rows[r] = static_cast<uint16_t>(*v);
    }
    if (*cp <= 0xFFFF) glyphs[*cp] = g;
  }
  if (in.bad()) throw Failure{"cannot read font " + path};
  return glyphs;
}

struct Counts {
  size_t jis = 0, fallback = 0, missing = 0, unifont = 0;
};

// Puts each glyph of a JIS font under the Unicode characters its codes stand for.
void AddJisFont(const std::map<unsigned, Rows>& font, bool kanji, std::map<uint32_t, Glyph>& out) {
  Converter plain("UTF-32LE", "EUC-JP");
  Converter microsoft("UTF-32LE", "EUC-JP-MS");
  for (const auto& [code, rows] : font) {
    const std::string euc = EucBytes(code, kanji);
    if (euc.empty()) continue;
    for (Converter* conv : {&plain, &microsoft}) {
      const std::optional<uint32_t> cp = SingleCodePoint((*conv)(euc));
      if (!cp || *cp > 0xFFFF || IsHalfWidth(*cp) != !kanji) continue;
      out[*cp] = Glyph{rows, kanji ? 2 : 1};
    }
  }
}

// Runs of consecutive code points with a glyph of the same width: {first, last, cells}.
std::vector<Block> Runs(const std::map<uint32_t, Glyph>& glyphs) {
  std::vector<Block> runs;
  for (const auto& [cp, glyph] : glyphs) {
    if (!runs.empty() && runs.back().last + 1 == cp && runs.back().cells == glyph.cells) {
      runs.back().last = cp;
    } else {
      runs.push_back({cp, cp, glyph.cells});
    }
  }
  return runs;
}

std::string Generate(const std::map<uint32_t, Glyph>& glyphs, const std::string& sources) {
  // Decimal numbers, many per line: the smallest source that still compiles as a plain array.
  std::ostringstream os;
  os << "// Generated by tile9-fontgen from " << sources << "; do not edit.\n"
     << "#include \"platform/font_data.h\"\n\n"
     << "namespace pc98::font_data {\n\n"
     << "const size_t kGlyphCount = " << glyphs.size() << ";\n\n"
     << "const uint16_t kGlyphCodes[] = {";
  size_t n = 0;
  for (const auto& [cp, glyph] : glyphs) os << (n++ % 16 ? "" : "\n") << cp << ",";
  os << "\n};\n\nconst uint16_t kGlyphRows[] = {";
  for (const auto& [cp, glyph] : glyphs) {
    os << "\n";
    for (int r = 0; r < 16; ++r) os << glyph.rows[r] << ",";
  }
  size_t narrow = 0;
  os << "\n};\n\nconst uint16_t kNarrowRuns[] = {";
  for (const Block& run : Runs(glyphs)) {
    if (run.cells == 1) os << (narrow++ % 8 ? "" : "\n") << run.first << "," << run.last << ",";
  }
  os << "\n};\n\n"
     << "const size_t kNarrowRunCount = " << narrow << ";\n\n"
     << "static_assert(sizeof kGlyphCodes / sizeof kGlyphCodes[0] == " << glyphs.size() << ");\n"
     << "static_assert(sizeof kGlyphRows / sizeof kGlyphRows[0] == 16 * " << glyphs.size() << ");\n"
     << "static_assert(sizeof kNarrowRuns / sizeof kNarrowRuns[0] == 2 * " << narrow << ");\n\n"
     << "}  // namespace pc98::font_data\n";
  return os.str();
}

// The characters with a glyph for the translations' check: "FIRST LAST CELLS" a line, code
// points in hex.
std::string CellsTable(const std::map<uint32_t, Glyph>& glyphs) {
  std::ostringstream os;
  os << "# Generated by tile9-fontgen: the built-in font's characters, a run a line:\n"
     << "# first and last code point (hex) and the screen columns each takes.\n"
     << std::hex << std::uppercase;
  for (const Block& run : Runs(glyphs)) os << run.first << " " << run.last << " " << run.cells << "\n";
  return os.str();
}

// Writes `text` beside `path`, to take its name once every output is whole (Commit): a full
// disk leaves the files of before, never half a file.
void Write(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  std::ofstream out(temp, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::remove(temp.c_str());
    throw Failure{"cannot write " + path};
  }
}

void Commit(const std::string& path) {
  if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
    throw Failure{"cannot write " + path + ": " + std::strerror(errno)};
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file grown past its size limit fails its write, as a full disk does, rather than killing.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 7) {
    std::cerr << "usage: tile9-fontgen KANJI.bdf ROMAN.bdf FALLBACK.hex UNIFONT.hex OUT.cpp CELLS.txt\n";
    return 1;
  }
  const std::string kanjiPath = argv[1], romanPath = argv[2], hexPath = argv[3];
  const std::string unifontPath = argv[4], outPath = argv[5], cellsPath = argv[6];
  try {
    std::map<uint32_t, Glyph> glyphs;
    AddJisFont(ReadBdf(kanjiPath, 16), true, glyphs);
    AddJisFont(ReadBdf(romanPath, 8), false, glyphs);
    Counts counts;
    counts.jis = glyphs.size();
    for (uint32_t cp = 0x20; cp <= 0xFFFF; ++cp) {
      if (IsHalfWidth(cp) && !glyphs.count(cp)) throw Failure{romanPath + " lacks a glyph of JIS X 0201"};
    }

    const std::vector<bool> doubleByte = DoubleByteChars();
    const std::map<uint32_t, HexGlyph> fallback = ReadHex(hexPath);
    for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
      if (!doubleByte[cp] || glyphs.count(cp)) continue;
      const auto it = fallback.find(cp);
      if (it == fallback.end()) {
        ++counts.missing;
        continue;
      }
      Rows rows;
      for (int r = 0; r < 16; ++r) {
        rows[r] = it->second.width == 8 ? uint16_t(it->second.rows[r] << 4) : it->second.rows[r];
      }
      glyphs[cp] = Glyph{rows, 2};
      ++counts.fallback;
    }

    const std::map<uint32_t, HexGlyph> unifont = ReadHex(unifontPath);
    const std::vector<bool> everyday = EverydayHanzi();
    for (const Block& block : kBlocks) {
      for (uint32_t cp = block.first; cp <= block.last; ++cp) {
        const auto it = unifont.find(cp);
        if (glyphs.count(cp) || it == unifont.end() || it->second.width != 8 * block.cells) continue;
        if (block.everyday && !everyday[cp]) continue;
        Rows rows;
        for (int r = 0; r < 16; ++r) {
          rows[r] = block.cells == 1 ? uint16_t(it->second.rows[r] << 8) : it->second.rows[r];
        }
        glyphs[cp] = Glyph{rows, block.cells};
        ++counts.unifont;
      }
    }

    Write(outPath, Generate(glyphs, kanjiPath + ", " + romanPath + ", " + hexPath + " and " + unifontPath));
    try {
      Write(cellsPath, CellsTable(glyphs));
    } catch (const Failure&) {
      std::remove((outPath + ".tmp").c_str());
      throw;
    }
    Commit(outPath);
    Commit(cellsPath);
    std::cout << "tile9-fontgen: " << glyphs.size() << " glyphs, " << counts.jis << " from JIS fonts, "
              << counts.fallback << " from " << hexPath;
    if (counts.missing) std::cout << " (" << counts.missing << " characters of the set have none)";
    std::cout << ", " << counts.unifont << " from " << unifontPath << "\n";
  } catch (const Failure& f) {
    std::cerr << "tile9-fontgen: " << f.message << "\n";
    return 1;
  }
  return 0;
}
