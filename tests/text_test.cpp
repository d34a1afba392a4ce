#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/font_data.h"
#include "platform/frame.h"
#include "platform/text.h"

namespace pc98 {
namespace {

// The string literals of one source file, outside comments, #include lines and assertions.
void AppendLiterals(const std::string& source, std::vector<std::string>& out) {
  // A single pass with one index: each branch must move `i` past what it recognised, and comments
  // are tested before quotes so that an apostrophe in a comment opens no literal.
  const size_t n = source.size();
  size_t i = 0;
  while (i < n) {
    const char c = source[i];
    if (source.compare(i, 2, "//") == 0 || source.compare(i, 8, "#include") == 0) {
      // With no further line feed this sets `i` to npos, which is not below `n`, so the loop ends.
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      // The guard matters: npos + 2 wraps round to 1 and would start the scan over without end.
      if (i != std::string::npos) i += 2;
    } else if (c == '\'' && i > 0 && std::isdigit(static_cast<unsigned char>(source[i - 1]))) {
      // In 1'000 the quote follows a digit. Taken as an opening quote, it would swallow the source
      // up to the next apostrophe.
      ++i;  // a digit separator
    } else if (c == '\'' || c == '"') {
      // `start` keeps the place of the opening quote for the assertion check below, while `i`
      // moves on into the text.
      const size_t start = i++;
      std::string text;
      while (i < n && source[i] != c) {
        // Skips the backslash and keeps the character after it, so an escaped quote does not close
        // the literal. An escape is not translated: \n adds the letter n.
        if (source[i] == '\\' && i + 1 < n) ++i;
        text += source[i++];
      }
      ++i;
      // The statement is taken to begin at the last ; { or } before the literal, or at the start
      // of the file if there is none. In `assert(p && "x")` the search from there finds `assert(`
      // before the quote, and the text is dropped. A match after the quote, or npos, is not below
      // `start`, so the text is kept.
      const size_t statement = source.find_last_of(";{}", start);
      const size_t assertion = source.find("assert(", statement == std::string::npos ? 0 : statement);
      // Character literals are scanned like strings, so that '"' opens no string, but they are not
      // collected.
      if (c == '"' && !(assertion < start)) out.push_back(text);
    } else {
      ++i;
    }
  }
}

// Every text the program can show, wherever it is written: the string literals of its
// sources (src/ but the front ends, which show nothing on the screen themselves).
std::vector<std::string> ProgramTexts() {
  std::vector<std::string> texts;
  const std::filesystem::path src = std::filesystem::path(TILE9_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) {
      continue;
    }
    // Only the first component of the path below src/ counts, so a deeper directory of the same
    // name is still read.
    if (std::filesystem::relative(path, src).begin()->string() == "frontends") continue;
    std::ifstream in(path);
    std::stringstream source;
    source << in.rdbuf();
    AppendLiterals(source.str(), texts);
  }
  // Directory iteration has no fixed order, so neither have the texts; use them only in ways that
  // do not depend on it.
  return texts;
}

// Names a character in failure messages, with at least four hex digits: 0xE9 gives U+00E9 and
// 0x110000 gives U+110000. Even eight digits fit the buffer.
std::string Code(char32_t ch) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
  return buf;
}

// `g` must point to the 16 rows of a glyph; null is not handled, so callers assert on the pointer
// first.
bool IsBlankGlyph(const uint16_t* g) {
  for (int r = 0; r < 16; ++r) {
    if (g[r] != 0) return false;
  }
  return true;
}

// --- Widths and glyphs

TEST(TextFont, ColumnsOfCharacters) {
  struct Case {
    const char* text;
    int columns;
  };
  const Case cases[] = {
      {"A", 1}, {" ", 1}, {"~", 1}, {"ｱ", 1}, {"･", 1}, {"ﾟ", 1}, {"｡", 1},
      {"ア", 2}, {"あ", 2}, {"←", 2}, {"◆", 2}, {"◇", 2}, {"①", 2}, {"・", 2},
      {"「", 2}, {"［", 2}, {"　", 2}, {"＋", 2}, {"－", 2}, {"５", 2}, {"説", 2},
      {"é", 1}, {"ß", 1}, {"ő", 1}, {"ǎ", 1}, {"ệ", 1}, {"ά", 1}, {"ї", 1},
      {"α", 2}, {"Д", 2}, {"×", 2}, {"한", 2}, {"们", 2},
  };
  for (const Case& c : cases) {
    std::u32string s = DecodeUtf8(c.text);
    ASSERT_EQ(s.size(), 1u) << c.text;
    EXPECT_EQ(CharColumns(s[0]), c.columns) << c.text;
  }
  for (char32_t ch : {U'\u0080', U'\u0300', U'\u05D0', U'\u3400'}) {
    EXPECT_EQ(CharColumns(ch), 2) << Code(ch) << ": outside ASCII, and the font lacks it";
  }
}

