// The characters a translation may use on the screens and the cells each takes there: those
// the built-in font draws, as tile9-fontgen lists them (font_cells.txt), counted as the text
// plane counts them (pc98::CharColumns); and the scripts that no grid of cells can show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace font_cells {

class FontCells {
 public:
  // Reads tile9-fontgen's table; false, with a message in `error`, when it cannot.
  bool Read(const std::string& path, std::string& error);

  // Whether the built-in font draws the character.
  bool Has(char32_t c) const { return Find(c) != nullptr; }
  // Screen columns of the character, as the text plane counts them: its glyph's cells; 1 for
  // ASCII; 2 for any other character without a glyph.
  int Columns(char32_t c) const;

 private:
  struct Run {
    char32_t first, last;
    int cells;
  };
  const Run* Find(char32_t c) const;
  std::vector<Run> runs_;  // in increasing order
};

// When the text uses a script that needs shaping or runs right to left (Arabic, Hebrew,
// Devanagari, Thai ...), which a fixed cell per character cannot show: why, in words that
// name the script ("Arabic runs right to left and joins its letters"); empty otherwise.
std::string ShapedScript(std::u32string_view text);

}  // namespace font_cells
