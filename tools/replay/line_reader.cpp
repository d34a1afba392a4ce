/*
 * Takes bytes from the stream's buffer until a newline, the end or the length limit.
 */
#include "replay/line_reader.h"

namespace replay {

LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::kEnd : LineRead::kLine;
    }
    if (c == '\n') return LineRead::kLine;
    // Tested after the end and '\n', so exactly 65536 bytes still make a line.
    if (line.size() == kMaxLineBytes) {
      buffer->sputbackc(static_cast<char>(c));
      return LineRead::kTooLong;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace replay
