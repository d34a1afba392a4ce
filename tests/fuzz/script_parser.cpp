// The harness's script reader: any bytes are lines of at most 64 KiB, each a command of values
// in range or a bad line whose message is safe to print.
#include <optional>
#include <sstream>
#include <string>

#include "frontends/quoted.h"
#include "fuzz_target.h"
#include "platform/keys.h"
#include "replay/line_reader.h"
#include "replay/replay.h"

namespace {

using tile9fuzz::Require;

// No control byte, no C1 control in UTF-8, and at most the quoted 80 characters and a frame.
void RequirePrintable(const std::string& text) {
  Require(text.size() <= 600, "a message longer than a quote of 80 characters allows");
  for (size_t i = 0; i < text.size(); ++i) {
    // Where plain char is signed, a UTF-8 byte of 0x80 or more would be negative and fail the 0x20
    // test, so the cast comes first.
    const auto c = static_cast<unsigned char>(text[i]);
    Require(c >= 0x20 && c != 0x7f, "a control byte in a message");
    // U+0080 to U+009F are encoded as C2 80 to C2 9F: C2 85 is refused, C2 A0 passes, and so does
    // a C2 that ends the text.
    const bool c1 = c == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    Require(!c1, "a C1 control in a message");
  }
}

// With no slash or backslash in the set a name stays one path component; dots are allowed here, so
// the caller must refuse a leading one, which also rules out "..".
bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

void RequireInRange(const replay::Command& cmd) {
  switch (cmd.kind) {
    case replay::Command::kWait:
      // The upper bound is 10^7 seconds, 10^16 ns, which fits in 64 bits but not in 32.
      Require(cmd.nanos >= 0 && cmd.nanos <= 10'000'000LL * 1'000'000'000LL, "a wait out of range");
      break;
    case replay::Command::kKey:
    case replay::Command::kGrph:
      Require(*pc98::KeyName(cmd.key) != '\0', "a key the program does not know");
      break;
    case replay::Command::kType:
      for (char c : cmd.text) Require(c >= 32 && c <= 126, "a typed character not printable");
      break;
    case replay::Command::kClick:
      Require(cmd.row >= 1 && cmd.row <= 25 && cmd.col >= 1 && cmd.col <= 80, "a click off screen");
      break;
    case replay::Command::kShot:
    case replay::Command::kState:
      // Only a state may be named "-"; a shot with that name goes through the checks below.
      if (cmd.kind == replay::Command::kState && cmd.text == "-") break;
      // The empty test must come first, as it guards the look at the first character.
      Require(!cmd.text.empty() && cmd.text[0] != '.', "an output name that is hidden or empty");
      for (char c : cmd.text) Require(NameCharacter(c), "an output name that leaves the folder");
      Require(cmd.kind != replay::Command::kShot || cmd.text != "log", "a shot over the log");
      break;
    case replay::Command::kQuit:
      break;
  }
}

}  // namespace

TILE9_FUZZ_TARGET(script_parser) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The quoting gets the whole raw input, line breaks and control bytes included, before it is
  // split into lines.
  RequirePrintable(frontends::Quoted(bytes));
  std::istringstream in(bytes);
  std::string line;
  int number = 0;
  for (replay::LineRead read; (read = replay::ReadLine(in, line)) != replay::LineRead::kEnd;) {
    Require(line.size() <= replay::kMaxLineBytes, "a line longer than a line may be");
    // The size check above holds for an overlong line too; after one, nothing more is read.
    if (read == replay::LineRead::kTooLong) break;
    // Counted before parsing, so the first line is 1 and lines that give no command still count.
    ++number;
    try {
      if (std::optional<replay::Command> cmd = replay::ParseLine(line, number)) {
        Require(cmd->line == number, "a command with another line number");
        RequireInRange(*cmd);
      }
    } catch (const replay::ScriptError& e) {
      Require(e.line == number, "an error naming another line");
      RequirePrintable(e.message);
    }
  }
  return 0;
}