TEST(TextFont, TableIsSortedAndHalfWidthGlyphsStayInTheirColumn) {
  ASSERT_GT(font_data::kGlyphCount, 0u);
  for (size_t i = 0; i < font_data::kGlyphCount; ++i) {
    const char32_t ch = font_data::kGlyphCodes[i];
    if (i > 0) {
      ASSERT_LT(font_data::kGlyphCodes[i - 1], ch) << "at index " << i;
    }
    ASSERT_EQ(FindGlyph(ch), font_data::kGlyphRows + 16 * i) << Code(ch);
    if (CharColumns(ch) == 1) {
      for (int r = 0; r < 16; ++r) ASSERT_EQ(FindGlyph(ch)[r] & 0xFF, 0) << Code(ch);
    }
  }
  // The one-column runs, which CharColumns searches: in order, each as long as it goes (the
  // next starts past a gap), each character in them with a glyph.
  ASSERT_GT(font_data::kNarrowRunCount, 0u);
  for (size_t i = 0; i < font_data::kNarrowRunCount; ++i) {
    const char32_t first = font_data::kNarrowRuns[2 * i], last = font_data::kNarrowRuns[2 * i + 1];
    ASSERT_LE(first, last) << Code(first);
    if (i > 0) {
      const char32_t previous = font_data::kNarrowRuns[2 * i - 1];
      ASSERT_GT(first, previous + 1) << Code(first) << " runs on from " << Code(previous);
    }
    for (char32_t ch = first; ch <= last; ++ch) ASSERT_NE(FindGlyph(ch), nullptr) << Code(ch);
  }
}

TEST(TextFont, CharacterSetBounds) {
  for (char32_t ch = 0x20; ch <= 0x7E; ++ch) EXPECT_NE(FindGlyph(ch), nullptr) << Code(ch);
  for (char32_t ch = 0xFF61; ch <= 0xFF9F; ++ch) EXPECT_NE(FindGlyph(ch), nullptr) << Code(ch);
  // Beside the control characters, private use and beyond the BMP: the combining marks (a
  // cell cannot put them over a letter), unifont's boxes for an unassigned code point and for
  // the soft hyphen, the scripts that need shaping or run right to left, an ideograph of none
  // of JIS X 0208, GB 2312 and Big5's first level (丂), the ideographs of Extension A.
  const char32_t absent[] = {0,      0x1F,   0x7F,   0xFF60, 0xFFA0, 0xE000, 0xFFFD, 0x1F600,
                             0x110000, 0x0300, 0x0483, 0x0378, 0x00AD, 0x05D0, 0x0627, 0x0E01,
                             0x0915, 0x4E02, 0x3400};
  for (char32_t ch : absent) EXPECT_EQ(FindGlyph(ch), nullptr) << Code(ch);
}

// unifont's glyph of a character, as FindGlyph gives it (a narrow one in bits 15-8); empty when
// unifont.hex has none.
std::vector<uint16_t> UnifontGlyph(char32_t ch) {
  std::ifstream in(TILE9_FONT_UNIFONT);
  char key[16];
  std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(ch));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    const std::string hex = line.substr(std::string(key).size());
    const size_t digits = hex.size() / 16;
    std::vector<uint16_t> rows;
    for (int r = 0; r < 16; ++r) {
      const auto bits = static_cast<uint16_t>(std::stoul(hex.substr(r * digits, digits), nullptr, 16));
      rows.push_back(digits == 2 ? static_cast<uint16_t>(bits << 8) : bits);
    }
    return rows;
  }
  return {};
}

