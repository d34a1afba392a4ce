// tile9-fontgen KANJI.bdf ROMAN.bdf FALLBACK.hex OUT.cpp: builds the built-in 16-dot font.
//
// The glyphs come from two BDF fonts drawn in the style of the Japanese terminals of the PC-98's
// time: KANJI holds the JIS X 0208 set (ENCODING = the JIS code, 0x2121-0x7E7E), ROMAN the
// JIS X 0201 set (ASCII 0x20-0x7E and half-width katakana 0xA1-0xDF). JIS codes become Unicode
// through EUC-JP, taking both the plain and the Microsoft mapping of each code, so that − and
// － (or 〜 and ～) show the same glyph. Characters of the PC-98's own character set that JIS
// lacks (the NEC special rows: ① ② ③ …), that is every other BMP character that code page 932
// encodes in two bytes, come from the unifont hex font FALLBACK.
//
// Each glyph becomes 16 rows of 16 bits, bit 15 leftmost: half-width characters in bits 15-8;
// an 8-wide fallback glyph of a two-column character centred (shifted right by 4 pixels).
#include <iconv.h>

#include <array>
#include <cerrno>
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
  size_t jis = 0, fallback = 0, missing = 0;
};

// Puts each glyph of a JIS font under the Unicode characters its codes stand for.
void AddJisFont(const std::map<unsigned, Rows>& font, bool kanji, std::map<uint32_t, Rows>& out) {
  Converter plain("UTF-32LE", "EUC-JP");
  Converter microsoft("UTF-32LE", "EUC-JP-MS");
  for (const auto& [code, rows] : font) {
    const std::string euc = EucBytes(code, kanji);
    if (euc.empty()) continue;
    for (Converter* conv : {&plain, &microsoft}) {
      const std::optional<uint32_t> cp = SingleCodePoint((*conv)(euc));
      if (!cp || *cp > 0xFFFF || IsHalfWidth(*cp) != !kanji) continue;
      out[*cp] = rows;
    }
  }
}

std::string Generate(const std::map<uint32_t, Rows>& glyphs, const std::string& sources) {
  // Decimal numbers, many per line: the smallest source that still compiles as a plain array.
  std::ostringstream os;
  os << "// Generated by tile9-fontgen from " << sources << "; do not edit.\n"
     << "#include \"platform/font_data.h\"\n\n"
     << "namespace pc98::font_data {\n\n"
     << "const size_t kGlyphCount = " << glyphs.size() << ";\n\n"
     << "const uint16_t kGlyphCodes[] = {";
  size_t n = 0;
  for (const auto& [cp, rows] : glyphs) os << (n++ % 16 ? "" : "\n") << cp << ",";
  os << "\n};\n\nconst uint16_t kGlyphRows[] = {";
  for (const auto& [cp, rows] : glyphs) {
    os << "\n";
    for (int r = 0; r < 16; ++r) os << rows[r] << ",";
  }
  os << "\n};\n\n"
     << "static_assert(sizeof kGlyphCodes / sizeof kGlyphCodes[0] == " << glyphs.size() << ");\n"
     << "static_assert(sizeof kGlyphRows / sizeof kGlyphRows[0] == 16 * " << glyphs.size() << ");\n\n"
     << "}  // namespace pc98::font_data\n";
  return os.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tile9-fontgen KANJI.bdf ROMAN.bdf FALLBACK.hex OUT.cpp\n";
    return 1;
  }
  const std::string kanjiPath = argv[1], romanPath = argv[2], hexPath = argv[3], outPath = argv[4];
  try {
    std::map<uint32_t, Rows> glyphs;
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
      glyphs[cp] = rows;
      ++counts.fallback;
    }

    std::ofstream out(outPath, std::ios::binary);
    out << Generate(glyphs, kanjiPath + ", " + romanPath + " and " + hexPath);
    out.close();
    if (!out) throw Failure{"cannot write " + outPath};
    std::cout << "tile9-fontgen: " << glyphs.size() << " glyphs, " << counts.jis << " from JIS fonts, "
              << counts.fallback << " from " << hexPath;
    if (counts.missing) std::cout << " (" << counts.missing << " characters of the set have none)";
    std::cout << "\n";
  } catch (const Failure& f) {
    std::cerr << "tile9-fontgen: " << f.message << "\n";
    return 1;
  }
  return 0;
}
