// The 80x25 text plane that lies over the graphics plane, and the built-in 16-dot font.
//
// A cell is 8x16 pixels: row r (1-25) covers y 16(r-1)..16r-1, column c (1-80) covers
// x 8(c-1)..8c-1. ASCII, half-width katakana and the characters whose glyph is 8 pixels wide
// (the translations' accented Latin, Greek and Cyrillic that the Japanese set lacks) take one
// column; every other character (the Japanese double-byte set, full-width symbols such as
// ← ◆ ① ・ 「 ［, Hangul and the ideographs included, and any without a glyph) takes two.
// A blank cell (no character, no background) lets the graphics show through.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc98 {

// Columns a character takes on the screen: 1 or 2, as its glyph is 8 or 16 pixels wide.
int CharColumns(char32_t ch);

// The built-in glyph of a character: 16 rows; each row is a 16-bit mask, bit 15 the leftmost
// pixel. One-column glyphs use only the left 8 bits (bits 15-8). A full-width character whose
// source glyph is only 8 wide comes centred in its 16 pixels. nullptr when the font has none.
const uint16_t* FindGlyph(char32_t ch);

// How many characters from the start of `text` take at most `columns` screen columns.
size_t FittingLength(std::u32string_view text, int columns);
// The longest start of a UTF-8 text that takes at most `columns` screen columns.
std::string FitColumns(std::string_view utf8, int columns);

// Decodes UTF-8 text into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// A number in the print form: " 6 ", "-3 ", " 15 ", " .5 ". With trailing = false, no
// trailing blank (the form used for a control's text).
std::string PrintForm(double value, bool trailing = true);

struct TextCell {
  char32_t ch = 0;       // 0 = blank
  uint8_t part = 0;      // 0 one-column character, 1 left half of a two-column one, 2 right half
  uint8_t fg = 7;        // screen colour 0-15
  int8_t bg = -1;        // screen colour 0-15, or -1 for none (graphics shows through)
};

class TextPlane {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  TextPlane() { Clear(); }

  // Blanks every cell and homes the cursor (row 1, column 1). The colour stays.
  void Clear();

  // Cursor, 1-based; out-of-range values are clamped to the screen. After a character fills
  // column 80 the cursor stands at column 81 until the next character or line feed moves it on.
  void Locate(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_; }

  void SetColour(int fg) { fg_ = fg & 15; }
  int Colour() const { return fg_; }

  // Prints at the cursor in the current colour without background, wrapping at column 80 (a
  // two-column character that does not fit moves to the next row) and scrolling the plane up
  // one row when the cursor passes row 25. With newline, the cursor then goes to column 1 of
  // the next row (scrolling on row 25). A '\n' in the text is such a line feed; other control
  // characters print nothing.
  void Print(std::string_view utf8, bool newline);

  // Writes text at a fixed cell with its own colours, without moving the cursor or scrolling;
  // clipped at the plane's edges (the visible half of a clipped two-column character is left
  // blank). bg = -1 for none. Character 0 (or a control character) writes a blank cell in the
  // given colours. A two-column character partly overwritten loses its other half too. For the
  // forms layer.
  void PutText(int row, int col, std::u32string_view text, int fg, int bg);
  // Sets one cell's character and colours (row, col 1-based; clipped), as PutText.
  void PutCell(int row, int col, char32_t ch, int fg, int bg);
  // Sets a rectangle of cells (1-based, clipped) to a one-column character (0 for blank) in the
  // given colours, as PutCell on each cell would, in one sweep.
  void FillCells(int row, int col, int height, int width, char32_t ch, int fg, int bg);

  const TextCell& Cell(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }

  // One line of UTF-8 per row, 25 lines each ending in '\n'; a two-column character once;
  // blank cells as spaces.
  std::string Dump() const;
  // Row `row` as text (no newline), the same way.
  std::string RowText(int row) const;

  // Draws the plane's glyphs (and backgrounds) over a frame (frame.h). A character without a
  // glyph draws only its background.
  void ComposeOnto(uint8_t* frame) const;
  // The same on black: every pixel of the frame is written, blank cells black.
  void ComposeAlone(uint8_t* frame) const;

 private:
  void Compose(uint8_t* frame, bool alone) const;
  void Scroll();
  void LineFeed();
  void Put(char32_t ch);
  TextCell& At(int row, int col);
  // Blanks the other half of a two-column character at (row, col) that sticks out of first-last.
  void Blank(int row, int col, int first, int last);
  // Writes a character whose every column lies on the plane. Callers must clip.
  void Write(int row, int col, char32_t ch, int fg, int bg);

  std::array<TextCell, kRows * kCols> cells_;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
};

}  // namespace pc98