// The translations' scripts: unifont draws what the Japanese fonts lack, one cell or two as its
// glyph is wide; what shinonome has (its full-width Greek, Cyrillic and kanji) keeps its glyph.
TEST(TextFont, TranslationScriptsComeFromUnifontWhereTheJapaneseFontsLackThem) {
  struct Case {
    const char* text;
    int columns;
    bool unifont;  // the glyph is unifont's, else shinonome's
  };
  const Case cases[] = {
      {"é", 1, true},  {"ő", 1, true},  {"ǎ", 1, true},  {"ệ", 1, true},   // Latin accents
      {"ά", 1, true},  {"ς", 1, true},  {"α", 2, false},                    // Greek
      {"ї", 1, true},  {"Д", 2, false},                                      // Cyrillic
      {"한", 2, true}, {"们", 2, true}, {"说", 2, true}, {"說", 2, true},   // Hangul, ideographs
      {"內", 2, true},  {"籲", 2, true},  {"説", 2, false},  // Big5's first level: its ends
  };
  for (const Case& c : cases) {
    const std::u32string s = DecodeUtf8(c.text);
    ASSERT_EQ(s.size(), 1u) << c.text;
    const uint16_t* g = FindGlyph(s[0]);
    ASSERT_NE(g, nullptr) << c.text;
    EXPECT_EQ(CharColumns(s[0]), c.columns) << c.text;
    const std::vector<uint16_t> unifont = UnifontGlyph(s[0]);
    ASSERT_EQ(unifont.size(), 16u) << c.text << ": not in " << TILE9_FONT_UNIFONT;
    EXPECT_EQ(std::equal(g, g + 16, unifont.begin()), c.unifont) << c.text;
  }
}

// Where the glyph's pixels lie: the leftmost and rightmost lit pixel columns (0-15) and the
// first and last lit rows.
struct Ink {
  // The start values are inside out, so the first lit pixel sets all four. A blank glyph keeps
  // them and gives a width of -1 - 16 + 1 = -16, which fails the checks made on it.
  int left = 16, right = -1, top = 16, bottom = -1;
};

Ink InkOf(const uint16_t* g) {
  Ink ink;
  for (int r = 0; r < 16; ++r) {
    for (int x = 0; x < 16; ++x) {
      // x = 0 tests bit 15 and x = 15 tests bit 0.
      if (!(g[r] & (0x8000 >> x))) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, r);
      ink.bottom = std::max(ink.bottom, r);
    }
  }
  return ink;
}

// The JIS arrows and diamonds are drawn across the whole two-column cell, as on the PC-98.
TEST(TextFont, FullWidthArrowsAndDiamondsFillTheirCell) {
  struct Case {
    const char* text;
    bool fullWidth;   // the ink spans all 16 pixel columns
    bool fullHeight;  // the ink spans all 16 rows
  };
  const Case cases[] = {{"←", true, false}, {"→", true, false}, {"↑", false, true},
                        {"↓", false, true}, {"◆", true, true},  {"◇", true, true}};
  for (const Case& c : cases) {
    const uint16_t* g = FindGlyph(DecodeUtf8(c.text)[0]);
    ASSERT_NE(g, nullptr) << c.text;
    const Ink ink = InkOf(g);
    if (c.fullWidth) {
      EXPECT_EQ(ink.right - ink.left + 1, 16) << c.text;
    } else {
      // The vertical arrows need not reach the sides, but their ink must cross the middle of the
      // cell, between pixel columns 7 and 8.
      EXPECT_LT(ink.left, 8) << c.text << ": nothing in the left column";
      EXPECT_GE(ink.right, 8) << c.text << ": nothing in the right column";
    }
    if (c.fullHeight) {
      EXPECT_EQ(ink.bottom - ink.top + 1, 16) << c.text;
    }
  }
}

// A fallback glyph only 8 pixels wide (the NEC special row's Roman numerals) comes centred.
TEST(TextFont, NarrowFallbackGlyphIsCentredInTwoColumns) {
  for (const char* text : {"Ⅰ", "Ⅲ", "∑"}) {
    const uint16_t* g = FindGlyph(DecodeUtf8(text)[0]);
    ASSERT_NE(g, nullptr) << text;
    const Ink ink = InkOf(g);
    // Columns 4-11 are the middle eight. The two checks after these also want ink on both sides of
    // the centre, so a glyph lying only in columns 4-7 would fail.
    EXPECT_GE(ink.left, 4) << text << ": pixels outside the middle 8";
    EXPECT_LE(ink.right, 11) << text << ": pixels outside the middle 8";
    EXPECT_LT(ink.left, 8) << text << ": nothing in the left column";
    EXPECT_GE(ink.right, 8) << text << ": nothing in the right column";
  }
}

