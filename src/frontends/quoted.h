// Text from outside (a command-line argument, a script line) made safe to print in a message:
// at most a screenful of it, and nothing a terminal would act on.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace frontends {

// The first `maxChars` characters of `text` followed by "..." when there are more. Control
// bytes (NUL, ESC, DEL and the rest), the C1 controls and bytes that are not UTF-8 are shown
// as \xNN and a backslash as \\; every other character stands as it is. The result goes
// between quotes in a message.
inline std::string Quoted(std::string_view text, size_t maxChars = 80) {
  std::string out;
  auto escape = [&out](unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
  };
  size_t chars = 0, i = 0;
  for (; i < text.size() && chars < maxChars; ++chars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence of a printable character passes; anything else is one byte.
    size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3
                    : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    char32_t point = length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((next & 0xc0) != 0x80) {
        length = 0;
        break;
      }
      point = point << 6 | (next & 0x3f);
    }
    const bool shortest = length == 2 || (length == 3 && point >= 0x800) ||
                          (length == 4 && point >= 0x10000 && point <= 0x10ffff);
    const bool printable = point >= 0xa0 && (point < 0xd800 || point > 0xdfff);
    if (length == 0 || !shortest || !printable) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace frontends
