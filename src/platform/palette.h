// The screen's sixteen colours as a person sees them: the PC-98's default digital colours 0-7
// at full intensity and their lighter companions 8-15. Colour 15 is the light grey of text-mode
// windows (the forms layer's "light grey" maps to it); 7 is pure white.
#pragma once

#include <array>
#include <cstdint>

namespace pc98 {

struct Rgb {
  uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xFF},  // 1 blue
    {0xFF, 0x00, 0x00},  // 2 red
    {0xFF, 0x00, 0xFF},  // 3 magenta
    {0x00, 0xFF, 0x00},  // 4 green
    {0x00, 0xFF, 0xFF},  // 5 cyan
    {0xFF, 0xFF, 0x00},  // 6 yellow
    {0xFF, 0xFF, 0xFF},  // 7 white
    {0x80, 0x80, 0x80},  // 8 grey
    {0x80, 0x80, 0xFF},  // 9 light blue
    {0xFF, 0x80, 0x80},  // 10 light red
    {0xFF, 0x80, 0xFF},  // 11 light magenta
    {0x80, 0xFF, 0x80},  // 12 light green
    {0x80, 0xFF, 0xFF},  // 13 light cyan
    {0xFF, 0xFF, 0x80},  // 14 light yellow
    {0xC0, 0xC0, 0xC0},  // 15 light grey
}};

// The colour a person sees for a colour number, taken modulo 16 as the planes take it.
constexpr Rgb ColourRgb(int colour) { return kPalette[colour & 15]; }

}  // namespace pc98
