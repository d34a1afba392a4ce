#include "platform/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "platform/font_data.h"
#include "platform/frame.h"

namespace pc98 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t ch) { return ch < 0x20 || ch == 0x7F; }

}  // namespace

int CharColumns(char32_t ch) {
  if (ch < 0x80) return 1;
  // The last run that starts at or before ch.
  const uint16_t* runs = font_data::kNarrowRuns;
  size_t low = 0, high = font_data::kNarrowRunCount;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (runs[2 * mid] <= ch) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low > 0 && ch <= runs[2 * (low - 1) + 1] ? 1 : 2;
}

namespace {

// Glyph numbers by code point, for a lookup in constant time: composing a frame looks up every
// cell. kNoGlyph where the font has none. Built on first use (128 KB).
constexpr uint16_t kNoGlyph = 0xFFFF;
static_assert(sizeof(uint16_t) * 8 >= 13, "glyph numbers fit below kNoGlyph");

const std::array<uint16_t, 0x10000>& GlyphIndex() {
  static const auto* index = [] {
    auto* table = new std::array<uint16_t, 0x10000>;  // lives as long as the program
    table->fill(kNoGlyph);
    assert(font_data::kGlyphCount < kNoGlyph && "glyph numbers fit below kNoGlyph");
    for (size_t i = 0; i < font_data::kGlyphCount; ++i) {
      (*table)[font_data::kGlyphCodes[i]] = static_cast<uint16_t>(i);
    }
    return table;
  }();
  return *index;
}

}  // namespace

const uint16_t* FindGlyph(char32_t ch) {
  if (ch > 0xFFFF) return nullptr;
  const uint16_t i = GlyphIndex()[ch];
  return i == kNoGlyph ? nullptr : font_data::kGlyphRows + 16 * size_t{i};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // len stays 0 for a byte that cannot lead a sequence, such as a stray continuation byte, and
    // ok is then false. min is the smallest code point that needs this length.
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    bool ok = len > 0 && i + len <= text.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E3 81 82 starts with cp = 3, becomes 0xC1, then
      // 0x3042.
      cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 has the right shape but gives 0, below 0x800.
    // Surrogates are not characters in UTF-8 and are refused too.
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      out.push_back(cp);
      i += len;
    } else {
      out.push_back(kReplacement);  // one replacement per bad lead byte, then resync
      // Stepping one byte rather than len keeps a good character that follows a broken sequence. A
      // text ending in E3 81 gives two replacements, one per byte.
      ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t cp : text) {
    // After this replacement the value fits one of the four forms below.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

// `magnitude` in the printf `format` ("%.*f" or "%.*e") with the fewest digits after the point
// that read back as the same number: the shortest round trip. (printf rather than
// std::to_chars, whose floating-point form not every C++ library has.)
std::string ShortestDigits(double magnitude, const char* format) {
  char buf[64];
  // Tries one more digit at a time until the text reads back equal: 0.1 gives "0" at precision 0,
  // then "0.1" at 1. Callers keep the fixed form below 1e16, so 16 digits, the point and 24
  // decimals stay within buf.
  for (int precision = 0;; ++precision) {
    std::snprintf(buf, sizeof buf, format, precision, magnitude);
    // 17 significant digits always read back; in the fixed form below 1 the zeros after the
    // point come on top (at most four, from 1e-4).
    if (std::strtod(buf, nullptr) == magnitude || precision >= 24) return buf;
  }
}

}  // namespace

size_t FittingLength(std::u32string_view text, int columns) {
  size_t end = 0;
  for (int used = 0; end < text.size(); ++end) {
    used += CharColumns(text[end]);
    // The character that crosses the limit is not counted. With 2 columns, a one-column character
    // followed by a two-column one gives length 1; zero or negative columns give 0.
    if (used > columns) break;
  }
  return end;
}

std::string FitColumns(std::string_view utf8, int columns) {
  const std::u32string text = DecodeUtf8(utf8);
  return EncodeUtf8(std::u32string_view(text).substr(0, FittingLength(text, columns)));
}

std::string PrintForm(double value, bool trailing) {
  assert(std::isfinite(value) && "PrintForm needs a finite number");
  const double magnitude = std::fabs(value);
  // Zero is named apart because it lies below 1e-4 and would otherwise take the exponent form.
  // 1e16 is the first large value to take that form and prints as " 1E+16 ".
  const bool fixed = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
  std::string digits = ShortestDigits(magnitude, fixed ? "%.*f" : "%.*e");
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);  // ".5"
  for (char& c : digits) {
    if (c == 'e') c = 'E';
  }
  // Negative zero is not below 0, so it gets the blank like plain zero.
  std::string out = value < 0 ? "-" : " ";
  out += digits;
  if (trailing) out += ' ';
  return out;
}