// Each JIS X 0208 code carries one glyph under both Unicode spellings that code pages give it.
TEST(TextFont, BothUnicodeSpellingsOfAJisCodeShareItsGlyph) {
  const std::pair<char32_t, char32_t> pairs[] = {
      {U'\u2212', U'\uFF0D'},  // − and －
      {U'\u301C', U'\uFF5E'},  // 〜 and ～
      {U'\u00AC', U'\uFFE2'},  // ¬ and ￢
  };
  for (const auto& [a, b] : pairs) {
    const uint16_t* ga = FindGlyph(a);
    const uint16_t* gb = FindGlyph(b);
    ASSERT_NE(ga, nullptr) << Code(a);
    ASSERT_NE(gb, nullptr) << Code(b);
    // Compares the 16 rows rather than the pointers, since each code has rows of its own in the
    // table.
    EXPECT_TRUE(std::equal(ga, ga + 16, gb)) << Code(a) << " " << Code(b);
  }
}

TEST(TextFont, EveryScreenTextHasRealGlyphs) {
  const std::vector<std::string> texts = ProgramTexts();
  // The program's texts are there: its title among them.
  ASSERT_NE(std::find(texts.begin(), texts.end(), "タイルで　ひきざん"), texts.end());
  for (const std::string& text : texts) {
    for (char32_t ch : DecodeUtf8(text)) {
      if (ch < U' ') continue;  // a control character (a line feed) is no glyph
      // The decoder puts U+FFFD in place of bad bytes, so this points to a broken encoding in a
      // source before the font is blamed.
      ASSERT_NE(ch, 0xFFFDu) << text;
      const uint16_t* g = FindGlyph(ch);
      ASSERT_NE(g, nullptr) << text << ": " << Code(ch);
      // The ASCII and the ideographic space are the only glyphs allowed to be empty; any other
      // blank one would leave an unseen gap in a text.
      if (ch != U' ' && ch != U'\u3000') {
        EXPECT_FALSE(IsBlankGlyph(g)) << text << ": " << Code(ch);
      }
    }
  }
}

// --- UTF-8

