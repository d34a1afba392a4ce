// A text of a screen and the cell it starts at (row 1-25, column 1-80), the form the lists of
// the program's texts take.
#pragma once

namespace i18n {

struct PlacedText {
  int row, col;
  const char* text;
};

}  // namespace i18n
