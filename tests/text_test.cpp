#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/font_data.h"
#include "platform/frame.h"
#include "platform/text.h"

namespace pc98 {
namespace {

const char* const kScreenTexts[] = {
#include "screen_texts.inc"
};

std::string Code(char32_t ch) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
  return buf;
}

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
  };
  for (const Case& c : cases) {
    std::u32string s = DecodeUtf8(c.text);
    ASSERT_EQ(s.size(), 1u) << c.text;
    EXPECT_EQ(CharColumns(s[0]), c.columns) << c.text;
  }
  EXPECT_EQ(CharColumns(U'\u00E9'), 2) << "a character outside ASCII that the font lacks";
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
}

TEST(TextFont, CharacterSetBounds) {
  for (char32_t ch = 0x20; ch <= 0x7E; ++ch) EXPECT_NE(FindGlyph(ch), nullptr) << Code(ch);
  for (char32_t ch = 0xFF61; ch <= 0xFF9F; ++ch) EXPECT_NE(FindGlyph(ch), nullptr) << Code(ch);
  const char32_t absent[] = {0, 0x1F, 0x7F, 0xE9, 0xFF60, 0xFFA0, 0xE000, 0xFFFD, 0x1F600, 0x110000};
  for (char32_t ch : absent) EXPECT_EQ(FindGlyph(ch), nullptr) << Code(ch);
}

// Where the glyph's pixels lie: the leftmost and rightmost lit pixel columns (0-15) and the
// first and last lit rows.
struct Ink {
  int left = 16, right = -1, top = 16, bottom = -1;
};

Ink InkOf(const uint16_t* g) {
  Ink ink;
  for (int r = 0; r < 16; ++r) {
    for (int x = 0; x < 16; ++x) {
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
    EXPECT_TRUE(std::equal(ga, ga + 16, gb)) << Code(a) << " " << Code(b);
  }
}

TEST(TextFont, EveryScreenTextHasRealGlyphs) {
  for (const char* text : kScreenTexts) {
    for (char32_t ch : DecodeUtf8(text)) {
      ASSERT_NE(ch, 0xFFFDu) << text;
      const uint16_t* g = FindGlyph(ch);
      ASSERT_NE(g, nullptr) << text << ": " << Code(ch);
      if (ch != U' ' && ch != U'\u3000') {
        EXPECT_FALSE(IsBlankGlyph(g)) << text << ": " << Code(ch);
      }
    }
  }
}

// --- UTF-8

TEST(TextUtf8, RoundTripsAndReplacesBadBytes) {
  const std::string mixed = "A ｱ ア ① 　𠀋";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
  EXPECT_EQ(DecodeUtf8("ア"), U"ア");

  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const Case bad[] = {
      {"\xE3\x82", U"\uFFFD\uFFFD"},          // truncated sequence
      {"\x80" "A", U"\uFFFDA"},               // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : bad) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
  EXPECT_EQ(EncodeUtf8(std::u32string(1, 0xD800)), "\xEF\xBF\xBD");
}

// --- Print form of numbers

TEST(TextPrintForm, Numbers) {
  struct Case {
    double value;
    const char* form;
  };
  const Case cases[] = {
      {0, " 0 "},     {6, " 6 "},         {-3, "-3 "},       {15, " 15 "},
      {0.5, " .5 "},  {-0.5, "-.5 "},     {-2.5, "-2.5 "},   {100000, " 100000 "},
      {1.25, " 1.25 "}, {-2147483648.0, "-2147483648 "}, {-0.0, " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintForm(c.value), c.form) << c.value;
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
  EXPECT_EQ(plane.Col(), 16);
  EXPECT_EQ(plane.Cell(3, 12).part, 1);
  EXPECT_EQ(plane.Cell(3, 13).part, 2);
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
  plane.Print("X", false);
  EXPECT_EQ(plane.Cell(25, 80).fg, 6);
  EXPECT_EQ(plane.Cell(25, 80).bg, -1);
  plane.Clear();
  EXPECT_EQ(plane.Row(), 1);
  EXPECT_EQ(plane.Col(), 1);
  EXPECT_EQ(plane.Colour(), 6);
  EXPECT_EQ(plane.Cell(25, 80).ch, 0u);
}

TEST_F(TextPlaneTest, WrapsAtColumn80) {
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
  EXPECT_EQ(plane.Col(), 81);
  plane.Print("", true);
  EXPECT_EQ(plane.Row(), 2);
  EXPECT_EQ(plane.Col(), 1);
}

TEST_F(TextPlaneTest, LineFeedOnRow25ScrollsUpOneRow) {
  PrintAt(1, 1, "first");
  PrintAt(2, 1, "second");
  PrintAt(25, 1, "last");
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
  PrintAt(25, 79, "ABア");
  EXPECT_EQ(plane.Row(), 25);
  EXPECT_EQ(plane.Col(), 3);
  EXPECT_EQ(plane.RowText(24), Blanks(78) + "AB");
  EXPECT_EQ(plane.RowText(25), "ア" + Blanks(78));
  EXPECT_EQ(plane.RowText(1), Blanks(80));
}

TEST_F(TextPlaneTest, NewlineInTextIsALineFeedAndControlsPrintNothing) {
  PrintAt(4, 5, "ab\ncd\x07" "e");
  EXPECT_EQ(plane.RowText(4), Blanks(4) + "ab" + Blanks(74));
  EXPECT_EQ(plane.RowText(5), "cde" + Blanks(77));
}

TEST_F(TextPlaneTest, DumpHasTwentyFiveFullRows) {
  PrintAt(1, 1, "終了→[ESC]");
  plane.PutText(25, 75, U"ｺﾞｰﾙ", 7, 1);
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
    plane.PutText(1, c.col, c.text, 7, -1);
    EXPECT_EQ(plane.RowText(1), c.row + Blanks(74)) << "col " << c.col;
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

TEST_F(TextPlaneTest, PutTextClipsAndLeavesCursor) {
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
  static constexpr uint8_t kUnder = 0xEE;  // what the graphics plane holds

  TextComposeTest() : frame(kW * kH, kUnder) {}

  // Counts pixels of `colour` inside and outside the box of `cols` cells at (row, col).
  void Count(int row, int col, int cols, uint8_t colour, int& inside, int& outside) const {
    inside = outside = 0;
    const int x0 = 8 * (col - 1), y0 = 16 * (row - 1);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (frame[y * kW + x] != colour) continue;
        const bool in = x >= x0 && x < x0 + 8 * cols && y >= y0 && y < y0 + 16;
        (in ? inside : outside)++;
      }
    }
  }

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
    std::fill(frame.begin(), frame.end(), kUnder);
    plane.SetColour(4);
    PrintAt(7, 30, c.text);
    plane.ComposeOnto(frame.data());
    int inside, outside;
    Count(7, 30, c.cols, 4, inside, outside);
    EXPECT_GT(inside, 0) << c.text;
    EXPECT_EQ(outside, 0) << c.text;
    Count(7, 30, c.cols, kUnder, inside, outside);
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
  EXPECT_EQ(fg_in + bg_in, 3 * 8 * 16);
}

}  // namespace
}  // namespace pc98