void TextPlane::Clear() {
  cells_.fill(TextCell{});
  row_ = 1;
  col_ = 1;
}

void TextPlane::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void TextPlane::Scroll() {
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  // The cursor is left to the caller.
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), TextCell{});
}

void TextPlane::LineFeed() {
  col_ = 1;
  if (row_ == kRows) {
    Scroll();
  } else {
    ++row_;
  }
}

// Turns 1-based positions into an index without a range check: row 2, column 1 is cell 80.
TextCell& TextPlane::At(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }

void TextPlane::Blank(int row, int col, int first, int last) {
  // A two-column character cut by the span [first, last] loses its other half too.
  TextCell& cell = At(row, col);
  // A half inside the span is skipped because Write is about to replace it. A one-column character
  // written at column 5 over a pair in 4-5 blanks column 4, which keeps its old colours.
  if (cell.part == 1 && col + 1 > last) At(row, col + 1) = TextCell{0, 0, cell.fg, cell.bg};
  if (cell.part == 2 && col - 1 < first) At(row, col - 1) = TextCell{0, 0, cell.fg, cell.bg};
}

void TextPlane::Write(int row, int col, char32_t ch, int fg, int bg) {
  const int width = CharColumns(ch);
  assert(row >= 1 && row <= kRows && col >= 1 && col + width - 1 <= kCols && "Callers must clip");
  const int last = col + width - 1;
  // This must run before the new cells are stored, since Blank reads the old part values to find
  // the cut pairs.
  for (int c = col; c <= last; ++c) Blank(row, c, col, last);
  const auto f = static_cast<uint8_t>(fg & 15);
  const auto b = static_cast<int8_t>(bg < 0 ? -1 : bg & 15);
  if (width == 1) {
    At(row, col) = TextCell{ch, 0, f, b};
  } else {
    At(row, col) = TextCell{ch, 1, f, b};
    At(row, col + 1) = TextCell{ch, 2, f, b};
  }
}

void TextPlane::Put(char32_t ch) {
  // The wrap waits for the next character, so filling column 80 of row 25 does not scroll yet. A
  // two-column character at column 80 would end at 81 and starts the next row instead.
  if (col_ + CharColumns(ch) - 1 > kCols) LineFeed();
  Write(row_, col_, ch, fg_, -1);
  col_ += CharColumns(ch);
}

void TextPlane::Print(std::string_view utf8, bool newline) {
  for (char32_t ch : DecodeUtf8(utf8)) {
    if (ch == '\n') {
      LineFeed();
    } else if (!IsControl(ch)) {
      Put(ch);
    }
  }
  if (newline) LineFeed();
}

void TextPlane::PutText(int row, int col, std::u32string_view text, int fg, int bg) {
  if (row < 1 || row > kRows) return;
  for (char32_t ch : text) {
    if (col > kCols) return;
    // Character 0 is one column wide, so a control character still uses up a column here, unlike
    // in Print.
    if (IsControl(ch)) ch = 0;
    const int width = CharColumns(ch);
    if (col >= 1 && col + width - 1 <= kCols) {
      Write(row, col, ch, fg, bg);
    } else if (col + width - 1 >= 1) {
      // Half of a two-column character sticks out: the visible half is left blank.
      Write(row, std::max(col, 1), 0, fg, bg);
    }
    // The column advances over clipped characters too, so a text starting left of the plane keeps
    // its alignment.
    col += width;
  }
}

void TextPlane::PutCell(int row, int col, char32_t ch, int fg, int bg) {
  PutText(row, col, std::u32string_view(&ch, 1), fg, bg);
}

void TextPlane::FillCells(int row, int col, int height, int width, char32_t ch, int fg, int bg) {
  if (IsControl(ch)) ch = 0;
  assert(CharColumns(ch) == 1 && "FillCells takes a one-column character");
  const int top = std::max(row, 1), bottom = std::min(row + height - 1, kRows);
  const int first = std::max(col, 1), last = std::min(col + width - 1, kCols);
  if (top > bottom || first > last) return;
  const TextCell fill{ch, 0, static_cast<uint8_t>(fg & 15),
                      static_cast<int8_t>(bg < 0 ? -1 : bg & 15)};
  for (int r = top; r <= bottom; ++r) {
    // Only a two-column character at an edge of the span can stick out of it.
    Blank(r, first, first, last);
    Blank(r, last, first, last);
    std::fill(&At(r, first), &At(r, last) + 1, fill);
  }
}

std::string TextPlane::RowText(int row) const {
  std::u32string line;
  line.reserve(kCols);
  for (int c = 1; c <= kCols; ++c) {
    const TextCell& cell = Cell(row, c);
    if (cell.part == 2) continue;
    line.push_back(cell.ch == 0 ? U' ' : cell.ch);
  }
  return EncodeUtf8(line);
}

