// The program's text: any bytes decode to characters of the platform (invalid ones to U+FFFD),
// stably, fit a width as a start of themselves, and print anywhere on the text plane.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/frame.h"
#include "platform/text.h"

using tile9fuzz::Require;

TILE9_FUZZ_TARGET(text_decoding) {
  tile9fuzz::Input in(data, size);
  // The subtractions also give negative widths and places off the screen, which the calls below
  // must accept.
  const int columns = in.Below(100) - 5;
  const int row = in.Below(30) - 2, col = in.Below(90) - 4;
  const bool newline = in.Byte() & 1;
  const std::string_view text = in.Bytes(size);

  const std::u32string decoded = pc98::DecodeUtf8(text);
  // Each character takes at least one byte, and a two-byte one such as U+00E9 makes the count
  // smaller.
  Require(decoded.size() <= text.size(), "more characters than bytes");
  for (char32_t ch : decoded) {
    Require(ch <= 0x10ffff && (ch < 0xd800 || ch > 0xdfff), "not a character");
    const int width = pc98::CharColumns(ch);
    Require(width == 1 || width == 2, "a character of neither one nor two columns");
  }
  Require(pc98::DecodeUtf8(pc98::EncodeUtf8(decoded)) == decoded, "decoding is not stable");

  const std::u32string fit = pc98::DecodeUtf8(pc98::FitColumns(text, columns));
  Require(std::u32string_view(decoded).starts_with(fit), "a fitted text is not a start");
  int used = 0;
  for (char32_t ch : fit) used += pc98::CharColumns(ch);
  // A negative width counts as zero. As each character takes at least one column, the fitted text
  // must then be empty.
  Require(used <= std::max(columns, 0), "a fitted text wider than asked");

  pc98::TextPlane plane;
  plane.Locate(row, col);
  plane.Print(text, newline);
  // Column 81 is allowed: it is one past the last cell, where the cursor may rest after filling a
  // row.
  Require(plane.Row() >= 1 && plane.Row() <= 25 && plane.Col() >= 1 && plane.Col() <= 81,
          "the cursor left the screen");
  // No result is compared here; the drawing only has to get through any place and text.
  plane.PutText(row, col, decoded, 7, -1);
  std::vector<uint8_t> frame(pc98::kFramePixels);
  plane.ComposeAlone(frame.data());
  const std::string dump = plane.Dump();
  Require(std::count(dump.begin(), dump.end(), '\n') == 25, "a dump of other than 25 rows");
  return 0;
}
