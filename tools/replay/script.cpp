/*
 * Turns one script line into a Command, and holds the strict readers for numbers and clock times.
 * ParseLine drops a trailing carriage return and leading blanks, splits off the first word, tidies
 * the rest, then lets that word choose how the rest is checked and which Command fields are
 * filled. Bad input leaves ParseLine as a ScriptError carrying the line number, while the number
 * readers return false and the clock reader -1. Nothing here keeps state between calls.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "frontends/quoted.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "replay/replay.h"

namespace replay {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number of at most 6 decimal digits, nothing else: no sign, blank, base prefix.
bool ParseInt(const std::string& text, int& value) {
  // The six-digit limit keeps std::stoi within int, so it cannot throw. Leading zeros count:
  // "000025" gives 25, "0000025" is refused.
  if (!AllDigits(text) || text.size() > 6) return false;
  value = std::stoi(text);
  return true;
}

}  // namespace

bool ParseDecimal(const std::string& text, double& value) {
  const size_t dot = text.find('.');
  const std::string_view whole = std::string_view(text).substr(0, dot);
  const std::string_view fraction =
      dot == std::string::npos ? std::string_view() : std::string_view(text).substr(dot + 1);
  // With a dot, digits must follow it but need not precede it: ".25" passes, "2." fails on its
  // empty fraction, and "1.2.3" fails because its fraction is "2.3".
  const bool ok = dot == std::string::npos
                      ? AllDigits(whole)
                      : (whole.empty() || AllDigits(whole)) && AllDigits(fraction) &&
                            whole.size() + fraction.size() > 0;
  if (!ok) return false;
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

bool ParseWhole(const std::string& text, uint64_t& value) {
  // The largest 19-digit number, just under 10^19, fits in 64 unsigned bits (about 1.8 * 10^19),
  // so strtoull cannot overflow.
  if (!AllDigits(text) || text.size() > 19) return false;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

namespace {

// A name for output files: letters, digits, '-', '_' and '.', not starting with '.', so that
// a script can never write outside its output folder.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

int ParseClock(const std::string& text) {
  // The length test comes first, so the fixed positions read below all exist.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
  const std::string_view all(text);
  if (!AllDigits(all.substr(0, 2)) || !AllDigits(all.substr(3, 2)) || !AllDigits(all.substr(6))) {
    return -1;
  }
  const int h = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(3, 2)),
            s = std::stoi(text.substr(6));
  // "23:59:59" gives 86399; "24:00:00" gives -1.
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
  return h * 3600 + m * 60 + s;
}

std::optional<Command> ParseLine(const std::string& raw, int number) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return std::nullopt;
  line = line.substr(start);
  size_t space = line.find_first_of(" \t");
  std::string word = line.substr(0, space);
  std::string rest;
  if (space != std::string::npos) {
    // Only one separator is dropped, so "type  a" keeps its second blank as text to type. The
    // other commands lose blanks at both ends: "wait 2  # two" leaves "2".
    rest = line.substr(space + 1);
    if (word != "type") {
      // A comment after a command starts with a blank and '#'; "key #" is the '#' key.
      size_t hash = rest.find(" #");
      if (hash == std::string::npos) hash = rest.find("\t#");
      if (hash != std::string::npos) rest = rest.substr(0, hash);
      size_t e = rest.find_last_not_of(" \t");
      rest = e == std::string::npos ? "" : rest.substr(0, e + 1);
      size_t b = rest.find_first_not_of(" \t");
      rest = b == std::string::npos ? "" : rest.substr(b);
    }
  }
  auto fail = [&](const std::string& message) -> ScriptError { return {number, message}; };
  std::string quotedRest(1, '\'');
  quotedRest.append(frontends::Quoted(rest)).push_back('\'');

  Command cmd{};
  cmd.line = number;
  if (word == "wait") {
    cmd.kind = Command::kWait;
    double s = 0;
    // The upper limit also bounds the product below at 10^16 nanoseconds, well inside int64_t.
    // "0.5" becomes 500000000.
    if (!ParseDecimal(rest, s) || s > 1e7) {
      throw fail("wait takes a number of seconds (0 to 10000000), got " + quotedRest);
    }
    cmd.nanos = static_cast<int64_t>(std::llround(s * 1e9));
  } else if (word == "key" || word == "grph") {
    cmd.kind = word == "key" ? Command::kKey : Command::kGrph;
    cmd.key = pc98::KeyCode(rest);
    if (cmd.key < 0) throw fail("unknown key " + quotedRest);
  } else if (word == "type") {
    cmd.kind = Command::kType;
    cmd.text = rest;
    for (char c : rest) {
      // Bytes of a multibyte UTF-8 character fail whether char is signed (negative, below 32) or
      // unsigned (above 126). A tab fails too; an empty text passes.
      if (c < 32 || c > 126) throw fail("type takes printable ASCII characters only");
    }
  } else if (word == "click") {
    cmd.kind = Command::kClick;
    std::istringstream in(rest);
    std::string r, c, extra;
    in >> r >> c;
    // A missing number leaves its string empty, which ParseInt refuses. Reading a third word must
    // fail, so "click 3 4 5" is an error.
    if (!ParseInt(r, cmd.row) || !ParseInt(c, cmd.col) || (in >> extra) || cmd.row < 1 ||
        cmd.row > 25 || cmd.col < 1 || cmd.col > 80) {
      throw fail("click takes a row 1-25 and a column 1-80, got " + quotedRest);
    }
  } else if (word == "shot" || word == "state") {
    cmd.kind = word == "shot" ? Command::kShot : Command::kState;
    cmd.text = rest;
    bool dash = word == "state" && rest == "-";
    if (!dash && !ValidName(rest)) {
      throw fail(word + " takes a file name of letters, digits, '-', '_' and '.', got " +
                 quotedRest);
    }
    if (cmd.kind == Command::kShot && rest == "log") {
      throw fail("shot log would overwrite the event log log.txt; choose another name");
    }
  } else if (word == "quit") {
    cmd.kind = Command::kQuit;
    if (!rest.empty()) throw fail("quit takes nothing");
  } else {
    throw fail("unknown command '" + frontends::Quoted(word) + "'");
  }
  return cmd;
}

}  // namespace replay
