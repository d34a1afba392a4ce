// The built-in 16-dot font as generated at build time by tile9-fontgen (font_data.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc98::font_data {

// Code points with a glyph, in increasing order (all within the BMP).
extern const uint16_t kGlyphCodes[];
// 16 rows per glyph, glyph i at kGlyphRows[16 * i]; bit 15 is the leftmost pixel.
extern const uint16_t kGlyphRows[];
extern const size_t kGlyphCount;
// The characters that take one screen column, as runs {first, last} of code points in
// increasing order; every other character with a glyph takes two.
extern const uint16_t kNarrowRuns[];
extern const size_t kNarrowRunCount;

}  // namespace pc98::font_data
