/*
 * Copies a table of strokes into one array per field, held by an owner object, and draws digits
 * from that copy with the platform's graphics calls. The constructor fills the arrays, then
 * publishes them through one file-wide pointer and registers a state report. DrawDigit reads only
 * through that pointer, so an owner must be alive whenever it is called. Destroying the owner
 * withdraws both.
 */
#include "drawing/digit_glyphs.h"

#include <cassert>

#include "platform/pc98.h"

namespace tile9 {

namespace {

// The copy DrawDigit draws from; set while a LoadedDigitGlyphs owns it.
const DigitGlyphArrays* g_loaded = nullptr;
const char* const kStateName = "digits";

}  // namespace

// Tables are told apart by address, not contents, so a copy of variant A is named "custom".
std::string DigitGlyphTableName(const DigitGlyphTable& variant) {
  if (&variant == &DigitGlyphVariantA) return "DigitGlyphVariantA";
  if (&variant == &DigitGlyphVariantB) return "DigitGlyphVariantB";
  return "custom";
}

LoadedDigitGlyphs::LoadedDigitGlyphs(const DigitGlyphTable& variant)
    : arrays_(std::make_unique<DigitGlyphArrays>()) {
  assert(g_loaded == nullptr && "a digit table is already loaded: exercises do not nest");
  DigitGlyphArrays& a = *arrays_;
  int index = 0;
  for (int digit = 0; digit < kGlyphDigits; ++digit) {
    for (int row = 0; row < kGlyphRowsPerDigit; ++row, ++index) {
      // index runs on across digits: digit 3, row 2 is variant[29].
      const GlyphRow& r = variant[index];
      a.GlyphKind[digit][row] = r.kind;
      a.P1[digit][row] = r.p1;
      a.P2[digit][row] = r.p2;
      a.P3[digit][row] = r.p3;
      a.P4[digit][row] = r.p4;
      a.P5[digit][row] = r.p5;
    }
  }
  // Points at the heap arrays, not at this object, so it stays valid when the owner is moved.
  g_loaded = arrays_.get();
  pc98::SetStateReport(kStateName, [name = DigitGlyphTableName(variant)](
                                              pc98::StateWriter& out) {
    out.Str("DigitGlyphTable", name);
  });
}

LoadedDigitGlyphs::LoadedDigitGlyphs(LoadedDigitGlyphs&& other) noexcept
    : arrays_(std::move(other.arrays_)) {}

LoadedDigitGlyphs::~LoadedDigitGlyphs() {
  // Once the real owner is gone g_loaded is null too, so without this test a moved-from owner
  // would match below.
  if (!arrays_) return;  // moved from
  if (g_loaded == arrays_.get()) {
    g_loaded = nullptr;
    pc98::RemoveStateReport(kStateName);
  }
}

LoadedDigitGlyphs LoadDigitGlyphs(const DigitGlyphTable& variant) {
  return LoadedDigitGlyphs(variant);
}

bool DigitGlyphsLoaded() { return g_loaded != nullptr; }

void DrawDigit(int digit, float originX, float originY, float scale, int colour) {
  assert(g_loaded != nullptr && "DrawDigit needs the exercise's loaded digit table");
  assert(digit >= 0 && digit < kGlyphDigits && "DrawDigit draws the digits 0 to 9");
  const DigitGlyphArrays& a = *g_loaded;
  for (int row = 0; row < kGlyphRowsPerDigit; ++row) {
    const float kind = a.GlyphKind[digit][row];
    const float p1 = a.P1[digit][row], p2 = a.P2[digit][row], p3 = a.P3[digit][row];
    const float p4 = a.P4[digit][row], p5 = a.P5[digit][row];
    // Single precision throughout, as the table's values are; the platform rounds to pixels.
    const float x1 = originX + p1 * scale;
    const float y1 = originY + p2 * scale;
    // A digit that uses all nine rows has no end row; the loop bound ends it.
    if (kind == 0) {
      return;
    } else if (kind == 1) {
      pc98::Arc(x1, y1, p3 * scale, colour, p4, p5);
    } else if (kind == 2) {
      const float x2 = originX + p3 * scale;
      const float y2 = originY + p4 * scale;
      if (p5 == 0) {
        pc98::Line(x1, y1, x2, y2, colour);
      } else if (p5 == 1) {
        pc98::FilledBox(x1, y1, x2, y2, colour);
      }
    } else if (kind == 3) {
      // The fill stops at its own colour, so the rows that draw the enclosing outline must come
      // earlier in the table.
      pc98::Paint(x1, y1, colour, colour);
    }
  }
}

}  // namespace tile9