std::string TextPlane::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += RowText(r);
    out += '\n';
  }
  return out;
}

namespace {

// The eight pixels of a glyph byte as a mask of eight bytes, bit 7 the leftmost (lowest
// address) pixel: laid out in the machine's byte order, since masks are stored with memcpy.
constexpr std::array<uint64_t, 256> kByteMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < 8; ++x) {
      const int byte = std::endian::native == std::endian::little ? x : 7 - x;
      if (bits & (0x80 >> x)) masks[bits] |= uint64_t{0xFF} << (8 * byte);
    }
  }
  return masks;
}();

constexpr uint64_t Spread(uint8_t colour) { return uint64_t{colour} * 0x0101010101010101ULL; }

}  // namespace

void TextPlane::ComposeOnto(uint8_t* frame) const { Compose(frame, false); }

void TextPlane::ComposeAlone(uint8_t* frame) const { Compose(frame, true); }

void TextPlane::Compose(uint8_t* frame, bool alone) const {
  static_assert(kCols * 8 == kFrameWidth && kRows * 16 == kFrameHeight, "cells cover the frame");
  constexpr int kWidth = kFrameWidth;
  // One text row at a time: its cells looked up once, then drawn scan line by scan line. An
  // opaque cell's eight pixels are bg ^ ((fg ^ bg) & mask); a clear one blends its glyph in;
  // neighbouring opaque cells without a dot (blanks, the forms' fill) are one run of bg.
  enum Kind : uint8_t { kRun, kOpaque, kClear };
  struct Shown {
    const uint16_t* glyph;
    uint64_t base;  // bg spread (run, opaque) or fg spread (clear)
    uint64_t diff;  // fg ^ bg spread (opaque)
    int x;
    int words;      // eight-pixel words: a run's length, 1 or 2 otherwise
    Kind kind;
  };
  std::array<Shown, kCols> shown;
  for (int r = 1; r <= kRows; ++r) {
    size_t count = 0;
    for (int c = 1; c <= kCols; ++c) {
      const TextCell& cell = Cell(r, c);
      if (cell.part == 2) continue;  // drawn with its left half
      const uint16_t* glyph = cell.ch == 0 ? nullptr : FindGlyph(cell.ch);
      const int bg = cell.bg >= 0 ? cell.bg : (alone ? 0 : -1);
      if (bg < 0 && glyph == nullptr) continue;
      const int words = cell.part == 1 ? 2 : 1;
      const int x = (c - 1) * 8;
      if (bg >= 0 && (glyph == nullptr || std::all_of(glyph, glyph + 16, [](uint16_t b) {
                        return b == 0;
                      }))) {
        const uint64_t fill = Spread(static_cast<uint8_t>(bg));
        if (count > 0) {
          Shown& last = shown[count - 1];
          if (last.kind == kRun && last.base == fill && last.x + 8 * last.words == x) {
            last.words += words;
            continue;
          }
        }
        shown[count++] = {nullptr, fill, 0, x, words, kRun};
        continue;
      }
      Shown& s = shown[count++];
      s.glyph = glyph;
      s.kind = bg >= 0 ? kOpaque : kClear;
      s.base = bg >= 0 ? Spread(static_cast<uint8_t>(bg)) : Spread(cell.fg);
      s.diff = bg >= 0 ? (Spread(cell.fg) ^ s.base) : 0;
      s.x = x;
      s.words = words;
    }
    uint8_t* line = frame + (r - 1) * 16 * kWidth;
    for (int y = 0; y < 16; ++y, line += kWidth) {
      for (size_t i = 0; i < count; ++i) {
        const Shown& s = shown[i];
        uint8_t* px = line + s.x;
        if (s.kind == kRun) {
          for (int w = 0; w < s.words; ++w) std::memcpy(px + 8 * w, &s.base, sizeof s.base);
          continue;
        }
        const uint16_t bits = s.glyph[y];
        if (s.kind == kOpaque) {
          const uint64_t left = s.base ^ (s.diff & kByteMasks[bits >> 8]);
          std::memcpy(px, &left, sizeof left);
          if (s.words == 2) {
            const uint64_t right = s.base ^ (s.diff & kByteMasks[bits & 0xFF]);
            std::memcpy(px + 8, &right, sizeof right);
          }
        } else if (bits != 0) {
          for (int w = 0; w < s.words; ++w, px += 8) {
            const uint64_t mask = kByteMasks[w == 0 ? bits >> 8 : bits & 0xFF];
            uint64_t out;
            std::memcpy(&out, px, sizeof out);
            out = (s.base & mask) | (out & ~mask);
            std::memcpy(px, &out, sizeof out);
          }
        }
      }
    }
  }
}

}  // namespace pc98