TEST(TextUtf8, RoundTripsAndReplacesBadBytes) {
  // Mixes characters of one, three and four UTF-8 bytes; the last lies beyond U+FFFF.
  const std::string mixed = "A ｱ ア ① 　𠀋";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
  EXPECT_EQ(DecodeUtf8("ア"), U"ア");

  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // Each rejected byte gives its own U+FFFD, so the three bytes of a surrogate give three. The
  // literal "\x80" "A" is split because A would otherwise be read as a further hex digit.
  const Case bad[] = {
      {"\xE3\x82", U"\uFFFD\uFFFD"},          // truncated sequence
      {"\x80" "A", U"\uFFFDA"},               // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : bad) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
  // A lone surrogate has no UTF-8 form, so it is encoded as the three bytes of U+FFFD.
  EXPECT_EQ(EncodeUtf8(std::u32string(1, 0xD800)), "\xEF\xBF\xBD");
}

// --- Print form of numbers

TEST(TextPrintForm, Numbers) {
  struct Case {
    double value;
    const char* form;
  };
  // The sign place is a space or a minus, a zero before the decimal point is left out, and a space
  // follows. Negative zero prints as plain zero.
  const Case cases[] = {
      {0, " 0 "},     {6, " 6 "},         {-3, "-3 "},       {15, " 15 "},
      {0.5, " .5 "},  {-0.5, "-.5 "},     {-2.5, "-2.5 "},   {100000, " 100000 "},
      {1.25, " 1.25 "}, {-2147483648.0, "-2147483648 "}, {-0.0, " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintForm(c.value), c.form) << c.value;
  // With false as second argument the trailing space goes, but the sign place stays.
  EXPECT_EQ(PrintForm(6, false), " 6");
  EXPECT_EQ(PrintForm(-3, false), "-3");
}

// --- The text plane

class TextPlaneTest : public ::testing::Test {
 protected:
  // Prints `text` from (row, col) through the cursor, without line feed.
  void PrintAt(int row, int col, const char* text) {
    plane.Locate(row, col);
    plane.Print(text, false);
  }
  std::string Blanks(int n) { return std::string(n, ' '); }

  TextPlane plane;
};

TEST_F(TextPlaneTest, PrintAdvancesByColumns) {
  PrintAt(3, 10, "Aｱア①");
  EXPECT_EQ(plane.Row(), 3);
  // 10 + 1 + 1 + 2 + 2 = 16: the cursor stands just after the last character.
  EXPECT_EQ(plane.Col(), 16);
  EXPECT_EQ(plane.Cell(3, 12).part, 1);
  EXPECT_EQ(plane.Cell(3, 13).part, 2);
  // The right half repeats the character of the left half, and only `part` tells them apart.
  // RowText still gives the character once.
  EXPECT_EQ(plane.Cell(3, 13).ch, U'ア');
  EXPECT_EQ(plane.RowText(3), Blanks(9) + "Aｱア①" + Blanks(65));
}

TEST_F(TextPlaneTest, LocateClampsAndClearHomesKeepingColour) {
  plane.Locate(0, 0);
  EXPECT_EQ(plane.Row(), 1);
  EXPECT_EQ(plane.Col(), 1);
  plane.Locate(30, 99);
  EXPECT_EQ(plane.Row(), 25);
  EXPECT_EQ(plane.Col(), 80);

  plane.SetColour(6);
  // Printing in the last cell of the screen must not scroll, or the X would no longer be at row
  // 25.
  plane.Print("X", false);
  EXPECT_EQ(plane.Cell(25, 80).fg, 6);
  EXPECT_EQ(plane.Cell(25, 80).bg, -1);
  plane.Clear();
  EXPECT_EQ(plane.Row(), 1);
  EXPECT_EQ(plane.Col(), 1);
  EXPECT_EQ(plane.Colour(), 6);
  // A cleared cell holds 0, not a space, though RowText shows both as a space.
  EXPECT_EQ(plane.Cell(25, 80).ch, 0u);
}

TEST_F(TextPlaneTest, WrapsAtColumn80) {
  // B fills column 80 without moving to the next row; only C, which needs room, does.
  PrintAt(1, 79, "ABC");
  EXPECT_EQ(plane.Cell(1, 79).ch, U'A');
  EXPECT_EQ(plane.Cell(1, 80).ch, U'B');
  EXPECT_EQ(plane.Cell(2, 1).ch, U'C');
  EXPECT_EQ(plane.Row(), 2);
  EXPECT_EQ(plane.Col(), 2);
}

TEST_F(TextPlaneTest, TwoColumnCharacterAtColumn80GoesToNextRow) {
  PrintAt(1, 78, "ABア");
  EXPECT_EQ(plane.Cell(1, 79).ch, U'B');
  // A wide character is never split over two rows: column 80 is left unwritten and the character
  // takes columns 1-2 below.
  EXPECT_EQ(plane.Cell(1, 80).ch, 0u);
  EXPECT_EQ(plane.Cell(2, 1).ch, U'ア');
  EXPECT_EQ(plane.Cell(2, 2).part, 2);
  EXPECT_EQ(plane.Col(), 3);

  PrintAt(5, 80, "イ");
  EXPECT_EQ(plane.Cell(5, 80).ch, 0u);
  EXPECT_EQ(plane.Cell(6, 1).ch, U'イ');
}

TEST_F(TextPlaneTest, LineThatFillsColumn80EndsWithOneLineFeed) {
  PrintAt(1, 64, " 6 秒間隔に修正  ");  // exactly columns 64-80
  EXPECT_EQ(plane.Row(), 1);
  // Column 81 means the row is full and the wrap is still pending. Wrapping at once would make the
  // line feed below end on row 3 and leave an empty row.
  EXPECT_EQ(plane.Col(), 81);
  plane.Print("", true);
  EXPECT_EQ(plane.Row(), 2);
  EXPECT_EQ(plane.Col(), 1);
}

TEST_F(TextPlaneTest, LineFeedOnRow25ScrollsUpOneRow) {
  PrintAt(1, 1, "first");
  PrintAt(2, 1, "second");
  PrintAt(25, 1, "last");
  // The exclamation mark is printed before the line feed scrolls, so it moves up to row 24 with
  // the rest of its line.
  plane.Print("!", true);
  EXPECT_EQ(plane.Row(), 25);
  EXPECT_EQ(plane.Col(), 1);
  EXPECT_EQ(plane.RowText(1), "second" + Blanks(74));
  EXPECT_EQ(plane.RowText(24), "last!" + Blanks(75));
  EXPECT_EQ(plane.RowText(25), Blanks(80));
  EXPECT_EQ(plane.Dump().find("first"), std::string::npos);
}

TEST_F(TextPlaneTest, PrintingPastRow25Scrolls) {
  PrintAt(1, 1, "first");
  // A and B fill columns 79-80, and the wide character needs a row 26, so the screen scrolls first
  // and it lands on row 25. Row 1 then shows the former row 2, which was blank.
  PrintAt(25, 79, "ABア");
  EXPECT_EQ(plane.Row(), 25);
  EXPECT_EQ(plane.Col(), 3);
  EXPECT_EQ(plane.RowText(24), Blanks(78) + "AB");
  EXPECT_EQ(plane.RowText(25), "ア" + Blanks(78));
  EXPECT_EQ(plane.RowText(1), Blanks(80));
}

TEST_F(TextPlaneTest, NewlineInTextIsALineFeedAndControlsPrintNothing) {
  // A line feed goes on at column 1, not at the column where printing began, and the 0x07 takes up
  // no column. The literal is split so that e is not read as part of the hex escape.
  PrintAt(4, 5, "ab\ncd\x07" "e");
  EXPECT_EQ(plane.RowText(4), Blanks(4) + "ab" + Blanks(74));
  EXPECT_EQ(plane.RowText(5), "cde" + Blanks(77));
}

TEST_F(TextPlaneTest, DumpHasTwentyFiveFullRows) {
  PrintAt(1, 1, "終了→[ESC]");
  plane.PutText(25, 75, U"ｺﾞｰﾙ", 7, 1);
  // The label takes 3 * 2 + 5 = 11 columns, and 69 blanks fill the row to 80.
  std::string expected = "終了→[ESC]" + Blanks(69) + "\n";
  for (int r = 2; r <= 24; ++r) expected += Blanks(80) + "\n";
  expected += Blanks(74) + "ｺﾞｰﾙ" + Blanks(2) + "\n";
  EXPECT_EQ(plane.Dump(), expected);
}

// Writing over one half of a two-column character blanks its other half.
TEST_F(TextPlaneTest, PutTextOverHalfOfWideCharacter) {
  struct Case {
    int col;
    std::u32string text;
    const char* row;  // columns 1-6 after the write over "アイウ"
  };
  const Case cases[] = {
      {2, U"x", " xイウ"},   // right half of ア
      {3, U"x", "アx ウ"},   // left half of イ
      {2, U"エ", " エ ウ"},  // straddles ア and イ
      {4, U"ab", "ア ab "},  // right half of イ and left half of ウ
      {3, U"オ", "アオウ"},  // exactly over イ
  };
  for (const Case& c : cases) {
    plane.Clear();
    PrintAt(1, 1, "アイウ");
    // The three characters hold columns 1-2, 3-4 and 5-6. A wide character written at column 2
    // takes 2-3, so the halves left in 1 and 4 must become blank.
    plane.PutText(1, c.col, c.text, 7, -1);
    EXPECT_EQ(plane.RowText(1), c.row + Blanks(74)) << "col " << c.col;
    // RowText alone could hide a stray half, so the pairing of parts 1 and 2 is checked cell by
    // cell over the whole row.
    for (int col = 1; col <= 80; ++col) {
      const TextCell& cell = plane.Cell(1, col);
      if (cell.part == 1) {
        EXPECT_EQ(plane.Cell(1, col + 1).part, 2) << "col " << c.col;
      } else if (cell.part == 2) {
        EXPECT_EQ(plane.Cell(1, col - 1).part, 1) << "col " << c.col;
      }
    }
  }
}

TEST_F(TextPlaneTest, FillCellsDoesWhatPutCellOnEachCellDoes) {
  struct Case {
    int row, col, height, width;
    char32_t ch;
  };
  // Edges through two-column characters, clipped at every side, blank and printing fills.
  const Case cases[] = {{1, 2, 1, 3, U' '}, {1, 3, 2, 2, 0}, {2, 1, 3, 80, U'ｱ'},
                        {0, -3, 30, 90, U'.'}, {3, 79, 1, 5, U'x'}, {1, 1, 0, 5, U'y'}};
  for (const Case& c : cases) {
    // Both planes get the same text, so after the two ways of filling, any difference comes from
    // the fill. PutCell is the plain reference for how halves are blanked.
    TextPlane fast, slow;
    for (TextPlane* p : {&fast, &slow}) {
      for (int r = 1; r <= 3; ++r) {
        p->Locate(r, 1);
        // The x shifts the wide characters of row 2 by one column. A fill of columns 3-4 thus
        // covers one character exactly in row 1 but cuts two in half in row 2.
        p->Print(r == 2 ? "xアイウエオ" : "アイウエオ", false);
      }
      p->Locate(3, 79);
      p->Print("カ", false);
    }
    fast.FillCells(c.row, c.col, c.height, c.width, c.ch, 5, 2);
    for (int r = c.row; r < c.row + c.height; ++r) {
      // The loop runs over the unclipped box, rows 0-29 and columns -3 to 86 in one case, and
      // counts on PutCell to ignore cells off the screen. A height of 0 writes nothing.
      for (int col = c.col; col < c.col + c.width; ++col) slow.PutCell(r, col, c.ch, 5, 2);
    }
    for (int r = 1; r <= TextPlane::kRows; ++r) {
      for (int col = 1; col <= TextPlane::kCols; ++col) {
        const TextCell& a = fast.Cell(r, col);
        const TextCell& b = slow.Cell(r, col);
        ASSERT_TRUE(a.ch == b.ch && a.part == b.part && a.fg == b.fg && a.bg == b.bg)
            << "fill at " << c.row << "," << c.col << ": cell " << r << "," << col;
      }
    }
  }
}

TEST_F(TextPlaneTest, PutTextClipsAndLeavesCursor) {
  // An unusual cursor position, checked again at the end: PutText and PutCell must leave it alone.
  plane.Locate(10, 20);
  plane.PutText(1, 79, U"アイ", 0, 7);  // イ falls off the right edge
  EXPECT_EQ(plane.Cell(1, 79).ch, U'ア');
  plane.PutText(2, 80, U"ア", 0, 7);  // only the left half would show: a blank cell
  EXPECT_EQ(plane.Cell(2, 80).ch, 0u);
  EXPECT_EQ(plane.Cell(2, 80).bg, 7);
  plane.PutText(3, 0, U"アB", 0, 7);  // only the right half would show
  EXPECT_EQ(plane.Cell(3, 1).ch, 0u);
  EXPECT_EQ(plane.Cell(3, 1).bg, 7);
  EXPECT_EQ(plane.Cell(3, 2).ch, U'B');
  plane.PutText(0, 1, U"X", 0, 7);
  plane.PutText(26, 1, U"X", 0, 7);
  plane.PutCell(4, 81, U'X', 0, 7);
  // X is used only in the three writes off the screen, so finding it anywhere means one of them
  // was moved inside instead of dropped.
  EXPECT_EQ(plane.Dump().find('X'), std::string::npos);
  plane.PutCell(4, 3, 0, 2, 5);  // a background-only cell
  EXPECT_EQ(plane.Cell(4, 3).ch, 0u);
  EXPECT_EQ(plane.Cell(4, 3).fg, 2);
  EXPECT_EQ(plane.Cell(4, 3).bg, 5);
  EXPECT_EQ(plane.Row(), 10);
  EXPECT_EQ(plane.Col(), 20);
}

// --- Composing onto the frame

class TextComposeTest : public TextPlaneTest {
 protected:
  static constexpr int kW = pc98::kFrameWidth, kH = pc98::kFrameHeight;
  // No test that counts pixels writes in this value, so a pixel still holding it was not painted.
  static constexpr uint8_t kUnder = 0xEE;  // what the graphics plane holds

  TextComposeTest() : frame(kW * kH, kUnder) {}

  // Counts pixels of `colour` inside and outside the box of `cols` cells at (row, col).
  void Count(int row, int col, int cols, uint8_t colour, int& inside, int& outside) const {
    inside = outside = 0;
    // A cell is 8 by 16 pixels and rows and columns count from 1: row 7, column 30 starts at x =
    // 232, y = 96.
    const int x0 = 8 * (col - 1), y0 = 16 * (row - 1);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (frame[y * kW + x] != colour) continue;
        const bool in = x >= x0 && x < x0 + 8 * cols && y >= y0 && y < y0 + 16;
        (in ? inside : outside)++;
      }
    }
  }

  // One colour byte per pixel, row after row from the top left.
  std::vector<uint8_t> frame;
};

TEST_F(TextComposeTest, KeyGlyphsDrawInsideTheirCell) {
  struct Case {
    const char* text;
    int cols;
  };
  const Case cases[] = {{"A", 1}, {"ｷ", 1}, {"･", 1}, {"ア", 2}, {"←", 2},
                        {"◆", 2}, {"①", 2}, {"説", 2}, {"［", 2}};
  for (const Case& c : cases) {
    plane.Clear();
    // Composing leaves unpainted pixels as they are, so the glyph of the previous case would
    // otherwise still be there.
    std::fill(frame.begin(), frame.end(), kUnder);
    plane.SetColour(4);
    PrintAt(7, 30, c.text);
    plane.ComposeOnto(frame.data());
    int inside, outside;
    Count(7, 30, c.cols, 4, inside, outside);
    EXPECT_GT(inside, 0) << c.text;
    EXPECT_EQ(outside, 0) << c.text;
    Count(7, 30, c.cols, kUnder, inside, outside);
    // Only the outside is compared, because without a background the unlit pixels in the cell show
    // the graphics too. A two-column character leaves all but 2 * 8 * 16 = 256 pixels untouched.
    EXPECT_EQ(outside, kW * kH - 8 * c.cols * 16) << c.text << ": graphics covered outside the cell";
  }
}

TEST_F(TextComposeTest, BackgroundFillsTheCellAndBlanksShowGraphics) {
  plane.PutText(2, 3, U"ア ", 6, 1);  // three cells with background 1
  plane.ComposeOnto(frame.data());
  int fg_in, fg_out, bg_in, bg_out;
  Count(2, 3, 3, 6, fg_in, fg_out);
  Count(2, 3, 3, 1, bg_in, bg_out);
  EXPECT_GT(fg_in, 0);
  EXPECT_EQ(fg_out, 0);
  EXPECT_EQ(bg_out, 0);
  // Foreground and background together must make up all 384 pixels of the three cells, the space
  // included, so no graphics show through.
  EXPECT_EQ(fg_in + bg_in, 3 * 8 * 16);
}

// Every pixel as the font says, for a mix of one- and two-column characters, with and
// without background, blanks with a background, over graphics and on black.
TEST_F(TextComposeTest, EveryPixelIsTheGlyphsOrTheBackgroundsOrWhatIsUnder) {
  plane.Locate(1, 1);
  plane.SetColour(3);
  plane.Print("Aｱア①説 .x", false);
  plane.PutText(2, 5, U"ア b ", 6, 1);
  plane.PutText(25, 75, U"◆z", 15, 0);
  plane.PutCell(12, 40, 0, 2, 9);
  for (bool alone : {false, true}) {
    // A pattern that differs from pixel to pixel shows up a misplaced write that a plain fill
    // would hide. It is refilled for each pass and can be worked out again below without a copy.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 % 13);
    if (alone) {
      // ComposeAlone has to overwrite the pattern everywhere, with 0 where the text has nothing to
      // show.
      plane.ComposeAlone(frame.data());
    } else {
      plane.ComposeOnto(frame.data());
    }
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int row = y / 16 + 1;
        int col = x / 8 + 1;
        // The right half of a wide character is drawn from the cell to its left, so `dx` runs on
        // from 8 to 15. Pixel x = 27 in row 1 is column 4, a right half; it steps back to column
        // 3, and dx = 27 - 16 = 11.
        if (plane.Cell(row, col).part == 2) --col;
        const TextCell& cell = plane.Cell(row, col);
        const uint16_t* glyph = cell.ch == 0 ? nullptr : FindGlyph(cell.ch);
        const int dx = x - 8 * (col - 1);
        const bool on = glyph != nullptr && (glyph[y % 16] & (0x8000u >> dx));
        const size_t at = static_cast<size_t>(y) * kW + x;
        const uint8_t under = alone ? 0 : static_cast<uint8_t>(at * 7 % 13);
        // A lit glyph pixel wins over the background, and the background over what is beneath. A
        // background of 0 is a real colour, as in the row 25 text; only a negative one means none.
        const uint8_t want = on ? cell.fg : cell.bg >= 0 ? cell.bg : under;
        ASSERT_EQ(frame[at], want) << "pixel " << x << "," << y << (alone ? " alone" : "");
      }
    }
  }
}

}  // namespace
}  // namespace pc98
