// The large digits: a table of strokes per digit (arcs, lines, filled boxes, flood fills), the
// copy an exercise loads at its start, and DrawDigit, which draws one digit from that copy.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace tile9 {

constexpr int kGlyphDigits = 10;
constexpr int kGlyphRowsPerDigit = 9;

// One stroke. kind 0 ends the digit; 1 is an arc (P1, P2 centre, P3 radius, P4 to P5 angles in
// radians); 2 a line (P5 = 0) or filled box (P5 = 1) from (P1, P2) to (P3, P4); 3 a flood fill
// seeded at (P1, P2). Glyph units from the cell's top-left corner, y downwards.
struct GlyphRow {
  float kind, p1, p2, p3, p4, p5;
};

// 90 rows, digit-major: digit 0 rows 0-8, then digit 1 rows 0-8, and so on.
using DigitGlyphTable = std::array<GlyphRow, kGlyphDigits * kGlyphRowsPerDigit>;

// The subtraction and complement drills' digits.
extern const DigitGlyphTable DigitGlyphVariantA;
// The falling-tile and race games' digits: as A but a 6 with a straight slanted stem.
extern const DigitGlyphTable DigitGlyphVariantB;

// The six parallel arrays of a loaded table, one per field, indexed [digit][row].
struct DigitGlyphArrays {
  float GlyphKind[kGlyphDigits][kGlyphRowsPerDigit];
  float P1[kGlyphDigits][kGlyphRowsPerDigit];
  float P2[kGlyphDigits][kGlyphRowsPerDigit];
  float P3[kGlyphDigits][kGlyphRowsPerDigit];
  float P4[kGlyphDigits][kGlyphRowsPerDigit];
  float P5[kGlyphDigits][kGlyphRowsPerDigit];
};

// An exercise's copy of a digit table: allocated and loaded by LoadDigitGlyphs, released when
// this owner is destroyed (the exercise's end, or its unwinding when the program ends). While
// it lives, the harness's state dumps show "DigitGlyphTable" with the variant's name. One copy
// at a time: exercises do not nest.
class LoadedDigitGlyphs {
 public:
  explicit LoadedDigitGlyphs(const DigitGlyphTable& variant);
  ~LoadedDigitGlyphs();
  LoadedDigitGlyphs(LoadedDigitGlyphs&& other) noexcept;
  LoadedDigitGlyphs(const LoadedDigitGlyphs&) = delete;
  LoadedDigitGlyphs& operator=(const LoadedDigitGlyphs&) = delete;
  LoadedDigitGlyphs& operator=(LoadedDigitGlyphs&&) = delete;

  const DigitGlyphArrays& Arrays() const { return *arrays_; }

 private:
  std::unique_ptr<DigitGlyphArrays> arrays_;
};

// Reads the 90 rows of `variant`, in stored order, into freshly allocated arrays.
[[nodiscard]] LoadedDigitGlyphs LoadDigitGlyphs(const DigitGlyphTable& variant);

// Whether an exercise holds a loaded copy now.
bool DigitGlyphsLoaded();

// "DigitGlyphVariantA", "DigitGlyphVariantB", or "custom" for any other table.
std::string DigitGlyphTableName(const DigitGlyphTable& variant);

// Draws `digit` (0-9) from the loaded copy with its cell's top-left corner at (originX,
// originY), `scale` pixels per glyph unit, in graphics colour `colour`. Callers must hold a
// loaded copy. The fills stop only at `colour`, so the background must be another colour.
void DrawDigit(int digit, float originX, float originY, float scale, int colour);

}  // namespace tile9
