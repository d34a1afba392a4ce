// Script lines as the harness reads them: each at most kMaxLineBytes long.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace replay {

inline constexpr size_t kMaxLineBytes = 64 * 1024;

enum class LineRead { kLine, kEnd, kTooLong };

// Reads one line, without its '\n' (the last line of a stream may lack it). kTooLong when the
// line goes on past kMaxLineBytes bytes: `line` holds its first kMaxLineBytes bytes and the rest
// stays unread, so an endless line costs no more memory than that. Reads byte by byte from the
// stream's buffer, so a line from a terminal or a pipe is returned as soon as it is complete.
LineRead ReadLine(std::istream& in, std::string& line);

}  // namespace replay
